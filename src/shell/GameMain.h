#pragma once
// The program's spine: start-up, the main loop with its frames and key handling, the game
// states and their transitions, the level timer and the exit path.
#include <cstdint>

#include "state/Shell.h"

// The program entry: start-up, main loop, exit path. Returns the exit code.
int GameMain(const char* commandLine);
// One turn of the main loop.
void MainLoopTurn();
// One frame: simulation, drawing, the pending level load. False when nothing ran, after a
// stomp, or after a fatal device error.
bool GameFrame();
void ResetGame();
void StartLevel(int level);
void StartLevelTimer();
// Ends the level timer (at exit).
void StopLevelTimer();
void PumpOneMessage();

// Pieces of the turn, exposed for tests.
// Global keys of step 7; returns true when the key handling ended the turn; sets `acted`.
bool HandleGlobalKeys(bool& acted);
// The Continue action (Return); returns true when it ended the turn.
bool ContinueAction();
// Game over (Lives <= 0 and Return).
void GameOver();
void HighScoreCheck();
// The pending level load, last step of every frame that ran.
void PendingLevelLoad();
// The body of the level timer, called once a second while it runs.
void LevelTimerTick();
// A key of the keyboard state counts as pressed: down and InputReady.
bool KeyPressed(int keyCode);

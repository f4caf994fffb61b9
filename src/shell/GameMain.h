#pragma once
// The program's spine: start-up, the main loop with its frames and key handling, the game
// states and their transitions, the level timer and the exit path.
#include <atomic>
#include <cstdint>

enum GameStateValue : int32_t {
    MainMenu = 0,
    Playing = 1,
    Paused = 2,
    LevelComplete = 3,
    LevelReady = 4,
    ProfileSelect = 5,
    ProfileNameEntry = 6,
    TitleScreen = 7,
    Storyline = 8,
    OfferPopup = 9,
};

enum MenuPageValue : int32_t {
    MainItems = 0,
    HelpPage = 1,
    HighScorePage = 2,
    CreditsPage = 3,
    NewHighScorePage = 4,
    LevelChoicePage = 5,
};

enum LevelLoadValue : int32_t {
    LoadIdle = 0,
    LoadPending = 1,
    LoadDone = 2,
};

// Read by the level timer thread as well, hence atomic.
extern std::atomic<int32_t> GameState;
extern std::atomic<bool> LevelCompleted;

extern int32_t MenuPage;
extern int32_t LevelLoadState;
extern bool InputReady;
extern uint32_t LastInputTick;
extern bool DeviceActive;
extern std::atomic<bool> QuitRequested;
extern bool FullScreen;
extern int GermanImages;
extern int CurrentLevel;
extern int LastLoadedLevel;
extern int LevelChoiceSelection;
extern int CurrentProfile;
extern bool GameCompleted;
extern int SequenceImage;
extern uint8_t SequenceAlpha;
extern int PopupSize;
extern int PopupImage;
extern bool WorldVisible;
extern float OverlayFade;
extern char HighScoreName[52];
extern char NewProfileName[13];
extern int HoveredMenuItem;
// The Return press that led into the menus is still held; it does not act there.
extern bool ReturnHeldOver;

// Frames run so far (the frame number of the last frame); the tick that frame saw.
extern uint64_t FrameCount;
extern uint32_t LastFrameTick;

// The program entry: start-up, main loop, exit path. Returns the exit code.
int GameMain(const char* commandLine);
// One turn of the main loop.
void MainLoopTurn();
// One frame: simulation, drawing, the pending level load. False when nothing ran, after a
// stomp, or after a fatal device error.
bool GameFrame();
void ResetGame();
void ResetLevelState();
void StartLevel(int level);
void StartLevelTimer();
// Ends the level timer (at exit).
void StopLevelTimer();
void PumpOneMessage();

// Pieces of the turn, exposed for tests.
// Global keys of step 7; returns true when the key handling ended the turn; sets `acted`.
bool HandleGlobalKeys(bool& acted);
// What a fresh Return press does in the current state; returns true when it ended the turn.
bool ReturnAction(bool& acted);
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

#pragma once
// The shell's globals: the game state and the menus, the title, the HUD and the profile
// screen, with their start values and the resets of a new game and a new level. The level
// timer thread reads some of them, hence the atomics.
#include <atomic>
#include <cstdint>

#include "core/ScreenRect.h"
#include "state/Records.h"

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
    // The options page, reached from the main menu's OPTIONS button.
    OptionsScreen = 10,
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

// Read by the level timer thread as well.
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

// ---- the menus and the title ----
extern ScreenRect HighlightMarker;
extern ScreenRect GoButtonRect;
extern ObjectHead SelectionMarker;
extern float TitleFade;
extern int TitleFadeStep;
extern int TitleCycles;
extern float TitleTextAlpha;
extern float TitleTextStep;

// ---- the HUD ----
extern double HudAnimFrame;
extern double HudAnimStep;
// What the HUD shows: they run towards Energy, Ammo and Score over a few frames. Only the HUD
// writes them; a new game does not reset them, so it runs down from the last values.
extern float ShownEnergyWidth;
extern int ShownAmmo;
extern int ShownScore;

// ---- the profile screen ----
extern ScreenRect OkButtonRect;
extern ScreenRect NewButtonRect;
extern ScreenRect DeleteButtonRect;
extern char LastTypedChar;
extern bool BackspaceLatch;
extern float CaretPhase;

// ---- the options page ----
extern int OptionsSelection;  // the row the keys and the pad act on
extern int OptionsCapture;    // the action waiting for its new key, or -1
extern int OptionsDrag;       // the slider row the mouse holds, or -1

// ---- the level-complete tally ----
extern float TallyAnimation;

// The one way the game state changes; with LogGameStates set every change goes to the log.
void SetGameState(int32_t state);
extern bool LogGameStates;
// The state's name for the log ("playing"); "unknown" outside the table.
const char* GameStateName(int32_t state);

// Every global above back to its value at program start.
void ResetShellState();
// The menu rectangles and the selection marker (new-game reset).
void ResetMenus();
// The HUD's icon animation (new-game reset).
void ResetHud();
// The profile screen's buttons (new-game reset).
void ResetProfileButtons();
// The values a level starts with, the hero's among them.
void ResetLevelState();
// The values a new game starts with (ResetGame's part on this floor), the level's among them.
void ResetGameValues();

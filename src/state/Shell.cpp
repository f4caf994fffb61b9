/*
 * Defines the shell's globals and its resets. ResetShellState gives every global its start value
 * and runs once at program start, through the initializer at the end of this file. ResetGameValues
 * chains the smaller resets for a new game and ends with ResetLevelState, which also resets the
 * hero for a level. SetGameState is the logged path for state changes, and GameStateName turns a
 * state into its log text.
 */
#include "state/Shell.h"

#include <cstring>

#include "core/GameLog.h"
#include "state/Hero.h"

std::atomic<int32_t> GameState;
std::atomic<bool> LevelCompleted;
int32_t MenuPage;
int32_t LevelLoadState;
bool InputReady;
uint32_t LastInputTick;
bool DeviceActive;
std::atomic<bool> QuitRequested;
bool FullScreen;
int GermanImages;
int CurrentLevel;
int LastLoadedLevel;
int LevelChoiceSelection;
int CurrentProfile;
bool GameCompleted;
int SequenceImage;
uint8_t SequenceAlpha;
int PopupSize;
int PopupImage;
bool WorldVisible;
float OverlayFade;
char HighScoreName[52];
char NewProfileName[13];
int HoveredMenuItem;
bool ReturnHeldOver;
uint64_t FrameCount;
uint32_t LastFrameTick;

ScreenRect HighlightMarker;
ScreenRect GoButtonRect;
ObjectHead SelectionMarker;
float TitleFade;
int TitleFadeStep;
int TitleCycles;
float TitleTextAlpha;
float TitleTextStep;

double HudAnimFrame;
double HudAnimStep;
float ShownEnergyWidth;
int ShownAmmo;
int ShownScore;

ScreenRect OkButtonRect;
ScreenRect NewButtonRect;
ScreenRect DeleteButtonRect;
char LastTypedChar;
bool BackspaceLatch;
float CaretPhase;

int OptionsSelection;
int OptionsCapture;
int OptionsDrag;

float TallyAnimation;
bool LogGameStates;

const char* GameStateName(int32_t state) {
    static const char* const kNames[] = {"main menu",     "playing",       "paused",
                                         "level complete", "level ready",  "profile select",
                                         "profile name entry", "title screen", "storyline",
                                         "offer popup", "options"};
    // The table has eleven names, for states 0 to 10, so a negative state or one such as 11 gets
    // "unknown" instead of reading past the array.
    if (state < 0 || state >= static_cast<int32_t>(sizeof kNames / sizeof kNames[0])) {
        return "unknown";
    }
    return kNames[state];
}

void SetGameState(int32_t state) {
    // The atomic is read once; setting the state it already holds returns before logging, so the
    // log shows only real changes.
    const int32_t before = GameState;
    if (before == state) return;
    if (LogGameStates) GameLog << "Game state: " << GameStateName(before) << " -> " << GameStateName(state) << "\n";
    GameState = state;
}

void ResetShellState() {
    GameState = TitleScreen;
    LevelCompleted = false;
    MenuPage = MainItems;
    LevelLoadState = LoadIdle;
    InputReady = true;
    LastInputTick = 0;
    DeviceActive = true;
    QuitRequested = false;
    FullScreen = true;
    GermanImages = 0;
    CurrentLevel = 1;
    LastLoadedLevel = 0;
    LevelChoiceSelection = 1;
    CurrentProfile = -1;
    GameCompleted = false;
    SequenceImage = 0;
    SequenceAlpha = 0;
    PopupSize = 0;
    PopupImage = 0;
    WorldVisible = false;
    OverlayFade = 0;
    // Clearing the first byte is enough for both C strings to read as empty.
    HighScoreName[0] = '\0';
    NewProfileName[0] = '\0';
    HoveredMenuItem = -1;
    ReturnHeldOver = false;
    FrameCount = 0;
    LastFrameTick = 0;

    HighlightMarker = {0, 0, 0, 0};
    GoButtonRect = {0, 0, 0, 0};
    // The whole record is zeroed to all bits, whatever fields it has, before the menus set the
    // ones they use.
    std::memset(&SelectionMarker, 0, sizeof SelectionMarker);
    TitleFade = 0;
    TitleFadeStep = 5;
    TitleCycles = 0;
    TitleTextAlpha = 10;
    TitleTextStep = 10;

    HudAnimFrame = 0;
    HudAnimStep = 0;
    ShownEnergyWidth = 0;
    ShownAmmo = 0;
    ShownScore = 0;

    OkButtonRect = {0, 0, 0, 0};
    NewButtonRect = {0, 0, 0, 0};
    DeleteButtonRect = {0, 0, 0, 0};
    LastTypedChar = ' ';
    BackspaceLatch = false;
    CaretPhase = 0;

    OptionsSelection = 0;
    OptionsCapture = -1;
    OptionsDrag = -1;

    TallyAnimation = 0;
    LogGameStates = false;
}

void ResetMenus() {
    HighlightMarker = {700, 0, 750, 50};
    GoButtonRect = {700, 550, 800, 600};
    // The marker is cleared before its fields are set, so any field not named below is zero rather
    // than left over from an earlier game.
    std::memset(&SelectionMarker, 0, sizeof SelectionMarker);
    SelectionMarker.TexId = 30;
    SelectionMarker.frameRect = {0, 0, 50, 50};
    SelectionMarker.animated = 1;
    SelectionMarker.startFrame = 0;
    SelectionMarker.frameCount = 10;
    SelectionMarker.frame = 0;
    SelectionMarker.framesPerRow = 5;
    SelectionMarker.frameStep = 0.3f;
}

void ResetHud() {
    HudAnimFrame = 0;
    // ResetShellState leaves the step at 0, so the HUD's step is only nonzero after a new-game
    // reset.
    HudAnimStep = 0.1;
}

void ResetProfileButtons() {
    OkButtonRect = {600, 300, 700, 330};
    NewButtonRect = {600, 350, 700, 380};
    DeleteButtonRect = {600, 400, 700, 430};
}

void ResetLevelState() {
    LevelCompleted = false;
    GameCompleted = false;
    OverlayFade = 0;
    // The hero alive, the clock full and running, and the rest of the hero's level values.
    ResetHeroForLevel();
}

// ResetLevelState runs after ResetHeroForNewGame, so where both set a hero value, the level's
// value is the one left.
void ResetGameValues() {
    LastLoadedLevel = 0;
    SequenceImage = 0;
    SequenceAlpha = 0;
    ClearObjectTables();
    LevelLoadState = LoadIdle;
    ResetHeroForNewGame();
    ResetMenus();
    ResetHud();
    ResetLevelState();
    ResetProfileButtons();
}

namespace {
// The program starts with these values; the definitions above leave them to the reset.
const bool g_shellStateSet = (ResetShellState(), true);
}  // namespace

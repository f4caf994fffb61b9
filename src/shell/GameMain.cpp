#include "shell/GameMain.h"

#include <cstring>

#include "assets/Archive.h"
#include "assets/ArchiveKey.h"
#include "assets/HighScores.h"
#include "assets/Profiles.h"
#include "assets/TextureStore.h"
#include "core/GameLog.h"
#include "level/Layers.h"
#include "level/LevelFile.h"
#include "platform/KeyCodes.h"
#include "shell/FrameDraw.h"
#include "shell/GameStates.h"
#include "shell/GraphicsDevice.h"
#include "shell/Hud.h"
#include "shell/InputDevices.h"
#include "shell/Menus.h"
#include "shell/Options.h"
#include "shell/OptionsScreen.h"
#include "shell/PlaySource.h"
#include "shell/ProfileScreen.h"
#include "shell/Sound.h"
#include "shell/StateDump.h"
#include "shell/Window.h"
#include "state/Hero.h"
#include "state/Records.h"
#include "state/Settings.h"
#include "world/Contacts.h"
#include "world/HeroDraw.h"
#include "world/Movement.h"
#include "world/Projectiles.h"

namespace {

// The level timer's running flag; at most one timer runs.
std::atomic<bool> g_timerRunning{false};
bool g_timerStarted = false;

// Joystick button 1 counts as Return while a joystick is present.
bool ReturnDown() {
    if (KeyboardState[DIK_RETURN] & 0x80) return true;
    return JoystickPresent && (JoystickState.rgbButtons[1] & 0x80);
}

bool ReturnPressed() { return InputReady && ReturnDown(); }

// --start-level: the first profile, a new game and the chosen level, as if picked in the menus.
void StartLevelFromCommandLine(int level) {
    CurrentProfile = 0;
    // The item a player clicks to get here; clicks on later menu pages need one.
    HoveredMenuItem = 0;
    ResetGame();
    CurrentLevel = level;
    StartLevel(level);
}

}  // namespace

bool KeyPressed(int keyCode) { return InputReady && KeyDown(keyCode); }

int GameMain(const char* commandLine) {
    GameLog.Open(kGameLogPath);
    LogGameStates = GameOptions.logStates;
    LoadPlayerSettings();
    // The command line's window still wins over the settings' full screen.
    FullScreen = std::strstr(commandLine, "-WINDOWMODE") == nullptr && Settings.fullScreen;
    EmptyTextureTable();
    ResetGame();
    SetHeroHitBoxes();
    GermanImages = std::strstr(commandLine, "-lGER") ? 1 : 0;
    InputReady = true;

    if (!InitPlatform()) {
        GameLog.Close();
        return 0;
    }
    if (LoadProfiles() < 1) {
        CreateDefaultProfiles();
        LoadProfiles();
    }
    LoadHighScores(kHighScorePath, HighScoreTable);

    DeleteDirectoryTree("data\\textures\\texessentials");
    DeleteDirectoryTree("data\\textures\\loadtex");
    DeleteDirectoryTree("data\\images");
    ExtractArchive("data/stockdata/texessentials.pbx", "data/textures/texessentials", kArchiveKey);
    ExtractArchive("data/stockdata/loadtex.pbx", "data/textures/loadtex", kArchiveKey);
    ExtractArchive("data/stockdata/images.pbx", "data/images", kArchiveKey);

    // Without a device nothing can be drawn; CreateGraphicsDevice has shown why.
    if (!CreateGraphicsDevice(FullScreen)) EndWithoutDevices();
    LoadScreenImages();

    LastInputTick = Sys->Ticks();
    Sys->ShowCursor(false);
    InitSound();
    // The mixer starts with every sample at full volume.
    if (Settings.effects != 100) Sys->SetSampleVolume(SampleVolume());
    LoadMusic(0);

    if (GameOptions.startLevel > 0) StartLevelFromCommandLine(GameOptions.startLevel);

    while (!QuitRequested) MainLoopTurn();
    // Leaving the game from the options page leaves the page too.
    if (GameState == OptionsScreen) SavePlayerSettings();

    StopLevelTimer();
    ClearProjectiles();
    ShutdownGame();
    ShutdownSound();
    WriteStateDump();
    return 0;
}

void MainLoopTurn() {
    Sys->BeginTurn(FrameCount + 1, LastFrameTick);

    // 1. The message drain.
    PlatformEvent event;
    while (Sys->PollEvent(event)) {
        GameWindowProc(event);
        if (event.kind == EventKind::Minimized) {
            DeviceActive = false;
            Sys->WaitEvent();
        } else if (event.kind == EventKind::Resized) {
            DeviceActive = true;
        }
    }

    // 2. The frame.
    const uint64_t framesBefore = FrameCount;
    const bool ran = GameFrame();
    if (FrameCount != framesBefore) AppendTrace();
    if (GameOptions.frames >= 0 && FrameCount >= static_cast<uint64_t>(GameOptions.frames)) {
        QuitRequested = true;
    }
    if (!ran) return;

    // 3. The joystick.
    if (JoystickPresent) {
        if (!PollJoystickDevice()) {
            GameLog << "Error Polling joystick.\n";
            JoystickPresent = false;
        }
        ReadJoystickState();
    }

    // 4. The keyboard.
    ReadKeyboardState();
    bool acted = false;

    // 5. The repeat guard.
    if (!InputReady && Sys->Ticks() - LastInputTick >= 2) InputReady = true;

    // 6. Typing a profile name replaces all other key handling.
    if (GameState == ProfileNameEntry) {
        ProfileNameKeys();
        return;
    }

    // 7. and 8. The global keys.
    if (HandleGlobalKeys(acted)) return;
    if (GameState == OptionsScreen) OptionsKeys();

    // 9. The hero; the end sequence of the last level shows pictures over a stopped world.
    if (GameState == Playing && !GameCompleted) {
        if (HeroControls()) acted = true;
    }

    // 10. and 11.
    if (GameState == Playing) {
        if (acted) {
            InputReady = false;
            LastInputTick = Sys->Ticks();
        }
        CountIdle(acted);
        if (!acted) Sys->Sleep(1);
        PumpOneMessage();
    }
}

bool GameFrame() {
    const uint32_t tick = Sys->Ticks();
    if (tick == LastFrameTick) return false;
    LastFrameTick = tick;
    ++FrameCount;

    // Once the last level's exit is taken the world stands still behind the end pictures:
    // nothing may hurt the hero there any more.
    if (GameState == Playing && !GameCompleted) {
        HeroPhysicsStep();
        if (!HeroContactStep()) return false;
    }
    if (!RenderFrame()) return false;
    PendingLevelLoad();
    return true;
}

bool HandleGlobalKeys(bool& acted) {
    if (KeyPressed(DIK_Q)) {
        acted = true;
        if (GameState == MainMenu || GameState == Paused) {
            SetGameState(MainMenu);
            MenuPage = MainItems;
        }
    }
    if (KeyPressed(DIK_ESCAPE)) {
        acted = true;
        if (GameState == Playing) {
            SetGameState(Paused);
        } else if (GameState == LevelComplete) {
            SetGameState(MainMenu);
            MenuPage = MainItems;
        } else if (GameState == MainMenu) {
            MenuPage = MainItems;
        }
    }
    if (KeyPressed(DIK_F6)) DeviceActive = false;
    if (KeyPressed(DIK_F5)) DeviceActive = true;
    if (KeyPressed(DIK_F9) && PlayingLevelSource()) {
        acted = true;
        ReloadLevelSource();
    }

    // A Return that led into the menus must be let go before it acts there: a press lasts
    // several frames, and the same press would otherwise leave the page it just opened (the
    // new high score among them) before the player saw it.
    if (ReturnHeldOver && !ReturnDown()) ReturnHeldOver = false;
    if (!ReturnPressed()) return false;
    const int32_t stateBefore = GameState;
    const bool ended = GameStateRowOf(stateBefore).returnKey(acted);
    if (stateBefore != MainMenu && GameState == MainMenu) ReturnHeldOver = true;
    return ended;
}

bool ContinueAction() {
    if (Lives <= 0) {
        GameOver();
        return false;
    }
    if (LevelLoadState != LoadIdle) return false;
    if (LevelCompleted && GameCompleted) {
        if (SequenceAlpha >= 254 && SequenceImage >= 2) {
            SetGameState(MainMenu);
            MenuPage = MainItems;
            HighScoreCheck();
        } else {
            NextSequencePicture();
        }
        Sys->Sleep(50);
        return true;
    }
    if (LevelCompleted) {
        CurrentLevel += 1;
        PlayerProfile* profile = CurrentProfileEntry();
        if (profile && profile->reachedLevel < CurrentLevel) {
            profile->reachedLevel = CurrentLevel;
            SaveProfiles();
        }
        TimeLeft = kLevelSeconds;
        LevelChoiceSelection = CurrentLevel - 1;
        SetGameState(MainMenu);
        MenuPage = LevelChoicePage;
        return false;
    }
    StartLevel(CurrentLevel);
    return false;
}

void GameOver() {
    SetGameState(MainMenu);
    HighScoreCheck();
}

void HighScoreCheck() {
    if (HighScoreRank(kHighScorePath, Score) != -1) {
        MenuPage = NewHighScorePage;
        // A name read from a profile file may be longer than a high-score name: keep 51.
        const PlayerProfile* profile = CurrentProfileEntry();
        const char* name = profile ? profile->name : "";
        std::size_t n = strnlen(name, sizeof profile->name);
        if (n > sizeof HighScoreName - 1) n = sizeof HighScoreName - 1;
        std::memcpy(HighScoreName, name, n);
        HighScoreName[n] = '\0';
    } else {
        LoadHighScores(kHighScorePath, HighScoreTable);
        MenuPage = HighScorePage;
    }
}

void PendingLevelLoad() {
    if (LevelLoadState != LoadPending) return;
    ReleaseMenuPictures();
    if (CurrentLevel != LastLoadedLevel) {
        // A shell still flying belongs to the level being left, not to the new one.
        ClearProjectiles();
        LoadLevel(CurrentLevel);
        LoadLevelTextures(CurrentLevel);
        LoadMusic(CurrentLevel);
        LevelLoadState = LoadDone;
        LastLoadedLevel = CurrentLevel;
        SetGameState(LevelReady);
    } else {
        RestartLevel(CurrentLevel);
        // Its textures went while the menus were up.
        if (LevelTexturesLoaded() != CurrentLevel) LoadLevelTextures(CurrentLevel);
        LevelLoadState = LoadDone;
        WorldVisible = true;
        SetGameState(Playing);
        LoadMusic(CurrentLevel);
    }
    WriteSavePoint(kSavePointPath);
}

void ResetGame() {
    ReleaseLevelTextures();
    ClearProjectiles();
    ForgetSavePoint();
    ResetGameValues();
    SetLayerFactors();
}

void StartLevel(int level) {
    LoadLoadingScreen(level);
    LevelLoadState = LoadPending;
    ResetLevelState();
    WorldVisible = true;
    SetGameState(Playing);
}

void LevelTimerTick() {
    if (GameState == Playing && TimerActive && !LevelCompleted && TimeLeft > 0) TimeLeft -= 1;
}

void StartLevelTimer() {
    if (g_timerStarted && g_timerRunning) {
        g_timerRunning = false;
        Sys->Sleep(1001);
    }
    g_timerStarted = true;
    Sys->StartTimer(&g_timerRunning, LevelTimerTick);
}

void StopLevelTimer() {
    g_timerRunning = false;
    Sys->StopTimers();
}

void PumpOneMessage() {
    PlatformEvent event;
    if (Sys->PollEvent(event)) GameWindowProc(event);
}

// The main loop's key handling, the Continue action, the pending level load, the resets and
// the level timer.
#include <cstring>

#include "AssetTestSupport.h"
#include "TestSupport.h"
#include "assets/HighScores.h"
#include "assets/Profiles.h"
#include "platform/KeyCodes.h"
#include "shell/GameMain.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "world/World.h"

namespace {

// Fixture whose Press clears the whole keyboard before setting one key to 0x80, so each call
// leaves exactly one key down and no earlier press lingers into the next check.
class MainLoopTest : public GameTest {
protected:
    void Press(int key) {
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        KeyboardState[key] = 0x80;
    }
};

// One row of the table below: the state and menu page to start from, the key pressed, the state
// and page expected afterwards, the out-flag HandleGlobalKeys should set, and its return value.
struct GlobalKeyCase {
    const char* name;
    int key;
    int state;
    int page;
    int expectState;
    int expectPage;
    bool expectActed;
    bool expectEnded;
};

TEST_F(MainLoopTest, GlobalKeysActByState) {
    const GlobalKeyCase cases[] = {
        {"Q in the menu", DIK_Q, MainMenu, HelpPage, MainMenu, MainItems, true, false},
        {"Q while paused", DIK_Q, Paused, MainItems, MainMenu, MainItems, true, false},
        {"Q while playing", DIK_Q, Playing, MainItems, Playing, MainItems, true, false},
        {"Q on the title", DIK_Q, TitleScreen, MainItems, TitleScreen, MainItems, true, false},
        {"Escape while playing", DIK_ESCAPE, Playing, MainItems, Paused, MainItems, true, false},
        {"Escape on level complete", DIK_ESCAPE, LevelComplete, MainItems, MainMenu, MainItems, true, false},
        {"Escape on a menu page", DIK_ESCAPE, MainMenu, CreditsPage, MainMenu, MainItems, true, false},
        {"Escape on the level choice", DIK_ESCAPE, MainMenu, LevelChoicePage, MainMenu, MainItems, true, false},
        {"Escape while paused", DIK_ESCAPE, Paused, MainItems, Paused, MainItems, true, false},
        {"Return on the title", DIK_RETURN, TitleScreen, MainItems, TitleScreen, MainItems, false, true},
        {"Return on the profiles", DIK_RETURN, ProfileSelect, MainItems, ProfileSelect, MainItems, false, true},
        {"Return on a menu page", DIK_RETURN, MainMenu, HighScorePage, MainMenu, MainItems, true, false},
        {"Return on the level choice", DIK_RETURN, MainMenu, LevelChoicePage, MainMenu, LevelChoicePage, true, false},
        {"Return while paused", DIK_RETURN, Paused, MainItems, Playing, MainItems, true, false},
        {"F6 is not acted on", DIK_F6, Playing, MainItems, Playing, MainItems, false, false},
    };
    // Each row starts from freshly reset globals, so a state or page left by one row cannot decide
    // the next.
    for (const GlobalKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGlobalsForTest();
        GameState = c.state;
        MenuPage = c.page;
        Press(c.key);
        bool acted = false;
        // The out-flag and the return value are separate results: Return on the title or profile
        // screen returns true but leaves the flag false, while Escape while playing sets the flag
        // and returns false.
        const bool ended = HandleGlobalKeys(acted);
        EXPECT_EQ(GameState, c.expectState);
        EXPECT_EQ(MenuPage, c.expectPage);
        EXPECT_EQ(acted, c.expectActed);
        EXPECT_EQ(ended, c.expectEnded);
    }
}

// With InputReady false the key is ignored entirely: Escape does not pause and the out-flag stays
// false.
TEST_F(MainLoopTest, KeysNeedInputReady) {
    GameState = Playing;
    InputReady = false;
    Press(DIK_ESCAPE);
    bool acted = false;
    HandleGlobalKeys(acted);
    EXPECT_EQ(GameState, Playing);
    EXPECT_FALSE(acted);
}

// F6 clears DeviceActive and F5 sets it again; Press releases F6 before F5 goes down.
TEST_F(MainLoopTest, F6AndF5SwitchTheDeviceFlag) {
    Press(DIK_F6);
    bool acted = false;
    HandleGlobalKeys(acted);
    EXPECT_FALSE(DeviceActive);
    Press(DIK_F5);
    HandleGlobalKeys(acted);
    EXPECT_TRUE(DeviceActive);
}

// Return on the offer popup is ignored while PopupSize is 375 and accepted at 400, which returns
// true and resumes play.
TEST_F(MainLoopTest, ReturnOnTheOfferPopupWaitsForTheWholePicture) {
    GameState = OfferPopup;
    PopupSize = 375;
    Press(DIK_RETURN);
    bool acted = false;
    EXPECT_FALSE(HandleGlobalKeys(acted));
    EXPECT_EQ(GameState, OfferPopup);
    PopupSize = 400;
    EXPECT_TRUE(HandleGlobalKeys(acted));
    EXPECT_EQ(GameState, Playing);
}

// TimeLeft is reset to 300 whatever it held before, here 12.
TEST_F(MainLoopTest, ReturnOnLevelReadyStartsPlayAndTheClock) {
    GameState = LevelReady;
    TimeLeft = 12;
    Press(DIK_RETURN);
    bool acted = false;
    EXPECT_TRUE(HandleGlobalKeys(acted));
    EXPECT_EQ(GameState, Playing);
    EXPECT_EQ(TimeLeft, 300);
    EXPECT_TRUE(WorldVisible);
    // The clock then counts once a second.
    headless->Sleep(1000);
    EXPECT_EQ(TimeLeft, 299);
    StopLevelTimer();
}

// With the joystick present, button 1 at 0x80 resumes play from Paused, even though no key is
// down.
TEST_F(MainLoopTest, JoystickButtonOneCountsAsReturn) {
    GameState = Paused;
    std::memset(KeyboardState, 0, sizeof KeyboardState);
    JoystickPresent = true;
    JoystickState.rgbButtons[1] = 0x80;
    bool acted = false;
    HandleGlobalKeys(acted);
    EXPECT_EQ(GameState, Playing);
}

// The press that ends a game opens the new-high-score page; held on, on the keyboard or the
// pad, it must not leave that page. Once let go, the next press does.
TEST_F(MainLoopTest, AReturnHeldIntoTheMenusWaitsForAFreshPress) {
    // The default table is written so that a score of 20000 ranks and the game over opens the
    // new-high-score page.
    WriteDefaultHighScores(kHighScorePath, "DEFAULT");
    // The same check runs once with the keyboard's Return and once with pad button 1.
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keyboard");
        GameState = Playing;
        Lives = 0;
        Score = 20000;
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        JoystickPresent = pad;
        JoystickState.rgbButtons[1] = 0;
        // One call stands for one frame: it sets or clears the chosen input, then runs
        // HandleGlobalKeys once.
        auto turn = [&](bool down) {
            (pad ? JoystickState.rgbButtons[1] : KeyboardState[DIK_RETURN]) = down ? 0x80 : 0;
            bool acted = false;
            HandleGlobalKeys(acted);
        };
        // With no lives left, this first press ends the game.
        turn(true);
        ASSERT_EQ(GameState, MainMenu);
        ASSERT_EQ(MenuPage, NewHighScorePage);
        // Eight more frames with the input held must not act on the page.
        for (int frame = 0; frame < 8; ++frame) turn(true);
        EXPECT_EQ(MenuPage, NewHighScorePage);
        // A frame with the input released, then a fresh press, leaves the page for the main items.
        turn(false);
        turn(true);
        EXPECT_EQ(MenuPage, MainItems);
    }
}

// With LevelLoadState LoadDone, Continue does nothing. Once it is LoadIdle, Continue requests a
// reload of the same level, revives the hero and restarts the timer, all without leaving Playing.
TEST_F(MainLoopTest, ContinueAfterADeathReentersTheLevelOnceTheOverlayIsIn) {
    GameState = Playing;
    CurrentLevel = 3;
    Lives = 2;
    TimerActive = false;
    HeroAlive = 0;
    LevelLoadState = LoadDone;  // the overlay is still fading in
    ContinueAction();
    EXPECT_EQ(LevelLoadState, LoadDone);
    LevelLoadState = LoadIdle;  // fully faded in
    ContinueAction();
    EXPECT_EQ(LevelLoadState, LoadPending);
    EXPECT_EQ(GameState, Playing);
    EXPECT_EQ(HeroAlive, 1);
    EXPECT_TRUE(TimerActive);
}

// With no lives left, Continue goes straight to the high-score page, even while the state is
// LoadDone.
TEST_F(MainLoopTest, ContinueAfterTheLastLifeGoesToTheHighScores) {
    GameState = Playing;
    Lives = 0;
    LevelLoadState = LoadDone;  // no need to wait for the overlay
    ContinueAction();
    EXPECT_EQ(GameState, MainMenu);
    EXPECT_EQ(MenuPage, HighScorePage);
}

// Profile 0 has reached level 2 and finishes level 2. Continue moves CurrentLevel to 3, raises the
// profile to 3, selects index 2 on the level choice (the zero-based slot of level 3) and resets
// the clock to 300.
TEST_F(MainLoopTest, ContinueAfterALevelRaisesTheReachedLevel) {
    ProfileCount = 1;
    std::strcpy(ProfileTable[0].name, "ANNA");
    ProfileTable[0].reachedLevel = 2;
    CurrentProfile = 0;
    GameState = LevelComplete;
    CurrentLevel = 2;
    LevelCompleted = true;
    ContinueAction();
    EXPECT_EQ(CurrentLevel, 3);
    EXPECT_EQ(ProfileTable[0].reachedLevel, 3);
    EXPECT_EQ(LevelChoiceSelection, 2);
    EXPECT_EQ(GameState, MainMenu);
    EXPECT_EQ(MenuPage, LevelChoicePage);
    EXPECT_EQ(TimeLeft, 300);

    // Replaying an earlier level does not lower it.
    GameState = LevelComplete;
    // Finishing level 1 again would give 2, below the stored 3, so reachedLevel stays 3: it is
    // only ever raised.
    CurrentLevel = 1;
    ContinueAction();
    EXPECT_EQ(ProfileTable[0].reachedLevel, 3);
}

// In the end sequence, Continue returns true in every case. While SequenceAlpha is below full it
// only pauses, advancing the headless clock by exactly 50000 microseconds. At 255 it moves to the
// next picture with alpha 0. On picture 2, alpha 254 is already enough to leave for the main menu.
TEST_F(MainLoopTest, ContinueStepsThroughTheEndSequence) {
    GameState = Playing;
    LevelCompleted = true;
    GameCompleted = true;
    SequenceImage = 0;
    SequenceAlpha = 200;  // still fading in: nothing but the pause
    const uint64_t before = headless->NowMicroseconds();
    EXPECT_TRUE(ContinueAction());
    EXPECT_EQ(SequenceImage, 0);
    EXPECT_EQ(headless->NowMicroseconds() - before, 50000u);

    SequenceAlpha = 255;
    EXPECT_TRUE(ContinueAction());
    EXPECT_EQ(SequenceImage, 1);
    EXPECT_EQ(SequenceAlpha, 0);

    SequenceImage = 2;
    SequenceAlpha = 254;
    EXPECT_TRUE(ContinueAction());
    EXPECT_EQ(GameState, MainMenu);
}

// During the end sequence a frame with TimeLeft at 0 neither kills the hero nor takes a life; 4 is
// the lives count after a game reset.
TEST_F(MainLoopTest, NothingHurtsTheHeroDuringTheEndSequence) {
    GameState = Playing;
    LevelCompleted = true;
    GameCompleted = true;
    LevelLoadState = LoadDone;
    TimeLeft = 0;  // a running level would time out now
    headless->BeginTurn(1, 0);
    ASSERT_TRUE(GameFrame());
    EXPECT_EQ(HeroAlive, 1);
    EXPECT_EQ(Lives, 4);
}

// LastLoadedLevel 0 differs from the requested level 4, so the load counts as new. It shows the
// LevelReady screen, ends in LoadDone and records level 4.
TEST_F(MainLoopTest, PendingLoadOfANewLevelShowsLevelReady) {
    CurrentLevel = 4;
    LastLoadedLevel = 0;
    StartLevel(4);
    headless->ClearSoundCalls();
    PendingLevelLoad();
    EXPECT_EQ(GameState, LevelReady);
    EXPECT_EQ(LevelLoadState, LoadDone);
    EXPECT_EQ(LastLoadedLevel, 4);
}

// Loading level 5 after level 4 destroys both projectile objects.
TEST_F(MainLoopTest, ANewLevelStartsWithoutTheLastLevelsProjectiles) {
    Projectile = std::make_unique<ProjectileObject>();
    EnemyProjectile = std::make_unique<ProjectileObject>();
    CurrentLevel = 5;
    LastLoadedLevel = 4;
    StartLevel(5);
    PendingLevelLoad();
    EXPECT_FALSE(Projectile);
    EXPECT_FALSE(EnemyProjectile);
}

// Reloading the level that is already loaded skips LevelReady and resumes play directly, with
// energy back at 100, the clock at 300 and the world shown.
TEST_F(MainLoopTest, PendingLoadOfTheSameLevelResumesPlayFromTheSavePoint) {
    CurrentLevel = 4;
    LastLoadedLevel = 4;
    StartLevel(4);
    Energy = 20;
    PendingLevelLoad();
    EXPECT_EQ(GameState, Playing);
    EXPECT_EQ(LevelLoadState, LoadDone);
    EXPECT_EQ(Energy, 100);
    EXPECT_EQ(TimeLeft, 300);
    EXPECT_TRUE(WorldVisible);
}

// ResetGame puts lives at 4, score at 0, the hero at (380, 2680), ammo at 50, key flag 7 cleared,
// the hero standing and the death line at 3300.
TEST_F(MainLoopTest, ResetsGiveTheDescribedStartValues) {
    Lives = 1;
    Score = 500;
    CameraX = 999;
    Ammo = 3;
    KeyFlags[7] = 1;
    ResetGame();
    EXPECT_EQ(Lives, 4);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(LastLoadedLevel, 0);
    EXPECT_EQ(LevelLoadState, LoadIdle);
    EXPECT_DOUBLE_EQ(HeroWorldX(), 380.0);
    EXPECT_DOUBLE_EQ(HeroWorldY(), 2680.0);
    EXPECT_EQ(Ammo, 50);
    EXPECT_EQ(KeyFlags[7], 0);
    EXPECT_EQ(HeroMotion, Standing);
    EXPECT_EQ(DeathLineY, 3300);

    // A level reset keeps lives and score.
    Lives = 2;
    Score = 70;
    CameraX = 5000;
    ResetLevelState();
    EXPECT_EQ(Lives, 2);
    EXPECT_EQ(Score, 70);
    EXPECT_DOUBLE_EQ(HeroWorldX(), 380.0);
    EXPECT_EQ(HeroBox.left, 10);
    EXPECT_EQ(HeroBox.top, 10);
    EXPECT_EQ(HeroBox.right, 50);
    EXPECT_EQ(HeroBox.bottom, 64);
}

// Only the row that is Playing, with the timer active and the level not completed, takes 100 down
// to 99; every other combination leaves it at 100.
TEST_F(MainLoopTest, TheTimerCountsOnlyWhilePlayingWithTheClockRunning) {
    struct Case {
        int state;
        bool timerActive;
        bool completed;
        int expect;
    } cases[] = {
        {Playing, true, false, 99},
        {Paused, true, false, 100},
        {LevelReady, true, false, 100},
        {Playing, false, false, 100},
        {Playing, true, true, 100},
    };
    for (const Case& c : cases) {
        GameState = c.state;
        TimerActive = c.timerActive;
        LevelCompleted = c.completed;
        TimeLeft = 100;
        LevelTimerTick();
        EXPECT_EQ(TimeLeft, c.expect);
    }
    // A tick at 0 leaves the clock at 0; it never goes negative.
    GameState = Playing;
    TimerActive = true;
    LevelCompleted = false;
    TimeLeft = 0;
    LevelTimerTick();
    EXPECT_EQ(TimeLeft, 0);
}

// KillHero takes one life (1 to 0), sets energy to 0, marks the hero dead and stops the timer.
TEST_F(MainLoopTest, KillHeroTakesALifeAndStopsTheClock) {
    Lives = 1;
    KillHero();
    EXPECT_EQ(Lives, 0);
    EXPECT_EQ(HeroAlive, 0);
    EXPECT_EQ(Energy, 0);
    EXPECT_FALSE(TimerActive);
}

// With no input script the run stays on the title, and the dumped frame count equals the --frames
// value.
TEST(HeadlessRun, StartsOnTheTitleScreenAndStopsAfterTheFrames) {
    TempDir dir;
    MakeGameDir(dir.path);
    const GameRun run = RunGame(dir.path, {"--frames", "120"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "GameState"), TitleScreen);
    EXPECT_EQ(JsonNumber(run.dump, "frame"), 120);
}

// The first run has no input and stops in LevelReady with level 2 loaded. The second run replays
// the script, whose line starting with # is skipped, and its Return at frame 10 starts play with
// the clock at 300.
TEST(HeadlessRun, StartLevelShowsLevelReadyAndReturnStartsPlay) {
    TempDir dir;
    MakeGameDir(dir.path);
    WriteFile(dir / "in.txt", "# start play\n10 tap RETURN\n");
    GameRun run = RunGame(dir.path, {"--start-level", "2", "--frames", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "GameState"), LevelReady);
    EXPECT_EQ(JsonNumber(run.dump, "LastLoadedLevel"), 2);
    run = RunGame(dir.path, {"--start-level", "2", "--frames", "20", "--input", "in.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "GameState"), Playing);
    EXPECT_EQ(JsonNumber(run.dump, "TimeLeft"), 300);
}

// Exit code 2 is returned for the unknown action "press", for level 16 and for --frames without a
// value.
TEST(HeadlessRun, RejectsABadScriptAndBadOptions) {
    TempDir dir;
    MakeGameDir(dir.path);
    WriteFile(dir / "bad.txt", "5 press RETURN\n");
    EXPECT_EQ(RunGame(dir.path, {"--input", "bad.txt"}, false).exitCode, 2);
    EXPECT_EQ(RunGame(dir.path, {"--start-level", "16"}, false).exitCode, 2);
    EXPECT_EQ(RunGame(dir.path, {"--frames"}, false).exitCode, 2);
}

// Without data/music the menu song fails to load, so the run ends with code 1 and prints the
// song's path.
TEST(HeadlessRun, AMissingMenuSongEndsTheGameWithCodeOne) {
    TempDir dir;
    MakeDirs(dir / "data");
    const GameRun run = RunGame(dir.path, {"--frames", "5"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("/data/music/music_menu.s3m: Error loading music file."), std::string::npos)
        << run.output;
}

// Every change of the game state goes through one function, which logs it when asked to.
TEST_F(LoggedGameTest, StateChangesAreLoggedWhenAskedFor) {
    // This first change happens while logging is off, so it writes nothing. Only the two real
    // changes made while logging is on appear; setting Playing twice in a row writes no line.
    GameState = Playing;
    SetGameState(Paused);
    LogGameStates = true;
    SetGameState(Playing);
    SetGameState(Playing);  // no change, no line
    SetGameState(MainMenu);
    LogGameStates = false;
    EXPECT_EQ(Log(), "Game state: paused -> playing\nGame state: playing -> main menu\n");
}

}  // namespace

// The player's settings: settings.ini read and written, what a damaged file leaves of it, and
// the settings at work in the headless game (volumes, keys) and on the options page.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "assets/GameDirectory.h"
#include "assets/SettingsFile.h"
#include "core/GameLog.h"
#include "platform/KeyCodes.h"
#include "platform/InputMapping.h"
#include "shell/Options.h"
#include "shell/OptionsScreen.h"
#include "shell/Window.h"
#include "state/Input.h"
#include "state/Settings.h"
#include "state/Shell.h"

namespace {

bool SameSettings(const PlayerSettings& a, const PlayerSettings& b) {
    return a.music == b.music && a.effects == b.effects && a.fullScreen == b.fullScreen &&
           a.smoothScaling == b.smoothScaling && std::equal(a.keys, a.keys + ActionCount, b.keys);
}

int CountOf(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// Runs `body` with the game log in `dir` and returns what it wrote.
template <typename Body>
std::string Logged(const TempDir& dir, Body body) {
    const std::string path = dir / "log.txt";
    std::remove(path.c_str());
    GameLog.Open(path.c_str());
    body();
    GameLog.Close();
    return ReadFile(path);
}

TEST(SettingsFile, RoundTripKeepsEveryValue) {
    PlayerSettings s = DefaultSettings();
    s.music = 0;
    s.effects = 55;
    s.fullScreen = false;
    s.smoothScaling = true;
    const uint8_t keys[ActionCount] = {DIK_A, DIK_D, DIK_SPACE, DIK_NUMPAD2, DIK_LSHIFT, DIK_RCONTROL, DIK_P};
    std::copy(keys, keys + ActionCount, s.keys);

    const std::string text = SettingsText(s);
    EXPECT_NE(text.find("[audio]\nmusic = 0\neffects = 55\n"), std::string::npos) << text;
    EXPECT_NE(text.find("fullscreen = 0\nscaling = smooth\n"), std::string::npos) << text;
    EXPECT_NE(text.find("throw = Left Shift\nkick = Right Ctrl\n"), std::string::npos) << text;

    TempDir dir;
    const std::string path = dir / "config/saltmariner/settings.ini";
    std::string log = Logged(dir, [&] { ASSERT_TRUE(SaveSettings(path, s)); });
    EXPECT_EQ(ReadFile(path), text);
    PlayerSettings back;
    log = Logged(dir, [&] { back = LoadSettings(path); });
    EXPECT_TRUE(SameSettings(back, s)) << SettingsText(back);
    EXPECT_EQ(log, "");
    // The defaults written out read back as the defaults, in the issue's own spelling.
    EXPECT_NE(SettingsText(DefaultSettings()).find("throw = Left Ctrl\nkick = Z\npause = Escape\n"),
              std::string::npos);
    EXPECT_TRUE(SameSettings(ParseSettings(SettingsText(DefaultSettings()), "x"), DefaultSettings()));
}

// Bytes of a program, not text: two lines without an equals sign and one before any section.
const char kGarbage[] = "\x7f" "ELF\x02\x01\x01\0\0\0\n\xff\xfe[\x01\n==\n";

TEST(SettingsFile, DamagedFilesKeepTheDefaultsOfWhatTheyCannotSay) {
    struct Case {
        const char* name;
        std::string text;
        int badLines;  // log lines naming the file
        void (*expect)(PlayerSettings&);  // the defaults changed as the good parts say
    };
    auto none = [](PlayerSettings&) {};
    const Case cases[] = {
        {"empty", "", 0, none},
        {"garbage", std::string(kGarbage, sizeof kGarbage - 1), 3, none},
        {"out of range",
         "[audio]\nmusic = 101\neffects = -5\n[video]\nfullscreen = yes\nscaling = blurry\n", 4, none},
        {"not numbers", "[audio]\nmusic = 50%\neffects = 0x20\n", 2, none},
        {"unknown keys and sections",
         "[audio]\nvolume = 3\nmusic = 40\n[sound]\neffects = 1\n[keys]\njump = W\n", 4,
         [](PlayerSettings& s) { s.music = 40; }},
        {"before any section and no equals sign", "music = 10\n[video]\nfullscreen\nfullscreen = 0\n", 2,
         [](PlayerSettings& s) { s.fullScreen = false; }},
        {"given twice: the first counts", "[audio]\nmusic = 10\nMUSIC = 20\n", 1,
         [](PlayerSettings& s) { s.music = 10; }},
        {"a key bound twice: the later is refused", "[keys]\nleft = A\nright = A\n", 1,
         [](PlayerSettings& s) { s.keys[ActionLeft] = DIK_A; }},
        {"another action's default key", "[keys]\nthrow = Z\n", 1, none},
        {"a default key given up first", "[keys]\nthrow = Z\nkick = X\n", 0,
         [](PlayerSettings& s) {
             s.keys[ActionThrow] = DIK_Z;
             s.keys[ActionKick] = DIK_X;
         }},
        {"fixed and unknown keys", "[keys]\nup = Return\ndown = Q\nkick = F6\npause = Banana\nleft = \n", 5,
         none},
        {"windows line ends, comments, case", "\xEF\xBB\xBF; mine\r\n[Video]\r\nScaling = Smooth\r\n# end\r\n", 0,
         [](PlayerSettings& s) { s.smoothScaling = true; }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        PlayerSettings got;
        const std::string log = Logged(dir, [&] { got = ParseSettings(c.text, "settings.ini"); });
        PlayerSettings want = DefaultSettings();
        c.expect(want);
        EXPECT_TRUE(SameSettings(got, want)) << c.name << ":\n" << SettingsText(got);
        EXPECT_EQ(CountOf(log, "settings.ini line "), c.badLines) << c.name << ":\n" << log;
        EXPECT_EQ(CountOf(log, "\n"), c.badLines) << c.name << ": one line each\n" << log;
    }

    // A file that is not there, or cannot be read, is the defaults with one line.
    for (const std::string& path : {dir / "none/settings.ini", dir.path}) {
        PlayerSettings got;
        const std::string log = Logged(dir, [&] { got = LoadSettings(path); });
        EXPECT_TRUE(SameSettings(got, DefaultSettings())) << path;
        EXPECT_EQ(CountOf(log, "\n"), 1) << log;
    }
}

TEST(SettingsFile, LivesInTheConfigDirectoryOfAnInstalledGame) {
    EXPECT_EQ(SettingsFilePath(false, "/b/game", "/x", "/h"), "/b/game/settings.ini");
    EXPECT_EQ(SettingsFilePath(true, "/d", "/x", "/h"), "/x/saltmariner/settings.ini");
    EXPECT_EQ(SettingsFilePath(true, "/d", "", "/h"), "/h/.config/saltmariner/settings.ini");
    EXPECT_EQ(SettingsFilePath(true, "/d", "relative", "/h"), "/h/.config/saltmariner/settings.ini");
    EXPECT_EQ(SettingsFilePath(true, "/d", "", ""), "");
}

class AltEnter : public GameTest {};

TEST_F(AltEnter, WritesTheNewWindowModeUnlessSettingsAreOff) {
    const std::string path = gameDir->path + "/settings.ini";
    Settings.music = 30;
    const GameOptionSet before = GameOptions;
    GameOptions.settingsFile = path;
    GameWindowProc({EventKind::ToggleFullScreen, 0, 0});
    EXPECT_FALSE(FullScreen);
    PlayerSettings saved = ParseSettings(ReadFile(path), "settings.ini");
    EXPECT_FALSE(saved.fullScreen);
    EXPECT_EQ(saved.music, 30) << "the rest of the settings as they are";

    GameWindowProc({EventKind::ToggleFullScreen, 1, 0});
    EXPECT_TRUE(ParseSettings(ReadFile(path), "settings.ini").fullScreen);

    // --no-settings: nothing is written.
    std::remove(path.c_str());
    GameOptions.settingsFile.clear();
    GameWindowProc({EventKind::ToggleFullScreen, 0, 0});
    EXPECT_FALSE(PathExists(path));
    GameOptions = before;
}

class OptionsPad : public GameTest {};

TEST_F(OptionsPad, TheStickMovesThroughTheRowsAndTheButtonsAct) {
    EnterOptionsScreen();
    JoystickPresent = true;
    JoystickState = NeutralJoyState();
    // One turn with the stick at (x, y) and the buttons given, then one at rest.
    auto turn = [](uint16_t x, uint16_t y, bool button) {
        JoystickState.lX = x;
        JoystickState.lY = y;
        JoystickState.rgbButtons[1] = button ? 0x80 : 0;
        OptionsKeys();
        JoystickState = NeutralJoyState();
        OptionsKeys();
    };
    turn(32767, 65535, false);
    EXPECT_EQ(OptionsSelection, RowEffects);
    turn(0, 32767, false);
    EXPECT_EQ(Settings.effects, 95);
    EXPECT_EQ(headless->SoundCalls().back().rfind("PlaySample", 0), 0u) << "the new volume is heard";

    // Up past the first row comes round to Back; a key row waits for a key, which the pad
    // cannot give: a button gives up waiting.
    turn(32767, 0, false);
    turn(32767, 0, false);
    EXPECT_EQ(OptionsSelection, RowBack);
    turn(32767, 0, false);
    EXPECT_EQ(OptionsSelection, RowFirstKey + ActionPause);
    turn(32767, 32767, true);
    EXPECT_EQ(OptionsCapture, ActionPause);
    turn(32767, 32767, true);
    EXPECT_EQ(OptionsCapture, -1);
    EXPECT_EQ(Settings.keys[ActionPause], DIK_ESCAPE);

    turn(32767, 65535, false);
    turn(32767, 32767, true);
    EXPECT_EQ(GameState, MainMenu) << "Back leaves the page";
}

// ---- the settings in the running game ----

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

class SettingsGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!BuiltContentPresent()) GTEST_SKIP() << "the game's content was not built";
        MakeGameDirFromBuild(dir.path);
    }
    TempDir dir;
};

TEST_F(SettingsGame, VolumesScaleTheRecordedSongAndSamples) {
    // A damaged line among them does not keep the game from starting.
    WriteFile(dir / "settings.ini", "[audio]\nmusic = 0\neffects = 50\n\x01\x02 noise\n[video]\nfullscreen = 0\n");
    GameRun run = RunGame(dir.path, {"--frames", "60"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.dump, "\"SetSampleVolume 128\"")) << run.dump;
    EXPECT_TRUE(Has(run.dump, "\"SetSongVolume 0\"")) << run.dump;
    EXPECT_FALSE(Has(run.dump, "\"SetSongVolume 192\"")) << run.dump;
    EXPECT_EQ(CountOf(ReadFile(dir / "log_engine.txt"), "settings.ini line "), 1);

    // --no-settings plays at the game's own volumes (192 for the song, samples untouched).
    run = RunGame(dir.path, {"--frames", "60", "--no-settings"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.dump, "\"SetSongVolume 192\"")) << run.dump;
    EXPECT_FALSE(Has(run.dump, "SetSampleVolume")) << run.dump;
}

// The highest and lowest heroWorldY of the traced frames [from, to).
std::pair<double, double> HeightRange(const std::vector<std::string>& trace, long from, long to) {
    double low = 1e9, high = -1e9;
    for (const std::string& line : trace) {
        const double frame = JsonNumber(line, "frame");
        if (frame < from || frame >= to) continue;
        const double y = JsonNumber(line, "heroWorldY");
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return {low, high};
}

TEST_F(SettingsGame, AReboundJumpKeyJumpsAndTheOldOneDoesNot) {
    WriteFile(dir / "settings.ini", "[keys]\nup = W\n");
    // Up first, then W, each held for a few frames with time to land in between.
    WriteFile(dir / "jump.txt", "5 tap RETURN\n60 down UP\n66 up UP\n140 down W\n146 up W\n");
    GameRun run = RunGame(dir.path, {"--start-level", "1", "--input", "jump.txt", "--frames", "220",
                                     "--trace", "trace.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> trace = Lines(ReadFile(dir / "trace.txt"));
    const auto underUp = HeightRange(trace, 55, 135);
    const auto underW = HeightRange(trace, 135, 215);
    EXPECT_EQ(underUp.first, underUp.second) << "Up no longer jumps";
    EXPECT_GT(underW.second - underW.first, 20) << "W jumps";
}

TEST_F(SettingsGame, TheOptionsPageSetsAndSavesByClicksAndKeys) {
    // A new profile ANNA, the main menu, its OPTIONS button; on the page: the music slider
    // dragged to the middle, Up moved to W, a key choice cancelled with Escape, Z refused for
    // throwing (kick has it), the effects row chosen by the mouse and turned down by Left;
    // Escape leaves the page.
    WriteFile(dir / "play.txt",
              "545 click 20 20\n550 click 650 365\n"
              "555 tap A\n557 tap N\n559 tap N\n561 tap A\n"
              "565 click 650 365\n570 click 200 300\n575 click 650 315\n"
              "580 move 670 575\n584 click 670 575\n"
              "590 press 180 152\n592 move 210 152\n594 click 240 152\n"
              "600 click 500 250\n604 tap W\n"
              "610 click 500 146\n614 tap ESCAPE\n"
              "620 click 500 354\n624 tap Z\n"
              "630 move 100 204\n634 tap LEFT\n"
              "640 tap ESCAPE\n");
    GameRun run = RunGame(dir.path, {"--input", "play.txt", "--frames", "660", "--log-states"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string log = ReadFile(dir / "log_engine.txt");
    EXPECT_TRUE(Has(log, "main menu -> options")) << log;
    EXPECT_TRUE(Has(log, "options -> main menu")) << log;
    EXPECT_EQ(JsonNumber(run.dump, "GameState"), 0);

    const PlayerSettings saved = ParseSettings(ReadFile(dir / "settings.ini"), "settings.ini");
    PlayerSettings want = DefaultSettings();
    want.music = 50;
    want.effects = 95;
    want.keys[ActionUp] = DIK_W;
    EXPECT_TRUE(SameSettings(saved, want)) << ReadFile(dir / "settings.ini");
    EXPECT_TRUE(Has(log, "Options: Z is bound to kick")) << log;

    // Each change was heard at once: the song at half of 192, and the sample of the new
    // effects volume played at it.
    EXPECT_TRUE(Has(run.dump, "\"SetSongVolume 96\"")) << run.dump;
    const std::size_t volume = run.dump.find("\"SetSampleVolume 243\"");
    ASSERT_NE(volume, std::string::npos) << run.dump;
    EXPECT_NE(run.dump.find("PlaySample", volume), std::string::npos) << run.dump;
}

}  // namespace

// The real game with its SDL backend on a virtual X server: it opens its window, unpacks its
// archives, draws the title pictures, and leaves its directories clean whether it ends by
// itself or by Ctrl+C. Skipped where Xvfb is not installed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "AssetTestSupport.h"
#include "TestSupport.h"
#include "assets/ArchiveKey.h"
#include "platform/ImageDecode.h"

namespace {

using Clock = std::chrono::steady_clock;

// An Xvfb of our own on the first free display; ended when the object goes. Two servers
// started at the same moment can race for the same display and one of them fails, so the
// test processes take their displays one at a time.
class VirtualDisplay {
public:
    VirtualDisplay() {
        lock_ = open("/tmp/saltmariner-test-xvfb.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock_ >= 0) flock(lock_, LOCK_EX);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // The server writes its display number, then a newline, once it accepts clients. The
        // pipe stays open until the newline came: closed earlier, the server's second write
        // fails and it exits.
        std::string number;
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (number.find('\n') == std::string::npos && Clock::now() < end) {
            pollfd p = {fds[0], POLLIN, 0};
            if (poll(&p, 1, 500) != 1) continue;
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<std::size_t>(n));
        }
        if (number.find('\n') != std::string::npos) {
            display_ = std::string(":") + std::to_string(std::atoi(number.c_str()));
        }
        close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (lock_ >= 0) close(lock_);
    }
    const std::string& Name() const { return display_; }

private:
    int lock_ = -1;
    pid_t pid_ = -1;
    std::string display_;
};

// The game binary in `dir` with the SDL backend on `display`.
pid_t StartGame(const std::string& dir, const std::string& display,
                const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int out = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    setenv("DISPLAY", display.c_str(), 1);
    // The X server, whatever driver other tests of this process asked SDL for.
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No graphics card here: the software renderer straight to the window.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    // Under the sanitizers: libdbus, which SDL's X11 video opens, keeps a buffer to the end.
    std::FILE* suppressions = std::fopen("lsan.supp", "w");
    if (suppressions) {
        std::fputs("leak:libdbus-1.so\n", suppressions);
        std::fclose(suppressions);
        const char* old = std::getenv("LSAN_OPTIONS");
        const std::string options =
            std::string(old ? old : "") + (old ? ":" : "") + "suppressions=lsan.supp";
        setenv("LSAN_OPTIONS", options.c_str(), 1);
    }
    std::vector<char*> argv = {const_cast<char*>(SM_GAME_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SM_GAME_BINARY, argv.data());
    _exit(127);
}

// The exit code, or -1 when the game had to be killed after `seconds`.
int WaitForGame(pid_t pid, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LiveGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        display = std::make_unique<VirtualDisplay>();
        if (display->Name().empty()) GTEST_SKIP() << "Xvfb did not start";
        WriteFile("data/music/music_menu.s3m", MinimalModule());
        Pack("data/stockdata/images.pbx", ImagesArchive());
        Pack("data/stockdata/texessentials.pbx", {{"tex00001.vmg", Png(800, 600, 0xFF204020u)},
                                                  {"storyline00.vmg", Png(800, 600, 0xFF0000FFu)}});
        Pack("data/stockdata/loadtex.pbx", {{"level1e.vmg", Png(800, 600, 0xFF808080u)}});
    }
    void TearDown() override {
        display.reset();
        GameTest::TearDown();
    }

    static std::string Png(int w, int h, uint32_t argb) {
        return Png(w, h, SolidPixels(w, h, argb));
    }
    static std::string Png(int w, int h, const std::vector<uint32_t>& pixels) {
        EXPECT_TRUE(WritePng("picture.png", w, h, pixels));
        return ReadFile("picture.png");
    }
    static void Pack(const std::string& path, const std::vector<CabMember>& members) {
        WriteFile(path, ScrambledArchive(StoredCabinet(members), kArchiveKey));
    }
    // Every named screen image; the first splash picture is orange on the left half and teal
    // on the right, so that a shifted or stretched picture shows.
    static std::vector<CabMember> ImagesArchive() {
        std::vector<CabMember> members;
        for (const char* name :
             {"font", "items", "items_anim", "gameover", "levelcomplete", "gamecomplete",
              "mainmenu_eng", "profilescreen", "credits", "helpmenu", "highscores", "newhighscore",
              "invincible", "screenanims", "screenanims2", "levelchoose", "backgnd_eng", "splash01",
              "splash02"}) {
            members.push_back({std::string(name) + ".vmg", Png(800, 600, 0xFF303030u)});
        }
        std::vector<uint32_t> halves(800 * 600);
        for (int i = 0; i < 800 * 600; ++i) halves[i] = i % 800 < 400 ? 0xFFFF8000u : 0xFF008080u;
        members.push_back({"splash00.vmg", Png(800, 600, halves)});
        return members;
    }
    static void ExpectCleanDirectories() {
        EXPECT_FALSE(PathExists("data/images"));
        ASSERT_TRUE(PathExists("data/textures"));
        EXPECT_TRUE(std::filesystem::is_empty("data/textures"));
    }

    std::unique_ptr<VirtualDisplay> display;
};

TEST_F(LiveGameTest, OpensItsWindowDrawsTheTitleAndCleansUp) {
    const pid_t game = StartGame(gameDir->path, display->Name(),
                                 {"-WINDOWMODE", "--frames", "90", "--screenshot", "70:shot.png"});
    ASSERT_EQ(WaitForGame(game, 90), 0) << ReadFile("output.txt");
    Image shot;
    ASSERT_TRUE(DecodeImageFile("shot.png", shot)) << ReadFile("output.txt");
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    // By frame 70 the first splash picture has faded fully in over the title backdrop.
    EXPECT_EQ(shot.argb[300 * 800 + 10], 0xFFFF8000u);
    EXPECT_EQ(shot.argb[300 * 800 + 399], 0xFFFF8000u);
    EXPECT_EQ(shot.argb[300 * 800 + 400], 0xFF008080u);
    EXPECT_EQ(shot.argb[599 * 800 + 799], 0xFF008080u);
    ExpectCleanDirectories();
    const std::string log = ReadFile("log_engine.txt");
    EXPECT_NE(log.find("Loading splash : 0 from file data/images/splash00.vmg...\n"),
              std::string::npos);
    EXPECT_NE(log.find("Shutting down game....\n"), std::string::npos);
}

TEST_F(LiveGameTest, CtrlCEndsTheGameThroughItsNormalExit) {
    const pid_t game =
        StartGame(gameDir->path, display->Name(), {"--screenshot", "20:running.png"});
    // The screenshot says the main loop runs.
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (!PathExists("running.png") && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(PathExists("running.png"));
    EXPECT_TRUE(PathExists("data/images/splash00.vmg"));
    kill(game, SIGINT);
    EXPECT_EQ(WaitForGame(game, 30), 0) << ReadFile("output.txt");
    ExpectCleanDirectories();
}

// A script played in the window runs on the same clock as a headless run: frame for frame the
// same game.
TEST(LivePlayback, AScriptPlayedInTheWindowReachesTheHeadlessState) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (!BuiltContentPresent()) GTEST_SKIP() << "the game's content was not built";
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    const std::string script = std::string(SM_SOURCE_DIR) + "/levels/level4.solution";
    const std::vector<std::string> args = {"--start-level", "4", "--input", script, "--frames",
                                           "700", "--dump-state", "state.json"};

    TempDir headlessDir;
    MakeGameDirFromBuild(headlessDir.path);
    const GameRun headless = RunGame(headlessDir.path, args, false);
    ASSERT_EQ(headless.exitCode, 0) << headless.output;

    TempDir liveDir;
    MakeGameDirFromBuild(liveDir.path);
    std::remove((liveDir / "intro.mpg").c_str());  // fifteen seconds that change nothing here
    std::vector<std::string> liveArgs = args;
    liveArgs.push_back("-WINDOWMODE");
    ASSERT_EQ(WaitForGame(StartGame(liveDir.path, display.Name(), liveArgs), 120), 0)
        << ReadFile(liveDir / "output.txt");

    const std::string want = ReadFile(headlessDir / "state.json");
    const std::string got = ReadFile(liveDir / "state.json");
    ASSERT_EQ(JsonNumber(want, "frame"), 700);
    ASSERT_EQ(JsonNumber(want, "GameState"), 1) << "the script plays level 4 at frame 700";
    for (const char* key :
         {"frame", "GameState", "CurrentLevel", "Lives", "Score", "TimeLeft", "Energy", "Ammo",
          "HeroMotion", "HeroAlive", "CameraX", "CameraY", "HeroScreenX", "HeroFeetY",
          "heroWorldX", "heroWorldY", "EnemyObjectCount", "CollectableObjectCount",
          "InvincibleFrames", "SpeedFrames"}) {
        EXPECT_EQ(JsonNumber(got, key), JsonNumber(want, key)) << key;
    }
    // The window was a real one.
    const std::string log = ReadFile(liveDir / "log_engine.txt");
    EXPECT_NE(log.find("video driver x11"), std::string::npos) << log.substr(0, 2000);
}

}  // namespace

// The intro movie player on small MPEG-1 files made by the ffmpeg tool, under SDL's dummy video
// and audio drivers.
#include <chrono>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "platform/MoviePlayer.h"

namespace {

class MovieTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = new TempDir();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg tool";
    }

    // A 64 x 48 MPEG-1 program stream of `seconds`, with a 440 Hz tone unless `silent`; made
    // once per test suite.
    static std::string Movie(double seconds, bool silent) {
        const std::string name =
            *dir_ / ("movie" + std::to_string(seconds) + (silent ? "-silent" : "") + ".mpg");
        if (PathExists(name)) return name;
        std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25";
        if (!silent) command += " -f lavfi -i sine=frequency=440:sample_rate=44100 -c:a mp2";
        command += " -t " + std::to_string(seconds) + " -c:v mpeg1video -f mpeg '" + name + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return name;
    }

    static double SecondsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    static TempDir* dir_;
};

TempDir* MovieTest::dir_ = nullptr;

TEST_F(MovieTest, PlaysToTheEndWithAndWithoutSound) {
    const struct {
        const char* name;
        bool fullScreen;
        bool silent;
    } cases[] = {
        {"full screen with sound", true, false},
        {"in a window, silent", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string movie = Movie(0.4, c.silent);
        MovieOptions options;
        options.fullScreen = c.fullScreen;
        MovieReport report;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PlayMovieFile(movie.c_str(), options, &report), MovieCompleted);
        // Ten pictures at 25 a second, shown in their time rather than all at once.
        EXPECT_EQ(report.framesShown, 10);
        EXPECT_GE(SecondsSince(start), 0.35);
        EXPECT_EQ(report.hadSound, !c.silent);
        // FFmpeg is there only while the movie plays.
        EXPECT_EQ(ReadFile("/proc/self/maps").find("libavcodec"), std::string::npos);
    }
}

TEST_F(MovieTest, EscapeStopsItAtOnce) {
    const std::string movie = Movie(4.0, false);
    const struct {
        const char* name;
        int heldFromLook;  // Escape is held from this look at the keys on
    } cases[] = {
        {"held when the movie starts", 1},
        {"pressed while it plays", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int looks = 0;
        MovieOptions options;
        options.fullScreen = false;
        options.escapeHeld = [&] { return ++looks >= c.heldFromLook; };
        MovieReport report;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PlayMovieFile(movie.c_str(), options, &report), MovieStopped);
        // The player stops on the first look that sees Escape, long before the movie's end.
        EXPECT_EQ(looks, c.heldFromLook);
        EXPECT_LT(SecondsSince(start), 2.5);
        if (c.heldFromLook == 1) {
            EXPECT_EQ(report.framesShown, 0);
        }
        EXPECT_LT(report.framesShown, 20);
    }
}

TEST_F(MovieTest, AMissingOrDamagedFileReturnsAtOnce) {
    const std::string garbage = *dir_ / "garbage.mpg";
    WriteFile(garbage, std::string(4000, 'x'));
    const std::string empty = *dir_ / "empty.mpg";
    WriteFile(empty, "");
    // The first kilobytes of a real movie: headers, then nothing.
    const std::string cut = *dir_ / "cut.mpg";
    WriteFile(cut, ReadFile(Movie(0.4, false)).substr(0, 2048));
    const std::string audioOnly = *dir_ / "tone.mp2";
    ASSERT_EQ(std::system(("ffmpeg -v error -y -f lavfi -i sine=frequency=440 -t 0.3 -c:a mp2 '" +
                           audioOnly + "'").c_str()),
              0);
    for (const std::string& path : {*dir_ / "missing.mpg", garbage, empty, audioOnly}) {
        SCOPED_TRACE(path);
        MovieOptions options;
        int looks = 0;
        options.escapeHeld = [&] {
            ++looks;
            return false;
        };
        MovieReport report;
        EXPECT_EQ(PlayMovieFile(path.c_str(), options, &report), MovieUnplayable);
        EXPECT_EQ(report.framesShown, 0);
        EXPECT_EQ(looks, 0);
    }
    // What little a cut file holds is shown, and it ends without hanging.
    MovieReport report;
    const auto start = std::chrono::steady_clock::now();
    const MovieResult result = PlayMovieFile(cut.c_str(), MovieOptions(), &report);
    EXPECT_TRUE(result == MovieCompleted || result == MovieUnplayable) << result;
    EXPECT_LT(SecondsSince(start), 2.5);
}

TEST(HeadlessMovie, IsSkipped) {
    TempDir dir;
    WriteFile(dir / "intro.mpg", "anything");
    HeadlessPlatform headless;
    EXPECT_LT(headless.PlayMovie((dir / "intro.mpg").c_str(), true), 0);
}

}  // namespace

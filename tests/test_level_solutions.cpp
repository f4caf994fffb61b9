// Every level can be finished: its committed input script, replayed by the headless game
// with a fixed seed, reaches the level-complete state (the end sequence on the last level).
// And every level lasts: an expert's run takes 90 to 150 seconds of play, so a first-time
// player, about half as fast, still fits in the level's 300-second clock.
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "state/Shell.h"

namespace {

class LevelSolution : public ::testing::TestWithParam<int> {};

// The frame of the script's last event.
// Seconds of play in a trace: from the turn the level-ready screen gives way to play until
// the level is complete.
double PlaySeconds(const std::string& trace) {
    std::istringstream lines(trace);
    std::string line;
    double start = -1;
    bool ready = false;
    while (std::getline(lines, line)) {
        const double state = JsonNumber(line, "GameState");
        if (state == LevelReady) ready = true;
        if (ready && start < 0 && state == Playing) start = JsonNumber(line, "frame");
        if (start >= 0 && JsonNumber(line, "LevelCompleted") == 1) {
            return (JsonNumber(line, "frame") - start) / 64.0;
        }
    }
    return -1;
}

long LastFrame(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    long last = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        long frame = 0;
        if (words >> frame && frame > last) last = frame;
    }
    return last;
}

TEST_P(LevelSolution, ReachesTheExit) {
    const int level = GetParam();
    const std::string source = std::string(SM_SOURCE_DIR) + "/levels/level" + std::to_string(level);
    if (!PathExists(source + ".lvl") || !PathExists(source + ".solution")) {
        GTEST_SKIP() << "level " << level << " has no source or solution yet";
    }
    if (!BuiltContentPresent()) GTEST_SKIP() << "the game's content was not built";
    const std::string script = ReadFile(source + ".solution");
    TempDir dir;
    MakeGameDirFromBuild(dir.path);
    const long frames = LastFrame(script) + 300;
    const std::string trace = dir.path + "/trace.jsonl";
    const GameRun run = RunGame(dir.path, {"--start-level", std::to_string(level), "--input",
                                           source + ".solution", "--seed", "1", "--frames",
                                           std::to_string(frames), "--trace", trace});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "LevelCompleted"), 1) << run.dump;
    if (level == 15) {
        EXPECT_EQ(JsonNumber(run.dump, "GameCompleted"), 1) << run.dump;
    } else {
        EXPECT_EQ(JsonNumber(run.dump, "GameState"), LevelComplete) << run.dump;
    }
    const double seconds = PlaySeconds(ReadFile(trace));
    EXPECT_GE(seconds, 90.0) << "level " << level << " is over too soon";
    EXPECT_LE(seconds, 150.0) << "level " << level << " drags on";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelSolution, ::testing::Range(1, 16));

}  // namespace

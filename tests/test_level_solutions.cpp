// Every level can be finished: its committed input script, replayed by the headless game
// with a fixed seed, reaches the level-complete state (the end sequence on the last level).
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "state/Shell.h"

namespace {

class LevelSolution : public ::testing::TestWithParam<int> {};

// The frame of the script's last event.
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
    const GameRun run = RunGame(dir.path, {"--start-level", std::to_string(level), "--input",
                                           source + ".solution", "--seed", "1", "--frames",
                                           std::to_string(frames)});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "LevelCompleted"), 1) << run.dump;
    if (level == 15) {
        EXPECT_EQ(JsonNumber(run.dump, "GameCompleted"), 1) << run.dump;
    } else {
        EXPECT_EQ(JsonNumber(run.dump, "GameState"), LevelComplete) << run.dump;
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelSolution, ::testing::Range(1, 16));

}  // namespace

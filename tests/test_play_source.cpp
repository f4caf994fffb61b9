// --play: a level source compiled in memory and entered, its errors with file and line, and
// F9, which compiles the edited source again and restarts the level where the view stands.
#include <cstring>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "TestSupport.h"
#include "level/LevelFile.h"
#include "platform/KeyCodes.h"
#include "shell/GameMain.h"
#include "shell/PlaySource.h"
#include "state/Hero.h"
#include "state/Input.h"

namespace {

// Ground under the start (three 400-pixel pieces) and the exit.
const char kSource[] =
    "level 2\n"
    "ground forest.ground.long x=0 y=2745 width=1000\n"
    "item forest.item.exit x=900 y=2600\n";

TEST(PlaySource, ASourceIsEnteredOnTheLevelReadyScreenWithoutWritingALevelFile) {
    TempDir dir;
    MakeGameDir(dir.path);
    WriteFile(dir / "try.lvl", kSource);
    const GameRun run = RunGame(dir.path, {"--play", "try.lvl", "--frames", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "GameState"), LevelReady);
    EXPECT_EQ(JsonNumber(run.dump, "LastLoadedLevel"), 2);
    EXPECT_EQ(JsonNumber(run.dump, "LevelObjectCount"), 3);
    EXPECT_EQ(JsonNumber(run.dump, "CollectableObjectCount"), 1);
    EXPECT_FALSE(PathExists(dir / "data/Levels/level2.dat"));
}

TEST(PlaySource, ACompileErrorNamesFileAndLineAndEndsWithCodeTwo) {
    TempDir dir;
    MakeGameDir(dir.path);
    WriteFile(dir / "bad.lvl", std::string(kSource) + "bridge forest.ground.long x=0 y=0\n");
    const GameRun run = RunGame(dir.path, {"--play", "bad.lvl", "--frames", "5"}, false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad.lvl:4: unknown directive bridge"), std::string::npos) << run.output;
    // --play picks the level from its source: a second choice is refused.
    EXPECT_EQ(RunGame(dir.path, {"--play", "bad.lvl", "--start-level", "2"}, false).exitCode, 2);
}

bool CompileForTest(const std::string& path, int& level, std::string& bytes, std::string& errors) {
    CompiledLevel compiled;
    std::vector<std::string> problems;
    if (!CompileLevelFile(path, compiled, problems)) {
        for (const std::string& p : problems) errors += p + "\n";
        return false;
    }
    level = compiled.number;
    bytes = compiled.FileBytes();
    return true;
}

class PlaySourceTest : public GameTest {
protected:
    void TearDown() override {
        UseLevelBytes(2, "");
        GameTest::TearDown();
    }
    bool PressF9() {
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        KeyboardState[DIK_F9] = 0x80;
        InputReady = true;
        bool acted = false;
        HandleGlobalKeys(acted);
        return acted;
    }
};

TEST_F(PlaySourceTest, F9RestartsWithTheEditWhereTheViewStandsAndKeepsPlayOnAnError) {
    const std::string path = gameDir->path + "/try.lvl";
    WriteFile(path, kSource);
    int level = 0;
    std::string errors;
    ASSERT_TRUE(PlayLevelSource(path, CompileForTest, level, errors)) << errors;
    ASSERT_EQ(level, 2);
    CurrentLevel = level;
    StartLevel(level);
    PendingLevelLoad();
    ASSERT_EQ(GameState, LevelReady);
    ASSERT_EQ(LevelObjectCount, 3);
    GameState = Playing;
    CameraX = 400;
    CameraY = 2300;
    Energy = 40;

    // A ledge added to the source is there after F9; the view has not moved, the hero's
    // values are those of a level start.
    WriteFile(path, std::string(kSource) + "ground forest.ground.long x=1200 y=2545\n");
    EXPECT_TRUE(PressF9());
    EXPECT_EQ(LevelObjectCount, 4);
    EXPECT_EQ(LevelObjects[3].x, 1200);
    EXPECT_EQ(CameraX, 400);
    EXPECT_EQ(CameraY, 2300);
    EXPECT_EQ(Energy, 100);
    EXPECT_EQ(GameState, Playing);
    // A death restarts from the reloaded level too.
    RestartLevel(level);
    EXPECT_EQ(LevelObjectCount, 4);

    // A broken edit leaves the level in play as it was.
    WriteFile(path, std::string(kSource) + "ground forest.ground.long x=1200\n");
    EXPECT_TRUE(PressF9());
    EXPECT_EQ(LevelObjectCount, 4);
    EXPECT_EQ(GameState, Playing);
}

}  // namespace

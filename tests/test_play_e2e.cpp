// The real game, headless: a level made here is entered from the command line and the hero
// walks along the ground and jumps onto a higher platform.
#include <cmath>
#include <sstream>
#include <string>

#include "TestSupport.h"

namespace {

TEST(PlayEndToEnd, HeroWalksAndJumpsOntoAHigherPlatform) {
    TempDir dir;
    MakeGameDir(dir.path);
    // Ground under the start position (feet at world y 2760) and a platform 100 pixels higher
    // from x 600 to 900.
    LevelFileBuilder()
        .Add(MakePlatform(0, 2745, 3000, 30))
        .Add(MakePlatform(600, 2645, 300, 30))
        .Write(dir / "data/Levels/level1.dat");
    // Return on the level-ready screen; walk right from frame 10 to 79 (70 steps of 5 pixels),
    // holding up from frame 40 to 69 for a full jump.
    WriteFile(dir / "input.txt",
              "3 tap RETURN\n"
              "10 down RIGHT\n"
              "40 down UP\n"
              "70 up UP\n"
              "80 up RIGHT\n");
    const GameRun run = RunGame(dir.path, {"--start-level", "1", "--input", dir / "input.txt",
                                           "--frames", "120", "--trace", dir / "trace.jsonl"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    EXPECT_EQ(JsonNumber(run.dump, "GameState"), 1);  // Playing
    EXPECT_EQ(JsonNumber(run.dump, "LevelObjectCount"), 2);
    EXPECT_EQ(JsonNumber(run.dump, "HeroAlive"), 1);
    EXPECT_EQ(JsonNumber(run.dump, "HeroMotion"), 2);  // Standing
    // Feet on the higher platform's landing line, 15 pixels below its top; 350 pixels walked.
    EXPECT_EQ(JsonNumber(run.dump, "heroWorldY") + 80, 2660);
    EXPECT_EQ(JsonNumber(run.dump, "heroWorldX"), 380 + 350);
    // The view followed: the hero is back on the screen's resting lines.
    EXPECT_EQ(JsonNumber(run.dump, "HeroScreenX"), 370);
    EXPECT_EQ(JsonNumber(run.dump, "HeroFeetY"), 370);

    // On the way the jump rose the full 150 pixels above the ground.
    std::istringstream trace(ReadFile(dir / "trace.jsonl"));
    double highest = INFINITY;
    bool airborne = false;
    for (std::string line; std::getline(trace, line);) {
        if (JsonNumber(line, "GameState") != 1) continue;
        highest = std::fmin(highest, JsonNumber(line, "heroWorldY"));
        if (JsonNumber(line, "HeroMotion") == 4) airborne = true;
    }
    EXPECT_TRUE(airborne);
    EXPECT_EQ(highest + 80, 2760 - 150);

    // The level start wrote the save point.
    EXPECT_NE(run.output.find("Wrote 2 Level Objects.\n"), std::string::npos);
    EXPECT_TRUE(PathExists(dir / "data/Levels/savept.dat"));
}

}  // namespace

// The real game, headless, on a level made here: the hero stomps a walker that comes toward
// it, kicks a crate open with Z and picks up the item the crate throws out.
#include <string>

#include "TestSupport.h"

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(LivingEndToEnd, HeroStompsAWalkerOpensACrateAndTakesWhatItThrew) {
    TempDir dir;
    MakeGameDir(dir.path);
    // Sample files exist, so that the recorded sound calls name them.
    for (const char* name :
         {"enemyouch", "enemydie", "jackjump", "pointsscored", "boxkick", "boxbreak"}) {
        WriteFile(dir / ("data/sounds/" + std::string(name) + ".wav"), "");
    }

    // Ground under the start (feet at world y 2760); a walker on it at x 700 coming left at 1
    // pixel a frame; a crate of four cells at x 1000 holding an item worth 50.
    EnemyObject walker = MakeEnemy(700, 2745 - 50 + 15, 50, 50);
    walker.moving = 1;
    walker.speed = 1;
    walker.facing = 1;
    LevelObject crate = MakePlatform(1000, 2695, 50, 50, 600);
    crate.solid = 0;
    crate.containerId = 2;
    crate.frameCount = 4;
    crate.framesPerRow = 4;
    CollectableObject prize = MakeItem(0, 0);
    prize.present = 0;
    prize.releasedBy = 2;
    prize.score = 50;
    LevelFileBuilder().Add(MakePlatform(0, 2745, 3000, 30)).Add(walker).Add(crate).Add(prize)
        .Write(dir / "data/Levels/level1.dat");

    // Walk right and jump so as to come down on the walker (any take-off from frame 30 to 45
    // does); stop over the crate and kick it three times; then, because the crate throws its
    // item a random way, sweep 300 pixels to the left and 600 to the right to take it.
    WriteFile(dir / "input.txt",
              "3 tap RETURN\n"
              "10 down RIGHT\n"
              "36 tap UP\n"
              "132 up RIGHT\n"
              "140 down Z\n"
              "143 up Z\n"
              "146 down Z\n"
              "149 up Z\n"
              "152 down Z\n"
              "155 up Z\n"
              "200 down LEFT\n"
              "260 up LEFT\n"
              "262 down RIGHT\n"
              "382 up RIGHT\n");
    const GameRun run = RunGame(dir.path, {"--start-level", "1", "--input", dir / "input.txt",
                                           "--frames", "400", "--seed", "4242"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    EXPECT_EQ(JsonNumber(run.dump, "GameState"), 1);  // Playing
    EXPECT_EQ(JsonNumber(run.dump, "HeroAlive"), 1);
    // The stomp killed the walker without a scratch.
    EXPECT_EQ(Count(run.dump, "PlaySample data/sounds/enemydie.wav"), 1);
    EXPECT_EQ(Count(run.dump, "PlaySample data/sounds/enemyouch.wav"), 0);
    EXPECT_EQ(JsonNumber(run.dump, "Energy"), 100);
    // Three kicks, the third one breaks the crate.
    EXPECT_EQ(Count(run.dump, "PlaySample data/sounds/boxkick.wav"), 3);
    EXPECT_EQ(Count(run.dump, "PlaySample data/sounds/boxbreak.wav"), 1);
    // The thrown item was taken: its points and nothing else.
    EXPECT_EQ(Count(run.dump, "PlaySample data/sounds/pointsscored.wav"), 1);
    EXPECT_EQ(JsonNumber(run.dump, "Score"), 50);
    EXPECT_EQ(JsonNumber(run.dump, "CollectableObjectCount"), 1);
}

}  // namespace

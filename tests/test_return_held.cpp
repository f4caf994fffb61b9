// A Return press lasts several frames. The press that ends a game must leave the player on the
// new-high-score page, whose OK then stores the score.
#include <cstring>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "assets/HighScores.h"

namespace {

// Ten entries below any score a game can end with, so that every game end enters the table.
std::string LowTable() {
    std::string bytes;
    for (int i = 0; i < 10; ++i) {
        HighScoreEntry e;
        std::memset(&e, 0, sizeof e);
        std::strcpy(e.name, "LOW");
        e.score = -1 - i;
        bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    }
    return bytes;
}

std::string TopName(const std::string& bytes) {
    HighScoreEntry e;
    if (bytes.size() < sizeof e) return "";
    std::memcpy(&e, bytes.data(), sizeof e);
    return std::string(e.name, strnlen(e.name, sizeof e.name));
}

// Held Return: down at `frame`, up six frames later.
std::string HeldReturn(int frame) {
    return std::to_string(frame) + " down RETURN\n" + std::to_string(frame + 6) + " up RETURN\n";
}

TEST(ReturnHeld, AGameOverLeadsToTheNewHighScorePageAndOkStoresTheScore) {
    TempDir dir;
    MakeGameDir(dir.path);
    WriteFile(dir / "data/hiscores.dat", LowTable());
    // No ground: the hero falls out of the level at once, four times.
    LevelFileBuilder().Add(MakePlatform(5000, 100, 100, 30)).Write(dir / "data/Levels/level1.dat");
    std::string script = "3 tap RETURN\n";
    for (int death = 0; death < 4; ++death) script += HeldReturn(400 + 400 * death);
    script += "2200 click 700 300\n";
    WriteFile(dir / "input.txt", script);
    const GameRun run = RunGame(dir.path, {"--start-level", "1", "--input", dir / "input.txt",
                                           "--frames", "2300", "--trace", dir / "trace.jsonl"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "Lives"), 0);
    EXPECT_EQ(JsonNumber(run.dump, "MenuPage"), 2);  // the high-score page, after OK
    EXPECT_NE(TopName(ReadFile(dir / "data/hiscores.dat")), "LOW");
}

TEST(ReturnHeld, TheEndOfTheGameLeadsToTheNewHighScorePageAndOkStoresTheScore) {
    TempDir dir;
    MakeGameDir(dir.path);
    WriteFile(dir / "data/hiscores.dat", LowTable());
    CollectableObject flag = MakeItem(440, 2700);
    flag.levelExit = 1;
    LevelFileBuilder().Add(MakePlatform(0, 2745, 3000, 30)).Add(flag)
        .Write(dir / "data/Levels/level15.dat");
    // Walk into the flag; then through the three end pictures, every press held.
    std::string script = "3 tap RETURN\n10 down RIGHT\n30 up RIGHT\n";
    for (int picture = 0; picture < 3; ++picture) script += HeldReturn(300 + 200 * picture);
    script += "1000 click 700 300\n";
    WriteFile(dir / "input.txt", script);
    const GameRun run = RunGame(dir.path, {"--start-level", "15", "--input", dir / "input.txt",
                                           "--frames", "1100"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "MenuPage"), 2);  // the high-score page, after OK
    EXPECT_NE(TopName(ReadFile(dir / "data/hiscores.dat")), "LOW");
}

}  // namespace

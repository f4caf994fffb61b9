// The level compiler: what a source compiles to, the dump that compiles back to the same
// bytes, and every refusal with its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSource.h"

namespace {

// The smallest level the compiler takes: ground under the start and an exit.
const char kBase[] =
    "level 2\n"
    "theme forest\n"
    "ground forest.ground.long x=0 y=2745 width=1000\n"
    "item forest.item.exit x=900 y=2600\n";

std::string WithLines(const std::string& extra) { return std::string(kBase) + extra; }

// Errors are cleared first, so a vector reused across compiles, as in the round-trip test, holds
// only this compile's messages; "test.lvl" is the name every message is prefixed with.
bool Compile(const std::string& text, CompiledLevel& level, std::vector<std::string>& errors) {
    errors.clear();
    return CompileLevelSource(text, "test.lvl", level, errors);
}

// One message per line, used both as the failure text and as the haystack the refusal checks
// search.
std::string Joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    return all;
}

TEST(LevelCompiler, BuildsRecordsFromDirectives) {
    CompiledLevel level;
    std::vector<std::string> errors;
    ASSERT_TRUE(Compile(WithLines("door forest.door.gold x=1200 y=2585 key=3\n"
                                  "item forest.item.key.gold x=500 y=2600 key=3\n"
                                  "wall forest.wall.short x=0 y=2545 height=200\n"
                                  "enemy forest.enemy.walker x=600 y=2680 speed=3 facing=right\n"
                                  "item forest.item.coin x=300 y=2600 score=25\n"
                                  "parallax forest.near.tree x=100 y=2300 sway=20\n"),
                        level, errors))
        << Joined(errors);
    // Ground of 1000 pixels from 400-pixel pieces: three pieces, the last ending at 1000.
    ASSERT_EQ(level.objects.size(), 3u + 1u + 2u);
    // The 1000-pixel run cannot be cut into whole 400-pixel pieces, so the third piece is pulled
    // back to 600, overlapping the second by 200 instead of running past 1000.
    EXPECT_EQ(level.objects[0].x, 0);
    EXPECT_EQ(level.objects[1].x, 400);
    EXPECT_EQ(level.objects[2].x, 600);
    EXPECT_EQ(level.objects[0].solid, 1);
    EXPECT_EQ(level.objects[0].requiredKey, 0);
    // Objects keep source order after the three ground pieces: the door line's record is at index
    // 3 and the wall's at index 4.
    const LevelObject& door = level.objects[3];
    EXPECT_EQ(door.requiredKey, 3);
    EXPECT_EQ(door.frameCount, 8);
    EXPECT_EQ(door.animated, 0);
    EXPECT_EQ(level.objects[4].requiredKey, kWallKey);
    ASSERT_EQ(level.enemies.size(), 1u);
    EXPECT_EQ(level.enemies[0].speed, 3);
    EXPECT_EQ(level.enemies[0].facing, 2);
    EXPECT_EQ(level.enemies[0].groundIndex, -1);
    // Items also keep source order: kBase's exit comes first, then the key, then the coin at index
    // 2.
    ASSERT_EQ(level.items.size(), 3u);
    EXPECT_EQ(level.items[0].levelExit, 1);
    EXPECT_EQ(level.items[2].score, 25);
    EXPECT_EQ(level.items[2].startFrame, 80);
    ASSERT_EQ(level.parallax.size(), 1u);
    EXPECT_EQ(level.parallax[0].swayRange, 20);
    EXPECT_EQ(level.parallax[0].layer, 3);
}

// Pieces that only share an edge leave a spot where the hero, centred on that edge, stands on
// neither of them; an overlapping run has no such spot and still ends where it was asked to.
TEST(LevelCompiler, OverlappingRunsLeaveNoSharedEdges) {
    CompiledLevel level;
    std::vector<std::string> errors;
    // Each piece starts 10 pixels before the last one ended: 2000, 2390, 2780. A fourth piece from
    // 2780 would end at 3180, short of 3200, and another would pass it, so the last is placed at
    // 2800 to end exactly at 2000 + 1200.
    ASSERT_TRUE(Compile(WithLines("ground forest.ground.long x=2000 y=2745 width=1200 overlap=10\n"),
                        level, errors))
        << Joined(errors);
    // Three objects from kBase's ground, then this run's four pieces at indices 3 to 6.
    ASSERT_EQ(level.objects.size(), 3u + 4u);
    EXPECT_EQ(level.objects[3].x, 2000);
    EXPECT_EQ(level.objects[4].x, 2390);
    EXPECT_EQ(level.objects[5].x, 2780);
    EXPECT_EQ(level.objects[6].x, 2800);
    EXPECT_EQ(level.objects[6].x + 400, 3200);

    EXPECT_FALSE(Compile(WithLines("ground forest.ground.long x=0 y=2745 width=800 overlap=400\n"),
                         level, errors));
    EXPECT_NE(Joined(errors).find("test.lvl:5: overlap must be"), std::string::npos) << Joined(errors);
}

TEST(LevelCompiler, ADumpCompilesBackToTheSameBytes) {
    CompiledLevel level;
    std::vector<std::string> errors;
    // The refusal list shows teleporter=7 needs partner 93, which the teleporter exit here
    // supplies; without it this source would not compile.
    ASSERT_TRUE(Compile(WithLines("mover forest.platform.moving x=1100 y=2500 minX=1000 maxX=1400 speed=1.5\n"
                                  "crumble forest.ledge.crumbly x=1500 y=2500 delay=20\n"
                                  "container forest.container.crate x=700 y=2665 id=4\n"
                                  "item forest.item.gem x=700 y=2600 releasedBy=4 score=50\n"
                                  "enemy forest.enemy.flyer x=800 y=2400 releasedBy=4\n"
                                  "pulse forest.platform.pulsing x=1700 y=2500 alpha=100 step=2\n"
                                  "item forest.item.teleporter x=200 y=2600 teleporter=7\n"
                                  "item forest.item.teleporter.exit x=1900 y=2400 teleporter=93\n"
                                  "cover forest.cover.bush x=50 y=2660\n"),
                        level, errors))
        << Joined(errors);
    // Round trip: compile, write bytes, read them back, dump as source, compile again, and the
    // bytes must match. Any setting the dump drops or rewrites differently shows up as a byte
    // difference.
    const std::string bytes = level.FileBytes();
    CompiledLevel read;
    // The level number and theme are set on the reader's record from the compiled level rather
    // than taken from the bytes, so the dump names the same level and theme.
    read.number = level.number;
    read.theme = level.theme;
    std::string error;
    ASSERT_TRUE(ReadLevelFile(bytes, read, error)) << error;
    const std::string text = DumpLevel(read);
    CompiledLevel again;
    // Compile clears errors, so only messages from compiling the dump appear here; the dump text
    // is printed too for a failed recompile.
    ASSERT_TRUE(Compile(text, again, errors)) << Joined(errors) << text;
    EXPECT_EQ(again.FileBytes(), bytes);
}

struct Refusal {
    const char* name;
    std::string source;
    int line;          // the line the message names
    const char* text;  // part of the message
};

TEST(LevelCompiler, RefusesWithFileLineAndReason) {
    // The case list runs in order, one failing compile each; a case passes only when some message
    // carries both the file-and-line prefix and the text fragment.
    const Refusal cases[] = {
        {"unknown texture", WithLines("ground forest.ground.marble x=0 y=100\n"), 5, "unknown texture"},
        {"texture of another theme", WithLines("ground ice.ground.long x=0 y=100\n"), 5, "unknown texture"},
        {"cell outside the sheet", WithLines("ground forest.ground.long x=0 y=100 cell=3\n"), 5, "outside"},
        {"strip outside the sheet", WithLines("door forest.door.gold x=1 y=1 key=2 frameCount=20\n"
                                              "item forest.item.key.gold x=5 y=5 key=2\n"),
         5, "do not fit"},
        {"door without a key", WithLines("door forest.door.gold x=1 y=1 key=2\n"), 5, "no key item"},
        {"key without a door", WithLines("item forest.item.key.gold x=5 y=5 key=2\n"), 5, "opens no door"},
        {"container releasing nothing", WithLines("container forest.container.crate x=1 y=1 id=5\n"), 5,
         "releases nothing"},
        {"drop releasing nothing", WithLines("enemy forest.enemy.walker x=1 y=1 drop=6\n"), 5,
         "releases nothing"},
        {"teleporter without partner", WithLines("item forest.item.teleporter x=5 y=5 teleporter=7\n"), 5,
         "no partner 93"},
        {"no exit", "level 2\nground forest.ground.long x=0 y=2745 width=1000\n", 1, "no exit item"},
        {"no platform under the start", "level 2\nground forest.ground.long x=500 y=2745\n"
                                        "item forest.item.exit x=900 y=2600\n",
         1, "no platform under the hero"},
        {"outside the world", WithLines("item forest.item.coin x=20790 y=100\n"), 5, "outside the world"},
        {"level number out of range", "level 16\n", 1, "level needs a number"},
        {"theme of another level", "level 2\ntheme ice\n", 2, "belongs to the forest theme"},
        {"unknown directive", WithLines("castle x=1\n"), 5, "unknown directive"},
        {"unknown setting", WithLines("ground forest.ground.long x=0 y=2745 colour=3\n"), 5, "unknown setting"},
        {"bad number", WithLines("ground forest.ground.long x=zero y=2745\n"), 5, "needs a number"},
        {"secret without a note", WithLines("secret x=10 y=20\n"), 5, "needs note="},
        {"secret between pixels", WithLines("secret x=10.5 y=20 note=a gem\n"), 5, "whole numbers"},
        {"secret with a texture", WithLines("secret forest.item.gem x=1 y=2 note=a gem\n"), 5, "not forest.item.gem"},
        {"secret with another setting", WithLines("secret x=1 y=2 score=5 note=a gem\n"), 5, "unknown setting score"},
        {"conflicting scores", WithLines("item forest.item.coin x=1 y=1 score=10\n"
                                         "item forest.item.coin x=2 y=1 score=20\n"),
         6, "its kind scores 10"},
    };
    for (const Refusal& c : cases) {
        // Names the failing case in the output, since every case runs in the same test.
        SCOPED_TRACE(c.name);
        CompiledLevel level;
        std::vector<std::string> errors;
        EXPECT_FALSE(Compile(c.source, level, errors));
        const std::string all = Joined(errors);
        EXPECT_NE(all.find("test.lvl:" + std::to_string(c.line) + ": "), std::string::npos) << all;
        EXPECT_NE(all.find(c.text), std::string::npos) << all;
    }
}

// A secret is the designer's note: kept for the overview with every word of it, and nothing of
// it reaches the level file.
TEST(LevelCompiler, SecretsAreNotesOutsideTheLevelFile) {
    CompiledLevel plain, marked;
    std::vector<std::string> errors;
    // The plain compile of kBase gives the bytes the marked level must reproduce exactly.
    ASSERT_TRUE(Compile(kBase, plain, errors));
    // The note runs to the end of the line, with the "# hidden" comment and the spaces before it
    // dropped; the second secret shows settings may come in any order and x may be negative.
    ASSERT_TRUE(Compile(WithLines("secret x=300 y=2600 note=gem behind the first bush  # hidden\n"
                                  "secret y=2400 x=-20 note=one\n"),
                        marked, errors))
        << Joined(errors);
    ASSERT_EQ(marked.secrets.size(), 2u);
    EXPECT_EQ(marked.secrets[0].x, 300);
    EXPECT_EQ(marked.secrets[0].y, 2600);
    EXPECT_EQ(marked.secrets[0].note, "gem behind the first bush");
    // The recorded line is the secret's own source line, 5, the first after kBase.
    EXPECT_EQ(marked.secrets[0].line, 5);
    EXPECT_EQ(marked.secrets[1].x, -20);
    EXPECT_EQ(marked.secrets[1].note, "one");
    // Two secrets added and the file bytes unchanged: secrets live only in the compiled record,
    // not in the level file.
    EXPECT_EQ(marked.FileBytes(), plain.FileBytes());
}

TEST(LevelCompiler, RefusesMoreThanATableHolds) {
    std::string source = kBase;
    // 1030 coins plus kBase's exit are 1031 items, past the 1024 a table holds.
    for (int i = 0; i < 1030; ++i) source += "item forest.item.coin x=100 y=100\n";
    CompiledLevel level;
    std::vector<std::string> errors;
    EXPECT_FALSE(Compile(source, level, errors));
    EXPECT_NE(Joined(errors).find("more than the 1024"), std::string::npos) << Joined(errors);
}

TEST(LevelCompiler, ReadingAFileCutShortFails) {
    CompiledLevel level;
    std::vector<std::string> errors;
    ASSERT_TRUE(Compile(kBase, level, errors));
    std::string bytes = level.FileBytes();
    // Dropping the last 3 bytes must make the reader report a short file rather than read a
    // partial level.
    bytes.resize(bytes.size() - 3);
    CompiledLevel read;
    std::string error;
    EXPECT_FALSE(ReadLevelFile(bytes, read, error));
    EXPECT_NE(error.find("cut short"), std::string::npos);
}

}  // namespace

#pragma once
// The level source format and its compiler.
//
// A source is a text file, one directive a line, `#` starting a comment:
//
//   level 3                       the level number (1-15); its theme follows from it
//   theme forest                  optional; must agree with the number
//   ground forest.ground.long x=0 y=2745 width=1600
//   door forest.door.gold x=2000 y=2585 key=1
//   item forest.item.key.gold x=900 y=2500 key=1
//   enemy forest.enemy.walker x=1200 y=2680 speed=2
//
// A directive names a kind of thing, usually a texture of the theme's catalog, and sets
// fields with key=value words. Positions are world pixels of the top-left corner. Every
// directive fills its records with what its kind needs; any record field may still be set by
// its own name (solid=0, frameStep=0.3, ...). Level objects tile with width= and height=;
// overlap=N makes the pieces of a sideways run overlap by N pixels. The raw-* directives
// (raw-object, raw-enemy, raw-parallax, raw-cover, raw-item) set nothing but the fields given:
// the dump writes them, so a dumped level compiles back to the same bytes.
//
// The drawn world is laid by the compiler for a source with a look (WorldLayer.h):
//
//   look wood sky=glade           the look's strips ("meadow", "gate" or "floes" for the
//                                 theme's own; "wood", "dusk", "hall", "night", "cave",
//                                 "storm"), its sky (default: the look's own; none for the
//                                 theme's own, whose sun and clouds the source places), and on
//                                 the ice sea=Y, the waterline of the sea
//   earth                         optional: the earth's place in the drawing order; without
//                                 it the earth goes where the first ground piece stands
//   ground forest.ground.long x=1200 y=2300 width=400 float
//
// With a look, the theme's ground pieces (`<theme>.ground.long`, `.short`, `.fill`) hold but
// are not drawn: the earth is laid over them on the 400-pixel world grid, a surface (grass,
// snow or stone on long and short pieces, bare on fills), caps and sides where it ends, the
// foot of each cliff, and fills down past the lowest view. Ground rests on earth to the bottom
// unless it is marked `float` (a ledge or island in the air), which shows an underside. A
// ground piece with solid=0 says only where earth lies (under a pit's edge, beside a wall) and
// makes no record. The strips and their fills go where the look line stands among the
// parallax lines, from the left edge to past the last solid thing; the sea's surface and deep
// water go in front of every covering.
//
//   secret x=600 y=2500 note=gem behind the first bush
//
// marks a secret for the designer's tools (the overview rings it with its note); the note is
// every word to the end of the line. Nothing of it reaches the level file.
#include <string>
#include <vector>

#include "state/Records.h"

// A secret the designer marked (`secret x=.. y=.. note=..`): shown on the overview, never
// written to the level file.
struct LevelSecret {
    int x = 0;
    int y = 0;
    std::string note;
    int line = 0;
};

struct CompiledLevel {
    int number = 0;
    std::string theme;
    std::vector<LevelObject> objects;
    std::vector<EnemyObject> enemies;
    std::vector<ParallaxObject> parallax;
    std::vector<CoveringObject> coverings;
    std::vector<CollectableObject> items;
    std::vector<LevelSecret> secrets;

    // The level file: every record behind its tag, kind by kind.
    std::string FileBytes() const;
};

// The key number walls carry: no key item may have it, so nothing ever opens a wall.
constexpr int kWallKey = 1023;

// Compiles `text`; on failure every problem is in `errors` as "file:line: reason".
bool CompileLevelSource(const std::string& text, const std::string& fileName, CompiledLevel& out,
                        std::vector<std::string>& errors);

// Compiles the source file at `path`; a file that cannot be read is an error of its line 1.
bool CompileLevelFile(const std::string& path, CompiledLevel& out, std::vector<std::string>& errors);

// Reads a level file into records; false with a reason for a malformed file.
bool ReadLevelFile(const std::string& bytes, CompiledLevel& out, std::string& error);

// Writes a level as source text with raw directives (texture names from the level's theme).
std::string DumpLevel(const CompiledLevel& level);

// The theme of a level number (1-5 forest, 6-10 castle, 11-15 ice); empty outside 1-15.
std::string ThemeOfLevel(int number);

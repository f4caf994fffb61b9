#pragma once
// The level textures of every theme: id, symbolic name, cell grid and animation strips.
// The content generator draws exactly these sheets and the level compiler checks every
// texture a level names against them, so a level can only show cells that exist.
#include <cstddef>
#include <string>
#include <vector>

// What a texture is for; it decides how its strips are read.
enum class TextureKind {
    Ground,       // solid ground and platforms, tileable sideways
    MovingPlatform,
    Wall,         // blocks walking; give it its own kind in the level source
    Door,         // one strip: closed to open
    Container,    // one strip: one cell per kick, the last one open
    SavePoint,    // two strips of equal length (first run, then the loop) and a spare cell
    Springboard,  // one strip of compression cells and a spare cell
    Ladder,
    CrumblyLedge, // looks intact; partnered with its crumble sheet
    CrumbleSheet, // one strip played while the ledge falls, five cells a row
    Pulsing,      // a platform that fades in and out
    Decoration,   // a level object that is neither ground nor wall (signs, torches)
    Walker,       // enemy strips: left, right (or hidden), hidden facing right
    Flyer,        // the same three strips as a walker
    Hider,        // strip 0 out, strips 1 and 2 hidden
    Attacker,     // six strips: walk, wind-up, strike to the left, then the same to the right
    TwoSheetEnemy,// ids 400 and 401: walk, wind-up, strike, one sheet per facing
    Parallax,     // a layer piece; `strips` 2 means a swaying pair (leftward, rightward)
    Covering,     // a piece on the world plane in front of the hero
    Earth,        // drawn earth (or water) laid on the world grid: cells of one endless picture
    EarthEdge,    // where drawn earth ends: caps, sides, the foot of a cliff, an underside
    Collectable,  // 500 x 500: burst cells 0-19 of 100 x 100, then the item's own strip
};

// What a collectable does, so the level compiler can fill the right field.
enum class ItemRole {
    None,
    Score,
    Energy,
    Ammo,
    Life,
    Key,
    Speed,
    Invincibility,
    Time,
    Offer,
    Teleporter,
    TeleporterExit,
    Exit,
};

struct TextureEntry {
    int id;
    const char* name;     // "<theme>.<group>.<piece>"
    TextureKind kind;
    int cellW;
    int cellH;
    int framesPerRow;
    int firstCell;        // the first cell a record may start a strip at
    int stripLength;      // cells in one strip (1 for still pieces)
    int strips;           // strips one after another from firstCell
    bool spareCell;       // a copy of the first cell follows the last strip (looping strips)
    float frameStep;      // the step the art was drawn for
    int partnerId;        // crumble sheet of a crumbly ledge, 401 of 400, the other teleporter
    ItemRole role;
    int suggestedLayer;   // parallax pieces: the layer they were painted for; -1 otherwise

    // Cells the art holds in the grid of cellW x cellH, from firstCell on.
    int CellCount() const { return stripLength * strips + (spareCell ? 1 : 0); }
    int LastCell() const { return firstCell + CellCount() - 1; }
    // The size of the picture file.
    int ImageWidth() const;
    int ImageHeight() const;
};

// The drawn earth is one endless picture that repeats every kEarthPeriod pixels both ways. Its
// pieces are cells of that picture and lie on the world grid: a cell showing the picture's
// pixels from (u, v) is placed where x mod kEarthPeriod = u and y mod kEarthPeriod = v, so
// neighbouring pieces continue each other whatever run of ground they belong to. Columns are
// kEarthColumn pixels wide and rows kEarthRow pixels high; full tiles need both coordinates on
// the period. Surface pieces (grass, snow, cobbles) sit at the height of their ground and only
// their x follows the grid.
constexpr int kEarthPeriod = 400;
constexpr int kEarthColumn = 100;
constexpr int kEarthRow = 50;

constexpr int kCollectableSize = 500;
constexpr int kBurstCell = 100;
constexpr int kBurstCells = 20;
constexpr int kItemCell = 50;
constexpr int kItemFirstCell = 80;

// The three level themes, in the order of their levels.
const std::vector<std::string>& CatalogThemes();
// Every entry of a theme; empty for an unknown theme.
const std::vector<TextureEntry>& ThemeTextures(const std::string& theme);
const TextureEntry* FindTexture(const std::string& theme, int id);
const TextureEntry* FindTextureByName(const std::string& name);  // any theme, full name
// The directory of a level texture id inside a theme archive ("enemy", "levelobject",
// "parallax" or "collectable"), and its file name, as the game builds them.
std::string TextureSubdirectory(int id);
std::string TextureFileName(int id);

// Whether a strip of `count` cells from `start` shows only cells the art holds, for a record
// with the entry's cell size and cells a row. `wraps` is true for records that show the cell at
// start + count once per loop (everything but enemies when animated). Strips the game moves on
// by their own length (a save point's loop, a swaying piece turned right) are checked there too.
bool StripFits(const TextureEntry& entry, int cellW, int cellH, int framesPerRow, int start,
               int count, bool wraps);

#include "TextureCatalog.h"

#include <cstdio>
#include <algorithm>

namespace {

using K = TextureKind;
using R = ItemRole;

// The cells of every theme follow one plan, so a level idea carries from one land to the next;
// the pictures and some sizes differ.
//   50-53     walker, flyer, hider, attacker; 400/401 the brute seen from either side
//   500-506   ground and platforms; 510-511 walls; 520-521 doors; 530-531 containers
//   540 save point; 550 springboard; 560-561 ladders; 570/571 crumbly ledge and its crumble
//   580 pulsing platform; 590-592 decorations
//   600-619 the drawn earth: surfaces, fills and their edges (see kEarthPeriod)
//   2800-2808 parallax pieces; 2812-2815 the fills under the first look's far, middle and
//   near strips; 2820-2835 and 2860-2875 the two other looks of the theme (sky, strips and
//   their fills); 2850-2851 covering pieces; 2880-2881 water in front of the world (ice);
//   2890-2891 two more skies, so that every level of a theme has a sky of its own
//   3000-3021 collectables

#define SM_ENEMIES(T, BRUTE_W, BRUTE_H)                                                         \
    {50, T ".enemy.walker", K::Walker, 80, 80, 5, 0, 10, 3, false, 0.25f, 0, R::None, -1},     \
    {51, T ".enemy.flyer", K::Flyer, 80, 80, 5, 0, 10, 3, false, 0.4f, 0, R::None, -1},        \
    {52, T ".enemy.hider", K::Hider, 80, 80, 5, 0, 10, 3, false, 0.2f, 0, R::None, -1},        \
    {53, T ".enemy.attacker", K::Attacker, 100, 100, 5, 0, 10, 6, false, 0.25f, 0, R::None, -1}, \
    {400, T ".enemy.brute.left", K::TwoSheetEnemy, BRUTE_W, BRUTE_H, 5, 0, 10, 3, false, 0.25f, \
     401, R::None, -1},                                                                          \
    {401, T ".enemy.brute.right", K::TwoSheetEnemy, BRUTE_W, BRUTE_H, 5, 0, 10, 3, false,      \
     0.25f, 400, R::None, -1}

#define SM_OBJECTS(T)                                                                            \
    {500, T ".ground.long", K::Ground, 400, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},          \
    {501, T ".ground.short", K::Ground, 200, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},         \
    {502, T ".ground.fill", K::Ground, 100, 100, 1, 0, 1, 1, false, 0, 0, R::None, -1},         \
    {503, T ".platform.small", K::Ground, 100, 40, 1, 0, 1, 1, false, 0, 0, R::None, -1},       \
    {504, T ".platform.medium", K::Ground, 200, 40, 1, 0, 1, 1, false, 0, 0, R::None, -1},      \
    {505, T ".platform.long", K::Ground, 300, 40, 1, 0, 1, 1, false, 0, 0, R::None, -1},        \
    {506, T ".platform.moving", K::MovingPlatform, 120, 40, 1, 0, 1, 1, false, 0, 0, R::None,   \
     -1},                                                                                        \
    {510, T ".wall.tall", K::Wall, 60, 200, 1, 0, 1, 1, false, 0, 0, R::None, -1},              \
    {511, T ".wall.short", K::Wall, 60, 100, 1, 0, 1, 1, false, 0, 0, R::None, -1},             \
    {520, T ".door.gold", K::Door, 80, 160, 5, 0, 8, 1, false, 0.25f, 0, R::None, -1},          \
    {521, T ".door.silver", K::Door, 80, 160, 5, 0, 8, 1, false, 0.25f, 0, R::None, -1},        \
    {530, T ".container.crate", K::Container, 80, 80, 5, 0, 4, 1, false, 0, 0, R::None, -1},    \
    {531, T ".container.big", K::Container, 100, 80, 5, 0, 6, 1, false, 0, 0, R::None, -1},     \
    {540, T ".savepoint", K::SavePoint, 60, 120, 5, 0, 6, 2, true, 0.2f, 0, R::None, -1},       \
    {550, T ".springboard", K::Springboard, 80, 60, 5, 0, 6, 1, true, 0.5f, 0, R::None, -1},    \
    {560, T ".ladder.tall", K::Ladder, 60, 200, 1, 0, 1, 1, false, 0, 0, R::None, -1},          \
    {561, T ".ladder.short", K::Ladder, 60, 100, 1, 0, 1, 1, false, 0, 0, R::None, -1},         \
    {570, T ".ledge.crumbly", K::CrumblyLedge, 120, 40, 1, 0, 1, 1, false, 0, 571, R::None, -1},\
    {571, T ".ledge.crumble", K::CrumbleSheet, 120, 40, 5, 0, 10, 1, false, 0.3f, 570, R::None, \
     -1},                                                                                        \
    {580, T ".platform.pulsing", K::Pulsing, 120, 40, 1, 0, 1, 1, false, 0, 0, R::None, -1},    \
    {590, T ".deco.sign", K::Decoration, 80, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},         \
    {591, T ".deco.lamp", K::Decoration, 40, 80, 5, 0, 8, 1, true, 0.25f, 0, R::None, -1},      \
    {592, T ".deco.plant", K::Decoration, 80, 120, 1, 0, 1, 1, false, 0, 0, R::None, -1}

// The drawn earth. Surfaces and fills are Earth cells on the world grid; the edges are drawn
// over them where the earth ends. Nothing here is solid: the solid ground pieces of a level
// are not drawn (visible=0) and these are laid over them.
#define SM_EARTH(T)                                                                              \
    {600, T ".skin", K::Earth, 400, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},                  \
    {601, T ".skin.b", K::Earth, 400, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},                \
    {602, T ".skin.bit", K::Earth, 100, 80, 4, 0, 1, 4, false, 0, 0, R::None, -1},              \
    {603, T ".top", K::Earth, 400, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},                   \
    {604, T ".top.bit", K::Earth, 100, 80, 4, 0, 1, 4, false, 0, 0, R::None, -1},               \
    {605, T ".earth", K::Earth, 400, 400, 1, 0, 1, 1, false, 0, 0, R::None, -1},                \
    {606, T ".earth.b", K::Earth, 400, 400, 1, 0, 1, 1, false, 0, 0, R::None, -1},              \
    {607, T ".earth.column", K::Earth, 100, 400, 4, 0, 1, 4, false, 0, 0, R::None, -1},         \
    {608, T ".earth.row", K::Earth, 400, 50, 1, 0, 1, 8, false, 0, 0, R::None, -1},             \
    {609, T ".earth.bit", K::Earth, 100, 50, 4, 0, 1, 32, false, 0, 0, R::None, -1},            \
    {610, T ".cap.left", K::EarthEdge, 160, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},          \
    {611, T ".cap.right", K::EarthEdge, 160, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},         \
    {612, T ".foot.left", K::EarthEdge, 160, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},         \
    {613, T ".foot.right", K::EarthEdge, 160, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},        \
    {614, T ".side.left", K::EarthEdge, 160, 400, 1, 0, 1, 1, false, 0, 0, R::None, -1},        \
    {615, T ".side.right", K::EarthEdge, 160, 400, 1, 0, 1, 1, false, 0, 0, R::None, -1},       \
    {616, T ".side.left.bit", K::EarthEdge, 160, 50, 1, 0, 1, 8, false, 0, 0, R::None, -1},     \
    {617, T ".side.right.bit", K::EarthEdge, 160, 50, 1, 0, 1, 8, false, 0, 0, R::None, -1},    \
    {618, T ".under", K::EarthEdge, 100, 80, 4, 0, 1, 4, false, 0, 0, R::None, -1},             \
    {619, T ".under.left", K::EarthEdge, 160, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1},        \
    {620, T ".under.right", K::EarthEdge, 160, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1}

// A look of a theme: its own sky (layer 0), far, middle and near strips that repeat every 800
// pixels, and under each strip a fill that carries it down as far as any view can reach. Each
// strip is cut where its picture turns solid: the part with the skyline, then its body, which
// the renderer can copy instead of blending (the near strip's body is a deep hedge, rampart or
// sea, so a low view beside the ground shows that before bare earth).
#define SM_LOOK(T, LOOK, BASE)                                                                   \
    {BASE, T "." LOOK ".sky", K::Parallax, 800, 600, 1, 0, 1, 1, false, 0, 0, R::None, 0},      \
    {BASE + 2, T "." LOOK ".far", K::Parallax, 800, 210, 1, 0, 1, 1, false, 0, 0, R::None, 1},  \
    {BASE + 3, T "." LOOK ".middle", K::Parallax, 800, 240, 1, 0, 1, 1, false, 0, 0, R::None,   \
     2},                                                                                         \
    {BASE + 5, T "." LOOK ".near", K::Parallax, 800, 190, 1, 0, 1, 1, false, 0, 0, R::None, 3}, \
    {BASE + 6, T "." LOOK ".far.body", K::Parallax, 800, 90, 1, 0, 1, 1, false, 0, 0, R::None,  \
     1},                                                                                         \
    {BASE + 7, T "." LOOK ".middle.body", K::Parallax, 800, 60, 1, 0, 1, 1, false, 0, 0,        \
     R::None, 2},                                                                                \
    {BASE + 8, T "." LOOK ".near.body", K::Parallax, 800, 410, 1, 0, 1, 1, false, 0, 0,         \
     R::None, 3},                                                                                \
    {BASE + 12, T "." LOOK ".far.fill", K::Parallax, 800, 400, 1, 0, 1, 1, false, 0, 0,         \
     R::None, 1},                                                                                \
    {BASE + 13, T "." LOOK ".middle.fill", K::Parallax, 800, 400, 1, 0, 1, 1, false, 0, 0,      \
     R::None, 2},                                                                                \
    {BASE + 15, T "." LOOK ".near.fill", K::Parallax, 800, 400, 1, 0, 1, 1, false, 0, 0,        \
     R::None, 3}

// A sky of its own for a level that shares its strips with another level of the theme.
#define SM_SKY(ID, T, NAME)                                                                      \
    {ID, T "." NAME ".sky", K::Parallax, 800, 600, 1, 0, 1, 1, false, 0, 0, R::None, 0}

#define SM_LAYERS(T)                                                                             \
    {2800, T ".sky.light", K::Parallax, 200, 200, 1, 0, 1, 1, false, 0, 0, R::None, 0},         \
    {2801, T ".sky.cloud", K::Parallax, 300, 120, 1, 0, 1, 1, false, 0, 0, R::None, 1},         \
    {2802, T ".far", K::Parallax, 800, 210, 1, 0, 1, 1, false, 0, 0, R::None, 1},               \
    {2803, T ".middle", K::Parallax, 800, 240, 1, 0, 1, 1, false, 0, 0, R::None, 2},            \
    {2804, T ".near.tree", K::Parallax, 200, 320, 5, 0, 5, 2, true, 0.15f, 0, R::None, 3},      \
    {2805, T ".near.row", K::Parallax, 800, 190, 1, 0, 1, 1, false, 0, 0, R::None, 3},          \
    {2806, T ".front.grass", K::Parallax, 300, 120, 5, 0, 5, 2, true, 0.15f, 0, R::None, 5},    \
    {2807, T ".front.frame", K::Parallax, 300, 300, 1, 0, 1, 1, false, 0, 0, R::None, 6},       \
    {2808, T ".drift", K::Parallax, 200, 200, 5, 0, 10, 1, true, 0.2f, 0, R::None, 2},          \
    {2809, T ".far.body", K::Parallax, 800, 90, 1, 0, 1, 1, false, 0, 0, R::None, 1},           \
    {2810, T ".middle.body", K::Parallax, 800, 60, 1, 0, 1, 1, false, 0, 0, R::None, 2},        \
    {2811, T ".near.body", K::Parallax, 800, 410, 1, 0, 1, 1, false, 0, 0, R::None, 3},         \
    {2812, T ".far.fill", K::Parallax, 800, 400, 1, 0, 1, 1, false, 0, 0, R::None, 1},          \
    {2813, T ".middle.fill", K::Parallax, 800, 400, 1, 0, 1, 1, false, 0, 0, R::None, 2},       \
    {2815, T ".near.fill", K::Parallax, 800, 400, 1, 0, 1, 1, false, 0, 0, R::None, 3},         \
    {2850, T ".cover.bush", K::Covering, 200, 120, 1, 0, 1, 1, false, 0, 0, R::None, -1},       \
    {2851, T ".cover.fence", K::Covering, 200, 80, 1, 0, 1, 1, false, 0, 0, R::None, -1}

#define SM_ITEM(ID, T, NAME, ROLE, PARTNER)                                                      \
    {ID, T ".item." NAME, K::Collectable, kItemCell, kItemCell, 10, kItemFirstCell, 10, 1, true, \
     0.2f, PARTNER, ROLE, -1}

#define SM_ITEMS(T)                                                                              \
    SM_ITEM(3000, T, "coin", R::Score, 0), SM_ITEM(3001, T, "gem", R::Score, 0),                 \
    SM_ITEM(3002, T, "fruit", R::Score, 0), SM_ITEM(3003, T, "pearl", R::Score, 0),              \
    SM_ITEM(3010, T, "energy", R::Energy, 0), SM_ITEM(3011, T, "ammo", R::Ammo, 0),              \
    SM_ITEM(3012, T, "life", R::Life, 0), SM_ITEM(3013, T, "key.gold", R::Key, 0),               \
    SM_ITEM(3014, T, "key.silver", R::Key, 0), SM_ITEM(3015, T, "speed", R::Speed, 0),           \
    SM_ITEM(3016, T, "invincibility", R::Invincibility, 0), SM_ITEM(3017, T, "time", R::Time, 0),\
    SM_ITEM(3018, T, "offer", R::Offer, 0),                                                      \
    SM_ITEM(3019, T, "teleporter", R::Teleporter, 3020),                                        \
    SM_ITEM(3020, T, "teleporter.exit", R::TeleporterExit, 3019),                               \
    SM_ITEM(3021, T, "exit", R::Exit, 0)

// The looks: the first (the theme's own sky, "far", "middle", "near.row") and two more.
//   forest: the meadow; "wood", the deep wood; "dusk", evening in the old trees
//   castle: the gate in the evening; "hall", inside by moonlight; "night", the ramparts
//   ice: floes on the open sea by day; "cave", inside the ice; "storm", the crown in a blizzard
const std::vector<TextureEntry> kForest = {
    SM_ENEMIES("forest", 150, 120),
    SM_OBJECTS("forest"),
    SM_EARTH("forest"),
    SM_LAYERS("forest"),
    SM_LOOK("forest", "wood", 2820),
    SM_LOOK("forest", "dusk", 2860),
    SM_SKY(2890, "forest", "glade"),
    SM_SKY(2891, "forest", "afternoon"),
    SM_ITEMS("forest"),
};

const std::vector<TextureEntry> kCastle = {
    SM_ENEMIES("castle", 150, 150),
    SM_OBJECTS("castle"),
    SM_EARTH("castle"),
    SM_LAYERS("castle"),
    SM_LOOK("castle", "hall", 2820),
    SM_LOOK("castle", "night", 2860),
    SM_SKY(2890, "castle", "twilight"),
    SM_SKY(2891, "castle", "throne"),
    SM_ITEMS("castle"),
};

const std::vector<TextureEntry> kIce = {
    SM_ENEMIES("ice", 150, 120),
    SM_OBJECTS("ice"),
    SM_EARTH("ice"),
    SM_LAYERS("ice"),
    SM_LOOK("ice", "cave", 2820),
    SM_LOOK("ice", "storm", 2860),
    SM_SKY(2890, "ice", "dawn"),
    SM_SKY(2891, "ice", "overcast"),
    // The sea: a band of water at the floes' waterline and the deep below it, both drawn in
    // front of the world so that what falls in sinks out of sight; the back of the water runs
    // behind the floes.
    {621, "ice.water.back", K::Earth, 400, 100, 1, 0, 1, 1, false, 0, 0, R::None, -1},
    {2880, "ice.water.surface", K::Covering, 400, 60, 1, 0, 1, 1, false, 0, 0, R::None, -1},
    {2881, "ice.water.deep", K::Covering, 800, 400, 1, 0, 1, 1, false, 0, 0, R::None, -1},
    SM_ITEMS("ice"),
};

bool IsEnemy(TextureKind kind) {
    return kind == K::Walker || kind == K::Flyer || kind == K::Hider || kind == K::Attacker ||
           kind == K::TwoSheetEnemy;
}

}  // namespace

int TextureEntry::ImageWidth() const {
    if (kind == K::Collectable) return kCollectableSize;
    const int cells = LastCell() + 1;
    return (cells < framesPerRow ? cells : framesPerRow) * cellW;
}

int TextureEntry::ImageHeight() const {
    if (kind == K::Collectable) return kCollectableSize;
    const int cells = LastCell() + 1;
    return ((cells + framesPerRow - 1) / framesPerRow) * cellH;
}

const std::vector<std::string>& CatalogThemes() {
    static const std::vector<std::string> themes = {"forest", "castle", "ice"};
    return themes;
}

const std::vector<TextureEntry>& ThemeTextures(const std::string& theme) {
    static const std::vector<TextureEntry> none;
    if (theme == "forest") return kForest;
    if (theme == "castle") return kCastle;
    if (theme == "ice") return kIce;
    return none;
}

const TextureEntry* FindTexture(const std::string& theme, int id) {
    for (const TextureEntry& e : ThemeTextures(theme)) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

const TextureEntry* FindTextureByName(const std::string& name) {
    for (const std::string& theme : CatalogThemes()) {
        for (const TextureEntry& e : ThemeTextures(theme)) {
            if (name == e.name) return &e;
        }
    }
    return nullptr;
}

std::string TextureSubdirectory(int id) {
    if (id >= 3000) return "collectable";
    if (id >= 2800) return "parallax";
    if (id >= 500) return "levelobject";
    if (id >= 50) return "enemy";
    return "";
}

std::string TextureFileName(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "tex%05d.vmg", id);
    return name;
}

bool StripFits(const TextureEntry& entry, int cellW, int cellH, int framesPerRow, int start,
               int count, bool wraps) {
    if (cellW != entry.cellW || cellH != entry.cellH || framesPerRow != entry.framesPerRow) {
        return false;
    }
    if (start < entry.firstCell || count < 1) return false;
    int last = start + count - 1;
    if (IsEnemy(entry.kind)) {
        // Enemies add whole strips for facing, hiding and attacking.
        last = start + count * entry.strips - 1;
    } else {
        if (wraps) last += 1;
        // The game moves these strips on by their length: a save point after its first run
        // (when it starts at 0), a swaying piece whenever it turns to the right.
        const bool moves = (entry.kind == TextureKind::SavePoint && start == 0) ||
                           (entry.kind == TextureKind::Parallax && entry.strips == 2);
        if (moves) last = std::max(last, 2 * count - 1 + (wraps ? 1 : 0));
    }
    return last <= entry.LastCell();
}

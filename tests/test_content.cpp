// The pictures the build makes: every file the game reads has its size, and every cell the code
// can cut from it holds something to see. Pictures are decoded with the game's own decoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "TextureCatalog.h"
#include "assets/Archive.h"
#include "assets/ArchiveKey.h"
#include "platform/ImageDecode.h"
#include "shell/OptionsScreen.h"

namespace fs = std::filesystem;

namespace {

#ifdef SM_CONTENT_DIR
const std::string kContent = SM_CONTENT_DIR;
#else
const std::string kContent;
#endif

#define REQUIRE_CONTENT()                                                  \
    if (kContent.empty()) GTEST_SKIP() << "the build makes no content"

struct Cell {
    std::string what;
    Rect rect;
};

// Decoded pictures, each read once for the whole test program.
const Image& Picture(const std::string& member) {
    static std::map<std::string, Image> cache;
    auto it = cache.find(member);
    if (it == cache.end()) {
        Image image;
        if (!DecodeImageFile(kContent + "/" + member, image)) image = Image();
        it = cache.emplace(member, std::move(image)).first;
    }
    return it->second;
}

uint8_t AlphaAt(const Image& image, int x, int y) {
    return static_cast<uint8_t>(image.argb[static_cast<std::size_t>(y) * image.width + x] >> 24);
}

bool Inside(const Image& image, const Rect& r) {
    return r.left >= 0 && r.top >= 0 && r.right <= image.width && r.bottom <= image.height &&
           r.left < r.right && r.top < r.bottom;
}

// Pixels at least half opaque inside the rectangle.
int InkIn(const Image& image, const Rect& r) {
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) ink += AlphaAt(image, x, y) >= 128;
    }
    return ink;
}

// Every cell lies inside the picture and shows at least a few pixels.
void ExpectCells(const std::string& member, int width, int height, const std::vector<Cell>& cells) {
    SCOPED_TRACE(member);
    const Image& image = Picture(member);
    ASSERT_EQ(image.width, width) << "width of " << member;
    ASSERT_EQ(image.height, height) << "height of " << member;
    for (const Cell& c : cells) {
        ASSERT_TRUE(Inside(image, c.rect)) << c.what << " lies outside " << member;
        EXPECT_GE(InkIn(image, c.rect), 6) << c.what << " of " << member << " is empty";
    }
}

std::vector<Cell> Grid(const std::string& what, int left, int top, int cellW, int cellH, int perRow,
                       int first, int count) {
    std::vector<Cell> cells;
    for (int n = first; n < first + count; ++n) {
        const int x = left + (n % perRow) * cellW, y = top + (n / perRow) * cellH;
        cells.push_back({what + " " + std::to_string(n), {x, y, x + cellW, y + cellH}});
    }
    return cells;
}

std::vector<Cell> operator+(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool FullyOpaque(const Image& image) {
    for (uint32_t p : image.argb) {
        if ((p >> 24) != 0xFF) return false;
    }
    return !image.argb.empty();
}

std::string Member(const std::string& group, const std::string& name) { return group + "/" + name; }

}  // namespace

TEST(Content, FontHoldsEveryGlyphButTheSpace) {
    REQUIRE_CONTENT();
    const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :?=,";
    std::vector<Cell> cells;
    for (int n = 0; n < 41; ++n) {
        if (glyphs[n] == ' ') continue;
        const int x = 17 * (n % 13), y = 20 * (n / 13);
        cells.push_back({std::string("glyph ") + glyphs[n], {x, y, x + 17, y + 20}});
    }
    ExpectCells("images/font.vmg", 221, 80, cells);
    // The space draws nothing.
    EXPECT_EQ(InkIn(Picture("images/font.vmg"), {17 * 10, 40, 17 * 11, 60}), 0);
}

TEST(Content, ItemsSheetHoldsEveryCellTheInterfaceCuts) {
    REQUIRE_CONTENT();
    std::vector<Cell> cells = {
        {"energy frame", {0, 0, 370, 60}},       {"energy fill", {375, 30, 675, 60}},
        {"marker", {700, 0, 750, 50}},           {"ammunition panel", {0, 91, 160, 152}},
        {"lives panel", {160, 91, 280, 152}},    {"score panel", {280, 91, 520, 152}},
        {"mouse pointer", {550, 100, 600, 150}}, {"invincibility frame", {600, 60, 800, 80}},
        {"invincibility fill", {600, 80, 800, 100}}, {"speed frame", {600, 100, 800, 120}},
        {"speed fill", {600, 120, 800, 140}},   {"game over", {500, 200, 800, 350}},
        {"title and dimming tile", {0, 300, 250, 320}}, {"pause picture", {0, 320, 250, 400}},
        {"time panel", {500, 350, 650, 410}},    {"lock", {500, 450, 550, 500}},
        {"time up", {560, 420, 800, 600}},
    };
    cells = cells + Grid("small digit", 0, 60, 15, 30, 10, 0, 10) +
            Grid("large digit", 0, 200, 50, 100, 10, 0, 10) +
            Grid("sparkle", 0, 400, 100, 100, 5, 0, 10);
    ExpectCells("images/items.vmg", 800, 600, cells);
}

TEST(Content, InterfaceTilesAndPointersWorkWhereTheGameDrawsThem) {
    REQUIRE_CONTENT();
    const Image& items = Picture("images/items.vmg");
    ASSERT_EQ(items.width, 800);
    // The title tile is the opaque backdrop of the title screen, laid 4 x 30 times.
    for (int y = 300; y < 320; ++y) {
        for (int x = 0; x < 250; ++x) ASSERT_EQ(AlphaAt(items, x, y), 255) << x << "," << y;
    }
    // The pointer is drawn with its corner at the mouse, so its tip is the corner pixel.
    EXPECT_GE(AlphaAt(items, 551, 101), 128);
    // The fills are drawn under their frames: a frame must leave the bar's inside open.
    EXPECT_EQ(AlphaAt(items, 71 + 150, 30 + 15), 0) << "energy frame covers its bar";
    EXPECT_EQ(AlphaAt(items, 700, 70), 0) << "invincibility frame covers its bar";
    EXPECT_EQ(AlphaAt(items, 700, 110), 0) << "speed frame covers its bar";
}

// The game draws a power-up's fill (cut shorter from the right as it runs out) and then its
// frame over it: no part of a fill may show outside the frame's outline.
TEST(Content, PowerUpFillsStayInsideTheirFrames) {
    REQUIRE_CONTENT();
    const Image& items = Picture("images/items.vmg");
    ASSERT_EQ(items.width, 800);
    struct Bar {
        const char* what;
        int frameTop, fillTop;
    };
    for (const Bar& bar : {Bar{"invincibility", 60, 80}, Bar{"speed", 100, 120}}) {
        auto frameInk = [&](int x, int y) { return AlphaAt(items, 600 + x, bar.frameTop + y) >= 128; };
        int outside = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (AlphaAt(items, 600 + x, bar.fillTop + y) < 16) continue;
                // Enclosed by the frame along its row and its column.
                bool left = false, right = false, above = false, below = false;
                for (int i = 0; i <= x; ++i) left = left || frameInk(i, y);
                for (int i = x; i < 200; ++i) right = right || frameInk(i, y);
                for (int j = 0; j <= y; ++j) above = above || frameInk(x, j);
                for (int j = y; j < 20; ++j) below = below || frameInk(x, j);
                outside += !(left && right && above && below);
            }
        }
        EXPECT_EQ(outside, 0) << bar.what << " fill pixels outside the frame";
    }
}

// The pause picture is drawn at (300, 260) over the world, where the hero always stands at
// (370, 290) - (430, 370): it must leave him in view.
TEST(Content, PausePictureLeavesTheHeroInView) {
    REQUIRE_CONTENT();
    const Image& items = Picture("images/items.vmg");
    ASSERT_EQ(items.width, 800);
    EXPECT_EQ(InkIn(items, {370 - 300 + 6, 320 + 290 - 260, 430 - 300 - 6, 400}), 0);
    EXPECT_GT(InkIn(items, {0, 320, 250, 400}), 250 * 80 / 4) << "the pause picture is missing";
}

TEST(Content, AnimatedIconsAndShieldHoldTenFramesEach) {
    REQUIRE_CONTENT();
    std::vector<Cell> icons;
    const char* rows[6] = {"score", "lives", "energy", "key", "ammunition", "clock"};
    for (int row = 0; row < 6; ++row)
        icons = icons + Grid(rows[row], 0, 50 * row, 50, 50, 10, 0, 10);
    ExpectCells("images/items_anim.vmg", 500, 300, icons);
    ExpectCells("images/invincible.vmg", 300, 160, Grid("shield", 0, 0, 60, 80, 5, 0, 10));
}

TEST(Content, ProfileScreenSheetHoldsItsButtonsAndCaret) {
    REQUIRE_CONTENT();
    std::vector<Cell> cells = {{"caption", {0, 0, 300, 50}},
                               {"row bar", {0, 50, 300, 80}},
                               {"chosen row bar", {300, 50, 600, 80}},
                               {"name box", {300, 100, 600, 250}}};
    for (int t : {100, 150}) {
        cells.push_back({"new " + std::to_string(t), {0, t, 100, t + 30}});
        cells.push_back({"delete " + std::to_string(t), {100, t, 200, t + 30}});
        cells.push_back({"ok " + std::to_string(t), {200, t, 300, t + 30}});
    }
    cells = cells + Grid("caret", 0, 200, 12, 20, 10, 0, 10);
    ExpectCells("images/profilescreen.vmg", 600, 250, cells);
}

TEST(Content, FullScreenPicturesHaveTheirSize) {
    REQUIRE_CONTENT();
    const std::vector<std::string> screens = {
        "images/gameover.vmg",      "images/levelcomplete.vmg", "images/gamecomplete.vmg",
        "images/mainmenu_eng.vmg",  "images/mainmenu_ger.vmg",  "images/helpmenu.vmg",
        "images/credits.vmg",       "images/highscores.vmg",    "images/newhighscore.vmg",
        "images/levelchoose.vmg",   "images/splash00.vmg",      "images/splash01.vmg",
        "images/splash02.vmg",      "images/backgnd_eng.vmg",   "images/backgnd_sger.vmg",
        "images/options_eng.vmg",   "images/options_ger.vmg",   "texessentials/tex00001.vmg", "texessentials/storyline00.vmg",
        "texessentials/storyline01.vmg", "texessentials/storyend00.vmg",
        "texessentials/storyend01.vmg",
    };
    for (const std::string& s : screens) ExpectCells(s, 800, 600, {{"picture", {0, 0, 800, 600}}});
    for (const char* anim : {"images/screenanims.vmg", "images/screenanims2.vmg"}) {
        EXPECT_GT(Picture(anim).width, 0) << anim << " does not load";
    }
    for (int i = 0; i < 10; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "texessentials/offer%02d.vmg", i);
        ExpectCells(name, 500, 300, {{"postcard", {0, 0, 500, 300}}});
    }
}

// The back buffer is not cleared between frames, so a picture that begins a screen must cover
// all of it or the previous frame shows through.
TEST(Content, PicturesThatBeginAScreenAreOpaque) {
    REQUIRE_CONTENT();
    std::vector<std::string> first = {
        "images/backgnd_eng.vmg",   "images/backgnd_sger.vmg",  "images/levelchoose.vmg",
        "images/helpmenu.vmg",      "images/credits.vmg",       "images/highscores.vmg",
        "images/newhighscore.vmg",  "texessentials/tex00001.vmg",
        "texessentials/storyline00.vmg", "texessentials/storyline01.vmg",
    };
    for (const std::string& theme : CatalogThemes()) first.push_back(Member(theme, "bg.vmg"));
    for (const std::string& s : first) EXPECT_TRUE(FullyOpaque(Picture(s))) << s;
}

TEST(Content, MainMenuButtonsFillTheirHotRectangles) {
    REQUIRE_CONTENT();
    const std::vector<Cell> items = {
        {"new game", {250, 250, 400, 280}}, {"help", {250, 295, 400, 330}},
        {"high scores", {250, 340, 400, 375}}, {"credits", {250, 385, 400, 425}},
        {"exit", {250, 430, 400, 470}},     {"profiles", {50, 550, 205, 600}},
        {"options", {OptionsButtonRect.left, OptionsButtonRect.top, OptionsButtonRect.right,
                     OptionsButtonRect.bottom}},
    };
    // The OPTIONS button keeps clear of the hot rectangles of the items and PROFILES.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const Rect& r = items[i].rect;
        const Rect& o = items.back().rect;
        EXPECT_TRUE(o.left >= r.right || o.right <= r.left || o.top >= r.bottom || o.bottom <= r.top)
            << items[i].what;
    }
    for (const char* menu : {"images/mainmenu_eng.vmg", "images/mainmenu_ger.vmg"}) {
        ExpectCells(menu, 800, 600, items);
        const Image& image = Picture(menu);
        for (const Cell& c : items) {
            const int area = (c.rect.right - c.rect.left) * (c.rect.bottom - c.rect.top);
            EXPECT_GT(InkIn(image, c.rect), area * 8 / 10) << c.what << " of " << menu;
        }
    }
}

TEST(Content, HeroSheetsHoldEveryCellOfEveryState) {
    REQUIRE_CONTENT();
    // Sheet id, height, and its cells: the hero drawing picks from the first ten or twenty
    // (thirty for the dead sheet, whose airborne counter runs to 19 plus 10 facing right).
    struct Sheet {
        int id, height, first, count;
    };
    const Sheet sheets[] = {
        {2, 320, 0, 20},  {3, 320, 0, 20},  {4, 320, 0, 20},  {5, 320, 0, 20},
        {6, 320, 0, 20},  {7, 320, 0, 20},  {8, 480, 0, 30},  {9, 320, 0, 20},
        {10, 320, 0, 20}, {11, 320, 0, 20}, {12, 320, 0, 20}, {20, 160, 0, 10},
        {21, 160, 0, 10}, {22, 160, 0, 10}, {23, 160, 0, 10}, {24, 160, 0, 10},
    };
    for (const Sheet& s : sheets) {
        char name[64];
        std::snprintf(name, sizeof name, "texessentials/tex%05d.vmg", s.id);
        ExpectCells(name, 300, s.height, Grid("hero cell", 0, 0, 60, 80, 5, s.first, s.count));
    }
}

// A soft ground shadow belongs under a hero standing on something. Baked into the cells of a
// hero in the air or on a ladder, it floated under him wherever he went.
TEST(Content, HeroCellsOffTheGroundCarryNoShadow) {
    REQUIRE_CONTENT();
    // Faint pixels along the bottom rows of a cell: the shadow is a wide faint ellipse there,
    // while feet that reach the bottom are opaque with a thin soft edge.
    auto faintAtFeet = [](const Image& sheet, int cell) {
        const int x0 = (cell % 5) * 60, y0 = (cell / 5) * 80;
        int faint = 0;
        for (int y = y0 + 77; y < y0 + 80; ++y) {
            for (int x = x0; x < x0 + 60; ++x) {
                const int a = AlphaAt(sheet, x, y);
                faint += a > 0 && a < 90;
            }
        }
        return faint;
    };
    for (int id : {4, 5, 7, 12}) {  // airborne left and right, falling, climbing
        char name[64];
        std::snprintf(name, sizeof name, "texessentials/tex%05d.vmg", id);
        const Image& sheet = Picture(name);
        ASSERT_EQ(sheet.width, 300) << name;
        for (int cell = 0; cell < 20; ++cell) {
            EXPECT_LT(faintAtFeet(sheet, cell), 12) << name << " cell " << cell;
        }
    }
    // The standing hero keeps his shadow, so the measure above does see one.
    EXPECT_GE(faintAtFeet(Picture("texessentials/tex00003.vmg"), 0), 12);
}

TEST(Content, SharedShotsBurstAndMarkerHoldTheirCells) {
    REQUIRE_CONTENT();
    ExpectCells("texessentials/tex00025.vmg", 125, 50, Grid("shell", 0, 0, 25, 25, 5, 0, 10));
    // A dying enemy keeps its strip offsets, so all sixty cells of the burst are reached.
    ExpectCells("texessentials/tex00026.vmg", 750, 1800, Grid("burst", 0, 0, 150, 150, 5, 0, 60));
    ExpectCells("texessentials/tex00027.vmg", 250, 200, Grid("shot", 0, 0, 50, 50, 5, 0, 20));
    ExpectCells("texessentials/tex00030.vmg", 250, 100, Grid("marker", 0, 0, 50, 50, 5, 0, 10));
    for (const std::string& theme : CatalogThemes()) {
        ExpectCells(Member(theme, "enemyweapon.vmg"), 250, 200,
                    Grid("shot", 0, 0, 50, 50, 5, 0, 20));
    }
}

// The loading screen is drawn over the "press return" line; the part of it under that line
// must stay clear or the prompt is hidden.
TEST(Content, LoadingScreensShowTheLevelAndLeaveThePromptClear) {
    REQUIRE_CONTENT();
    for (int level = 1; level <= 15; ++level) {
        for (char language : {'e', 'g'}) {
            char name[64];
            std::snprintf(name, sizeof name, "loadtex/level%d%c.vmg", level, language);
            ExpectCells(name, 800, 600, {{"visible part", {0, 0, 715, 430}}});
            // "press return to continue" at (50, 550) is 24 glyphs of 17 x 20; the picture
            // stands at (85, 170).
            EXPECT_EQ(InkIn(Picture(name), {0, 380, 50 + 24 * 17 - 85, 400}), 0) << name;
            // The panel stands in the middle of the screen: the picture is drawn 85 pixels
            // from the left and only 715 pixels of it are seen.
            const Image& image = Picture(name);
            int left = -1, right = -1;
            for (int x = 0; x < 715; ++x) {
                if (AlphaAt(image, x, 100) < 128) continue;
                if (left < 0) left = x;
                right = x;
            }
            ASSERT_GE(left, 0) << name;
            EXPECT_NEAR((left + right + 1) / 2.0 + 85, 400, 3) << name;
        }
    }
}

TEST(Content, ThemeTexturesMatchTheCatalog) {
    REQUIRE_CONTENT();
    for (const std::string& theme : CatalogThemes()) {
        for (const TextureEntry& e : ThemeTextures(theme)) {
            const std::string member =
                Member(theme, TextureSubdirectory(e.id) + "/" + TextureFileName(e.id));
            std::vector<Cell> cells = Grid(e.name, 0, 0, e.cellW, e.cellH, e.framesPerRow,
                                           e.firstCell, e.CellCount());
            if (e.kind == TextureKind::Collectable) {
                cells = cells + Grid(std::string(e.name) + " burst", 0, 0, kBurstCell, kBurstCell,
                                     5, 0, kBurstCells);
            }
            ExpectCells(member, e.ImageWidth(), e.ImageHeight(), cells);
            if (!e.spareCell) continue;
            // The spare cell repeats the first cell of the last strip exactly.
            const Image& image = Picture(member);
            const int from = e.firstCell + e.stripLength * (e.strips - 1);
            const int to = e.LastCell();
            const int fx = (from % e.framesPerRow) * e.cellW,
                      fy = (from / e.framesPerRow) * e.cellH;
            const int tx = (to % e.framesPerRow) * e.cellW, ty = (to / e.framesPerRow) * e.cellH;
            int differ = 0;
            for (int y = 0; y < e.cellH; ++y) {
                for (int x = 0; x < e.cellW; ++x) {
                    differ += image.argb[(fy + y) * image.width + fx + x] !=
                              image.argb[(ty + y) * image.width + tx + x];
                }
            }
            EXPECT_EQ(differ, 0) << e.name << ": the spare cell differs from cell " << from;
        }
    }
}

namespace {

std::set<std::string> FilesBelow(const std::string& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), root).generic_string());
    }
    return files;
}

}  // namespace

TEST(Content, StagedArchivesHoldExactlyTheirPictures) {
    REQUIRE_CONTENT();
    std::map<std::string, std::set<std::string>> expected;
    for (const char* name :
         {"font",         "items",        "items_anim",   "gameover",      "levelcomplete",
          "gamecomplete", "mainmenu_eng", "mainmenu_ger", "profilescreen", "credits",
          "helpmenu",     "highscores",   "newhighscore", "invincible",    "screenanims",
          "screenanims2", "levelchoose",  "splash00",     "splash01",      "splash02",
          "backgnd_eng",  "backgnd_sger", "options_eng",  "options_ger",   "optionparts"}) {
        expected["images"].insert(std::string(name) + ".vmg");
    }
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 27, 30}) {
        char name[32];
        std::snprintf(name, sizeof name, "tex%05d.vmg", id);
        expected["texessentials"].insert(name);
    }
    for (const char* story : {"storyline00", "storyline01", "storyend00", "storyend01"}) {
        expected["texessentials"].insert(std::string(story) + ".vmg");
    }
    for (int i = 0; i < 10; ++i)
        expected["texessentials"].insert("offer0" + std::to_string(i) + ".vmg");
    for (int level = 1; level <= 15; ++level) {
        expected["loadtex"].insert("level" + std::to_string(level) + "e.vmg");
        expected["loadtex"].insert("level" + std::to_string(level) + "g.vmg");
    }
    for (const std::string& theme : CatalogThemes()) {
        expected[theme] = {"bg.vmg", "enemyweapon.vmg"};
        for (const TextureEntry& e : ThemeTextures(theme)) {
            expected[theme].insert(TextureSubdirectory(e.id) + "/" + TextureFileName(e.id));
        }
    }
    for (const auto& [group, members] : expected) {
        EXPECT_EQ(FilesBelow(kContent + "/" + group), members) << group;
    }
}

// The packed archives unpack through the game's own extraction to exactly the staged pictures.
TEST(Content, ArchivesUnpackToTheirPictures) {
    REQUIRE_CONTENT();
#ifndef SM_CONTENT_ARCHIVES
    GTEST_SKIP() << "the build packs no archives";
#else
    for (const char* group : {"images", "texessentials", "loadtex", "forest", "castle", "ice"}) {
        SCOPED_TRACE(group);
        const std::string archive = std::string(SM_GAME_DIR) + "/data/stockdata/" + group + ".pbx";
        ASSERT_TRUE(PathExists(archive));
        TempDir into;
        ExtractArchive(archive.c_str(), (into.path + "/out").c_str(), kArchiveKey);
        const std::set<std::string> staged = FilesBelow(kContent + "/" + group);
        ASSERT_EQ(FilesBelow(into.path + "/out"), staged);
        for (const std::string& member : staged) {
            EXPECT_EQ(ReadFile(into.path + "/out/" + member),
                      ReadFile(kContent + "/" + group + "/" + member))
                << member;
        }
    }
#endif
}

// The rectangle and pixel contact tests.
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "assets/TextureStore.h"
#include "core/GameLog.h"
#include "level/Collision.h"
#include "state/Hero.h"

namespace {

class CollisionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameLog.Open(LogPath().c_str());
    }
    void TearDown() override {
        GameLog.Close();
        GameTest::TearDown();
    }
    std::string LogPath() const { return *gameDir / "log_engine.txt"; }
    std::string LogText() {
        GameLog.Close();
        const std::string text = ReadFile(LogPath());
        GameLog.Open(LogPath().c_str());
        return text;
    }

    // A texture of w x h transparent pixels; `Opaque` then marks some of them.
    PlatformTexture* Clear(int id, int w, int h) { return MakeTexture(id, w, h, 0x00000000u); }
    static void SetAlpha(PlatformTexture* t, int x, int y, uint8_t alpha) {
        t->SetSolid(x, y, AlphaIsSolid(alpha));
    }
};

struct RectCase {
    const char* name;
    double ax, ay;
    Rect a;
    double bx, by;
    Rect b;
    bool anchored;
    int expected;
};

TEST_F(CollisionTest, RectOverlapSidesAndEdges) {
    const Rect box10 = {0, 0, 10, 10};
    const Rect hero = {10, 10, 50, 64};  // the hero's standing box
    const RectCase cases[] = {
        // A's right end equals B's left end: touching edges are a contact.
        {"shared right edge", 0, 0, box10, 10, 0, box10, false, 1 + 4},
        {"a hair apart", 0, 0, box10, 10.01, 0, box10, false, 0},
        {"shared bottom edge", 0, 0, box10, 0, 10, box10, false, 2 + 8},
        {"a hair below", 0, 0, box10, 0, 10.01, box10, false, 0},
        // Equal centres: x equal gives 2, y equal gives 4.
        {"inside with equal centres", 5, 5, box10, 0, 0, {0, 0, 20, 20}, false, 6},
        // The hero right above an object whose centre lies to the right and below.
        {"hero above, object right", 0, 0, hero, 15, 64, {0, 0, 100, 20}, true, 1 + 8},
        {"hero above, object left", 200, 0, hero, 150, 64, {0, 0, 100, 20}, true, 2 + 8},
        {"object above and right", 0, 100, hero, 20, 0, {0, 0, 100, 110}, true, 1 + 4},
        // Anchored A is an offset box; unanchored A only gives a size.
        {"offset box reaches", 0, 0, hero, 45, 0, box10, true, 1 + 4},
        {"size only falls short", 0, 0, hero, 45, 0, box10, false, 0},
        // The centre is position plus half the size even for an offset box: 0 + 5 < 35.
        {"anchored centre", 0, 0, {30, 0, 40, 10}, 30, 0, box10, true, 1 + 4},
        // trunc(-1.5) + 1 = 0 is not less than trunc(-1.0) + 1 = 0.
        {"centres truncate toward zero", -1.5, 0, {0, 0, 2, 2}, -1.0, 0, {0, 0, 2, 2}, false,
         2 + 4},
        // Source rectangles not at the sheet origin give only their size.
        {"sheet cell as size", 0, 0, {100, 40, 110, 50}, 10, 0, {300, 0, 310, 10}, false, 1 + 4},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RectOverlap(c.ax, c.ay, c.a.left, c.a.top, c.a.right, c.a.bottom, c.bx, c.by,
                              c.b.left, c.b.top, c.b.right, c.b.bottom, c.anchored),
                  c.expected);
    }
}

TEST_F(CollisionTest, PixelOverlapCountsOpaquePairsUpToTheThreshold) {
    const Rect frame = {0, 0, 20, 20};
    MakeTexture(700, 20, 20);  // B: fully opaque
    struct Case {
        const char* name;
        int pairs;
        uint8_t alpha;
        int expected;
    };
    const Case cases[] = {
        {"nine pairs", 9, 255, 0},
        {"ten pairs", 10, 255, 1 + 4},
        {"alpha 128 is not opaque", 40, 128, 0},
        {"alpha 129 is opaque", 10, 129, 1 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformTexture* a = Clear(701, 20, 20);
        // Opaque pixels of A on its last row, inside the part that B overlaps.
        for (int i = 0; i < c.pairs; ++i) SetAlpha(a, 10 + i % 10, 19 - i / 10, c.alpha);
        EXPECT_EQ(PixelOverlap(0, 0, frame, 701, 10, 0, frame, 700, 10), c.expected);
    }
}

TEST_F(CollisionTest, PixelOverlapReadsTheFrameCellAtTheRightOffsets) {
    // A sheet of two 20 x 20 cells: the left one clear, the right one opaque in its right half.
    PlatformTexture* sheet = Clear(710, 40, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 30; x < 40; ++x) SetAlpha(sheet, x, y, 255);
    }
    MakeTexture(711, 20, 20);
    const Rect left = {0, 0, 20, 20};
    const Rect right = {20, 0, 40, 20};
    const Rect b = {0, 0, 20, 20};
    // B over the right half of the frame, then over the left half.
    EXPECT_EQ(PixelOverlap(0, 0, right, 710, 10, 0, b, 711, 10), 1 + 4);
    EXPECT_EQ(PixelOverlap(0, 0, right, 710, -10, 0, b, 711, 10), 0);
    EXPECT_EQ(PixelOverlap(0, 0, left, 710, 10, 0, b, 711, 10), 0);
    // Fractional positions are truncated before the pixels are matched.
    EXPECT_EQ(PixelOverlap(0.9, 0.9, right, 710, 10.9, 0.9, b, 711, 10), 1 + 4);
    // No rectangle contact: no pixels are looked at.
    EXPECT_EQ(PixelOverlap(0, 0, right, 710, 25, 0, b, 711, 10), 0);
}

TEST_F(CollisionTest, AFrameOutsideItsImageGivesTheRectangleAnswer) {
    Clear(720, 128, 50);  // transparent: a pixel answer would be 0
    Clear(721, 128, 50);
    struct Case {
        const char* name;
        Rect a;
        int aTex;
        Rect b;
        int bTex;
        const char* line;
    };
    const Case cases[] = {
        {"right 130 on 128 pixels", {0, 0, 50, 50}, 720, {80, 0, 130, 50}, 721,
         "Texture Id 721Mismatch, crash avoided, returning NON-PixelLevel data...\n"},
        {"bottom past the image", {0, 10, 50, 60}, 720, {0, 0, 50, 50}, 721,
         "Texture Id 720Mismatch, crash avoided, returning NON-PixelLevel data...\n"},
        {"A is checked first", {0, 10, 50, 60}, 720, {80, 0, 130, 50}, 721,
         "Texture Id 720Mismatch, crash avoided, returning NON-PixelLevel data...\n"},
        {"texture never loaded", {0, 0, 50, 50}, 722, {0, 0, 50, 50}, 721,
         "Texture Id 722Mismatch, crash avoided, returning NON-PixelLevel data...\n"},
        {"id outside the table", {0, 0, 50, 50}, 720, {0, 0, 50, 50}, 10000,
         "Texture Id 10000Mismatch, crash avoided, returning NON-PixelLevel data...\n"},
        {"negative left", {-20, 0, 30, 50}, 720, {0, 0, 50, 50}, 721,
         "Texture Id 720Mismatch, crash avoided, returning NON-PixelLevel data...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogText();  // starts the log afresh
        EXPECT_EQ(PixelOverlap(0, 0, c.a, c.aTex, 20, 0, c.b, c.bTex, 10), 1 + 4);
        EXPECT_EQ(LogText(), c.line);
    }
    // Frames that fit read pixels and find none.
    EXPECT_EQ(PixelOverlap(0, 0, {0, 0, 50, 50}, 720, 20, 0, {78, 0, 128, 50}, 721, 10), 0);
}

TEST_F(CollisionTest, HeroTouchesLooksFromTheHerosWorldCellWithTheOffset) {
    MakeHeroSheets();
    MakeTexture(730, 40, 40);
    HeroTexture = 3;
    HeroFrameRect = {60, 0, 120, 80};
    CameraX = 1000;
    CameraY = 500;
    HeroScreenX = 100;  // cell from world x 1100 to 1160
    HeroScreenY = 200;  // and from world y 700 to 780
    ObjectHead wall;
    std::memset(&wall, 0, sizeof wall);
    wall.TexId = 730;
    wall.frameRect = {0, 0, 40, 40};
    wall.x = 1162;
    wall.y = 730;
    EXPECT_EQ(HeroTouches(wall, 0, 10), 0);
    EXPECT_EQ(HeroTouches(wall, 5, 10), 1 + 8);
    wall.x = 1058;
    EXPECT_EQ(HeroTouches(wall, 0, 10), 0);
    EXPECT_EQ(HeroTouches(wall, -5, 10), 2 + 8);

    ObjectHead other = wall;
    other.x = 1090;
    other.y = 700;
    EXPECT_EQ(SpriteTouches(wall, other, 10), 1 + 4);
}

}  // namespace

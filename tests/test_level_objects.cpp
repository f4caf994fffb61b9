// The level objects' own life: movers and the hero they carry, crumbling ledges, doors, save
// points, pulsing objects and the colour they are drawn with.
#include <vector>

#include "TestSupport.h"
#include "assets/TextureStore.h"
#include "state/Hero.h"
#include "state/Shell.h"
#include "world/LevelObjects.h"
#include "world/Movement.h"

namespace {

// One frame of the level objects as the world pass runs it.
void ObjectsFrame() {
    // Stepping comes before drawing, so each draw shows the positions and alpha after that frame's
    // step.
    StepLevelObjects();
    DrawLevelObjects();
}

// Fixture that starts each test in play and registers textures 500 and 501. Tests draw with
// texture 500, and crumbling ledges switch to 501.
class LevelObjectTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameState = Playing;
        MakeTexture(500, 200, 40);
        MakeTexture(501, 250, 80);
    }

    // Appends to the global level table and returns the slot itself, so tests can watch the object
    // change frame by frame.
    LevelObject& Add(const LevelObject& o) {
        LevelObjects[LevelObjectCount] = o;
        return LevelObjects[LevelObjectCount++];
    }

    // A 100 x 20 platform in the middle of the view.
    LevelObject Platform() { return MakePlatform(CameraX + 350, CameraY + 355, 100, 20); }

    // The mover ranges from 100 to 200 on its one axis.
    LevelObject Mover(bool horizontal, double start, float speed) {
        LevelObject o = Platform();
        if (horizontal) {
            o.movesHorizontally = 1;
            o.x = start;
            o.minX = 100;
            o.maxX = 200;
        } else {
            o.movesVertically = 1;
            o.y = start;
            o.minY = 100;
            o.maxY = 200;
        }
        o.moveSpeed = speed;
        return o;
    }

    // The ledge is already crumbling: after crumbleDelay frames it gives way and shows pieces from
    // texture 501, starting at cell 2.
    LevelObject Crumbler(int delay, int pieces) {
        LevelObject o = Platform();
        o.crumbles = 1;
        o.crumbling = 1;  // the hero has landed
        o.crumbleDelay = delay;
        o.crumbleTexId = 501;
        o.crumbleStartFrame = 2;
        o.crumbleFrameCount = pieces;
        return o;
    }

    // Finds the first draw that uses texture texId in the current frame, or null when it was not
    // drawn.
    const DrawCall* DrawOf(int texId) {
        for (const DrawCall& d : headless->CurrentDraws()) {
            if (d.texture == TextureTable[texId]) return &d;
        }
        return nullptr;
    }
};

TEST_F(LevelObjectTest, AHorizontalMoverTurnsInTheFrameItReachesItsBound) {
    // From 196 at speed 2: 198, then 200, where the speed flips to -2 in that same frame, then 198
    // and 196.
    LevelObject& o = Add(Mover(true, 196, 2));
    const double xs[] = {198, 200, 198, 196};
    const float speeds[] = {2, -2, -2, -2};
    for (int i = 0; i < 4; ++i) {
        ObjectsFrame();
        EXPECT_EQ(o.x, xs[i]) << "frame " << i + 1;
        EXPECT_EQ(o.moveSpeed, speeds[i]) << "frame " << i + 1;
    }
    // And again at the low bound, 50 frames later.
    for (int i = 0; i < 47; ++i) ObjectsFrame();
    EXPECT_EQ(o.x, 102);
    ObjectsFrame();
    EXPECT_EQ(o.x, 100);
    EXPECT_EQ(o.moveSpeed, 2);
}

TEST_F(LevelObjectTest, AVerticalMoverTurnsTheFrameAfterItReachesItsBound) {
    // A vertical mover reaches 200 with its speed still 2; in the next frame it turns first and
    // then moves, to 198.
    LevelObject& o = Add(Mover(false, 196, 2));
    const double ys[] = {198, 200, 198, 196};
    const float speeds[] = {2, 2, -2, -2};
    for (int i = 0; i < 4; ++i) {
        ObjectsFrame();
        EXPECT_EQ(o.y, ys[i]) << "frame " << i + 1;
        EXPECT_EQ(o.moveSpeed, speeds[i]) << "frame " << i + 1;
    }
}

TEST_F(LevelObjectTest, AMoverPlacedOnItsBoundMovesIntoItsRange) {
    // Placed on a bound with its speed pointing inwards, a mover must not flip back and forth
    // on the spot.
    LevelObject& v = Add(Mover(false, 100, 2));
    LevelObject& h = Add(Mover(true, 200, -2));
    // Five frames of 2 take v from 100 to 110 and h from 200 to 190.
    for (int i = 0; i < 5; ++i) ObjectsFrame();
    EXPECT_EQ(v.y, 110);
    EXPECT_EQ(h.x, 190);
}

TEST_F(LevelObjectTest, MoversRestOutsidePlayButAreStillDrawn) {
    LevelObject& o = Add(Mover(true, 150, 2));
    o.TexId = 500;
    o.x = CameraX + 150;
    // Bounds this wide never turn it, so any change in x could only come from movement.
    o.minX = -1e9f;
    o.maxX = 1e9f;
    for (int state : {Paused, OfferPopup, LevelComplete}) {
        GameState = state;
        headless->ClearDraws();
        ObjectsFrame();
        EXPECT_EQ(o.x, CameraX + 150) << "state " << state;
        EXPECT_NE(DrawOf(500), nullptr) << "state " << state;
    }
}

struct CarryCase {
    const char* name;
    bool horizontal;
    int solid;
    double expectDx;
    double expectDy;
};

TEST_F(LevelObjectTest, TheHeroIsCarriedByThePlatformItStandsOn) {
    const CarryCase cases[] = {
        {"vertical, solid", false, 1, 0, 3},
        {"vertical, not solid", false, 0, 0, 3},
        {"horizontal, solid", true, 1, 3, 0},
        {"horizontal, not solid", true, 0, 0, 0},
    };
    for (const CarryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh globals, so the hero's position and the table are not left
        // from the case before.
        ResetGlobalsForTest();
        GameState = Playing;
        LevelObject o = Platform();
        o.solid = c.solid;
        o.moveSpeed = 3;
        (c.horizontal ? o.movesHorizontally : o.movesVertically) = 1;
        o.minX = o.minY = -1e9f;
        o.maxX = o.maxY = 1e9f;
        StandingPlatform = &Add(o);
        const double x = HeroWorldX();
        const double y = HeroWorldY();
        ObjectsFrame();
        EXPECT_DOUBLE_EQ(HeroWorldX() - x, c.expectDx);
        EXPECT_DOUBLE_EQ(HeroWorldY() - y, c.expectDy);
    }
}

TEST_F(LevelObjectTest, ACrumblingLedgeGivesWayAfterItsDelayAndKeepsCrumblingWhilePaused) {
    LevelObject& o = Add(Crumbler(30, 10));
    StandingPlatform = &o;
    DuckLevel = 4;
    HeroBox = HeroDuckBox;
    const double y = o.y;
    // Thirty frames pass with the ledge still solid and in place; it gives way in the 31st.
    for (int i = 0; i < 30; ++i) ObjectsFrame();
    EXPECT_EQ(o.solid, 1);
    EXPECT_EQ(o.y, y);
    EXPECT_EQ(HeroUnsupported, 0);

    ObjectsFrame();  // the 31st frame
    EXPECT_EQ(o.solid, 0);
    EXPECT_EQ(o.TexId, 501);
    EXPECT_EQ(o.startFrame, 2);
    // The pieces take ten cells laid five per row, the cell keeps its 100-pixel width, and the
    // ledge falls 10 pixels per frame.
    EXPECT_EQ(o.frameCount, 10);
    EXPECT_EQ(o.framesPerRow, 5);
    EXPECT_EQ(o.frameRect.right - o.frameRect.left, 100);  // the cell keeps its size
    EXPECT_EQ(o.y, y + 10);
    EXPECT_EQ(HeroUnsupported, 1);
    // The hero standing on it loses support and is stood up from the duck.
    EXPECT_EQ(DuckLevel, 0);
    EXPECT_EQ(HeroBox.top, HeroStandBox.top);

    GameState = Paused;
    const float frame = o.frame;
    ObjectsFrame();
    ObjectsFrame();
    // While paused the piece keeps falling 10 per frame, 30 below its start after three frames in
    // all.
    EXPECT_EQ(o.y, y + 30);
    EXPECT_EQ(o.frame, frame);  // the animation waits for the pause to end
    EXPECT_EQ(o.visible, 1);
}

TEST_F(LevelObjectTest, ALedgeThatIsNoLongerStoodOnCrumblesWithoutTouchingTheHero) {
    // No hero stands on this ledge, so giving way leaves HeroUnsupported unchanged.
    LevelObject& o = Add(Crumbler(2, 10));
    for (int i = 0; i < 3; ++i) ObjectsFrame();
    EXPECT_EQ(o.solid, 0);
    EXPECT_EQ(HeroUnsupported, 0);
}

TEST_F(LevelObjectTest, AOneCellCrumblePieceVanishesAfterThreeSteps) {
    LevelObject& o = Add(Crumbler(0, 1));
    ObjectsFrame();  // gives way: frame 0, then one step
    ObjectsFrame();
    ObjectsFrame();
    EXPECT_EQ(o.visible, 1);
    // 0.9 after three frames means a step of 0.3, so the fourth frame passes the single cell and
    // the piece vanishes.
    EXPECT_NEAR(o.frame, 0.9, 1e-5);
    ObjectsFrame();
    EXPECT_EQ(o.visible, 0);
    // A gone piece stays where it vanished.
    const double y = o.y;
    ObjectsFrame();
    EXPECT_EQ(o.y, y);
}

TEST_F(LevelObjectTest, ACrumblePieceVanishesBelowTheView) {
    LevelObject& o = Add(Crumbler(0, 1000));
    // Falling 10 per frame, the piece vanishes once its y is more than 600 below the camera.
    o.y = CameraY + 575;
    ObjectsFrame();
    EXPECT_EQ(o.visible, 1);  // at 585
    ObjectsFrame();
    EXPECT_EQ(o.visible, 1);  // at 595
    ObjectsFrame();
    EXPECT_EQ(o.visible, 0);  // at 605
}

TEST_F(LevelObjectTest, AnOpenedDoorStopsBlockingAtItsLastCell) {
    LevelObject door = Platform();
    door.requiredKey = 3;
    door.animated = 1;  // the hero walked in with the key
    door.frameCount = 4;
    door.frameStep = 0.5f;
    door.framesPerRow = 5;
    // The wall differs only in not being animated; it must stay solid throughout.
    LevelObject wall = door;
    wall.animated = 0;
    wall.frameCount = 1;
    wall.frameStep = 0;
    LevelObject& d = Add(door);
    LevelObject& w = Add(wall);
    // With a step of 0.5, six frames bring the door to frame 3.0, its last cell, where it still
    // blocks.
    for (int i = 0; i < 6; ++i) ObjectsFrame();
    EXPECT_EQ(d.solid, 1);  // frame 3.0
    ObjectsFrame();   // frame 3.5
    EXPECT_EQ(d.solid, 0);
    EXPECT_EQ(d.animated, 0);
    const Rect open = d.frameRect;
    for (int i = 0; i < 5; ++i) ObjectsFrame();
    EXPECT_EQ(d.frameRect.left, open.left);  // it stays open on its last cell
    EXPECT_EQ(w.solid, 1);
}

TEST_F(LevelObjectTest, ATouchedSavePointLoopsOverItsSecondStrip) {
    LevelObject o = Platform();
    o.solid = 0;
    o.savePoint = 1;
    o.animated = 1;
    o.frameCount = 3;
    o.frameStep = 0.5f;
    o.framesPerRow = 10;
    LevelObject& s = Add(o);
    std::vector<int> cells;
    for (int i = 0; i < 14; ++i) {
        ObjectsFrame();
        // Cells are 100 pixels wide, so the cell index is frameRect.left / 100.
        cells.push_back(s.frameRect.left / 100);
    }
    // The first run 0 to 2; then 3 to 6 (the spare cell) for good.
    const std::vector<int> expected = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 3, 3};
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(s.startFrame, 3);
}

TEST_F(LevelObjectTest, ASpringboardDoesNotAnimateOnItsOwn) {
    LevelObject o = Platform();
    o.springboard = 1;
    o.animated = 1;
    o.frameCount = 4;
    o.frameStep = 1;
    LevelObject& s = Add(o);
    // Despite animated being set, the frame stays at 0.
    for (int i = 0; i < 3; ++i) ObjectsFrame();
    EXPECT_EQ(s.frame, 0);
}

TEST_F(LevelObjectTest, APulsingObjectTurnsAtItsEndsAndIsDrawnWithItsAlpha) {
    LevelObject o = Platform();
    o.alpha = 250;
    o.alphaStep = 2;
    LevelObject& p = Add(o);
    // From 250 with a step of 2: 252, then 254, where the step turns, then back down to 252 and
    // 250.
    const int alphas[] = {252, 254, 252, 250};
    for (int a : alphas) {
        headless->ClearDraws();
        ObjectsFrame();
        EXPECT_EQ(p.alpha, a);
        const DrawCall* d = DrawOf(500);
        ASSERT_NE(d, nullptr);
        // The object is drawn white, with its alpha in the top byte of the colour.
        EXPECT_EQ(d->colour, (static_cast<uint32_t>(a) << 24) | 0xFFFFFFu);
    }
    p.alpha = 2;
    p.alphaStep = -2;
    // Stepping down from 2 reaches 0, and the step turns to +2.
    ObjectsFrame();
    EXPECT_EQ(p.alpha, 0);
    EXPECT_EQ(p.alphaStep, 2);
    // An overshoot is drawn by its low byte: 256 shows as invisible.
    p.alpha = 253;
    p.alphaStep = 3;
    headless->ClearDraws();
    ObjectsFrame();
    EXPECT_EQ(p.alpha, 256);
    ASSERT_NE(DrawOf(500), nullptr);
    EXPECT_EQ(DrawOf(500)->colour, 0x00FFFFFFu);
}

TEST_F(LevelObjectTest, AnObjectThatDoesNotPulseIsDrawnOpaque) {
    LevelObject o = Platform();
    // An alpha without a step is not pulsing, and the object is drawn fully opaque.
    o.alpha = 60;
    Add(o);
    ObjectsFrame();
    const DrawCall* d = DrawOf(500);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->colour, 0xFFFFFFFFu);
}

TEST_F(LevelObjectTest, AnInvisibleObjectIsNotDrawn) {
    LevelObject o = Platform();
    o.visible = 0;
    Add(o);
    ObjectsFrame();
    EXPECT_EQ(DrawOf(500), nullptr);
}


TEST_F(LevelObjectTest, APulsingObjectIsGroundOnlyAtZeroOrAbove128) {
    const struct {
        int16_t alpha;
        bool ground;
    } cases[] = {{0, true}, {1, false}, {100, false}, {128, false}, {129, true}, {254, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        // The table is emptied each case, so p is the only object the hero can stand on.
        LevelObjectCount = 0;
        LevelObject o = Platform();
        o.alpha = c.alpha;
        LevelObject& p = Add(o);
        StandingPlatform = nullptr;
        // HeroControls chooses the platform under the hero; a see-through one leaves the hero
        // unsupported with no StandingPlatform.
        HeroControls();
        EXPECT_EQ(HeroUnsupported, c.ground ? 0 : 1);
        EXPECT_EQ(StandingPlatform, c.ground ? &p : nullptr);
    }
}

}  // namespace

// Parallax pieces on their depth layers, their sway, drift and animation, and covering pieces.
#include <cstdint>
#include <cstring>
#include <string>

#include "DrawingSupport.h"
#include "core/Colour.h"
#include "core/GameLog.h"
#include "level/Layers.h"
#include "state/Hero.h"
#include "state/Shell.h"

namespace {

// One frame of the layer pieces of a pass, and of the covering pieces, as the world pass runs
// them.
void LayersFrame(int pass) {
    // Stepping before drawing means each pass draws the positions it has just moved to.
    StepParallax(pass);
    DrawParallax(pass);
}
void CoveringsFrame() {
    StepCoverings();
    DrawCoverings();
}

class LayersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameState = Playing;
        CameraX = 0;
        CameraY = 0;
        // Both lists are emptied so only the pieces a test adds are stepped and drawn.
        ParallaxObjectCount = 0;
        CoveringObjectCount = 0;
    }

    // A 100 x 100 piece of its own texture (id 2800 + index) on `layer`.
    ParallaxObject& AddPiece(double x, double y, int layer) {
        ParallaxObject& p = ParallaxObjects[ParallaxObjectCount];
        // Zeroing the piece leaves sway, drift and animation off unless a test sets them.
        std::memset(&p, 0, sizeof p);
        // A texture id per index lets Where find a piece's draw by its texture.
        p.TexId = 2800 + ParallaxObjectCount;
        p.frameRect = {0, 0, 100, 100};
        p.x = x;
        p.y = y;
        p.layer = layer;
        p.framesPerRow = 5;
        // A 500 x 200 texture holds five 100 x 100 cells per row, matching framesPerRow.
        MakeTexture(p.TexId, 500, 200);
        ++ParallaxObjectCount;
        return p;
    }

    CoveringObject& AddCovering(double x, double y) {
        CoveringObject& c = CoveringObjects[CoveringObjectCount];
        std::memset(&c, 0, sizeof c);
        c.TexId = 600 + CoveringObjectCount;
        c.frameRect = {0, 0, 50, 40};
        c.x = x;
        c.y = y;
        c.framesPerRow = 5;
        // A 250 x 80 texture gives two rows of five 50 x 40 cells.
        MakeTexture(c.TexId, 250, 80);
        ++CoveringObjectCount;
        return c;
    }

    std::vector<DrawCall> Pass(int pass) {
        // Draws are cleared first so only this pass's draws are returned.
        headless->ClearDraws();
        LayersFrame(pass);
        return headless->CurrentDraws();
    }

    // Screen position of piece `i` in `pass`, or (-1e9, -1e9) when it was not drawn.
    std::pair<float, float> Where(int pass, int i) {
        for (const DrawCall& d : Pass(pass)) {
            if (d.texture == TextureById(2800 + i)) return {d.x, d.y};
        }
        return {-1e9f, -1e9f};
    }
};

TEST_F(LayersTest, FactorsFollowTheDepth) {
    const double want[7] = {-1.0, -0.6, -0.4, -0.2, 0.0, 0.2, 0.4};
    for (int layer = 0; layer < 7; ++layer) EXPECT_NEAR(LayerFactors[layer], want[layer], 1e-12);
}

// Pass 1 draws layers 0 to 3 in order and pass 2 layers 5 and 6; layer 4 is drawn in neither.
TEST_F(LayersTest, EachPassDrawsItsOwnLayers) {
    for (int layer = 0; layer < 7; ++layer) AddPiece(10.0 * layer, 0, layer);
    const std::vector<DrawCall> first = Pass(1);
    const std::vector<DrawCall> second = Pass(2);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 2u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(first[i].texture, TextureById(2800 + i));
    EXPECT_EQ(second[0].texture, TextureById(2805));
    EXPECT_EQ(second[1].texture, TextureById(2806));
    EXPECT_EQ(second[0].colour, kOpaque);
}

// Screen x is trunc(x - factor * camera) minus the truncated camera, so layer 0 at factor -1 never
// moves on screen.
TEST_F(LayersTest, LayersFollowTheirShareOfTheCamera) {
    AddPiece(100, 50, 0);
    AddPiece(500, 300, 1);
    AddPiece(500, 300, 6);
    AddPiece(500, 300, 3);
    CameraX = 0;
    CameraY = 0;
    EXPECT_EQ(Where(1, 0), std::make_pair(100.0f, 50.0f));
    EXPECT_EQ(Where(1, 1), std::make_pair(500.0f, 300.0f));
    EXPECT_EQ(Where(2, 2), std::make_pair(500.0f, 300.0f));
    CameraX = 100;
    EXPECT_EQ(Where(1, 0), std::make_pair(100.0f, 50.0f));
    EXPECT_EQ(Where(1, 1), std::make_pair(460.0f, 300.0f));  // 40 to the left
    EXPECT_EQ(Where(2, 2), std::make_pair(360.0f, 300.0f));  // 140 to the left
    EXPECT_EQ(Where(1, 3), std::make_pair(420.0f, 300.0f));  // 80 to the left
    CameraX = 1234.5;
    CameraY = 2390;
    EXPECT_EQ(Where(1, 0), std::make_pair(100.0f, 50.0f));
    // trunc(500 + 0.6 * 1234.5) - 1234 = 1240 - 1234; trunc(300 + 0.6 * 2390) - 2390.
    EXPECT_EQ(Where(1, 1), std::make_pair(6.0f, -656.0f));
    // trunc(500 - 0.4 * 1234.5) - 1234 = 6 - 1234; trunc(300 - 0.4 * 2390) - 2390.
    EXPECT_EQ(Where(2, 2), std::make_pair(-1228.0f, -3046.0f));
}

TEST_F(LayersTest, SwayTurnsAtItsRangeAndSwitchesTheStrip) {
    // The per-pass step is speed x 0.1 x (layer + 1), and pieces step in both passes: layer 2 at
    // speed 1 moves 0.3 a pass.
    ParallaxObject& p = AddPiece(0, 0, 2);
    p.swayRange = 30;
    p.driftSpeed = 1.0f;
    p.animated = 1;
    p.frameCount = 4;
    p.frameStep = 0.25f;
    LayersFrame(1);
    EXPECT_NEAR(p.swayOffset, 0.3, 1e-6);
    LayersFrame(2);
    EXPECT_NEAR(p.swayOffset, 0.6, 1e-6);
    // With frameCount 4, the strip while moving right starts at frame 4, and at 0 while moving
    // left.
    EXPECT_EQ(p.startFrame, 4);  // moving right: the second strip

    int passes = 2;
    // The speed changes sign when the sway reaches its range, which ends this loop.
    while (p.driftSpeed > 0 && passes < 1000) {
        LayersFrame(passes % 2 + 1);
        ++passes;
    }
    EXPECT_GE(p.swayOffset, 29.9f);
    EXPECT_LT(p.swayOffset, 30.4f);
    LayersFrame(1);
    EXPECT_EQ(p.startFrame, 0);  // moving left: the first strip
    EXPECT_LT(p.swayOffset, 30.0f);
    while (p.driftSpeed < 0 && passes < 2000) {
        LayersFrame(passes % 2 + 1);
        ++passes;
    }
    EXPECT_LE(p.swayOffset, -29.9f);
    // The sway moves the drawing: the offset is truncated on its own.
    const float x = Where(1, 0).first;
    // With camera and x at 0, the drawn x is the sway offset truncated.
    EXPECT_EQ(x, static_cast<float>(static_cast<int>(p.swayOffset)));
}

TEST_F(LayersTest, DriftFallsAndJumpsBack) {
    ParallaxObject& p = AddPiece(0, 0, 1);
    p.driftRange = 300;
    p.driftSpeed = 2.0f;
    // Layer 1 at speed 2 drifts 2 x 0.1 x 2 = 0.4 a pass, so two passes give 0.8.
    LayersFrame(1);
    LayersFrame(2);
    EXPECT_NEAR(p.driftOffset, 0.8, 1e-5);
    int passes = 2;
    float before = p.driftOffset;
    while (p.driftOffset > 0 && passes < 2000) {
        before = p.driftOffset;
        LayersFrame(passes % 2 + 1);
        ++passes;
    }
    EXPECT_GE(before, 299.5f);
    // Once past the range the offset jumps to minus the range.
    EXPECT_EQ(p.driftOffset, -300.0f);
    EXPECT_NEAR(passes, 750, 1);  // 0.4 a pass for 300 pixels
    // Upwards it never wraps.
    ParallaxObject& q = AddPiece(0, 0, 1);
    q.driftRange = 10;
    q.driftSpeed = -2.0f;
    for (int i = 0; i < 100; ++i) LayersFrame(1);
    // Drifting up, 100 passes of -0.4 reach -40, far past the range of 10, without wrapping.
    EXPECT_NEAR(q.driftOffset, -40.0, 1e-3);
}

TEST_F(LayersTest, PauseStopsMovementAndAnimationButNotDrawing) {
    ParallaxObject& p = AddPiece(0, 0, 5);
    p.swayRange = 30;
    p.driftRange = 30;
    p.driftSpeed = 1.0f;
    p.animated = 1;
    p.frameCount = 4;
    p.frameStep = 1.0f;
    p.frame = 1;
    p.swayOffset = 5;
    p.driftOffset = 7;
    CoveringObject& c = AddCovering(10, 10);
    c.animated = 1;
    c.frameCount = 4;
    c.frameStep = 1.0f;
    c.frame = 1;

    GameState = Paused;
    // Drawn at x 5 and y 7: sway is added to x and drift to y.
    EXPECT_EQ(Where(2, 0), std::make_pair(5.0f, 7.0f));
    headless->ClearDraws();
    CoveringsFrame();
    EXPECT_EQ(headless->CurrentDraws().size(), 1u);
    EXPECT_FLOAT_EQ(p.swayOffset, 5.0f);
    EXPECT_FLOAT_EQ(p.driftOffset, 7.0f);
    EXPECT_FLOAT_EQ(p.frame, 1.0f);
    EXPECT_FLOAT_EQ(c.frame, 1.0f);

    // On other screens over the world the pieces hold still but keep animating.
    GameState = LevelComplete;
    LayersFrame(2);
    CoveringsFrame();
    EXPECT_FLOAT_EQ(p.swayOffset, 5.0f);
    EXPECT_FLOAT_EQ(p.frame, 2.0f);
    EXPECT_FLOAT_EQ(c.frame, 2.0f);
}

TEST_F(LayersTest, WorldPlanePiecesMoveButAreNeverDrawn) {
    ParallaxObject& p = AddPiece(0, 0, 4);
    p.swayRange = 30;
    p.driftSpeed = 1.0f;
    p.animated = 1;
    p.frameCount = 4;
    p.frameStep = 1.0f;
    EXPECT_TRUE(Pass(1).empty());
    EXPECT_TRUE(Pass(2).empty());
    // Layer 4 moves 0.5 a pass but its animation frame stays at 0.
    EXPECT_NEAR(p.swayOffset, 1.0, 1e-6);  // 5 x 1.0 x 0.1 per pass
    EXPECT_FLOAT_EQ(p.frame, 0.0f);
}

TEST_F(LayersTest, LayersOutsideTheFactorsAreSkippedAndLoggedOnce) {
    const std::string logPath = gameDir->path + "/layers.log";
    GameLog.Open(logPath.c_str());
    AddPiece(0, 0, 7);
    AddPiece(0, 0, -1);
    // Layers below 0 and above 6, including both ends of int, are skipped in both passes.
    AddPiece(0, 0, INT32_MIN);
    ParallaxObject& big = AddPiece(0, 0, INT32_MAX);
    big.swayRange = 10;
    big.driftRange = 10;
    big.driftSpeed = 1.0f;
    AddPiece(0, 0, 6);
    for (int frame = 0; frame < 5; ++frame) {
        const std::vector<DrawCall> first = Pass(1);
        const std::vector<DrawCall> second = Pass(2);
        EXPECT_TRUE(first.empty());
        ASSERT_EQ(second.size(), 1u);
        // Only the layer 6 piece, index 4, is drawn in pass 2.
        EXPECT_EQ(second[0].texture, TextureById(2804));
    }
    GameLog.Close();
    const std::string log = ReadFile(logPath);
    // Five frames of both passes still log each bad layer exactly once.
    for (const char* layer : {"layer 7,", "layer -1,", "layer -2147483648,", "layer 2147483647,"}) {
        const std::size_t at = log.find(layer);
        EXPECT_NE(at, std::string::npos) << layer << "\n" << log;
        EXPECT_EQ(log.find(layer, at + 1), std::string::npos) << layer << " twice";
    }
}

TEST_F(LayersTest, CoveringsAreCulledToTheView) {
    CameraX = 1000;
    CameraY = 2000;
    // Drawn at trunc(x) - camera: 1100.7 gives 100 and 2050.2 gives 50.
    AddCovering(1100.7, 2050.2);          // in view
    AddCovering(1000 + 801, 2100);         // right of the view
    AddCovering(1000 - 51, 2100);          // left of the view
    // At 801 a covering is culled but at 800 kept, and at -51 its 50 width still leaves it culled.
    AddCovering(1000 + 800, 2000 + 600);  // touching the bottom-right corner
    headless->ClearDraws();
    CoveringsFrame();
    ExpectDraws(headless->CurrentDraws(),
                {{TextureById(600), {0, 0, 50, 40}, 100, 50, kOpaque},
                 {TextureById(603), {0, 0, 50, 40}, 800, 600, kOpaque}});
}

TEST_F(LayersTest, CoveringsAnimateThroughTheirStrip) {
    CoveringObject& c = AddCovering(100, 100);
    c.animated = 1;
    c.startFrame = 5;
    c.frameCount = 2;
    c.frameStep = 1.0f;
    // From startFrame 5 the shown cells run 5, 6, 7 and then restart at 5.
    const int cells[] = {5, 6, 7, 5, 6};
    for (int cell : cells) {
        headless->ClearDraws();
        CoveringsFrame();
        ASSERT_EQ(headless->CurrentDraws().size(), 1u);
        // Cell 7 reads from column 7 % 5 = 2 and row 7 / 5 = 1, i.e. left 100 and top 40.
        EXPECT_EQ(headless->CurrentDraws()[0].src.left, 50 * (cell % 5)) << cell;
        EXPECT_EQ(headless->CurrentDraws()[0].src.top, 40 * (cell / 5)) << cell;
    }
}

}  // namespace

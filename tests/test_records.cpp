// The record helpers every object kind shares: cell selection, the animation tick, culling.
#include <cstring>

#include "TestSupport.h"
#include "assets/TextureStore.h"
#include "core/Numbers.h"
#include "level/Animation.h"
#include "state/Hero.h"
#include "state/Records.h"

namespace {

class RecordsTest : public GameTest {};

// The head is zeroed and only the cell size and frames per row are set, so each test sets just the
// fields it checks.
ObjectHead Head(int cellW, int cellH, int framesPerRow) {
    ObjectHead h;
    std::memset(&h, 0, sizeof h);
    h.frameRect = {0, 0, cellW, cellH};
    h.framesPerRow = framesPerRow;
    return h;
}

TEST_F(RecordsTest, SelectFrameCellKeepsTheCellSize) {
    ObjectHead h = Head(50, 40, 5);
    // Cell 7 with five cells a row is column 2, row 1, so the rectangle moves to (100, 40) and
    // keeps its size of 50 by 40.
    SelectFrameCell(h, 7);
    EXPECT_EQ(h.frameRect.left, 100);
    EXPECT_EQ(h.frameRect.top, 40);
    EXPECT_EQ(h.frameRect.right, 150);
    EXPECT_EQ(h.frameRect.bottom, 80);

    // With zero cells a row, the rectangle stays at the first cell whatever index is asked for.
    ObjectHead flat = Head(50, 40, 0);
    SelectFrameCell(flat, 7);
    EXPECT_EQ(flat.frameRect.left, 0);
    EXPECT_EQ(flat.frameRect.top, 0);
    EXPECT_EQ(flat.frameRect.right, 50);
}

TEST_F(RecordsTest, AdvanceFrameShowsThePositionEqualToTheCountOnce) {
    ObjectHead h = Head(10, 10, 100);
    h.startFrame = 20;
    h.frameCount = 4;
    h.frameStep = 0.5f;
    // Stepping 0.5 from cell 20 over a count of 4 shows each of cells 20 to 23 twice. Cell 24,
    // start plus count, is shown once before the animation wraps to 20.
    const int expected[] = {20, 20, 21, 21, 22, 22, 23, 23, 24, 20, 20};
    for (int cell : expected) {
        AdvanceFrame(h);
        EXPECT_EQ(h.frameRect.left / 10, cell);
    }
}

TEST_F(RecordsTest, AbsurdCellsFromAFileDoNotOverflow) {
    // Huge cells, a negative row length, INT32_MIN as start and a frame of 3e9 drive every product
    // and sum past the int range.
    ObjectHead h = Head(1 << 20, 1 << 20, -1);
    h.startFrame = INT32_MIN;
    h.frame = 3e9f;
    h.frameCount = 1;
    AdvanceFrame(h);  // must not trap under the sanitizers
    SelectFrameCell(h, INT32_MIN);
    SUCCEED();
}

TEST_F(RecordsTest, DrawInViewCullsAtTheViewEdges) {
    Image image;
    image.width = 10;
    image.height = 10;
    image.argb.assign(100, 0xFFFFFFFFu);
    TextureTable[600] = Sys->CreateTexture(std::move(image), "platform");
    CameraX = 100;
    CameraY = 50;
    ObjectHead h = Head(10, 10, 1);
    h.TexId = 600;
    struct Case {
        double x;
        double y;
        bool drawn;
    } cases[] = {
        {900.0, 50.0, true},   // sx = 800: still drawn
        {900.5, 50.0, false},  // sx = 800.5: not drawn
        {90.0, 50.0, true},    // right edge exactly at the view's left edge
        {89.5, 50.0, false},
        {100.0, 650.0, true},
        {100.0, 650.5, false},
    };
    for (const Case& c : cases) {
        headless->ClearDraws();
        h.x = c.x;
        h.y = c.y;
        DrawInView(h, 0xFFFFFFFFu);
        EXPECT_EQ(headless->CurrentDraws().size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
    }
    // Screen positions truncate the record and the camera separately.
    CameraX = 10.7;
    // 20.9 truncates to 20 and the camera's 10.7 to 10, so the draw lands at 10.
    h.x = 20.9;
    h.y = 50;
    headless->ClearDraws();
    DrawInView(h, 0xFFFFFFFFu);
    ASSERT_EQ(headless->CurrentDraws().size(), 1u);
    EXPECT_EQ(headless->CurrentDraws()[0].x, 10.0f);
}

TEST(RecordLayout, TruncationSaturates) {
    // Values are truncated toward zero and saturate at the int32 limits, and NaN becomes 0.
    EXPECT_EQ(TruncInt(-3.7), -3);
    EXPECT_EQ(TruncInt(3.7), 3);
    EXPECT_EQ(TruncInt(1e300), INT32_MAX);
    EXPECT_EQ(TruncInt(-1e300), INT32_MIN);
    EXPECT_EQ(TruncInt(0.0 / 0.0), 0);
}

}  // namespace

/*
 * Picks sprite sheet cells and draws records relative to the camera. A record's frameRect holds
 * one cell: SelectFrameCell moves it to a cell index laid out framesPerRow to a row, and
 * AdvanceFrame steps the fractional frame position and selects the cell. DrawInView drops records
 * wholly outside the 800 x 600 view before drawing. Differences and products are taken in 64 bits
 * and saturated, since rectangles come from files.
 */
#include "level/Animation.h"

#include "assets/TextureStore.h"
#include "core/Numbers.h"
#include "core/Sprites.h"
#include "state/Hero.h"

int CellWidth(const ObjectHead& head) {
    return SaturateInt(static_cast<int64_t>(head.frameRect.right) - head.frameRect.left);
}

int CellHeight(const ObjectHead& head) {
    return SaturateInt(static_cast<int64_t>(head.frameRect.bottom) - head.frameRect.top);
}

void SelectFrameCell(ObjectHead& head, int cell) {
    // The cell size comes from the current rectangle, which must already be one cell: 50 x 50 with
    // framesPerRow 10 and cell 23 gives column 3, row 2, rectangle {150, 100, 200, 150}.
    const int64_t w = static_cast<int64_t>(head.frameRect.right) - head.frameRect.left;
    const int64_t h = static_cast<int64_t>(head.frameRect.bottom) - head.frameRect.top;
    int64_t column = 0;
    int64_t row = 0;
    // With framesPerRow 0 every cell maps to column 0, row 0 instead of dividing by zero.
    if (head.framesPerRow != 0) {
        column = static_cast<int64_t>(cell) % head.framesPerRow;
        row = static_cast<int64_t>(cell) / head.framesPerRow;
    }
    head.frameRect.left = SaturateInt(w * column);
    head.frameRect.top = SaturateInt(h * row);
    head.frameRect.right = SaturateInt(w * column + w);
    head.frameRect.bottom = SaturateInt(h * row + h);
}

void AdvanceFrame(ObjectHead& head) {
    // The cell shown is the one before the step: frame 2.9 with step 0.2 shows cell 2 plus
    // startFrame, then moves on to 3.1.
    const int current = TruncInt(head.frame);
    head.frame += head.frameStep;
    // Once past frameCount the position restarts at exactly 0, dropping any remainder.
    if (head.frame > head.frameCount) head.frame = 0;
    SelectFrameCell(head, SaturateInt(static_cast<int64_t>(current) + head.startFrame));
}

void DrawInView(const ObjectHead& head, uint32_t colour) {
    const double sx = head.x - CameraX;
    const double sy = head.y - CameraY;
    const int64_t width = static_cast<int64_t>(head.frameRect.right) - head.frameRect.left;
    const int64_t height = static_cast<int64_t>(head.frameRect.bottom) - head.frameRect.top;
    // Culling uses the exact positions with inclusive edges; the draw below uses truncated ones.
    if (!(sx + static_cast<double>(width) >= 0 && sx <= 800 &&
          sy + static_cast<double>(height) >= 0 && sy <= 600)) {
        return;
    }
    // Each coordinate is truncated before subtracting: x 10.7 with camera 3.9 gives 10 - 3 = 7.
    const int64_t screenX = static_cast<int64_t>(TruncInt(head.x)) - TruncInt(CameraX);
    const int64_t screenY = static_cast<int64_t>(TruncInt(head.y)) - TruncInt(CameraY);
    SpriteDraw(TextureById(head.TexId), &head.frameRect, static_cast<float>(screenX),
               static_cast<float>(screenY), colour);
}

/*
 * Decides whether two sprites touch. RectOverlap tests their boxes and encodes where the first
 * lies against the second; PixelOverlap refines a box hit by counting pixels opaque in both
 * frames, read from each texture's kept mask. HeroTouches and SpriteTouches supply the hero or two
 * records. When a frame does not fit its image, or the truncated boxes miss, the box answer is
 * returned unchanged.
 */
#include "level/Collision.h"

#include <algorithm>

#include "assets/TextureStore.h"
#include "core/GameLog.h"
#include "core/Numbers.h"
#include "state/Hero.h"

// Returns 0 for no overlap, otherwise one horizontal side constant plus one vertical one.
// Anchored, a's box is its frame rectangle offset from its position; otherwise it spans the
// frame's size from the position, as b's always does.
int RectOverlap(double ax, double ay, int aLeft, int aTop, int aRight, int aBottom, double bx,
                double by, int bLeft, int bTop, int bRight, int bBottom, bool anchored) {
    // Sizes are taken in 64 bits so file rectangles cannot overflow; an inside-out rectangle gives
    // a negative size.
    const int64_t aWidth = static_cast<int64_t>(aRight) - aLeft;
    const int64_t aHeight = static_cast<int64_t>(aBottom) - aTop;
    const int64_t bWidth = static_cast<int64_t>(bRight) - bLeft;
    const int64_t bHeight = static_cast<int64_t>(bBottom) - bTop;

    double aX0, aX1, aY0, aY1;
    if (anchored) {
        aX0 = ax + aLeft;
        aX1 = ax + aRight;
        aY0 = ay + aTop;
        aY1 = ay + aBottom;
    } else {
        aX0 = ax;
        aX1 = ax + static_cast<double>(aWidth);
        aY0 = ay;
        aY1 = ay + static_cast<double>(aHeight);
    }
    const double bX0 = bx;
    const double bX1 = bx + static_cast<double>(bWidth);
    const double bY0 = by;
    const double bY1 = by + static_cast<double>(bHeight);
    // The comparisons are strict, so boxes that only share an edge still overlap: a spanning 0 to
    // 10 and b starting at 10 touch.
    if (aX1 < bX0 || bX1 < aX0 || aY1 < bY0 || bY1 < aY0) return 0;

    // Centres use the position plus half the size in both modes.
    const int64_t aCentreX = TruncInt(ax) + aWidth / 2;
    const int64_t aCentreY = TruncInt(ay) + aHeight / 2;
    const int64_t bCentreX = TruncInt(bx) + bWidth / 2;
    const int64_t bCentreY = TruncInt(by) + bHeight / 2;
    // Equal centres give SideLeft plus SideAbove, since the x test is strict and the y test is
    // not.
    int result = aCentreX < bCentreX ? SideRight : SideLeft;
    result += aCentreY >= bCentreY ? SideAbove : SideBelow;
    return result;
}

namespace {

// A frame rectangle must lie inside the source image before its pixels are read. An id outside
// the table has no image, like a texture that failed to load. Rectangles from files can also
// reach out at the left or top, or be turned inside out; those get the same answer and line.
bool FrameFitsImage(const Rect& r, int texId) {
    // An invalid id leaves the size 0 x 0, so only a zero-extent frame at the origin passes.
    int64_t width = 0;
    int64_t height = 0;
    if (ValidTexId(texId)) {
        width = TextureInfoTable[texId].width;
        height = TextureInfoTable[texId].height;
    }
    const bool fits = r.bottom <= height && r.right <= width && r.left >= 0 && r.top >= 0 &&
                      r.left <= r.right && r.top <= r.bottom;
    if (!fits) {
        GameLog << "Texture Id " << texId
                << "Mismatch, crash avoided, returning NON-PixelLevel data...\n";
    }
    return fits;
}

// Whether a frame pixel is opaque (alpha above 128), read from the mask the texture keeps;
// not outside the texture.
bool FrameSolid(const PlatformTexture* texture, const Rect& frame, int64_t row, int64_t column) {
    // A null texture reads as fully transparent.
    if (!texture) return false;
    const int64_t px = frame.left + column;
    const int64_t py = frame.top + row;
    // Pixels outside the texture count as transparent.
    if (px < 0 || py < 0 || px >= texture->width || py >= texture->height) return false;
    return texture->Solid(static_cast<int>(px), static_cast<int>(py));
}

}  // namespace

// Threshold is the number of shared opaque pixels needed; 1 makes any shared pixel enough. The box
// result is returned once that many are found, 0 when the scan ends first.
int PixelOverlap(double ax, double ay, const Rect& aRect, int aTexId, double bx, double by,
                 const Rect& bRect, int bTexId, int threshold) {
    const int r = RectOverlap(ax, ay, aRect.left, aRect.top, aRect.right, aRect.bottom, bx, by,
                              bRect.left, bRect.top, bRect.right, bRect.bottom, false);
    if (r == 0) return 0;

    // Positions are truncated and the far edges are position plus frame size: ax 12.6, ay 4.2 with
    // frame {50, 0, 100, 50} gives left 12, top 4, right 62, bottom 54.
    const int64_t aLeft = TruncInt(ax);
    const int64_t aTop = TruncInt(ay);
    const int64_t aRight = aLeft - aRect.left + aRect.right;
    const int64_t aBottom = aTop - aRect.top + aRect.bottom;
    const int64_t bLeft = TruncInt(bx);
    const int64_t bTop = TruncInt(by);
    const int64_t bRight = bLeft - bRect.left + bRect.right;
    const int64_t bBottom = bTop - bRect.top + bRect.bottom;
    // Truncation can separate boxes the double test found touching; the box answer then stands.
    if (aBottom < bTop || aTop > bBottom || aRight < bLeft || aLeft > bRight) return r;

    const int64_t left = std::max(aLeft, bLeft);
    const int64_t right = std::min(aRight, bRight);
    const int64_t top = std::max(aTop, bTop);
    const int64_t bottom = std::min(aBottom, bBottom);
    // The scan covers columns left to right - 1 and rows top to bottom - 1, so boxes sharing only
    // an edge give w or h 0 and the result 0.
    const int64_t w = right - left;
    const int64_t h = bottom - top;

    // A frame outside its image returns the box answer without any pixel check.
    if (!FrameFitsImage(aRect, aTexId)) return r;
    if (!FrameFitsImage(bRect, bTexId)) return r;

    const PlatformTexture* aTexture = TextureById(aTexId);
    const PlatformTexture* bTexture = TextureById(bTexId);
    for (int64_t i = 0; i < h; ++i) {
        for (int64_t j = 0; j < w; ++j) {
            // Each sprite's frame offset is the scan point minus that sprite's own top-left: left
            // 30 with aLeft 12 and j 0 reads column 18 of a's frame.
            if (FrameSolid(aTexture, aRect, top - aTop + i, left - aLeft + j) &&
                FrameSolid(bTexture, bRect, top - bTop + i, left - bLeft + j)) {
                --threshold;
            }
            // Tested after every pixel so the scan ends as soon as enough shared pixels are found.
            if (threshold == 0) return r;
        }
    }
    return 0;
}

// The hero is placed at the camera plus its fixed screen offset, shifted by xOffset, and passed as
// the first sprite, so the side describes the hero against the record.
int HeroTouches(const ObjectHead& record, int xOffset, int threshold) {
    return PixelOverlap(CameraX + HeroScreenX + xOffset, CameraY + HeroScreenY, HeroFrameRect,
                        HeroTexture, record.x, record.y, record.frameRect, record.TexId, threshold);
}

// a is passed first, so the side in the result describes a against b.
int SpriteTouches(const ObjectHead& a, const ObjectHead& b, int threshold) {
    return PixelOverlap(a.x, a.y, a.frameRect, a.TexId, b.x, b.y, b.frameRect, b.TexId, threshold);
}

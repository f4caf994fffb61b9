/*
 * Helpers shared by every backend: cutting a source rectangle down to its texture before a draw,
 * and building or editing the one-bit-per-pixel solid mask that the collision test reads.
 */
#include "platform/Platform.h"

#include <algorithm>

Platform* Sys = nullptr;

bool CutToTexture(const PlatformTexture& texture, const Rect* src, float& x, float& y, Rect& cut) {
    // For example, a 64 x 64 texture with src {-10, 5, 30, 100} gives cut {0, 5, 30, 64}, and x
    // grows by 10, so the part that is left lands where it would have been drawn uncut.
    int64_t left = 0, top = 0, right = texture.width, bottom = texture.height;
    if (src) {
        left = src->left;
        top = src->top;
        right = src->right;
        bottom = src->bottom;
    }
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(right, texture.width);
    const int64_t y1 = std::min<int64_t>(bottom, texture.height);
    if (x1 <= x0 || y1 <= y0) return false;
    cut = {static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
           static_cast<int32_t>(y1)};
    x += static_cast<float>(x0 - left);
    y += static_cast<float>(y0 - top);
    return true;
}

void PlatformTexture::SetSolid(int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = static_cast<std::size_t>(y) * width + x;
    // A mask that is still empty, or too short, grows to cover the whole texture the first time a
    // bit past its end is set.
    if (solid.size() <= i / 64) solid.resize((static_cast<std::size_t>(width) * height + 63) / 64);
    if (on) {
        solid[i / 64] |= uint64_t{1} << (i % 64);
    } else {
        solid[i / 64] &= ~(uint64_t{1} << (i % 64));
    }
}

void BuildSolidMask(PlatformTexture& texture, const Image& image) {
    const std::size_t count = std::min(image.argb.size(), static_cast<std::size_t>(texture.width) *
                                                              static_cast<std::size_t>(texture.height));
    texture.solid.assign((count + 63) / 64, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (AlphaIsSolid(image.argb[i] >> 24)) texture.solid[i / 64] |= uint64_t{1} << (i % 64);
    }
}

bool ImageOpaque(const Image& image) {
    for (uint32_t pixel : image.argb) {
        if ((pixel >> 24) != 0xFF) return false;
    }
    return true;
}

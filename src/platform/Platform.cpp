#include "platform/Platform.h"

#include <algorithm>

Platform* Sys = nullptr;

bool CutToTexture(const PlatformTexture& texture, const Rect* src, float& x, float& y, Rect& cut) {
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

#pragma once
// Rectangles on the 800 x 600 screen; right and bottom are inside.

struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};

inline bool PointInRect(int x, int y, int left, int top, int right, int bottom) {
    return left <= x && x <= right && top <= y && y <= bottom;
}
inline bool PointInRect(int x, int y, const ScreenRect& r) {
    return PointInRect(x, y, r.left, r.top, r.right, r.bottom);
}

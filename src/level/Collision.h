#pragma once
// The rectangle and pixel contact tests. Both return an ObjectSideCode: 0 for no contact,
// else one of bits 0/1 (B right of / left of A's centre) and one of bits 2/3 (B above or
// level / below).
#include "state/Records.h"

enum ObjectSideBits : int {
    SideRight = 1,  // A's centre x < B's centre x
    SideLeft = 2,   // A's centre x >= B's centre x
    SideAbove = 4,  // A's centre y >= B's centre y
    SideBelow = 8,  // A's centre y < B's centre y
};

// Whole codes of a rectangle contact: A resting on top of B (B below), or A under B or level
// with it, with B to A's right or left.
constexpr int kOnTopRight = SideRight | SideBelow;
constexpr int kOnTopLeft = SideLeft | SideBelow;
constexpr int kUnderOrLevelRight = SideRight | SideAbove;
constexpr int kUnderOrLevelLeft = SideLeft | SideAbove;

int RectOverlap(double ax, double ay, int aLeft, int aTop, int aRight, int aBottom, double bx,
                double by, int bLeft, int bTop, int bRight, int bBottom, bool anchored);
int PixelOverlap(double ax, double ay, const Rect& aRect, int aTexId, double bx, double by,
                 const Rect& bRect, int bTexId, int threshold);
int HeroTouches(const ObjectHead& record, int xOffset, int threshold);
int SpriteTouches(const ObjectHead& a, const ObjectHead& b, int threshold);

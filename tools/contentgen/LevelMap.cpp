// The level choice map: three islands on a sea chart, a trail from place to place, fifteen
// numbered badges, the title and the Go button.
#include "LevelMap.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Interface.h"
#include "Scenery.h"
#include "Theme.h"

namespace {

constexpr double kTau = 2 * M_PI;

// The badge inside each 50 x 50 icon box sits a little above the box's middle, so the places
// near the bottom of the map keep clear of its edge.
constexpr double kBadgeX = 25, kBadgeY = 22, kBadgeR = 18;

// The icon corners the game uses for levels 1 to 15.
const Pt kCorners[15] = {{467, 545}, {405, 552}, {285, 435}, {185, 542}, {200, 348},
                         {133, 222}, {85, 134},  {205, 126}, {299, 70},  {174, 48},
                         {500, 105}, {507, 190}, {445, 207}, {497, 266}, {635, 269}};

Pt Centre(int i) { return {kCorners[i].x + kBadgeX, kCorners[i].y + kBadgeY}; }

Rgba LandColour(const std::string& theme) {
    return theme == "forest" ? Hex(0x3f9a3a) : theme == "castle" ? Hex(0x7d6aa8) : Hex(0x2f8fc8);
}

TextStyle Gold(double size) {
    TextStyle s;
    s.size = size;
    s.fill = Hex(0xfffbe0);
    s.fill2 = Hex(0xffc93c);
    s.outlineWidth = size / 10;
    return s;
}

// ---- the sea ----

void ChartSea(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillVertical(cr, Hex(0x3aa2dc), Hex(0x1d68b0), 0, 600);
    // The chart's grid, faint.
    for (int x = 0; x <= 800; x += 80) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 600);
    }
    for (int y = 0; y <= 600; y += 80) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, 800, y);
    }
    StrokePath(cr, Hex(0xffffff, 0.07), 1);
    // Little wave marks scattered over the water.
    Rng rng(77);
    for (int i = 0; i < 110; ++i) {
        const double x = rng.Range(0, 800), y = rng.Range(0, 600), s = rng.Range(5, 9);
        cairo_move_to(cr, x - s, y);
        cairo_curve_to(cr, x - s / 2, y - s / 2, x, y - s / 2, x, y);
        cairo_curve_to(cr, x, y - s / 2, x + s / 2, y - s / 2, x + s, y);
    }
    StrokePath(cr, Hex(0xffffff, 0.28), 1.6);
}

// The light water over the shelf around an island.
void Shallows(cairo_t* cr, const std::vector<Pt>& outline) {
    for (double w : {58.0, 40.0, 24.0}) {
        SmoothPath(cr, outline);
        StrokePath(cr, Hex(0x8fe3f0, 0.16), w);
    }
    SmoothPath(cr, outline);
    cairo_set_dash(cr, (const double[]){2, 9}, 2, 0);
    StrokePath(cr, Hex(0xffffff, 0.55), 30);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The island itself: a beach, the land with its light from the upper left and the ink outline.
void Land(cairo_t* cr, const std::vector<Pt>& outline, const Rgba& land, const Rgba& beach,
          double top, double bottom) {
    SmoothPath(cr, outline);
    SetColour(cr, beach);
    cairo_set_line_width(cr, 20);
    cairo_stroke_preserve(cr);
    StrokePath(cr, kInk, 2, true);
    SetColour(cr, beach);
    cairo_fill(cr);
    // The land stands a little inside the beach.
    cairo_save(cr);
    SmoothPath(cr, outline);
    cairo_clip(cr);
    SmoothPath(cr, outline);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_restore(cr);
    SmoothPath(cr, outline);
    FillVertical(cr, Shade(land, 0.18), Shade(land, -0.22), top, bottom, true);
    StrokePath(cr, kInk, 3);
}

// Runs `draw` clipped to the island.
template <typename F>
void InsideIsland(cairo_t* cr, const std::vector<Pt>& outline, F draw) {
    cairo_save(cr);
    SmoothPath(cr, outline);
    cairo_clip(cr);
    draw();
    cairo_restore(cr);
}

// ---- the three lands ----

const std::vector<Pt> kForest = {{148, 640}, {138, 540}, {150, 450}, {172, 372}, {205, 318},
                                 {262, 312}, {318, 360}, {372, 410}, {448, 452}, {528, 488},
                                 {590, 530}, {612, 640}};
const std::vector<Pt> kCastle = {{58, 168}, {68, 108}, {116, 52}, {196, 36},  {286, 40},
                                 {362, 52}, {392, 108}, {378, 176}, {338, 226}, {272, 250},
                                 {222, 292}, {160, 300}, {104, 272}, {70, 222}};
const std::vector<Pt> kIce = {{436, 222}, {446, 150}, {484, 96},  {552, 80},  {628, 98},
                              {686, 146}, {742, 204}, {772, 276}, {748, 338}, {680, 350},
                              {600, 340}, {520, 342}, {462, 312}};

void Meadow(cairo_t* cr) {
    Rng rng(5);
    // Darker meadow patches and lighter glades.
    for (int i = 0; i < 26; ++i) {
        const double x = rng.Range(140, 600), y = rng.Range(320, 600);
        EllipsePath(cr, x, y, rng.Range(18, 40), rng.Range(8, 16));
        SetColour(cr, i % 3 ? Hex(0x2f7d2c, 0.28) : Hex(0xb9e67a, 0.25));
        cairo_fill(cr);
    }
    // Grass tufts.
    for (int i = 0; i < 90; ++i) {
        const double x = rng.Range(140, 600), y = rng.Range(325, 600);
        cairo_move_to(cr, x - 3, y - 4);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x + 3, y - 5);
    }
    StrokePath(cr, Hex(0x235f22, 0.55), 1.4);
    // Flowers.
    for (int i = 0; i < 40; ++i) {
        const double x = rng.Range(140, 600), y = rng.Range(330, 600);
        EllipsePath(cr, x, y, 1.8, 1.8);
        SetColour(cr, i % 2 ? Hex(0xfff2a8) : Hex(0xff9fb8));
        cairo_fill(cr);
    }
}

void Stonefield(cairo_t* cr) {
    Rng rng(9);
    // Flagstones and cracks on the castle's plateau.
    for (int i = 0; i < 70; ++i) {
        const double x = rng.Range(60, 400), y = rng.Range(20, 310);
        const double w = rng.Range(10, 22), h = rng.Range(6, 11);
        RoundRectPath(cr, x, y, w, h, 3);
        SetColour(cr, Hex(0xffffff, 0.1));
        cairo_fill_preserve(cr);
        StrokePath(cr, Hex(0x3a2d5c, 0.35), 1.2);
    }
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Range(70, 390), y = rng.Range(30, 300);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Range(-8, 8), y + rng.Range(6, 12));
        cairo_line_to(cr, x + rng.Range(-10, 10), y + rng.Range(14, 22));
    }
    StrokePath(cr, Hex(0x2e2450, 0.45), 1.4);
}

void Snowfield(cairo_t* cr) {
    Rng rng(13);
    // Drifts with blue shadows under their lit crests.
    for (int i = 0; i < 30; ++i) {
        const double x = rng.Range(430, 780), y = rng.Range(80, 350), w = rng.Range(18, 36);
        cairo_move_to(cr, x - w, y);
        cairo_curve_to(cr, x - w / 2, y - 7, x + w / 2, y - 7, x + w, y);
        StrokePath(cr, Hex(0x7fb8dc, 0.6), 2);
        cairo_move_to(cr, x - w * 0.7, y - 3);
        cairo_curve_to(cr, x - w / 3, y - 7, x + w / 3, y - 7, x + w * 0.6, y - 4);
        StrokePath(cr, Hex(0xffffff, 0.9), 1.5);
    }
    for (int i = 0; i < 24; ++i) {
        Twinkle(cr, rng.Range(440, 770), rng.Range(90, 340), rng.Range(2.5, 4.5), 0.9,
                Hex(0xe8fbff));
    }
}

// ---- the trail ----

struct Leg {
    int from;
    double bend;  // sideways pull of the curve, in pixels
    bool sea;
};

// Each leg bends around the badges and landmarks near its straight line.
const Leg kLegs[14] = {{0, -8, false},  {1, 30, false},  {2, 18, false},  {3, -30, false},
                       {4, 16, true},   {5, -14, false}, {6, 22, false},  {7, 12, false},
                       {8, 18, false},  {9, -95, true},  {10, -16, false}, {11, -10, false},
                       {12, 14, false}, {13, 22, false}};

void LegPath(cairo_t* cr, const Leg& leg) {
    const Pt a = Centre(leg.from), b = Centre(leg.from + 1);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    const double nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x + dx / 3 + nx * leg.bend, a.y + dy / 3 + ny * leg.bend,
                   a.x + 2 * dx / 3 + nx * leg.bend, a.y + 2 * dy / 3 + ny * leg.bend, b.x, b.y);
}

void Trail(cairo_t* cr) {
    for (const Leg& leg : kLegs) {
        if (leg.sea) {
            // A boat's wake across the water: white dots with an ink rim.
            LegPath(cr, leg);
            cairo_set_dash(cr, (const double[]){0.1, 11}, 2, 0);
            StrokePath(cr, Hex(0x13305e, 0.7), 8.5);
            LegPath(cr, leg);
            StrokePath(cr, Hex(0xffffff), 5.5);
        } else {
            // A trodden path: cream dashes with an ink rim.
            LegPath(cr, leg);
            cairo_set_dash(cr, (const double[]){9, 7}, 2, 0);
            StrokePath(cr, Alpha(kInk, 0.75), 7.5);
            LegPath(cr, leg);
            StrokePath(cr, Hex(0xfff1c6), 4.5);
        }
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// ---- the places ----

void Badge(cairo_t* cr, int i) {
    const Pt c = Centre(i);
    const Rgba colour = LandColour(LevelTheme(i + 1));
    // A soft shadow on the ground under the badge.
    GroundShadow(cr, c.x + 2, c.y + kBadgeR - 1, kBadgeR, 5, 0.35);
    EllipsePath(cr, c.x, c.y, kBadgeR, kBadgeR);
    PaintPath(cr, Look{Shade(colour, 0.3), Shade(colour, -0.3), kInk, 3}, c.y - kBadgeR,
              c.y + kBadgeR);
    EllipsePath(cr, c.x, c.y, kBadgeR - 4, kBadgeR - 4);
    StrokePath(cr, Hex(0xffffff, 0.55), 1.5);
    Gloss(cr, c.x - 6, c.y - 9, 7, 4, 0.45);
    char number[8];
    std::snprintf(number, sizeof number, "%d", i + 1);
    TextStyle s;
    s.size = i >= 9 ? 17 : 19;
    s.fill = kWhite;
    s.fill2 = Hex(0xe6eeff);
    s.outlineWidth = 2.6;
    s.align = Align::Centre;
    DrawLabel(cr, number, c.x, c.y + s.size * 0.36, s);
}

// ---- furniture ----

void CompassRose(cairo_t* cr, double cx, double cy, double r) {
    EllipsePath(cr, cx, cy, r, r);
    PaintPath(cr, Look{Hex(0xfff3d2, 0.9), Hex(0xe8d3a0, 0.9), kInk, 2.5}, cy - r, cy + r);
    EllipsePath(cr, cx, cy, r - 6, r - 6);
    StrokePath(cr, Hex(0xb3322a, 0.8), 1.5);
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * M_PI / 4);
        const double len = i % 2 ? r * 0.55 : r * 0.88;
        PolygonPath(cr, {{0, -len}, {r * 0.13, 0}, {0, r * 0.13}, {-r * 0.13, 0}});
        PaintPath(cr, i % 2 ? Look{Hex(0xd6e2ff), Hex(0x8aa0d8), kInk, 1.5}
                            : Look{Hex(0xfff07a), Hex(0xe09a1a), kInk, 1.5},
                  -len, 0);
        cairo_restore(cr);
    }
    EllipsePath(cr, cx, cy, 3.5, 3.5);
    PaintPath(cr, MakeLook(Hex(0xe2392f), 1.5), cy - 3.5, cy + 3.5);
    TextStyle n;
    n.size = 13;
    n.align = Align::Centre;
    n.outlineWidth = 2.2;
    DrawLabel(cr, "N", cx, cy - r - 4, n);
}

void GoButton(cairo_t* cr) {
    // The game draws its hover marker on the button's left part, so the label keeps to the
    // right and the left holds the marker's socket with an arrow in it.
    const double x = 702, y = 552, w = 96, h = 46;
    const Rgba green = Hex(0x2f9e5a);
    Panel(cr, x, y, w, h, 20, Hex(0x5fd07f), Hex(0x1f8a45), 3);
    Gloss(cr, x + w * 0.6, y + 12, 24, 6, 0.35);
    const double sx = 700 + kMarkerX, sy = 550 + kMarkerY;
    MarkerSocket(cr, sx, sy, green);
    PolygonPath(cr, {{sx - 7, sy - 3}, {sx, sy - 3}, {sx, sy - 8}, {sx + 8, sy}, {sx, sy + 8},
                     {sx, sy + 3}, {sx - 7, sy + 3}});
    PaintPath(cr, Look{Hex(0xffffff), Hex(0xdfffe8), kInk, 1.5}, sy - 8, sy + 8);
    TextStyle s = Gold(25);
    s.fill = kWhite;
    s.fill2 = Hex(0xe6ffe9);
    s.outlineWidth = 3;
    s.align = Align::Centre;
    DrawLabel(cr, "GO!", 767, 585, s);
}

void LevelMapPicture(Canvas& c) {
    cairo_t* cr = c.cr();
    ChartSea(cr);
    for (const auto* island : {&kForest, &kCastle, &kIce}) Shallows(cr, *island);

    Land(cr, kForest, Hex(0x62b946), Hex(0xffe6a8), 310, 600);
    InsideIsland(cr, kForest, [&] { Meadow(cr); });
    Land(cr, kCastle, Hex(0x9a8fbf), Hex(0xe9dcb8), 24, 300);
    InsideIsland(cr, kCastle, [&] { Stonefield(cr); });
    Land(cr, kIce, Hex(0xeaf7ff), Hex(0xcfe9f6), 80, 350);
    InsideIsland(cr, kIce, [&] { Snowfield(cr); });

    // Landmarks, each in a clear spot of its island, away from the places and the trail.
    for (const Pt& p : std::vector<Pt>{{318, 572}, {372, 470}, {548, 548}, {168, 430},
                                       {288, 404}}) {
        LeafyTree(cr, p.x, p.y, 40, Hex(0x3f8c3b));
    }
    LeafyTree(cr, 520, 528, 34, Hex(0x4f9f3f));
    Castle(cr, 312, 206, 0.26, Hex(0xd1d3de), Hex(0x6b4d8a));
    for (const Pt& p : std::vector<Pt>{{600, 160}, {646, 128}, {706, 204}, {580, 190}})
        Pine(cr, p.x, p.y, 34, Hex(0x2f6b6a), true);
    IceCrag(cr, 614, 250, 56, 38, 3);
    Lighthouse(cr, 742, 318, 0.36);

    Trail(cr);
    for (int i = 0; i < 15; ++i) Badge(cr, i);

    CompassRose(cr, 70, 510, 40);
    Boat(cr, 655, 468, 0.42, 0.06);

    // The title and the Go button (700, 550) - (800, 600).
    Panel(cr, 548, 10, 240, 48, 20, Hex(0x1c2f66, 0.94), Hex(0x0e1838, 0.96), 3);
    DrawLabelInBox(cr, "CHOOSE A LEVEL", 558, 10, 220, 48, Gold(23));
    TextStyle hint;
    hint.size = 14;
    hint.fill = hint.fill2 = kWhite;
    hint.outlineWidth = 2.5;
    hint.outline = Hex(0x0e1838);
    hint.align = Align::Right;
    DrawLabel(cr, "click a place, then GO", 790, 540, hint);
    GoButton(cr);
}

}  // namespace

void DrawLevelMap(Output& out) {
    if (!out.Wants("levelchoose.vmg")) return;
    Canvas c(800, 600);
    LevelMapPicture(c);
    out.Write("levelchoose.vmg", c);
}

void DrawLockedPlace(cairo_t* cr) {
    // A slate disc a little larger than the badge, so nothing of the badge shows around it.
    const double cx = kBadgeX, cy = kBadgeY + 0.5, r = kBadgeR + 2.5;
    GroundShadow(cr, cx + 2, cy + r - 2, r, 4, 0.3);
    EllipsePath(cr, cx, cy, r, r);
    PaintPath(cr, Look{Hex(0x8d93a6), Hex(0x4a5064), kInk, 3}, cy - r, cy + r);
    EllipsePath(cr, cx, cy, r - 4, r - 4);
    StrokePath(cr, Hex(0x2c3042, 0.6), 1.5);
    // The padlock.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 4, 6.5, M_PI, 0);
    cairo_line_to(cr, cx + 6.5, cy);
    cairo_move_to(cr, cx - 6.5, cy);
    cairo_line_to(cr, cx - 6.5, cy - 4);
    StrokePath(cr, kInk, 6);
    cairo_arc(cr, cx, cy - 4, 6.5, M_PI, 0);
    cairo_line_to(cr, cx + 6.5, cy);
    cairo_move_to(cr, cx - 6.5, cy);
    cairo_line_to(cr, cx - 6.5, cy - 4);
    StrokePath(cr, Hex(0xd6dbe6), 3);
    RoundRectPath(cr, cx - 10, cy - 1, 20, 15, 3.5);
    PaintPath(cr, Look{Hex(0xffd75a), Hex(0xd08a16), kInk, 2.2}, cy - 1, cy + 14);
    EllipsePath(cr, cx, cy + 4.5, 2.2, 2.2);
    SetColour(cr, kInk);
    cairo_fill(cr);
    PolygonPath(cr, {{cx - 1.2, cy + 5}, {cx + 1.2, cy + 5}, {cx + 2, cy + 10}, {cx - 2, cy + 10}});
    cairo_fill(cr);
    Gloss(cr, cx - 5, cy + 2, 3.5, 2, 0.6);
    Gloss(cr, cx - 7, cy - 10, 6, 3.5, 0.35);
}

void DrawDonePlaceMark(cairo_t* cr) {
    // A green seal with a tick on the badge's lower right, clear of its number.
    const double cx = kBadgeX + 12, cy = kBadgeY + 13, r = 9;
    EllipsePath(cr, cx, cy, r, r);
    PaintPath(cr, Look{Hex(0x7be07a), Hex(0x1f8a3c), kInk, 2.2}, cy - r, cy + r);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 4.5, cy + 0.5);
        cairo_line_to(cr, cx - 1.2, cy + 4);
        cairo_line_to(cr, cx + 5, cy - 3.5);
        if (pass == 0) {
            StrokePath(cr, kInk, 4.6);
        } else {
            StrokePath(cr, kWhite, 2.2);
        }
    }
    Gloss(cr, cx - 3, cy - 4.5, 3, 1.6, 0.5);
}

void DrawChosenPlaceMarker(cairo_t* cr, int frame) {
    const double t = frame / 10.0;
    const double pulse = 0.5 + 0.5 * std::sin(t * kTau);
    // In this box the badge's centre is at (45, 42): a golden ring hugs its upper left.
    const double cx = 20 + kBadgeX, cy = 20 + kBadgeY;
    const double ring = kBadgeR + 6;
    const double from = M_PI, to = M_PI * 1.46;
    auto arc = [&] {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, ring, from, to);
    };
    arc();
    StrokePath(cr, Hex(0xfff2a8, 0.3 + 0.35 * pulse), 14);
    arc();
    StrokePath(cr, kInk, 8);
    arc();
    StrokePath(cr, Mix(Hex(0xffb21f), Hex(0xfff6c0), pulse), 4.5);
    // A red pennant planted at the badge's upper left, waving over it.
    const double px = 13, top = 2.5 + 1.2 * std::sin(t * kTau);
    cairo_move_to(cr, px, top);
    cairo_line_to(cr, px, 40);
    StrokePath(cr, kInk, 5.5);
    cairo_move_to(cr, px, top);
    cairo_line_to(cr, px, 40);
    StrokePath(cr, Hex(0xa8743f), 2.8);
    const double wave = 2.5 * std::sin(t * kTau * 2);
    cairo_new_path(cr);
    cairo_move_to(cr, px + 1, top + 1);
    cairo_curve_to(cr, px + 10, top - 2 + wave, px + 20, top + 4 - wave, px + 33, top + 8 + wave);
    cairo_curve_to(cr, px + 22, top + 12 - wave, px + 11, top + 17 + wave, px + 1, top + 19);
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xff7a62), Hex(0xc8283a), kInk, 2.2}, top, top + 19);
    // A gold star on the pennant.
    StarPath(cr, px + 10, top + 9.5 + wave * 0.3, 5, 4.5, 2, 0);
    SetColour(cr, Hex(0xffe27a));
    cairo_fill(cr);
    EllipsePath(cr, px, top, 3, 3);
    PaintPath(cr, MakeLook(Hex(0xffd23f), 1.5), top - 3, top + 3);
    Twinkle(cr, 40 + 5 * std::cos(t * kTau), 18 + 3 * std::sin(t * kTau), 3 + 3 * pulse, 0.95,
            Hex(0xfff2a8));
}

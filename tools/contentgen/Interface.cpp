/*
 * Draws the game's interface art into named .vmg canvases through Emit: the bitmap font, the 800 x
 * 600 items sheet, the animated item icons, the shield overlay and two small screen loops. The
 * anonymous helpers draw at fixed positions of the items sheet, and DrawItemsSheet calls them in
 * order, so later pieces paint over earlier ones. DrawIcon is shared by the item animation sheet
 * and the power-up bar badges. Ring shapes use the even-odd fill rule and switch back to winding
 * afterwards.
 */
#include "Interface.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "Effects.h"
#include "LevelMap.h"
#include "Rig.h"
#include "Scenery.h"

namespace {

constexpr double kTau = 2 * M_PI;

// The index of each glyph is its font cell: column n % 13 and row n / 13. For example '0', at
// index 26, lands at column 0, row 2 (x 0, y 40). The 41 glyphs fill four rows of 17 x 20, giving
// the 221 x 80 sheet. The space cell is left blank.
const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :?=,";

// One character centred in a cell by its ink, on a baseline.
void CellGlyph(cairo_t* cr, const std::string& ch, double cellW, double baseline,
               const TextStyle& style) {
    // The font is selected only to measure, inside save and restore, so the caller's font settings
    // are untouched.
    cairo_save(cr);
    cairo_select_font_face(cr, style.condensed ? "DejaVu Sans Condensed" : style.family,
                           CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, ch.c_str(), &ext);
    cairo_restore(cr);
    // Forced to left alignment so the x below is the glyph origin. Subtracting x_bearing centres
    // the ink, not the advance; for example an ink width of 9 and bearing 1 in a 17 cell gives x =
    // 3.
    TextStyle s = style;
    s.align = Align::Left;
    DrawLabel(cr, ch, (cellW - ext.width) / 2 - ext.x_bearing, baseline, s);
}

// ---- the numbered bits of the items sheet ----

void SmallDigits(cairo_t* cr) {
    TextStyle s;
    s.condensed = true;
    s.size = 21;
    s.fill = Hex(0xffffff);
    s.fill2 = Hex(0xffe08a);
    s.outlineWidth = 1.6;
    s.shadow = false;
    // Ten 15 x 30 cells side by side at y 60, each clipped so outlines can't spill into a
    // neighbour.
    for (int d = 0; d < 10; ++d) {
        cairo_save(cr);
        cairo_translate(cr, 15 * d, 60);
        cairo_rectangle(cr, 0, 0, 15, 30);
        cairo_clip(cr);
        CellGlyph(cr, std::string(1, char('0' + d)), 15, 23, s);
        cairo_restore(cr);
    }
}

void LargeDigits(cairo_t* cr) {
    TextStyle s;
    s.size = 84;
    s.fill = Hex(0xfff4b0);
    s.fill2 = Hex(0xff9a1f);
    s.outlineWidth = 4;
    // Ten 50 x 100 cells at y 200, each with its own gloss.
    for (int d = 0; d < 10; ++d) {
        cairo_save(cr);
        cairo_translate(cr, 50 * d, 200);
        cairo_rectangle(cr, 0, 0, 50, 100);
        cairo_clip(cr);
        s.condensed = true;
        CellGlyph(cr, std::string(1, char('0' + d)), 50, 80, s);
        Gloss(cr, 18, 28, 8, 12, 0.35);
        cairo_restore(cr);
    }
}

// A HUD panel: a wooden-framed plaque with a dark window for numbers and round slots for icons.
void HudPlate(cairo_t* cr, double x, double y, double w, double h) {
    // The plaque is inset 2 px inside its box, with a faint inner rim 5 px in.
    RoundRectPath(cr, x + 2, y + 2, w - 4, h - 4, 14);
    FillVertical(cr, Hex(0x3a5bb0), Hex(0x1c2d66), y, y + h, true);
    StrokePath(cr, kInk, 3);
    RoundRectPath(cr, x + 5, y + 5, w - 10, h - 10, 11);
    StrokePath(cr, Hex(0x8fb0ff, 0.6), 1.5);
}

void NumberWindow(cairo_t* cr, double x, double y, double w, double h) {
    RoundRectPath(cr, x, y, w, h, 7);
    FillVertical(cr, Hex(0x0b1330), Hex(0x17224a), y, y + h, true);
    StrokePath(cr, kInk, 2);
    cairo_move_to(cr, x + 6, y + h - 2);
    cairo_line_to(cr, x + w - 6, y + h - 2);
    StrokePath(cr, Hex(0xffffff, 0.25), 1.2);
}

void IconSlot(cairo_t* cr, double cx, double cy, double r) {
    EllipsePath(cr, cx, cy, r, r);
    FillVertical(cr, Hex(0x6d8ee0), Hex(0x2a3f88), cy - r, cy + r, true);
    StrokePath(cr, kInk, 2.5);
}

// The energy bar's tube: its inside stays clear for the fill drawn under it.
void EnergyTube(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    // A radius of half the height gives round ends. Filling both rounded rectangles with even-odd
    // paints only the wall between them.
    RoundRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, (h - 3) / 2);
    RoundRectPath(cr, x + 5, y + 4.5, w - 10, h - 9, (h - 9) / 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, Hex(0xd9e4ff), Hex(0x7f93c9), y, y + h, true);
    // The restore brings back winding here, since save was called before switching to even-odd.
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Starts a fresh path so the outlines don't pick up anything left from the fill.
    cairo_new_path(cr);
    RoundRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, (h - 3) / 2);
    StrokePath(cr, kInk, 2.2);
    RoundRectPath(cr, x + 5, y + 4.5, w - 10, h - 9, (h - 9) / 2);
    StrokePath(cr, kInk, 1.4);
}

// The energy fill, shaped as the inside of the tube: a full bar is drawn one pixel past the
// frame, and a plain rectangle showed at the tube's rounded end.
void EnergyFill(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    // The fill is clipped to a rounded shape 6 px narrower and 4 px shorter than its box, so its
    // right end is round. Called at (375, 30) with 300 x 30, the clip spans x 375-669 and y
    // 29.5-55.5.
    RoundRectPath(cr, x, y - 0.5, w - 6, h - 4, 13);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    FillVertical(cr, Hex(0xff8a7a), Hex(0xd81f3a), y, y + h);
    // A white gloss band from 18% to 40% of the height.
    cairo_rectangle(cr, x, y + h * 0.18, w, h * 0.22);
    SetColour(cr, Alpha(kWhite, 0.45));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The power-up bars (200 x 20): a round badge with the bar's symbol at the left and a tube
// whose inside stays clear for the fill drawn under it.
constexpr double kTubeLeft = 12, kTubeTop = 2.5, kTubeHeight = 15;
constexpr double kTubeInset = 3;  // the tube wall

void TubePath(cairo_t* cr, double x, double y, double w, double inset) {
    // inset shrinks every side: inset 0 on a 200 bar gives a capsule 186.5 x 15 from x + 12, and
    // the wall inset of 3 gives 180.5 x 9 from x + 15. The radius is half the height, so the ends
    // stay round.
    const double h = kTubeHeight - 2 * inset;
    RoundRectPath(cr, x + kTubeLeft + inset, y + kTubeTop + inset, w - kTubeLeft - 1.5 - 2 * inset,
                  h, h / 2);
}

void BarFrame(cairo_t* cr, double x, double y, double w, Icon symbol, const Rgba& badge) {
    cairo_save(cr);
    TubePath(cr, x, y, w, 0);
    // The outer and inner tube under even-odd paint only the 3 px wall.
    TubePath(cr, x, y, w, kTubeInset);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, Hex(0xe4ecff), Hex(0x7f93c9), y + kTubeTop, y + kTubeTop + kTubeHeight, true);
    cairo_restore(cr);
    cairo_new_path(cr);
    TubePath(cr, x, y, w, 0);
    StrokePath(cr, kInk, 2);
    TubePath(cr, x, y, w, kTubeInset);
    StrokePath(cr, kInk, 1.2);
    // The badge sits over the tube's left end.
    EllipsePath(cr, x + 10, y + 10, 9, 9);
    PaintPath(cr, Look{Shade(badge, 0.25), Shade(badge, -0.35), kInk, 1.8}, y + 1, y + 19);
    // The boot's body sits right of its box's middle; centre the body, not the box.
    const bool boot = symbol == Icon::Boot;
    cairo_save(cr);
    cairo_translate(cr, x + 10.5, y + 10);
    cairo_scale(cr, boot ? 0.33 : 0.36, boot ? 0.33 : 0.36);
    // DrawIcon draws in a 50 x 50 cell. After scaling to 0.36 (0.33 for the boot), subtracting 25
    // puts the cell centre on the badge centre. For the boot, 31 is used horizontally so its body
    // is centred instead.
    cairo_translate(cr, boot ? -31 : -25, boot ? -25 : -25);
    DrawIcon(cr, symbol, 0);
    cairo_restore(cr);
}

// A bar's fill, shaped as the inside of its frame's tube so no corner shows past the frame;
// the game cuts it shorter from the right as the power-up runs out.
void BarFill(cairo_t* cr, double x, double y, double w, const Rgba& top, const Rgba& bottom) {
    cairo_save(cr);
    // The clip is 0.6 px wider than the tube's inner edge on every side, so the fill tucks under
    // the wall with no gap.
    TubePath(cr, x, y, w, kTubeInset - 0.6);
    cairo_clip(cr);
    // y0 = y + 4.9 and y1 = y + 15.1, so h is 10.2 and chevrons repeat every 13.26 px.
    const double y0 = y + kTubeTop + kTubeInset - 0.6, y1 = y + kTubeTop + kTubeHeight - kTubeInset + 0.6;
    cairo_rectangle(cr, x, y0, w, y1 - y0);
    FillVertical(cr, top, bottom, y0, y1);
    // Running chevrons and a gloss line.
    const double h = y1 - y0;
    // Chevrons continue past x + w, so the last one covers the right end. They are added to one
    // path and filled together at 25% white.
    for (double cx = x; cx < x + w + h; cx += h * 1.3) {
        PolygonPath(cr, {{cx, y0},
                         {cx + h * 0.45, y0},
                         {cx + h * 0.95, y0 + h / 2},
                         {cx + h * 0.45, y1},
                         {cx, y1},
                         {cx + h * 0.5, y0 + h / 2}});
    }
    SetColour(cr, Alpha(kWhite, 0.25));
    cairo_fill(cr);
    cairo_rectangle(cr, x, y0 + h * 0.15, w, h * 0.25);
    SetColour(cr, Alpha(kWhite, 0.5));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Starfish(cairo_t* cr, double cx, double cy, double r) {
    Glow(cr, cx, cy, r * 1.45, Hex(0xfff2a8, 0.95));
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points starting straight up, alternating between full radius and 0.45 of it to make
        // five arms.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        const double px = cx + std::cos(a) * rr, py = cy + std::sin(a) * rr;
        if (i == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    PaintPath(cr, Look{Hex(0xffe27a), Hex(0xff8a2a), kInk, 2.5}, cy - r, cy + r);
    // A pale dot sits on each arm at 0.45 of the radius.
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        EllipsePath(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, 1.6, 1.6);
    }
    SetColour(cr, Hex(0xfff6d0));
    cairo_fill(cr);
    Gloss(cr, cx - r * 0.2, cy - r * 0.3, r * 0.35, r * 0.2, 0.6);
}

void MousePointer(cairo_t* cr) {
    // The tip is the pointer's hot spot: the top-left pixel of the cell.
    PolygonPath(cr,
                {{1.5, 1.5}, {1.5, 31}, {9.5, 24}, {15, 36}, {21, 33}, {15.5, 21.5}, {26, 21.5}});
    PaintPath(cr, Look{Hex(0xffffff), Hex(0xd6def0), kInk, 2.4}, 1, 36);
    DrawShell(cr, 33, 38, 15, -0.4, Hex(0xffa66e));
}

void BigBanner(cairo_t* cr, double x, double y, double w, double h, const std::string& text,
               const Rgba& colour, const std::string& sub) {
    // The panel is inset 4 px and its colours are derived from colour.
    Panel(cr, x + 4, y + 4, w - 8, h - 8, 22, Shade(colour, 0.15), Shade(colour, -0.35), 4);
    TextStyle s;
    s.size = 50;
    s.fill = Hex(0xfffbe0);
    s.fill2 = Hex(0xffd25a);
    s.outlineWidth = 4;
    // Without a subtitle, the title uses the full height less 20. With one, the title keeps the
    // top 62% and the subtitle takes the band from 60% to 90%.
    DrawLabelInBox(cr, text, x + 14, y + 10, w - 28, sub.empty() ? h - 20 : h * 0.62, s);
    if (!sub.empty()) {
        TextStyle t;
        t.size = 17;
        t.outlineWidth = 2;
        DrawLabelInBox(cr, sub, x + 14, y + h * 0.6, w - 28, h * 0.3, t);
    }
}

void Hourglass(cairo_t* cr, double cx, double cy, double s, double tip) {
    cairo_save(cr);
    // Drawn in a ±16 unit frame, tipped by tip radians and scaled by s about (cx, cy).
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tip);
    cairo_scale(cr, s, s);
    RoundRectPath(cr, -11, -16, 22, 4, 1.5);
    RoundRectPath(cr, -11, 12, 22, 4, 1.5);
    PaintPath(cr, MakeLook(Hex(0x9b6a3a), 1.6), -16, 16);
    cairo_new_path(cr);
    cairo_move_to(cr, -8, -12);
    cairo_line_to(cr, 8, -12);
    cairo_curve_to(cr, 8, -4, 2, -2, 2, 0);
    cairo_curve_to(cr, 2, 2, 8, 4, 8, 12);
    cairo_line_to(cr, -8, 12);
    cairo_curve_to(cr, -8, 4, -2, 2, -2, 0);
    cairo_curve_to(cr, -2, -2, -8, -4, -8, -12);
    cairo_close_path(cr);
    FillVertical(cr, Hex(0xe9f6ff, 0.9), Hex(0xb8dcf0, 0.9), -12, 12, true);
    StrokePath(cr, kInk, 1.6);
    // Sand: a trapezoid draining in the top bulb and a heap in the bottom one.
    PolygonPath(cr, {{-6, -10}, {6, -10}, {1, -2}, {-1, -2}});
    PolygonPath(cr, {{-7, 11}, {7, 11}, {0, 5}});
    SetColour(cr, Hex(0xf2c14e));
    cairo_fill(cr);
    cairo_restore(cr);
}

void TileStrip(cairo_t* cr) {
    // Deep night blue with a wave pattern that repeats every 250 x 20 pixels, so tiles meet
    // without seams on the title screen and in the dimming layer.
    cairo_rectangle(cr, 0, 300, 250, 20);
    SetColour(cr, Hex(0x0d1a3a));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 300, 250, 20);
    cairo_clip(cr);
    for (int row = 0; row < 2; ++row) {
        // Two wave lines, 10 px apart. Each wave has a period of 50, and 250 / 50 = 5 periods, so
        // both ends of the strip match.
        const double y = 305 + row * 10;
        cairo_new_path(cr);
        // The lines run from -25 to 275, past the clipped strip, so no stroke end shows. The
        // second row is shifted by half a period.
        for (double x = -25; x <= 275; x += 1) {
            const double wy = y + 2.2 * std::sin(kTau * (x + row * 25) / 50.0);
            if (x == -25) cairo_move_to(cr, x, wy);
            else cairo_line_to(cr, x, wy);
        }
        StrokePath(cr, Hex(0x1a2e5e), 2);
    }
    cairo_restore(cr);
}

// A small key cap with its name, centred at (cx, y).
void KeyCap(cairo_t* cr, double cx, double y, const std::string& key) {
    TextStyle s;
    s.size = 10;
    s.condensed = true;
    s.outlineWidth = 0;
    s.shadow = false;
    s.fill = s.fill2 = kInk;
    // The cap is the label's width plus 10 px of padding and 15 px tall, centred on cx.
    const double w = LabelWidth(cr, key, s) + 10;
    RoundRectPath(cr, cx - w / 2, y, w, 15, 4);
    FillVertical(cr, Hex(0xffffff), Hex(0xc9d3ea), y, y + 15, true);
    StrokePath(cr, kInk, 1.6);
    s.align = Align::Centre;
    DrawLabel(cr, key, cx, y + 11, s);
}

void PausePicture(cairo_t* cr) {
    // The game draws this at (300, 260) and the hero stands at (370, 290) - (430, 370): the
    // sign is an arch over him, open in the middle, so he stays in view while play waits.
    cairo_save(cr);
    cairo_translate(cr, 0, 320);
    cairo_rectangle(cr, 0, 0, 250, 80);
    cairo_clip(cr);
    auto arch = [&] {
        cairo_new_path(cr);
        RoundRectPath(cr, 3, 3, 194, 90, 14);
        // The outer plaque (to y 93) and the inner opening (to y 107) both reach past the 80-pixel
        // clip. Under even-odd this leaves an arch that is open at the bottom.
        RoundRectPath(cr, 58, 27, 84, 80, 11);
    };
    arch();
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, Hex(0x3a5bb0), Hex(0x1c2d66), 3, 80, true);
    StrokePath(cr, kInk, 3.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    // A faint inner rim, also cut off by the clip.
    RoundRectPath(cr, 6.5, 6.5, 187, 90, 11);
    StrokePath(cr, Hex(0xffffff, 0.3), 1.5);
    Gloss(cr, 60, 9, 40, 3.5, 0.3);
    TextStyle s;
    s.size = 20;
    s.fill = Hex(0xfffbe0);
    s.fill2 = Hex(0xffd25a);
    s.outlineWidth = 3;
    s.align = Align::Centre;
    DrawLabel(cr, "PAUSED", 100, 22.5, s);
    KeyCap(cr, 30, 36, "RETURN");
    KeyCap(cr, 170, 36, "Q");
    TextStyle t;
    t.size = 11;
    t.condensed = true;
    t.outlineWidth = 2;
    t.align = Align::Centre;
    DrawLabel(cr, "play on", 30, 68, t);
    DrawLabel(cr, "menu", 170, 68, t);
    cairo_restore(cr);
}

void TimePanel(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 500, 350);
    HudPlate(cr, 0, 0, 150, 60);
    IconSlot(cr, 25, 30, 23);
    NumberWindow(cr, 35, 9, 86, 38);
    // The colon between minutes and seconds sits in the blank the number leaves.
    EllipsePath(cr, 77.5, 23, 2.2, 2.2);
    EllipsePath(cr, 77.5, 33, 2.2, 2.2);
    SetColour(cr, Hex(0xffe08a));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Sparkles(Canvas& c) {
    for (int m = 0; m < 10; ++m) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        // Ten 100 x 100 sparkle cells, five per row, starting at y 400; for example m = 7 goes to
        // (200, 500).
        cairo_translate(cr, (m % 5) * 100, 400 + (m / 5) * 100);
        cairo_rectangle(cr, 0, 0, 100, 100);
        cairo_clip(cr);
        SparkleFrame(cr, m);
        cairo_restore(cr);
    }
}

}  // namespace

void MarkerSocket(cairo_t* cr, double cx, double cy, const Rgba& button) {
    // A brass-rimmed porthole with dark glass.
    const double r = kMarkerR;
    // A brass ring of radius kMarkerR, with glass 3.5 px smaller shaded from darker versions of
    // button.
    EllipsePath(cr, cx, cy, r, r);
    PaintPath(cr, Look{Hex(0xffe08a), Hex(0xb77a1e), kInk, 2}, cy - r, cy + r);
    EllipsePath(cr, cx, cy, r - 3.5, r - 3.5);
    FillVertical(cr, Shade(button, -0.55), Shade(button, -0.15), cy - r, cy + r, true);
    StrokePath(cr, Alpha(kInk, 0.8), 1.2);
    Gloss(cr, cx - 2.5, cy - 3, 3, 2, 0.5);
}

void DrawIcon(cairo_t* cr, Icon icon, int frame) {
    // frame % 10 makes every icon loop over ten frames, whatever index the caller passes. Each
    // icon is drawn in a 50 x 50 cell centred on (25, 25).
    const double t = (frame % 10) / 10.0;
    const double cx = 25, cy = 25;
    switch (icon) {
        case Icon::Coin: {
            const double turn = std::cos(t * kTau);
            // The coin's width follows |cos|, from 17 at frame 0 down to a 2.5 floor when edge-on,
            // so it never vanishes. A back disc 1.5 px to the right gives it thickness.
            const double rx = std::max(2.5, 17 * std::fabs(turn));
            EllipsePath(cr, cx + 1.5, cy, rx, 17);
            PaintPath(cr, Look{Hex(0xd59a1c), Hex(0x9a6510), kInk, 2.2}, cy - 17, cy + 17);
            EllipsePath(cr, cx, cy, rx, 17);
            PaintPath(cr, Look{Hex(0xfff07a), Hex(0xf0a21e), kInk, 2.2}, cy - 17, cy + 17);
            // The anchor appears only while the face is wide: frame 1 gives rx 13.75 and shows it,
            // frame 2 gives 5.25 and hides it. Scaling x by rx / 17 squeezes the anchor with the
            // face.
            if (rx > 8) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_scale(cr, rx / 17, 1);
                EllipsePath(cr, 0, 0, 11, 11);
                StrokePath(cr, Hex(0xc98414), 1.8);
                // An anchor on the face.
                cairo_move_to(cr, 0, -7);
                cairo_line_to(cr, 0, 7);
                cairo_move_to(cr, -4, -3);
                cairo_line_to(cr, 4, -3);
                cairo_move_to(cr, -6, 3);
                cairo_curve_to(cr, -5, 7, 5, 7, 6, 3);
                StrokePath(cr, Hex(0xb06f0e), 2.2);
                cairo_restore(cr);
            }
            Gloss(cr, cx - rx * 0.35, cy - 8, rx * 0.35, 4, 0.6);
            break;
        }
        case Icon::Life: {
            // A lifebuoy turning slowly.
            EllipsePath(cr, cx, cy, 19, 19);
            EllipsePath(cr, cx, cy, 9, 9);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            FillVertical(cr, Hex(0xffffff), Hex(0xdfe4ee), cy - 19, cy + 19, true);
            cairo_save(cr);
            // cairo_clip takes the ring path still current after the fill, under even-odd, so the
            // red wedges show only on the ring. The wedges turn a quarter turn over the loop.
            cairo_clip(cr);
            for (int q = 0; q < 4; q += 2) {
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, 22, t * kTau / 4 + q * M_PI / 2,
                          t * kTau / 4 + (q + 1) * M_PI / 2);
                cairo_close_path(cr);
            }
            SetColour(cr, Hex(0xe2392f));
            cairo_fill(cr);
            cairo_restore(cr);
            // The restore returned to the even-odd rule set before save, so winding is set back
            // explicitly here.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            EllipsePath(cr, cx, cy, 19, 19);
            StrokePath(cr, kInk, 2.5);
            EllipsePath(cr, cx, cy, 9, 9);
            StrokePath(cr, kInk, 2.5);
            Gloss(cr, cx - 8, cy - 9, 6, 3.5, 0.6);
            break;
        }
        case Icon::Heart: {
            // Beats only in the first half of the loop, peaking near 1.09 at frames 2-3. Frames
            // 5-9 rest at 1.
            const double beat = 1 + 0.1 * std::pow(std::max(0.0, std::sin(t * kTau)), 3);
            cairo_save(cr);
            cairo_translate(cr, cx, cy + 2);
            cairo_scale(cr, beat, beat);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 16);
            cairo_curve_to(cr, -22, 2, -16, -20, 0, -8);
            cairo_curve_to(cr, 16, -20, 22, 2, 0, 16);
            cairo_close_path(cr);
            PaintPath(cr, Look{Hex(0xff7a8a), Hex(0xd01f3c), kInk, 2.4}, -16, 16);
            Gloss(cr, -7, -7, 5, 3.5, 0.7);
            cairo_restore(cr);
            break;
        }
        case Icon::Key: {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // Sways 0.15 radians either side of -0.6.
            cairo_rotate(cr, -0.6 + 0.15 * std::sin(t * kTau));
            EllipsePath(cr, -9, 0, 8, 8);
            EllipsePath(cr, -9, 0, 3.2, 3.2);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            PaintPath(cr, Look{Hex(0xfff07a), Hex(0xe09a1a), kInk, 2.2}, -8, 8);
            // Back to winding so the bit polygon fills normally after the even-odd ring.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            PolygonPath(cr, {{-2, -2.5},
                             {16, -2.5},
                             {16, 2.5},
                             {14, 2.5},
                             {14, 8},
                             {10, 8},
                             {10, 2.5},
                             {7, 2.5},
                             {7, 6},
                             {4, 6},
                             {4, 2.5},
                             {-2, 2.5}});
            PaintPath(cr, Look{Hex(0xfff07a), Hex(0xe09a1a), kInk, 2.2}, -3, 8);
            cairo_restore(cr);
            // A glint slides from x 14 to 32. Its size is 5 * sin(t pi), zero at frame 0.
            Twinkle(cr, 14 + 20 * t, 14, 5 * std::sin(t * M_PI), 0.9, Hex(0xfff2a8));
            break;
        }
        case Icon::Shell: {
            DrawShell(cr, cx, cy + 1, 30, 0.25 * std::sin(t * kTau), Hex(0xffa66e));
            break;
        }
        case Icon::Clock: {
            EllipsePath(cr, cx - 13, cy - 15, 6, 6);
            EllipsePath(cr, cx + 13, cy - 15, 6, 6);
            PaintPath(cr, MakeLook(Hex(0xe2392f), 2), cy - 21, cy - 9);
            EllipsePath(cr, cx, cy + 2, 18, 18);
            PaintPath(cr, Look{Hex(0xffffff), Hex(0xdfe4ee), kInk, 2.6}, cy - 16, cy + 20);
            // Hour dots at 12, 3, 6 and 9.
            for (int h = 0; h < 12; h += 3) {
                const double a = h * kTau / 12;
                EllipsePath(cr, cx + std::sin(a) * 13, cy + 2 - std::cos(a) * 13, 1.4, 1.4);
            }
            SetColour(cr, kInk);
            cairo_fill(cr);
            const double a = t * kTau;
            cairo_move_to(cr, cx, cy + 2);
            cairo_line_to(cr, cx + std::sin(a) * 12, cy + 2 - std::cos(a) * 12);
            cairo_move_to(cr, cx, cy + 2);
            // The minute hand turns once per loop. The hour hand moves 1/12 as fast from a fixed
            // offset of 1 radian.
            cairo_line_to(cr, cx + std::sin(a / 12 + 1) * 8, cy + 2 - std::cos(a / 12 + 1) * 8);
            StrokePath(cr, kInk, 2.4);
            Gloss(cr, cx - 7, cy - 6, 5, 3, 0.5);
            break;
        }
        case Icon::Star: {
            // A fifth of a turn per loop, which returns a five-pointed star to its starting look.
            const double spin = t * kTau / 5;
            Glow(cr, cx, cy, 24, Hex(0xfff2a8, 0.7));
            StarPath(cr, cx, cy, 5, 19, 8.5, spin);
            PaintPath(cr, Look{Hex(0xfff6a0), Hex(0xffa51f), kInk, 2.4}, cy - 19, cy + 19);
            Gloss(cr, cx - 4, cy - 5, 5, 3, 0.7);
            break;
        }
        case Icon::Bolt: {
            // Pulses by 6% twice per loop.
            const double flick = 1 + 0.06 * std::sin(t * kTau * 2);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, flick, flick);
            PolygonPath(cr, {{3, -20}, {-12, 3}, {-1, 3}, {-5, 20}, {12, -4}, {1, -4}});
            PaintPath(cr, Look{Hex(0xb7ffef), Hex(0x14b6a8), kInk, 2.4}, -20, 20);
            cairo_restore(cr);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 6 - i * 2, 18 + i * 7);
                cairo_line_to(cr, 14 - i * 2 - 6 * t, 18 + i * 7);
            }
            StrokePath(cr, Hex(0xffffff, 0.8), 2);
            break;
        }
        case Icon::Boot: {
            // A winged sea boot, stepping out.
            const double bob = 1.5 * std::sin(t * kTau);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, 4 + 3 * i - 4 * t, 30 + 5 * i);
                cairo_line_to(cr, 11 + 2 * i, 30 + 5 * i);
            }
            StrokePath(cr, Hex(0xffffff, 0.85), 2.2);
            cairo_save(cr);
            cairo_translate(cr, 0, bob);
            // The wing at the back of the shaft.
            const double flap = 3 * std::sin(t * kTau * 2);
            cairo_new_path(cr);
            cairo_move_to(cr, 19, 13);
            cairo_curve_to(cr, 12, 4 - flap, 4, 4 - flap, 2, 8 - flap);
            cairo_curve_to(cr, 6, 10 - flap, 6, 11, 4, 14 - flap * 0.5);
            cairo_curve_to(cr, 8, 15, 8, 16, 6, 19);
            cairo_curve_to(cr, 11, 20, 15, 21, 19, 20);
            cairo_close_path(cr);
            PaintPath(cr, Look{Hex(0xffffff), Hex(0xc9d6ee), kInk, 2}, 4, 21);
            cairo_new_path(cr);
            cairo_move_to(cr, 17, 7);
            cairo_line_to(cr, 33, 7);
            cairo_line_to(cr, 33, 26);
            cairo_curve_to(cr, 40, 27, 46, 30, 46, 36);
            cairo_line_to(cr, 46, 40);
            cairo_line_to(cr, 14, 40);
            cairo_line_to(cr, 14, 31);
            cairo_curve_to(cr, 14, 27, 17, 25, 17, 21);
            cairo_close_path(cr);
            PaintPath(cr, Look{Hex(0xff6a4a), Hex(0xc0221f), kInk, 2.4}, 7, 40);
            // Cuff, sole and a bolt on the side.
            RoundRectPath(cr, 15, 5, 20, 7, 2.5);
            PaintPath(cr, Look{Hex(0xffffff), Hex(0xd6def0), kInk, 2}, 5, 12);
            RoundRectPath(cr, 12, 39, 35, 5, 2);
            PaintPath(cr, MakeLook(Hex(0x3b2a2a), 2), 39, 44);
            PolygonPath(cr, {{27, 15}, {21, 25}, {25, 25}, {22, 33}, {30, 22}, {26, 22}});
            PaintPath(cr, Look{Hex(0xfff6a0), Hex(0xffb21f), kInk, 1.2}, 15, 33);
            Gloss(cr, 38, 31, 4, 2.5, 0.6);
            cairo_restore(cr);
            break;
        }
        case Icon::Hourglass:
            Hourglass(cr, cx, cy, 1.2, 0.3 * std::sin(t * kTau));
            break;
        case Icon::Letter: {
            // The letter bobs 2 px, and the seal's gradient limits move with it.
            const double bob = 2 * std::sin(t * kTau);
            RoundRectPath(cr, 7, 12 + bob, 36, 26, 3);
            PaintPath(cr, Look{Hex(0xfff8e6), Hex(0xeadbb6), kInk, 2.2}, 12, 38);
            cairo_move_to(cr, 7, 13 + bob);
            cairo_line_to(cr, 25, 27 + bob);
            cairo_line_to(cr, 43, 13 + bob);
            StrokePath(cr, kInk, 2);
            EllipsePath(cr, 25, 28 + bob, 4.5, 4.5);
            PaintPath(cr, MakeLook(Hex(0xd0302f), 1.6), 23 + bob, 33 + bob);
            break;
        }
        case Icon::Flag: {
            cairo_rectangle(cr, 12, 6, 4, 40);
            PaintPath(cr, MakeLook(Hex(0x9b6a3a), 1.8), 6, 46);
            cairo_new_path(cr);
            // The flag waves 3 px, moving its top and bottom edges opposite each other.
            const double w = 3 * std::sin(t * kTau);
            cairo_move_to(cr, 16, 8);
            cairo_curve_to(cr, 24, 4 + w, 32, 12 - w, 42, 8 + w);
            cairo_line_to(cr, 42, 26 + w);
            cairo_curve_to(cr, 32, 30 - w, 24, 22 + w, 16, 26);
            cairo_close_path(cr);
            PaintPath(cr, Look{Hex(0xfff07a), Hex(0xf0a21e), kInk, 2}, 6, 30);
            EllipsePath(cr, 14, 6, 3.5, 3.5);
            PaintPath(cr, MakeLook(Hex(0xffd23f), 1.5), 2, 10);
            break;
        }
    }
}

void DrawFont(Output& out) {
    Emit(out, "font.vmg", 221, 80, [](Canvas& c) {
        TextStyle s;
        s.size = 15.5;
        s.fill = Hex(0xffffff);
        s.fill2 = Hex(0xe3ecff);
        s.outlineWidth = 1.4;
        s.shadow = false;
        for (int n = 0; n < 41; ++n) {
            if (kGlyphs[n] == ' ') continue;
            cairo_t* cr = c.cr();
            cairo_save(cr);
            cairo_translate(cr, 17 * (n % 13), 20 * (n / 13));
            cairo_rectangle(cr, 0, 0, 17, 20);
            cairo_clip(cr);
            // Wide letters are narrowed to keep their outline inside the 17-pixel cell.
            const double width = LabelWidth(cr, std::string(1, kGlyphs[n]), s);
            // Letters wider than 13.5 px are squeezed about the cell centre, x 8.5; a width of 15
            // scales by 0.9.
            if (width > 13.5) {
                cairo_translate(cr, 8.5, 0);
                cairo_scale(cr, 13.5 / width, 1);
                cairo_translate(cr, -8.5, 0);
            }
            CellGlyph(cr, std::string(1, kGlyphs[n]), 17, 16, s);
            cairo_restore(cr);
        }
    });
}

void DrawItemsSheet(Output& out) {
    Emit(out, "items.vmg", 800, 600, [](Canvas& c) {
        cairo_t* cr = c.cr();
        // Energy frame (drawn at 400,10): a medallion for the heart icon and a tube whose
        // inside stays clear for the fill under it (screen 471..771, 40..70).
        cairo_save(cr);
        RoundRectPath(cr, 4, 18, 60, 28, 10);
        FillVertical(cr, Hex(0x3a5bb0), Hex(0x1c2d66), 18, 46, true);
        StrokePath(cr, kInk, 2.5);
        EnergyTube(cr, 66, 25, 304, 35);
        IconSlot(cr, 83, 30, 26);
        TextStyle label;
        label.condensed = true;
        label.size = 10.5;
        label.outlineWidth = 1.5;
        label.shadow = false;
        DrawLabel(cr, "ENERGY", 9, 36, label);
        cairo_restore(cr);
        // The energy fill is drawn in its own area, right of the frame.
        EnergyFill(cr, 375, 30, 300, 30);
        // Pointer and highlight marker.
        Starfish(cr, 700 + kMarkerX, kMarkerY, kMarkerR);
        SmallDigits(cr);
        // Ammunition, lives and score panels.
        cairo_save(cr);
        cairo_translate(cr, 0, 91);
        HudPlate(cr, 0, 0, 160, 61);
        NumberWindow(cr, 16, 16, 76, 38);
        IconSlot(cr, 123, 34, 24);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 160, 91);
        HudPlate(cr, 0, 0, 120, 61);
        IconSlot(cr, 34, 25, 23);
        NumberWindow(cr, 62, 16, 46, 38);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 280, 91);
        HudPlate(cr, 0, 0, 240, 61);
        IconSlot(cr, 34, 35, 23);
        NumberWindow(cr, 62, 21, 164, 37);
        cairo_restore(cr);
        // Mouse pointer.
        cairo_save(cr);
        cairo_translate(cr, 550, 100);
        cairo_rectangle(cr, 0, 0, 50, 50);
        cairo_clip(cr);
        MousePointer(cr);
        cairo_restore(cr);
        // Invincibility and speed bars: frames with the fill of the row under each.
        BarFrame(cr, 600, 60, 200, Icon::Star, Hex(0xc8283a));
        BarFill(cr, 600, 80, 200, Hex(0xfff6a0), Hex(0xffa51f));
        BarFrame(cr, 600, 100, 200, Icon::Boot, Hex(0x2f6fd0));
        BarFill(cr, 600, 120, 200, Hex(0xa8fff0), Hex(0x14b6a8));
        LargeDigits(cr);
        // Game over.
        cairo_save(cr);
        cairo_rectangle(cr, 500, 200, 300, 150);
        cairo_clip(cr);
        BigBanner(cr, 500, 200, 300, 150, "GAME OVER", Hex(0xc8283a), "press RETURN");
        cairo_restore(cr);
        TileStrip(cr);
        PausePicture(cr);
        TimePanel(cr);
        Sparkles(c);
        cairo_save(cr);
        cairo_translate(cr, 500, 450);
        cairo_rectangle(cr, 0, 0, 50, 50);
        cairo_clip(cr);
        DrawLockedPlace(cr);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, 525, 150);
        cairo_rectangle(cr, 0, 0, 50, 50);
        cairo_clip(cr);
        DrawDonePlaceMark(cr);
        cairo_restore(cr);
        // Time up. The game draws the cell at (250, 210); its picture keeps to the cell's
        // right part so it stands in the middle of the screen, like the game-over cell.
        cairo_save(cr);
        // The clip keeps the time-up cell within 560-800 by 420-600. This trims the banner, which
        // reaches x 802.
        cairo_rectangle(cr, 560, 420, 240, 180);
        cairo_clip(cr);
        BigBanner(cr, 618, 450, 184, 150, "TIME UP!", Hex(0x2b7bd0), "press RETURN");
        // The hourglass is drawn last, over the banner's top edge.
        Hourglass(cr, 710, 448, 1.6, 0.35);
        cairo_restore(cr);
    });
}

void DrawItemsAnim(Output& out) {
    Emit(out, "items_anim.vmg", 500, 300, [](Canvas& c) {
        const Icon rows[6] = {Icon::Coin, Icon::Life,  Icon::Heart,
                              Icon::Key,  Icon::Shell, Icon::Clock};
        for (int row = 0; row < 6; ++row) {
            // Row r holds icon rows[r] in cells r * 10 to r * 10 + 9. DrawIcon takes frame % 10,
            // so each row shows frames 0-9.
            ForCells(c, 50, 50, 10, row * 10, 10, [&](int i) { DrawIcon(c.cr(), rows[row], i); });
        }
    });
}

void DrawShield(Output& out) {
    // Cells 0-5 are drawn behind the hero and 6-9 in front, so the front cells keep to thin
    // rims and sparks.
    Emit(out, "invincible.vmg", 300, 160, [](Canvas& c) {
        // The cells are 60 x 80, the size of a hero cell, so they line up over him.
        ForCells(c, 60, 80, 5, 0, 10, [&](int i) {
            cairo_t* cr = c.cr();
            const double t = i / 10.0;
            const bool front = i >= 6;
            if (!front) {
                EllipsePath(cr, 30, 42, 28, 37);
                FillRadial(cr, Hex(0xfff6c0, 0.05), Hex(0xffd23f, 0.45), 30, 42, 38, true);
                StrokePath(cr, Hex(0xffe27a, 0.9), 2.5);
            } else {
                // Front cells show only a short white arc that moves around the ring as t grows.
                cairo_arc(cr, 30, 42, 27, M_PI * (1.1 + t), M_PI * (1.6 + t));
                StrokePath(cr, Hex(0xffffff, 0.85), 2.5);
            }
            for (int s = 0; s < 3; ++s) {
                const double a = t * kTau + s * kTau / 3;
                // Three stars orbit a 24 x 32 ellipse around the hero, one turn per ten frames.
                const double sx = 30 + 24 * std::cos(a), sy = 42 + 32 * std::sin(a);
                StarPath(cr, sx, sy, 5, 5, 2.2, a);
                PaintPath(cr, Look{Hex(0xfff6a0), Hex(0xffa51f), kInk, 1.2}, sy - 5, sy + 5);
            }
        });
    });
}

void DrawScreenAnims(Output& out) {
    // Loaded at start-up but not drawn by the game: small loops of waves and gulls.
    Emit(out, "screenanims.vmg", 250, 100, [](Canvas& c) {
        ForCells(c, 50, 50, 5, 0, 10, [&](int i) {
            Gull(c.cr(), 25, 25, 14, i * kTau / 10);
        });
    });
    Emit(out, "screenanims2.vmg", 250, 100, [](Canvas& c) {
        ForCells(c, 50, 50, 5, 0, 10, [&](int i) {
            cairo_t* cr = c.cr();
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 30);
            for (double x = 0; x <= 50; x += 2) {
                // A wave line rolls one full phase over the ten cells. The closing points fill the
                // water below it down to the cell's bottom.
                cairo_line_to(cr, x, 30 + 5 * std::sin(x / 8.0 + i * kTau / 10));
            }
            cairo_line_to(cr, 50, 50);
            cairo_line_to(cr, 0, 50);
            cairo_close_path(cr);
            PaintPath(cr, MakeLook(Hex(0x2f8fd8), 2), 25, 50);
        });
    });
}

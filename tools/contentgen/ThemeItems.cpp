// Collectables: each sheet holds its burst (cells 0-19, 100 x 100) and its own strip
// (50 x 50 cells from cell 80).
#include <cmath>
#include <stdexcept>

#include "Effects.h"
#include "Interface.h"
#include "Rig.h"
#include "Scenery.h"
#include "ThemeArt.h"

namespace {

// One full turn in radians. Each animation divides the cell index by 10 before multiplying by
// this, so a sine completes one cycle every ten cells. For example, cell 5 gives sin(0.5 × kTau) =
// 0, halfway through the bob.
constexpr double kTau = 2 * M_PI;

// The two colours of a collectable. `main` paints the item itself, and the burst uses both; the
// portal also uses `accent` for its core and rim.
struct ItemColours {
    Rgba main, accent;
};

// Picks the gem colour by theme: forest, then castle, and any other theme gets the third colour.
Rgba GemColour(const Piece& p) {
    return p.forest() ? Hex(0x2fd46a) : p.castle() ? Hex(0xe2304a) : Hex(0x3fd0ff);
}

// Matches the part name exactly. Any part not listed, such as "item.exit", gets the final default
// pair. That pair is still used, because PaintItemBurst asks for colours for every item.
ItemColours ColoursOf(const Piece& p) {
    const std::string& n = p.part;
    if (n == "item.coin") return {Hex(0xffd23f), Hex(0xfff6a0)};
    if (n == "item.gem") return {GemColour(p), Hex(0xffffff)};
    if (n == "item.fruit")
        return {p.forest()   ? Hex(0xe2392f)
                : p.castle() ? Hex(0x9a1f4a)
                             : Hex(0x4a7bff),
                Hex(0xfff2a8)};
    if (n == "item.pearl") return {Hex(0xf6f2ff), Hex(0xffd6f2)};
    if (n == "item.energy") return {Hex(0xff5a6e), Hex(0xffd0d6)};
    if (n == "item.ammo") return {Hex(0xffa66e), Hex(0xfff0c8)};
    if (n == "item.life") return {Hex(0xe2392f), Hex(0xffffff)};
    if (n == "item.key.gold") return {Hex(0xffd23f), Hex(0xfff6a0)};
    if (n == "item.key.silver") return {Hex(0xd6dbe6), Hex(0xffffff)};
    if (n == "item.speed") return {Hex(0x2fe0c8), Hex(0xd8fff8)};
    if (n == "item.invincibility") return {Hex(0xffc93c), Hex(0xfff6c0)};
    if (n == "item.time") return {Hex(0x7cc6e6), Hex(0xf2c14e)};
    if (n == "item.offer") return {Hex(0xfff3d2), Hex(0xe2392f)};
    if (n == "item.teleporter") return {Hex(0x4a8bff), Hex(0xb8f0ff)};
    if (n == "item.teleporter.exit") return {Hex(0xff8a2a), Hex(0xfff0b0)};
    return {Hex(0xffd23f), Hex(0xffffff)};
}

// The gem bobs by ±2 px over ten cells. Its body is drawn around the origin after moving it to the
// centre of the 50 × 50 cell.
void Gem(cairo_t* cr, const Rgba& c, int f) {
    const double t = f / 10.0;
    const double bob = 2 * std::sin(t * kTau);
    cairo_save(cr);
    cairo_translate(cr, 25, 25 + bob);
    PolygonPath(cr, {{-14, -6}, {-7, -14}, {7, -14}, {14, -6}, {0, 16}});
    // The last two arguments are the shape's vertical extent, from the top at -14 to the tip at
    // 16.
    PaintPath(cr, Look{Shade(c, 0.35), Shade(c, -0.3), kInk, 2.4}, -14, 16);
    // These facet lines run from the girdle and crown corners down to the tip, stroked after the
    // body so they sit on top of its fill.
    cairo_move_to(cr, -14, -6);
    cairo_line_to(cr, 14, -6);
    cairo_move_to(cr, -7, -14);
    cairo_line_to(cr, -4, -6);
    cairo_line_to(cr, 0, 16);
    cairo_move_to(cr, 7, -14);
    cairo_line_to(cr, 4, -6);
    cairo_line_to(cr, 0, 16);
    StrokePath(cr, Alpha(Shade(c, -0.5), 0.8), 1.4);
    // The upper-left facet is filled with translucent white as a fixed highlight.
    PolygonPath(cr, {{-7, -14}, {-4, -6}, {-14, -6}});
    SetColour(cr, Alpha(kWhite, 0.55));
    cairo_fill(cr);
    // The transform is restored before the twinkle, so its position is in cell coordinates and the
    // bob has to be added by hand. The twinkle drifts right from x = 18 to 30.6 by cell 9. Its
    // size, 5·sin(t·π), is 0 at cell 0, peaks at 5 on cell 5, and returns to 0 at cell 10.
    cairo_restore(cr);
    Twinkle(cr, 18 + 14 * t, 14 + bob, 5 * std::sin(t * M_PI), 1, kWhite);
}

// The fruit's shape depends on the theme: castle, ice, or otherwise forest. It bobs by ±2.5 px.
void Fruit(cairo_t* cr, const Piece& p, const Rgba& c, int f) {
    const double t = f / 10.0;
    const double bob = 2.5 * std::sin(t * kTau);
    if (p.castle()) {
        // A pair of cherries on joined stalks.
        cairo_move_to(cr, 25, 8 + bob);
        // Each stalk curve is built twice: first stroked 4 px in ink, then the same curves in
        // green at 2 px. This leaves a dark outline around a green stalk.
        cairo_curve_to(cr, 20, 14 + bob, 16, 20 + bob, 16, 28 + bob);
        cairo_move_to(cr, 25, 8 + bob);
        cairo_curve_to(cr, 28, 14 + bob, 33, 22 + bob, 33, 30 + bob);
        StrokePath(cr, kInk, 4);
        cairo_move_to(cr, 25, 8 + bob);
        cairo_curve_to(cr, 20, 14 + bob, 16, 20 + bob, 16, 28 + bob);
        cairo_move_to(cr, 25, 8 + bob);
        cairo_curve_to(cr, 28, 14 + bob, 33, 22 + bob, 33, 30 + bob);
        StrokePath(cr, Hex(0x4f8a2a), 2);
        // The cherries are painted after the stalks, so they cover the stalk ends.
        for (const Pt& b : {Pt{16, 33}, Pt{33, 35}}) {
            EllipsePath(cr, b.x, b.y + bob, 9, 9);
            PaintPath(cr, MakeLook(c, 2.2), b.y - 9 + bob, b.y + 9 + bob);
            Gloss(cr, b.x - 3, b.y - 3 + bob, 3, 2, 0.8);
        }
    } else if (p.ice()) {
        // A sprig of frosty snowberries.
        cairo_move_to(cr, 25, 10 + bob);
        cairo_line_to(cr, 25, 26 + bob);
        StrokePath(cr, Hex(0x6b4a2a), 2.5);
        PolygonPath(cr, {{25, 12 + bob}, {38, 6 + bob}, {32, 16 + bob}});
        PaintPath(cr, MakeLook(Hex(0x2f8a6a), 1.6), 6 + bob, 16 + bob);
        // The fourth berry, at (24, 24), sits up against the stem and partly behind the lower
        // three, which are drawn after it.
        for (const Pt& b : {Pt{18, 30}, Pt{31, 30}, Pt{25, 38}, Pt{24, 24}}) {
            EllipsePath(cr, b.x, b.y + bob, 7, 7);
            PaintPath(cr, MakeLook(c, 2), b.y - 7 + bob, b.y + 7 + bob);
            Gloss(cr, b.x - 2, b.y - 2 + bob, 2.5, 2, 0.9);
        }
    } else {
        // An apple.
        cairo_new_path(cr);
        cairo_move_to(cr, 25, 16 + bob);
        cairo_curve_to(cr, 8, 6 + bob, 4, 34 + bob, 18, 42 + bob);
        cairo_curve_to(cr, 22, 44 + bob, 28, 44 + bob, 32, 42 + bob);
        cairo_curve_to(cr, 46, 34 + bob, 42, 6 + bob, 25, 16 + bob);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(c, 2.4), 10 + bob, 44 + bob);
        cairo_move_to(cr, 25, 16 + bob);
        cairo_line_to(cr, 26, 7 + bob);
        StrokePath(cr, kInk, 2.5);
        PolygonPath(cr, {{26, 10 + bob}, {36, 4 + bob}, {32, 12 + bob}});
        PaintPath(cr, MakeLook(Hex(0x4fb83a), 1.6), 4 + bob, 12 + bob);
        Gloss(cr, 17, 22 + bob, 4, 5, 0.7);
    }
}

// The clam itself is static; only the twinkle moves. Taking |sin(t·kTau)| keeps the size
// non-negative and makes it pulse twice every ten cells.
void Pearl(cairo_t* cr, const Rgba& c, int f) {
    const double t = f / 10.0;
    // An open clam holding a pearl.
    cairo_new_path(cr);
    // The lower shell is drawn first, then the upper lid above it.
    cairo_move_to(cr, 6, 34);
    cairo_curve_to(cr, 10, 46, 40, 46, 44, 34);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(Hex(0xff9a8a), 2.2), 34, 45);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 32);
    cairo_curve_to(cr, 8, 10, 42, 10, 44, 32);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(Hex(0xffb0a0), 2.2), 12, 32);
    // Four ridges fan out from the hinge at (25, 30) to x = 13.6, 21.2, 28.8 and 36.4 along y =
    // 16. They are stroked together in one call.
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, 25, 30);
        cairo_line_to(cr, 6 + i * 7.6, 16);
    }
    StrokePath(cr, Alpha(Hex(0xd0605a), 0.7), 1.2);
    EllipsePath(cr, 25, 33, 8.5, 8.5);
    // The radial fill is centred up and left of the pearl, at (22, 30), so the white side reads as
    // the lit side.
    FillRadial(cr, kWhite, c, 22, 30, 11, true);
    StrokePath(cr, kInk, 2);
    Gloss(cr, 22, 30, 3, 2.5, 0.9);
    Twinkle(cr, 30, 27, 5 * std::fabs(std::sin(t * kTau)), 1, Hex(0xfff2f8));
}

void ShellBag(cairo_t* cr, int f) {
    const double t = f / 10.0;
    const double bob = 1.5 * std::sin(t * kTau);
    // The two shells are drawn before the bag, so the bag's body overlaps their lower halves.
    DrawShell(cr, 18, 16 + bob, 12, -0.4, Hex(0xffa66e));
    DrawShell(cr, 31, 15 + bob, 12, 0.4, Hex(0xffc08a));
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 20 + bob);
    cairo_line_to(cr, 40, 20 + bob);
    cairo_curve_to(cr, 46, 30 + bob, 44, 44 + bob, 25, 45 + bob);
    cairo_curve_to(cr, 6, 44 + bob, 4, 30 + bob, 10, 20 + bob);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(Hex(0xa8642c), 2.4), 20 + bob, 45 + bob);
    cairo_move_to(cr, 10, 22 + bob);
    cairo_curve_to(cr, 20, 26 + bob, 30, 26 + bob, 40, 22 + bob);
    StrokePath(cr, Hex(0xe8d3a0), 2.5);
    TextStyle s;
    s.size = 11;
    s.outlineWidth = 2;
    s.align = Align::Centre;
    DrawLabel(cr, "x5", 25, 40 + bob, s);
}

// The key spins by squeezing its width by |cos(t·kTau)|. The squeeze is clamped at 0.25 so the key
// never collapses to a line. For example, cells 2 and 3 both give a factor of 0.309.
void KeyItem(cairo_t* cr, const Rgba& c, int f) {
    const double t = f / 10.0;
    const double turn = std::cos(t * kTau);
    cairo_save(cr);
    cairo_translate(cr, 25, 25);
    cairo_scale(cr, std::max(0.25, std::fabs(turn)), 1);
    // Cairo applies the rotation before the scale, so the key, drawn along x, is first stood
    // upright and then narrowed across its width.
    cairo_rotate(cr, -M_PI / 2);
    // The ring and the hole are two circles in one path; the even-odd rule leaves the inner one
    // unfilled. The rule is set back to winding afterwards, so the shaft and any later fills are
    // unaffected.
    EllipsePath(cr, -9, 0, 8, 8);
    EllipsePath(cr, -9, 0, 3.2, 3.2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    PaintPath(cr, Look{Shade(c, 0.35), Shade(c, -0.3), kInk, 2.2}, -8, 8);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The shaft runs from the ring to x = 17 and has two teeth hanging down to y = 8 and y = 6.
    PolygonPath(cr, {{-2, -2.5}, {17, -2.5}, {17, 2.5}, {15, 2.5}, {15, 8}, {11, 8}, {11, 2.5},
                     {8, 2.5}, {8, 6}, {5, 6}, {5, 2.5}, {-2, 2.5}});
    PaintPath(cr, Look{Shade(c, 0.35), Shade(c, -0.3), kInk, 2.2}, -3, 8);
    cairo_restore(cr);
    Twinkle(cr, 30, 12, 5 * std::fabs(std::sin(t * M_PI)), 1, kWhite);
}

// The portal is a glowing disc with three spiral arms. `exitLook` flips the arms' spin direction.
void Portal(cairo_t* cr, const ItemColours& c, int f, bool exitLook) {
    const double t = f / 10.0;
    Glow(cr, 25, 25, 24, Alpha(c.main, 0.7));
    EllipsePath(cr, 25, 25, 20, 20);
    FillRadial(cr, c.accent, Shade(c.main, -0.3), 25, 25, 20, true);
    StrokePath(cr, kInk, 2.5);
    // Spiral arms turning; the exit pad turns the other way.
    const double dir = exitLook ? -1 : 1;
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int k = 0; k <= 16; ++k) {
            // Each arm has 17 points. The radius grows from 2 to 18.8, staying inside the 20-px
            // disc, and the angle turns 0.32 rad per point. The arms are offset by a third of a
            // turn, and the whole spiral makes one full turn over ten cells.
            const double r = 2 + k * 1.05;
            const double a = dir * (t * kTau + arm * kTau / 3 + k * 0.32);
            const double x = 25 + r * std::cos(a), y = 25 + r * std::sin(a);
            // Each arm starts with its own move_to, so the three arms are never joined.
            if (k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        StrokePath(cr, Alpha(kWhite, 0.85), 2.2);
    }
    // The rim is stroked again on top of the arms, so their ends do not cover it.
    EllipsePath(cr, 25, 25, 20, 20);
    StrokePath(cr, Alpha(c.accent, 0.8), 1.5);
}

// A bobbing star sits on the flag icon, and a twinkle's size swings between 2 and 6.
void ExitFlag(cairo_t* cr, int f) {
    const double t = f / 10.0;
    Glow(cr, 25, 25, 24, Hex(0xfff2a8, 0.6));
    DrawIcon(cr, Icon::Flag, f);
    StarPath(cr, 29, 17 + 1.5 * std::sin(t * kTau), 5, 5, 2.3, 0);
    PaintPath(cr, MakeLook(Hex(0xe2392f), 1.2), 12, 22);
    Twinkle(cr, 42, 6, 4 + 2 * std::sin(t * kTau), 1, Hex(0xfff2a8));
}

}  // namespace

// Chooses a painter from the exact part name. The cell number is also the animation frame. Gold
// and silver keys share one drawing and differ only by colour. A part with no match throws, naming
// its entry.
void PaintItem(cairo_t* cr, const Piece& p, int cell) {
    const ItemColours c = ColoursOf(p);
    const std::string& n = p.part;
    if (n == "item.coin") return DrawIcon(cr, Icon::Coin, cell);
    if (n == "item.gem") return Gem(cr, c.main, cell);
    if (n == "item.fruit") return Fruit(cr, p, c.main, cell);
    if (n == "item.pearl") return Pearl(cr, c.main, cell);
    if (n == "item.energy") return DrawIcon(cr, Icon::Heart, cell);
    if (n == "item.ammo") return ShellBag(cr, cell);
    if (n == "item.life") return DrawIcon(cr, Icon::Life, cell);
    if (n == "item.key.gold" || n == "item.key.silver") return KeyItem(cr, c.main, cell);
    if (n == "item.speed") return DrawIcon(cr, Icon::Bolt, cell);
    if (n == "item.invincibility") return DrawIcon(cr, Icon::Star, cell);
    if (n == "item.time") return DrawIcon(cr, Icon::Hourglass, cell);
    if (n == "item.offer") return DrawIcon(cr, Icon::Letter, cell);
    if (n == "item.teleporter") return Portal(cr, c, cell, false);
    if (n == "item.teleporter.exit") return Portal(cr, c, cell, true);
    if (n == "item.exit") return ExitFlag(cr, cell);
    throw std::runtime_error("no painter for " + std::string(p.entry->name));
}

void PaintItemBurst(cairo_t* cr, const Piece& p, int cell) {
    const ItemColours c = ColoursOf(p);
    // Adding the entry id to 400 gives every entry its own burst seed.
    Burst(cr, kBurstCell, cell, kBurstCells, c.main, c.accent, 400 + p.entry->id);
}

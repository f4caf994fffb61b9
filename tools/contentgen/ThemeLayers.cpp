// Parallax pieces and covering pieces of the three themes, and the level background. The
// looks' strips and fills are in ThemeLooks.cpp.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "Scenery.h"
#include "ThemeArt.h"

namespace {

constexpr double kTau = 2 * M_PI;

// Draws `draw` at x, and again one period to either side, so what hangs over an edge of a
// tileable piece comes back in at the other.
template <typename F>
void Wrapped(double period, F draw) {
    for (double shift : {-period, 0.0, period}) draw(shift);
}

// A swaying piece: cells 0-4 lean to the left and back, 5-9 to the right and back; both
// strips start upright, so the spare cell at the end of either strip is upright too.
double SwayOf(int cell) {
    // Splits cells into strips of five. For example, cell 2 gives −sin(2π/5) = −0.951 and cell 7
    // gives +0.951, while cells 0 and 5 give 0.
    const int strip = cell / 5, i = cell % 5;
    const double amount = std::sin(M_PI * i / 5.0);
    return strip == 0 ? -amount : amount;
}

// The sway, from −1 to 1, becomes up to 10 px of lean or flutter.
void NearTree(cairo_t* cr, const Piece& p, int cell) {
    const double sway = SwayOf(cell);
    if (p.forest()) {
        LeafyTree(cr, 100, 318, 190, Hex(0x3f8c3b), 10 * sway);
    } else if (p.castle()) {
        // A banner on a tall pole, its cloth blowing.
        cairo_rectangle(cr, 96, 20, 8, 300);
        PaintPath(cr, MakeLook(p.pal.wood, 2.5), 20, 320);
        EllipsePath(cr, 100, 18, 8, 8);
        PaintPath(cr, MakeLook(Hex(0xffd23f), 2), 10, 26);
        // The offsets grow towards the free edge (×1.4 and ×1.6), so the far end of the cloth
        // moves most while the edge at the pole stays put.
        const double s = 10 * sway;
        cairo_new_path(cr);
        cairo_move_to(cr, 104, 36);
        cairo_curve_to(cr, 130 + s, 30, 150 + s, 44, 180 + s * 1.4, 40);
        cairo_line_to(cr, 176 + s * 1.6, 170);
        cairo_curve_to(cr, 150 + s * 1.2, 150, 130 + s, 178, 104, 160);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(p.pal.accent, 2.5), 30, 180);
        // The emblem's points shift with factors from 0.8 to 1.2, so it follows the cloth
        // underneath it.
        PolygonPath(cr, {{128 + s * 0.8, 120}, {128 + s * 0.8, 84}, {140 + s, 100}, {152 + s, 78},
                         {162 + s * 1.1, 100}, {172 + s * 1.2, 84}, {172 + s * 1.2, 120}});
        PaintPath(cr, MakeLook(Hex(0xffd23f), 2), 78, 120);
    } else {
        Pine(cr, 100, 318, 280, Hex(0x2f6b6a), true, 10 * sway);
    }
}

void FrontGrass(cairo_t* cr, const Piece& p, int cell) {
    const double sway = SwayOf(cell);
    const Rgba base = p.forest() ? Hex(0x2f7a2f) : p.castle() ? Hex(0x4f5a3a) : Hex(0x9fcfe6);
    // The generator is rebuilt from seed 231 on every call, not kept across cells. The Range calls
    // are consumed in order, so inserting or removing one changes every later blade.
    Rng rng(231);
    for (int i = 0; i < 18; ++i) {
        // There are 18 blades, 16 px apart from x = 10 and jittered by ±5, so the last sits near x
        // = 282.
        const double x = 10 + i * 16 + rng.Range(-5, 5);
        const double hgt = rng.Range(60, 115);
        // Part of the bend scales with the sway, from 14 to 24 times it. The ±6 term stays even at
        // sway 0, so the blades never all stand identically.
        const double bend = (14 + rng.Range(0, 10)) * sway + rng.Range(-6, 6);
        cairo_new_path(cr);
        // Each blade has a 12-px base on the bottom edge at y = 120 and tapers to a tip at (x +
        // bend, 120 − hgt).
        cairo_move_to(cr, x - 6, 120);
        cairo_curve_to(cr, x - 4, 120 - hgt * 0.5, x + bend * 0.5, 120 - hgt * 0.8, x + bend,
                       120 - hgt);
        cairo_curve_to(cr, x + bend * 0.4 + 2, 120 - hgt * 0.7, x + 4, 120 - hgt * 0.4, x + 6, 120);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(Shade(base, rng.Range(-0.15, 0.15)), 2), 120 - hgt, 120);
        // On ice, blades 0, 3, … 15 get a twinkle. On castle, blades 2, 7, 12 and 17 get a purple
        // flower.
        if (p.ice() && i % 3 == 0) Twinkle(cr, x + bend, 120 - hgt, 4, 0.9, kWhite);
        if (p.castle() && i % 5 == 2) {
            EllipsePath(cr, x + bend, 120 - hgt, 6, 6);
            PaintPath(cr, MakeLook(Hex(0x9b5ad6), 1.8), 114 - hgt, 126 - hgt);
        }
    }
}

// The frame takes no cell, so it is the same in every cell.
void FrontFrame(cairo_t* cr, const Piece& p) {
    if (p.forest()) {
        // Big leaves reaching in from the top-left corner.
        Rng rng(241);
        for (int i = 0; i < 9; ++i) {
            // Nine leaves fan from angle 0.1 to 1.46 rad. In cairo's downward y that sweeps from
            // along the top edge to almost straight down the left side.
            const double a = 0.1 + i * 0.17;
            const double len = rng.Range(150, 260);
            cairo_save(cr);
            cairo_translate(cr, 0, 0);
            cairo_rotate(cr, a);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, len * 0.3, -40, len * 0.8, -30, len, 0);
            cairo_curve_to(cr, len * 0.8, 30, len * 0.3, 40, 0, 0);
            cairo_close_path(cr);
            PaintPath(cr, MakeLook(Shade(Hex(0x2f7a2f), rng.Range(-0.2, 0.1)), 3), -40, 40);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, len * 0.9, 0);
            StrokePath(cr, Alpha(Hex(0xa6e36a), 0.6), 2);
            cairo_restore(cr);
        }
    } else if (p.castle()) {
        // A heavy chain with a lantern hanging from the top, and a drape in the corner.
        for (int link = 0; link < 14; ++link) {
            // Links alternate between face-on and edge-on.
            const double ry = 8, rx = link % 2 ? 3 : 6, y = link * 14 + 7;
            EllipsePath(cr, 180, y, rx, ry);
            StrokePath(cr, kInk, 5);
            EllipsePath(cr, 180, y, rx, ry);
            StrokePath(cr, p.pal.metal, 2.5);
        }
        // The lantern hangs just below the last link. Its caps at y = 192 and 262 are painted
        // after the glass so they cover its top and bottom edges.
        Glow(cr, 180, 230, 60, Hex(0xffb545, 0.5));
        PolygonPath(cr, {{160, 200}, {200, 200}, {210, 215}, {200, 265}, {160, 265}, {150, 215}});
        PaintPath(cr, Look{Hex(0xfff2a0), Hex(0xffa03a), kInk, 3}, 200, 265);
        cairo_rectangle(cr, 152, 192, 56, 10);
        cairo_rectangle(cr, 152, 262, 56, 10);
        PaintPath(cr, MakeLook(Hex(0x4a4a5a), 2.5), 192, 272);
        // The drape is a curved triangle in the top-left corner, edged along the top with a gold
        // band.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 120, 0);
        cairo_curve_to(cr, 90, 60, 40, 80, 0, 240);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(p.pal.accent, 3), 0, 240);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 120, 0);
        StrokePath(cr, Hex(0xffd23f), 6);
    } else {
        // Icicles hanging from the top edge.
        Rng rng(251);
        cairo_rectangle(cr, 0, 0, 300, 26);
        PaintPath(cr, Look{kWhite, Hex(0xcfe6f5), kInk, 3}, 0, 26);
        // The step to the next icicle is drawn from the generator after each icicle's length and
        // width, so all three share one ordered sequence. Icicles continue until x reaches 300.
        for (double x = 10; x < 300; x += rng.Range(22, 38)) {
            const double len = rng.Range(60, 260);
            const double wdt = rng.Range(10, 20);
            PolygonPath(cr, {{x - wdt / 2, 22}, {x + 2, 22 + len}, {x + wdt / 2, 22}});
            PaintPath(cr, Look{Hex(0xeafaff), Hex(0x7cc6e6), kInk, 2.5}, 22, 22 + len);
            // A highlight line runs down the left of each icicle, stopping at 70% of its length.
            cairo_move_to(cr, x - wdt * 0.2, 26);
            cairo_line_to(cr, x, 22 + len * 0.7);
            StrokePath(cr, Alpha(kWhite, 0.8), 2);
        }
    }
}

// Falling leaves, embers or snowflakes; each loops within the cell over the strip.
void Drift(cairo_t* cr, const Piece& p, int cell) {
    // Seed 261 fixes the seven positions. Each piece swings ±8 px sideways over ten cells. Forest
    // leaves turn a full turn per ten cells; embers and snowflakes turn half as fast.
    const double t = cell / 10.0;
    Rng rng(261);
    for (int i = 0; i < 7; ++i) {
        const double x = rng.Range(20, 180), y = rng.Range(20, 180);
        const double spin = t * kTau + i;
        const double dx = 8 * std::sin(t * kTau + i);
        cairo_save(cr);
        cairo_translate(cr, x + dx, y);
        cairo_rotate(cr, spin * (p.forest() ? 1 : 0.5));
        if (p.forest()) {
            // Flattening the leaf by |cos(spin)|, between half and full height, makes it look as
            // if it tumbles.
            cairo_scale(cr, 1, 0.5 + 0.5 * std::fabs(std::cos(spin)));
            cairo_new_path(cr);
            cairo_move_to(cr, -9, 0);
            cairo_curve_to(cr, -4, -7, 4, -7, 9, 0);
            cairo_curve_to(cr, 4, 7, -4, 7, -9, 0);
            cairo_close_path(cr);
            PaintPath(cr, MakeLook(i % 2 ? Hex(0xf0a21e) : Hex(0xd9602a), 1.5), -7, 7);
        } else if (p.castle()) {
            Glow(cr, 0, 0, 8, Hex(0xffb545, 0.7));
            EllipsePath(cr, 0, 0, 2.5, 2.5);
            SetColour(cr, Hex(0xfff2a0));
            cairo_fill(cr);
        } else {
            // The snowflake size cycles 4, 6.5 and 9 with the index.
            Snowflake(cr, 4 + (i % 3) * 2.5, i);
        }
        cairo_restore(cr);
    }
}

void SkyLight(cairo_t* cr, const Piece& p) {
    if (p.forest()) {
        Sun(cr, 100, 100, 30, Hex(0xffd34f));
    } else if (p.castle()) {
        Moon(cr, 100, 100, 32);
        Stars(cr, 200, 200, 6, 271);
    } else {
        // A pale polar sun with its ring of light.
        Glow(cr, 100, 100, 98, Hex(0xffffff, 0.5));
        cairo_arc(cr, 100, 100, 62, 0, 2 * M_PI);
        StrokePath(cr, Hex(0xffffff, 0.35), 3);
        EllipsePath(cr, 100, 100, 26, 26);
        // The gradient's centre is set up and left of the disc, at (92, 92), making a highlight on
        // that side.
        FillRadial(cr, Hex(0xffffff), Hex(0xfff6c8), 92, 92, 30);
    }
}

void SkyCloud(cairo_t* cr, const Piece& p) {
    const Rgba tint = p.forest() ? kWhite : p.castle() ? Hex(0xe8c8e0) : Hex(0xeaf6ff);
    Cloud(cr, 150, 68, 1.5, 1, tint);
}

void CoverBush(cairo_t* cr, const Piece& p) {
    // The hedge's five overlapping ellipses are collected into one path and painted with
    // PaintUnion. The planter and its rim are drawn afterwards, so they cover the hedge's lower
    // edge.
    if (p.castle()) {
        // A trimmed hedge in a stone planter.
        cairo_new_path(cr);
        for (int i = 0; i < 5; ++i) EllipsePath(cr, 30 + i * 35, 55, 30, 28);
        PaintUnion(cr, Look{Hex(0x4f8a4a), Hex(0x2f5a32), kInk, 2.5}, 25, 85);
        cairo_rectangle(cr, 4, 78, 192, 40);
        PaintPath(cr, MakeLook(p.pal.ground, 2.5), 78, 118);
        cairo_rectangle(cr, 0, 74, 200, 10);
        PaintPath(cr, MakeLook(p.pal.topLight, 2.5), 74, 84);
    } else if (p.ice()) {
        // The snow mound, four ellipses plus a base strip, goes through one PaintUnion call. The
        // ink lines after it sit on top of the snow.
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) EllipsePath(cr, 35 + i * 43, 86, 40, 30);
        cairo_rectangle(cr, 0, 90, 200, 30);
        PaintUnion(cr, Look{kWhite, Hex(0xc6e2f4), kInk, 2.5}, 56, 120);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 40 + i * 60, 70);
            cairo_line_to(cr, 30 + i * 60, 40);
            cairo_move_to(cr, 35 + i * 60, 55);
            cairo_line_to(cr, 22 + i * 60, 50);
        }
        StrokePath(cr, kInk, 4);
        for (int i = 0; i < 4; ++i) Gloss(cr, 30 + i * 43, 70, 12, 5, 0.7);
    } else {
        cairo_new_path(cr);
        // Six blobs and a base strip make the bush, shaded from the theme's near colour. Nine
        // berries are then placed from seed 281.
        for (const Pt& b : std::vector<Pt>{{30, 84}, {70, 62}, {110, 52}, {150, 66}, {180, 88},
                                           {100, 90}}) {
            EllipsePath(cr, b.x, b.y, 36, 32);
        }
        cairo_rectangle(cr, 0, 100, 200, 20);
        PaintUnion(cr, Look{Shade(p.pal.near, 0.15), Shade(p.pal.near, -0.3), kInk, 2.5}, 20, 120);
        Rng rng(281);
        for (int i = 0; i < 9; ++i) {
            const double bx = rng.Range(20, 180), by = rng.Range(40, 100);
            EllipsePath(cr, bx, by, 4, 4);
            PaintPath(cr, MakeLook(Hex(0xe2392f), 1.2), by - 4, by + 4);
        }
    }
}

void CoverFence(cairo_t* cr, const Piece& p) {
    if (p.castle()) {
        cairo_rectangle(cr, 0, 20, 200, 6);
        cairo_rectangle(cr, 0, 60, 200, 6);
        PaintPath(cr, MakeLook(Hex(0x4a4a5a), 2), 20, 66);
        // There are ten railings, at x = 10 to 190, each with a spear tip. All of them share one
        // path and one paint call.
        for (double x = 10; x < 200; x += 20) {
            cairo_rectangle(cr, x - 2.5, 14, 5, 66);
            PolygonPath(cr, {{x - 5, 16}, {x, 2}, {x + 5, 16}});
        }
        PaintPath(cr, MakeLook(Hex(0x5a5a6e), 2), 2, 80);
    } else {
        // Five pickets stand at x = 12, 56, 100, 144 and 188. The rails are painted after them, so
        // they cross in front.
        for (double x = 12; x < 200; x += 44) {
            PolygonPath(cr, {{x - 9, 80}, {x - 9, 16}, {x, 6}, {x + 9, 16}, {x + 9, 80}});
        }
        PaintPath(cr, MakeLook(p.pal.wood, 2.5), 6, 80);
        cairo_rectangle(cr, 0, 28, 200, 10);
        cairo_rectangle(cr, 0, 56, 200, 10);
        PaintPath(cr, MakeLook(Shade(p.pal.wood, -0.1), 2.2), 28, 66);
        // On ice, a cap sits on each picket top and a strip covers y = 23 to 29. Both are painted
        // as one union.
        if (p.ice()) {
            for (double x = 12; x < 200; x += 44) {
                EllipsePath(cr, x, 10, 11, 6);
            }
            cairo_rectangle(cr, 0, 23, 200, 6);
            PaintUnion(cr, Look{kWhite, Hex(0xd6ebf8), kInk, 2}, 4, 29);
        }
    }
}

}  // namespace

void PaintLayer(cairo_t* cr, const Piece& p, int cell) {
    // A piece that PaintLook reports as handled never reaches the painters below, so a name served
    // by a look cannot be drawn here. Any other unmatched piece throws, naming its entry.
    if (PaintLook(cr, p)) return;
    if (p.Is("sky.light")) return SkyLight(cr, p);
    if (p.Is("sky.cloud")) return SkyCloud(cr, p);
    if (p.Is("near.tree")) return NearTree(cr, p, cell);
    if (p.Is("front.grass")) return FrontGrass(cr, p, cell);
    if (p.Is("front.frame")) return FrontFrame(cr, p);
    if (p.Is("drift")) return Drift(cr, p, cell);
    if (p.Is("cover.bush")) return CoverBush(cr, p);
    if (p.Is("cover.fence")) return CoverFence(cr, p);
    throw std::runtime_error("no painter for " + std::string(p.entry->name));
}

// The background is 800 × 600. The theme string is matched exactly, and any theme other than
// "castle" or "ice" gets the two white clouds.
void PaintLevelBackground(cairo_t* cr, const std::string& theme) {
    const Palette pal = ThemePalette(theme);
    // Only the sky and the far distance: the parallax layers bring the land.
    Sky(cr, 800, 600, pal.skyTop, pal.skyBottom);
    if (theme == "castle") {
        Stars(cr, 800, 260, 50, 301);
    } else if (theme == "ice") {
        // A clear polar day: deep blue overhead, pale at the horizon, thin high wisps.
        cairo_rectangle(cr, 0, 0, 800, 600);
        // On ice, this gradient covers the whole canvas, hiding what Sky painted.
        FillVertical(cr, Hex(0x2f7fd0), Hex(0xdff6ff), 0, 600);
        for (const Pt& c : {Pt{140, 120}, Pt{470, 70}, Pt{690, 170}}) {
            cairo_save(cr);
            cairo_translate(cr, c.x, c.y);
            // Scaling by 3 across and 0.5 down stretches the round glow of radius 40 into a wisp
            // about 240 px wide and 40 px tall.
            cairo_scale(cr, 3, 0.5);
            Glow(cr, 0, 0, 40, Hex(0xffffff, 0.45));
            cairo_restore(cr);
        }
    } else {
        Cloud(cr, 150, 140, 1.2, 0.7);
        Cloud(cr, 600, 90, 0.9, 0.6);
    }
    // The distant hills take the far colour blended towards the sky's bottom colour with weight
    // 0.45, so they fade into the horizon.
    Hills(cr, 800, 470, 600, 24, 800, Mix(pal.far, pal.skyBottom, 0.45), 303, false);
}

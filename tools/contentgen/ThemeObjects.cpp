// Level objects of the three themes: ground, platforms, walls, doors, containers, save points,
// springboards, ladders, crumbling ledges, pulsing platforms and decorations.
//
// The hero's feet and walking enemies rest 15 pixels below an object's top edge, so every
// walkable piece draws its surface line about 13 pixels down, with grass, snow or stone
// trim rising above it.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "Rig.h"
#include "Scenery.h"
#include "ThemeArt.h"

namespace {

// Paints the level objects of the forest, castle and ice themes onto a cairo context in cell-local
// pixels, with y growing downwards. PaintLevelObject, at the end, matches the piece's name and
// calls one painter. For strip entries it passes the cell index and the strip length, so a painter
// can draw one frame of a crack, an opening or a pulse. Each painter branches on p.forest(),
// p.castle() and p.ice(). Platform builds a ledge from Body (the fill below the surface) and
// Surface (the trim on top). CrumblyLedge and Crumble reuse Platform with the same size and seed,
// so the crumble frames start from the intact ledge. Random detail comes from Rng objects seeded
// with constants or positions, never from the clock.
constexpr double kTau = 2 * M_PI;
// A walkable top sits 13 px below the cell's top edge, so the trim above it stays inside the cell.
constexpr double kSurface = 13;  // the walkable line inside a walkable cell

// ---- surfaces and bodies ----

// The body of the ground below the surface: earth, bricks or ice. `period` divides the width
// of every tileable piece so pieces laid side by side continue the pattern.
void Body(cairo_t* cr, const Piece& p, double x, double y, double w, double h, uint32_t seed) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip_preserve(cr);
    // The gradient is at least 60 px tall, so a shallow body only shows the lighter upper part of
    // the ramp instead of the full light-to-dark range.
    FillVertical(cr, p.pal.ground, p.pal.groundDark, y, y + std::max(h, 60.0));
    const double period = 100;
    // One 100 px tile per pass. The last tile may run past x + w; the clip set above hides that
    // part.
    for (double tx = x; tx < x + w; tx += period) {
        // The seed alternates every tile: tx - x = 0 gives seed, 100 gives seed + 1, 200 gives
        // seed again. The random detail therefore repeats every 200 px, so pieces whose widths are
        // multiples of 200 join seamlessly.
        Rng rng(seed + static_cast<uint32_t>(std::fmod(tx - x, 200.0) / period));
        if (p.castle()) {
            // Bricks in rows of 20, joints staggered every other row.
            for (double by = y + 4; by < y + h; by += 20) {
                // Rows start 4 px below the top. by = y + 4 gives row 0 and y + 24 gives row 1, so
                // odd rows shift their vertical joints by 25 px and form a running bond.
                const int row = static_cast<int>((by - y) / 20);
                cairo_move_to(cr, tx, by);
                cairo_line_to(cr, tx + period, by);
                for (double bx = tx + (row % 2 ? 25 : 0); bx < tx + period; bx += 50) {
                    cairo_move_to(cr, bx, by);
                    cairo_line_to(cr, bx, by + 20);
                }
            }
            // All the mortar lines of this tile are collected first, then stroked once.
            StrokePath(cr, Alpha(Shade(p.pal.groundDark, -0.35), 0.8), 2);
            for (int i = 0; i < 4; ++i) {
                // Four light highlight slivers per tile, kept 8 px away from the top and bottom of
                // the body.
                const double bx = tx + rng.Range(5, 85), by = y + rng.Range(8, h - 8);
                cairo_rectangle(cr, bx, by, rng.Range(8, 18), 3);
                SetColour(cr, Alpha(p.pal.topLight, 0.35));
                cairo_fill(cr);
            }
        } else if (p.ice()) {
            // Three crack pairs per tile: a white streak rising to the right and a shorter dark
            // line leaving from near its foot.
            for (int i = 0; i < 3; ++i) {
                const double bx = tx + rng.Range(5, 80), by = y + rng.Range(10, h - 5);
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + rng.Range(10, 25), by - rng.Range(8, 18));
                StrokePath(cr, Alpha(kWhite, 0.55), 2.5);
                cairo_move_to(cr, bx + 4, by + 6);
                cairo_line_to(cr, bx + rng.Range(8, 16), by + rng.Range(-4, 4));
                StrokePath(cr, Alpha(p.pal.groundDark, 0.5), 1.5);
            }
            // Three white speckles per tile, placed anywhere across its 100 px.
            for (int i = 0; i < 3; ++i) {
                EllipsePath(cr, tx + rng.Range(5, 95), y + rng.Range(10, h - 5), 2.5, 2.5);
                SetColour(cr, Alpha(kWhite, 0.5));
                cairo_fill(cr);
            }
        } else {
            // Earth with pebbles and roots.
            for (int i = 0; i < 5; ++i) {
                const double bx = tx + rng.Range(6, 94), by = y + rng.Range(10, h - 6);
                const double r = rng.Range(3, 6);
                EllipsePath(cr, bx, by, r * 1.3, r);
                PaintPath(cr, MakeLook(Hex(0xb58a5e), 1.5), by - r, by + r);
            }
            // Two roots per tile hang from just under the surface and curve down about 22 px.
            for (int i = 0; i < 2; ++i) {
                const double bx = tx + rng.Range(10, 90), by = y + rng.Range(4, 12);
                cairo_move_to(cr, bx, by);
                cairo_curve_to(cr, bx + 6, by + 8, bx - 4, by + 14, bx + 3, by + 22);
                StrokePath(cr, Alpha(p.pal.groundDark, 0.8), 2.5);
            }
        }
    }
    cairo_restore(cr);
    // cairo_restore does not restore the current path, so the path is cleared here and the caller
    // starts with an empty one.
    cairo_new_path(cr);
}

// The walkable trim along the top of a piece from x to x + w, surface line at y. Periodic
// every 50 pixels so tileable pieces join.
void Surface(cairo_t* cr, const Piece& p, double x, double y, double w, bool roundEnds) {
    cairo_save(cr);
    cairo_new_path(cr);
    if (p.castle()) {
        // The castle band runs from 3 px above the surface line to 10 px below it. roundEnds gives
        // it 5 px corners for free-standing ledges; tileable ground keeps square ends.
        RoundRectPath(cr, x, y - 3, w, 13, roundEnds ? 5 : 0);
        PaintPath(cr, Look{p.pal.topLight, p.pal.top, kInk, 2.5}, y - 3, y + 10);
        // Joints fall every 50 px from x + 50. The -1 keeps a joint off the right edge, where the
        // next piece's left edge already gives the seam.
        for (double sx = x + 50; sx < x + w - 1; sx += 50) {
            cairo_move_to(cr, sx, y - 2);
            cairo_line_to(cr, sx, y + 9);
        }
        StrokePath(cr, Alpha(kInk, 0.6), 1.5);
        // The highlight is inset 6 px at each rounded end so it stays inside the corners.
        cairo_move_to(cr, x + (roundEnds ? 6 : 0), y);
        cairo_line_to(cr, x + w - (roundEnds ? 6 : 0), y);
        StrokePath(cr, Alpha(kWhite, 0.6), 1.5);
    } else if (p.ice()) {
        // Pillows of snow, slightly overhanging.
        cairo_new_path(cr);
        cairo_move_to(cr, x, y + 9);
        // Each top scallop is 25 px wide and bulges up to about 9 px above the line. The loop adds
        // scallops until it reaches x + w, so a width that is not a multiple of 25 ends on a
        // scallop that overshoots.
        for (double sx = x; sx < x + w - 0.1; sx += 25) {
            cairo_curve_to(cr, sx + 4, y - 9, sx + 21, y - 9, sx + 25, y + 1);
        }
        // The lower edge walks back from the right end in 25 px scallops that sag to y + 14. This
        // makes the overhang below the line before the path closes at the starting point.
        for (double sx = x + w; sx > x + 0.1; sx -= 25) {
            cairo_curve_to(cr, sx - 6, y + 14, sx - 19, y + 14, sx - 25, y + 9);
        }
        cairo_close_path(cr);
        PaintPath(cr, Look{kWhite, Hex(0xd3ebfa), kInk, 2.5}, y - 8, y + 12);
        for (double sx = x + 8; sx < x + w; sx += 50) {
            // One gloss spot per 50 px, near the left of each pair of scallops.
            Gloss(cr, sx + 6, y - 3, 6, 2, 0.8);
        }
    } else {
        // Grass: a band with a scalloped lower edge and blades above the line.
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - 2);
        cairo_line_to(cr, x + w, y - 2);
        // The lower edge goes right to left in 12.5 px scallops. Each dips to y + 13 and rises to
        // y + 6, forming the band's scalloped hem.
        for (double sx = x + w; sx > x + 0.1; sx -= 12.5) {
            cairo_curve_to(cr, sx - 2, y + 13, sx - 10.5, y + 13, sx - 12.5, y + 6);
        }
        cairo_close_path(cr);
        PaintPath(cr, Look{p.pal.topLight, p.pal.top, kInk, 2.2}, y - 2, y + 12);
        for (double sx = x; sx < x + w - 0.1; sx += 50) {
            // The seed depends only on the block's offset modulo 100: offset 0 gives 7, 50 gives
            // 57, and 100 gives 7 again. Blade tufts therefore repeat every 100 px and line up
            // across adjoining pieces.
            Rng rng(static_cast<uint32_t>(std::fmod(sx - x, 100.0)) + 7);
            for (int b = 0; b < 5; ++b) {
                // Five blades per 50 px block, about 9 px apart from sx + 4, each jittered by up
                // to 2 px. Heights range from 6 to 11 px and tips lean up to 3 px.
                const double bx = sx + 4 + b * 9 + rng.Range(-2, 2);
                const double bh = rng.Range(6, 11);
                const double lean = rng.Range(-3, 3);
                PolygonPath(cr, {{bx - 2.5, y}, {bx + lean, y - bh}, {bx + 2.5, y}});
                PaintPath(cr, Look{p.pal.topLight, p.pal.top, kInk, 1.5}, y - bh, y);
            }
        }
        // Cover the blades' feet with the band's colour again.
        cairo_rectangle(cr, x + (roundEnds ? 3 : 0), y - 1, w - (roundEnds ? 6 : 0), 4);
        SetColour(cr, Mix(p.pal.topLight, p.pal.top, 0.2));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A floating ledge with rounded ends.
void Platform(cairo_t* cr, const Piece& p, double w, double h, uint32_t seed) {
    // Every platform places its walkable line at kSurface, whatever its height.
    const double top = kSurface;
    cairo_save(cr);
    if (p.ice()) {
        // An ice slab with icicles below.
        // Short enough to stay inside the cell.
        for (double ix = 12; ix < w - 8; ix += 22) {
            // Lengths vary from 5 to 11 px. For example, ix = 12 gives fmod(87.6, 6) = 3.6, a
            // length of 8.6. With h = 40 the tip then reaches 35.6, inside the cell.
            const double len = 5 + std::fmod(ix * 7.3, 6.0);
            PolygonPath(cr, {{ix - 4, h - 13}, {ix, h - 13 + len}, {ix + 4, h - 13}});
            PaintPath(cr, Look{kWhite, p.pal.ground, kInk, 1.5}, h - 13, h - 1);
        }
        // The ice slab stops 10 px above the bottom to leave room for the icicles. The castle slab
        // below stops only 4 px above the bottom.
        RoundRectPath(cr, 2, top, w - 4, h - top - 10, 8);
    } else if (p.castle()) {
        RoundRectPath(cr, 2, top, w - 4, h - top - 4, 4);
    } else {
        // A clod of earth, rounder underneath, with a root or two.
        cairo_new_path(cr);
        // The clod is flat along the surface line. Its sides curve in to a flat bottom between 40%
        // and 60% of the width.
        cairo_move_to(cr, 3, top);
        cairo_line_to(cr, w - 3, top);
        cairo_curve_to(cr, w, top + 10, w - 10, h - 2, w * 0.6, h - 3);
        cairo_line_to(cr, w * 0.4, h - 3);
        cairo_curve_to(cr, 10, h - 2, 0, top + 10, 3, top);
        cairo_close_path(cr);
    }
    // cairo_clip consumes the current path, so the outline is copied first. The nested save and
    // restore confine the clip to Body. The copy is then appended again, stroked over the body,
    // and freed.
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    Body(cr, p, 0, top, w, h - top, seed);
    cairo_restore(cr);
    cairo_append_path(cr, outline);
    StrokePath(cr, kInk, 2.5);
    cairo_path_destroy(outline);
    // The trim comes last, inset 1 px per side, so it covers the top of the outline stroke.
    Surface(cr, p, 1, top, w - 2, true);
    cairo_restore(cr);
}

// Draws a fixed 120 px moving platform: a log raft, a lift hanging from chains, or an ice floe.
// Only the floe gets Surface trim; the raft and the lift carry their own top.
void MovingPlatform(cairo_t* cr, const Piece& p) {
    const double w = 120, top = kSurface;
    if (p.forest()) {
        // A raft of logs bound with rope.
        for (int i = 0; i < 5; ++i) {
            // Five 22 px logs spaced 22.4 px apart, from x = 4 to about 115.6.
            const double lx = 4 + i * 22.4;
            RoundRectPath(cr, lx, top - 1, 22, 24, 10);
            PaintPath(cr, MakeLook(p.pal.wood, 2), top, top + 24);
            EllipsePath(cr, lx + 11, top + 4, 5, 2.5);
            SetColour(cr, Shade(p.pal.wood, 0.35));
            cairo_fill(cr);
        }
        // Two rope lashings cross all the logs, near each end.
        for (double rx : {18.0, 100.0}) {
            cairo_rectangle(cr, rx, top + 2, 6, 20);
            PaintPath(cr, MakeLook(Hex(0xe8d3a0), 1.5), top, top + 22);
        }
    } else if (p.castle()) {
        // An iron-bound lift hung from chains.
        for (double cx : {16.0, 104.0}) {
            // Chain links are 6 px apart from the cell top down to the surface line: cy = 0, 6 and
            // 12, three links per chain.
            for (double cy = 0; cy < top; cy += 6) {
                EllipsePath(cr, cx, cy + 3, 2.5, 3.5);
                StrokePath(cr, kInk, 1.8);
            }
        }
        RoundRectPath(cr, 2, top - 2, w - 4, 22, 4);
        PaintPath(cr, MakeLook(p.pal.wood, 2.5), top, top + 20);
        // Three iron straps, at the left end, the middle and the right end of the lift.
        for (double bx : {8.0, 56.0, 104.0}) {
            cairo_rectangle(cr, bx, top - 2, 8, 22);
            PaintPath(cr, MakeLook(p.pal.metal, 2), top, top + 20);
            EllipsePath(cr, bx + 4, top + 9, 1.6, 1.6);
            SetColour(cr, kInk);
            cairo_fill(cr);
        }
    } else {
        // A drifting floe.
        cairo_new_path(cr);
        // A trapezoid that narrows towards a bottom at y = 36. Its top edge sits 2 px below the
        // surface, where the snow trim covers it.
        cairo_move_to(cr, 4, top + 2);
        cairo_line_to(cr, w - 4, top + 2);
        cairo_line_to(cr, w - 14, 36);
        cairo_line_to(cr, 18, 36);
        cairo_close_path(cr);
        PaintPath(cr, Look{Hex(0xcdeefc), p.pal.ground, kInk, 2.5}, top, 38);
        Surface(cr, p, 2, top, w - 4, true);
    }
}

// A wall: a palisade of logs, a stone pillar or a column of ice. Tileable upwards.
void Wall(cairo_t* cr, const Piece& p, double h) {
    // Draws a wall column 60 px wide and h px tall.
    const double w = 60;
    if (p.forest()) {
        for (int i = 0; i < 3; ++i) {
            const double lx = 2 + i * 19;
            cairo_rectangle(cr, lx, 0, 18, h);
            PaintPath(cr, MakeLook(Shade(p.pal.wood, i == 1 ? 0.08 : 0), 2), 0, h);
            // Each log's knots start at a different height (20, 33, 46) and then repeat every 50
            // px, so the three logs do not show a level row of knots.
            for (double ky = 20 + i * 13; ky < h; ky += 50) {
                EllipsePath(cr, lx + 9, ky, 3.5, 5);
                StrokePath(cr, Alpha(Shade(p.pal.wood, -0.5), 0.8), 1.5);
            }
            cairo_move_to(cr, lx + 5, 0);
            cairo_line_to(cr, lx + 5, h);
            StrokePath(cr, Alpha(kWhite, 0.25), 2);
        }
        // Rope bands run across all three logs every 100 px, starting at y = 30.
        for (double by = 30; by < h; by += 100) {
            cairo_rectangle(cr, 0, by, w, 7);
            PaintPath(cr, MakeLook(Hex(0xe8d3a0), 1.5), by, by + 7);
        }
    } else if (p.castle()) {
        cairo_rectangle(cr, 1, 0, w - 2, h);
        cairo_save(cr);
        // The bricks are clipped to the column and cover the gradient fill. Each 25 px row has one
        // vertical joint, at 40 on even rows and at 20 on odd rows.
        cairo_clip_preserve(cr);
        FillVertical(cr, p.pal.top, p.pal.ground, 0, h);
        for (double by = 0; by < h; by += 25) {
            const int row = static_cast<int>(by / 25);
            cairo_move_to(cr, 0, by);
            cairo_line_to(cr, w, by);
            const double jx = row % 2 ? 20 : 40;
            cairo_move_to(cr, jx, by);
            cairo_line_to(cr, jx, by + 25);
        }
        StrokePath(cr, Alpha(Shade(p.pal.groundDark, -0.3), 0.8), 2);
        cairo_restore(cr);
        // The outline is stroked after the restore, so the clip does not cut off the outer half of
        // the ink line.
        cairo_rectangle(cr, 1, 0, w - 2, h);
        StrokePath(cr, kInk, 2.5);
    } else {
        cairo_rectangle(cr, 3, 0, w - 6, h);
        FillVertical(cr, Hex(0xd6f3ff), p.pal.ground, 0, h, true);
        StrokePath(cr, kInk, 2.5);
        // Diagonal white glints repeat every 50 px down the column.
        for (double gy = 10; gy < h; gy += 50) {
            cairo_move_to(cr, 12, gy + 30);
            cairo_line_to(cr, 30, gy);
            cairo_move_to(cr, 36, gy + 38);
            cairo_line_to(cr, 48, gy + 18);
            StrokePath(cr, Alpha(kWhite, 0.7), 3);
        }
    }
}

// A door that opens over its strip: forest and castle doors slide up into their frame, the
// ice door melts away. The last cell is open.
void Door(cairo_t* cr, const Piece& p, int cell, bool gold) {
    // Draws a door 80 by 160 px; open runs from 0 at cell 0 to 1 at cell 7.
    const double w = 80, h = 160;
    const double open = cell / 7.0;
    const Rgba lock = gold ? Hex(0xffd23f) : Hex(0xd6dbe6);
    // The doorway behind.
    RoundRectPath(cr, 8, 10, w - 16, h - 10, 6);
    FillVertical(cr, Hex(0x1a1630), Hex(0x2e2850), 10, h);
    // Posts and lintel.
    const Rgba frame = p.castle() ? p.pal.ground : p.ice() ? Hex(0xbfe6f7) : p.pal.wood;
    cairo_rectangle(cr, 0, 0, 10, h);
    cairo_rectangle(cr, w - 10, 0, 10, h);
    cairo_rectangle(cr, 0, 0, w, 12);
    PaintPath(cr, MakeLook(frame, 2.5), 0, h);
    cairo_save(cr);
    cairo_rectangle(cr, 10, 12, w - 20, h - 12);
    // The clip is the opening between the posts and under the lintel. It is set before the
    // translate below, so it stays fixed while the door slides up behind the lintel.
    cairo_clip(cr);
    if (p.ice()) {
        // Ice that shrinks towards the floor and cracks.
        const double top = 12 + (h - 12) * open;
        if (top < h - 2) {
            cairo_rectangle(cr, 10, top, w - 20, h - top);
            FillVertical(cr, Hex(0xe2f7ff, 0.95), Hex(0x6fb7e0, 0.95), top, h, true);
            StrokePath(cr, kInk, 2);
            // One crack per cell index, each shifted right, so cell 0 has no cracks and cell 6 has
            // six.
            for (int i = 0; i < cell; ++i) {
                cairo_move_to(cr, 20 + i * 7, top + 10);
                cairo_line_to(cr, 30 + i * 5, top + 40);
            }
            StrokePath(cr, Alpha(kWhite, 0.8), 2);
        }
        // The lock stays at y = 70 until the ice top passes 50, then rides 20 px below it. It
        // disappears once ly reaches 140. For example, cell 5 gives top ≈ 117.7 and the lock
        // shows; cell 6 gives top ≈ 138.9 and it is gone.
        const double ly = std::max(top + 20, 70.0);
        if (ly < h - 20) {
            RoundRectPath(cr, w / 2 - 11, ly, 22, 26, 4);
            PaintPath(cr, MakeLook(lock, 2), ly, ly + 26);
        }
    } else {
        // The door rises by up to 140 px. At cell 7 only its bottom 20 px remain, inside the
        // opening between y = 12 and y = 20.
        const double shift = (h - 20) * open;
        cairo_translate(cr, 0, -shift);
        if (p.castle()) {
            // A portcullis-like iron-bound door.
            cairo_rectangle(cr, 10, 12, w - 20, h - 12);
            PaintPath(cr, MakeLook(Hex(0x6b4a30), 2), 12, h);
            // Vertical iron bars every 15 px from x = 18, drawn as one path and painted together.
            for (double bx = 18; bx < w - 12; bx += 15) {
                cairo_rectangle(cr, bx, 12, 5, h - 12);
            }
            PaintPath(cr, MakeLook(p.pal.metal, 1.5), 12, h);
            // Horizontal straps every 45 px from y = 40, painted over the bars.
            for (double by = 40; by < h; by += 45) {
                cairo_rectangle(cr, 10, by, w - 20, 6);
            }
            PaintPath(cr, MakeLook(p.pal.metal, 1.5), 12, h);
        } else {
            cairo_rectangle(cr, 10, 12, w - 20, h - 12);
            PaintPath(cr, MakeLook(Shade(p.pal.wood, 0.05), 2), 12, h);
            // Plank seams every 15 px from x = 25.
            for (double bx = 25; bx < w - 12; bx += 15) {
                cairo_move_to(cr, bx, 14);
                cairo_line_to(cr, bx, h);
            }
            StrokePath(cr, Alpha(Shade(p.pal.wood, -0.5), 0.8), 1.5);
            for (double by : {40.0, 120.0}) {
                cairo_rectangle(cr, 10, by, w - 20, 8);
                PaintPath(cr, MakeLook(Hex(0x7a7f8c), 1.5), by, by + 8);
            }
        }
        // The lock plate with its keyhole.
        RoundRectPath(cr, w / 2 - 13, 78, 26, 30, 5);
        PaintPath(cr, Look{Shade(lock, 0.3), Shade(lock, -0.25), kInk, 2}, 78, 108);
        EllipsePath(cr, w / 2, 89, 3.5, 3.5);
        SetColour(cr, kInk);
        cairo_fill(cr);
        PolygonPath(cr, {{w / 2 - 2, 90}, {w / 2 + 2, 90}, {w / 2 + 3, 100}, {w / 2 - 3, 100}});
        cairo_fill(cr);
        Gloss(cr, w / 2 - 6, 84, 4, 3, 0.6);
    }
    cairo_restore(cr);
    // The frame's inner edge over the door.
    cairo_rectangle(cr, 10, 12, w - 20, h - 12);
    StrokePath(cr, kInk, 2);
    // The glow shows only when the door is fully open, which is cell 7 or later.
    if (open > 0.99) {
        Glow(cr, w / 2, h - 30, 22, Alpha(p.pal.glow, 0.35));
    }
}

// A container that breaks a little more with every kick; its last cell is open.
void Crate(cairo_t* cr, const Piece& p, int cell, int cells) {
    const double w = 80, h = 80;
    // Damage runs from 0 at cell 0 to 1 on the last cell. The strip needs at least two cells.
    const double damage = cell / double(cells - 1);
    GroundShadow(cr, w / 2, h - 3, 34, 4);
    // The last cell shows the crate broken open and returns early.
    if (cell == cells - 1) {
        // Broken open: planks fallen outwards, a glint where the goods were.
        Glow(cr, w / 2, h - 30, 28, Alpha(p.pal.glow, 0.7));
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            // Four planks lie from x = 18 to 63, alternately 4 px higher, each turned by (i - 1.5)
            // * 0.4 rad, so they splay outwards from the middle.
            cairo_translate(cr, 18 + i * 15, h - 10 - (i % 2) * 4);
            cairo_rotate(cr, (i - 1.5) * 0.4);
            cairo_rectangle(cr, -14, -4, 28, 8);
            PaintPath(cr, MakeLook(p.pal.wood, 2), -4, 4);
            cairo_restore(cr);
        }
        Twinkle(cr, w / 2, h - 36, 8, 1, p.pal.glow);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, w / 2, h);
    // The crate rocks around the middle of its base. Odd cells tilt 0.03 rad; even cells tilt
    // -0.02 * cell, so cell 2 gives -0.04 and cell 0 stands straight.
    cairo_rotate(cr, cell % 2 ? 0.03 : -0.02 * cell);
    RoundRectPath(cr, -34, -72, 68, 70, 4);
    const Rgba wood = p.ice() ? Hex(0x9ad7f2) : p.pal.wood;
    PaintPath(cr, MakeLook(wood, 2.5), -72, -2);
    // Planks and a cross brace.
    for (double py = -58; py < -4; py += 14) {
        cairo_move_to(cr, -33, py);
        cairo_line_to(cr, 33, py);
    }
    StrokePath(cr, Alpha(Shade(wood, -0.5), 0.7), 1.5);
    cairo_rectangle(cr, -34, -72, 68, 9);
    cairo_rectangle(cr, -34, -11, 68, 9);
    PaintPath(cr, MakeLook(Shade(wood, -0.15), 2), -72, -2);
    // The brace is stroked twice, 7 px in ink and then 4 px in wood, which gives it an outline.
    cairo_move_to(cr, -30, -60);
    cairo_line_to(cr, 30, -14);
    StrokePath(cr, kInk, 7);
    cairo_move_to(cr, -30, -60);
    cairo_line_to(cr, 30, -14);
    StrokePath(cr, Shade(wood, -0.1), 4);
    if (p.ice()) {
        // A fish frozen inside.
        EllipsePath(cr, 0, -38, 13, 7);
        SetColour(cr, Hex(0xff8a5a, 0.7));
        cairo_fill(cr);
    }
    // Cracks grow with the kicks.
    Rng rng(5);
    for (int i = 0; i < cell * 2; ++i) {
        double cx = rng.Range(-28, 28), cy = rng.Range(-64, -10);
        cairo_move_to(cr, cx, cy);
        for (int k = 0; k < 3; ++k) {
            cx += rng.Range(-9, 9);
            cy += rng.Range(-9, 9);
            cairo_line_to(cr, cx, cy);
        }
    }
    // The cracks thicken with damage, from 1.8 px to 2.8 px.
    StrokePath(cr, kInk, 1.8 + damage);
    cairo_restore(cr);
}

// A big container: a chest in the castle, a hollow stump in the forest, a block of ice.
void BigContainer(cairo_t* cr, const Piece& p, int cell, int cells) {
    const double w = 100, h = 80;
    // t runs from 0 to 1 across the strip; as in Crate, the strip needs at least two cells.
    const double t = cell / double(cells - 1);
    GroundShadow(cr, w / 2, h - 3, 44, 4);
    if (p.castle()) {
        // The lid lifts a little with every kick and stands open at the end, inside the cell.
        RoundRectPath(cr, 8, 44, 84, 34, 5);
        PaintPath(cr, MakeLook(Hex(0x8a4a26), 2.5), 44, 78);
        cairo_rectangle(cr, 8, 56, 84, 7);
        PaintPath(cr, MakeLook(Hex(0xe0a83a), 2), 56, 63);
        if (cell == cells - 1) Glow(cr, 50, 44, 30, Hex(0xffe27a, 0.9));
        cairo_save(cr);
        // The lid's hinge corner rises 12 px and the lid tilts up to 0.15 rad. At t = 1 its top is
        // near y = 14, which keeps it inside the cell.
        cairo_translate(cr, 8, 46 - 12 * t);
        cairo_rotate(cr, -t * 0.15);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -10);
        cairo_curve_to(cr, 10, -20, 74, -20, 84, -10);
        cairo_line_to(cr, 84, 0);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(Hex(0x9a5a2e), 2.5), -20, 0);
        cairo_rectangle(cr, 36, -16, 12, 16);
        PaintPath(cr, MakeLook(Hex(0xe0a83a), 2), -16, 0);
        cairo_restore(cr);
        if (cell == cells - 1) {
            for (int i = 0; i < 3; ++i)
                Twinkle(cr, 30 + i * 20, 36 - (i % 2) * 6, 6, 1, Hex(0xfff2a8));
        }
    } else if (p.ice()) {
        // At t = 1 the block shrinks to 64 by 40 at (18, 38), still enclosing the freed present at
        // y = 48 to 74.
        const double shrink = t * 0.6;
        RoundRectPath(cr, 6 + 20 * shrink, 8 + 50 * shrink, 88 - 40 * shrink, 70 - 50 * shrink, 8);
        FillVertical(cr, Hex(0xe8fbff, 0.95), Hex(0x6fb7e0, 0.95), 8, 78, true);
        StrokePath(cr, kInk, 2.5);
        // A present frozen inside, freed at the end.
        const double gy = cell == cells - 1 ? 48 : 36;
        RoundRectPath(cr, 36, gy, 28, 26, 3);
        PaintPath(cr, MakeLook(Hex(0xe2392f), 2), gy, gy + 26);
        cairo_rectangle(cr, 47, gy, 6, 26);
        SetColour(cr, Hex(0xffd23f));
        cairo_fill(cr);
        Rng rng(8);
        // Two cracks per cell from a fixed seed, so earlier cracks stay while new ones appear.
        for (int i = 0; i < cell * 2; ++i) {
            const double cx = rng.Range(14, 86), cy = rng.Range(14, 70);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + rng.Range(-14, 14), cy + rng.Range(-14, 14));
        }
        StrokePath(cr, Alpha(kWhite, 0.9), 2);
        Gloss(cr, 26, 22, 12, 5, 0.6);
    } else {
        // A hollow stump whose bark splits open.
        cairo_new_path(cr);
        cairo_move_to(cr, 10, 78);
        cairo_curve_to(cr, 16, 60, 14, 30, 16, 18);
        cairo_line_to(cr, 84, 18);
        cairo_curve_to(cr, 86, 30, 84, 60, 90, 78);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(p.pal.wood, 2.5), 18, 78);
        // The stump's top face is a flat ellipse with a smaller growth ring inside.
        EllipsePath(cr, 50, 18, 34, 9);
        PaintPath(cr, Look{Hex(0xf0d7a0), Hex(0xd6b474), kInk, 2.5}, 9, 27);
        EllipsePath(cr, 50, 18, 20, 5);
        StrokePath(cr, Hex(0xb58a4e), 1.5);
        EllipsePath(cr, 50, 52, 12, 16);
        SetColour(cr, Hex(0x2a1a10));
        cairo_fill(cr);
        Rng rng(9);
        // The bark splits run from the rim at y = 24 down to between y = 50 and 76, two more each
        // cell.
        for (int i = 0; i < cell * 2; ++i) {
            const double cx = rng.Range(20, 80);
            cairo_move_to(cr, cx, 24);
            cairo_line_to(cr, cx + rng.Range(-6, 6), 50 + rng.Range(0, 26));
        }
        StrokePath(cr, kInk, 2);
        if (cell == cells - 1) {
            Glow(cr, 50, 50, 30, Alpha(p.pal.glow, 0.8));
            Twinkle(cr, 50, 46, 9, 1, Hex(0xfff2a8));
        }
    }
}

// A save point: a flag rises up its pole over the first strip, then waves in the loop strip.
void SavePoint(cairo_t* cr, const Piece& p, int cell, int k) {
    // k is the length of the rising strip. Cells from k onward form the loop strip, whose phase
    // restarts every k cells.
    const bool loop = cell >= k;
    const double t = (cell % k) / double(k);
    // Base stone and pole.
    RoundRectPath(cr, 14, 108, 32, 11, 4);
    PaintPath(cr, MakeLook(p.castle() ? p.pal.ground : Hex(0x9ea3ae), 2), 108, 119);
    cairo_rectangle(cr, 27, 12, 6, 98);
    PaintPath(cr, MakeLook(Hex(0xd8c9a8), 2), 12, 110);
    EllipsePath(cr, 30, 10, 5, 5);
    PaintPath(cr, MakeLook(Hex(0xffd23f), 1.8), 5, 15);
    // For k = 8, cell 0 gives rise 0.125 and top = 82.5, so the flag is already low on the pole;
    // cell 7 gives rise 1 and top = 16. The loop keeps the flag at 16.
    const double rise = loop ? 1.0 : t + 1.0 / k;  // the first cell shows it furled low
    // The flag's top edge moves from 92 down to 16 as it rises.
    const double top = 92 - 76 * std::min(1.0, rise);
    // While rising, the flag flutters at 0.3 of its looping amplitude. The loop completes one sine
    // period per k cells, so the last cell joins the first.
    const double wave = loop ? std::sin(t * kTau) : 0.3 * std::sin(t * kTau);
    const Rgba flag = p.forest() ? Hex(0x3fb95a) : p.castle() ? p.pal.accent : p.pal.accent;
    cairo_new_path(cr);
    cairo_move_to(cr, 33, top);
    // Wave pushes the control points of the top and bottom edges in opposite directions, which
    // ripples the cloth.
    cairo_curve_to(cr, 40, top - 4 * wave, 48, top + 4 * wave, 58, top + 2 - 3 * wave);
    cairo_line_to(cr, 57, top + 22 + 3 * wave);
    cairo_curve_to(cr, 48, top + 26 - 4 * wave, 40, top + 18 + 4 * wave, 33, top + 22);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(flag, 2), top, top + 24);
    // An emblem on the flag: a leaf, a crown or a snowflake.
    const double ex = 45, ey = top + 11;
    if (p.ice()) {
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        Snowflake(cr, 6.5, 1);
        cairo_restore(cr);
    } else if (p.castle()) {
        PolygonPath(cr, {{ex - 6, ey + 4},
                         {ex - 6, ey - 4},
                         {ex - 3, ey},
                         {ex, ey - 6},
                         {ex + 3, ey},
                         {ex + 6, ey - 4},
                         {ex + 6, ey + 4}});
        PaintPath(cr, MakeLook(Hex(0xffd23f), 1.2), ey - 6, ey + 4);
    } else {
        EllipsePath(cr, ex, ey, 6, 3.5);
        SetColour(cr, Hex(0xeaffd8));
        cairo_fill(cr);
    }
    // The finial sparkle appears only in the loop. Its size swings between 1 and 7 px in time with
    // the wave.
    if (loop) Twinkle(cr, 30, 8, 4 + 3 * std::sin(t * kTau), 0.9, Hex(0xfff2a8));
}

// A springboard: each cell of the strip is pressed 2 pixels further down, as the game lowers
// the hero's landing line by 2 pixels a cell.
void Springboard(cairo_t* cr, const Piece& p, int cell) {
    // Cell 3, for example, lowers the top to 13 + 6 = 19, matching the game's 2 px landing offset
    // per cell.
    const double press = 2.0 * cell;
    const double top = kSurface + press;
    GroundShadow(cr, 40, 57, 34, 3);
    RoundRectPath(cr, 8, 48, 64, 11, 4);
    PaintPath(cr, MakeLook(p.castle() ? p.pal.ground : Hex(0x7a7f8c), 2), 48, 59);
    if (p.forest()) {
        // A bouncy mushroom.
        RoundRectPath(cr, 30, top + 8, 20, 48 - top - 6, 6);
        PaintPath(cr, MakeLook(Hex(0xfff1d6), 2), top + 8, 50);
        cairo_new_path(cr);
        // The squash widens the cap by 0.6 px per pressed pixel, half on each side, and flattens
        // its dome by the same amount.
        const double squash = press * 0.6;
        cairo_move_to(cr, 4 - squash / 2, top + 12);
        cairo_curve_to(cr, 6, top - 10 + squash, 74, top - 10 + squash, 76 + squash / 2, top + 12);
        cairo_curve_to(cr, 60, top + 16, 20, top + 16, 4 - squash / 2, top + 12);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(p.pal.accent, 2.5), top - 6, top + 14);
        for (double sx : {22.0, 40.0, 58.0}) {
            EllipsePath(cr, sx, top + 2 + squash * 0.2, 5, 3);
        }
        SetColour(cr, Hex(0xfff6e8));
        cairo_fill(cr);
    } else {
        // A coil under a padded board.
        const double coilTop = top + 8, coilBottom = 48;
        const int turns = 5;
        cairo_new_path(cr);
        for (int i = 0; i <= turns * 2; ++i) {
            const double y = coilTop + (coilBottom - coilTop) * i / (turns * 2.0);
            const double x = i % 2 ? 56 : 24;
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        // The zigzag is built twice: a 6 px ink stroke, then a 3 px metal stroke over it, which
        // gives an outlined wire.
        StrokePath(cr, kInk, 6);
        cairo_new_path(cr);
        for (int i = 0; i <= turns * 2; ++i) {
            const double y = coilTop + (coilBottom - coilTop) * i / (turns * 2.0);
            const double x = i % 2 ? 56 : 24;
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        StrokePath(cr, p.pal.metal, 3);
        // The padded board's top edge sits 2 px above the pressed surface line.
        RoundRectPath(cr, 4, top - 2, 72, 11, 5);
        PaintPath(cr, MakeLook(p.ice() ? p.pal.accent : p.pal.accent, 2.5), top - 2, top + 9);
        Gloss(cr, 30, top + 1, 18, 2, 0.6);
    }
}

// Draws a ladder h px tall from 25 px rungs centred half a step from each end. Heights that are
// multiples of 25 keep the spacing when cells stack.
void Ladder(cairo_t* cr, const Piece& p, double h) {
    const Rgba rail = p.castle() ? p.pal.metal : p.ice() ? Hex(0xa98a6a) : p.pal.wood;
    for (double y = 12.5; y < h; y += 25) {
        cairo_rectangle(cr, 10, y - 3, 40, 6);
    }
    // The rungs are painted before the rails, so the rails cover their ends.
    PaintPath(cr, MakeLook(Shade(rail, 0.1), 2), 0, h);
    if (p.ice()) {
        // Each rung gets a white strip of snow along its upper edge.
        for (double y = 12.5; y < h; y += 25) {
            cairo_rectangle(cr, 12, y - 4, 36, 2.5);
        }
        SetColour(cr, kWhite);
        cairo_fill(cr);
    }
    for (double rx : {5.0, 47.0}) {
        cairo_rectangle(cr, rx, 0, 8, h);
    }
    PaintPath(cr, MakeLook(rail, 2), 0, h);
    if (p.forest()) {
        // Forest rungs get a rope lashing: a diagonal across each rail at every rung.
        for (double y = 12.5; y < h; y += 25) {
            for (double rx : {9.0, 51.0}) {
                cairo_move_to(cr, rx - 5, y - 4);
                cairo_line_to(cr, rx + 5, y + 4);
            }
        }
        StrokePath(cr, Hex(0xe8d3a0), 2);
    }
}

// A ledge that looks a little cracked while intact.
void CrumblyLedge(cairo_t* cr, const Piece& p) {
    // The size and seed match Crumble's, so the crumble strip starts from the same ledge.
    Platform(cr, p, 120, 40, 61);
    // Two cracks run from just below the surface into the body, one near each third of the ledge.
    cairo_move_to(cr, 40, kSurface + 2);
    cairo_line_to(cr, 46, 26);
    cairo_line_to(cr, 41, 36);
    cairo_move_to(cr, 82, kSurface + 2);
    cairo_line_to(cr, 76, 24);
    cairo_line_to(cr, 80, 34);
    StrokePath(cr, kInk, 2);
}

// The crumble strip: the ledge splits into chunks that drift apart and fade.
void Crumble(cairo_t* cr, const Piece& p, int cell, int cells) {
    // t runs from 0 to 1 over the strip, so the strip needs at least two cells.
    const double t = cell / double(cells - 1);
    const int chunks = 4;
    // The ledge is cut into four 30 px columns. Each chunk redraws the whole platform through a
    // clip of its own column.
    for (int i = 0; i < chunks; ++i) {
        cairo_save(cr);
        const double cx = (i + 0.5) * 30;
        // Chunks spread from the middle: at t = 1, chunk 0 moves 9 px left and chunk 3 moves 9 px
        // right.
        const double spread = (i - 1.5) * 6 * t;
        // The game moves the piece down itself; the chunks only sag a little inside the cell.
        const double drop = t * t * 4 * (1 + (i % 2) * 0.5);
        // The chunk turns and shrinks to 65% about its own centre at (cx, 26). The translate,
        // rotate, scale and translate-back sequence moves that point by the spread and the drop,
        // then pivots around it.
        cairo_translate(cr, cx + spread, 26 + drop);
        cairo_rotate(cr, (i - 1.5) * 0.25 * t);
        cairo_scale(cr, 1 - 0.35 * t, 1 - 0.35 * t);
        cairo_translate(cr, -cx, -26);
        cairo_rectangle(cr, i * 30, 0, 30, 40);
        cairo_clip(cr);
        // The chunk is drawn to a group so it can be faded as a whole, down to 55% opacity.
        // Painting each part at partial alpha would let overlapping fills show through.
        cairo_push_group(cr);
        Platform(cr, p, 120, 40, 61);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 1 - 0.45 * t);
        cairo_restore(cr);
    }
    // Dust puffs.
    for (int i = 0; i < 3; ++i) {
        // The dust grows from radius 3 to 9, rises 4 px, and fades from 0.8 to 0.2 alpha.
        const double r = 3 + 6 * t;
        EllipsePath(cr, 25 + i * 35, 34 - t * 4, r, r * 0.8);
    }
    SetColour(cr, Alpha(Shade(p.pal.ground, 0.4), 0.6 * (1 - t) + 0.2));
    cairo_fill(cr);
}

// A platform of light that fades in and out (the game fades it; the art glows).
void Pulsing(cairo_t* cr, const Piece& p) {
    const Rgba glow = p.forest() ? Hex(0x9dff7a) : p.castle() ? Hex(0xc48bff) : p.pal.glow;
    // The halo centres on the band, 60 px across and 24 down, in the theme's glow colour.
    Glow(cr, 60, 24, 56, Alpha(glow, 0.45));
    RoundRectPath(cr, 4, kSurface - 2, 112, 22, 10);
    PaintPath(cr, Look{Shade(glow, 0.5), Shade(glow, -0.25), kInk, 2.5}, kSurface - 2,
              kSurface + 20);
    // Runes along it.
    for (int i = 0; i < 4; ++i) {
        // Four rune marks spaced 25 px apart along the middle of the band, stroked together.
        const double rx = 22 + i * 25, ry = kSurface + 9;
        cairo_move_to(cr, rx - 5, ry + 4);
        cairo_line_to(cr, rx, ry - 4);
        cairo_line_to(cr, rx + 5, ry + 4);
        cairo_move_to(cr, rx - 3, ry + 1);
        cairo_line_to(cr, rx + 3, ry + 1);
    }
    StrokePath(cr, Alpha(kWhite, 0.85), 1.8);
    Gloss(cr, 40, kSurface + 2, 26, 3, 0.7);
}

// Draws a post with an arrow-shaped board pointing right and a white arrow on it. On ice a snow
// cap sits on the board's upper edge.
void Sign(cairo_t* cr, const Piece& p) {
    cairo_rectangle(cr, 36, 30, 8, 50);
    PaintPath(cr, MakeLook(p.castle() ? p.pal.ground : p.pal.wood, 2), 30, 80);
    const Rgba board = p.castle() ? Hex(0x8a4a26) : p.pal.wood;
    PolygonPath(cr, {{8, 14}, {58, 14}, {74, 30}, {58, 46}, {8, 46}});
    PaintPath(cr, MakeLook(Shade(board, 0.15), 2.5), 14, 46);
    PolygonPath(cr, {{18, 26}, {44, 26}, {44, 20}, {58, 30}, {44, 40}, {44, 34}, {18, 34}});
    PaintPath(cr, Look{kWhite, Hex(0xe8e0d0), kInk, 1.8}, 20, 40);
    if (p.ice()) {
        cairo_new_path(cr);
        cairo_move_to(cr, 6, 16);
        cairo_curve_to(cr, 20, 6, 50, 6, 60, 15);
        cairo_line_to(cr, 60, 18);
        cairo_line_to(cr, 6, 18);
        cairo_close_path(cr);
        PaintPath(cr, Look{kWhite, Hex(0xd3ebfa), kInk, 1.8}, 8, 18);
    }
}

// A light on a post: fireflies in a lantern, a torch, or a glowing crystal.
void Lamp(cairo_t* cr, const Piece& p, int cell, int cells) {
    // Dividing by cells rather than cells - 1 leaves t short of 1 on the last cell, so the loop
    // does not show the first frame twice.
    const double t = cell / double(cells);
    if (p.castle()) {
        cairo_rectangle(cr, 17, 40, 6, 30);
        PaintPath(cr, MakeLook(p.pal.wood, 2), 40, 70);
        PolygonPath(cr, {{10, 34}, {30, 34}, {26, 44}, {14, 44}});
        PaintPath(cr, MakeLook(p.pal.metal, 2), 34, 44);
        // The torch flicker follows one sine period per strip. It swells the glow, sways the flame
        // tip and stretches the inner flame.
        const double f = std::sin(t * kTau);
        Glow(cr, 20, 22, 22 + 2 * f, Hex(0xffb545, 0.55));
        cairo_new_path(cr);
        cairo_move_to(cr, 11, 34);
        cairo_curve_to(cr, 8, 22, 16 + 3 * f, 16, 20 + 2 * f, 4 + f);
        cairo_curve_to(cr, 24, 14, 33, 20, 29, 34);
        cairo_close_path(cr);
        PaintPath(cr, Look{Hex(0xfff2a0), Hex(0xff6a1f), kInk, 2}, 4, 34);
        EllipsePath(cr, 20, 28, 4, 6 + f);
        SetColour(cr, Hex(0xffffff, 0.9));
        cairo_fill(cr);
    } else if (p.ice()) {
        RoundRectPath(cr, 12, 64, 16, 14, 3);
        PaintPath(cr, MakeLook(Hex(0x9ea3ae), 2), 64, 78);
        // The crystal pulse runs from 0 to 1, widening the glow by up to 4 px and the sparkle by
        // up to 3 px.
        const double pulse = 0.5 + 0.5 * std::sin(t * kTau);
        Glow(cr, 20, 38, 18 + 4 * pulse, Alpha(p.pal.glow, 0.6));
        PolygonPath(cr, {{20, 10}, {30, 36}, {24, 66}, {16, 66}, {10, 36}});
        PaintPath(cr, Look{kWhite, p.pal.accent, kInk, 2}, 10, 66);
        cairo_move_to(cr, 17, 20);
        cairo_line_to(cr, 14, 40);
        StrokePath(cr, Alpha(kWhite, 0.9), 2);
        Twinkle(cr, 26, 18, 3 + 3 * pulse, 1, Hex(0xffffff));
    } else {
        cairo_rectangle(cr, 18, 44, 4, 36);
        PaintPath(cr, MakeLook(p.pal.wood, 1.8), 44, 80);
        Glow(cr, 20, 28, 20, Hex(0xfff08a, 0.45));
        RoundRectPath(cr, 8, 14, 24, 30, 6);
        FillVertical(cr, Hex(0xfff6c8, 0.6), Hex(0xffe27a, 0.6), 14, 44, true);
        StrokePath(cr, kInk, 2);
        RoundRectPath(cr, 10, 8, 20, 7, 3);
        PaintPath(cr, MakeLook(Hex(0x7a7f8c), 1.8), 8, 15);
        for (int i = 0; i < 3; ++i) {
            // The three fireflies orbit 120 degrees apart. Their vertical bob runs at 1, 2 and 3
            // times the base rate; these integer multiples bring every firefly back to its start
            // at the end of the strip.
            const double a = t * kTau + i * kTau / 3;
            Glow(cr, 20 + 6 * std::cos(a), 29 + 8 * std::sin(a * (i + 1)), 4, Hex(0xffff9a, 1));
        }
    }
}

// Draws a decoration with no strip: a hanging banner in the castle, a snowman on ice, a flowering
// bush in the forest.
void Plant(cairo_t* cr, const Piece& p) {
    if (p.castle()) {
        // A banner hanging from a bracket.
        cairo_rectangle(cr, 8, 6, 64, 7);
        PaintPath(cr, MakeLook(p.pal.metal, 2), 6, 13);
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 12);
        cairo_line_to(cr, 66, 12);
        cairo_line_to(cr, 66, 104);
        cairo_line_to(cr, 40, 90);
        cairo_line_to(cr, 14, 104);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(p.pal.accent, 2.5), 12, 104);
        cairo_rectangle(cr, 20, 18, 40, 5);
        SetColour(cr, Hex(0xffd23f));
        cairo_fill(cr);
        PolygonPath(cr, {{30, 60}, {30, 44}, {35, 52}, {40, 40}, {45, 52}, {50, 44}, {50, 60}});
        PaintPath(cr, MakeLook(Hex(0xffd23f), 1.8), 40, 60);
    } else if (p.ice()) {
        // A snowman.
        GroundShadow(cr, 40, 116, 28, 4);
        EllipsePath(cr, 40, 92, 26, 24);
        EllipsePath(cr, 40, 56, 19, 18);
        EllipsePath(cr, 40, 28, 14, 13);
        // The snowman's three ellipses are painted as one union, so they share one gradient and
        // one outer outline.
        PaintUnion(cr, Look{kWhite, Hex(0xcfe6f5), kInk, 2.5}, 14, 116);
        for (double ey : {52.0, 62.0, 84.0}) {
            EllipsePath(cr, 40, ey, 2.2, 2.2);
        }
        EllipsePath(cr, 35, 25, 2, 2);
        EllipsePath(cr, 45, 25, 2, 2);
        SetColour(cr, kInk);
        cairo_fill(cr);
        PolygonPath(cr, {{40, 29}, {54, 32}, {40, 33}});
        PaintPath(cr, MakeLook(Hex(0xff8a2a), 1.5), 29, 33);
        // The scarf is a curve stroked 6 px in ink, then 3.5 px in the accent colour.
        cairo_move_to(cr, 24, 40);
        cairo_curve_to(cr, 34, 46, 46, 46, 56, 40);
        StrokePath(cr, kInk, 6);
        cairo_move_to(cr, 24, 40);
        cairo_curve_to(cr, 34, 46, 46, 46, 56, 40);
        StrokePath(cr, p.pal.accent, 3.5);
        RoundRectPath(cr, 29, 4, 22, 14, 2);
        RoundRectPath(cr, 24, 15, 32, 4, 2);
        PaintPath(cr, MakeLook(Hex(0x2a2a3a), 2), 4, 19);
    } else {
        // A flowering bush.
        GroundShadow(cr, 40, 116, 34, 4);
        cairo_new_path(cr);
        // Six overlapping circles are unioned into the bush's outline.
        for (const Pt& b :
             std::vector<Pt>{{22, 92}, {58, 92}, {40, 76}, {26, 70}, {54, 70}, {40, 100}}) {
            EllipsePath(cr, b.x, b.y, 19, 18);
        }
        PaintUnion(cr, Look{Shade(p.pal.middle, 0.15), Shade(p.pal.near, -0.1), kInk, 2.5}, 50,
                   118);
        Rng rng(4);
        // Seven flowers from a fixed seed, alternating pink and yellow, each a star 5 px across.
        for (int i = 0; i < 7; ++i) {
            const double fx = rng.Range(16, 64), fy = rng.Range(62, 104);
            StarPath(cr, fx, fy, 5, 5, 2.5, rng.Range(0, 1));
            PaintPath(cr, MakeLook(i % 2 ? Hex(0xff7ab6) : Hex(0xfff07a), 1.2), fy - 5, fy + 5);
        }
    }
}

}  // namespace

// Dispatches on the piece's name; p.entry must point to its texture entry. The cell only reaches
// the painters for doors, containers, save points, springboards, crumbles and lamps; the others
// draw the same art for any cell. Tall and short walls, ladders and ground pieces share one
// painter that reads the entry's cell size. The entry's strip length is passed as the cell count,
// except for save points, which receive it as the rising strip's length.
void PaintLevelObject(cairo_t* cr, const Piece& p, int cell) {
    const TextureEntry& e = *p.entry;
    if (p.Is("ground.long") || p.Is("ground.short")) return PaintGroundPiece(cr, p, e.cellW);
    if (p.Is("ground.fill")) return PaintGroundFillTile(cr, p);
    // The three fixed platforms differ only in width (100, 200, 300) and seed (71, 72, 73). All
    // are 40 px tall.
    if (p.Is("platform.small")) return Platform(cr, p, 100, 40, 71);
    if (p.Is("platform.medium")) return Platform(cr, p, 200, 40, 72);
    if (p.Is("platform.long")) return Platform(cr, p, 300, 40, 73);
    if (p.Is("platform.moving")) return MovingPlatform(cr, p);
    if (p.Is("wall.tall") || p.Is("wall.short")) return Wall(cr, p, e.cellH);
    if (p.Is("door.gold")) return Door(cr, p, cell, true);
    if (p.Is("door.silver")) return Door(cr, p, cell, false);
    if (p.Is("container.crate")) return Crate(cr, p, cell, e.stripLength);
    if (p.Is("container.big")) return BigContainer(cr, p, cell, e.stripLength);
    if (p.Is("savepoint")) return SavePoint(cr, p, cell, e.stripLength);
    if (p.Is("springboard")) return Springboard(cr, p, cell);
    if (p.Is("ladder.tall") || p.Is("ladder.short")) return Ladder(cr, p, e.cellH);
    if (p.Is("ledge.crumbly")) return CrumblyLedge(cr, p);
    if (p.Is("ledge.crumble")) return Crumble(cr, p, cell, e.stripLength);
    if (p.Is("platform.pulsing")) return Pulsing(cr, p);
    if (p.Is("deco.sign")) return Sign(cr, p);
    if (p.Is("deco.lamp")) return Lamp(cr, p, cell, e.stripLength);
    if (p.Is("deco.plant")) return Plant(cr, p);
    // A name with no painter is an error that carries the entry's name, rather than leaving an
    // empty cell.
    throw std::runtime_error("no painter for " + std::string(e.name));
}

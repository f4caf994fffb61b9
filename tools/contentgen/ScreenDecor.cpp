/*
 * Draws the dark, busy decorations that the full-screen pictures put where the HUD stood: signal
 * bunting, a pier, cargo, planks, crosshatch, rain, fireworks, treasure, shore rocks, palm fronds
 * and storm clouds. Each public function paints straight onto the given cairo context in painter's
 * order, so later strokes cover earlier ones. Random variation comes from an Rng seeded with the
 * caller's seed or a fixed number. Small helpers in the anonymous namespace (flag patterns, rock
 * blobs, coins, gems) are reused by several of the public pieces.
 */
#include "ScreenDecor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A full turn in radians, used for evenly spaced firework rays and whole-circle arcs in the storm
// bank.
constexpr double kTau = 2 * M_PI;

// One signal flag in a w x h box at the origin, pattern n.
void FlagPattern(cairo_t* cr, int n, double w, double h) {
    // Nothing here clips the flag; SignalBunting clips to the flag's outline first, which trims
    // the diagonal stripes to the cloth.
    const Rgba red = Hex(0xe2392f), blue = Hex(0x2450b8), yellow = Hex(0xffd23f),
               white = Hex(0xf7f4ea), black = Hex(0x1b1830);
    auto rect = [&](double x, double y, double rw, double rh, const Rgba& c) {
        cairo_rectangle(cr, x, y, rw, rh);
        SetColour(cr, c);
        cairo_fill(cr);
    };
    // The pattern is n modulo 8, so patterns repeat every eight indices; a negative n gives a
    // negative remainder and falls to the striped default.
    switch (n % 8) {
        case 0:  // blue, white, red, white, blue bands
            for (int i = 0; i < 5; ++i) {
                const Rgba c = i == 2 ? red : i % 2 ? white : blue;
                // Each band is half a pixel taller than a fifth of the height, so neighbouring
                // bands overlap and no seam shows between them.
                rect(0, i * h / 5, w, h / 5 + 0.5, c);
            }
            break;
        case 1:  // yellow and blue halves, side by side
            rect(0, 0, w / 2, h, yellow);
            rect(w / 2, 0, w / 2, h, blue);
            break;
        case 2:  // white with a red diamond
            rect(0, 0, w, h, white);
            PolygonPath(cr, {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}});
            SetColour(cr, red);
            cairo_fill(cr);
            break;
        case 3:  // blue over red
            rect(0, 0, w, h / 2, blue);
            rect(0, h / 2, w, h / 2, red);
            break;
        case 4:  // yellow with a black disc
            rect(0, 0, w, h, yellow);
            EllipsePath(cr, w / 2, h / 2, w * 0.26, w * 0.26);
            SetColour(cr, black);
            cairo_fill(cr);
            break;
        case 5:  // blue with a white square
            rect(0, 0, w, h, blue);
            rect(w * 0.3, h * 0.3, w * 0.4, h * 0.4, white);
            break;
        case 6:  // red and white quarters
            rect(0, 0, w, h, white);
            rect(0, 0, w / 2, h / 2, red);
            rect(w / 2, h / 2, w / 2, h / 2, red);
            break;
        default:  // yellow and red diagonal stripes
            rect(0, 0, w, h, yellow);
            // Stripes are w / 5 wide and start every w / 2.5, so stripe and gap are equal; each
            // leans by h, so running from -h to w + h covers both corners. For w = 24 a stripe is
            // 4.8 wide and one starts every 9.6.
            for (double d = -h; d < w + h; d += w / 2.5) {
                PolygonPath(cr, {{d, 0}, {d + w / 5, 0}, {d + w / 5 - h, h}, {d - h, h}});
            }
            SetColour(cr, red);
            cairo_fill(cr);
            break;
    }
}

// A soft-edged blob of rock through points round (cx, cy).
void RockBlob(cairo_t* cr, double cx, double cy, double rx, double ry, Rng& rng,
              const Rgba& colour) {
    std::vector<Pt> pts;
    for (int i = 0; i < 9; ++i) {
        const double a = M_PI + i * M_PI / 8;  // the upper half, flat underneath
        // Each point's radius is jittered by 0.82 to 1.12 so the outline is lumpy; the draws come
        // from the caller's Rng, so every blob advances the caller's stream.
        const double k = rng.Range(0.82, 1.12);
        pts.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k});
    }
    // These two points, just inside the ends and a quarter of ry below the centre, close the
    // outline with a flat base before SmoothPath rounds it.
    pts.push_back({cx + rx * 0.95, cy + ry * 0.25});
    pts.push_back({cx - rx * 0.95, cy + ry * 0.25});
    SmoothPath(cr, pts);
    PaintPath(cr, Look{Shade(colour, 0.18), Shade(colour, -0.45), kInk, 2.5}, cy - ry, cy + ry * 0.3);
    // Lit edges and pits make the stone read as rough.
    cairo_move_to(cr, cx - rx * 0.6, cy - ry * 0.55);
    cairo_curve_to(cr, cx - rx * 0.3, cy - ry * 0.85, cx + rx * 0.1, cy - ry * 0.9,
                   cx + rx * 0.35, cy - ry * 0.75);
    StrokePath(cr, Hex(0xffffff, 0.3), 2);
    // Four dark pits at random spots, mostly in the upper part since their y offset runs from -0.6
    // to 0.1 of ry.
    for (int i = 0; i < 4; ++i) {
        EllipsePath(cr, cx + rng.Range(-0.6, 0.6) * rx, cy + rng.Range(-0.6, 0.1) * ry,
                    rng.Range(1.5, 3), rng.Range(1, 2));
        SetColour(cr, Alpha(kInk, 0.45));
        cairo_fill(cr);
    }
}

void Coin(cairo_t* cr, double x, double y, double r) {
    // A darker copy 1.2 pixels lower shows under the face as the coin's rim; the 0.45 height ratio
    // makes the disc look tilted.
    EllipsePath(cr, x, y + 1.2, r, r * 0.45);
    SetColour(cr, Hex(0x9a6510));
    cairo_fill(cr);
    EllipsePath(cr, x, y, r, r * 0.45);
    PaintPath(cr, Look{Hex(0xfff07a), Hex(0xe09a1a), kInk, 1.4}, y - r * 0.45, y + r * 0.45);
}

void Gem(cairo_t* cr, double x, double y, double r, const Rgba& colour) {
    // A five-sided stone: a flat top between two shoulders and a point at the bottom, at y + r.
    PolygonPath(cr, {{x - r, y - r * 0.2}, {x - r * 0.5, y - r * 0.8}, {x + r * 0.5, y - r * 0.8},
                     {x + r, y - r * 0.2}, {x, y + r}});
    PaintPath(cr, Look{Shade(colour, 0.35), Shade(colour, -0.3), kInk, 1.6}, y - r, y + r);
    // A pale triangle between the top corners and the upper middle reads as the lit top facet.
    PolygonPath(cr, {{x - r * 0.5, y - r * 0.8}, {x, y - r * 0.2}, {x + r * 0.5, y - r * 0.8}});
    SetColour(cr, Hex(0xffffff, 0.45));
    cairo_fill(cr);
}

}  // namespace

void SignalBunting(cairo_t* cr, double x0, double y0, double x1, double y1, double sag,
                   double flagSize, uint32_t seed) {
    // at(t) runs straight from (x0, y0) at t = 0 to (x1, y1) at t = 1, plus a drop of sag * 4t(1 -
    // t), zero at both ends and exactly sag in the middle: from (0, 0) to (200, 0) with sag 20 the
    // midpoint is (100, 20).
    auto at = [&](double t) -> Pt {
        return {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + sag * 4 * t * (1 - t)};
    };
    cairo_new_path(cr);
    // The rope is traced as 40 straight segments, stroked 4 wide in ink and then 2 wide in tan
    // along the same points, giving a light cord with a dark outline.
    for (int i = 0; i <= 40; ++i) {
        const Pt p = at(i / 40.0);
        if (i == 0) cairo_move_to(cr, p.x, p.y);
        else cairo_line_to(cr, p.x, p.y);
    }
    StrokePath(cr, kInk, 4);
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        const Pt p = at(i / 40.0);
        if (i == 0) cairo_move_to(cr, p.x, p.y);
        else cairo_line_to(cr, p.x, p.y);
    }
    StrokePath(cr, Hex(0xd9c08a), 2);
    // Chord length plus sag approximates the curve's length, and each flag takes 1.3 flag sizes of
    // it, with at least one flag. For (-12, 34) to (200, 62), sag 20, size 24: 213.8 + 20 = 233.8,
    // over 31.2 is 7.49, so 7 flags.
    const double length = std::hypot(x1 - x0, y1 - y0) + sag;
    const int flags = std::max(1, static_cast<int>(length / (flagSize * 1.3)));
    Rng rng(seed);
    for (int f = 0; f < flags; ++f) {
        // Flags sit at the middles of equal slices of t, never at the ends; with 7 flags the first
        // is at t = 1/14.
        const double t = (f + 0.5) / flags;
        const Pt p = at(t);
        const Pt q = at(t + 0.01);
        // The slope is taken over a short step along the curve; only 0.8 of it is applied, plus a
        // little jitter, so flags hang nearer upright than the rope runs.
        const double slope = std::atan2(q.y - p.y, q.x - p.x);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_rotate(cr, slope * 0.8 + rng.Range(-0.08, 0.08));
        const double w = flagSize, h = flagSize * 1.1;
        // Shifting by half the width puts the middle of the flag's top edge on the rope.
        cairo_translate(cr, -w / 2, 0);
        // Flags 1, 4, 7 and so on are swallow-tailed, notched up to 0.72 of the height.
        const bool swallow = f % 3 == 1;
        auto outline = [&] {
            if (swallow) {
                PolygonPath(cr, {{0, 0}, {w, 0}, {w, h}, {w / 2, h * 0.72}, {0, h}});
            } else {
                cairo_rectangle(cr, 0, 0, w, h);
            }
        };
        // The inner save and clip keep the pattern and shading inside the outline; the restore
        // lifts the clip so the ink outline after it is stroked whole.
        cairo_save(cr);
        outline();
        cairo_clip(cr);
        // The index steps by 3 per flag; as 3 and 8 share no factor, any eight flags in a row show
        // all eight patterns and neighbours never match.
        FlagPattern(cr, static_cast<int>(seed) + f * 3, w, h);
        // Shade the lower part: the cloth hangs in a soft curve.
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, Hex(0xffffff, 0.18), Hex(0x000000, 0.22), 0, h);
        cairo_restore(cr);
        outline();
        StrokePath(cr, kInk, 2);
        cairo_restore(cr);
    }
}

void Pier(cairo_t* cr, double top, double bottom, double width) {
    Rng rng(31);
    // The deck seen from the front: narrow planks running away from the viewer, each lit on
    // one side and shaded on the other, dark gaps between them, grain and nails. Their fine
    // stripes are what the HUD's ghost disappears into.
    const double deck = top + 16;
    // The vanishing point is 900 pixels above the deck at mid-width, and along() slides a bottom x
    // towards it. With top 505, bottom 600 and width 800 the deck is at 521, and along(0, 521) =
    // 400 - 400 * 900 / 979, about 32.3.
    const double vanishX = width / 2, vanishY = deck - 900;
    auto along = [&](double x, double y) {
        // Where the line from the vanishing point through (x, bottom) is at height y.
        return vanishX + (x - vanishX) * (y - vanishY) / (bottom - vanishY);
    };
    const double plank = 13;
    // Planks start and end four widths outside the box because their tops close in towards the
    // middle: in that example the plank at x = -52 reaches the deck at about -15.5, covering the
    // deck's left corner.
    for (double x = -plank * 4; x < width + plank * 4; x += plank) {
        const double tone = rng.Range(-0.1, 0.1);
        const double x0 = along(x, deck), x1 = along(x + plank, deck);
        PolygonPath(cr, {{x0, deck}, {x1, deck}, {x + plank, bottom}, {x, bottom}});
        // The gradient runs across the plank's bottom width, lit on the left and dark on the
        // right; tone shifts both ends alike, so planks differ only in brightness.
        cairo_pattern_t* pat = cairo_pattern_create_linear(x, 0, x + plank, 0);
        const Rgba lit = Shade(Hex(0xa87448), tone), dark = Shade(Hex(0x5a3620), tone);
        cairo_pattern_add_color_stop_rgb(pat, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(pat, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        // Grain along the plank.
        for (int g = 0; g < 2; ++g) {
            const double u = rng.Range(0.25, 0.75);
            const double y0 = rng.Range(deck, bottom - 30), y1 = y0 + rng.Range(20, 50);
            cairo_move_to(cr, along(x + plank * u, y0), y0);
            cairo_curve_to(cr, along(x + plank * u, y0) + 1.5, (2 * y0 + y1) / 3,
                           along(x + plank * u, y1) - 1.5, (y0 + 2 * y1) / 3,
                           along(x + plank * u, y1), y1);
        }
        StrokePath(cr, Hex(0x2a170c, 0.55), 1.1);
        // Nails where the planks cross the joists.
        for (double ny : {deck + 24.0, deck + 62.0}) {
            EllipsePath(cr, along(x + plank / 2, ny), ny, 1.3, 1.1);
            SetColour(cr, Hex(0xd6dbe6, 0.85));
            cairo_fill(cr);
        }
        // A dark line down each plank's left edge marks the gap to its neighbour.
        cairo_move_to(cr, x0, deck);
        cairo_line_to(cr, x, bottom);
        StrokePath(cr, Hex(0x1e1008), 2);
    }
    // The back beam and its posts with a rope between them.
    cairo_rectangle(cr, 0, top + 8, width, 10);
    PaintPath(cr, Look{Hex(0x9a6a3c), Hex(0x5a3820), kInk, 2.5}, top + 8, top + 18);
    for (double x = 36; x < width; x += 150) {
        RoundRectPath(cr, x - 7, top - 20, 14, 40, 3);
        PaintPath(cr, Look{Hex(0x9a6a3c), Hex(0x5a3820), kInk, 2.5}, top - 20, top + 20);
        EllipsePath(cr, x, top - 20, 7, 2.5);
        PaintPath(cr, MakeLook(Hex(0xb07a48), 1.5), top - 23, top - 17);
    }
    // Each pass draws a span from every post to the point 150 to its right, the last running past
    // the width: first a thick ink outline, then a dashed tan cord. The dash is cleared afterwards
    // because it stays set on the context and would dash every later stroke.
    for (int pass = 0; pass < 2; ++pass) {
        for (double x = 36; x < width; x += 150) {
            cairo_move_to(cr, x, top - 12);
            cairo_curve_to(cr, x + 50, top + 2, x + 100, top + 2, x + 150, top - 12);
        }
        if (pass == 0) {
            StrokePath(cr, kInk, 4.5);
        } else {
            cairo_set_dash(cr, (const double[]){3, 2}, 2, 0);
            StrokePath(cr, Hex(0xe8cf96), 2.5);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    }
}

void Crate(cairo_t* cr, double x, double y, double size) {
    RoundRectPath(cr, x, y, size, size, 3);
    PaintPath(cr, Look{Hex(0xc08a52), Hex(0x7a4e2c), kInk, 2.5}, y, y + size);
    // The inset b is 0.16 of the size, so a 58-pixel crate gets a frame about 9.3 wide.
    const double b = size * 0.16;
    cairo_rectangle(cr, x + b, y + b, size - 2 * b, size - 2 * b);
    StrokePath(cr, Alpha(kInk, 0.8), 2);
    // The cross braces are stroked 5 wide in ink, then 2.5 wide in light wood along the same
    // lines, giving boards with dark edges.
    cairo_move_to(cr, x + b, y + b);
    cairo_line_to(cr, x + size - b, y + size - b);
    cairo_move_to(cr, x + size - b, y + b);
    cairo_line_to(cr, x + b, y + size - b);
    StrokePath(cr, kInk, 5);
    cairo_move_to(cr, x + b, y + b);
    cairo_line_to(cr, x + size - b, y + size - b);
    cairo_move_to(cr, x + size - b, y + b);
    cairo_line_to(cr, x + b, y + size - b);
    StrokePath(cr, Hex(0xd89a5c), 2.5);
    for (double py = y + b * 1.8; py < y + size - b; py += size * 0.17) {
        cairo_move_to(cr, x + b + 2, py);
        cairo_line_to(cr, x + size - b - 2, py);
    }
    StrokePath(cr, Hex(0x4a2c18, 0.55), 1.2);
}

void RopeCoil(cairo_t* cr, double cx, double cy, double r) {
    // k takes 1, 0.82, 0.64, 0.46 and 0.28, so five loops are drawn, each narrower and raised by
    // (1 - k) * 0.35 r so the coil stacks upwards; the dash is cleared after each loop so the next
    // ink stroke is solid.
    for (double k = 1.0; k > 0.25; k -= 0.18) {
        EllipsePath(cr, cx, cy - (1 - k) * r * 0.35, r * k, r * k * 0.42);
        StrokePath(cr, kInk, 7);
        EllipsePath(cr, cx, cy - (1 - k) * r * 0.35, r * k, r * k * 0.42);
        cairo_set_dash(cr, (const double[]){4, 2.5}, 2, 0);
        StrokePath(cr, Hex(0xe8cf96), 4);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void WoodPlank(cairo_t* cr, double x, double y, double w, double h, uint32_t seed) {
    Rng rng(seed);
    RoundRectPath(cr, x, y, w, h, 7);
    FillVertical(cr, Hex(0x7a4e2c), Hex(0x4a2c18), y, y + h, true);
    StrokePath(cr, kInk, 3);
    // Grain, knots and highlight are clipped two pixels inside the outline so they never cross it;
    // the restore before the nails lifts the clip.
    cairo_save(cr);
    RoundRectPath(cr, x + 2, y + 2, w - 4, h - 4, 5);
    cairo_clip(cr);
    // One grain line per 14 pixels of width, some starting up to 40 pixels left of the plank so
    // they enter from its end; a 460-wide plank gets 32, and one knot per 60 pixels gives it 7.
    for (int i = 0; i < static_cast<int>(w / 14); ++i) {
        const double gx = x + rng.Range(-40, w), gy = y + rng.Range(0.12, 0.88) * h;
        const double gl = rng.Range(50, 140);
        cairo_move_to(cr, gx, gy);
        cairo_curve_to(cr, gx + gl * 0.3, gy - 2, gx + gl * 0.6, gy + 2, gx + gl, gy);
    }
    StrokePath(cr, Hex(0x24130a, 0.55), 1.3);
    for (int i = 0; i < static_cast<int>(w / 60); ++i) {
        const double kx = x + rng.Range(0.1, 0.9) * w, ky = y + rng.Range(0.25, 0.75) * h;
        EllipsePath(cr, kx, ky, 5, 2.2);
        StrokePath(cr, Hex(0x24130a, 0.5), 1.2);
    }
    cairo_move_to(cr, x + 6, y + 3);
    cairo_line_to(cr, x + w - 6, y + 3);
    StrokePath(cr, Hex(0xffd9a0, 0.3), 1.5);
    cairo_restore(cr);
    for (double nx : {x + 9, x + w - 9}) {
        for (double ny : {y + 8, y + h - 8}) {
            EllipsePath(cr, nx, ny, 2.4, 2.4);
            PaintPath(cr, Look{Hex(0xd6dbe6), Hex(0x7a8094), kInk, 1}, ny - 2.4, ny + 2.4);
        }
    }
}

void Crosshatch(cairo_t* cr, double spacing, double width, const Rgba& colour) {
    double x0, y0, x1, y1;
    // The extents are read before the clip, because cairo_clip clears the current path.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_save(cr);
    cairo_clip(cr);
    const double h = y1 - y0;
    // Each line rises the extents' full height over a run of h, so the two sets lie at 45 degrees
    // both ways; starting h before the left edge and ending h past the right lets them reach every
    // corner. The restore lifts the clip.
    for (double x = x0 - h; x < x1 + h; x += spacing) {
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x + h, y1);
        cairo_move_to(cr, x + h, y0);
        cairo_line_to(cr, x, y1);
    }
    StrokePath(cr, colour, width);
    cairo_restore(cr);
}

void RainStreaks(cairo_t* cr, double x0, double y0, double x1, double y1, int count,
                 uint32_t seed, const Rgba& colour) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Each streak falls 10 to 22 pixels, drifting left by 0.3 of its length; all streaks form
        // one path, stroked once.
        const double x = rng.Range(x0, x1), y = rng.Range(y0, y1), len = rng.Range(10, 22);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - len * 0.3, y + len);
    }
    StrokePath(cr, colour, 1.6);
}

void Firework(cairo_t* cr, double cx, double cy, double r, const Rgba& a, const Rgba& b,
              uint32_t seed) {
    Rng rng(seed);
    Glow(cr, cx, cy, r * 0.7, Alpha(Mix(a, kWhite, 0.5), 0.45));
    const int rays = 18;
    for (int i = 0; i < rays; ++i) {
        // Eighteen rays at equal angles, each nudged by up to 0.06 radians and given 0.8 to 1 r of
        // length; odd rays take colour a, even ones b.
        const double ang = i * kTau / rays + rng.Range(-0.06, 0.06);
        const double len = r * rng.Range(0.8, 1.0);
        const Rgba c = i % 2 ? a : b;
        for (int d = 0; d < 6; ++d) {
            // Six sparks per ray at k = 0.3, 0.44, 0.58, 0.72, 0.86 and 1.0; y gains 4k², so outer
            // sparks droop by up to 4 pixels. Size peaks near k = 0.7: 2.76 at 0.3, about 3.75 at
            // 0.72, 3.02 at the tip.
            const double k = 0.3 + 0.7 * d / 5.0;
            const double x = cx + std::cos(ang) * len * k, y = cy + std::sin(ang) * len * k + 4 * k * k;
            const double size = 1.2 + 2.6 * (1 - std::fabs(k - 0.7));
            EllipsePath(cr, x, y, size, size);
            SetColour(cr, Alpha(Mix(c, kWhite, d == 5 ? 0.6 : 0.0), 0.95));
            cairo_fill(cr);
        }
        // A faint trail from 0.15 to 0.55 of the ray, straight and without the droop.
        cairo_move_to(cr, cx + std::cos(ang) * len * 0.15, cy + std::sin(ang) * len * 0.15);
        cairo_line_to(cr, cx + std::cos(ang) * len * 0.55, cy + std::sin(ang) * len * 0.55);
        StrokePath(cr, Alpha(c, 0.55), 1.6);
    }
    Twinkle(cr, cx, cy, r * 0.3, 1, Mix(a, kWhite, 0.5));
}

void TreasureHeap(cairo_t* cr, double cx, double groundY, double w, uint32_t seed) {
    Rng rng(seed);
    GroundShadow(cr, cx, groundY, w * 0.6, 8, 0.45);
    // The heap's body, then coins lying on it from the back rows to the front.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, groundY);
    cairo_curve_to(cr, cx - w * 0.35, groundY - w * 0.45, cx + w * 0.35, groundY - w * 0.45,
                   cx + w / 2, groundY);
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xffd25a), Hex(0xc07a12), kInk, 2.5}, groundY - w * 0.35, groundY);
    const Rgba gems[3] = {Hex(0xe2392f), Hex(0x2fb85a), Hex(0x3a7ae0)};
    // Rows go from back to front, each lower, wider and fuller: row r sits 0.3w - 0.07wr above the
    // ground, spreads over ±(0.16 + 0.07r)w and holds 3 + 2r pieces, 35 in all. With w = 168 the
    // back row is 50.4 up and 26.9 wide each side, the front row 3.4 up and 73.9 each side.
    for (int row = 0; row < 5; ++row) {
        const double ry = groundY - w * 0.3 + row * w * 0.07;
        const double half = w * (0.16 + row * 0.07);
        for (int i = 0; i < 3 + row * 2; ++i) {
            const double x = cx + rng.Range(-half, half);
            if (rng.Next() < 0.15) {
                Gem(cr, x, ry - 2, 6, gems[rng.Int(0, 2)]);
            } else {
                Coin(cr, x, ry, 7);
            }
        }
    }
    Twinkle(cr, cx - w * 0.1, groundY - w * 0.3, 7, 1, Hex(0xfff2a8));
    Twinkle(cr, cx + w * 0.25, groundY - w * 0.12, 5, 1, Hex(0xfff2a8));
}

void TreasureChest(cairo_t* cr, double cx, double groundY, double scale) {
    const double s = scale;
    GroundShadow(cr, cx, groundY, 48 * s, 8 * s, 0.45);
    cairo_save(cr);
    // Lid, heaped coins and body are drawn in local units, base centre at the origin, scaled by s;
    // the body comes last so it hides the coins' lower edges.
    cairo_translate(cr, cx, groundY);
    cairo_scale(cr, s, s);
    // The open lid leaning back.
    cairo_new_path(cr);
    cairo_move_to(cr, -38, -44);
    cairo_line_to(cr, -34, -78);
    cairo_curve_to(cr, -20, -90, 20, -90, 34, -78);
    cairo_line_to(cr, 38, -44);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(Hex(0x7a4a26), 2.5), -90, -44);
    // Coins heaped in the chest.
    Rng rng(3);
    for (int i = 0; i < 14; ++i) Coin(cr, rng.Range(-30, 30), -46 + rng.Range(-6, 4), 7);
    Gem(cr, -8, -54, 7, Hex(0xe2392f));
    Gem(cr, 16, -50, 6, Hex(0x2fb85a));
    // The chest with its bands and lock.
    RoundRectPath(cr, -40, -44, 80, 44, 5);
    PaintPath(cr, MakeLook(Hex(0x8b5a2b), 2.5), -44, 0);
    for (double bx : {-28.0, 20.0}) {
        cairo_rectangle(cr, bx, -44, 8, 44);
        PaintPath(cr, Look{Hex(0xffd25a), Hex(0xc07a12), kInk, 1.8}, -44, 0);
    }
    RoundRectPath(cr, -7, -34, 14, 16, 3);
    PaintPath(cr, Look{Hex(0xffd25a), Hex(0xc07a12), kInk, 1.8}, -34, -18);
    EllipsePath(cr, 0, -27, 2, 2);
    SetColour(cr, kInk);
    cairo_fill(cr);
    cairo_restore(cr);
    // A few coins spilt on the ground.
    Coin(cr, cx + 50 * s, groundY - 3, 7 * s);
    Coin(cr, cx + 62 * s, groundY - 1, 7 * s);
    Coin(cr, cx - 52 * s, groundY - 2, 7 * s);
    Twinkle(cr, cx - 10 * s, groundY - 60 * s, 8, 1, Hex(0xfff2a8));
}

void ShoreRocks(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t seed) {
    Rng rng(seed);
    const Rgba stone = Hex(0x4b5168);
    // Rows of rocks from the back to the front, overlapping so the box is covered.
    const double rx = 24, ry = 22;
    int row = 0;
    for (double y = y0 + ry * 0.9; y < y1 + ry; y += ry * 0.85, ++row) {
        const double shift = row % 2 ? rx * 0.7 : 0;
        for (double x = x0 - rx * 0.4 + shift; x < x1 + rx; x += rx * 1.45) {
            RockBlob(cr, x + rng.Range(-5, 5), y + rng.Range(-3, 3), rx * rng.Range(0.85, 1.2),
                     ry * rng.Range(0.9, 1.25), rng, Shade(stone, rng.Range(-0.1, 0.12)));
        }
    }
    // Weed over the rocks.
    const double w = x1 - x0, h = y1 - y0;
    const int strands = static_cast<int>(w / 14);
    for (int pass = 0; pass < 2; ++pass) {
        // The weed Rng is re-created with the same seed each pass, so the green strands retrace
        // the wider ink ones exactly and look outlined.
        Rng weed(seed + 7);
        for (int i = 0; i < strands; ++i) {
            const double x = x0 + weed.Range(0, w), y = y0 + weed.Range(0.05, 0.6) * h;
            const double len = weed.Range(14, 26);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 6, y + len * 0.3, x - 5, y + len * 0.6, x + 2, y + len);
        }
        StrokePath(cr, pass ? Hex(0x3f9a4a) : kInk, pass ? 2.5 : 5);
    }
    // Barnacles and a starfish.
    for (int i = 0; i < static_cast<int>(w * h / 300); ++i) {
        const double x = x0 + rng.Range(0, w), y = y0 + rng.Range(0.1, 1) * h;
        EllipsePath(cr, x, y, 2, 1.6);
        SetColour(cr, Hex(0xdfe4ee, 0.85));
        cairo_fill_preserve(cr);
        StrokePath(cr, Alpha(kInk, 0.7), 0.8);
    }
    const double sx = x0 + rng.Range(0.3, 0.7) * w, sy = y0 + h * 0.55;
    StarPath(cr, sx, sy, 5, 9, 4, 0.3);
    PaintPath(cr, Look{Hex(0xff9a6a), Hex(0xd0502a), kInk, 1.6}, sy - 9, sy + 9);
}

void PalmFrond(cairo_t* cr, double x, double y, double angle, double length, double droop,
               const Rgba& colour, uint32_t seed) {
    Rng rng(seed);
    const double c = std::cos(angle), s = std::sin(angle);
    // The midrib: a quadratic curve bending downwards by `droop`.
    auto at = [&](double t) -> Pt {
        // at(t) moves along the angle for length * t and drops by droop * t², so the rib bends
        // down more towards its tip; tangent() is its normalised derivative.
        return {x + c * length * t, y + s * length * t + droop * t * t};
    };
    auto tangent = [&](double t) -> Pt {
        const double dx = c * length, dy = s * length + 2 * droop * t;
        const double n = std::hypot(dx, dy);
        return {dx / n, dy / n};
    };
    // One leaflet pair per 6.5 pixels of rib: a 200-long frond has 30 steps, and i from 1 to 29
    // leaves out base and tip.
    const int leaflets = static_cast<int>(length / 6.5);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 1; i < leaflets; ++i) {
            const double t = static_cast<double>(i) / leaflets;
            const Pt p = at(t), d = tangent(t);
            // Leaflets point along the rib and hang down on both sides.
            const double reach = (1 - 0.55 * t) * length * 0.32 * rng.Range(0.85, 1.1);
            const Pt n = {-d.y * side, d.x * side};
            // n is the rib's normal flipped by side; dir blends rib direction and normal plus a
            // downward pull, 0.25 on one side and 0.85 on the other, so one row hangs much
            // steeper.
            const double hang = side > 0 ? 0.25 : 0.85;
            const Pt dir = {d.x * 0.55 + n.x * 0.6, d.y * 0.55 + n.y * 0.6 + hang};
            const double dn = std::hypot(dir.x, dir.y);
            const Pt tip = {p.x + dir.x / dn * reach, p.y + dir.y / dn * reach};
            // The leaflet is widest a third of the way out, perpendicular to its own axis.
            const double ax = tip.x - p.x, ay = tip.y - p.y, an = std::hypot(ax, ay);
            const Pt q = {-ay / an, ax / an};
            // w, the half-width used by the control points, falls from 4.8 at the base to 3.12 at
            // the tip; the outline starts 2 pixels each side of the rib and meets at the leaflet's
            // tip.
            const double w = 4.8 * (1 - 0.35 * t);
            const Pt m = {p.x + ax * 0.38, p.y + ay * 0.38};
            cairo_new_path(cr);
            cairo_move_to(cr, p.x + q.x * 2, p.y + q.y * 2);
            cairo_curve_to(cr, m.x + q.x * w, m.y + q.y * w, tip.x - ax * 0.2 + q.x * w * 0.4,
                           tip.y - ay * 0.2 + q.y * w * 0.4, tip.x, tip.y);
            cairo_curve_to(cr, tip.x - ax * 0.2 - q.x * w * 0.4, tip.y - ay * 0.2 - q.y * w * 0.4,
                           m.x - q.x * w, m.y - q.y * w, p.x - q.x * 2, p.y - q.y * 2);
            cairo_close_path(cr);
            const Rgba leaf = Shade(colour, rng.Range(-0.12, 0.12) + (side > 0 ? 0.06 : -0.06));
            PaintPath(cr, Look{Shade(leaf, 0.2), Shade(leaf, -0.25), kInk, 1.6},
                      std::min(p.y, tip.y), std::max(p.y, tip.y));
        }
    }
    // The midrib is traced after all leaflets, thick ink then a lighter core, so it lies over
    // their bases.
    cairo_new_path(cr);
    for (int i = 0; i <= 20; ++i) {
        const Pt p = at(i / 20.0);
        if (i == 0) cairo_move_to(cr, p.x, p.y);
        else cairo_line_to(cr, p.x, p.y);
    }
    StrokePath(cr, kInk, 5);
    cairo_new_path(cr);
    for (int i = 0; i <= 20; ++i) {
        const Pt p = at(i / 20.0);
        if (i == 0) cairo_move_to(cr, p.x, p.y);
        else cairo_line_to(cr, p.x, p.y);
    }
    StrokePath(cr, Shade(colour, 0.35), 2.2);
}

void StormBank(cairo_t* cr, double width, double depth, const Rgba& colour, uint32_t seed) {
    Rng rng(seed);
    cairo_new_path(cr);
    std::vector<std::pair<Pt, double>> puffs;
    for (double x = -20; x < width + 40; x += rng.Range(38, 56)) {
        // Deeper at the two sides, where the score and the energy bar stand.
        const double edge = std::min(x, width - x) / (width / 2);
        const double d = depth * (1 - 0.45 * std::clamp(edge * 1.6 - 0.3, 0.0, 1.0));
        const double r = rng.Range(30, 44);
        // Each step adds a puff centred 0.55 r above the depth line and a larger one, 1.1 r,
        // higher and shifted up to 15 pixels sideways.
        puffs.push_back({{x, d - r * 0.55}, r});
        puffs.push_back({{x + rng.Range(-15, 15), d - r * 1.3}, r * 1.1});
    }
    // This strip joins the puffs to the top edge; cairo_new_sub_path keeps each arc from being
    // linked to the previous subpath by a line.
    cairo_rectangle(cr, -10, -10, width + 20, 12);
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.first.x, p.first.y, p.second, 0, kTau);
    }
    PaintUnion(cr, Look{Shade(colour, 0.15), Shade(colour, -0.35), kInk, 3}, 0, depth);
    // Lit rims inside the bank, so it reads as heaped puffs.
    for (const auto& p : puffs) {
        cairo_new_path(cr);
        cairo_arc(cr, p.first.x, p.first.y, p.second * 0.82, M_PI * 1.05, M_PI * 1.6);
        StrokePath(cr, Alpha(Shade(colour, 0.5), 0.55), 2.5);
        cairo_new_path(cr);
        cairo_arc(cr, p.first.x + 4, p.first.y + 3, p.second * 0.9, M_PI * 0.15, M_PI * 0.75);
        StrokePath(cr, Alpha(kInk, 0.35), 2);
    }
}

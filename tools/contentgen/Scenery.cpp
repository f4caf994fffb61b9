/*
 * Draws the painted scenery pieces of a scene with cairo, each function building a path and
 * passing it to the Paint helpers to fill, shade and outline. The functions share no state. Each
 * takes positions in cell coordinates and multiplies fixed design numbers by a scale factor.
 * Pieces with random detail (stars, hills, mountains, ice crags) seed their own Rng from the
 * caller's seed, so the same seed redraws the same shape. Functions that translate, rotate, clip
 * or push a group wrap that work in save/restore.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// One full turn in radians.
constexpr double kTau = 2 * M_PI;

// A smooth periodic height profile: a few harmonics with seeded phases.
struct Profile {
    // Phases and weights for four harmonics; the weight of harmonic i is divided by i + 1, so
    // higher harmonics add smaller ripples.
    double phase[4];
    double weight[4];
    // All values come from the seeded Rng, so equal seeds give identical profiles.
    explicit Profile(uint32_t seed) {
        Rng rng(seed);
        for (int i = 0; i < 4; ++i) {
            phase[i] = rng.Range(0, kTau);
            weight[i] = rng.Range(0.4, 1.0) / (i + 1);
        }
    }
    // Sums four sines whose wavelengths are period, period/2, period/3 and period/4, so the whole
    // profile repeats every `period`. Dividing by the sum of the weights keeps the result within
    // -1..1; the sum is at least 0.4 + 0.2 + 0.133 + 0.1, so it is never zero.
    double At(double x, double period) const {
        double v = 0, norm = 0;
        for (int i = 0; i < 4; ++i) {
            v += weight[i] * std::sin(kTau * (i + 1) * x / period + phase[i]);
            norm += weight[i];
        }
        return v / norm;
    }
};
}  // namespace

// Covers the whole w by h cell with a gradient running from `top` at y 0 to `bottom` at y h.
void Sky(cairo_t* cr, double w, double h, const Rgba& top, const Rgba& bottom) {
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, top, bottom, 0, h);
}

void Sun(cairo_t* cr, double cx, double cy, double r, const Rgba& colour) {
    // The halo (radius 3.2 r) is drawn first so the disc painted afterwards covers its middle.
    Glow(cr, cx, cy, r * 3.2, Alpha(Shade(colour, 0.4), 0.55));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Twelve triangular rays, 30 degrees apart, each reaching from 1.25 r to 1.75 r from the
    // centre. The inner save/restore makes every rotation start from the translated state rather
    // than adding up.
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * kTau / 12);
        PolygonPath(cr, {{-r * 0.18, -r * 1.25}, {0, -r * 1.75}, {r * 0.18, -r * 1.25}});
        SetColour(cr, Alpha(Shade(colour, 0.3), 0.7));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Undoes the translation, because the disc below is placed in cell coordinates.
    cairo_restore(cr);
    EllipsePath(cr, cx, cy, r, r);
    // The radial highlight is offset up and to the left of the centre.
    FillRadial(cr, Shade(colour, 0.55), colour, cx - r * 0.3, cy - r * 0.3, r * 1.3, true);
    StrokePath(cr, Shade(colour, -0.25), 3);
    Gloss(cr, cx - r * 0.35, cy - r * 0.35, r * 0.4, r * 0.3, 0.6);
}

// The crescent is the disc minus a second disc shifted right and up by (0.55 r, -0.25 r), so the
// lit edge faces left.
void Moon(cairo_t* cr, double cx, double cy, double r) {
    Glow(cr, cx, cy, r * 3, Hex(0xd8e4ff, 0.35));
    cairo_save(cr);
    EllipsePath(cr, cx, cy, r, r);
    EllipsePath(cr, cx + r * 0.55, cy - r * 0.25, r * 0.85, r * 0.85);
    // Under even-odd the overlap of the two circles falls outside the clip. The final restore
    // removes both the clip and this fill rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    EllipsePath(cr, cx, cy, r, r);
    FillRadial(cr, Hex(0xfffbe6), Hex(0xe9dca8), cx - r * 0.4, cy, r * 1.2);
    cairo_restore(cr);
}

// Positions, sizes (1.5 to 4.5) and brightness are all drawn from the seeded Rng, so the same seed
// scatters the same stars.
void Stars(cairo_t* cr, double w, double h, int count, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, w), y = rng.Range(0, h);
        const double s = rng.Range(1.5, 4.5);
        Twinkle(cr, x, y, s, rng.Range(0.5, 1.0), Hex(0xfff6c8));
    }
}

// Five circles plus a rounded base bar, in design units about 104 wide, multiplied by `scale`.
void Cloud(cairo_t* cr, double cx, double cy, double scale, double alpha, const Rgba& tint) {
    const double s = scale;
    struct Puff {
        double x, y, r;
    };
    const Puff puffs[] = {{-38, 6, 20}, {-16, -8, 26}, {14, -14, 30}, {40, 0, 22}, {0, 8, 24}};
    cairo_save(cr);
    // The cloud is rendered into a group and then painted with `alpha` once. Painting each puff
    // with alpha would make the overlaps show darker.
    cairo_push_group(cr);
    for (const Puff& p : puffs) EllipsePath(cr, cx + p.x * s, cy + p.y * s, p.r * s, p.r * s);
    RoundRectPath(cr, cx - 52 * s, cy - 2 * s, 104 * s, 24 * s, 12 * s);
    // Winding rule, because even-odd could leave holes where the puffs and the base bar overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The gradient spans from above the highest puff top (cy - 44 s) down to the bottom of the
    // base bar (cy + 22 s).
    FillVertical(cr, tint, Mix(tint, Hex(0xb9cff0), 0.6), cy - 40 * s, cy + 22 * s);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Fills from the horizon `y` to the cell bottom, then strokes rows of wave crests that slide
// sideways as `phase` changes.
void Sea(cairo_t* cr, double y, double w, double h, const Rgba& top, const Rgba& bottom,
         double phase) {
    cairo_rectangle(cr, 0, y, w, h - y);
    FillVertical(cr, top, bottom, y, h);
    // Rows of crests, smaller towards the horizon.
    for (int row = 0; row < 8; ++row) {
        // Row spacing grows quadratically towards the viewer. Rows sit at y + 6, y + 15.5, y + 32
        // and so on, down to y + 219.5 for row 7.
        const double ry = y + 6 + row * row * 3.5 + row * 6;
        // Rows below the cell are dropped, and so are all later rows, since the row y only grows.
        if (ry > h) break;
        const double len = 10 + row * 5;
        const double gap = 40 + row * 18;
        // A phase change of 1 moves a row by exactly one gap, so animating phase from 0 to 1 loops
        // without a jump. The row * 37 term staggers the rows so their crests don't line up.
        const double offset = std::fmod(row * 37 + phase * gap, gap);
        // Starting one gap left of 0 and ending one gap past w keeps crests present at both edges
        // at every offset.
        for (double x = -gap + offset; x < w + gap; x += gap) {
            cairo_move_to(cr, x, ry);
            cairo_curve_to(cr, x + len * 0.3, ry - 2 - row * 0.3, x + len * 0.7, ry - 2 - row * 0.3,
                           x + len, ry);
        }
        // One stroke per row. Alpha drops from 0.55 to 0.27 and width rises from 1.5 to 3.25
        // between rows 0 and 7.
        StrokePath(cr, Alpha(kWhite, 0.55 - row * 0.04), 1.5 + row * 0.25);
    }
}

// Fills the area under a seeded periodic ridge, whose height swings between baseY - amplitude and
// baseY + amplitude.
void Hills(cairo_t* cr, double w, double baseY, double bottom, double amplitude, double period,
           const Rgba& colour, uint32_t seed, bool outline) {
    const Profile profile(seed);
    cairo_new_path(cr);
    // The shape starts and ends 4 units outside the cell and 4 below `bottom`, so the outline
    // stroke on those sides falls off-cell.
    cairo_move_to(cr, -4, bottom + 4);
    // The ridge is sampled every 4 units.
    for (double x = -4; x <= w + 4; x += 4) {
        cairo_line_to(cr, x, baseY - amplitude * profile.At(x, period));
    }
    cairo_line_to(cr, w + 4, bottom + 4);
    cairo_close_path(cr);
    // The gradient runs from the highest possible ridge point down to `bottom`.
    FillVertical(cr, Shade(colour, 0.15), Shade(colour, -0.2), baseY - amplitude, bottom, true);
    if (outline) {
        StrokePath(cr, Alpha(kInk, 0.8), 3);
    } else {
        // Without an outline the path still left after the fill is discarded here, so it can't
        // join the next shape.
        cairo_new_path(cr);
    }
}

// Generates the peaks for one period from the seeded Rng, then repeats that same set across the
// width.
void Mountains(cairo_t* cr, double w, double baseY, double bottom, double height, double period,
               const Rgba& colour, bool snow, uint32_t seed) {
    Rng rng(seed);
    // One peak per 160 units, with at least two. For example, a period of 500 gives 3 peaks, each
    // in a slot about 166.7 wide.
    const int peaks = std::max(2, static_cast<int>(period / 160));
    std::vector<Pt> one;  // peak and valley points across one period
    // Each slot adds three points: a low shoulder (0.1 to 0.3 of height), the peak (0.7 to 1.0)
    // and a higher shoulder (0.25 to 0.45). They sit at fractions 0.2 to 0.95 across the slot, so
    // neighbouring slots and copies never overlap in x.
    for (int i = 0; i < peaks; ++i) {
        const double x0 = period * i / peaks;
        one.push_back(
            {x0 + rng.Range(0.2, 0.35) * period / peaks, baseY - rng.Range(0.1, 0.3) * height});
        one.push_back(
            {x0 + rng.Range(0.45, 0.6) * period / peaks, baseY - rng.Range(0.7, 1.0) * height});
        one.push_back(
            {x0 + rng.Range(0.8, 0.95) * period / peaks, baseY - rng.Range(0.25, 0.45) * height});
    }
    std::vector<Pt> ridge;
    // Copies run from one period left of 0 to one period past w, so the ridge spans the cell
    // wherever the random points fall.
    for (double start = -period; start < w + period; start += period) {
        for (const Pt& p : one) ridge.push_back({p.x + start, p.y});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, ridge.front().x, bottom + 4);
    for (const Pt& p : ridge) cairo_line_to(cr, p.x, p.y);
    cairo_line_to(cr, ridge.back().x, bottom + 4);
    cairo_close_path(cr);
    FillVertical(cr, Shade(colour, 0.1), Shade(colour, -0.25), baseY - height, bottom, true);
    StrokePath(cr, Alpha(kInk, 0.7), 2.5);
    // Shaded right faces.
    for (std::size_t i = 1; i + 1 < ridge.size(); ++i) {
        const Pt& p = ridge[i];
        if (p.y > ridge[i - 1].y || p.y > ridge[i + 1].y) continue;
        const Pt& n = ridge[i + 1];
        PolygonPath(cr, {p, n, {p.x + (n.x - p.x) * 0.3, baseY + 20}});
        SetColour(cr, Alpha(Shade(colour, -0.4), 0.35));
        cairo_fill(cr);
        if (snow) {
            const Pt& prev = ridge[i - 1];
            // The snow cap covers the top third of each slope. Its lower edge zigzags, dipping 6
            // below point a and 7 below point b.
            const double t = 0.33;
            const Pt a = {p.x + (prev.x - p.x) * t, p.y + (prev.y - p.y) * t};
            const Pt b = {p.x + (n.x - p.x) * t, p.y + (n.y - p.y) * t};
            cairo_new_path(cr);
            cairo_move_to(cr, p.x, p.y);
            cairo_line_to(cr, a.x, a.y);
            cairo_line_to(cr, a.x + (b.x - a.x) * 0.3, a.y + 6);
            cairo_line_to(cr, a.x + (b.x - a.x) * 0.55, a.y - 2);
            cairo_line_to(cr, a.x + (b.x - a.x) * 0.8, b.y + 7);
            cairo_line_to(cr, b.x, b.y);
            cairo_close_path(cr);
            FillVertical(cr, kWhite, Hex(0xcfe3f5), p.y, b.y + 8, true);
            StrokePath(cr, Alpha(kInk, 0.5), 1.5);
        }
    }
}

void LeafyTree(cairo_t* cr, double x, double groundY, double height, const Rgba& leaves,
               double sway) {
    // The tree is designed 100 units tall. For example, height 150 gives s = 1.5.
    const double s = height / 100.0;
    // Trunk, slightly bent by the sway.
    cairo_new_path(cr);
    cairo_move_to(cr, x - 7 * s, groundY);
    cairo_curve_to(cr, x - 5 * s, groundY - 30 * s, x - 5 * s + sway * 0.3, groundY - 50 * s,
                   x - 4 * s + sway * 0.6, groundY - 60 * s);
    cairo_line_to(cr, x + 4 * s + sway * 0.6, groundY - 60 * s);
    cairo_curve_to(cr, x + 5 * s + sway * 0.3, groundY - 50 * s, x + 5 * s, groundY - 30 * s,
                   x + 7 * s, groundY);
    cairo_close_path(cr);
    // Outline width shrinks for small trees: 2.5 times s * 1.4, capped at 1. A 50-tall tree gets
    // 2.5 * 0.7 = 1.75.
    PaintPath(cr, MakeLook(Hex(0x8b5a2b), 2.5 * std::min(1.0, s * 1.4)), groundY - 60 * s, groundY);
    struct Blob {
        double x, y, r;
    };
    const Blob blobs[] = {{-22, -62, 22}, {20, -64, 22}, {0, -84, 26}, {-12, -72, 20},
                          {12, -76, 20}};
    const double cx = x + sway;
    cairo_new_path(cr);
    for (const Blob& b : blobs) EllipsePath(cr, cx + b.x * s, groundY + b.y * s, b.r * s, b.r * s);
    // All five circles form one path, so they are painted as a single outlined crown. The gradient
    // range matches the crown top at 110 s.
    PaintUnion(cr,
               Look{Shade(leaves, 0.2), Shade(leaves, -0.25), kInk, 2.5 * std::min(1.0, s * 1.4)},
               groundY - 110 * s, groundY - 40 * s);
    // Inner clumps of a lighter green.
    EllipsePath(cr, cx - 8 * s, groundY - 88 * s, 12 * s, 9 * s);
    EllipsePath(cr, cx + 14 * s, groundY - 72 * s, 9 * s, 7 * s);
    SetColour(cr, Alpha(Shade(leaves, 0.3), 0.7));
    cairo_fill(cr);
    Gloss(cr, cx - 10 * s, groundY - 92 * s, 9 * s, 6 * s, 0.35);
}

void Pine(cairo_t* cr, double x, double groundY, double height, const Rgba& needles, bool snow,
          double sway) {
    // Four tiers stacked on a short trunk. Tier t has its base 12 + 21 t above the ground, a
    // half-width of 34 - 7 t and a tip 34 - 3 t above its base. For tier 3 that puts the tip at 75
    // + 25 = 100 s, the full height.
    const double s = height / 100.0;
    cairo_rectangle(cr, x - 4 * s, groundY - 16 * s, 8 * s, 16 * s);
    PaintPath(cr, MakeLook(Hex(0x7a4a26), 2 * std::min(1.0, s * 1.4)), groundY - 16 * s, groundY);
    const int tiers = 4;
    for (int t = 0; t < tiers; ++t) {
        const double base = groundY - 12 * s - t * 21 * s;
        const double half = (34 - t * 7) * s;
        const double tip = base - (34 - t * 3) * s;
        // Lean grows with each tier, from a quarter of the sway at the bottom tier to the full
        // sway at the top, so the pine bends from its base.
        const double lean = sway * (t + 1) / tiers;
        cairo_new_path(cr);
        cairo_move_to(cr, x - half + lean * 0.5, base);
        cairo_curve_to(cr, x - half * 0.6 + lean * 0.7, base - 8 * s, x - 4 * s + lean, tip + 6 * s,
                       x + lean, tip);
        cairo_curve_to(cr, x + 4 * s + lean, tip + 6 * s, x + half * 0.6 + lean * 0.7, base - 8 * s,
                       x + half + lean * 0.5, base);
        // Control points 4 s below the base make the tier's lower edge sag slightly.
        cairo_curve_to(cr, x + half * 0.3, base + 4 * s, x - half * 0.3, base + 4 * s,
                       x - half + lean * 0.5, base);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(needles, 2 * std::min(1.0, s * 1.4)), tip, base);
        // Snow lies on the upper part of every tier and leans with it.
        if (snow) {
            cairo_new_path(cr);
            cairo_move_to(cr, x + lean, tip);
            cairo_curve_to(cr, x + 6 * s + lean, tip + 8 * s, x + half * 0.45 + lean, base - 14 * s,
                           x + half * 0.5 + lean, base - 9 * s);
            cairo_curve_to(cr, x + lean, base - 13 * s, x - half * 0.3 + lean, base - 10 * s,
                           x - half * 0.5 + lean, base - 9 * s);
            cairo_curve_to(cr, x - half * 0.4 + lean, base - 16 * s, x - 6 * s + lean, tip + 8 * s,
                           x + lean, tip);
            cairo_close_path(cr);
            FillVertical(cr, kWhite, Hex(0xd6e8f7), tip, base, true);
            StrokePath(cr, Alpha(kInk, 0.6), 1.2 * std::min(1.0, s * 1.4));
        }
    }
}

void Castle(cairo_t* cr, double x, double groundY, double scale, const Rgba& stone,
            const Rgba& roof, bool silhouette) {
    // In silhouette mode everything gets a flat stone fill with no outline, and the windows,
    // pennants and gate are skipped.
    const double s = scale;
    const double lw = silhouette ? 0 : 2.5;
    // Builds a wall outline up the left edge, then merlons 10 s wide and 8 s tall with 10 s gaps,
    // then down the right edge.
    auto block = [&](double bx, double by, double bw, double bh) {
        cairo_new_path(cr);
        cairo_move_to(cr, bx, by + bh);
        cairo_line_to(cr, bx, by);
        const double merlon = 10 * s;
        for (double mx = bx; mx < bx + bw - 0.1; mx += merlon * 2) {
            // Both the merlon's right edge and the following gap are clamped to the wall end. The
            // -0.1 keeps rounding error from starting an extra merlon at the very edge.
            const double right = std::min(mx + merlon, bx + bw);
            cairo_line_to(cr, mx, by - merlon * 0.8);
            cairo_line_to(cr, right, by - merlon * 0.8);
            cairo_line_to(cr, right, by);
            cairo_line_to(cr, std::min(right + merlon, bx + bw), by);
        }
        cairo_line_to(cr, bx + bw, by + bh);
        cairo_close_path(cr);
        if (silhouette) {
            SetColour(cr, stone);
            cairo_fill(cr);
        } else {
            PaintPath(cr, MakeLook(stone, lw), by, by + bh);
        }
    };
    // A tower rectangle rising th from the ground, topped by a roof 1.1 tw tall that overhangs
    // each side by 5 s.
    auto tower = [&](double tx, double tw, double th) {
        cairo_rectangle(cr, tx - tw / 2, groundY - th, tw, th);
        if (silhouette) {
            SetColour(cr, stone);
            cairo_fill(cr);
        } else {
            PaintPath(cr, MakeLook(Shade(stone, 0.05), lw), groundY - th, groundY);
        }
        PolygonPath(cr, {{tx - tw / 2 - 5 * s, groundY - th}, {tx, groundY - th - tw * 1.1},
                         {tx + tw / 2 + 5 * s, groundY - th}});
        if (silhouette) {
            SetColour(cr, stone);
            cairo_fill(cr);
        } else {
            PaintPath(cr, MakeLook(roof, lw), groundY - th - tw * 1.1, groundY - th);
            // A window and a pennant.
            RoundRectPath(cr, tx - 4 * s, groundY - th + 14 * s, 8 * s, 14 * s, 4 * s);
            SetColour(cr, Hex(0xffd77a));
            cairo_fill_preserve(cr);
            StrokePath(cr, kInk, 1.5);
            const double top = groundY - th - tw * 1.1;
            cairo_move_to(cr, tx, top);
            cairo_line_to(cr, tx, top - 14 * s);
            StrokePath(cr, kInk, 1.5);
            PolygonPath(cr, {{tx, top - 14 * s}, {tx + 14 * s, top - 10 * s}, {tx, top - 6 * s}});
            PaintPath(cr, MakeLook(Hex(0xe2392f), 1.2), top - 14 * s, top - 6 * s);
        }
    };
    // The wall spans x ± 70 s. The side towers are centred on its ends and drawn after it so they
    // cover them, and the taller middle tower comes last.
    block(x - 70 * s, groundY - 70 * s, 140 * s, 70 * s);
    tower(x - 70 * s, 34 * s, 110 * s);
    tower(x + 70 * s, 34 * s, 110 * s);
    tower(x, 44 * s, 150 * s);
    if (!silhouette) {
        // Gate.
        cairo_new_path(cr);
        cairo_move_to(cr, x - 16 * s, groundY);
        cairo_line_to(cr, x - 16 * s, groundY - 26 * s);
        // Going from angle pi to 0 makes cairo sweep through 3pi/2, which is the upper half in
        // y-down coordinates. This gives a round-topped gate 32 s wide and 42 s tall.
        cairo_arc(cr, x, groundY - 26 * s, 16 * s, M_PI, 0);
        cairo_line_to(cr, x + 16 * s, groundY);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(Hex(0x5a3a22), 2), groundY - 42 * s, groundY);
    }
}

// Five shards spread across w and jittered by the seeded Rng.
void IceCrag(cairo_t* cr, double x, double groundY, double w, double h, uint32_t seed) {
    Rng rng(seed);
    const int shards = 5;
    for (int i = 0; i < shards; ++i) {
        const double cx = x + (i + 0.5) * w / shards + rng.Range(-8, 8);
        // Only the middle shard (index 2) can reach full height; the others are capped at 0.8 of
        // h.
        const double sh = h * rng.Range(0.45, 1.0) * (i == shards / 2 ? 1.0 : 0.8);
        const double sw = w / shards * rng.Range(0.7, 1.1);
        const Pt tip = {cx + rng.Range(-6, 6), groundY - sh};
        PolygonPath(cr, {{cx - sw, groundY}, {cx - sw * 0.6, groundY - sh * 0.6}, tip,
                         {cx + sw * 0.6, groundY - sh * 0.55}, {cx + sw, groundY}});
        PaintPath(cr, Look{Hex(0xe8fbff), Hex(0x7cc6e6), kInk, 2.5}, tip.y, groundY);
        // A translucent darker overlay on the right half, from the tip to the right foot and back
        // to the centre base.
        PolygonPath(cr,
                    {tip, {cx + sw * 0.6, groundY - sh * 0.55}, {cx + sw, groundY}, {cx, groundY}});
        SetColour(cr, Hex(0x4a9cc9, 0.35));
        cairo_fill(cr);
        // A light streak on the left face.
        cairo_move_to(cr, cx - sw * 0.4, groundY - sh * 0.5);
        cairo_line_to(cr, tip.x - 2, tip.y + 10);
        StrokePath(cr, Alpha(kWhite, 0.8), 2);
    }
}

// Everything is drawn around the origin after translating to the waterline and rotating by `rock`
// radians, so the boat tilts about that point.
void Boat(cairo_t* cr, double cx, double waterY, double scale, double rock) {
    const double s = scale;
    cairo_save(cr);
    cairo_translate(cr, cx, waterY);
    cairo_rotate(cr, rock);
    // Mast and sail.
    cairo_rectangle(cr, -2.5 * s, -120 * s, 5 * s, 112 * s);
    PaintPath(cr, MakeLook(Hex(0x8b5a2b), 2), -120 * s, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, 4 * s, -115 * s);
    cairo_curve_to(cr, 40 * s, -90 * s, 56 * s, -50 * s, 60 * s, -22 * s);
    cairo_line_to(cr, 4 * s, -22 * s);
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xffffff), Hex(0xdfe6f2), kInk, 2.5}, -115 * s, -22 * s);
    cairo_new_path(cr);
    // A blue stripe across the main sail.
    cairo_move_to(cr, 4 * s, -70 * s);
    cairo_line_to(cr, 52 * s, -52 * s);
    cairo_line_to(cr, 55 * s, -42 * s);
    cairo_line_to(cr, 4 * s, -58 * s);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x2b4fa3));
    cairo_fill(cr);
    cairo_new_path(cr);
    // The smaller sail, on the left of the mast.
    cairo_move_to(cr, -4 * s, -108 * s);
    cairo_curve_to(cr, -24 * s, -80 * s, -36 * s, -50 * s, -40 * s, -24 * s);
    cairo_line_to(cr, -4 * s, -24 * s);
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xfff3d6), Hex(0xe8d4ad), kInk, 2.5}, -108 * s, -24 * s);
    // Pennant.
    PolygonPath(cr, {{2 * s, -120 * s}, {22 * s, -115 * s}, {2 * s, -110 * s}});
    PaintPath(cr, MakeLook(Hex(0xe2392f), 1.5), -120 * s, -110 * s);
    // Hull.
    cairo_new_path(cr);
    cairo_move_to(cr, -70 * s, -22 * s);
    cairo_line_to(cr, 74 * s, -24 * s);
    cairo_curve_to(cr, 66 * s, -6 * s, 52 * s, 10 * s, 36 * s, 12 * s);
    cairo_line_to(cr, -44 * s, 12 * s);
    cairo_curve_to(cr, -58 * s, 8 * s, -66 * s, -6 * s, -70 * s, -22 * s);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(Hex(0xd9432f), 2.5), -24 * s, 12 * s);
    // A cream band under the deck line. The deck line is then stroked again over the band's top
    // edge.
    cairo_rectangle(cr, -66 * s, -21 * s, 136 * s, 6 * s);
    SetColour(cr, Hex(0xfff3d6));
    cairo_fill(cr);
    cairo_move_to(cr, -70 * s, -22 * s);
    cairo_line_to(cr, 74 * s, -24 * s);
    StrokePath(cr, kInk, 2.5);
    // Two portholes share one fill and stroke.
    EllipsePath(cr, 30 * s, -2 * s, 4 * s, 4 * s);
    EllipsePath(cr, 10 * s, -2 * s, 4 * s, 4 * s);
    SetColour(cr, Hex(0xfff3d6));
    cairo_fill_preserve(cr);
    StrokePath(cr, kInk, 1.5);
    cairo_restore(cr);
}

void Lighthouse(cairo_t* cr, double x, double groundY, double scale, bool lit) {
    const double s = scale;
    // The glow is drawn first so the lantern room sits on top of it.
    if (lit) Glow(cr, x, groundY - 150 * s, 60 * s, Hex(0xfff2a6, 0.6));
    PolygonPath(cr, {{x - 22 * s, groundY}, {x - 14 * s, groundY - 130 * s},
                     {x + 14 * s, groundY - 130 * s}, {x + 22 * s, groundY}});
    cairo_save(cr);
    // The tapered tower is 44 s wide at the base and 28 s at the top, and 130 s tall.
    FillVertical(cr, kWhite, Hex(0xdfe4ee), groundY - 130 * s, groundY, true);
    // The red bands are drawn 60 s wide and trimmed by this clip. The restore then lifts the clip.
    cairo_clip_preserve(cr);
    // Bands start 30, 70 and 110 above the ground, each 18 s tall.
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, x - 30 * s, groundY - (30 + i * 40) * s, 60 * s, 18 * s);
    }
    SetColour(cr, Hex(0xd9432f));
    cairo_fill(cr);
    cairo_restore(cr);
    StrokePath(cr, kInk, 2.5);
    RoundRectPath(cr, x - 12 * s, groundY - 156 * s, 24 * s, 26 * s, 3 * s);
    // The lantern room is yellow when lit and dark blue otherwise.
    PaintPath(cr, lit ? Look{Hex(0xfff7b0), Hex(0xffd34f), kInk, 2.5}
                      : Look{Hex(0x4a5680), Hex(0x2c3558), kInk, 2.5},
              groundY - 156 * s, groundY - 130 * s);
    PolygonPath(cr, {{x - 16 * s, groundY - 156 * s}, {x, groundY - 172 * s},
                     {x + 16 * s, groundY - 156 * s}});
    PaintPath(cr, MakeLook(Hex(0xd9432f), 2.5), groundY - 172 * s, groundY - 156 * s);
}

// A six-armed snow crystal with side branches: white with a thin blue rim and a soft glow.
void Snowflake(cairo_t* cr, double r, int kind) {
    // The crystal is drawn around the origin, so the caller positions it by transforming first.
    Glow(cr, 0, 0, r * 1.8, Hex(0xffffff, 0.35));
    // The path is built twice: a blue stroke 0.42 r wide, then a white stroke 0.2 r wide on the
    // same lines, which leaves a blue rim of 0.11 r on each side.
    auto arms = [&]() {
        cairo_new_path(cr);
        for (int k = 0; k < 6; ++k) {
            const double a = k * M_PI / 3;
            const double ca = std::cos(a), sa = std::sin(a);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, r * ca, r * sa);
            // Branches: a pair near the tip, and for some crystals a second pair.
            for (double along : kind % 2 ? std::vector<double>{0.55} : std::vector<double>{0.4, 0.7}) {
                const double bx = r * along * ca, by = r * along * sa, len = r * 0.35;
                for (int side = -1; side <= 1; side += 2) {
                    const double b = a + side * 0.9;
                    cairo_move_to(cr, bx, by);
                    cairo_line_to(cr, bx + len * std::cos(b), by + len * std::sin(b));
                }
            }
        }
    };
    arms();
    StrokePath(cr, Hex(0x3a7fc0), r * 0.42);
    arms();
    StrokePath(cr, kWhite, r * 0.2);
    // A white dot covers the point where the arms meet.
    EllipsePath(cr, 0, 0, r * 0.22, r * 0.22);
    SetColour(cr, kWhite);
    cairo_fill(cr);
}

void Gull(cairo_t* cr, double cx, double cy, double size, double flap) {
    const double s = size;
    // The wingtips rise by sin(flap) * 0.5 s while the body point (cx, cy) stays put. At flap pi/2
    // the tips rise by s/2; at -pi/2 they droop by s/2.
    const double lift = std::sin(flap) * 0.5 * s;
    cairo_move_to(cr, cx - s, cy - lift);
    cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.5 - lift, cx - s * 0.2, cy - s * 0.4, cx, cy);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.4, cx + s * 0.6, cy - s * 0.5 - lift, cx + s,
                   cy - lift);
    // Width follows size but never drops below 1.5, so small gulls stay visible.
    StrokePath(cr, kInk, std::max(1.5, s * 0.18));
}

void Ribbon(cairo_t* cr, double cx, double cy, double w, double h, const Rgba& colour) {
    const double x0 = cx - w / 2, x1 = cx + w / 2;
    // Tails behind.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = side < 0 ? x0 : x1;
        // Each tail starts 10 units inside the body edge and reaches 0.9 h outward, with its notch
        // at 0.6 h. It sits 10 units lower than the body, so it shows below it.
        PolygonPath(cr, {{ex - side * 10, cy - h / 2 + 10},
                         {ex + side * h * 0.9, cy - h / 2 + 10},
                         {ex + side * h * 0.6, cy + h / 2 + 2},
                         {ex + side * h * 0.9, cy + h / 2 + 12},
                         {ex - side * 10, cy + h / 2 + 12}});
        PaintPath(cr, MakeLook(Shade(colour, -0.3), 3), cy - h / 2, cy + h / 2 + 12);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x0, cy - h / 2);
    // Control points 8 units above both the top and bottom edges make the band bow upward.
    cairo_curve_to(cr, cx - w / 4, cy - h / 2 - 8, cx + w / 4, cy - h / 2 - 8, x1, cy - h / 2);
    cairo_line_to(cr, x1, cy + h / 2);
    cairo_curve_to(cr, cx + w / 4, cy + h / 2 - 8, cx - w / 4, cy + h / 2 - 8, x0, cy + h / 2);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(colour, 3), cy - h / 2, cy + h / 2);
}

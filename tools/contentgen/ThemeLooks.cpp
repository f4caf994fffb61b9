// The looks of the three themes: for each, a sky fixed on the screen and far, middle and near
// strips that repeat every 800 pixels, each carried down by a fill to below anything a view can
// reach, so no layer ever shows an edge.
//
// A strip's lowest rows are its fill's picture (the fill repeats every 400 pixels downwards and
// the strip's bottom row continues into the fill's top row), so a fill laid right under its
// strip continues it without a seam. Farther strips are paler, bluer and softer; the near one
// is the darkest and carries the deepest colour, which is also what the bottom of a pit shows.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "Scenery.h"
#include "ThemeArt.h"

namespace {

constexpr double kTau = 2 * M_PI;
// Every horizontal pattern divides x by this width and uses whole cycle counts, so anything drawn
// at x looks the same at x + 800 and the strips tile side by side.
constexpr double kW = 800;      // a strip's period
// The height of the strip being drawn: far and middle strips are 300 high; the near one is 600,
// a deep wall of its own stuff (hedge, rampart, sea) so that however low the view goes beside
// the world's ground it shows that rather than bare earth.
double gStripH = 300;
// The fill texture's height: Noise repeats over it vertically, FillTexture makes surfaces this
// tall, and Strip takes the strip height modulo it to line the strip up with the fill.
constexpr double kFillH = 400;

// The ordinal of each value indexes LookStyle::fill, picks the painter column (1 + depth) in
// kPainters and goes into the cache keys, so the order Far, Middle, Near must not change.
enum class Depth { Far, Middle, Near };

// The colours one look of one theme is built from; Style returns it by value and every strip, fill
// and body of that look reads from it.
struct LookStyle {
    Rgba fill[3];       // far, middle, near: the body colour each strip ends in
    Rgba haze;          // the air colour far things fade towards
};

// The look's index within a theme: 0 the theme's own, 1 and 2 the named ones.
int LookIndex(const Piece& p) {
    // Prefix tests: compare(0, 5, ...) on a name shorter than the prefix compares unequal, so
    // short names fall through to 0. Examples: "wood.far" gives 1, "night.sky" gives 2, "far.fill"
    // gives 0. The second group uses 6-character prefixes because "night." and "storm." are one
    // letter longer.
    if (p.part.compare(0, 5, "wood.") == 0 || p.part.compare(0, 5, "hall.") == 0 ||
        p.part.compare(0, 5, "cave.") == 0) {
        return 1;
    }
    if (p.part.compare(0, 5, "dusk.") == 0 || p.part.compare(0, 6, "night.") == 0 ||
        p.part.compare(0, 6, "storm.") == 0) {
        return 2;
    }
    return 0;
}

// Theme is checked in the order forest, castle, and anything else gets the third set. Within each,
// look 1 and look 2 have their own colours and any other index gets look 0's. The three fill
// entries follow Depth's order.
LookStyle Style(const Piece& p, int look) {
    if (p.forest()) {
        if (look == 1) return {{Hex(0x6f9a76), Hex(0x3d6b40), Hex(0x3a2717)}, Hex(0xcfe6b0)};
        if (look == 2) return {{Hex(0x6a4f83), Hex(0x35304f), Hex(0x2b1d1c)}, Hex(0xf6a66a)};
        return {{Hex(0x86b5a2), Hex(0x4f8d45), Hex(0x4a2f1c)}, Hex(0xd4f1ff)};
    }
    if (p.castle()) {
        if (look == 1) return {{Hex(0x34314a), Hex(0x2a283c), Hex(0x1e1c2b)}, Hex(0x4a4668)};
        if (look == 2) return {{Hex(0x2c3d66), Hex(0x202c4c), Hex(0x1a1d30)}, Hex(0x3f5a8c)};
        return {{Hex(0x6c618f), Hex(0x4b4870), Hex(0x363450)}, Hex(0x9c88b8)};
    }
    if (look == 1) return {{Hex(0x2f6690), Hex(0x214e77), Hex(0x163553)}, Hex(0x5fb8e0)};
    if (look == 2) return {{Hex(0x5d6880), Hex(0x434c62), Hex(0x2f3546)}, Hex(0x8a94ad)};
    return {{Hex(0x8cc3e3), Hex(0x4b97cd), Hex(0x1f619a)}, Hex(0xe4f6ff)};
}

// A deterministic mix of a noise cell's coordinates and a seed, so a given seed always yields the
// same texture.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 374761393u + b * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth value noise in [-1, 1], periodic over kW x kFillH.
double Noise(double x, double y, int cx, int cy, uint32_t seed) {
    // Scales x and y so that kW spans cx cells and kFillH spans cy cells. For example, x = 400
    // with cx = 10 gives fx = 5, and y = 100 with cy = 5 gives fy = 1.25.
    const double fx = x / kW * cx, fy = y / kFillH * cy;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    auto at = [&](int i, int j) {
        // Cell indices wrap modulo the cell count, so cell cx is cell 0 and the noise at x = kW
        // equals that at x = 0. The double modulo keeps negative indices in range: i = -1, cx = 10
        // gives ((-1 % 10) + 10) % 10 = 9.
        const uint32_t a = static_cast<uint32_t>(((i % cx) + cx) % cx);
        const uint32_t b = static_cast<uint32_t>(((j % cy) + cy) % cy);
        // The low 16 bits become a corner value: 0 maps to -1 and 65535 maps to 1.
        return (Hash(a, b, seed) & 0xffff) / 32767.5 - 1.0;
    };
    // Smoothstep eases the blend weights, so the slope is zero at each cell edge and no creases
    // show along the cell grid.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Draws `draw(shift)` at shifts of one period either way, for anything near the strip's ends.
template <typename F>
void Around(F draw) {
    // The picture is exactly one period wide, so a shape that hangs over one edge must also be
    // drawn a period away to reappear at the other edge. The copy outside the surface is simply
    // clipped.
    for (double s : {-kW, 0.0, kW}) draw(s);
}

// ---- the fills ----

// The picture of a fill: its colour, a soft mottling and a few faint shapes, periodic in both
// directions (800 x 400).
cairo_surface_t* FillTexture(const Piece& p, int look, Depth depth) {
    // Built textures are kept for the life of the process and the same pointer is handed out on
    // every later call, so no caller may destroy it.
    static std::map<std::string, cairo_surface_t*> cache;
    // The key joins the theme, the look and the depth ordinal; for example, look 1 at Near appends
    // "12" to the theme.
    const std::string key = p.theme + std::to_string(look) + std::to_string(static_cast<int>(depth));
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    const LookStyle st = Style(p, look);
    const Rgba base = st.fill[static_cast<int>(depth)];
    // The surface is kW by kFillH (800 x 400), one full period in each direction, so repeating it
    // tiles without seams.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kFillH);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // The mottling shifts the shade by at most this amount either way, because n stays in [-1, 1].
    // Near fills vary more (up to 0.09) than far and middle ones (0.05).
    const double amount = depth == Depth::Near ? 0.09 : 0.05;
    // Seed per look and depth, for example look 1 at Middle gives 50 + 7 + 1 = 58. The theme plays
    // no part here, so the same look and depth share a mottling pattern across themes.
    const uint32_t seed = 50 + look * 7 + static_cast<int>(depth);
    for (int y = 0; y < kFillH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < kW; ++x) {
            // Two octaves of noise: a coarse 10 x 5 grid and a fine 40 x 20 grid. Both have whole
            // cell counts over 800 x 400, so the sum tiles. The weights 0.6 and 0.4 add to 1,
            // which keeps n within [-1, 1].
            const double n = 0.6 * Noise(x, y, 10, 5, seed) + 0.4 * Noise(x, y, 40, 20, seed + 1);
            const Rgba c = Shade(base, n * amount);
            // Converts a channel in [0, 1] to a rounded byte, clamping first so that shading past
            // the ends cannot overflow into the next channel.
            auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
            // Writes an opaque ARGB32 pixel as one native 32-bit word with alpha in the top byte.
            // With alpha at 255 the premultiplied form equals the plain colour.
            row[x] = 0xff000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
        }
    }
    // Cairo must be told that the pixels changed behind its back before it draws on the surface
    // below or samples it later.
    cairo_surface_mark_dirty(s);
    // Only near fills get buried shapes; far and middle fills are mottling alone.
    if (depth == Depth::Near) {
        cairo_t* cr = cairo_create(s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Seeded from the fill's seed, so the shapes stay the same from run to run but differ
        // between looks.
        Rng rng(seed + 9);
        // Faint shapes of what lies deeper in the dark: stones, roots, blocks, cracks.
        for (int i = 0; i < 14; ++i) {
            const double x = rng.Range(0, kW), y = rng.Range(0, kFillH), r = rng.Range(6, 16);
            // Each shape is laid at nine offsets, one period apart in each direction, so a shape
            // crossing any edge of the texture wraps to the opposite edge and the fill still tiles
            // both ways.
            for (double sx : {-kW, 0.0, kW}) {
                for (double sy : {-kFillH, 0.0, kFillH}) {
                    // Which shape depends on the theme. Forest draws a root curve on even i and an
                    // ellipse on odd i. Castle draws flat blocks. Ice draws a crack only for named
                    // looks. Otherwise an ellipse is drawn. For an ice piece of look 0 that is
                    // neither forest nor castle, no branch adds anything and the stroke below has
                    // no path.
                    if (p.forest() && i % 2 == 0) {
                        cairo_move_to(cr, x + sx - r * 2, y + sy);
                        cairo_curve_to(cr, x + sx - r, y + sy - r, x + sx + r, y + sy + r, x + sx + r * 2,
                                       y + sy);
                    } else if (p.castle()) {
                        cairo_rectangle(cr, x + sx - r * 2, y + sy - r * 0.7, r * 4, r * 1.4);
                    } else if (p.ice() && look != 0) {
                        cairo_move_to(cr, x + sx, y + sy - r);
                        cairo_line_to(cr, x + sx + r * 0.4, y + sy);
                        cairo_line_to(cr, x + sx - r * 0.3, y + sy + r);
                    } else if (!p.ice()) {
                        EllipsePath(cr, x + sx, y + sy, r * 1.3, r);
                    }
                }
            }
            // The nine copies of one shape are stroked together in a darkened, half-transparent
            // fill colour. Castle blocks get the thinner line.
            StrokePath(cr, Alpha(Shade(base, -0.35), 0.5), p.castle() ? 2 : 3);
        }
        cairo_destroy(cr);
    }
    // The surface is stored only once fully drawn, so a later hit never sees a half-made texture.
    cache[key] = s;
    return s;
}

// Paints the fill's picture from row v over the box (x, y, w, h).
void FillSlice(cairo_t* cr, cairo_surface_t* fill, double v, double y, double h) {
    // Save and restore keep this source and path from leaking into the caller's context.
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(fill);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, 0, v - y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, 0, y, kW, h);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// A strip: the scene, then from `from` down the fill fades in over it, so the last rows are
// the fill's own (a fill laid under the strip starts at its row 0).
void Strip(cairo_t* cr, const Piece& p, int look, Depth depth, double from,
           const std::function<void()>& scene) {
    // The fill is fetched (and built on first use) before the scene is drawn.
    cairo_surface_t* fill = FillTexture(p, look, depth);
    scene();
    // Air between the eye and the strip: the farther, the more its colours give way to the
    // haze, so the playfield in front always reads first.
    const LookStyle st = Style(p, look);
    // Haze strength by depth: far strips take 38% of the air colour and middle ones 20%. Near
    // strips take none, so the nearest layer keeps its full colours.
    double haze = depth == Depth::Far ? 0.38 : depth == Depth::Middle ? 0.2 : 0.0;
    // Against a low sun the near things are dark shapes; only the far ones take the glow.
    if (p.forest() && look == 2 && depth == Depth::Middle) haze = 0.08;
    // Castle near strips are pulled 40% towards their own deepest colour, on top of whatever the
    // scene drew.
    const double dusk = p.castle() && depth == Depth::Near ? 0.4 : 0.0;
    cairo_save(cr);
    // ATOP paints only where the scene already has alpha, so the tint changes drawn shapes but
    // leaves empty sky gaps transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    if (haze > 0) {
        SetColour(cr, Alpha(st.haze, haze));
        cairo_paint(cr);
    }
    if (dusk > 0) {
        SetColour(cr, Alpha(st.fill[2], dusk));
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(fill);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    // Strip row r shows fill row r + offset, so the strip's last row runs on into the fill's
    // row 0 right under it.
    cairo_matrix_init_translate(&m, 0, std::fmod(kFillH - std::fmod(gStripH, kFillH), kFillH));
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    // Fill alpha grows from 0 at row `from` to 1 at 14 rows above the bottom, so the last 14 rows
    // are pure fill. For example, a far strip with from = 200 blends over rows 200 to 286.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, from, 0, gStripH - 14);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
    // The clip stops any fill above `from`. The mask then paints the fill texture through the
    // fade's alpha, with the default operator, since the ATOP setting was restored away.
    cairo_rectangle(cr, 0, from, kW, gStripH - from);
    cairo_clip(cr);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// A body from a ridge line down to the strip's bottom: the ridge is `top(x)`.
void Body(cairo_t* cr, const std::function<double(double)>& top, const Rgba& upper,
          const Rgba& lower, double y0, double y1, double line = 2.5, double lineAlpha = 0.8) {
    // The outline starts below the strip's bottom-left corner, runs along the ridge sampled every
    // 4 px from -4 to kW + 4, and closes below the bottom-right. Overshooting both sides leaves no
    // gap at x = 0 or x = 800; ridges built from Wave match at both ends.
    cairo_new_path(cr);
    cairo_move_to(cr, -4, gStripH + 4);
    for (double x = -4; x <= kW + 4; x += 4) cairo_line_to(cr, x, top(x));
    cairo_line_to(cr, kW + 4, gStripH + 4);
    cairo_close_path(cr);
    // The gradient runs from `upper` at y0 to `lower` at y1, independent of the ridge's actual
    // height.
    FillVertical(cr, upper, lower, y0, y1, true);
    // A zero line width means no outline. The path is then cleared, so that it does not add to the
    // next shape drawn.
    if (line > 0) {
        StrokePath(cr, Alpha(kInk, lineAlpha), line);
    } else {
        cairo_new_path(cr);
    }
}

// Two sines with whole cycle counts per 800 px, so Wave(x + 800) equals Wave(x). The ridge swings
// at most |a1| + |a2| from its base: 120 + Wave(x, 34, 2, ..., 14, 5, ...) stays between 72 and
// 168.
double Wave(double x, double a1, int f1, double p1, double a2, int f2, double p2) {
    return a1 * std::sin(kTau * x / kW * f1 + p1) + a2 * std::sin(kTau * x / kW * f2 + p2);
}

// Round bushes along a line, as one outlined mass.
void BushRow(cairo_t* cr, double baseY, int count, double minR, double maxR, const Rgba& top,
             const Rgba& bottom, uint32_t seed, double line = 2.5) {
    Rng rng(seed);
    std::vector<Pt> balls;
    std::vector<double> radii;
    for (int i = 0; i < count; ++i) {
        // Each ball sits in its own 1/count slice of the width, jittered to 20-80% across it, and
        // rises up to 18 px above baseY. With count 16, slices are 50 px, so ball i lies between
        // 50i + 10 and 50i + 40.
        balls.push_back({(i + rng.Range(0.2, 0.8)) * kW / count, baseY - rng.Range(0, 18)});
        radii.push_back(rng.Range(minR, maxR));
    }
    cairo_new_path(cr);
    for (std::size_t i = 0; i < balls.size(); ++i) {
        Around([&](double s) { EllipsePath(cr, balls[i].x + s, balls[i].y, radii[i], radii[i] * 0.85); });
    }
    // A block from baseY to below the strip's bottom joins the balls into one mass that reaches
    // the bottom. The union's gradient spans from the tallest possible ball top down to the
    // strip's bottom.
    cairo_rectangle(cr, -10, baseY, kW + 20, gStripH - baseY + 10);
    PaintUnion(cr, Look{top, bottom, kInk, line}, baseY - maxR, gStripH);
    // Highlights are added after the union is painted, so the outline and fill do not cover them.
    for (std::size_t i = 0; i < balls.size(); ++i) {
        Around([&](double s) {
            Gloss(cr, balls[i].x + s - radii[i] * 0.3, balls[i].y - radii[i] * 0.5, radii[i] * 0.35,
                  radii[i] * 0.18, 0.3);
        });
    }
}

// ---- forest ----

// Tall trunks that rise out of sight: their tops fade into the light under the canopy.
void Trunks(cairo_t* cr, int count, double minW, double maxW, double ground, const Rgba& bark,
            const Rgba& moss, uint32_t seed, double line) {
    Rng rng(seed);
    // Trunks are drawn into a group and masked at the end. The group holds all of them, so the
    // fade works on the finished picture and overlapping trunks fade as one.
    cairo_push_group(cr);
    for (int i = 0; i < count; ++i) {
        // One trunk per 1/count slice, jittered within it. The lean moves the top of the trunk
        // sideways relative to its roots.
        const double x = (i + rng.Range(0.15, 0.85)) * kW / count, w = rng.Range(minW, maxW);
        const double lean = rng.Range(-8, 8);
        Around([&](double s) {
            const double cx = x + s;
            cairo_new_path(cr);
            // Roots flare out where the trunk meets the ground.
            cairo_move_to(cr, cx - w * 1.1, ground + 6);
            cairo_curve_to(cr, cx - w * 0.6, ground - 4, cx - w * 0.5, ground - 30, cx - w * 0.5 + lean * 0.3,
                           ground - 60);
            cairo_line_to(cr, cx - w * 0.45 + lean, -10);
            cairo_line_to(cr, cx + w * 0.45 + lean, -10);
            cairo_line_to(cr, cx + w * 0.5 + lean * 0.3, ground - 60);
            cairo_curve_to(cr, cx + w * 0.5, ground - 30, cx + w * 0.6, ground - 4, cx + w * 1.1, ground + 6);
            cairo_close_path(cr);
            cairo_save(cr);
            // A horizontal gradient across the trunk, light on the left through the bark colour to
            // dark on the right.
            cairo_pattern_t* g = cairo_pattern_create_linear(cx - w / 2, 0, cx + w / 2, 0);
            const Rgba lit = Shade(bark, 0.18), dark = Shade(bark, -0.3);
            cairo_pattern_add_color_stop_rgb(g, 0, lit.r, lit.g, lit.b);
            cairo_pattern_add_color_stop_rgb(g, 0.45, bark.r, bark.g, bark.b);
            cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            // A line width of 0 gives no outline, and the path is dropped. The far forest look
            // uses this.
            if (line > 0) StrokePath(cr, Alpha(kInk, 0.8), line);
            else cairo_new_path(cr);
            cairo_restore(cr);
            // Bark furrows and a cloak of moss on the lit side.
            for (int k = -1; k <= 1; ++k) {
                // Three furrows at -0.22, 0 and 0.22 of the width, from near the top down to 20 px
                // above ground. Their curve points sit at 40% and 70% of the ground height.
                cairo_move_to(cr, cx + k * w * 0.22 + lean * 0.5, 10);
                cairo_curve_to(cr, cx + k * w * 0.25 + lean * 0.4, ground * 0.4, cx + k * w * 0.2, ground * 0.7,
                               cx + k * w * 0.24, ground - 20);
            }
            StrokePath(cr, Alpha(Shade(bark, -0.45), 0.5), 2);
            // The moss patch sits left of centre, on the same side as the gradient's light.
            EllipsePath(cr, cx - w * 0.3, ground - 50, w * 0.25, 40);
            SetColour(cr, Alpha(moss, 0.55));
            cairo_fill(cr);
        });
    }
    cairo_pop_group_to_source(cr);
    // Alpha rises from 0 at row 3 to 1 at row 113, so the trunks dissolve towards the top of the
    // strip.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 3, 0, 113);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
}

void ForestFar(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    // Look 1 shows faint far trunks and a low ridge instead of the hills the other looks share.
    if (look == 1) {
        Strip(cr, p, look, Depth::Far, 210, [&] {
            Trunks(cr, 9, 18, 30, 200, Hex(0x8fa88a), Hex(0xb8d49a), 601, 0);
            Body(cr, [](double x) { return 196 + Wave(x, 8, 3, 0.4, 4, 7, 1.3); }, Shade(st.fill[0], 0.1),
                 st.fill[0], 180, 260, 0);
        });
        return;
    }
    Strip(cr, p, look, Depth::Far, 200, [&] {
        // The back ridge is pushed 45% towards the haze and drawn first, so the nearer ridge
        // covers its lower part.
        const Rgba back = Mix(st.fill[0], st.haze, 0.45);
        Body(cr, [](double x) { return 120 + Wave(x, 34, 2, 0.4, 14, 5, 1.3); }, Shade(back, 0.08), back,
             70, 240, 0);
        Body(cr, [](double x) { return 165 + Wave(x, 22, 3, 2.1, 9, 7, 0.2); },
             Shade(st.fill[0], 0.1), st.fill[0], 130, 260, 2, 0.35);
        // A far line of little trees on the nearer ridge.
        Rng rng(611 + look);
        for (int i = 0; i < 22; ++i) {
            const double x = rng.Range(0, kW), r = rng.Range(7, 13);
            // Repeats the nearer ridge's formula exactly, so each tree stands on that ridge;
            // change both together.
            const double y = 165 + Wave(x, 22, 3, 2.1, 9, 7, 0.2);
            Around([&](double s) {
                // Look 2 gets pointed silhouettes; the others get round crowns.
                if (look == 2) {
                    PolygonPath(cr, {{x + s - r * 0.7, y + 4}, {x + s, y - r * 2.4}, {x + s + r * 0.7, y + 4}});
                } else {
                    EllipsePath(cr, x + s, y - r * 0.6, r, r * 0.9);
                }
                SetColour(cr, Shade(st.fill[0], -0.06));
                cairo_fill(cr);
            });
        }
    });
}

void ForestMiddle(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    if (look == 1) {
        Strip(cr, p, look, Depth::Middle, 230, [&] {
            Trunks(cr, 5, 44, 80, 230, Hex(0x6b5238), Hex(0x7fae4a), 603, 2.5);
            // Undergrowth round the roots.
            BushRow(cr, 232, 12, 16, 28, Hex(0x5f9a4a), Hex(0x3a6b33), 605);
            Body(cr, [](double x) { return 246 + Wave(x, 5, 3, 0.4, 3, 8, 1.0); }, Shade(st.fill[1], 0.08),
                 st.fill[1], 236, 290);
        });
        return;
    }
    Strip(cr, p, look, Depth::Middle, 190, [&] {
        // The hill colour depends on the look.
        const Rgba hill = look == 2 ? Hex(0x433a63) : look == 1 ? Hex(0x4f7f50) : Hex(0x62ad58);
        Body(cr, [](double x) { return 150 + Wave(x, 30, 1, 0.7, 12, 4, 2.0); }, Shade(hill, 0.12), hill, 100,
             260);
        Rng rng(621 + look);
        const Rgba leaves = look == 2 ? Hex(0x2e2846) : look == 1 ? Hex(0x3f7343) : Hex(0x4f9f3f);
        for (int i = 0; i < 9; ++i) {
            // Nine trees, one per ninth of the width, each pushed up to 50 px right, with heights
            // of 90-150 px.
            const double x = i * kW / 9 + rng.Range(0, 50), h = rng.Range(90, 150);
            // The same wave as the hill, 10 px lower, plus 8 at the call, so the trees stand a
            // little below the hill's crest.
            const double y = 160 + Wave(x, 30, 1, 0.7, 12, 4, 2.0);
            Around([&](double s) {
                // At dusk the wood is a row of dark firs and oaks against the glow.
                if (look == 2) Pine(cr, x + s, y + 8, h * (i % 2 ? 0.95 : 1.1), leaves, false);
                else LeafyTree(cr, x + s, y + 8, h, leaves);
            });
        }
        if (look == 2) {
            // Evening light on the trees' west sides.
            cairo_save(cr);
            // ATOP puts the warm light only on what is already drawn. It is strongest at the top
            // and gone by row 200.
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            cairo_rectangle(cr, 0, 0, kW, gStripH);
            FillVertical(cr, Hex(0xff9a5a, 0.18), Hex(0xff9a5a, 0), 0, 200);
            cairo_restore(cr);
        }
        // The front bank is drawn last, so it hides the bases of the trees and the hill.
        Body(cr, [](double x) { return 230 + Wave(x, 8, 3, 0.3, 5, 9, 1.1); }, Shade(st.fill[1], 0.08),
             st.fill[1], 200, 290);
    });
}

void ForestNear(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    // This strip is 600 high, so the fill fades in over rows 500 to 586.
    Strip(cr, p, look, Depth::Near, 500, [&] {
        const Rgba bush = look == 2 ? Hex(0x2f3a4a) : look == 1 ? Hex(0x2f6a33) : Hex(0x3f8c3b);
        if (look == 1) {
            // Big ferns over mossy ground.
            Rng rng(631);
            for (int i = 0; i < 14; ++i) {
                const double x = rng.Range(0, kW), len = rng.Range(60, 110), lean = rng.Range(-0.6, 0.6);
                Around([&](double s) {
                    for (int k = -2; k <= 2; ++k) {
                        cairo_save(cr);
                        // Each fern is five fronds rooted at y = 150, fanned 0.38 rad apart around
                        // the fern's random lean.
                        cairo_translate(cr, x + s, 150);
                        cairo_rotate(cr, lean + k * 0.38);
                        cairo_new_path(cr);
                        cairo_move_to(cr, 0, 0);
                        cairo_curve_to(cr, -10, -len * 0.4, -6, -len * 0.8, 0, -len);
                        cairo_curve_to(cr, 6, -len * 0.8, 10, -len * 0.4, 0, 0);
                        PaintPath(cr, Look{Shade(bush, 0.25), bush, kInk, 1.8}, -len, 0);
                        cairo_restore(cr);
                    }
                });
            }
        }
        // The bush row's base at 150 is where the ferns are rooted, so the hedge covers the
        // bottoms of the ferns.
        BushRow(cr, 150, 16, 24, 42, Shade(bush, 0.15), Shade(bush, -0.25), 641 + look);
        if (look == 0) {
            // Berries and flowers in the hedge.
            Rng rng(651);
            for (int i = 0; i < 26; ++i) {
                const double x = rng.Range(0, kW), y = rng.Range(118, 160);
                Around([&](double s) {
                    EllipsePath(cr, x + s, y, 3.5, 3.5);
                    // Two of every three berries take the first colour and every third (i = 0, 3,
                    // 6, ...) takes the second.
                    PaintPath(cr, MakeLook(i % 3 ? Hex(0xe2392f) : Hex(0xfff07a), 1.2), y - 4, y + 4);
                });
            }
        } else if (look == 2) {
            Rng rng(661);
            for (int i = 0; i < 18; ++i) {
                const double x = rng.Range(0, kW), y = rng.Range(60, 170);
                Around([&](double s) {
                    // Look 2 scatters small glowing points with a bright core through the hedge.
                    Glow(cr, x + s, y, 9, Hex(0xfff27a, 0.6));
                    EllipsePath(cr, x + s, y, 1.8, 1.8);
                    SetColour(cr, Hex(0xffffc8));
                    cairo_fill(cr);
                });
            }
        }
        // The hedge goes on down, darker with depth, ...
        BushRow(cr, 270, 13, 30, 50, Shade(bush, -0.15), Shade(bush, -0.4), 645 + look);
        // Each deeper row is darker at both ends of its gradient and has bigger, fewer bushes, so
        // depth reads as darkness.
        BushRow(cr, 380, 11, 34, 56, Shade(bush, -0.32), Shade(bush, -0.55), 647 + look);
        // ... down to a bank of earth: what the bottom of a pit shows.
        Body(cr, [](double x) { return 468 + Wave(x, 5, 4, 0.1, 3, 11, 1.0); }, Shade(st.fill[2], 0.18),
             st.fill[2], 468, 560, 2.5);
        // Pebbles lie between rows 490 and 550, so most of them are partly covered by the fill
        // fading in from row 500.
        Rng rng(671 + look);
        for (int i = 0; i < 12; ++i) {
            const double x = rng.Range(0, kW), y = rng.Range(490, 550), r = rng.Range(4, 9);
            Around([&](double s) {
                EllipsePath(cr, x + s, y, r * 1.3, r);
                PaintPath(cr, Look{Shade(st.fill[2], 0.3), Shade(st.fill[2], 0.1), Alpha(kInk, 0.7), 1.5},
                          y - r, y + r);
            });
        }
    });
}

void ForestSky(cairo_t* cr, const Piece& p, int look) {
    (void)p;
    // Sky painters are reached only from PaintLook with look 1 or 2, so every look other than 1
    // falls to the dusk sky below. They draw straight onto the caller's 800 x 600 context,
    // uncached and not tiled.
    if (look == 1) {
        // Under the canopy: green-gold light, shafts, far trunks in the haze.
        cairo_rectangle(cr, 0, 0, 800, 600);
        FillVertical(cr, Hex(0x2f6b3f), Hex(0xd9ecb0), 0, 600);
        for (int i = 0; i < 5; ++i) {
            const double x = 80 + i * 170;
            // Five light shafts 170 apart, each widening and slanting right as it falls.
            PolygonPath(cr, {{x, 0}, {x + 60, 0}, {x + 200, 600}, {x + 90, 600}});
            SetColour(cr, Hex(0xfff6c0, 0.12));
            cairo_fill(cr);
        }
        // One generator feeds trunks, canopy and glints in turn, so changing any count here shifts
        // every random value after it.
        Rng rng(681);
        for (int i = 0; i < 11; ++i) {
            const double x = rng.Range(0, 800), w = rng.Range(14, 34);
            cairo_rectangle(cr, x - w / 2, 60, w, 540);
            FillVertical(cr, Hex(0x6f9a6a, 0.55), Hex(0xb9d79a, 0.25), 60, 600);
        }
        // The canopy overhead.
        cairo_new_path(cr);
        // Eighteen blobs 48 apart span 0 to about 820, and the band above seals their tops into
        // one roof.
        for (int i = 0; i < 18; ++i) {
            const double x = i * 48 + rng.Range(-10, 10), y = rng.Range(10, 70), r = rng.Range(40, 70);
            EllipsePath(cr, x, y, r, r * 0.8);
        }
        cairo_rectangle(cr, -10, -10, 820, 40);
        PaintUnion(cr, Look{Hex(0x4f8f45), Hex(0x28542e), kInk, 2.5}, -10, 140);
        for (int i = 0; i < 30; ++i) {
            Glow(cr, rng.Range(0, 800), rng.Range(20, 110), rng.Range(6, 14), Hex(0xfff6b0, 0.5));
        }
        return;
    }
    // Dusk: violet overhead, orange at the horizon, a big low sun and glowing clouds.
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 600);
    // Stops in order: dark violet at the top, mauve at 45%, orange at 75% and a pale gold horizon
    // at the bottom.
    cairo_pattern_add_color_stop_rgb(g, 0, 0.17, 0.15, 0.38);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.62, 0.35, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0.75, 0.98, 0.6, 0.4);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.85, 0.55);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Stars(cr, 800, 200, 30, 691);
    Sun(cr, 560, 330, 58, Hex(0xffa040));
    for (const Pt& c : {Pt{160, 200}, Pt{420, 150}, Pt{690, 230}, Pt{300, 290}}) {
        Cloud(cr, c.x, c.y, 1.3, 0.85, Hex(0xffb0a0));
    }
}

// ---- castle ----

void CastleFar(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    if (look == 1) {
        // The hall's far wall: tall arched windows full of moonlight, fading up into the vault.
        Strip(cr, p, look, Depth::Far, 230, [&] {
            // The wall takes the far fill colour, fading in from transparent at row 3 to full at
            // row 63, so the wall dissolves upwards.
            cairo_rectangle(cr, 0, 0, kW, gStripH);
            FillVertical(cr, Alpha(st.fill[0], 0), st.fill[0], 3, 63);
            // Four windows 200 apart, centred on odd hundreds, so the pattern repeats within one
            // period and needs no wrapped copies.
            for (double wx : {100.0, 300.0, 500.0, 700.0}) {
                cairo_new_path(cr);
                cairo_move_to(cr, wx - 36, 250);
                cairo_line_to(cr, wx - 36, 110);
                // In cairo's downward y, the arc from angle π to 0 is swept through 3π/2, which is
                // the top half, making each window's round head.
                cairo_arc(cr, wx, 110, 36, M_PI, 0);
                cairo_line_to(cr, wx + 36, 250);
                cairo_close_path(cr);
                // The glass gradient runs from the arch's top (110 - 36 = 74) to the sill at 250.
                PaintPath(cr, Look{Hex(0x9fc4ff), Hex(0x3f5f9f), kInk, 3}, 74, 250);
                // Mullions and the moon's glow.
                cairo_move_to(cr, wx, 76);
                cairo_line_to(cr, wx, 250);
                cairo_move_to(cr, wx - 36, 160);
                cairo_line_to(cr, wx + 36, 160);
                cairo_move_to(cr, wx - 36, 210);
                cairo_line_to(cr, wx + 36, 210);
                StrokePath(cr, Hex(0x23213a), 4);
                Glow(cr, wx, 180, 70, Hex(0x9fc4ff, 0.25));
            }
        });
        return;
    }
    Strip(cr, p, look, Depth::Far, 210, [&] {
        // Look 2 has its own mountain colour; the others take the piece palette's far colour.
        const Rgba mountain = look == 2 ? Hex(0x34497a) : p.pal.far;
        Mountains(cr, kW, 180, gStripH, 160, kW, mountain, look == 2, 203 + look);
        Around([&](double s) {
            // The distant castle sits at x = 560, with wrapped copies in case it reaches an edge.
            Castle(cr, 560 + s, 210, 0.7, Shade(st.fill[0], 0.05), Shade(st.fill[0], 0.05), true);
        });
        if (look == 2) {
            // At night three lit windows are set in the distant castle.
            for (double wx : {530.0, 560.0, 590.0}) {
                Around([&](double s) {
                    RoundRectPath(cr, wx + s - 2, 150, 4, 6, 2);
                    SetColour(cr, Hex(0xffd77a));
                    cairo_fill(cr);
                });
            }
        }
        // The ridge ends the scene; its gradient is in the far fill colour, so the strip meets its
        // fill without a change of tone.
        Body(cr, [](double x) { return 225 + Wave(x, 10, 2, 0.5, 5, 7, 1.0); }, Shade(st.fill[0], 0.1),
             st.fill[0], 200, 280);
    });
}

void Pillar(cairo_t* cr, double x, double top, double bottom, double w, const Rgba& stone) {
    cairo_rectangle(cr, x - w / 2, top, w, bottom - top);
    cairo_save(cr);
    // A horizontal gradient: lit at the left edge, the plain stone at 40%, and dark at the right
    // edge.
    cairo_pattern_t* g = cairo_pattern_create_linear(x - w / 2, 0, x + w / 2, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, Shade(stone, 0.25).r, Shade(stone, 0.25).g, Shade(stone, 0.25).b);
    cairo_pattern_add_color_stop_rgb(g, 0.4, stone.r, stone.g, stone.b);
    cairo_pattern_add_color_stop_rgb(g, 1, Shade(stone, -0.35).r, Shade(stone, -0.35).g,
                                     Shade(stone, -0.35).b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    StrokePath(cr, kInk, 2.5);
    cairo_restore(cr);
    // Flutes, a capital and a base.
    for (double f : {-0.22, 0.0, 0.22}) {
        cairo_move_to(cr, x + f * w, top + 14);
        cairo_line_to(cr, x + f * w, bottom - 14);
    }
    StrokePath(cr, Alpha(kInk, 0.3), 1.5);
    // A capital at the top and a base just above the bottom, each 12 high and 16 wider than the
    // shaft.
    for (double y : {top, bottom - 12}) {
        RoundRectPath(cr, x - w / 2 - 8, y, w + 16, 12, 3);
        PaintPath(cr, Look{Shade(stone, 0.2), Shade(stone, -0.1), kInk, 2}, y, y + 12);
    }
}

void Banner(cairo_t* cr, double x, double top, double len, const Rgba& cloth, double sway = 0) {
    // A rod 48 wide and 6 high, then a cloth 40 wide hanging from it. The cloth's lower end is cut
    // into two tails by a notch 16 deep, and `sway` shifts the lower end sideways.
    cairo_rectangle(cr, x - 24, top, 48, 6);
    PaintPath(cr, MakeLook(Hex(0xc9a45a), 1.8), top, top + 6);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 20, top + 5);
    cairo_line_to(cr, x + 20, top + 5);
    cairo_line_to(cr, x + 20 + sway, top + len);
    cairo_line_to(cr, x + sway, top + len - 16);
    cairo_line_to(cr, x - 20 + sway, top + len);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(cloth, 2.2), top, top + len);
    // A five-pointed star is placed 42% of the way down the cloth, moved by half the sway so it
    // stays centred.
    StarPath(cr, x + sway * 0.5, top + len * 0.42, 5, 10, 4.5, 0);
    PaintPath(cr, MakeLook(Hex(0xffd23f), 1.4), top + len * 0.42 - 10, top + len * 0.42 + 10);
    cairo_move_to(cr, x - 14, top + 14);
    cairo_line_to(cr, x + 14, top + 14);
    StrokePath(cr, Hex(0xffd23f), 3);
}

void CastleMiddle(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    if (look == 1) {
        // Arcades of pillars with banners between them.
        Strip(cr, p, look, Depth::Middle, 240, [&] {
            const Rgba stone = Hex(0x5d5a7c);
            cairo_new_path(cr);
            for (double ax = 0; ax < kW + 1; ax += 200) {
                cairo_move_to(cr, ax - 100, 30);
                cairo_line_to(cr, ax + 100, 30);
            }
            // The wall above the arches, with the arches cut out.
            cairo_rectangle(cr, -10, 0, kW + 20, 70);
            SetColour(cr, Shade(stone, -0.2));
            cairo_fill(cr);
            // One arch every 200 px, centred at ax + 100 with a radius of 84. Each gets an ink
            // outline and a lighter inner moulding at radius 76.
            for (double ax = 0; ax <= kW; ax += 200) {
                cairo_new_path(cr);
                cairo_arc(cr, ax + 100, 96, 84, M_PI, 0);
                cairo_line_to(cr, ax + 184, 70);
                cairo_line_to(cr, ax + 16, 70);
                cairo_close_path(cr);
                SetColour(cr, Shade(stone, -0.2));
                cairo_fill(cr);
                cairo_new_path(cr);
                cairo_arc(cr, ax + 100, 96, 84, M_PI, 0);
                StrokePath(cr, kInk, 3);
                cairo_new_path(cr);
                cairo_arc(cr, ax + 100, 96, 76, M_PI, 0);
                StrokePath(cr, Alpha(Shade(stone, 0.3), 0.6), 4);
            }
            // The wall over the arches fades up into the dark of the vault.
            cairo_save(cr);
            cairo_rectangle(cr, -10, 0, kW + 20, 60);
            cairo_clip(cr);
            // DEST_IN keeps existing pixels scaled by the gradient's alpha (0 at row 3, 1 at row
            // 63). Clipped to the top 60 rows, it erases the wall's top into transparency so the
            // vault behind shows.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
            cairo_pattern_t* fade = cairo_pattern_create_linear(0, 3, 0, 63);
            cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
            cairo_set_source(cr, fade);
            cairo_paint(cr);
            cairo_pattern_destroy(fade);
            cairo_restore(cr);
            for (double ax = 0; ax <= kW; ax += 200) {
                Around([&](double s) {
                    // Only copies that can reach the strip are drawn. The pillars at x = 0 and x =
                    // 800 are each half inside and together make one pillar across the seam.
                    if (ax + s < -60 || ax + s > kW + 60) return;
                    Pillar(cr, ax + s, 80, gStripH, 44, stone);
                });
            }
            // Banners hang in the gaps between pillars: taller ones in the accent colour at 100
            // and 500, and shorter ones at 300 and 700.
            for (double bx : {100.0, 500.0}) Banner(cr, bx, 60, 140, p.pal.accent);
            for (double bx : {300.0, 700.0}) Banner(cr, bx, 60, 120, Hex(0x3a5fb0));
        });
        return;
    }
    Strip(cr, p, look, Depth::Middle, 220, [&] {
        Hills(cr, kW, 210, gStripH, 20, kW, Shade(st.fill[1], 0.1), 214 + look, true);
        // A curtain wall with towers along the hills.
        const Rgba wall = look == 2 ? Hex(0x3d4a78) : Hex(0x8a86ad);
        cairo_rectangle(cr, -10, 130, kW + 20, 100);
        PaintPath(cr, MakeLook(wall, 2.5), 130, 230);
        // Merlons are 20 wide every 40 px, from 116 to 131. They overlap the wall's top by one row
        // so no gap shows.
        for (double mx = 0; mx < kW; mx += 40) cairo_rectangle(cr, mx, 116, 20, 15);
        PaintPath(cr, MakeLook(wall, 2), 116, 131);
        // Two towers at 100 and 500, 400 apart, each 60 wide, with a pointed roof 76 wide rising
        // to row 10.
        for (double tx : {100.0, 500.0}) {
            cairo_rectangle(cr, tx - 30, 70, 60, 160);
            PaintPath(cr, MakeLook(Shade(wall, 0.08), 2.5), 70, 230);
            PolygonPath(cr, {{tx - 38, 70}, {tx, 10}, {tx + 38, 70}});
            PaintPath(cr, MakeLook(look == 2 ? Hex(0x2a2f5a) : Hex(0x6b4d8a), 2.5), 10, 70);
            // Two windows per tower. At night (look 2) each also gets a warm glow.
            for (double wy : {100.0, 150.0}) {
                RoundRectPath(cr, tx - 8, wy, 16, 24, 8);
                SetColour(cr, Hex(0xffd77a));
                cairo_fill_preserve(cr);
                StrokePath(cr, kInk, 2);
                if (look == 2) Glow(cr, tx, wy + 12, 24, Hex(0xffc060, 0.35));
            }
        }
        for (double wx : {250.0, 330.0, 650.0, 730.0}) {
            RoundRectPath(cr, wx - 5, 160, 10, 18, 5);
            // The same wall windows are lit at night and dark by day.
            SetColour(cr, look == 2 ? Hex(0xffd77a) : Hex(0x2a2440));
            cairo_fill(cr);
        }
        Body(cr, [](double x) { return 238 + Wave(x, 6, 3, 0.3, 3, 8, 1.0); }, Shade(st.fill[1], 0.1),
             st.fill[1], 230, 290);
    });
}

void CastleNear(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    // This strip is 600 high; its fill fades in from row 420.
    Strip(cr, p, look, Depth::Near, 420, [&] {
        // The stone colour comes from the look, or from the piece palette's ground for look 0.
        const Rgba stone = look == 1 ? Hex(0x4e4b68) : look == 2 ? Hex(0x45507a) : p.pal.ground;
        if (look == 1) {
            // A balustrade along the hall's gallery.
            cairo_rectangle(cr, -10, 120, kW + 20, 14);
            PaintPath(cr, MakeLook(Shade(stone, 0.2), 2.5), 120, 134);
            // Balusters every 40 px from x = 10, narrowing in the middle, between the rail
            // (120-134) and the base from 176 down.
            for (double bx = 10; bx < kW; bx += 40) {
                cairo_new_path(cr);
                cairo_move_to(cr, bx - 8, 134);
                cairo_curve_to(cr, bx - 14, 150, bx - 4, 160, bx - 8, 176);
                cairo_line_to(cr, bx + 8, 176);
                cairo_curve_to(cr, bx + 4, 160, bx + 14, 150, bx + 8, 134);
                cairo_close_path(cr);
                PaintPath(cr, MakeLook(stone, 2), 134, 176);
            }
            cairo_rectangle(cr, -10, 176, kW + 20, gStripH - 176);
            PaintPath(cr, MakeLook(Shade(stone, 0.1), 2.5), 176, gStripH);
        } else {
            // A rampart from row 80 to the bottom with battlements on top, 26 wide every 50 px,
            // overlapping it by one row.
            cairo_rectangle(cr, -10, 80, kW + 20, gStripH - 80);
            PaintPath(cr, MakeLook(stone, 2.5), 80, gStripH);
            for (double mx = 0; mx < kW; mx += 50) cairo_rectangle(cr, mx + 5, 56, 26, 25);
            PaintPath(cr, MakeLook(stone, 2.5), 56, 81);
            for (double by = 100; by < gStripH; by += 25) {
                cairo_move_to(cr, 0, by);
                cairo_line_to(cr, kW, by);
                // Courses are 25 high, and every other course starts half a brick in. For example,
                // by = 100 is course 4 and starts at 0; by = 125 is course 5 and starts at 25.
                for (double bx = (static_cast<int>(by) / 25) % 2 ? 25 : 0; bx < kW; bx += 50) {
                    cairo_move_to(cr, bx, by);
                    cairo_line_to(cr, bx, by + 25);
                }
            }
            StrokePath(cr, Alpha(Shade(stone, -0.5), 0.7), 2);
            // Two arrow slits at 150 and 550. Look 2 puts a torch 40 px to the right of each.
            for (double wx : {150.0, 550.0}) {
                cairo_new_path(cr);
                cairo_move_to(cr, wx - 14, 170);
                cairo_line_to(cr, wx - 14, 130);
                cairo_arc(cr, wx, 130, 14, M_PI, 0);
                cairo_line_to(cr, wx + 14, 170);
                cairo_close_path(cr);
                PaintPath(cr, Look{Hex(0x2a2440), Hex(0x4a3a6e), kInk, 2.5}, 116, 170);
                if (look == 2) {
                    // Torches by the arrow slits.
                    Glow(cr, wx + 40, 120, 30, Hex(0xffb545, 0.5));
                    PolygonPath(cr, {{wx + 34, 126}, {wx + 40, 104}, {wx + 46, 126}});
                    PaintPath(cr, Look{Hex(0xfff2a0), Hex(0xff6a1f), kInk, 1.6}, 104, 126);
                }
            }
        }
        // Over whatever was drawn, the strip darkens from nothing at row 150 to 60% of the deepest
        // colour at row 420, where the fill's fade begins.
        cairo_rectangle(cr, 0, 0, kW, gStripH);
        FillVertical(cr, Alpha(st.fill[2], 0), Alpha(st.fill[2], 0.6), 150, 420);
    });
}

void CastleSky(cairo_t* cr, const Piece& p, int look) {
    (void)p;
    if (look == 1) {
        // The hall's inside in the dark: a vault of stone, ribs, the glow of unseen windows.
        cairo_rectangle(cr, 0, 0, 800, 600);
        FillVertical(cr, Hex(0x15131f), Hex(0x2c2a40), 0, 600);
        // Vault ribs every 200 px, each an arch curve rising from the bottom edge and back down.
        for (double rx = 0; rx <= 800; rx += 200) {
            cairo_new_path(cr);
            cairo_move_to(cr, rx - 100, 600);
            cairo_curve_to(cr, rx - 100, 200, rx + 100, 200, rx + 100, 600);
            StrokePath(cr, Hex(0x3a3752), 10);
        }
        Rng rng(701);
        // Sixty faint stone blocks are scattered at random over the whole sky.
        for (int i = 0; i < 60; ++i) {
            const double x = rng.Range(0, 800), y = rng.Range(0, 600);
            cairo_rectangle(cr, x, y, rng.Range(20, 40), 12);
            SetColour(cr, Hex(0x3a3752, 0.5));
            cairo_fill(cr);
        }
        return;
    }
    // Night: deep blue, a big moon, many stars.
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillVertical(cr, Hex(0x0e1430), Hex(0x3b4f86), 0, 600);
    Stars(cr, 800, 420, 120, 711);
    Moon(cr, 600, 110, 46);
    Cloud(cr, 220, 160, 1.4, 0.35, Hex(0x8a9ccc));
    Cloud(cr, 700, 250, 1.1, 0.3, Hex(0x8a9ccc));
}

// ---- ice ----

void Berg(cairo_t* cr, double x, double waterY, double w, double h, const Rgba& light,
          const Rgba& dark, uint32_t seed, double line) {
    Rng rng(seed);
    // The outline runs from the left waterline through four peaks to the right waterline. Each
    // peak is raised by a sine bump that is highest mid-berg, scaled 0.7-1.0, and jittered ±6 px
    // sideways. At t = 0.4, sin(0.4π) is about 0.95, so that peak reaches 0.67-0.95 of h.
    std::vector<Pt> pts = {{x - w / 2, waterY}};
    const int n = 5;
    for (int i = 1; i < n; ++i) {
        const double t = i / double(n);
        pts.push_back({x - w / 2 + w * t + rng.Range(-6, 6),
                       waterY - h * (0.5 + 0.5 * std::sin(M_PI * t)) * rng.Range(0.7, 1.0)});
    }
    pts.push_back({x + w / 2, waterY});
    PolygonPath(cr, pts);
    // With a zero line the ink is fully transparent and the width tiny, so the outline does not
    // show.
    PaintPath(cr, Look{light, dark, Alpha(kInk, line > 0 ? 0.8 : 0), std::max(line, 0.01)},
              waterY - h, waterY);
    // The shaded side and a reflection under it.
    PolygonPath(cr, {pts[2], pts[3], pts[4], {x + w / 2, waterY}, {x, waterY}});
    SetColour(cr, Alpha(dark, 0.35));
    cairo_fill(cr);
    // A pale band 5 px high just under the waterline reads as the reflection.
    cairo_rectangle(cr, x - w / 2, waterY + 2, w, 5);
    SetColour(cr, Alpha(kWhite, 0.35));
    cairo_fill(cr);
}

// The sea's surface in a strip: a horizon line with glitter.
void SeaIn(cairo_t* cr, double y, const Rgba& top, const Rgba& bottom, uint32_t seed, double size) {
    // Water from the horizon y down past the strip's bottom, with a gradient from `top` to
    // `bottom` over that span.
    cairo_rectangle(cr, -10, y, kW + 20, gStripH - y + 10);
    FillVertical(cr, top, bottom, y, gStripH);
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) {
        // Glitter strokes lie between 4 px below the horizon and 20 px above the strip's bottom.
        const double x = rng.Range(0, kW), yy = y + rng.Range(4, gStripH - y - 20);
        // Strokes lengthen with distance below the horizon, from 0.5 x size at the horizon to 1.5
        // x size at the bottom, each varied by 0.6-1.4. For example, size 24 halfway down gives 24
        // before the jitter.
        const double len = size * (0.5 + (yy - y) / (gStripH - y)) * rng.Range(0.6, 1.4);
        cairo_move_to(cr, x, yy);
        cairo_line_to(cr, x + len, yy);
    }
    StrokePath(cr, Alpha(kWhite, 0.35), 1.5);
}

void IceFar(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    if (look == 0) {
        // The far sea with pale bergs and a glacier coast on the horizon: soft, hazy, no ink.
        Strip(cr, p, look, Depth::Far, 200, [&] {
            // Coastal mountains, half-mixed with the haze, are drawn first, so the sea laid after
            // covers their feet.
            Mountains(cr, kW, 150, 175, 110, kW, Mix(Hex(0xc4e6f7), st.haze, 0.5), true, 205);
            cairo_save(cr);
            // The haze veil goes ATOP only the mountains drawn so far, softening them more than
            // the sea and bergs that follow.
            cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
            SetColour(cr, Alpha(st.haze, 0.35));
            cairo_paint(cr);
            cairo_restore(cr);
            SeaIn(cr, 170, Mix(st.fill[0], kWhite, 0.35), st.fill[0], 721, 18);
            Rng rng(723);
            for (int i = 0; i < 6; ++i) {
                const double x = rng.Range(0, kW), w = rng.Range(40, 90);
                Around([&](double s) {
                    // The bergs float on a waterline at 176, just under the horizon at 170. Each
                    // has its own seed (724 + i), so no two outlines match.
                    Berg(cr, x + s, 176, w, w * 0.4, Hex(0xf2fbff), Hex(0xa9d4ee), 724 + i, 0);
                });
            }
        });
        return;
    }
    if (look == 1) {
        // The cave's far wall: ribs of blue ice.
        Strip(cr, p, look, Depth::Far, 210, [&] {
            // Like the castle hall's far wall, the back colour fades in from transparent at row 3
            // to full at row 83.
            cairo_rectangle(cr, 0, 0, kW, gStripH);
            FillVertical(cr, Alpha(st.fill[0], 0), st.fill[0], 3, 83);
            Rng rng(731);
            for (int i = 0; i < 14; ++i) {
                const double x = i * kW / 14 + rng.Range(0, 30), w = rng.Range(24, 46);
                Around([&](double s) {
                    // Each rib rises from the strip's bottom and narrows to a point at row 30.
                    // There are fourteen ribs, one per fourteenth of the width, each nudged up to
                    // 30 px.
                    PolygonPath(cr, {{x + s - w / 2, gStripH}, {x + s - w * 0.3, 60}, {x + s, 30},
                                     {x + s + w * 0.3, 60}, {x + s + w / 2, gStripH}});
                    FillVertical(cr, Alpha(Hex(0x7fc8ee), 0.5), Alpha(st.fill[0], 0.9), 30, gStripH);
                });
            }
        });
        return;
    }
    // The storm: black mountains half lost in driving snow.
    Strip(cr, p, look, Depth::Far, 200, [&] {
        Mountains(cr, kW, 170, gStripH, 170, kW, Hex(0x4a5470), true, 741);
        cairo_save(cr);
        // A snow veil ATOP the mountains, from 45% haze at the top to 20% by row 200.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_rectangle(cr, 0, 0, kW, gStripH);
        FillVertical(cr, Alpha(st.haze, 0.45), Alpha(st.haze, 0.2), 0, 200);
        cairo_restore(cr);
    });
}

void IceMiddle(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    if (look == 0) {
        Strip(cr, p, look, Depth::Middle, 200, [&] {
            // The sea starts at 150 and the bergs sit on a waterline at 158. There are four bergs,
            // one per 200 px quarter.
            SeaIn(cr, 150, Mix(st.fill[1], kWhite, 0.25), st.fill[1], 751, 24);
            Rng rng(753);
            for (int i = 0; i < 4; ++i) {
                const double x = i * 200 + rng.Range(20, 160), w = rng.Range(90, 170);
                Around([&](double s) {
                    Berg(cr, x + s, 158, w, w * rng.Range(0.45, 0.75), Hex(0xf4fbff), Hex(0x8cc6e8),
                         754 + i, 1.8);
                });
            }
        });
        return;
    }
    if (look == 1) {
        // Icicles from the roof and stalagmites from the floor of the cave.
        Strip(cr, p, look, Depth::Middle, 220, [&] {
            Rng rng(761);
            for (int i = 0; i < 10; ++i) {
                // Spikes rise from the strip's bottom to a tip h above it, set 0.1 widths left of
                // centre, each with a pale highlight line up its left face.
                const double x = rng.Range(0, kW), w = rng.Range(30, 60), h = rng.Range(110, 200);
                Around([&](double s) {
                    PolygonPath(cr, {{x + s - w / 2, gStripH}, {x + s - w * 0.1, gStripH - h},
                                     {x + s + w / 2, gStripH}});
                    PaintPath(cr, Look{Hex(0x9ee0ff), Hex(0x2f6e9c), kInk, 2.2}, gStripH - h, gStripH);
                    cairo_move_to(cr, x + s - w * 0.2, gStripH - 10);
                    cairo_line_to(cr, x + s - w * 0.1, gStripH - h + 20);
                    StrokePath(cr, Alpha(kWhite, 0.6), 2.5);
                });
            }
            // The glowing crystals at row 200 take their positions from the generator's sequence
            // after the spikes, so changing the spike count moves them.
            for (int i = 0; i < 9; ++i) {
                const double x = rng.Range(0, kW);
                Around([&](double s) {
                    Glow(cr, x + s, 200, 30, Hex(0x7fffe8, 0.35));
                    StarPath(cr, x + s, 200, 6, 10, 4, 0.2);
                    PaintPath(cr, Look{Hex(0xd8fff8), Hex(0x4fd0c8), kInk, 1.6}, 190, 210);
                });
            }
        });
        return;
    }
    Strip(cr, p, look, Depth::Middle, 210, [&] {
        // Wind-swept ridges with snow plumes blowing off them.
        Body(cr, [](double x) { return 120 + Wave(x, 40, 2, 1.0, 18, 5, 0.4) + 20 * std::fabs(std::sin(kTau * x / kW * 3)); },
             Hex(0xd6dfea), Hex(0x8a96ae), 80, 260);
        Rng rng(771);
        for (int i = 0; i < 6; ++i) {
            const double x = rng.Range(0, kW);
            Around([&](double s) {
                // Repeats the ridge formula so each plume starts on the ridge line; change both
                // together.
                const double y = 120 + Wave(x, 40, 2, 1.0, 18, 5, 0.4) + 20 * std::fabs(std::sin(kTau * x / kW * 3));
                cairo_new_path(cr);
                cairo_move_to(cr, x + s, y);
                // The plume streams 140 px to the right and rises 40 px, then returns along a
                // lower curve to close.
                cairo_curve_to(cr, x + s + 40, y - 30, x + s + 90, y - 20, x + s + 140, y - 40);
                cairo_curve_to(cr, x + s + 90, y - 8, x + s + 40, y - 2, x + s, y);
                SetColour(cr, Alpha(kWhite, 0.45));
                cairo_fill(cr);
            });
        }
        Body(cr, [](double x) { return 235 + Wave(x, 6, 3, 0.5, 4, 7, 0.2); }, Shade(st.fill[1], 0.1),
             st.fill[1], 220, 290);
    });
}

void IceNear(cairo_t* cr, const Piece& p, int look) {
    const LookStyle st = Style(p, look);
    if (look == 0) {
        // Near floes riding the swell, the sea darkening below.
        Strip(cr, p, look, Depth::Near, 420, [&] {
            // The sea starts at row 120. Its top colour is the deepest fill colour mixed 60%
            // towards a lighter blue.
            SeaIn(cr, 120, Mix(st.fill[2], Hex(0x6fc0ee), 0.6), st.fill[2], 781, 34);
            // Swell: long low crests rolling in.
            for (int row = 0; row < 6; ++row) {
                // Crest rows spread out downwards: rows 0 to 5 fall at 140, 161, 200, 257, 332 and
                // 425.
                const double y = 140 + row * row * 9 + row * 12;
                cairo_new_path(cr);
                for (double x = -4; x <= kW + 4; x += 8) {
                    // Each row has a whole number of cycles (5 + row) per 800 px, so the crests
                    // meet at the seam.
                    const double yy = y + 4 * std::sin(kTau * x / kW * (5 + row) + row);
                    // The first sample, at x = -4, starts the line; the rest extend it.
                    if (x < 0) cairo_move_to(cr, x, yy);
                    else cairo_line_to(cr, x, yy);
                }
                // Lower rows are fainter (alpha 0.28 down to 0.13) and thicker (width 2 up to 4).
                StrokePath(cr, Alpha(kWhite, 0.28 - row * 0.03), 2 + row * 0.4);
            }
        });
        return;
    }
    if (look == 1) {
        Strip(cr, p, look, Depth::Near, 420, [&] {
            // Clusters of crystals on a rocky cave floor.
            Body(cr, [](double x) { return 170 + Wave(x, 10, 3, 0.5, 6, 9, 1.4); }, Hex(0x3d6f98),
                 st.fill[2], 160, 280, 2.5);
            Rng rng(791);
            for (int i = 0; i < 12; ++i) {
                const double x = rng.Range(0, kW);
                Around([&](double s) {
                    for (int k = -1; k <= 1; ++k) {
                        // The middle crystal of each cluster is 60-70 high and the two side ones
                        // 40-50. Each side one leans its tip 4 px outward.
                        const double h = 40 + 20 * (1 - std::abs(k)) + rng.Range(0, 10);
                        const double bx = x + s + k * 14;
                        PolygonPath(cr, {{bx - 8, 176}, {bx - 6, 176 - h * 0.8}, {bx + k * 4, 176 - h},
                                         {bx + 6, 176 - h * 0.8}, {bx + 8, 176}});
                        PaintPath(cr, Look{Hex(0xcff6ff), Hex(0x4aa6d8), kInk, 2}, 176 - h, 176);
                    }
                    Glow(cr, x + s, 150, 34, Hex(0x8ff0ff, 0.25));
                });
            }
        });
        return;
    }
    Strip(cr, p, look, Depth::Near, 420, [&] {
        // Drifts of snow over dark rocks.
        Rng rng(801);
        // Dark rocks rise from 170 to as high as 170 - 1.3r (up to 118). They are drawn before the
        // snow bank, whose ridge at about 150 buries their lower parts.
        for (int i = 0; i < 8; ++i) {
            const double x = rng.Range(0, kW), r = rng.Range(20, 40);
            Around([&](double s) {
                PolygonPath(cr, {{x + s - r, 170}, {x + s - r * 0.6, 170 - r}, {x + s + r * 0.2, 170 - r * 1.3},
                                 {x + s + r, 170}});
                PaintPath(cr, MakeLook(Hex(0x3a4050), 2.2), 170 - r * 1.3, 170);
            });
        }
        Body(cr, [](double x) { return 150 + Wave(x, 12, 3, 0.7, 6, 8, 2.0); }, kWhite, Hex(0xb6c4d8), 140,
             240, 2.5);
        // The last bank, in the deepest fill colour, leads into the strip's fill.
        Body(cr, [](double x) { return 220 + Wave(x, 6, 4, 0.3, 3, 9, 1.0); }, Shade(st.fill[2], 0.15),
             st.fill[2], 210, 290);
    });
}

void IceSky(cairo_t* cr, const Piece& p, int look) {
    (void)p;
    if (look == 1) {
        // Inside the ice: walls of great facets, light falling through cracks far above, and
        // crystals glowing in the deep.
        cairo_rectangle(cr, 0, 0, 800, 600);
        FillVertical(cr, Hex(0x1b4f7a), Hex(0x0d2740), 0, 600);
        Rng rng(811);
        for (int i = 0; i < 26; ++i) {
            // Facets are rough pentagons centred over an area wider than the sky, so they reach
            // past every edge. Each is squashed to 0.8 of its height and randomly rotated per
            // corner.
            const double x = rng.Range(-40, 840), y = rng.Range(-40, 640), r = rng.Range(50, 120);
            std::vector<Pt> pts;
            for (int k = 0; k < 5; ++k) {
                const double a = k * kTau / 5 + rng.Range(-0.3, 0.3);
                pts.push_back({x + r * std::cos(a), y + r * std::sin(a) * 0.8});
            }
            PolygonPath(cr, pts);
            // Each facet takes one of two colours on a random draw, at 12-25% opacity.
            SetColour(cr, Alpha(rng.Next() < 0.5 ? Hex(0x4fa3d6) : Hex(0x0a2238), rng.Range(0.12, 0.25)));
            cairo_fill_preserve(cr);
            StrokePath(cr, Hex(0x9fe4ff, 0.18), 2);
        }
        for (int i = 0; i < 4; ++i) {
            const double x = 100 + i * 200 + rng.Range(-40, 40);
            // Four light shafts about 200 px apart, each widening from 12 px at the top to 100 px
            // at the bottom and fading out downwards.
            PolygonPath(cr, {{x - 6, 0}, {x + 6, 0}, {x + 70, 600}, {x - 30, 600}});
            FillVertical(cr, Hex(0xbff4ff, 0.22), Hex(0xbff4ff, 0), 0, 600);
        }
        for (int i = 0; i < 18; ++i) {
            const double x = rng.Range(0, 800), y = rng.Range(200, 600);
            Glow(cr, x, y, rng.Range(18, 40), Hex(0x6fe8ff, 0.18));
        }
        return;
    }
    // The storm: heavy violet-grey clouds, a flash somewhere behind them.
    cairo_rectangle(cr, 0, 0, 800, 600);
    // The flash glow is set high on the right, behind the clouds laid over it next.
    FillVertical(cr, Hex(0x2a2c3e), Hex(0x8a94ad), 0, 600);
    Glow(cr, 620, 140, 180, Hex(0xd8e4ff, 0.3));
    Rng rng(821);
    for (int i = 0; i < 12; ++i) {
        Cloud(cr, rng.Range(0, 800), rng.Range(40, 300), rng.Range(1.4, 2.4), 0.55,
              Mix(Hex(0x5a5e78), Hex(0xb0b8d0), rng.Next()));
    }
}

// The skies that give a level its own hour or weather over strips it shares.
bool ExtraSky(cairo_t* cr, const Piece& p) {
    // Only exact full names match. PaintLook calls this first, so these names never reach the
    // per-theme painters.
    const std::string& n = p.part;
    // Fills the whole 800 x 600 sky with a vertical gradient through the given (position, colour)
    // stops.
    auto gradient = [&](std::initializer_list<std::pair<double, uint32_t>> stops) {
        cairo_rectangle(cr, 0, 0, 800, 600);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 600);
        for (const auto& [at, rgb] : stops) {
            const Rgba c = Hex(rgb);
            cairo_pattern_add_color_stop_rgb(g, at, c.r, c.g, c.b);
        }
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };
    // Every branch draws from the same seed, so each named sky has fixed shapes.
    Rng rng(901);
    if (n == "glade.sky") {
        // A clearing in the deep wood: gold light pouring in between far trunks.
        gradient({{0, 0x3d6b34}, {0.35, 0x9cc26a}, {0.8, 0xf2e6a0}, {1, 0xf8efc0}});
        for (int i = 0; i < 14; ++i) {
            const double x = rng.Range(0, 800), w = rng.Range(10, 26);
            cairo_rectangle(cr, x - w / 2, 0, w, 600);
            FillVertical(cr, Hex(0x5f7f4a, 0.5), Hex(0xc8d89a, 0.15), 0, 600);
        }
        for (int i = 0; i < 6; ++i) {
            const double x = 40 + i * 150;
            PolygonPath(cr, {{x, -10}, {x + 50, -10}, {x + 260, 610}, {x + 150, 610}});
            FillVertical(cr, Hex(0xfff6b0, 0.28), Hex(0xfff6b0, 0.05), 0, 600);
        }
        cairo_new_path(cr);
        for (int i = 0; i < 18; ++i) {
            EllipsePath(cr, i * 48 + rng.Range(-10, 10), rng.Range(0, 50), rng.Range(40, 70), rng.Range(30, 50));
        }
        // The union's gradient spans -10 to 110, from above the frame down past the lowest blobs.
        PaintUnion(cr, Look{Hex(0x5a9a48), Hex(0x2c5a2e), kInk, 2.5}, -10, 110);
        return true;
    }
    if (n == "afternoon.sky") {
        // Late afternoon: warm light low in the west, clouds edged with gold.
        gradient({{0, 0x5aa6e0}, {0.5, 0xa8d6ee}, {0.85, 0xffd9a0}, {1, 0xffe9c0}});
        Sun(cr, 180, 250, 44, Hex(0xffc247));
        for (const Pt& c : {Pt{420, 120}, Pt{650, 200}, Pt{90, 90}}) Cloud(cr, c.x, c.y, 1.3, 0.9, Hex(0xfff0d0));
        return true;
    }
    if (n == "twilight.sky") {
        // The last light: deep blue over a band of orange behind the far hills.
        gradient({{0, 0x141b44}, {0.45, 0x3b3a7a}, {0.75, 0x9a5a8a}, {0.92, 0xf29a5a}, {1, 0xffc27a}});
        Stars(cr, 800, 300, 60, 903);
        Moon(cr, 640, 90, 30);
        return true;
    }
    if (n == "throne.sky") {
        // The throne room: deep red walls hung with tapestries, warm with candlelight.
        gradient({{0, 0x1e0f18}, {0.5, 0x3d1a24}, {1, 0x2a1420}});
        for (double x = 0; x < 800; x += 160) {
            cairo_rectangle(cr, x + 40, 60, 80, 420);
            FillVertical(cr, Hex(0x7a1f2e, 0.8), Hex(0x4a1220, 0.8), 60, 480);
            cairo_rectangle(cr, x + 40, 60, 80, 420);
            StrokePath(cr, Hex(0xc9a45a, 0.7), 3);
            StarPath(cr, x + 80, 200, 5, 18, 8, 0);
            SetColour(cr, Hex(0xc9a45a, 0.6));
            cairo_fill(cr);
        }
        for (int i = 0; i < 14; ++i) Glow(cr, rng.Range(0, 800), rng.Range(80, 560), rng.Range(20, 50), Hex(0xffb545, 0.18));
        return true;
    }
    if (n == "dawn.sky") {
        // Dawn over the bay: violet going to rose and gold at the sea's rim.
        gradient({{0, 0x3a3f8a}, {0.45, 0xb07ab8}, {0.8, 0xffb08a}, {1, 0xffe2a8}});
        Glow(cr, 520, 470, 200, Hex(0xfff0c0, 0.6));
        for (const Pt& c : {Pt{200, 150}, Pt{600, 110}}) Cloud(cr, c.x, c.y, 1.5, 0.7, Hex(0xffc8c0));
        return true;
    }
    if (n == "overcast.sky") {
        // A white day in the mountains: low grey cloud and snow falling.
        gradient({{0, 0x8a9ab4}, {0.6, 0xc6d2e2}, {1, 0xe8eef6}});
        for (int i = 0; i < 9; ++i) Cloud(cr, rng.Range(0, 800), rng.Range(20, 260), rng.Range(1.6, 2.6), 0.5, Hex(0xdde6f2));
        for (int i = 0; i < 70; ++i) {
            cairo_save(cr);
            cairo_translate(cr, rng.Range(0, 800), rng.Range(0, 600));
            // Each flake is moved to a random point, drawn with its index, and the transform is
            // then restored before the next.
            Snowflake(cr, rng.Range(2, 3.5), i);
            cairo_restore(cr);
        }
        return true;
    }
    // Any other name is left to PaintLook's usual path.
    return false;
}

using Painter = void (*)(cairo_t*, const Piece&, int);
// Rows follow ThemeIndex. Column 0 is the sky and columns 1 to 3 are the Far, Middle and Near
// strips, hence 1 + depth.
const Painter kPainters[3][4] = {{ForestSky, ForestFar, ForestMiddle, ForestNear},
                                 {CastleSky, CastleFar, CastleMiddle, CastleNear},
                                 {IceSky, IceFar, IceMiddle, IceNear}};

// Any piece that is neither forest nor castle uses the third row.
int ThemeIndex(const Piece& p) { return p.forest() ? 0 : p.castle() ? 1 : 2; }

// Where each strip's picture is cut into the part with the skyline and its body.
double CutOf(Depth depth) { return depth == Depth::Far ? 210 : depth == Depth::Middle ? 240 : 190; }

// The whole picture of a strip (300 high, the near one 600), drawn once.
cairo_surface_t* StripPicture(const Piece& p, int look, Depth depth) {
    // Like the fill cache: pictures are kept for the life of the process and shared, keyed by
    // theme, look and depth.
    static std::map<std::string, cairo_surface_t*> cache;
    const std::string key = p.theme + std::to_string(look) + std::to_string(static_cast<int>(depth));
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    // Every helper reads gStripH, so it is set before the painter runs. It keeps that value
    // afterwards, and a cache hit does not touch it.
    gStripH = depth == Depth::Near ? 600 : 300;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, gStripH);
    cairo_t* c = cairo_create(s);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    // The column is 1 + depth, skipping the sky in column 0.
    kPainters[ThemeIndex(p)][1 + static_cast<int>(depth)](c, p, look);
    cairo_destroy(c);
    cache[key] = s;
    return s;
}

}  // namespace

bool PaintLook(cairo_t* cr, const Piece& p) {
    // Named whole-sky parts win over everything else.
    if (ExtraSky(cr, p)) return true;
    const int look = LookIndex(p);
    const std::string& part = p.part;
    // A named look drops its prefix up to the first dot. For example, "night.middle.body" becomes
    // "middle.body".
    std::string piece = look == 0 ? part : part.substr(part.find('.') + 1);
    // A named look's "sky" goes to its theme painter. A look-0 "sky" reaches the name check below
    // and returns false, so only named looks' skies are painted here.
    if (look != 0 && piece == "sky") {
        kPainters[ThemeIndex(p)][0](cr, p, look);
        return true;
    }
    const auto endsWith = [&](const char* tail) {
        const std::string t = tail;
        // The name must be strictly longer than the tail, so ".fill" alone does not count as a
        // fill.
        return piece.size() > t.size() && piece.compare(piece.size() - t.size(), t.size(), t) == 0;
    };
    const bool fill = endsWith(".fill"), body = endsWith(".body");
    // Both tails are five characters long, so one cut removes either.
    if (fill || body) piece = piece.substr(0, piece.size() - 5);
    // For the theme's own look, "near.row" is another name for the near strip.
    if (look == 0 && piece == "near.row") piece = "near";
    // Anything not naming a strip is left unpainted and reported as unhandled.
    if (piece != "far" && piece != "middle" && piece != "near") return false;
    const Depth depth = piece == "far" ? Depth::Far : piece == "middle" ? Depth::Middle : Depth::Near;
    if (fill) {
        // A fill is painted as its whole 800 x 400 texture at the origin.
        FillSlice(cr, FillTexture(p, look, depth), 0, 0, kFillH);
        return true;
    }
    // A strip and its body are the two parts of one picture.
    cairo_set_source_surface(cr, StripPicture(p, look, depth), 0, body ? -CutOf(depth) : 0);
    cairo_paint(cr);
    return true;
}

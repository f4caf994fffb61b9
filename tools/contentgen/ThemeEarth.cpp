// The drawn earth of the three themes: grass over soil, cobbles over masonry, snow over ice,
// and the sea under the floes.
//
// Every fill is a cell of one picture that repeats every kEarthPeriod pixels in both directions
// and is laid on the world grid, so pieces of different runs of ground continue each other
// without a seam. Surfaces repeat in x only. Two variants of each share the bands along their
// borders, so either can stand next to anything. The edges (caps, sides, the foot of a cliff,
// the underside of a floating island) are drawn over the grid where the earth ends: their
// inner ends fade out so that they blend into the grid whatever its phase there.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scenery.h"
#include "ThemeArt.h"

namespace {

constexpr double kTau = 2 * M_PI;
constexpr int kP = kEarthPeriod;
constexpr double kLine = 13;     // the walkable line inside a surface piece
constexpr double kEdge = 12;     // where the earth ends inside a cap or side (the rest overhangs)
constexpr double kFadeIn = 120;  // an edge piece is opaque from its outer end to here, ...
constexpr double kFadeOut = 160; // ... and fades out towards its inner end
constexpr double kSkinFade = 60; // surfaces fade out from here to their bottom

// ---- a periodic noise and the theme's materials ----

uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 374761393u + b * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth value noise in [-1, 1] with `cells` lattice steps per period in x and y.
double Noise(double x, double y, int cells, uint32_t seed) {
    const double fx = x / kP * cells, fy = y / kP * cells;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    auto at = [&](int i, int j) {
        const uint32_t a = static_cast<uint32_t>(((i % cells) + cells) % cells);
        const uint32_t b = static_cast<uint32_t>(((j % cells) + cells) % cells);
        return (Hash(a, b, seed) & 0xffff) / 32767.5 - 1.0;
    };
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

double Grain(double x, double y, uint32_t seed) {
    return 0.55 * Noise(x, y, 8, seed) + 0.3 * Noise(x, y, 25, seed + 1) +
           0.15 * Noise(x, y, 80, seed + 2);
}

struct Material {
    Rgba base, dark, light;  // the body's colour, its shadows and its lit specks
    double grain;            // how strongly the grain shows
};

Material EarthMaterial(const Piece& p) {
    if (p.castle()) return {Hex(0x7d7f92), Hex(0x4c4d63), Hex(0xb4b6c8), 0.10};
    if (p.ice()) return {Hex(0x6fb6e0), Hex(0x2f6ea8), Hex(0xd9f4ff), 0.12};
    return {Hex(0x8a5632), Hex(0x5a341c), Hex(0xc08a58), 0.16};
}

// Fills a w x h image with the material's grain, phase (u0, v0) of the endless picture.
void PaintGrain(cairo_surface_t* s, const Material& m, double u0, double v0, uint32_t seed) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const double n = Grain(u0 + x, v0 + y, seed) * m.grain * 2.2;
            const Rgba c = n >= 0 ? Mix(m.base, m.light, n) : Mix(m.base, m.dark, -n);
            auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
            row[x] = 0xff000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
}

// ---- features, drawn wrapped so the picture stays periodic ----

// Draws `draw` at (x, y) and at every copy one period away that can reach the picture.
template <typename F>
void Wrapped(double x, double y, double reach, bool wrapY, F draw) {
    for (int i = -1; i <= 1; ++i) {
        for (int j = wrapY ? -1 : 0; j <= (wrapY ? 1 : 0); ++j) {
            const double cx = x + i * kP, cy = y + j * kP;
            if (cx + reach < 0 || cx - reach > kP) continue;
            if (wrapY && (cy + reach < 0 || cy - reach > kP)) continue;
            draw(cx, cy);
        }
    }
}

struct Feature {
    double x, y, size, turn;
    int kind;
};

// The features of a picture: those touching the border band are the same in every variant,
// the rest belong to the variant alone, so variants interchange along their borders.
std::vector<Feature> Features(int count, double minSize, double maxSize, int kinds, int variant,
                              uint32_t seed, double top = 0, double bottom = kP) {
    const double band = 24;
    std::vector<Feature> out;
    for (int pass = 0; pass < 2; ++pass) {
        Rng rng(seed + (pass == 0 ? 0 : 1000 + variant * 77));
        for (int i = 0; i < count; ++i) {
            Feature f{rng.Range(0, kP), rng.Range(top, bottom), rng.Range(minSize, maxSize),
                      rng.Range(0, kTau), rng.Int(0, kinds - 1)};
            const double r = f.size + 4;
            const bool border = f.x < band + r || f.x > kP - band - r ||
                                (bottom - top >= kP && (f.y < band + r || f.y > kP - band - r));
            // Pass 0 deals the shared border features; pass 1 the variant's own middle.
            if (pass == 0 ? border : !border) out.push_back(f);
        }
    }
    return out;
}

void Pebble(cairo_t* cr, double x, double y, double r, double turn, const Rgba& colour) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    EllipsePath(cr, 0, 0, r * 1.35, r);
    PaintPath(cr, Look{Shade(colour, 0.15), Shade(colour, -0.2), Alpha(kInk, 0.8), 1.2 + r * 0.08},
              -r, r);
    EllipsePath(cr, -r * 0.35, -r * 0.35, r * 0.45, r * 0.25);
    SetColour(cr, Alpha(kWhite, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Root(cairo_t* cr, double x, double y, double len, double turn, const Rgba& colour) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len / 6, -len * 0.25, len / 6, len * 0.25, len / 2, 0);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.1, len * 0.15, len * 0.05, len * 0.3, len * 0.2, len * 0.35);
    StrokePath(cr, Alpha(Shade(colour, -0.35), 0.85), 3.2);
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len / 6, -len * 0.25, len / 6, len * 0.25, len / 2, 0);
    StrokePath(cr, Alpha(Shade(colour, 0.1), 0.7), 1.4);
    cairo_restore(cr);
}

// Soil strata: faint wavy bands that run across the picture.
void Strata(cairo_t* cr, const Material& m, uint32_t seed) {
    Rng rng(seed);
    for (int band = 0; band < 4; ++band) {
        const double y0 = band * 100 + rng.Range(10, 80);
        const double amp = rng.Range(4, 9), phase = rng.Range(0, kTau);
        for (int copy = -1; copy <= 1; ++copy) {
            cairo_new_path(cr);
            for (double x = -4; x <= kP + 4; x += 4) {
                const double y = y0 + copy * kP + amp * std::sin(kTau * x / kP * 2 + phase) +
                                 amp * 0.5 * std::sin(kTau * x / kP * 5 + phase * 2);
                if (x < 0) cairo_move_to(cr, x, y);
                else cairo_line_to(cr, x, y);
            }
            StrokePath(cr, Alpha(m.dark, 0.22), 5);
        }
    }
}

// ---- the endless fill picture ----

// The brickwork of the castle: courses of 25 pixels, bricks of 50, every other course shifted.
void Bricks(cairo_t* cr, const Material& m, int variant, double v0, double height) {
    for (double by = 0; by < kP; by += 25) {
        const int course = static_cast<int>(by / 25);
        const double offset = course % 2 ? 25 : 0;
        for (double bx = offset - 50; bx < kP; bx += 50) {
            const uint32_t id = Hash(static_cast<uint32_t>(std::lround((bx - offset) / 50 + 1)) % 8,
                                     static_cast<uint32_t>(course) % 16, 91);
            // Bricks whose face crosses the border are shared by the variants.
            const bool border = bx < 12 || bx + 50 > kP - 12 || course == 0 || course == 15;
            const uint32_t own = border ? id : Hash(id, static_cast<uint32_t>(variant), 17);
            const double tone = ((own & 0xff) / 255.0 - 0.5) * 0.22;
            for (int copy = -1; copy <= 1; ++copy) {
                const double x = bx + copy * kP;
                if (x + 50 < 0 || x > kP) continue;
                const double y = by - v0;
                if (y + 25 < 0 || y > height) continue;
                RoundRectPath(cr, x + 1.5, y + 1.5, 47, 22, 3);
                const Rgba face = tone >= 0 ? Shade(m.base, tone) : Shade(m.base, tone);
                FillVertical(cr, Shade(face, 0.08), Shade(face, -0.1), y, y + 25, true);
                cairo_new_path(cr);
                // Lit top edge, shaded lower edge.
                cairo_move_to(cr, x + 4, y + 3);
                cairo_line_to(cr, x + 46, y + 3);
                StrokePath(cr, Alpha(m.light, 0.45), 1.5);
                cairo_move_to(cr, x + 3, y + 22.5);
                cairo_line_to(cr, x + 47, y + 22.5);
                StrokePath(cr, Alpha(m.dark, 0.5), 1.5);
                if (((own >> 8) & 0x1f) == 3) {
                    // A cracked brick.
                    cairo_move_to(cr, x + 14, y + 3);
                    cairo_line_to(cr, x + 20, y + 11);
                    cairo_line_to(cr, x + 17, y + 20);
                    StrokePath(cr, Alpha(kInk, 0.55), 1.3);
                } else if (((own >> 8) & 0x1f) == 7) {
                    // Moss in the joint.
                    EllipsePath(cr, x + 10, y + 23, 9, 3);
                    EllipsePath(cr, x + 18, y + 24, 6, 2.5);
                    SetColour(cr, Hex(0x5f8a4a, 0.75));
                    cairo_fill(cr);
                }
            }
        }
    }
}

// Cracks and trapped bubbles in blue ice.
void IceFeatures(cairo_t* cr, const Material& m, int variant, uint32_t seed, double top,
                 double bottom, bool wrapY) {
    // Old ice: big blocks of clearer and cloudier ice frozen together.
    for (const Feature& f : Features(7, 30, 60, 2, variant, seed + 40, top, bottom)) {
        Wrapped(f.x, f.y, f.size * 1.3, wrapY, [&](double x, double y) {
            std::vector<Pt> pts;
            for (int k = 0; k < 6; ++k) {
                const double a = f.turn + k * kTau / 6 + 0.3 * std::sin(k * 2.1 + f.x);
                const double r = f.size * (0.75 + 0.25 * std::sin(k * 1.7 + f.y));
                pts.push_back({x + r * std::cos(a), y + r * std::sin(a) * 0.7});
            }
            PolygonPath(cr, pts);
            SetColour(cr, f.kind ? Alpha(m.light, 0.18) : Alpha(m.dark, 0.16));
            cairo_fill_preserve(cr);
            StrokePath(cr, Alpha(f.kind ? m.light : m.dark, 0.4), 1.4);
        });
    }
    for (const Feature& f : Features(10, 10, 26, 3, variant, seed, top, bottom)) {
        Wrapped(f.x, f.y, f.size * 1.5, wrapY, [&](double x, double y) {
            if (f.kind == 0) {
                // A glint: two parallel bright streaks.
                cairo_move_to(cr, x - f.size * 0.5, y + f.size * 0.5);
                cairo_line_to(cr, x + f.size * 0.5, y - f.size * 0.5);
                StrokePath(cr, Alpha(m.light, 0.7), 2.5);
                cairo_move_to(cr, x - f.size * 0.2, y + f.size * 0.6);
                cairo_line_to(cr, x + f.size * 0.5, y - f.size * 0.1);
                StrokePath(cr, Alpha(m.light, 0.45), 1.5);
            } else if (f.kind == 1) {
                // A crack that branches.
                Rng r(static_cast<uint32_t>(f.x * 13 + f.y));
                double cx = x, cy = y;
                cairo_move_to(cr, cx, cy);
                for (int k = 0; k < 4; ++k) {
                    cx += r.Range(-8, 8);
                    cy += r.Range(4, 9);
                    cairo_line_to(cr, cx, cy);
                }
                StrokePath(cr, Alpha(m.dark, 0.55), 1.4);
            } else {
                for (int k = 0; k < 4; ++k) {
                    const double bx = x + std::cos(f.turn + k * 1.7) * f.size * 0.5;
                    const double by = y + std::sin(f.turn + k * 2.3) * f.size * 0.5;
                    EllipsePath(cr, bx, by, 1.5 + k * 0.6, 1.5 + k * 0.6);
                    StrokePath(cr, Alpha(m.light, 0.65), 1.1);
                }
            }
        });
    }
}

void SoilFeatures(cairo_t* cr, const Material& m, int variant, uint32_t seed, double top,
                  double bottom, bool wrapY) {
    for (const Feature& f : Features(26, 2.5, 6, 1, variant, seed, top, bottom)) {
        Wrapped(f.x, f.y, f.size * 2, wrapY, [&](double x, double y) {
            Pebble(cr, x, y, f.size, f.turn, Mix(m.light, Hex(0xb8a48c), 0.4));
        });
    }
    for (const Feature& f : Features(5, 8, 13, 1, variant, seed + 5, top, bottom)) {
        Wrapped(f.x, f.y, f.size * 2, wrapY, [&](double x, double y) {
            Pebble(cr, x, y, f.size, f.turn, Hex(0x8d8577));
        });
    }
    for (const Feature& f : Features(5, 22, 40, 1, variant, seed + 9, top, bottom)) {
        Wrapped(f.x, f.y, f.size, wrapY, [&](double x, double y) {
            Root(cr, x, y, f.size, f.turn * 0.3 - 0.5, m.dark);
        });
    }
}

// Draws the picture's features for the given part of it (rows v0 to v0 + height).
void FillFeatures(cairo_t* cr, const Piece& p, const Material& m, int variant, double v0,
                  double height) {
    cairo_save(cr);
    cairo_translate(cr, 0, -v0);
    if (p.castle()) {
        cairo_restore(cr);
        Bricks(cr, m, variant, v0, height);
        return;
    }
    if (p.ice()) {
        IceFeatures(cr, m, variant, 301, 0, kP, true);
    } else {
        Strata(cr, m, 311);
        SoilFeatures(cr, m, variant, 321, 0, kP, true);
    }
    cairo_restore(cr);
}

// The endless fill picture of a theme, variant 0 or 1, drawn once.
cairo_surface_t* FillPicture(const Piece& p, int variant) {
    static std::map<std::string, cairo_surface_t*> cache;
    const std::string key = p.theme + std::to_string(variant);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    const Material m = EarthMaterial(p);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kP, kP);
    PaintGrain(s, m, 0, 0, 7);
    cairo_t* cr = cairo_create(s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (p.castle()) {
        // Mortar shows between the bricks.
        cairo_rectangle(cr, 0, 0, kP, kP);
        SetColour(cr, Hex(0x3b3a4e));
        cairo_fill(cr);
    }
    FillFeatures(cr, p, m, variant, 0, kP);
    if (p.castle()) {
        // The stone's grain over the bricks.
        cairo_surface_t* grain = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kP, kP);
        PaintGrain(grain, {Hex(0x808080), Hex(0x404040), Hex(0xc0c0c0), 0.3}, 0, 0, 9);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVERLAY);
        cairo_set_source_surface(cr, grain, 0, 0);
        cairo_paint_with_alpha(cr, 0.6);
        cairo_surface_destroy(grain);
    }
    cairo_destroy(cr);
    cache[key] = s;
    return s;
}

// Paints the part of an endless picture from (u, v) into the cell at the origin.
void Slice(cairo_t* cr, cairo_surface_t* picture, double u, double v, double w, double h) {
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, u, v);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// ---- surfaces: the walkable top of the ground ----

// A wavy lower edge for a band: `bumps` arcs across the width w, each hanging down by its own
// depth (periodic, so the band wraps).
void HangingEdge(cairo_t* cr, double w, double top, double base, const std::vector<double>& depth,
                 bool pillows) {
    const int n = static_cast<int>(depth.size());
    const double step = w / n;
    cairo_new_path(cr);
    cairo_move_to(cr, -step, top);
    cairo_line_to(cr, (n + 1) * step, top);
    cairo_line_to(cr, (n + 1) * step, base);
    for (int i = n; i >= -1; --i) {
        const double x0 = i * step;
        const double d = depth[((i % n) + n) % n];
        if (pillows) {
            cairo_curve_to(cr, x0 + step * 0.95, base + d * 1.2, x0 + step * 0.05, base + d * 1.2, x0,
                           base);
        } else {
            // A tuft: a pointed lobe.
            cairo_curve_to(cr, x0 + step * 0.8, base + d * 0.5, x0 + step * 0.6, base + d, x0 + step * 0.45,
                           base + d);
            cairo_curve_to(cr, x0 + step * 0.3, base + d, x0 + step * 0.15, base + d * 0.4, x0, base);
        }
    }
    cairo_close_path(cr);
}

// Grass: a thick turf with tufts hanging over the soil, blades above the walking line.
void GrassBand(cairo_t* cr, const Piece& p, double w, int variant) {
    const Rgba light = Hex(0xa9e35f), mid = Hex(0x6cc040), dark = Hex(0x3f8a2c);
    Rng rng(401);
    const int n = static_cast<int>(w / 16);
    std::vector<double> depth(n);
    for (int i = 0; i < n; ++i) {
        depth[i] = rng.Range(4, 8);
        if (rng.Next() < 0.25) depth[i] += rng.Range(5, 11);
    }
    // The turf's shadow on the soil.
    HangingEdge(cr, w, kLine, kLine + 12, depth, false);
    cairo_save(cr);
    cairo_translate(cr, 0, 5);
    SetColour(cr, Alpha(kInk, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    HangingEdge(cr, w, kLine - 4, kLine + 11, depth, false);
    PaintPath(cr, Look{mid, dark, kInk, 2.4}, kLine - 4, kLine + 24);
    // A lit top.
    cairo_rectangle(cr, -10, kLine - 4, w + 20, 5);
    FillVertical(cr, light, Alpha(light, 0), kLine - 4, kLine + 1);
    // Blades above the line; every variant shares them so the outline never changes.
    Rng blades(409);
    for (double bx = 1; bx < w - 1; bx += blades.Range(3.5, 6.5)) {
        const double bh = blades.Range(5, 12), lean = blades.Range(-3.5, 3.5);
        const Rgba c = blades.Next() < 0.5 ? light : mid;
        PolygonPath(cr, {{bx - 2.6, kLine - 2}, {bx + lean, kLine - 3 - bh}, {bx + 2.6, kLine - 2}});
        PaintPath(cr, Look{Shade(c, 0.1), c, kInk, 1.3}, kLine - 3 - bh, kLine - 2);
    }
    cairo_rectangle(cr, -10, kLine - 4, w + 20, 4);
    SetColour(cr, Mix(light, mid, 0.35));
    cairo_fill(cr);
    // Streaks of darker grass in the turf.
    Rng streaks(411);
    for (int i = 0; i < static_cast<int>(w / 9); ++i) {
        const double sx = streaks.Range(0, w), sy = streaks.Range(kLine + 1, kLine + 7);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx + streaks.Range(-2, 2), sy + streaks.Range(3, 6));
    }
    StrokePath(cr, Alpha(dark, 0.7), 1.4);
    // Clover and little flowers, different in each variant, away from the ends.
    Rng flowers(variant == 0 ? 419 : 421);
    for (int i = 0; i < static_cast<int>(w / 60); ++i) {
        const double fx = flowers.Range(30, w - 30), fy = kLine - 2 + flowers.Range(-1, 2);
        const double kind = flowers.Next();
        if (kind < 0.4) {
            for (int k = 0; k < 3; ++k) {
                EllipsePath(cr, fx + std::cos(k * kTau / 3 - 1.57) * 2.8,
                            fy - 3 + std::sin(k * kTau / 3 - 1.57) * 2.8, 2.8, 2.8);
            }
            PaintUnion(cr, Look{Shade(light, 0.15), mid, kInk, 1.2}, fy - 9, fy);
        } else {
            const Rgba petal = kind < 0.7 ? Hex(0xfff07a) : kind < 0.85 ? Hex(0xff8ac0) : kWhite;
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, fx, fy - 7);
            StrokePath(cr, Hex(0x3f8a2c), 1.6);
            StarPath(cr, fx, fy - 8, 5, 3.6, 1.7, flowers.Range(0, 1));
            PaintPath(cr, MakeLook(petal, 1.1), fy - 12, fy - 4);
            EllipsePath(cr, fx, fy - 8, 1.2, 1.2);
            SetColour(cr, Hex(0xf0a21e));
            cairo_fill(cr);
        }
    }
    (void)p;
}

// Snow: a thick soft layer with a pillowed edge and blue shadows, glittering.
void SnowBand(cairo_t* cr, double w, int variant) {
    Rng rng(403);
    const int n = static_cast<int>(w / 25);
    std::vector<double> depth(n);
    for (int i = 0; i < n; ++i) depth[i] = rng.Range(3, 8) + (rng.Next() < 0.25 ? rng.Range(3, 7) : 0);
    HangingEdge(cr, w, kLine, kLine + 12, depth, true);
    cairo_save(cr);
    cairo_translate(cr, 0, 5);
    SetColour(cr, Alpha(Hex(0x1d4f80), 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    // The top: soft drifts.
    cairo_new_path(cr);
    cairo_move_to(cr, -10, kLine + 4);
    for (double x = -10; x <= w + 10; x += 5) {
        cairo_line_to(cr, x, kLine - 4 - 1.5 * std::sin(kTau * x / w * 3) - std::sin(kTau * x / w * 7 + 1));
    }
    cairo_line_to(cr, w + 10, kLine + 4);
    cairo_close_path(cr);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    HangingEdge(cr, w, kLine - 3, kLine + 10, depth, true);
    PaintPath(cr, Look{kWhite, Hex(0xc9e4f7), kInk, 2.4}, kLine - 6, kLine + 22);
    cairo_new_path(cr);
    for (double x = -10; x <= w + 10; x += 5) {
        const double y = kLine - 4 - 1.5 * std::sin(kTau * x / w * 3) - std::sin(kTau * x / w * 7 + 1);
        if (x < -9) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    StrokePath(cr, kInk, 2.4);
    // Blue shade along the lower part of the snow, light on the top.
    for (int i = 0; i < n; ++i) Gloss(cr, (i + 0.35) * w / n, kLine - 1, 8, 2, 0.9);
    Rng glitter(variant == 0 ? 405 : 407);
    for (int i = 0; i < static_cast<int>(w / 16); ++i) {
        Twinkle(cr, glitter.Range(6, w - 6), glitter.Range(kLine - 2, kLine + 7), glitter.Range(1.5, 3.2),
                0.95, kWhite);
    }
}

// The castle's walkway: capstones with a lit top and a front that juts out, then a frieze of
// big dressed blocks ending in a moulding. Below it the brickwork of the grid shows.
void Rampart(cairo_t* cr, const Piece& p, double w, int variant) {
    const Material m = EarthMaterial(p);
    // The frieze.
    for (double bx = 0; bx < w - 1; bx += 50) {
        const bool border = bx < 1 || bx + 50 > w - 1;
        const uint32_t id = Hash(static_cast<uint32_t>(bx), 7, variant == 0 || border ? 5 : 6);
        const double tone = ((id & 0xff) / 255.0 - 0.5) * 0.14;
        RoundRectPath(cr, bx + 1, kLine + 16, 48, 38, 3);
        PaintPath(cr, Look{Shade(m.base, 0.22 + tone), Shade(m.base, 0.02 + tone), kInk, 2}, kLine + 16,
                  kLine + 54);
        cairo_move_to(cr, bx + 5, kLine + 20);
        cairo_line_to(cr, bx + 45, kLine + 20);
        StrokePath(cr, Alpha(kWhite, 0.35), 1.5);
        if ((id >> 10) % 4 == 0) {
            // A carved rosette now and then.
            StarPath(cr, bx + 25, kLine + 35, 6, 7, 3.5, 0.3);
            PaintPath(cr, Look{Shade(m.base, 0.05), Shade(m.base, -0.15), Alpha(kInk, 0.7), 1.3},
                      kLine + 28, kLine + 42);
        }
    }
    // The moulding at its foot, and the shadow it throws on the bricks.
    cairo_rectangle(cr, -10, kLine + 52, w + 20, 7);
    PaintPath(cr, Look{Shade(m.base, 0.3), Shade(m.base, -0.05), kInk, 2}, kLine + 52, kLine + 59);
    cairo_rectangle(cr, -10, kLine + 59, w + 20, 8);
    FillVertical(cr, Alpha(kInk, 0.45), Alpha(kInk, 0), kLine + 59, kLine + 67);
    // The capstones, 100 long, their joints on the grid.
    for (double sx = 0; sx < w - 1; sx += 100) {
        const bool border = sx < 1 || sx + 100 > w - 1;
        const uint32_t id = Hash(static_cast<uint32_t>(sx), 3, variant == 0 || border ? 5 : 6);
        const double tone = ((id & 0xff) / 255.0 - 0.5) * 0.1;
        RoundRectPath(cr, sx + 1, kLine + 4, 98, 13, 2);
        PaintPath(cr, Look{Shade(p.pal.top, tone - 0.02), Shade(p.pal.ground, tone - 0.05), kInk, 2.2},
                  kLine + 4, kLine + 17);
        RoundRectPath(cr, sx + 0.5, kLine - 5, 99, 11, 3);
        PaintPath(cr, Look{Shade(p.pal.topLight, tone + 0.05), Shade(p.pal.top, tone), kInk, 2.2},
                  kLine - 5, kLine + 6);
        EllipsePath(cr, sx + 25 + (id % 50), kLine - 1.5, 12, 1.8);
        SetColour(cr, Alpha(kWhite, 0.4));
        cairo_fill(cr);
        if ((id >> 9) % 3 == 0) {
            PolygonPath(cr, {{sx + 62, kLine + 17}, {sx + 68, kLine + 11}, {sx + 74, kLine + 17}});
            SetColour(cr, Alpha(kInk, 0.6));
            cairo_fill(cr);
        }
    }
}

// The surface band across a picture of width `w` that repeats in x (period w). `grassy`
// false leaves only a dark rim (the top of earth under a platform).
void SurfaceBand(cairo_t* cr, const Piece& p, double w, int variant, bool grassy) {
    const Material m = EarthMaterial(p);
    if (!grassy) {
        cairo_rectangle(cr, -10, 0, w + 20, 8);
        FillVertical(cr, Alpha(m.dark, 0.8), Alpha(m.dark, 0), 0, 8);
        return;
    }
    if (p.castle()) return Rampart(cr, p, w, variant);
    if (p.ice()) return SnowBand(cr, w, variant);
    GrassBand(cr, p, w, variant);
}

// A surface picture of width w: the body with the band on top. Soil and ice fade out at the
// bottom into the grid fill below; the castle's frieze ends in its moulding instead.
void PaintSurface(cairo_t* cr, const Piece& p, double w, int variant, bool grassy) {
    const Material m = EarthMaterial(p);
    cairo_push_group(cr);
    if (p.castle()) {
        SurfaceBand(cr, p, w, variant, grassy);
        if (!grassy) {
            // Under a platform: the frieze's blocks without the capstones.
            Rampart(cr, p, w, variant);
        }
        cairo_pop_group_to_source(cr);
        cairo_rectangle(cr, 0, grassy ? 0 : kLine + 15, w, 80);
        cairo_fill(cr);
        return;
    }
    // The body under the band is the fill picture from some row; its bottom fades into the
    // grid fill below, whatever row that is.
    cairo_save(cr);
    cairo_rectangle(cr, 0, kLine - 1, w, 80);
    cairo_clip(cr);
    Slice(cr, FillPicture(p, variant), 0, 137, w, 80);
    cairo_restore(cr);
    cairo_rectangle(cr, 0, kLine - 1, w, 80);
    FillVertical(cr, Alpha(m.dark, p.ice() ? 0.0 : 0.55), Alpha(m.dark, 0), kLine, 56);
    if (p.ice()) {
        // A glassy face: light under the snow, a few long glints.
        cairo_rectangle(cr, 0, 0, w, 80);
        FillVertical(cr, Alpha(Hex(0xe6f8ff), 0.7), Alpha(Hex(0xe6f8ff), 0), kLine + 6, 60);
        Rng rng(variant == 0 ? 413 : 415);
        for (int i = 0; i < static_cast<int>(w / 80); ++i) {
            const double gx = rng.Range(20, w - 40);
            cairo_move_to(cr, gx, kLine + 40);
            cairo_line_to(cr, gx + 16, kLine + 18);
            StrokePath(cr, Alpha(kWhite, 0.75), 3);
            cairo_move_to(cr, gx + 8, kLine + 42);
            cairo_line_to(cr, gx + 20, kLine + 26);
            StrokePath(cr, Alpha(kWhite, 0.5), 1.6);
        }
    }
    SurfaceBand(cr, p, w, variant, grassy);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, kSkinFade, 0, 80);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
}

cairo_surface_t* SurfacePicture(const Piece& p, int variant, bool grassy) {
    static std::map<std::string, cairo_surface_t*> cache;
    const std::string key = p.theme + std::to_string(variant) + (grassy ? "g" : "b");
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    // Drawn three periods wide and cut from the middle, so the band wraps without a seam.
    cairo_surface_t* wide = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3 * kP, 80);
    cairo_t* cr = cairo_create(wide);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, i * kP, 0);
        PaintSurface(cr, p, kP, variant, grassy);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kP, 80);
    cr = cairo_create(s);
    cairo_set_source_surface(cr, wide, -kP, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(wide);
    cache[key] = s;
    return s;
}

// ---- edges ----

// The outline of the earth's outer side inside an edge piece drawn for the left end (the
// open side is x < kEdge); `wobble` bends it a little with the height, periodic in 400.
double EdgeX(double y, bool wobble) {
    if (!wobble) return kEdge;
    return kEdge + 1.2 * std::sin(kTau * y / kP * 3 + 0.7);
}

// Masonry cannot fade into the grid's bricks: it ends in a straight joint instead.
void StraightJoint(cairo_t* cr, double h) {
    cairo_move_to(cr, kFadeIn - 1, -10);
    cairo_line_to(cr, kFadeIn - 1, h + 10);
    StrokePath(cr, Hex(0x3b3a4e), 3);
}

// Fades the group drawn since push_group from opaque at kFadeIn to clear at kFadeOut (or cuts
// it off at kFadeIn when `hard`), and from `bottomFadeFrom` to `bottom` when given.
void PopFadingInwards(cairo_t* cr, double bottomFadeFrom = -1, double bottom = 0,
                      bool hard = false) {
    cairo_pop_group_to_source(cr);
    cairo_push_group(cr);
    if (hard) {
        cairo_rectangle(cr, -20, -20, kFadeIn + 20, 1000);
        cairo_fill(cr);
    } else {
        cairo_pattern_t* across = cairo_pattern_create_linear(kFadeIn, 0, kFadeOut, 0);
        cairo_pattern_add_color_stop_rgba(across, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(across, 1, 0, 0, 0, 0);
        cairo_mask(cr, across);
        cairo_pattern_destroy(across);
    }
    cairo_pop_group_to_source(cr);
    if (bottomFadeFrom < 0) {
        cairo_paint(cr);
        return;
    }
    cairo_pattern_t* down = cairo_pattern_create_linear(0, bottomFadeFrom, 0, bottom);
    cairo_pattern_add_color_stop_rgba(down, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(down, 1, 0, 0, 0, 0);
    cairo_mask(cr, down);
    cairo_pattern_destroy(down);
}

// The darkening and the rim along the earth's outer side, from y0 to y1.
void EdgeShading(cairo_t* cr, const Piece& p, double y0, double y1, bool wobble) {
    const Material m = EarthMaterial(p);
    cairo_new_path(cr);
    cairo_move_to(cr, EdgeX(y0, wobble), y0);
    for (double y = y0; y <= y1; y += 4) cairo_line_to(cr, EdgeX(y, wobble), y);
    cairo_line_to(cr, EdgeX(y1, wobble) + 26, y1);
    cairo_line_to(cr, EdgeX(y0, wobble) + 26, y0);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(kEdge, 0, kEdge + 26, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, m.dark.r, m.dark.g, m.dark.b, p.castle() ? 0.2 : 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, m.dark.r, m.dark.g, m.dark.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A lit rim just inside the outline.
    cairo_new_path(cr);
    cairo_move_to(cr, EdgeX(y0, wobble) + 4, y0);
    for (double y = y0; y <= y1; y += 4) cairo_line_to(cr, EdgeX(y, wobble) + 4, y);
    StrokePath(cr, Alpha(m.light, 0.35), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, EdgeX(y0, wobble), y0);
    for (double y = y0; y <= y1; y += 4) cairo_line_to(cr, EdgeX(y, wobble), y);
    StrokePath(cr, kInk, 3);
}

// Clips to the earth side of the outline (x >= EdgeX) between y0 and y1.
void EarthSideClip(cairo_t* cr, double y0, double y1, bool wobble) {
    cairo_new_path(cr);
    cairo_move_to(cr, EdgeX(y0, wobble), y0);
    for (double y = y0; y <= y1; y += 4) cairo_line_to(cr, EdgeX(y, wobble), y);
    cairo_line_to(cr, kFadeOut + 10, y1);
    cairo_line_to(cr, kFadeOut + 10, y0);
    cairo_close_path(cr);
    cairo_clip(cr);
}

// Quoins: big dressed stones along a castle corner, long and short by turns.
void Quoins(cairo_t* cr, const Piece& p, double y0, double y1) {
    const Material m = EarthMaterial(p);
    for (double y = std::floor(y0 / 25) * 25; y < y1; y += 25) {
        const int course = static_cast<int>(std::floor(y / 25));
        const double len = course % 2 ? 46 : 70;
        RoundRectPath(cr, kEdge, y + 1, len, 23, 3);
        PaintPath(cr, Look{Shade(m.base, 0.22), Shade(m.base, 0.02), kInk, 2}, y, y + 25);
        cairo_move_to(cr, kEdge + 4, y + 4);
        cairo_line_to(cr, kEdge + len - 4, y + 4);
        StrokePath(cr, Alpha(kWhite, 0.4), 1.5);
    }
}

// A side of the earth going down (left: open to the left), one period high and grid-aligned in
// y: the fill picture's own rows, so it meets the grid row for row.
void Side(cairo_t* cr, const Piece& p) {
    const double h = kP;
    cairo_push_group(cr);
    cairo_save(cr);
    EarthSideClip(cr, -10, h + 10, false);
    Slice(cr, FillPicture(p, 0), 23, 0, kFadeOut, h);
    if (p.castle()) Quoins(cr, p, 0, h);
    cairo_restore(cr);
    // Roots and stones poking out of the wall here and there.
    if (p.forest()) {
        Rng rng(431);
        for (int i = 0; i < 4; ++i) {
            const double y = rng.Range(30, 370);
            Root(cr, kEdge + 4, y, rng.Range(14, 22), M_PI * 0.85, Hex(0x5a341c));
        }
    }
    EdgeShading(cr, p, -10, h + 10, false);
    if (p.castle()) StraightJoint(cr, h);
    PopFadingInwards(cr, -1, 0, p.castle());
}

cairo_surface_t* SidePicture(const Piece& p) {
    static std::map<std::string, cairo_surface_t*> cache;
    auto found = cache.find(p.theme);
    if (found != cache.end()) return found->second;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, kP);
    cairo_t* cr = cairo_create(s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Side(cr, p);
    cairo_destroy(cr);
    cache[p.theme] = s;
    return s;
}

// The end of a run of ground (left: the pit is on the left): the surface curls over the edge.
void Cap(cairo_t* cr, const Piece& p) {
    const Material m = EarthMaterial(p);
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_rectangle(cr, kEdge, -20, kFadeOut, 120);
    cairo_clip(cr);
    Slice(cr, SurfacePicture(p, 0, true), 57, 0, kFadeOut, 80);
    cairo_restore(cr);
    EdgeShading(cr, p, kLine + 6, 82, false);
    // The surface's end, rounded over the edge.
    if (p.castle()) {
        RoundRectPath(cr, kEdge - 5, kLine + 4, 60, 13, 2);
        PaintPath(cr, Look{p.pal.top, p.pal.ground, kInk, 2.2}, kLine + 4, kLine + 17);
        RoundRectPath(cr, kEdge - 6, kLine - 5, 62, 11, 3);
        PaintPath(cr, Look{p.pal.topLight, p.pal.top, kInk, 2.2}, kLine - 5, kLine + 6);
        EllipsePath(cr, kEdge + 20, kLine - 1.5, 12, 1.8);
        SetColour(cr, Alpha(kWhite, 0.4));
        cairo_fill(cr);
    } else {
        const Rgba light = p.ice() ? kWhite : Hex(0xa9e35f);
        const Rgba mid = p.ice() ? Hex(0xc9e4f7) : Hex(0x6cc040);
        const Rgba dark = p.ice() ? Hex(0xa9d0ee) : Hex(0x3f8a2c);
        // The turf or the snow rolls over the edge and hangs down a little.
        cairo_new_path(cr);
        cairo_move_to(cr, kEdge + 34, kLine - 4);
        cairo_line_to(cr, kEdge + 2, kLine - 4);
        cairo_curve_to(cr, kEdge - 9, kLine - 4, kEdge - 11, kLine + 10, kEdge - 7, kLine + 17);
        cairo_curve_to(cr, kEdge - 4, kLine + 23, kEdge + 3, kLine + 22, kEdge + 5, kLine + 15);
        cairo_curve_to(cr, kEdge + 10, kLine + 19, kEdge + 18, kLine + 16, kEdge + 22, kLine + 9);
        cairo_line_to(cr, kEdge + 34, kLine + 9);
        cairo_close_path(cr);
        PaintPath(cr, Look{light, dark, kInk, 2.4}, kLine - 4, kLine + 22);
        // Blend the lip into the band it continues.
        cairo_rectangle(cr, kEdge + 20, kLine - 3, 16, 11);
        SetColour(cr, mid);
        cairo_fill(cr);
        cairo_rectangle(cr, kEdge - 2, kLine - 4, 40, 5);
        FillVertical(cr, light, Alpha(light, 0), kLine - 4, kLine + 1);
        if (p.ice()) {
            Gloss(cr, kEdge + 4, kLine - 1, 8, 2.2, 0.9);
            // Icicles under the lip.
            for (double ix : {kEdge - 4.0, kEdge + 4.0}) {
                PolygonPath(cr, {{ix - 3, kLine + 18}, {ix, kLine + 32 + (ix > kEdge ? 8 : 0)},
                                 {ix + 3, kLine + 18}});
                PaintPath(cr, Look{kWhite, p.pal.ground, kInk, 1.4}, kLine + 18, kLine + 40);
            }
        } else {
            for (double bx : {kEdge - 5.0, kEdge + 1.0, kEdge + 7.0}) {
                PolygonPath(cr, {{bx - 2.6, kLine - 2}, {bx - 3, kLine - 12}, {bx + 2.6, kLine - 2}});
                PaintPath(cr, Look{light, mid, kInk, 1.3}, kLine - 12, kLine - 2);
            }
            cairo_rectangle(cr, kEdge - 4, kLine - 4, 40, 3.5);
            SetColour(cr, Mix(light, mid, 0.35));
            cairo_fill(cr);
            Root(cr, kEdge - 3, kLine + 34, 18, M_PI * 0.55, m.dark);
        }
    }
    if (p.castle()) {
        StraightJoint(cr, 80);
        PopFadingInwards(cr, -1, 0, true);
        return;
    }
    PopFadingInwards(cr, kSkinFade, 80);
}

// The lower run's end against a cliff (left: the cliff is on the left): the surface runs into
// the foot of the wall and hides where the wall's outline ends.
void Foot(cairo_t* cr, const Piece& p) {
    const Material m = EarthMaterial(p);
    cairo_push_group(cr);
    Slice(cr, SurfacePicture(p, 0, true), 211, 0, kFadeOut, 80);
    // The cliff's shadow on the ground at its foot.
    cairo_rectangle(cr, 0, 0, 60, 80);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 60, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, m.dark.r, m.dark.g, m.dark.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, m.dark.r, m.dark.g, m.dark.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (p.forest()) {
        // A tuft of tall grass leaning on the wall.
        Rng rng(441);
        for (int i = 0; i < 6; ++i) {
            const double bx = 14 + i * 5 + rng.Range(-2, 2), bh = rng.Range(14, 26);
            PolygonPath(cr, {{bx - 3, kLine}, {bx - 6 + rng.Range(-2, 1), kLine - bh}, {bx + 3, kLine}});
            PaintPath(cr, Look{p.pal.topLight, p.pal.top, kInk, 1.5}, kLine - bh, kLine);
        }
    } else if (p.ice()) {
        cairo_new_path(cr);
        for (int i = 0; i < 3; ++i) EllipsePath(cr, 16 + i * 14, kLine - 2 + i * 2, 16 - i * 3, 9 - i);
        PaintUnion(cr, Look{kWhite, Hex(0xcfe7f7), kInk, 2}, kLine - 12, kLine + 8);
    } else {
        RoundRectPath(cr, 4, kLine - 14, 40, 30, 3);
        PaintPath(cr, Look{Shade(m.base, 0.2), m.base, kInk, 2.2}, kLine - 14, kLine + 16);
        cairo_rectangle(cr, 0, kLine - 17, 48, 6);
        PaintPath(cr, Look{p.pal.topLight, p.pal.top, kInk, 2}, kLine - 17, kLine - 11);
    }
    // Fades in over the wall on the left and out into the grid on the right and below.
    cairo_pop_group_to_source(cr);
    cairo_push_group(cr);
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, kFadeOut, 0);
    cairo_pattern_add_color_stop_rgba(across, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(across, 8 / kFadeOut, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(across, 130 / kFadeOut, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(across, 1, 0, 0, 0, 0);
    cairo_mask(cr, across);
    cairo_pattern_destroy(across);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* down = cairo_pattern_create_linear(0, 70, 0, 80);
    cairo_pattern_add_color_stop_rgba(down, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(down, 1, 0, 0, 0, 0);
    cairo_mask(cr, down);
    cairo_pattern_destroy(down);
}

// The underside of a floating island, a picture 400 wide that repeats in x: the earth fades in
// at the top and ends in an outline with roots, stones or icicles hanging from it.
const double kUnderLine = 46;

double UnderY(double x) {
    return kUnderLine + 3 * std::sin(kTau * x / kP * 3 + 1) + 2 * std::sin(kTau * x / kP * 8);
}

void UnderHangings(cairo_t* cr, const Piece& p, double x0, double x1) {
    Rng rng(451);
    for (int i = 0; i < 9; ++i) {
        const double x = rng.Range(0, kP), len = rng.Range(8, 24);
        for (double c : {x - kP, x, x + kP}) {
            if (c < x0 - 10 || c > x1 + 10) continue;
            const double y = UnderY(c) - 2;
            if (p.ice()) {
                PolygonPath(cr, {{c - 4, y}, {c, y + len}, {c + 4, y}});
                PaintPath(cr, Look{kWhite, Hex(0x7cc6e6), kInk, 1.5}, y, y + len);
            } else if (p.castle()) {
                RoundRectPath(cr, c - 6, y - 2, 12, 10, 2);
                PaintPath(cr, MakeLook(Hex(0x8f92a3), 1.8), y - 2, y + 8);
            } else {
                Root(cr, c, y + len * 0.4, len, M_PI / 2 + rng.Range(-0.4, 0.4), Hex(0x5a341c));
            }
        }
    }
}

void UnderPicture(cairo_t* cr, const Piece& p, double u0, double w) {
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -1, 0);
    for (double x = -1; x <= w + 1; x += 2) cairo_line_to(cr, x, UnderY(x + u0));
    cairo_line_to(cr, w + 1, 0);
    cairo_close_path(cr);
    cairo_clip(cr);
    Slice(cr, FillPicture(p, 0), u0, 0, w, 80);
    cairo_rectangle(cr, 0, 20, w, 40);
    const Material m = EarthMaterial(p);
    FillVertical(cr, Alpha(m.dark, 0), Alpha(m.dark, 0.55), 20, kUnderLine + 4);
    cairo_restore(cr);
    cairo_new_path(cr);
    for (double x = -1; x <= w + 1; x += 2) {
        if (x < 0) cairo_move_to(cr, x, UnderY(x + u0));
        else cairo_line_to(cr, x, UnderY(x + u0));
    }
    StrokePath(cr, kInk, 3);
    cairo_save(cr);
    cairo_translate(cr, -u0, 0);
    UnderHangings(cr, p, u0, u0 + w);
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* down = cairo_pattern_create_linear(0, 0, 0, 20);
    cairo_pattern_add_color_stop_rgba(down, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(down, 1, 0, 0, 0, 1);
    cairo_mask(cr, down);
    cairo_pattern_destroy(down);
}

// The underside's corner at an island's end (left: open to the left and below).
void UnderCorner(cairo_t* cr, const Piece& p) {
    const Material m = EarthMaterial(p);
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, kEdge, -2);
    cairo_line_to(cr, kEdge, kUnderLine - 26);
    cairo_curve_to(cr, kEdge, kUnderLine - 4, kEdge + 18, kUnderLine + 2, kEdge + 40, kUnderLine);
    cairo_line_to(cr, kFadeOut + 2, UnderY(kFadeOut));
    cairo_line_to(cr, kFadeOut + 2, -2);
    cairo_close_path(cr);
    cairo_path_t* shape = cairo_copy_path(cr);
    cairo_clip(cr);
    Slice(cr, FillPicture(p, 0), 23, 0, kFadeOut, 80);
    cairo_rectangle(cr, 0, 20, kFadeOut, 40);
    FillVertical(cr, Alpha(m.dark, 0), Alpha(m.dark, 0.55), 20, kUnderLine + 4);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, kEdge, -2);
    cairo_line_to(cr, kEdge, kUnderLine - 26);
    cairo_curve_to(cr, kEdge, kUnderLine - 4, kEdge + 18, kUnderLine + 2, kEdge + 40, kUnderLine);
    cairo_line_to(cr, kFadeOut + 2, UnderY(kFadeOut));
    StrokePath(cr, kInk, 3);
    cairo_path_destroy(shape);
    UnderHangings(cr, p, 20, kFadeOut);
    PopFadingInwards(cr);
}

// ---- the sea of the ice levels ----

const Rgba kDeepWater = Hex(0x0f4f86);
const Rgba kShallowWater = Hex(0x2d8fc8);

void WaterBack(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kP, 100);
    FillVertical(cr, kShallowWater, kDeepWater, 0, 100);
}

void WaterSurface(cairo_t* cr) {
    // Translucent water over whatever stands in it, opaque from 40 pixels down.
    cairo_rectangle(cr, 0, 6, kP, 54);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 44);
    cairo_pattern_add_color_stop_rgba(g, 0, kShallowWater.r, kShallowWater.g, kShallowWater.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.1, 0.42, 0.7, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, kDeepWater.r, kDeepWater.g, kDeepWater.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The waterline: a bright rolling crest with foam.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (double x = -4; x <= kP + 4; x += 4) {
            const double y = 7 + 2.2 * std::sin(kTau * x / kP * 8) + 1.2 * std::sin(kTau * x / kP * 19);
            if (x < 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        if (pass == 0) StrokePath(cr, Alpha(kInk, 0.7), 4.5);
        else StrokePath(cr, Hex(0xe8fbff), 2.2);
    }
    // Glints under the surface.
    Rng rng(461);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Range(10, kP - 30), y = rng.Range(14, 30), len = rng.Range(10, 26);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        StrokePath(cr, Alpha(kWhite, 0.35), 1.6);
    }
}

void WaterDeep(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 800, 400);
    SetColour(cr, kDeepWater);
    cairo_fill(cr);
    // Faint shafts of light and drifting motes, periodic both ways.
    for (int i = 0; i < 5; ++i) {
        const double x = 60 + i * 160;
        for (double s : {-800.0, 0.0, 800.0}) {
            PolygonPath(cr, {{x + s - 18, 0}, {x + s + 18, 0}, {x + s + 48, 400}, {x + s + 12, 400}});
        }
        SetColour(cr, Alpha(Hex(0x3fa7e0), 0.06 + 0.02 * (i % 2)));
        cairo_fill(cr);
    }
    Rng rng(463);
    for (int i = 0; i < 26; ++i) {
        const double x = rng.Range(0, 800), y = rng.Range(0, 400), r = rng.Range(1, 2.6);
        for (double dy : {-400.0, 0.0, 400.0}) EllipsePath(cr, x, y + dy, r, r);
        SetColour(cr, Alpha(Hex(0x9fdcff), 0.3));
        cairo_fill(cr);
    }
}

// Which fill picture and which part of it a cell of a sliced entry shows.
struct Cut {
    double u, v;
};

Cut CellCut(const TextureEntry& e, int cell) {
    const double u = (cell % e.framesPerRow) * e.cellW;
    const double v = (cell / e.framesPerRow) * e.cellH;
    // Sliced entries are their picture cut into cells in place.
    if (e.framesPerRow > 1 || e.strips > 1) return {u, v};
    return {0, 0};
}

// A body of earth that repeats every w pixels across (and every h down when `tileDown`), for the
// plain ground pieces that levels may still lay with the compiler's own tiling.
void PeriodicBody(cairo_t* cr, const Piece& p, double w, double h, bool tileDown) {
    const Material m = EarthMaterial(p);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w),
                                                    static_cast<int>(h));
    {
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) {
                const double gy = tileDown ? y * kP / h : y;
                const double n = Grain(x * kP / w, gy, 7) * m.grain * 2.2;
                const Rgba c = n >= 0 ? Mix(m.base, m.light, n) : Mix(m.base, m.dark, -n);
                auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
                row[x] = 0xff000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
            }
        }
        cairo_surface_mark_dirty(s);
    }
    cairo_t* c2 = cairo_create(s);
    cairo_set_line_cap(c2, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c2, CAIRO_LINE_JOIN_ROUND);
    auto around = [&](double x, double y, double reach, const std::function<void(double, double)>& f) {
        for (int i = -1; i <= 1; ++i) {
            for (int j = tileDown ? -1 : 0; j <= (tileDown ? 1 : 0); ++j) {
                const double cx = x + i * w, cy = y + j * h;
                if (cx + reach < 0 || cx - reach > w || cy + reach < 0 || cy - reach > h) continue;
                f(cx, cy);
            }
        }
    };
    Rng rng(477);
    if (p.castle()) {
        cairo_rectangle(c2, 0, 0, w, h);
        SetColour(c2, Hex(0x3b3a4e));
        cairo_fill(c2);
        for (double by = tileDown ? 0 : -5; by < h; by += 25) {
            const int course = static_cast<int>(std::floor((by + 5) / 25));
            const double offset = course % 2 ? 25 : 0;
            for (double bx = offset - 50; bx < w; bx += 50) {
                const double tone = (rng.Next() - 0.5) * 0.2;
                RoundRectPath(c2, bx + 1.5, by + 1.5, 47, 22, 3);
                FillVertical(c2, Shade(m.base, tone + 0.08), Shade(m.base, tone - 0.1), by, by + 25);
            }
        }
    } else {
        const int count = static_cast<int>(w * h / (p.ice() ? 3000 : 1100));
        for (int i = 0; i < count; ++i) {
            const double x = rng.Range(0, w), y = rng.Range(tileDown ? 0 : 20, h), r = rng.Range(2.5, 6);
            const double turn = rng.Range(0, kTau);
            around(x, y, r * 2, [&](double cx, double cy) {
                if (p.ice()) {
                    cairo_move_to(c2, cx - r, cy + r);
                    cairo_line_to(c2, cx + r, cy - r);
                    StrokePath(c2, Alpha(m.light, 0.7), 2);
                } else {
                    Pebble(c2, cx, cy, r, turn, Mix(m.light, Hex(0xb8a48c), 0.4));
                }
            });
        }
    }
    cairo_destroy(c2);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(s);
}

}  // namespace

// A plain ground piece of width w (it repeats every w pixels): the surface over a full body.
void PaintGroundPiece(cairo_t* cr, const Piece& p, double w) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, kLine - 1, w, 80);
    cairo_clip(cr);
    PeriodicBody(cr, p, w, 80, false);
    const Material m = EarthMaterial(p);
    if (!p.castle()) {
        cairo_rectangle(cr, 0, kLine - 1, w, 80);
        FillVertical(cr, Alpha(m.dark, p.ice() ? 0.0 : 0.55), Alpha(m.dark, 0), kLine, 56);
    }
    cairo_restore(cr);
    // Drawn three periods wide and cut from the middle, so the band wraps.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, 80);
    cairo_clip(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_save(cr);
        cairo_translate(cr, i * w, 0);
        SurfaceBand(cr, p, w, 0, true);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// A 100 x 100 tile of plain earth that repeats both ways.
void PaintGroundFillTile(cairo_t* cr, const Piece& p) { PeriodicBody(cr, p, 100, 100, true); }

void PaintEarth(cairo_t* cr, const Piece& p, int cell) {
    const TextureEntry& e = *p.entry;
    const Cut c = CellCut(e, cell);
    if (p.Is("skin")) return Slice(cr, SurfacePicture(p, 0, true), 0, 0, e.cellW, e.cellH);
    if (p.Is("skin.b")) return Slice(cr, SurfacePicture(p, 1, true), 0, 0, e.cellW, e.cellH);
    if (p.Is("skin.bit")) return Slice(cr, SurfacePicture(p, 0, true), c.u, 0, e.cellW, e.cellH);
    if (p.Is("top")) return Slice(cr, SurfacePicture(p, 0, false), 0, 0, e.cellW, e.cellH);
    if (p.Is("top.bit")) return Slice(cr, SurfacePicture(p, 0, false), c.u, 0, e.cellW, e.cellH);
    if (p.Is("earth")) return Slice(cr, FillPicture(p, 0), 0, 0, e.cellW, e.cellH);
    if (p.Is("earth.b")) return Slice(cr, FillPicture(p, 1), 0, 0, e.cellW, e.cellH);
    if (p.Is("earth.column") || p.Is("earth.row") || p.Is("earth.bit")) {
        return Slice(cr, FillPicture(p, 0), c.u, c.v, e.cellW, e.cellH);
    }
    const bool right = p.part.find("right") != std::string::npos;
    cairo_save(cr);
    if (right) MirrorX(cr, e.cellW);
    if (p.Is("cap.left") || p.Is("cap.right")) Cap(cr, p);
    else if (p.Is("foot.left") || p.Is("foot.right")) Foot(cr, p);
    // Mirrored, the right side shows the picture's columns backwards; its rows stay in place.
    else if (p.part.compare(0, 5, "side.") == 0) Slice(cr, SidePicture(p), 0, c.v, e.cellW, e.cellH);
    else if (p.Is("under")) UnderPicture(cr, p, c.u, e.cellW);
    else if (p.Is("under.left") || p.Is("under.right")) UnderCorner(cr, p);
    else if (p.Is("water.back")) WaterBack(cr);
    else if (p.Is("water.surface")) WaterSurface(cr);
    else if (p.Is("water.deep")) WaterDeep(cr);
    else {
        cairo_restore(cr);
        throw std::runtime_error("no painter for " + std::string(e.name));
    }
    cairo_restore(cr);
}

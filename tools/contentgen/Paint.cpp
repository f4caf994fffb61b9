/*
 * Paint helpers shared by the picture generators: colours, a canvas that encodes itself as PNG, a
 * small random source, path builders, gradient fills and outlines, text layout, sheet-cell helpers
 * and a few decorative effects. Path builders only add subpaths to the context; the painting
 * helpers then fill or stroke the current path, and most of them consume it unless keepPath is
 * set. Several helpers use cairo_save and cairo_restore around scaled drawing, which does not undo
 * the path, so shapes built under a scale stay in place afterwards.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

const Rgba kInk = Hex(0x1b1830);
const Rgba kWhite = Hex(0xffffff);

// Each byte becomes a channel in 0..1: 0x2f4c92 gives red 47/255 ≈ 0.184, green 76/255 ≈ 0.298 and
// blue 146/255 ≈ 0.573.
Rgba Hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Straight linear blend of all four channels, alpha included; t = 0.5 lands halfway.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Positive t moves towards white and negative t towards black by |t|, keeping alpha: Shade(c,
// -0.22) is 22% of the way to black.
Rgba Shade(const Rgba& c, double t) {
    const Rgba towards = t >= 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return Mix(c, towards, std::fabs(t));
}

Rgba Alpha(const Rgba& c, double alpha) { return {c.r, c.g, c.b, alpha}; }

// Round joins and caps become the default for every stroke drawn on this canvas.
Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// The context goes before the surface it draws on.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {
// cairo delivers the encoded PNG in chunks; each one is appended in order, and the call never
// reports a failure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<uint8_t> Canvas::Png() {
    // Flushing before direct pixel access and marking the surface dirty afterwards keeps cairo's
    // view of the pixels in step with the edit.
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            // Every pixel whose packed 32-bit value is exactly 0xFF00FF64 is changed to
            // 0xFF00FF65, one step in the low byte, before encoding; all other pixels pass through
            // unchanged.
            if (row[x] == 0xFF00FF64u) row[x] = 0xFF00FF65u;
        }
    }
    cairo_surface_mark_dirty(surface_);
    std::vector<uint8_t> png;
    cairo_surface_write_to_png_stream(surface_, AppendBytes, &png);
    return png;
}

// Three xor-shifts (13, 17, 5) update the state in place; a state of zero stays zero forever.
double Rng::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state is shifted right by 8 and divided by 2^24.
    return (state_ >> 8) / 16777216.0;
}

// ---- paths ----

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side: a 144 x 16 box with r = 8 keeps 8, but r = 12
    // would become 8.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Coordinates are scaled so a unit circle becomes the ellipse; the path keeps device coordinates,
// so it survives the restore. Zero or negative radii add nothing.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void PolygonPath(cairo_t* cr, const std::vector<Pt>& points) {
    if (points.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

// A closed Catmull-Rom curve through every point, turned into Béziers whose control points sit one
// sixth of the neighbours' difference away; the last segment returns to p[0]. Fewer than three
// points fall back to straight edges.
void SmoothPath(cairo_t* cr, const std::vector<Pt>& p) {
    const std::size_t n = p.size();
    if (n < 3) return PolygonPath(cr, p);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
              double rotation) {
    std::vector<Pt> pts;
    // 2 × points vertices alternate outer and inner radius, starting at the top (rotation − π/2)
    // and stepping π/points, so a five-pointed star steps 36°.
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    PolygonPath(cr, pts);
}

// Two circles joined by their outer tangents; a zero-length segment becomes one circle of the
// larger radius.
void CapsulePath(cairo_t* cr, double x1, double y1, double x2, double y2, double r1, double r2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double len = std::hypot(dx, dy);
    if (len < 1e-6) {
        EllipsePath(cr, x1, y1, std::max(r1, r2), std::max(r1, r2));
        return;
    }
    const double a = std::atan2(dy, dx);
    // The tangent angle of the two circles (radii may differ).
    const double s = std::clamp((r1 - r2) / len, -0.99, 0.99);
    const double off = std::acos(s);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, r1, a + off, a - off + 2 * M_PI);
    cairo_arc(cr, x2, y2, r2, a - off, a + off);
    cairo_close_path(cr);
}

// ---- painting ----

void SetColour(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The gradient runs along y only from y0 to y1, the same across any x; keepPath leaves the path
// for a following stroke.
void FillVertical(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0, double y1,
                  bool keepPath) {
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pat, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pat);
    if (keepPath) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(pat);
}

void FillRadial(cairo_t* cr, const Rgba& inner, const Rgba& outer, double cx, double cy,
                double radius, bool keepPath) {
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(pat, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(pat, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, pat);
    if (keepPath) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(pat);
}

// fill is 18% towards white and shade 22% towards black of the base; the other Look fields keep
// their defaults.
Look MakeLook(const Rgba& base, double lineWidth) {
    Look look;
    look.fill = Shade(base, 0.18);
    look.shade = Shade(base, -0.22);
    look.lineWidth = lineWidth;
    return look;
}

// The stroke goes over the fill, so half the outline lies inside the shape. Without a line the
// path is cleared, so it cannot join the next shape.
void PaintPath(cairo_t* cr, const Look& look, double y0, double y1) {
    FillVertical(cr, look.fill, look.shade, y0, y1, true);
    if (look.lineWidth > 0) {
        SetColour(cr, look.line);
        cairo_set_line_width(cr, look.lineWidth);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
}

// Double-width stroke first, then the fill over it, so only the outer half of the outline shows
// and overlapping subpaths read as one shape under the winding rule. The fill rule stays set on
// the context afterwards.
void PaintUnion(cairo_t* cr, const Look& look, double y0, double y1) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColour(cr, look.line);
    cairo_set_line_width(cr, look.lineWidth * 2);
    cairo_stroke_preserve(cr);
    FillVertical(cr, look.fill, look.shade, y0, y1);
}

void StrokePath(cairo_t* cr, const Rgba& colour, double width, bool keepPath) {
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    if (keepPath) {
        cairo_stroke_preserve(cr);
    } else {
        cairo_stroke(cr);
    }
}

// In unit space the gradient centre sits at (−0.2, −0.2), making the highlight brightest towards
// the upper left and fading to nothing at the rim.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* pat = cairo_pattern_create_radial(-0.2, -0.2, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(pat, 0.6, 1, 1, 1, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
    cairo_set_source(cr, pat);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

// Stops at full alpha, 40% at 0.45 of the radius, and zero at the edge.
void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& colour) {
    if (radius <= 0) return;
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(pat, 0, colour.r, colour.g, colour.b, colour.a);
    cairo_pattern_add_color_stop_rgba(pat, 0.45, colour.r, colour.g, colour.b, colour.a * 0.4);
    cairo_pattern_add_color_stop_rgba(pat, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, pat);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pat, 0, 0.05, 0.05, 0.12, alpha);
    cairo_pattern_add_color_stop_rgba(pat, 1, 0.05, 0.05, 0.12, 0);
    cairo_set_source(cr, pat);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

void Limb(cairo_t* cr, double x1, double y1, double x2, double y2, double w1, double w2,
          const Rgba& fill, double lineWidth) {
    CapsulePath(cr, x1, y1, x2, y2, w1 / 2, w2 / 2);
    Look look = MakeLook(fill, lineWidth);
    PaintPath(cr, look, std::min(y1, y2) - w1 / 2, std::max(y1, y2) + w2 / 2);
}

// The ink fill uses capsules widened by half the line width and the gradient fill uses capsules
// narrowed by the same, leaving an outline lineWidth wide; the restore also puts back the fill
// rule.
void BentLimb(cairo_t* cr, const Pt& a, const Pt& b, const Pt& c, double w1, double w2, double w3,
              const Rgba& fill, double lineWidth) {
    // Outline both segments first, then fill both, so the joint shows no seam.
    cairo_save(cr);
    CapsulePath(cr, a.x, a.y, b.x, b.y, w1 / 2 + lineWidth / 2, w2 / 2 + lineWidth / 2);
    CapsulePath(cr, b.x, b.y, c.x, c.y, w2 / 2 + lineWidth / 2, w3 / 2 + lineWidth / 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColour(cr, kInk);
    cairo_fill(cr);
    // Only w1 pads the gradient's span above and below the three points.
    const double top = std::min({a.y, b.y, c.y}) - w1 / 2;
    const double bottom = std::max({a.y, b.y, c.y}) + w1 / 2;
    CapsulePath(cr, a.x, a.y, b.x, b.y, w1 / 2 - lineWidth / 2, w2 / 2 - lineWidth / 2);
    CapsulePath(cr, b.x, b.y, c.x, c.y, w2 / 2 - lineWidth / 2, w3 / 2 - lineWidth / 2);
    FillVertical(cr, Shade(fill, 0.15), Shade(fill, -0.18), top, bottom);
    cairo_restore(cr);
}

// ---- text ----

namespace {
// condensed only takes effect for DejaVu Sans; other families ignore it.
void SelectFont(cairo_t* cr, const TextStyle& style) {
    std::string family = style.family;
    if (style.condensed && family == "DejaVu Sans") family = "DejaVu Sans Condensed";
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}
}  // namespace

// Returns the advance width, which is the figure DrawLabel aligns by; the font change is undone by
// the restore.
double LabelWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    return ext.x_advance;
}

double DrawLabel(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style) {
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double left = x;
    if (style.align == Align::Centre) left = x - ext.x_advance / 2;
    if (style.align == Align::Right) left = x - ext.x_advance;
    if (style.shadow) {
        // The shadow offset grows with size, at least 1: size 28 gives d = 2, drawn at (+2, +2.6),
        // and its alpha follows the fill's alpha.
        const double d = std::max(1.0, style.size / 14);
        cairo_move_to(cr, left + d, y + d * 1.3);
        cairo_text_path(cr, text.c_str());
        SetColour(cr, Alpha(kInk, 0.45 * style.fill.a));
        cairo_set_line_width(cr, style.outlineWidth * 2 + 1);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0) {
        SetColour(cr, style.outline);
        // Twice the outline width, because the fill that follows covers the inner half.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    // The text gradient runs from about cap height (0.75 × size above the baseline) down to the
    // baseline.
    FillVertical(cr, style.fill, style.fill2, y - style.size * 0.75, y);
    cairo_restore(cr);
    return ext.x_advance;
}

void DrawLabelInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                    TextStyle style) {
    style.align = Align::Centre;
    // Shrinks in half-point steps until text plus outline on both sides fits w, but never below 6,
    // so a long text can still overflow. At size 16 the baseline lands 5.76 below the box's
    // centre.
    while (style.size > 6 && LabelWidth(cr, text, style) + style.outlineWidth * 2 > w) {
        style.size -= 0.5;
    }
    // Capitals sit about 0.72 of the size above the baseline.
    const double baseline = y + h / 2 + style.size * 0.36;
    DrawLabel(cr, text, x + w / 2, baseline, style);
}

double DrawParagraph(cairo_t* cr, const std::string& text, double x, double y, double width,
                     double lineHeight, const TextStyle& style) {
    std::istringstream words(text);
    std::string word, line;
    auto flush = [&] {
        if (line.empty()) return;
        DrawLabel(cr, line, x, y, style);
        y += lineHeight;
        line.clear();
    };
    // Greedy wrapping: words join the line until the next would pass width. A word wider than
    // width still gets a line of its own, because an empty line never flushes; repeated spaces
    // collapse.
    while (words >> word) {
        // Consecutive "|" tokens add no blank lines, because flushing an empty line does nothing.
        if (word == "|") {  // a forced line break
            flush();
            continue;
        }
        const std::string trial = line.empty() ? word : line + " " + word;
        if (!line.empty() && LabelWidth(cr, trial, style) > width) {
            flush();
            line = word;
        } else {
            line = trial;
        }
    }
    flush();
    // The baseline where a following line would go.
    return y;
}

// ---- sheets ----

void ForCells(Canvas& canvas, int cellW, int cellH, int perRow, int first, int count,
              const std::function<void(int index)>& draw) {
    cairo_t* cr = canvas.cr();
    // Cell first + i sits at column cell % perRow and row cell / perRow: with perRow 4, cell 6
    // lands at (2 × cellW, cellH). Drawing is clipped to the cell, and draw receives i, not the
    // cell number.
    for (int i = 0; i < count; ++i) {
        const int cell = first + i;
        cairo_save(cr);
        cairo_translate(cr, (cell % perRow) * cellW, (cell / perRow) * cellH);
        cairo_rectangle(cr, 0, 0, cellW, cellH);
        cairo_clip(cr);
        // Clears the clip rectangle so it does not become part of the first shape draw builds.
        cairo_new_path(cr);
        draw(i);
        cairo_restore(cr);
    }
}

void CopyCell(Canvas& canvas, int cellW, int cellH, int perRow, int from, int to) {
    const double fx = (from % perRow) * cellW, fy = (from / perRow) * cellH;
    const double tx = (to % perRow) * cellW, ty = (to / perRow) * cellH;
    // Through a copy: a surface must not be its own source.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cellW, cellH);
    cairo_t* c = cairo_create(copy);
    cairo_set_source_surface(c, canvas.surface(), -fx, -fy);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_rectangle(cr, tx, ty, cellW, cellH);
    cairo_clip(cr);
    // SOURCE replaces the target cell, transparent pixels included, instead of blending over what
    // was there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, copy, tx, ty);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(copy);
}

// The context's transform is changed without a save, so x then maps to width − x for everything
// drawn after it.
void MirrorX(cairo_t* cr, double width) {
    cairo_translate(cr, width, 0);
    cairo_scale(cr, -1, 1);
}

// ---- scenery bits ----

void Panel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& top,
           const Rgba& bottom, double lineWidth) {
    RoundRectPath(cr, x, y, w, h, r);
    FillVertical(cr, top, bottom, y, y + h, true);
    StrokePath(cr, kInk, lineWidth);
    // The inner highlight sits one line width inside, with its radius reduced by the same and
    // never below 0.
    RoundRectPath(cr, x + lineWidth, y + lineWidth, w - 2 * lineWidth, h - 2 * lineWidth,
                  std::max(0.0, r - lineWidth));
    StrokePath(cr, Alpha(kWhite, 0.35), 1.5);
}

void Twinkle(cairo_t* cr, double cx, double cy, double size, double alpha, const Rgba& tint) {
    if (size <= 0 || alpha <= 0) return;
    Glow(cr, cx, cy, size * 0.9, Alpha(tint, alpha * 0.6));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_new_path(cr);
    const double w = size * 0.16;
    cairo_move_to(cr, 0, -size);
    cairo_curve_to(cr, w, -w, w, -w, size, 0);
    cairo_curve_to(cr, w, w, w, w, 0, size);
    cairo_curve_to(cr, -w, w, -w, w, -size, 0);
    cairo_curve_to(cr, -w, -w, -w, -w, 0, -size);
    cairo_close_path(cr);
    SetColour(cr, Alpha(Mix(kWhite, tint, 0.25), alpha));
    cairo_fill(cr);
    cairo_restore(cr);
}

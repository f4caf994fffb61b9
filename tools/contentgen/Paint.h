#pragma once
// A small painting kit over Cairo: colours, outlined shapes with soft gradients, gloss,
// tapered limbs, outlined text and sheets of cells. Every picture of the game is drawn with it
// so they share one look: bold shapes, dark outlines, soft light from the upper left.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba Hex(uint32_t rgb, double alpha = 1.0);
Rgba Mix(const Rgba& a, const Rgba& b, double t);
// t > 0 towards white, t < 0 towards black.
Rgba Shade(const Rgba& c, double t);
Rgba Alpha(const Rgba& c, double alpha);

// The outline colour of the whole game: a deep ink blue rather than black.
extern const Rgba kInk;
extern const Rgba kWhite;

struct Pt {
    double x, y;
};

// A picture being drawn: an ARGB surface with its context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // PNG bytes of the picture. Opaque pixels that happen to hit the loader's colour key
    // (red 0, green 255, blue 100) are nudged by one step so they stay visible.
    std::vector<uint8_t> Png();

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// A repeatable pseudo-random sequence, so the art is the same on every build.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) { Next(); }
    double Next();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() * (hi - lo + 1)); }

private:
    uint32_t state_;
};

// ---- paths ----
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void PolygonPath(cairo_t* cr, const std::vector<Pt>& points);
// A closed path through the points with smooth curves (a Catmull-Rom loop).
void SmoothPath(cairo_t* cr, const std::vector<Pt>& points);
void StarPath(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
              double rotation);
// A capsule from (x1, y1) to (x2, y2) whose ends have radii r1 and r2.
void CapsulePath(cairo_t* cr, double x1, double y1, double x2, double y2, double r1, double r2);

// ---- painting the current path ----
void SetColour(cairo_t* cr, const Rgba& c);
// Fills the current path with a vertical gradient from `top` at y0 to `bottom` at y1.
void FillVertical(cairo_t* cr, const Rgba& top, const Rgba& bottom, double y0, double y1,
                  bool keepPath = false);
void FillRadial(cairo_t* cr, const Rgba& inner, const Rgba& outer, double cx, double cy,
                double radius, bool keepPath = false);
// The standard look of a solid shape: a gradient from a lit top to a shaded bottom and the
// ink outline. Consumes the path.
struct Look {
    Rgba fill;
    Rgba shade;
    Rgba line = kInk;
    double lineWidth = 2.0;
};
Look MakeLook(const Rgba& base, double lineWidth = 2.0);
void PaintPath(cairo_t* cr, const Look& look, double y0, double y1);
void StrokePath(cairo_t* cr, const Rgba& colour, double width, bool keepPath = false);
// Like PaintPath for a path of overlapping pieces (a cloud of circles): one outline around
// the whole, no lines inside.
void PaintUnion(cairo_t* cr, const Look& look, double y0, double y1);

// A soft white highlight.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.55);
// A soft round glow of a colour fading out.
void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& colour);
// A soft dark ellipse under something standing on the ground.
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);

// A tapered limb with an outline; round at both ends.
void Limb(cairo_t* cr, double x1, double y1, double x2, double y2, double w1, double w2,
          const Rgba& fill, double lineWidth = 2.0);
// A bent limb through a joint, drawn as two segments with one outline.
void BentLimb(cairo_t* cr, const Pt& a, const Pt& b, const Pt& c, double w1, double w2,
              double w3, const Rgba& fill, double lineWidth = 2.0);

// ---- text ----
enum class Align { Left, Centre, Right };
struct TextStyle {
    const char* family = "DejaVu Sans";
    bool bold = true;
    bool condensed = false;
    double size = 20;
    Rgba fill = kWhite;
    Rgba fill2 = kWhite;  // bottom of a vertical gradient
    Rgba outline = kInk;
    double outlineWidth = 3;
    Align align = Align::Left;
    bool shadow = true;
};
// Draws text with its baseline at y. Returns the advance width.
double DrawLabel(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
double LabelWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws text centred in the box, shrinking it until it fits the width.
void DrawLabelInBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                    TextStyle style);
// Left-aligned lines from (x, y) downward, wrapped at `width`. Returns the y after the last.
double DrawParagraph(cairo_t* cr, const std::string& text, double x, double y, double width,
                     double lineHeight, const TextStyle& style);

// ---- sheets ----
// Runs `draw` once per cell with the origin at the cell's top-left corner and a clip to it.
void ForCells(Canvas& canvas, int cellW, int cellH, int perRow, int first, int count,
              const std::function<void(int index)>& draw);
// Copies cell `from` to cell `to` of a sheet (the spare cell of a looping strip).
void CopyCell(Canvas& canvas, int cellW, int cellH, int perRow, int from, int to);
// Mirrors what follows around the vertical middle of a box of the given width.
void MirrorX(cairo_t* cr, double width);

// ---- bits of scenery used in many places ----
// A panel: rounded, outlined, a gradient and a thin inner rim.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& top,
           const Rgba& bottom, double lineWidth = 3.0);
// A sparkle star with four long points.
void Twinkle(cairo_t* cr, double cx, double cy, double size, double alpha, const Rgba& tint);

// The enemies of the three themes. Every creature is drawn facing right; strips meant for the
// left are mirrored. Strip layouts follow the game: walkers and flyers walk left, walk right
// and hide facing right; hiders pop up, then hide; attackers walk, wind up (the shot leaves at
// cell 7) and strike, to the left and then to the right; the brute has one sheet per facing.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "Effects.h"
#include "Rig.h"
#include "Scenery.h"
#include "ThemeArt.h"

namespace {

// A full turn in radians. Each drawing takes t = f / 10, so sin(t * kTau) runs one whole cycle
// over a ten-cell strip and cell 9 leads smoothly back into cell 0.
constexpr double kTau = 2 * M_PI;

// Says which part of a strip a cell belongs to. PaintEnemy derives it from the strip index, and
// each drawing function picks its pose from it. In most switches below, Walk is the fallback.
enum class Act { Walk, Hide, Emerge, WindUp, Strike };

// The cell size in pixels, taken from the catalog entry's cellW and cellH. Every creature places
// itself relative to it, so the same code fits the 80, 100 and 150 pixel cells.
struct Box {
    double w, h;
};

// ---- four-legged creatures: hedgehog, rat, boar, polar bear ----

struct QuadLook {
    // Main body colour, belly patch and the darker accent used for spikes and mane. The far legs
    // use a shaded body colour instead.
    Rgba body, belly, dark;
    double rx, ry;      // body half sizes
    // The leg reaches legLen + 0.1 ry from the hip (see Quad). legW is the width passed for the
    // hip, with 0.9 and 0.85 of it passed for knee and foot.
    double legLen, legW;
    double headR;
    double snout;       // length of the snout
    // Optional features. Each is drawn only when set, and the look functions below switch on only
    // the ones their animal needs.
    bool spikes = false, tusks = false, tail = false, helmet = false, mane = false;
    bool roundEars = false;
    bool noseDisc = false;  // a pig's flat snout end
};

// The posture of one cell. The defaults give a level, standing body, and callers change only what
// their act needs.
struct QuadPose {
    double phase = 0;    // gait, radians
    double stride = 25;  // leg swing in degrees
    double tilt = 0;     // body pitch, radians, positive nose down
    double lift = 0;     // body raised off the ground
    double stretch = 1;  // body length factor
    double headDrop = 0;
    bool mouthOpen = false;
    bool angry = false;
};

// A two-part leg hanging from the hip. The thigh points along swing (degrees from straight down)
// and the shin along 0.4 of it, so the foot trails the knee. For swing 25 the thigh leans 0.44 rad
// and the shin 0.17 rad; each part is half of len.
void QuadLeg(cairo_t* cr, const Pt& hip, double swing, double len, double w, const Rgba& c) {
    const double a = swing * M_PI / 180;
    const Pt knee = {hip.x + std::sin(a) * len * 0.5, hip.y + std::cos(a) * len * 0.5};
    const Pt foot = {knee.x + std::sin(a * 0.4) * len * 0.5,
                     knee.y + std::cos(a * 0.4) * len * 0.5};
    BentLimb(cr, hip, knee, foot, w, w * 0.9, w * 0.85, c, 2);
    // Foot pad, nudged 1.5 px forward and darker than the leg.
    EllipsePath(cr, foot.x + 1.5, foot.y, w * 0.6, w * 0.4);
    PaintPath(cr, MakeLook(Shade(c, -0.35), 1.6), foot.y - 2, foot.y + 2);
}

// Draws back to front: shadow, far legs, the tilted body with its extras, near legs, then the
// head, so near parts cover far ones. cy puts the hips at legLen + lift above the ground line. For
// the hedgehog in an 80 px cell, ground is 77, cy is 60.35 and the hips sit at 68.
void Quad(cairo_t* cr, Box box, const QuadLook& q, const QuadPose& p) {
    const double ground = box.h - 3;
    const double cx = box.w * 0.46;
    const double cy = ground - q.legLen - q.ry * 0.45 - p.lift;
    GroundShadow(cr, cx, ground + 1, q.rx * 1.1, 3.5);
    const double rx = q.rx * p.stretch;
    const Pt hipBack = {cx - rx * 0.55, cy + q.ry * 0.45};
    const Pt hipFront = {cx + rx * 0.5, cy + q.ry * 0.45};
    // c2 equals -s. Far back and near front share one phase, far front and near back the other, so
    // diagonal legs move together in a trot.
    const double s = std::sin(p.phase), c2 = std::sin(p.phase + M_PI);
    // Far legs first, slightly darker.
    QuadLeg(cr, {hipBack.x + 4, hipBack.y}, p.stride * c2, q.legLen + q.ry * 0.1, q.legW,
            Shade(q.body, -0.15));
    QuadLeg(cr, {hipFront.x + 4, hipFront.y}, p.stride * s, q.legLen + q.ry * 0.1, q.legW,
            Shade(q.body, -0.15));
    // Body, tail, spikes and mane are drawn in a frame centred on the body and turned by tilt, so
    // they pitch together. The head is placed outside this frame and follows the tilt through its
    // own sin and cos terms.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.tilt);
    // The tail is stroked twice along the same curve: thick ink, then a thinner coloured stroke,
    // which leaves an outline around it. Its first control point moves 4 px with the gait.
    if (q.tail) {
        cairo_move_to(cr, -rx * 0.9, 0);
        cairo_curve_to(cr, -rx * 1.5, -q.ry * 0.2 + 4 * s, -rx * 1.6, q.ry, -rx * 2.0, q.ry * 0.4);
        StrokePath(cr, kInk, 5);
        cairo_move_to(cr, -rx * 0.9, 0);
        cairo_curve_to(cr, -rx * 1.5, -q.ry * 0.2 + 4 * s, -rx * 1.6, q.ry, -rx * 2.0, q.ry * 0.4);
        StrokePath(cr, Hex(0xf2a0a8), 2.5);
    }
    if (q.spikes) {
        cairo_new_path(cr);
        // Eleven spikes spread evenly from 0.95π to 1.8π around the body ellipse, the arc over the
        // back starting at the left side. Each is a triangle whose base spans ±0.12 rad on the
        // ellipse and whose tip stands at 1.35 times the radii, 2 px higher.
        for (int i = 0; i < 11; ++i) {
            const double a = M_PI * 0.95 + i * M_PI * 0.85 / 10;
            const double r1 = 1.0, r2 = 1.35;
            cairo_move_to(cr, std::cos(a - 0.12) * rx * r1, std::sin(a - 0.12) * q.ry * r1);
            cairo_line_to(cr, std::cos(a) * rx * r2, std::sin(a) * q.ry * r2 - 2);
            cairo_line_to(cr, std::cos(a + 0.12) * rx * r1, std::sin(a + 0.12) * q.ry * r1);
        }
        PaintPath(cr, MakeLook(q.dark, 1.8), -q.ry * 1.4, 0);
    }
    if (q.mane) {
        cairo_new_path(cr);
        // Seven tufts, 0.16 rx apart starting at -0.3 rx, on top of the body; every other one is 3
        // px taller.
        for (int i = 0; i < 7; ++i) {
            const double x = -rx * 0.3 + i * rx * 0.16;
            PolygonPath(
                cr, {{x - 5, -q.ry * 0.8}, {x, -q.ry * 1.2 - (i % 2) * 3}, {x + 5, -q.ry * 0.8}});
        }
        PaintPath(cr, MakeLook(q.dark, 1.8), -q.ry * 1.3, -q.ry * 0.7);
    }
    // The body ellipse is filled after the spikes and mane so it hides their bases. The belly
    // patch and the highlight then go over it.
    EllipsePath(cr, 0, 0, rx, q.ry);
    PaintPath(cr, MakeLook(q.body, 2.5), -q.ry, q.ry);
    EllipsePath(cr, rx * 0.15, q.ry * 0.45, rx * 0.6, q.ry * 0.45);
    SetColour(cr, Alpha(q.belly, 0.9));
    cairo_fill(cr);
    Gloss(cr, -rx * 0.2, -q.ry * 0.5, rx * 0.35, q.ry * 0.2, 0.35);
    cairo_restore(cr);
    // Near legs.
    QuadLeg(cr, hipBack, p.stride * s, q.legLen + q.ry * 0.1, q.legW, q.body);
    QuadLeg(cr, hipFront, p.stride * c2, q.legLen + q.ry * 0.1, q.legW, q.body);
    // Head at the front.
    const double hx = cx + rx * 0.95 + std::cos(p.tilt) * 2;
    const double hy = cy - q.ry * 0.25 + p.headDrop + std::sin(p.tilt) * rx * 0.9;
    const double hr = q.headR;
    // Ear.
    if (q.roundEars) {
        EllipsePath(cr, hx - hr * 0.35, hy - hr * 0.85, hr * 0.38, hr * 0.38);
    } else {
        PolygonPath(cr, {{hx - hr * 0.6, hy - hr * 0.5}, {hx - hr * 0.35, hy - hr * 1.35},
                         {hx + hr * 0.05, hy - hr * 0.7}});
    }
    PaintPath(cr, MakeLook(q.body, 2), hy - hr * 1.35, hy);
    EllipsePath(cr, hx, hy, hr, hr * 0.9);
    PaintPath(cr, MakeLook(q.body, 2.5), hy - hr, hy + hr);
    // Snout.
    RoundRectPath(cr, hx + hr * 0.3, hy - hr * 0.15, q.snout, hr * 0.75, hr * 0.35);
    PaintPath(cr, MakeLook(q.belly, 2), hy - hr * 0.2, hy + hr * 0.6);
    if (q.noseDisc) {
        // nx, ny is the snout's tip. The disc carries two nostrils 0.14 hr above and below its
        // middle.
        const double nx = hx + hr * 0.3 + q.snout, ny = hy + hr * 0.2;
        EllipsePath(cr, nx, ny, hr * 0.2, hr * 0.38);
        PaintPath(cr, MakeLook(Hex(0xe89a8a), 2), ny - hr * 0.4, ny + hr * 0.4);
        EllipsePath(cr, nx, ny - hr * 0.14, hr * 0.06, hr * 0.09);
        EllipsePath(cr, nx, ny + hr * 0.14, hr * 0.06, hr * 0.09);
        SetColour(cr, kInk);
        cairo_fill(cr);
    } else {
        // Without a disc, a plain round nose sits just inside the snout's tip.
        EllipsePath(cr, hx + hr * 0.3 + q.snout - 1, hy + hr * 0.12, hr * 0.2, hr * 0.2);
        SetColour(cr, kInk);
        cairo_fill(cr);
    }
    if (p.mouthOpen) {
        // Open mouth: a dark wedge under the snout, running from its base to its tip and down to
        // 0.95 hr.
        PolygonPath(cr, {{hx + hr * 0.3, hy + hr * 0.55}, {hx + hr * 0.3 + q.snout, hy + hr * 0.6},
                         {hx + hr * 0.4, hy + hr * 0.95}});
        PaintPath(cr, MakeLook(Hex(0x8a2d2d), 1.5), hy + hr * 0.5, hy + hr);
    }
    if (q.tusks) {
        // Each tusk curves up from the jaw to above the snout's root. Like the tail, it is stroked
        // in ink and then in a lighter colour to leave an outline.
        cairo_move_to(cr, hx + hr * 0.55, hy + hr * 0.5);
        cairo_curve_to(cr, hx + hr * 0.8, hy + hr * 0.4, hx + hr * 0.95, hy + hr * 0.1,
                       hx + hr * 0.85, hy - hr * 0.15);
        StrokePath(cr, kInk, 5);
        cairo_move_to(cr, hx + hr * 0.55, hy + hr * 0.5);
        cairo_curve_to(cr, hx + hr * 0.8, hy + hr * 0.4, hx + hr * 0.95, hy + hr * 0.1,
                       hx + hr * 0.85, hy - hr * 0.15);
        StrokePath(cr, Hex(0xfff6e0), 2.5);
    }
    // Eye, with a brow when angry.
    EllipsePath(cr, hx + hr * 0.15, hy - hr * 0.3, hr * 0.2, hr * 0.24);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    StrokePath(cr, kInk, 1.5);
    EllipsePath(cr, hx + hr * 0.22, hy - hr * 0.28, hr * 0.1, hr * 0.14);
    SetColour(cr, kInk);
    cairo_fill(cr);
    // The angry brow slopes down toward the snout.
    if (p.angry) {
        cairo_move_to(cr, hx - hr * 0.1, hy - hr * 0.62);
        cairo_line_to(cr, hx + hr * 0.45, hy - hr * 0.45);
        StrokePath(cr, kInk, 2.2);
    }
    if (q.helmet) {
        cairo_new_path(cr);
        // Helmet: the upper part of a circle, from 1.05π to 1.95π, closed into a dome over the
        // brow. A spike and a small ball go on top, and it is painted last so it covers the ears.
        cairo_arc(cr, hx - hr * 0.05, hy - hr * 0.2, hr * 0.95, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(Hex(0xb3b6c6), 2), hy - hr * 1.2, hy - hr * 0.2);
        cairo_move_to(cr, hx - hr * 0.05, hy - hr * 1.15);
        cairo_line_to(cr, hx - hr * 0.05, hy - hr * 1.55);
        StrokePath(cr, kInk, 3);
        EllipsePath(cr, hx - hr * 0.05, hy - hr * 1.6, 2.5, 2.5);
        PaintPath(cr, MakeLook(Hex(0xc8283a), 1.2), hy - hr * 1.7, hy - hr * 1.5);
    }
}

void Dust(cairo_t* cr, double x, double y, double t) {
    for (int i = 0; i < 3; ++i) {
        const double r = 3 + 5 * t + i;
        EllipsePath(cr, x - i * 8 - 10 * t, y - i * 3 - 4 * t, r, r * 0.8);
    }
    SetColour(cr, Hex(0xd8cbb0, 0.8 * (1 - t) + 0.2));
    cairo_fill_preserve(cr);
    StrokePath(cr, Alpha(kInk, 0.5), 1.2);
}

// Four streaks trailing left of x, spaced h / 4 apart, so they cover the top three quarters of h.
// Each lower streak starts 4 px further back and is 2 px longer, from 18 to 24 px.
void SpeedLines(cairo_t* cr, double x, double y, double h, double alpha) {
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, x - 4 * i, y + i * h / 4);
        cairo_line_to(cr, x - 18 - 6 * i, y + i * h / 4);
    }
    StrokePath(cr, Alpha(kWhite, alpha), 2.5);
}

// Each look fixes every size of its creature and switches on only the features it names; the rest
// keep their false defaults.
QuadLook Hedgehog() {
    QuadLook q;
    q.body = Hex(0xe8c08a);
    q.belly = Hex(0xf6dcb4);
    q.dark = Hex(0x7a4a2a);
    q.rx = 25;
    q.ry = 17;
    q.legLen = 9;
    q.legW = 6.5;
    q.headR = 11;
    q.snout = 9;
    q.spikes = true;
    return q;
}

QuadLook Rat() {
    QuadLook q;
    q.body = Hex(0x9a98a8);
    q.belly = Hex(0xd8d6e0);
    q.dark = Hex(0x5d5b6e);
    q.rx = 20;
    q.ry = 12;
    q.legLen = 9;
    q.legW = 5.5;
    q.headR = 10;
    q.snout = 10;
    q.tail = true;
    q.helmet = true;
    q.roundEars = true;
    return q;
}

// The boar and the polar bear are the brutes, drawn into 150 x 120 cells. Their half lengths of 44
// and 46 are close to twice the hedgehog's 25.
QuadLook Boar() {
    QuadLook q;
    q.body = Hex(0x8a5a3a);
    q.belly = Hex(0xc49a76);
    q.dark = Hex(0x4a2c1a);
    q.rx = 44;
    q.ry = 28;
    q.legLen = 20;
    q.legW = 11;
    q.headR = 20;
    q.snout = 20;
    q.tusks = true;
    q.mane = true;
    q.noseDisc = true;
    return q;
}

QuadLook PolarBear() {
    QuadLook q;
    q.body = Hex(0xf4f8fc);
    q.belly = Hex(0xe2ecf4);
    q.dark = Hex(0xc6d6e4);
    q.rx = 46;
    q.ry = 30;
    q.legLen = 17;
    q.legW = 16;
    q.headR = 19;
    q.snout = 14;
    q.roundEars = true;
    return q;
}

// Walk, wind up (paw scraping, head low) and charge for a four-legged brute.
void QuadBrute(cairo_t* cr, Box box, const QuadLook& q, Act act, int f) {
    // Walk, and any act without its own case, runs one gait cycle per strip with a small bounce.
    // WindUp shuffles the legs every cell while dust rises near the front feet. Strike stretches
    // the body 12 %, runs two gait cycles, bounces 3 to 6 px and trails speed lines.
    const double t = f / 10.0;
    QuadPose p;
    switch (act) {
        case Act::WindUp:
            p.tilt = 0.12;
            p.headDrop = 6;
            // Odd cells give 0.6 and even cells -0.6, so the legs swap on every cell.
            p.phase = f % 2 ? 0.6 : -0.6;
            p.stride = 18;
            p.angry = true;
            Dust(cr, box.w * 0.78, box.h - 8, t);
            break;
        case Act::Strike:
            p.tilt = 0.05;
            p.stretch = 1.12;
            p.stride = 38;
            p.phase = t * kTau * 2;
            p.lift = 3 + 3 * std::fabs(std::sin(t * kTau * 2));
            p.angry = true;
            p.mouthOpen = true;
            SpeedLines(cr, 22, box.h * 0.35, box.h * 0.4, 0.8);
            break;
        default:
            p.phase = t * kTau;
            p.lift = 1.5 * std::fabs(std::sin(t * kTau));
            break;
    }
    Quad(cr, box, q, p);
}

// ---- flyers: wasp, bat, owl ----

enum class FlyerKind { Wasp, Bat, Owl };

// Draws one wing in a frame moved to its root and turned by angle; the wing points up (negative y)
// for len pixels and rotates around the root. The far wing gets a paler or darker colour than the
// near one, so the pair reads in depth.
void Wing(cairo_t* cr, double x, double y, double len, double angle, FlyerKind kind, bool far) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    if (kind == FlyerKind::Wasp) {
        EllipsePath(cr, 0, -len * 0.5, len * 0.28, len * 0.5);
        FillVertical(cr, Hex(0xe8f6ff, far ? 0.55 : 0.75), Hex(0xb8dcff, far ? 0.55 : 0.75), -len,
                     0, true);
        StrokePath(cr, kInk, 1.8);
    } else if (kind == FlyerKind::Bat) {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -len * 0.2, -len * 0.6, -len * 0.1, -len, len * 0.1, -len);
        cairo_curve_to(cr, len * 0.05, -len * 0.75, len * 0.25, -len * 0.7, len * 0.3, -len * 0.55);
        cairo_curve_to(cr, len * 0.35, -len * 0.4, len * 0.45, -len * 0.35, len * 0.5, -len * 0.2);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(far ? Hex(0x4a3a6e) : Hex(0x5e4a8a), 2), -len, 0);
    } else {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -len * 0.35, -len * 0.5, -len * 0.2, -len, len * 0.05, -len);
        cairo_curve_to(cr, len * 0.25, -len * 0.7, len * 0.35, -len * 0.35, len * 0.3, 0);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(far ? Hex(0xd6e2ee) : Hex(0xf4f8fc), 2), -len, 0);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -len * 0.05 + i * len * 0.1, -len * 0.15);
            cairo_line_to(cr, -len * 0.1 + i * len * 0.12, -len * 0.7);
        }
        StrokePath(cr, Alpha(Hex(0x8aa0b8), 0.7), 1.2);
    }
    cairo_restore(cr);
}

void Flyer(cairo_t* cr, Box box, FlyerKind kind, Act act, int f) {
    const double t = f / 10.0;
    const bool resting = act == Act::Hide;
    const double bob = resting ? 0 : 4 * std::sin(t * kTau);
    const double cx = box.w * 0.48, cy = box.h * (resting ? 0.62 : 0.48) + bob;
    const double flap = resting ? 1.9 : std::sin(t * kTau * 2) * 0.9;
    if (!resting) GroundShadow(cr, cx, box.h - 4, 16, 3, 0.15);
    // Far wing; an owl's wings start further back so they leave its face clear.
    const double wingX = kind == FlyerKind::Owl ? cx - 9 : cx;
    // The far wing's angle is 0.8 flap - 0.7 and the near wing's is 0.7 - 0.8 flap, so they open
    // and close as mirror images. Folded (flap 1.9), the far wing lies at 0.82 rad.
    Wing(cr, wingX - 2, cy - 6,
         kind == FlyerKind::Wasp  ? 22
         : kind == FlyerKind::Owl ? 25
                                  : 28,
         -0.3 + flap * 0.8 - 0.4, kind, true);
    if (kind == FlyerKind::Wasp) {
        // Striped abdomen with a sting, thorax, head.
        cairo_save(cr);
        // The abdomen is drawn in a frame behind the thorax, tilted 0.35 rad so it hangs down
        // toward the back.
        cairo_translate(cr, cx - 12, cy + 4);
        cairo_rotate(cr, 0.35);
        EllipsePath(cr, 0, 0, 14, 10);
        FillVertical(cr, Hex(0xffe45a), Hex(0xf0a21e), -10, 10, true);
        cairo_save(cr);
        // Clipping to the abdomen keeps the stripes inside it. The stripes start at x -10, -2 and
        // 6 and are 3.5 px wide.
        cairo_clip(cr);
        for (double sx = -10; sx < 14; sx += 8) {
            cairo_rectangle(cr, sx, -12, 3.5, 24);
        }
        SetColour(cr, kInk);
        cairo_fill(cr);
        cairo_restore(cr);
        // cairo_clip used up the abdomen path and the restore dropped the clip, so the outline is
        // traced again before it is stroked.
        EllipsePath(cr, 0, 0, 14, 10);
        StrokePath(cr, kInk, 2.2);
        // The sting sits at the abdomen's back end, where it points away from the head.
        PolygonPath(cr, {{-13, -2}, {-21, 1}, {-13, 3}});
        SetColour(cr, kInk);
        cairo_fill(cr);
        cairo_restore(cr);
        // Thorax, then the head in front of it with a large eye, a highlight and a curled antenna.
        EllipsePath(cr, cx + 3, cy - 2, 9, 8);
        PaintPath(cr, MakeLook(Hex(0x3a3040), 2), cy - 10, cy + 6);
        EllipsePath(cr, cx + 15, cy - 6, 9, 9);
        PaintPath(cr, MakeLook(Hex(0xffd23f), 2), cy - 15, cy + 3);
        EllipsePath(cr, cx + 19, cy - 8, 4.5, 5);
        SetColour(cr, kInk);
        cairo_fill(cr);
        EllipsePath(cr, cx + 20, cy - 10, 1.5, 1.5);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        cairo_move_to(cr, cx + 14, cy - 14);
        cairo_curve_to(cr, cx + 14, cy - 22, cx + 20, cy - 24, cx + 22, cy - 22);
        StrokePath(cr, kInk, 1.8);
        // Legs dangling.
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, cx - 1 + i * 4, cy + 4);
            cairo_line_to(cr, cx - 3 + i * 4, cy + 11 + (i % 2) * 2);
        }
        StrokePath(cr, kInk, 1.6);
    } else if (kind == FlyerKind::Bat) {
        EllipsePath(cr, cx, cy, 13, 12);
        PaintPath(cr, MakeLook(Hex(0x6a548f), 2.2), cy - 12, cy + 12);
        // Ears.
        PolygonPath(cr, {{cx - 9, cy - 7}, {cx - 7, cy - 22}, {cx - 1, cy - 10}});
        PolygonPath(cr, {{cx + 1, cy - 10}, {cx + 8, cy - 22}, {cx + 10, cy - 6}});
        PaintPath(cr, MakeLook(Hex(0x6a548f), 2), cy - 22, cy - 6);
        // Two eyes 8 px apart, each with its pupil 1 px forward.
        for (int s = -1; s <= 1; s += 2) {
            EllipsePath(cr, cx + 3 + s * 4, cy - 2, 3.2, 3.6);
            SetColour(cr, Hex(0xfff36a));
            cairo_fill_preserve(cr);
            StrokePath(cr, kInk, 1.2);
            EllipsePath(cr, cx + 4 + s * 4, cy - 2, 1.2, 2);
            SetColour(cr, kInk);
            cairo_fill(cr);
        }
        PolygonPath(cr, {{cx + 1, cy + 5}, {cx + 3, cy + 9}, {cx + 5, cy + 5}});
        SetColour(cr, kWhite);
        cairo_fill(cr);
    } else {
        EllipsePath(cr, cx, cy + 2, 15, 17);
        PaintPath(cr, Look{kWhite, Hex(0xd2deea), kInk, 2.2}, cy - 15, cy + 19);
        // Four chevrons on the breast, alternating 8 px sideways and stepping 3.5 px down.
        for (int i = 0; i < 4; ++i) {
            const double sx = cx - 6 + (i % 2) * 8, sy = cy + 2 + i * 3.5;
            cairo_move_to(cr, sx - 2, sy);
            cairo_line_to(cr, sx, sy + 2);
            cairo_line_to(cr, sx + 2, sy);
        }
        StrokePath(cr, Hex(0x6a7a90), 1.3);
        for (int s = -1; s <= 1; s += 2) {
            EllipsePath(cr, cx + 2 + s * 5.5, cy - 7, 5, 5);
            SetColour(cr, Hex(0xffd23f));
            cairo_fill_preserve(cr);
            StrokePath(cr, kInk, 1.5);
            // A sleeping owl shows shut eyes as lines across the eye disks instead of pupils.
            if (resting) {
                cairo_move_to(cr, cx + 2 + s * 5.5 - 3, cy - 7);
                cairo_line_to(cr, cx + 2 + s * 5.5 + 3, cy - 7);
                StrokePath(cr, kInk, 1.6);
            } else {
                EllipsePath(cr, cx + 3 + s * 5.5, cy - 7, 2.2, 2.2);
                SetColour(cr, kInk);
                cairo_fill(cr);
            }
        }
        PolygonPath(cr, {{cx, cy - 3}, {cx + 5, cy - 3}, {cx + 2.5, cy + 2}});
        PaintPath(cr, MakeLook(Hex(0xff9a2a), 1.2), cy - 3, cy + 2);
        PolygonPath(cr, {{cx - 10, cy - 12}, {cx - 7, cy - 19}, {cx - 4, cy - 13}});
        PolygonPath(cr, {{cx + 8, cy - 13}, {cx + 11, cy - 19}, {cx + 14, cy - 12}});
        PaintPath(cr, Look{kWhite, Hex(0xd2deea), kInk, 1.5}, cy - 19, cy - 12);
    }
    if (resting) {
        // A branch or a ledge to sleep on, and the z's.
        cairo_move_to(cr, cx - 26, cy + (kind == FlyerKind::Owl ? 19 : 12));
        cairo_line_to(cr, cx + 26, cy + (kind == FlyerKind::Owl ? 19 : 12));
        StrokePath(cr, kInk, 6);
        cairo_move_to(cr, cx - 26, cy + (kind == FlyerKind::Owl ? 19 : 12));
        cairo_line_to(cr, cx + 26, cy + (kind == FlyerKind::Owl ? 19 : 12));
        StrokePath(cr, Hex(0x8b5a2b), 3.5);
        // Over the strip the z grows from size 11 to 13.7 and drifts 5.4 px right and 9 px up.
        TextStyle z;
        z.size = 11 + 3 * t;
        z.outlineWidth = 1.5;
        z.fill = z.fill2 = Hex(0xe9f1ff);
        DrawLabel(cr, "z", cx + 14 + 6 * t, cy - 16 - 10 * t, z);
    } else {
        // The near wing is drawn only in flight, over the body.
        Wing(cr, wingX + 2, cy - 4,
             kind == FlyerKind::Wasp  ? 24
             : kind == FlyerKind::Owl ? 26
                                      : 30,
             0.3 - flap * 0.8 + 0.4, kind, false);
    }
}

// ---- hiders: mushroom, ghost, seal ----

// How far out of hiding a hider is in cell f of its emerged strip: up over three cells, out
// for four, back down over three.
double Outness(int f) {
    // Cells 0 to 9 give 1/3, 2/3 and 1, then 1 for cells 3 to 6, then 0.75, 0.5 and 0.25 for cells
    // 7 to 9. Cell 9 still shows a quarter of the hider.
    if (f < 3) return (f + 1) / 3.0;
    if (f < 7) return 1.0;
    return (9 - f + 1) / 4.0;
}

// A toadstool imp: a tall violet cap with a ragged fringe and warts, not the round red
// bouncing mushroom of the springboard. Hidden, only the cap shows, and two eyes glow under it.
void MushroomCreature(cairo_t* cr, Box box, const Palette& pal, Act act, int f) {
    (void)pal;
    const double t = f / 10.0;
    // out stays 0 outside the emerged strip, so hidden cells show only the cap.
    const double out = act == Act::Emerge ? Outness(f) : 0;
    const double ground = box.h - 3;
    // The cap rises 30 px as out goes to 1. At rest its rim centre is 12 px above the ground;
    // fully out it is 42 px above.
    const double capY = ground - 12 - 30 * out;
    const Rgba cap = Hex(0x7b3fa0), capDark = Hex(0x4a2266), wart = Hex(0xd9b8ff);
    GroundShadow(cr, box.w / 2, ground + 1, 24, 3.5);
    // The body is drawn only while partly out, and before the cap, so the cap's rim covers its
    // top.
    if (out > 0) {
        // A stubby stalk body with stick arms, little boots and a scowl.
        const double top = capY + 4;
        // Arms swing once per strip: each hand's height moves ±6 px with the sine.
        for (int s = -1; s <= 1; s += 2) {
            const double ax = box.w / 2 + s * 12, ay = top + 14;
            Limb(cr, ax, ay, ax + s * 12, ay + 8 - 6 * std::sin(t * kTau), 3.5, 2.5, Hex(0xe8d2b0), 1.6);
        }
        // The stalk body fills from just under the cap down to the ground, so it grows as the cap
        // rises.
        RoundRectPath(cr, box.w / 2 - 13, top, 26, ground - top, 9);
        PaintPath(cr, Look{Hex(0xf3e2c4), Hex(0xcdb08a), kInk, 2.2}, top, ground);
        for (int s = -1; s <= 1; s += 2) {
            EllipsePath(cr, box.w / 2 + s * 8 + 2, ground - 2, 7, 3.8);
            PaintPath(cr, MakeLook(Hex(0x3a2a4a), 1.6), ground - 5, ground + 1);
        }
        // Each brow's inner end is 2 px lower than its outer end, so the two slant into a scowl.
        const double ey = top + 12;
        for (int s = -1; s <= 1; s += 2) {
            EllipsePath(cr, box.w / 2 + 3 + s * 5, ey, 3.2, 3.6);
            SetColour(cr, Hex(0xfff36a));
            cairo_fill_preserve(cr);
            StrokePath(cr, kInk, 1.3);
            EllipsePath(cr, box.w / 2 + 4 + s * 5, ey + 0.5, 1.3, 2);
            SetColour(cr, kInk);
            cairo_fill(cr);
            cairo_move_to(cr, box.w / 2 + 3 + s * 5 - 4, ey - 6 + (s > 0 ? 2 : 0));
            cairo_line_to(cr, box.w / 2 + 3 + s * 5 + 4, ey - 6 + (s > 0 ? 0 : 2));
            StrokePath(cr, kInk, 2);
        }
        // A jagged grin.
        PolygonPath(cr, {{box.w / 2 - 4, ey + 8}, {box.w / 2 + 10, ey + 8}, {box.w / 2 + 8, ey + 12},
                         {box.w / 2 + 5, ey + 9.5}, {box.w / 2 + 2, ey + 12}, {box.w / 2 - 1, ey + 9.5}});
        PaintPath(cr, MakeLook(Hex(0x5a1f3a), 1.3), ey + 8, ey + 12);
    }
    // The cap: tall and lopsided, with a ragged fringe, wobbling a little while hidden.
    const double wob = act == Act::Hide ? 1.5 * std::sin(t * kTau) : 0;
    cairo_save(cr);
    cairo_translate(cr, box.w / 2, capY);
    cairo_rotate(cr, wob * 0.04);
    cairo_new_path(cr);
    // Cap outline: a lopsided dome from (-27, 6) to (27, 6), peaking at (3, -21), just right of
    // centre. The fringe then runs back along the rim.
    cairo_move_to(cr, -27, 6);
    cairo_curve_to(cr, -27, -10, -14, -19, 3, -21);
    cairo_curve_to(cr, 14, -20, 26, -10, 27, 6);
    // Six points, 9 px apart, walk the rim from x 27 back to -27. Each dips to y 12 or 14 midway
    // and returns to the rim at y 6; the last one lands on the starting point.
    for (int i = 0; i < 6; ++i) {
        // The fringe hangs in points along the rim.
        const double x0 = 27 - i * 9;
        cairo_line_to(cr, x0 - 4.5, 12 + (i % 2) * 2);
        cairo_line_to(cr, x0 - 9, 6);
    }
    cairo_close_path(cr);
    PaintPath(cr, Look{Shade(cap, 0.15), capDark, kInk, 2.6}, -21, 12);
    for (const Pt& d : std::vector<Pt>{{-12, -6}, {3, -14}, {14, -5}, {-2, 0}, {-18, 2}, {19, 1}}) {
        EllipsePath(cr, d.x, d.y, 3.2, 2.6);
        PaintPath(cr, Look{wart, Shade(wart, -0.2), Alpha(kInk, 0.8), 1.2}, d.y - 3, d.y + 3);
    }
    Gloss(cr, -10, -12, 6, 3, 0.45);
    cairo_restore(cr);
    // The hidden eyes blink: their height runs between 1.1 and 2.2 twice per strip.
    if (act == Act::Hide) {
        // Glowing eyes under the fringe.
        for (int s = -1; s <= 1; s += 2) {
            const double ex = box.w / 2 + s * 7, ey = capY + 15;
            Glow(cr, ex, ey, 6, Hex(0xfff36a, 0.7));
            EllipsePath(cr, ex, ey, 2.4, 1.1 + 1.1 * std::fabs(std::sin(t * kTau)));
            SetColour(cr, Hex(0xfff36a));
            cairo_fill(cr);
        }
    }
}

// Hidden, the ghost is 0.4 opaque and sits 12 px lower; fully out it is 0.95 opaque. The body is
// built in a group and painted once with that alpha, so the fill and the outline fade together
// without darker overlaps.
void Ghost(cairo_t* cr, Box box, Act act, int f) {
    const double t = f / 10.0;
    const double out = act == Act::Emerge ? Outness(f) : 0.0;
    const double bob = 3 * std::sin(t * kTau);
    const double cx = box.w / 2, cy = box.h * 0.45 + bob + (1 - out) * 12;
    const double alpha = 0.4 + 0.55 * out;
    cairo_push_group(cr);
    cairo_new_path(cr);
    // A dome from (cx - 22, cy + 24) to (cx + 22, cy + 24), then four hem scallops, each 11 px
    // wide, back to the start. Each scallop's depth wavers ±3 px, out of step by its index, so the
    // hem ripples.
    cairo_move_to(cr, cx - 22, cy + 24);
    cairo_curve_to(cr, cx - 26, cy - 30, cx + 26, cy - 30, cx + 22, cy + 24);
    for (int i = 0; i < 4; ++i) {
        const double x0 = cx + 22 - i * 11;
        cairo_curve_to(cr, x0 - 3, cy + 30 + 3 * std::sin(t * kTau + i), x0 - 8,
                       cy + 30 - 3 * std::sin(t * kTau + i), x0 - 11, cy + 24);
    }
    cairo_close_path(cr);
    PaintPath(cr, Look{kWhite, Hex(0xc9d6f2), kInk, 2.5}, cy - 28, cy + 30);
    Gloss(cr, cx - 8, cy - 14, 7, 5, 0.6);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    // Eyes and mouth stay solid so a hidden ghost still glints.
    for (int s = -1; s <= 1; s += 2) {
        // The eyes grow with out, from 4 to 5 px in half height.
        EllipsePath(cr, cx + 4 + s * 6, cy - 6, 3, 4 + out);
        SetColour(cr, kInk);
        cairo_fill(cr);
    }
    // The mouth shows only where out exceeds 0.5, which by Outness is cells 1 to 7 of the emerged
    // strip.
    if (out > 0.5) {
        EllipsePath(cr, cx + 4, cy + 7, 4, 5);
        SetColour(cr, Hex(0x3a2a5a));
        cairo_fill(cr);
    }
}

// The hole in the ice is drawn in every cell. Hidden, the seal shows only bubbles and a ripple and
// returns early. Otherwise its head rises out of the hole, clipped at the water, and a ring is
// laid over its base.
void Seal(cairo_t* cr, Box box, Act act, int f) {
    const double t = f / 10.0;
    const double out = act == Act::Emerge ? Outness(f) : 0.0;
    const double holeY = box.h - 12;
    // The hole in the ice.
    EllipsePath(cr, box.w / 2, holeY, 32, 9);
    PaintPath(cr, Look{Hex(0xdff4ff), Hex(0x9fd0ec), kInk, 2.5}, holeY - 9, holeY + 9);
    EllipsePath(cr, box.w / 2, holeY, 25, 6);
    FillVertical(cr, Hex(0x1f5fa0), Hex(0x2f7fc4), holeY - 6, holeY + 6);
    if (out <= 0) {
        // Three bubbles, a third of a cycle apart. Each rises 20 px and grows from 2 to 4 px as
        // its age runs from 0 to 1, then fmod wraps it back to the surface.
        for (int i = 0; i < 3; ++i) {
            const double age = std::fmod(t + i / 3.0, 1.0);
            EllipsePath(cr, box.w / 2 - 10 + i * 10, holeY - 4 - age * 20, 2 + age * 2,
                        2 + age * 2);
            StrokePath(cr, Alpha(kWhite, 1 - age * 0.6), 1.5);
        }
        // The ripple's radius widens from 12 to 19.2 px over the strip.
        cairo_arc(cr, box.w / 2, holeY, 12 + 8 * t, M_PI * 1.1, M_PI * 1.9);
        StrokePath(cr, Alpha(kWhite, 0.8), 1.5);
        return;
    }
    cairo_save(cr);
    // The clip is built from an ellipse whose bottom reaches 2 px below holeY and the rectangle
    // above holeY. It keeps the body to the water's edge.
    EllipsePath(cr, box.w / 2, holeY - 40, 40, 40 + 2);
    cairo_rectangle(cr, 0, 0, box.w, holeY);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Fully out, the head's top stands 44 px above the hole; at out 0.25 it stands only 11 px
    // above.
    const double top = holeY - 44 * out;
    const double cx = box.w / 2 + 2;
    cairo_move_to(cr, cx - 16, holeY + 4);
    cairo_curve_to(cr, cx - 18, top + 20, cx - 10, top, cx + 2, top);
    cairo_curve_to(cr, cx + 14, top, cx + 18, top + 18, cx + 16, holeY + 4);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(Hex(0x8aa2b8), 2.5), top, holeY);
    EllipsePath(cr, cx + 8, top + 16, 9, 7);
    PaintPath(cr, MakeLook(Hex(0xc9d6e2), 1.8), top + 9, top + 23);
    EllipsePath(cr, cx + 12, top + 12, 2.5, 2);
    SetColour(cr, kInk);
    cairo_fill(cr);
    // Eyes on either side of the centre and two whiskers fanning from the muzzle. The whiskers are
    // stroked together after the loop.
    for (int s = -1; s <= 1; s += 2) {
        EllipsePath(cr, cx + s * 5, top + 8, 2.4, 3);
        SetColour(cr, kInk);
        cairo_fill(cr);
        cairo_move_to(cr, cx + 10, top + 17 + s * 2);
        cairo_line_to(cr, cx + 20, top + 15 + s * 4);
    }
    StrokePath(cr, kInk, 1);
    cairo_restore(cr);
    // The water ring over the body's base.
    EllipsePath(cr, box.w / 2, holeY + 2, 22, 4);
    StrokePath(cr, Alpha(kWhite, 0.8), 1.8);
}

// ---- the frog ----

void Frog(cairo_t* cr, Box box, Act act, int f) {
    const double t = f / 10.0;
    const double ground = box.h - 4;
    // hop lifts the frog, crouch squashes and lowers it, sac swells the throat, and tongue is the
    // tongue's reach from 0 to 1.
    double hop = 0, crouch = 0, sac = 0, tongue = 0;
    bool mouth = false;
    if (act == Act::Walk) {
        // Crouch, leap, land.
        if (f < 3) crouch = f / 3.0;
        else if (f < 8) hop = std::sin((f - 3) / 5.0 * M_PI) * 22;
        else crouch = (10 - f) / 4.0;
    } else if (act == Act::WindUp) {
        // The sac swells from 0 to 1 over cells 0 to 6. At cell 7, where the shot leaves, it drops
        // to 0.2 and the mouth opens.
        sac = f < 7 ? f / 6.0 : 0.2;
        mouth = f >= 7;
        crouch = f < 7 ? 0.3 : 0;
    } else {
        // Strike: the tongue shoots out and back on a half sine, reaching its full 40 px at cell
        // 5.
        tongue = std::sin(t * M_PI);
        mouth = tongue > 0.1;
    }
    // Drawn for a smaller box and scaled up around the feet.
    cairo_save(cr);
    // Scaling 1.25 around (0.45 w, ground), between two opposite translations, keeps the feet on
    // the ground line while everything else grows.
    cairo_translate(cr, box.w * 0.45, ground);
    cairo_scale(cr, 1.25, 1.25);
    cairo_translate(cr, -box.w * 0.45, -ground);
    // Crouching lowers the body 5 px per unit and hopping raises it. The shadow shrinks by 0.4 px
    // for each pixel of hop.
    const double cx = box.w * 0.45, cy = ground - 20 - hop + crouch * 5;
    GroundShadow(cr, cx, ground + 2, 28 - hop * 0.4, 4);
    // Back leg folded, front leg.
    EllipsePath(cr, cx - 16, cy + 10, 15, 11);
    PaintPath(cr, MakeLook(Hex(0x4fae3a), 2.2), cy, cy + 21);
    EllipsePath(cr, cx - 6, ground - 1 - hop, 12, 4);
    PaintPath(cr, MakeLook(Hex(0x3f9a2f), 2), ground - 5, ground + 3);
    // Body.
    EllipsePath(cr, cx, cy, 28, 20 - crouch * 3);
    PaintPath(cr, MakeLook(Hex(0x62c24a), 2.5), cy - 20, cy + 20);
    EllipsePath(cr, cx + 6, cy + 8, 18, 10);
    SetColour(cr, Hex(0xe8f5b0));
    cairo_fill(cr);
    for (const Pt& s : std::vector<Pt>{{-14, -10}, {-4, -14}, {-18, 2}}) {
        EllipsePath(cr, cx + s.x, cy + s.y, 3.5, 2.5);
    }
    SetColour(cr, Hex(0x3f9a2f));
    cairo_fill(cr);
    // Throat sac.
    if (sac > 0) {
        EllipsePath(cr, cx + 20, cy + 8, 8 + sac * 10, 6 + sac * 8);
        PaintPath(cr, Look{Hex(0xfff6c0), Hex(0xffd27a), kInk, 2}, cy, cy + 22);
    }
    EllipsePath(cr, cx + 16, ground - 1 - hop, 8, 3.5);
    PaintPath(cr, MakeLook(Hex(0x3f9a2f), 1.8), ground - 4, ground + 2);
    // Eyes on top.
    for (int s = 0; s < 2; ++s) {
        const double ex = cx + 8 + s * 11, ey = cy - 18;
        EllipsePath(cr, ex, ey, 7.5, 7.5);
        PaintPath(cr, MakeLook(Hex(0x62c24a), 2), ey - 7, ey + 7);
        EllipsePath(cr, ex + 1, ey, 5, 5);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        EllipsePath(cr, ex + 2, ey, 2.6, 3.2);
        SetColour(cr, kInk);
        cairo_fill(cr);
    }
    // Mouth.
    if (mouth) {
        PolygonPath(cr, {{cx + 12, cy + 1}, {cx + 30, cy - 2}, {cx + 28, cy + 8}});
        PaintPath(cr, MakeLook(Hex(0x9a2a3a), 1.8), cy - 2, cy + 8);
    } else {
        cairo_move_to(cr, cx + 10, cy + 2);
        cairo_curve_to(cr, cx + 18, cy + 5, cx + 24, cy + 3, cx + 28, cy - 1);
        StrokePath(cr, kInk, 1.8);
    }
    // The tongue is drawn only past 0.1 of its reach: an ink stroke, then a pink one, with a round
    // tip at its end.
    if (tongue > 0.1) {
        const double len = 40 * tongue;
        cairo_move_to(cr, cx + 26, cy + 3);
        cairo_line_to(cr, cx + 26 + len, cy + 3 - len * 0.1);
        StrokePath(cr, kInk, 6);
        cairo_move_to(cr, cx + 26, cy + 3);
        cairo_line_to(cr, cx + 26 + len, cy + 3 - len * 0.1);
        StrokePath(cr, Hex(0xff6a8a), 3.5);
        EllipsePath(cr, cx + 26 + len, cy + 3 - len * 0.1, 4.5, 4.5);
        PaintPath(cr, MakeLook(Hex(0xff6a8a), 1.6), cy - 2, cy + 8);
    }
    cairo_restore(cr);
}

// ---- the penguin ----

void Penguin(cairo_t* cr, Box box, Act act, int f) {
    const double t = f / 10.0;
    const double ground = box.h - 3;
    // Hide is the belly slide: a flat body with the head forward and snow puffs left behind, which
    // drift back 5.4 px over the strip. It returns before the standing pose.
    if (act == Act::Hide) {
        // Sliding on its belly.
        const double cy = ground - 12;
        GroundShadow(cr, box.w / 2, ground, 30, 3);
        cairo_save(cr);
        cairo_translate(cr, box.w / 2, cy);
        EllipsePath(cr, 0, 0, 30, 12);
        PaintPath(cr, MakeLook(Hex(0x2a3450), 2.5), -12, 12);
        EllipsePath(cr, 2, 4, 24, 7);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        EllipsePath(cr, 22, -4, 10, 9);
        PaintPath(cr, MakeLook(Hex(0x2a3450), 2.2), -13, 5);
        PolygonPath(cr, {{30, -5}, {38, -2}, {30, 0}});
        PaintPath(cr, MakeLook(Hex(0xff9a2a), 1.4), -5, 0);
        EllipsePath(cr, 26, -7, 2, 2.2);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) {
            EllipsePath(cr, 10 - i * 6 - t * 6, ground - 4 - i * 2, 3, 2.5);
        }
        SetColour(cr, Hex(0xffffff, 0.9));
        cairo_fill(cr);
        return;
    }
    // The whole penguin rocks ±0.12 rad around its feet once per strip. step lifts the foot on the
    // side that matches its sign, by up to 3 px.
    const double waddle = 0.12 * std::sin(t * kTau);
    const double step = std::sin(t * kTau);
    cairo_save(cr);
    cairo_translate(cr, box.w / 2, ground);
    cairo_rotate(cr, waddle);
    GroundShadow(cr, 0, 1, 18, 3);
    for (int s = -1; s <= 1; s += 2) {
        EllipsePath(cr, s * 7 + 3, -2 - std::max(0.0, s * step) * 3, 7, 3.5);
        PaintPath(cr, MakeLook(Hex(0xff9a2a), 1.6), -6, 2);
    }
    EllipsePath(cr, 0, -26, 18, 25);
    PaintPath(cr, MakeLook(Hex(0x2a3450), 2.5), -51, -1);
    EllipsePath(cr, 4, -22, 12, 18);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    // Flipper.
    cairo_save(cr);
    cairo_translate(cr, -6, -30);
    // The flipper swings between 0.1 and 0.7 rad in time with the steps.
    cairo_rotate(cr, 0.4 + 0.3 * step);
    EllipsePath(cr, 0, 10, 5, 12);
    PaintPath(cr, MakeLook(Hex(0x1f2840), 2), -2, 22);
    cairo_restore(cr);
    // Face.
    EllipsePath(cr, 8, -40, 2.4, 3);
    SetColour(cr, kInk);
    cairo_fill(cr);
    EllipsePath(cr, 8.6, -41, 0.9, 1);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    PolygonPath(cr, {{12, -38}, {22, -35}, {12, -32}});
    PaintPath(cr, MakeLook(Hex(0xff9a2a), 1.5), -38, -32);
    Glow(cr, 10, -32, 4, Hex(0xff8a8a, 0.6));
    // A little red scarf.
    cairo_move_to(cr, -14, -29);
    cairo_curve_to(cr, -4, -25, 8, -25, 16, -30);
    StrokePath(cr, kInk, 6);
    cairo_move_to(cr, -14, -29);
    cairo_curve_to(cr, -4, -25, 8, -25, 16, -30);
    StrokePath(cr, Hex(0xe2392f), 3.5);
    cairo_restore(cr);
}

// ---- humanoid attackers and the knight, on the rig ----

RigLook EnemyRig(const std::string& theme, bool brute) {
    // The castle brute is an armoured knight with bulk 1.35, any other castle rig is an imp, and
    // any other theme gets a yeti with bulk 1.5. Satchel, cap and stripes are off for all of them.
    // Of the callers here, only the ice attacker reaches the yeti.
    RigLook l;
    l.satchelOn = false;
    l.capOn = false;
    l.stripes = false;
    if (theme == "castle" && brute) {
        l.head = HeadStyle::Knight;
        l.shirt = Hex(0xb3b6c6);
        l.trousers = Hex(0x7d8092);
        l.shoes = Hex(0x5d6073);
        l.skin = Hex(0xb3b6c6);
        l.scarf = Hex(0xc8283a);
        l.scarfOn = false;
        l.bulk = 1.35;
    } else if (theme == "castle") {
        l.head = HeadStyle::Imp;
        l.skin = Hex(0xe0604a);
        l.shirt = Hex(0x6b4d8a);
        l.trousers = Hex(0x4a3566);
        l.shoes = Hex(0x3a2a1a);
        l.scarf = Hex(0xffd23f);
        l.glow = Hex(0xff8a2a);
    } else {
        l.head = HeadStyle::Yeti;
        l.skin = Hex(0xeef6fc);
        l.shirt = Hex(0xeef6fc);
        l.trousers = Hex(0xdce8f2);
        l.shoes = Hex(0x8aa8c4);
        l.scarf = Hex(0x27c7d4);
        l.scarfOn = false;
        l.bulk = 1.5;
    }
    return l;
}

// Legs swing ±28 in opposition, and each foot lifts up to 46 (6 + 40) in the half of the cycle
// where its cosine term is positive. Arms swing against the legs. hipY is set last because
// GroundedHipY reads the finished pose.
Pose RigWalk(int f) {
    const double t = kTau * f / 10.0;
    Pose p;
    p.lean = 6;
    p.legNear = {28 * std::sin(t), 6 + 40 * std::max(0.0, std::cos(t))};
    p.legFar = {-28 * std::sin(t), 6 + 40 * std::max(0.0, -std::cos(t))};
    p.armNear = {-30 * std::sin(t), 30};
    p.armFar = {30 * std::sin(t), 30};
    p.hipY = GroundedHipY(p);
    return p;
}

void RigEnemy(cairo_t* cr, Box box, const std::string& theme, bool brute, Act act, int f) {
    // The brute rig is scaled 1.75 and the attacker 1.2. The brute holds a sword, a castle
    // attacker a staff, and any other attacker a snowball.
    RigLook look = EnemyRig(theme, brute);
    look.scale = brute ? 1.75 : 1.2;
    const Prop prop = brute ? Prop::Sword : theme == "castle" ? Prop::Staff : Prop::Snowball;
    Pose p;
    const double t = f / 10.0;
    switch (act) {
        case Act::WindUp: {
            // Gathering up to cell 7, where the shot leaves (or the blow falls), then recoil.
            const double k = f < 7 ? f / 6.0 : 1.0;
            p.legNear = {20, 10};
            p.legFar = {-18, 14};
            p.face = Face::Effort;
            // k ramps from 0 to 1 over cells 0 to 6; at cell 3 k is 0.5 and the arm is drawn back
            // to -110.
            if (f < 7) {
                p.armNear = {-60 - 100 * k, 40};
                p.lean = -8 * k;
                p.prop = prop;
            } else {
                p.armNear = {90, 0};
                p.lean = 12;
                // A snowball has left the hand; a staff or a sword stays in it.
                p.prop = prop == Prop::Snowball ? Prop::None : prop;
            }
            p.armFar = {30, 30};
            p.hipY = GroundedHipY(p);
            break;
        }
        case Act::Strike: {
            // k rises and falls on a half sine, peaking at cell 5. The brute's arm sweeps from 150
            // down to 51 by cell 9 as it leans in. An attacker raises both arms to 150 and jumps
            // 10 k above its grounded height.
            const double k = std::sin(t * M_PI);
            p.legNear = {30 * k, 20};
            p.legFar = {-20 * k, 20};
            if (brute) {
                p.armNear = {150 - 110 * t, 10};
                p.lean = 14 * k;
            } else {
                p.armNear = {150, -20};
                p.armFar = {150, -20};
            }
            p.prop = prop;
            p.hipY = GroundedHipY(p) - (brute ? 0 : 10 * k);
            break;
        }
        default:
            p = RigWalk(f);
            p.prop = prop;
            break;
    }
    // The staff flares only in cell 7 of the castle attacker's wind-up.
    if (theme == "castle" && !brute && prop == Prop::Staff && act == Act::WindUp && f == 7) {
        Glow(cr, box.w * 0.75, box.h * 0.45, 16, Hex(0xffb545, 0.8));
    }
    // p.x 30 is the middle of the rig's 60 px box. With the translate below, a 100 px attacker
    // cell shifts the rig by (20, 19).
    p.x = 30;
    p.farShield = brute;
    cairo_save(cr);
    // The rig stands on y 80 of a 60 x 80 box; put that on the cell's floor, centred.
    cairo_translate(cr, box.w / 2 - 30, box.h - 81);
    DrawRig(cr, p, look);
    cairo_restore(cr);
    // The brute's blade trail shows in strike cells 3 to 7: an arc of 1.6 rad at 0.42 of the cell
    // width, 63 px in a 150 px cell.
    if (brute && act == Act::Strike && f >= 3 && f <= 7) {
        cairo_arc(cr, box.w / 2, box.h * 0.55, box.w * 0.42, -1.2, 0.4);
        StrokePath(cr, Alpha(kWhite, 0.8), 3);
    }
}

// ---- dispatch ----

void DrawCreature(cairo_t* cr, const Piece& piece, Box box, Act act, int f) {
    // Chooses the drawing by the piece's part and theme. Within each part, the last branch takes
    // any theme that is not forest or castle. An unknown part throws with the entry's name.
    const std::string& th = piece.theme;
    const std::string& part = piece.part;
    if (part == "enemy.walker") {
        if (th == "forest") {
            // The hedgehog rolled into a spiky ball, 22 px above the cell bottom, that turns once
            // per strip.
            if (act == Act::Hide) {
                // Rolled into a ball.
                cairo_save(cr);
                cairo_translate(cr, box.w / 2, box.h - 22);
                cairo_rotate(cr, f * kTau / 10);
                StarPath(cr, 0, 0, 14, 21, 14, 0);
                PaintPath(cr, MakeLook(Hex(0x7a4a2a), 2), -21, 21);
                EllipsePath(cr, 0, 0, 13, 13);
                PaintPath(cr, MakeLook(Hex(0xe8c08a), 2), -13, 13);
                EllipsePath(cr, 5, -2, 2.5, 2.5);
                SetColour(cr, kInk);
                cairo_fill(cr);
                cairo_restore(cr);
                return;
            }
            // Every act other than Hide lands here and walks one gait cycle per strip.
            QuadPose p;
            p.phase = f * kTau / 10;
            p.stride = 30;
            Quad(cr, box, Hedgehog(), p);
        } else if (th == "castle") {
            if (act == Act::Hide) {
                // Under its helmet, only the tail showing.
                const double g = box.h - 3;
                cairo_move_to(cr, box.w / 2 - 14, g - 4);
                cairo_curve_to(cr, box.w / 2 - 26, g - 10 + 3 * std::sin(f * kTau / 10),
                               box.w / 2 - 32, g, box.w / 2 - 38, g - 8);
                StrokePath(cr, kInk, 5);
                cairo_move_to(cr, box.w / 2 - 14, g - 4);
                cairo_curve_to(cr, box.w / 2 - 26, g - 10 + 3 * std::sin(f * kTau / 10),
                               box.w / 2 - 32, g, box.w / 2 - 38, g - 8);
                StrokePath(cr, Hex(0xf2a0a8), 2.5);
                cairo_new_path(cr);
                cairo_arc(cr, box.w / 2, g, 20, M_PI, 2 * M_PI);
                cairo_close_path(cr);
                PaintPath(cr, MakeLook(Hex(0xb3b6c6), 2.5), g - 20, g);
                EllipsePath(cr, box.w / 2 + 6, g - 4, 2, 1.5 + std::fabs(std::sin(f * kTau / 10)));
                SetColour(cr, Hex(0xfff36a));
                cairo_fill(cr);
                return;
            }
            QuadPose p;
            p.phase = f * kTau / 10;
            p.stride = 32;
            Quad(cr, box, Rat(), p);
        } else {
            // The penguin picks its own pose for every act.
            Penguin(cr, box, act, f);
        }
        return;
    }
    if (part == "enemy.flyer") {
        Flyer(cr, box,
              th == "forest"   ? FlyerKind::Wasp
              : th == "castle" ? FlyerKind::Bat
                               : FlyerKind::Owl,
              act, f);
        return;
    }
    if (part == "enemy.hider") {
        if (th == "forest") MushroomCreature(cr, box, piece.pal, act, f);
        else if (th == "castle") Ghost(cr, box, act, f);
        else Seal(cr, box, act, f);
        return;
    }
    if (part == "enemy.attacker") {
        // The frog in the forest; the other themes use the rig.
        if (th == "forest") Frog(cr, box, act, f);
        else RigEnemy(cr, box, th, false, act, f);
        return;
    }
    if (part == "enemy.brute.left" || part == "enemy.brute.right") {
        // Both sheets, left and right, get the same drawing; PaintEnemy mirrors the left one.
        if (th == "forest") QuadBrute(cr, box, Boar(), act, f);
        else if (th == "ice") QuadBrute(cr, box, PolarBear(), act, f);
        else RigEnemy(cr, box, th, true, act, f);
        return;
    }
    throw std::runtime_error("no creature for " + std::string(piece.entry->name));
}

}  // namespace

// Splits a cell into strip = cell / stripLength and frame f = cell % stripLength, picks the act
// and facing that strip stands for, and draws. For a walker with 10-cell strips, cell 23 is strip
// 2, frame 3: hidden, facing right. For an attacker, cell 41 is strip 4, phase 1: winding up to
// the right.
void PaintEnemy(cairo_t* cr, const Piece& piece, int cell) {
    const TextureEntry& e = *piece.entry;
    const Box box{double(e.cellW), double(e.cellH)};
    const int strip = cell / e.stripLength;
    const int f = cell % e.stripLength;
    Act act = Act::Walk;
    bool left = false;
    switch (e.kind) {
        case TextureKind::Walker:
        case TextureKind::Flyer:
            // Left, right, and hidden while moving right.
            left = strip == 0;
            act = strip == 2 ? Act::Hide : Act::Walk;
            break;
        case TextureKind::Hider:
            // Out (facing left), hidden, hidden facing right.
            left = strip < 2;
            act = strip == 0 ? Act::Emerge : Act::Hide;
            break;
        case TextureKind::Attacker: {
            // Strips 0 to 2 face left and strips 3 to 5 face right. strip mod 3 gives walk,
            // wind-up and strike.
            left = strip < 3;
            const int phase = strip % 3;
            act = phase == 0 ? Act::Walk : phase == 1 ? Act::WindUp : Act::Strike;
            break;
        }
        case TextureKind::TwoSheetEnemy:
            // The sheet decides the facing, with id 400 facing left. Its strips are walk, wind-up
            // and strike.
            left = e.id == 400;
            act = strip == 0 ? Act::Walk : strip == 1 ? Act::WindUp : Act::Strike;
            break;
        default:
            // Only the five enemy kinds have strip layouts here; any other kind throws.
            throw std::runtime_error("not an enemy: " + std::string(e.name));
    }
    cairo_save(cr);
    // The art faces right, so left strips are drawn through a horizontal mirror of the cell. The
    // save and restore keep the mirror from reaching the next cell.
    if (left) MirrorX(cr, box.w);
    DrawCreature(cr, piece, box, act, f);
    cairo_restore(cr);
}

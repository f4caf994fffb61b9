/*
 * Draws one cartoon figure from a Pose (joint angles, view, face, prop) and a RigLook (colours and
 * head style) using the Paint kit. BodyJoints turns the pose into hip, neck, shoulder and head
 * points, and Along chains thigh to shin and upper arm to forearm from those points. DrawRig then
 * paints the parts back to front, so nearer pieces overlap farther ones. Side views are always
 * drawn facing right, and the helpers take a sign or facing of ±1 for the mirrored limbs of front
 * and back views. GroundedHipY lets a caller place the hip so that the lower foot stands on the
 * ground line.
 */
#include "Rig.h"

#include <algorithm>
#include <cmath>

namespace {

// Segment lengths and head radius, in pixels of the unscaled figure. The arm and leg helpers and
// GroundedHipY all derive joint positions from them, so changing one moves hands, feet and the
// grounded hip height.
constexpr double kThigh = 11;
constexpr double kShin = 11;
constexpr double kTorso = 16;
constexpr double kUpperArm = 8.5;
constexpr double kForearm = 8;
constexpr double kHeadR = 10.5;

double Rad(double deg) { return deg * M_PI / 180.0; }

// The direction of a limb hanging at `deg` from straight down; `sign` is +1 when positive
// angles point to the right of the picture.
Pt Along(const Pt& from, double deg, double length, double sign) {
    // Angle 0 points straight down because y grows downward. Along({0,0}, 0, 11, 1) gives (0, 11),
    // and 90 degrees with sign 1 gives (11, 0). The sign only flips the horizontal part.
    return {from.x + std::sin(Rad(deg)) * length * sign, from.y + std::cos(Rad(deg)) * length};
}

struct Joints {
    Pt hip, neck, shoulder, head;
};

// The torso leans only in the side view. The neck lies kTorso*squash above the hip along the lean,
// the shoulder 3.5 back down from the neck, and the head centre 8.5 beyond it. With lean 0, squash
// 1 and hipY 50, that puts the neck at y 34, the shoulder at 37.5 and the head at 25.5.
Joints BodyJoints(const Pose& p, double sign) {
    Joints j;
    j.hip = {p.x, p.hipY};
    const double t = Rad(p.view == View::Side ? p.lean : 0);
    const double len = kTorso * p.squash;
    j.neck = {j.hip.x + std::sin(t) * len * sign, j.hip.y - std::cos(t) * len};
    j.shoulder = {j.neck.x - std::sin(t) * 3.5 * sign, j.neck.y + std::cos(t) * 3.5};
    j.head = {j.neck.x + std::sin(t) * 8.5 * sign, j.neck.y - std::cos(t) * 8.5};
    return j;
}

void DrawLeg(cairo_t* cr, const Pt& hip, const Limb2& leg, double sign, const RigLook& look,
             double footDir) {
    // The shin angle is swing minus bend, so a positive bend folds the shin back behind the thigh.
    // GroundedHipY uses the same formula and must stay in step with it.
    const Pt knee = Along(hip, leg.swing, kThigh, sign);
    const Pt ankle = Along(knee, leg.swing - leg.bend, kShin, sign);
    BentLimb(cr, hip, knee, ankle, 8, 7, 6.5, look.trousers, 2);
    // The shoe points along the facing, flattened when the shin is steep.
    const double shinAngle = leg.swing - leg.bend;
    cairo_save(cr);
    // A footDir of 0 (front and back views) leaves the shoe unrotated, centred under the ankle and
    // narrower (rx 3.8), as if seen end on. A footDir of ±1 pushes the shoe 2.2 forward and tilts
    // it by 60 percent of the shin angle.
    cairo_translate(cr, ankle.x + 2.2 * footDir, ankle.y + 1.2);
    cairo_rotate(cr, Rad(-shinAngle * 0.6) * (footDir == 0 ? 0 : footDir));
    const double rx = footDir == 0 ? 3.8 : 5.2;
    EllipsePath(cr, 0, 0, rx, 3.0);
    PaintPath(cr, MakeLook(look.shoes, 2), -3, 3);
    Gloss(cr, -1, -1.2, rx * 0.5, 1.1, 0.35);
    cairo_restore(cr);
}

void DrawArm(cairo_t* cr, const Pt& shoulder, const Limb2& arm, double sign, const RigLook& look,
             Prop prop, double facing) {
    // Unlike the leg, the forearm adds bend to swing, so the elbow bends the other way from the
    // knee.
    const Pt elbow = Along(shoulder, arm.swing, kUpperArm, sign);
    const Pt hand = Along(elbow, arm.swing + arm.bend, kForearm, sign);
    // Bare arm with a short striped sleeve, so the arm reads against the striped chest.
    const Pt sleeveEnd = Along(shoulder, arm.swing, kUpperArm * 0.55, sign);
    // The bare arm goes first, and the sleeve is painted over the first 55 percent of the upper
    // arm.
    BentLimb(cr, shoulder, elbow, hand, 5.4, 5.0, 4.6, look.skin, 2);
    Limb(cr, shoulder.x, shoulder.y, sleeveEnd.x, sleeveEnd.y, 7.2, 6.6, look.shirt, 2);
    if (look.stripes) {
        // One band across the sleeve, like the stripes of the shirt.
        cairo_save(cr);
        // Clipping to a capsule along the sleeve keeps the ends of the band inside the sleeve.
        CapsulePath(cr, shoulder.x, shoulder.y, sleeveEnd.x, sleeveEnd.y, 2.6, 2.3);
        cairo_clip(cr);
        // The band sits 32 percent of the way down the upper arm. (px, py) is the arm direction
        // (sin a·sign, cos a) turned a quarter turn and scaled to 5, which gives a 10-pixel line
        // across the sleeve before the clip.
        const Pt band = Along(shoulder, arm.swing, kUpperArm * 0.32, sign);
        const double a = Rad(arm.swing);
        const double px = std::cos(a) * sign * 5, py = -std::sin(a) * 5;
        cairo_move_to(cr, band.x - px, band.y - py);
        cairo_line_to(cr, band.x + px, band.y + py);
        StrokePath(cr, look.stripe, 1.8);
        cairo_restore(cr);
    }
    // Each prop is painted after the arm and before the hand, so the hand disc drawn last covers
    // the grip.
    if (prop == Prop::Shell)
        DrawShell(cr, hand.x + 1.5 * facing, hand.y - 2, 8, 0.3, Hex(0xffb27a));
    if (prop == Prop::Spyglass) {
        // Held to the eye: runs from the hand forward and up.
        cairo_save(cr);
        cairo_translate(cr, hand.x, hand.y);
        // 200 degrees is the -20 degree tilt mirrored for a left-facing arm, so the glass still
        // points forward and up.
        cairo_rotate(cr, facing > 0 ? Rad(-20) : Rad(200));
        RoundRectPath(cr, -2, -3, 16, 6, 2);
        PaintPath(cr, MakeLook(Hex(0xc8922e), 1.6), -3, 3);
        RoundRectPath(cr, 10, -3.6, 6, 7.2, 1.5);
        PaintPath(cr, MakeLook(Hex(0x6b4a2a), 1.6), -4, 4);
        cairo_restore(cr);
    }
    if (prop == Prop::Staff) {
        // Held upright, its glowing tip above the hand.
        cairo_move_to(cr, hand.x - 4 * facing, hand.y + 10);
        cairo_line_to(cr, hand.x + 10 * facing, hand.y - 20);
        StrokePath(cr, kInk, 5);
        cairo_move_to(cr, hand.x - 4 * facing, hand.y + 10);
        cairo_line_to(cr, hand.x + 10 * facing, hand.y - 20);
        StrokePath(cr, Hex(0x8b5a2b), 2.6);
        // The glow and the orb share a tip point 11 forward of and 23 above the hand, just past
        // the end of the shaft at (10, -20).
        Glow(cr, hand.x + 11 * facing, hand.y - 23, 9, Alpha(look.glow, 0.8));
        EllipsePath(cr, hand.x + 11 * facing, hand.y - 23, 4, 4);
        PaintPath(cr, Look{Shade(look.glow, 0.6), look.glow, kInk, 1.5}, hand.y - 29, hand.y - 21);
    }
    if (prop == Prop::Sword) {
        // The blade continues the forearm.
        const double a = Rad(arm.swing + arm.bend);
        // (dx, dy) is the forearm's unit direction, as in Along. The blade runs from 3 to 26
        // pixels past the hand, and the guard is a 12-pixel bar across it; both are stroked twice
        // to get an outline.
        const double dx = std::sin(a) * sign, dy = std::cos(a);
        const Pt tip = {hand.x + dx * 26, hand.y + dy * 26};
        cairo_move_to(cr, hand.x + dx * 3, hand.y + dy * 3);
        cairo_line_to(cr, tip.x, tip.y);
        StrokePath(cr, kInk, 6.5);
        cairo_move_to(cr, hand.x + dx * 3, hand.y + dy * 3);
        cairo_line_to(cr, tip.x, tip.y);
        StrokePath(cr, Hex(0xe6ebf5), 3.5);
        cairo_move_to(cr, hand.x - dy * 6, hand.y + dx * 6);
        cairo_line_to(cr, hand.x + dy * 6, hand.y - dx * 6);
        StrokePath(cr, kInk, 4.5);
        cairo_move_to(cr, hand.x - dy * 6, hand.y + dx * 6);
        cairo_line_to(cr, hand.x + dy * 6, hand.y - dx * 6);
        StrokePath(cr, Hex(0xffd23f), 2.2);
    }
    if (prop == Prop::Snowball) {
        EllipsePath(cr, hand.x + 2 * facing, hand.y - 3, 5, 5);
        // keepPath leaves the circle in place for the outline stroke. The radial light is centred
        // above the ball's centre, so the top reads brightest.
        FillRadial(cr, kWhite, Hex(0xa9d8f2), hand.x, hand.y - 5, 7, true);
        StrokePath(cr, kInk, 1.6);
    }
    if (prop == Prop::CapInHand) {
        EllipsePath(cr, hand.x, hand.y - 3, 7, 4.5);
        PaintPath(cr, MakeLook(look.cap, 2), hand.y - 8, hand.y + 2);
        cairo_rectangle(cr, hand.x - 6.5, hand.y - 1.5, 13, 2);
        SetColour(cr, look.capBand);
        cairo_fill(cr);
    }
    // The hand is painted last so it sits over the arm and over any prop grip.
    EllipsePath(cr, hand.x, hand.y, 3.1, 3.1);
    PaintPath(cr, MakeLook(look.skin, 1.8), hand.y - 3, hand.y + 3);
}

void DrawTorso(cairo_t* cr, const Pose& p, const Joints& j, double sign, const RigLook& look) {
    const bool side = p.view == View::Side;
    // Widths scale with bulk, and the side view is narrower. The shape below is a six-point
    // outline running from the hip line (y 0) up to -len, with the top corners cut in by 2 pixels.
    const double wHip = (side ? 14 : 17) * look.bulk;
    const double wTop = (side ? 15 : 20) * look.bulk;
    const double len = kTorso * p.squash + 1;
    cairo_save(cr);
    // The torso is shifted 2 below the hip and made one pixel longer than kTorso*squash, so the
    // body covers the tops of the thighs.
    cairo_translate(cr, j.hip.x, j.hip.y + 2);
    if (side) cairo_rotate(cr, Rad(p.lean) * sign);
    std::vector<Pt> shape = {{-wHip / 2, 0}, {wHip / 2, 0}, {wTop / 2, -len + 3},
                             {wTop / 2 - 2, -len}, {-wTop / 2 + 2, -len}, {-wTop / 2, -len + 3}};
    // The Yeti body is twelve 4.5-radius puffs ringed around an ellipse, plus the ellipse itself,
    // painted as one outlined union. It has no stripes or trousers, and the state saved above must
    // be restored before the early return.
    if (look.head == HeadStyle::Yeti) {
        // Fur: a fluffy outline around the body.
        cairo_new_path(cr);
        for (int i = 0; i < 12; ++i) {
            const double a = i * 2 * M_PI / 12;
            EllipsePath(cr, std::cos(a) * wTop * 0.5, -len / 2 + std::sin(a) * len * 0.55, 4.5,
                        4.5);
        }
        EllipsePath(cr, 0, -len / 2, wTop * 0.5, len * 0.55);
        PaintUnion(cr, Look{Shade(look.shirt, 0.1), Shade(look.shirt, -0.12), kInk, 2}, -len, 0);
        cairo_restore(cr);
        return;
    }
    PolygonPath(cr, shape);
    FillVertical(cr, Shade(look.shirt, 0.1), Shade(look.shirt, -0.12), -len, 0, true);
    cairo_save(cr);
    // The clip keeps the stripes and the trouser band inside the torso shape.
    cairo_clip_preserve(cr);
    if (look.stripes) {
        SetColour(cr, look.stripe);
        // Stripes start 4.5 below the top and repeat every 4.2 pixels while above -2. With len 17
        // they fall at y -12.5, -8.3 and -4.1, and the trouser band then covers the lowest one.
        for (double y = -len + 4.5; y < -2; y += 4.2) {
            cairo_rectangle(cr, -wTop, y, wTop * 2, 1.9);
        }
        cairo_fill(cr);
    }
    // Trousers reach up to the waist.
    cairo_rectangle(cr, -wTop, -4.5, wTop * 2, 6);
    SetColour(cr, look.trousers);
    cairo_fill(cr);
    // A darker 1.2-pixel strip along the top of the trousers reads as a belt.
    cairo_rectangle(cr, -wTop, -4.8, wTop * 2, 1.2);
    SetColour(cr, Shade(look.trousers, -0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    StrokePath(cr, kInk, 2);
    cairo_restore(cr);
}

// The red neckerchief under the chin, drawn over the collar and the head's lower edge.
void DrawScarf(cairo_t* cr, const Pose& p, const Joints& j, double sign, const RigLook& look) {
    if (!look.scarfOn) return;
    cairo_save(cr);
    cairo_translate(cr, j.neck.x, j.neck.y + 1.5);
    // In the side view the knot hangs forward (towards positive x) and turns with the torso's
    // lean.
    if (p.view == View::Side) {
        cairo_rotate(cr, Rad(p.lean) * sign);
        PolygonPath(cr, {{-2, -1}, {6.5, -0.5}, {5, 3}, {6, 8}, {1.5, 3}});
    } else if (p.view == View::Front) {
        PolygonPath(cr, {{-6, -1}, {6, -1}, {2, 3}, {0, 8}, {-2, 3}});
    } else {
        // Back views draw no scarf, so the saved state is restored before returning.
        cairo_restore(cr);
        return;
    }
    PaintPath(cr, MakeLook(look.scarf, 1.6), -1, 8);
    cairo_restore(cr);
}

void DrawSatchel(cairo_t* cr, const Pose& p, const Joints& j, double sign, const RigLook& look,
                 bool strapOnly) {
    if (!look.satchelOn) return;
    const bool side = p.view == View::Side;
    // The strap runs from the near shoulder across the chest to the bag at the back hip.
    const Pt bag = side ? Pt{j.hip.x - 6.5 * sign, j.hip.y - 1}
                        : Pt{j.hip.x + (p.view == View::Front ? 8.5 : -8.5), j.hip.y - 1};
    // The bag sits 6.5 behind the hip in the side view. In the front and back views it sits on
    // opposite sides (+8.5 and -8.5) because the figure is seen from behind. With strapOnly, the
    // call draws just the strap as an ink line under a shaded line, so DrawRig can place the strap
    // and the bag at different depths.
    if (strapOnly) {
        const Pt from = side
                            ? Pt{j.shoulder.x + 3 * sign, j.shoulder.y - 1}
                            : Pt{j.shoulder.x - 6 * (p.view == View::Front ? 1 : -1), j.shoulder.y};
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, bag.x, bag.y - 2);
        StrokePath(cr, kInk, 3.6);
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, bag.x, bag.y - 2);
        StrokePath(cr, Shade(look.satchel, -0.15), 2);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, bag.x, bag.y);
    // satchelSwing is in degrees and turns the bag about the point just below the strap's end.
    cairo_rotate(cr, Rad(p.satchelSwing));
    RoundRectPath(cr, -5.5, -3, 11, 9.5, 2.5);
    PaintPath(cr, MakeLook(look.satchel, 2), -3, 6.5);
    // Flap with a tiny shell badge.
    RoundRectPath(cr, -5.5, -3, 11, 4.5, 2);
    PaintPath(cr, MakeLook(Shade(look.satchel, -0.12), 1.5), -3, 1.5);
    EllipsePath(cr, 0, 1.6, 1.6, 1.4);
    SetColour(cr, Hex(0xffd9a0));
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawEye(cairo_t* cr, double x, double y, double size, Face face) {
    // Closed and yawning eyes are a downward-bowed stroke and dizzy eyes are an X. Every other
    // face gets a filled ink oval with a white glint at the upper right, taller when surprised.
    if (face == Face::Closed || face == Face::Yawn) {
        cairo_move_to(cr, x - 2 * size, y);
        cairo_curve_to(cr, x - size, y + 1.4 * size, x + size, y + 1.4 * size, x + 2 * size, y);
        StrokePath(cr, kInk, 1.4);
        return;
    }
    if (face == Face::Dizzy) {
        const double s = 1.8 * size;
        cairo_move_to(cr, x - s, y - s);
        cairo_line_to(cr, x + s, y + s);
        cairo_move_to(cr, x + s, y - s);
        cairo_line_to(cr, x - s, y + s);
        StrokePath(cr, kInk, 1.4);
        return;
    }
    const double ry = face == Face::Surprised ? 3.3 : 2.9;
    EllipsePath(cr, x, y, 2.0 * size, ry * size);
    SetColour(cr, kInk);
    cairo_fill(cr);
    EllipsePath(cr, x + 0.8 * size, y - 1.3 * size, 0.6 * size, 0.7 * size);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    // The Effort brow has the same slant over both eyes, lower towards the picture's right.
    if (face == Face::Effort) {
        cairo_move_to(cr, x - 2.5 * size, y - 4.2 * size);
        cairo_line_to(cr, x + 2.2 * size, y - 3.0 * size);
        StrokePath(cr, kInk, 1.3);
    }
}

void DrawMouth(cairo_t* cr, double x, double y, Face face) {
    switch (face) {
        case Face::Surprised:
            EllipsePath(cr, x, y, 1.6, 2.0);
            SetColour(cr, Hex(0x8a2d2d));
            cairo_fill_preserve(cr);
            StrokePath(cr, kInk, 1.2);
            break;
        case Face::Yawn:
            EllipsePath(cr, x, y + 0.5, 2.2, 3.0);
            SetColour(cr, Hex(0x8a2d2d));
            cairo_fill_preserve(cr);
            StrokePath(cr, kInk, 1.2);
            break;
        case Face::Whistle:
            EllipsePath(cr, x, y, 1.1, 1.1);
            StrokePath(cr, kInk, 1.3);
            break;
        case Face::Grin:
            cairo_move_to(cr, x - 3, y - 1);
            cairo_curve_to(cr, x - 2, y + 3, x + 2, y + 3, x + 3, y - 1);
            cairo_close_path(cr);
            SetColour(cr, kWhite);
            cairo_fill_preserve(cr);
            StrokePath(cr, kInk, 1.2);
            break;
        case Face::Effort:
        case Face::Dizzy:
            cairo_move_to(cr, x - 2.5, y + 0.5);
            cairo_curve_to(cr, x - 1, y - 1, x + 1, y + 1.5, x + 2.5, y);
            StrokePath(cr, kInk, 1.3);
            break;
        // Faces without a case of their own, such as Grin-free neutral ones, get this small smile.
        default:
            cairo_move_to(cr, x - 2.4, y - 0.6);
            cairo_curve_to(cr, x - 1.2, y + 1.6, x + 1.2, y + 1.6, x + 2.4, y - 0.6);
            StrokePath(cr, kInk, 1.3);
            break;
    }
}

// The heads of the humanoid enemies, facing right in the side view.
void DrawOtherHead(cairo_t* cr, const Pose& p, const RigLook& look, bool side) {
    const double r = kHeadR;
    switch (look.head) {
        case HeadStyle::Imp: {
            // Pointed ears, small horns, a wide grin.
            for (int s = -1; s <= 1; s += 2) {
                // In the side view only the ear at negative x (the back of a right-facing head) is
                // drawn. The head, painted next, overlaps the inner ends of the ears.
                if (side && s > 0) continue;
                PolygonPath(cr, {{s * 7.0, -4}, {s * 17.0, -9}, {s * 9.0, 3}});
                PaintPath(cr, MakeLook(look.skin, 1.8), -9, 3);
            }
            EllipsePath(cr, 0, 0, r, r * 0.95);
            PaintPath(cr, MakeLook(look.skin, 2), -r, r);
            for (int s = -1; s <= 1; s += 2) {
                PolygonPath(cr, {{s * 3.0 + (side ? 2 : 0), -8}, {s * 6.0 + (side ? 3 : 0), -16},
                                 {s * 7.0 + (side ? 2 : 0), -6}});
                PaintPath(cr, MakeLook(Hex(0xf4e6c8), 1.5), -16, -6);
            }
            // In the side view the eyes crowd forward, to x 0.5 and x 7.5, with the pupils shifted
            // 0.8 towards the front.
            const double ex = side ? 3 : 0;
            for (int s = -1; s <= 1; s += 2) {
                const double x = ex + s * (side ? 2.5 : 3.8) + (side && s > 0 ? 2 : 0);
                EllipsePath(cr, x, -1, 2.6, 2.8);
                SetColour(cr, Hex(0xfff36a));
                cairo_fill_preserve(cr);
                StrokePath(cr, kInk, 1.2);
                EllipsePath(cr, x + (side ? 0.8 : 0), -1, 1, 1.8);
                SetColour(cr, kInk);
                cairo_fill(cr);
            }
            cairo_move_to(cr, ex - 5, 4);
            cairo_curve_to(cr, ex - 2, 8, ex + 4, 8, ex + 7, 3);
            StrokePath(cr, kInk, 1.6);
            break;
        }
        case HeadStyle::Knight: {
            // A great helm with a visor slit and a plume.
            cairo_new_path(cr);
            // The plume is drawn first so the helm covers its root.
            cairo_move_to(cr, 7, -r - 4);
            cairo_curve_to(cr, 0, -r - 14, -14, -r - 10, -18, -r - 16);
            cairo_curve_to(cr, -14, -r - 2, -6, -r - 2, 0, -r);
            cairo_close_path(cr);
            PaintPath(cr, MakeLook(look.scarf, 1.8), -r - 16, -r);
            RoundRectPath(cr, -r, -r - 2, 2 * r, 2 * r + 4, 6);
            PaintPath(cr, MakeLook(look.shirt, 2.2), -r - 2, r + 2);
            // In the side view the visor slit spans x -1 to 9.5, covering only the front of the
            // helm. From the front it spans nearly the full width.
            cairo_rectangle(cr, side ? -1 : -r + 2, -3, side ? r + 0.5 : 2 * r - 4, 3.5);
            SetColour(cr, kInk);
            cairo_fill(cr);
            // The three breathing holes are collected into one path and filled together.
            for (int i = 0; i < 3; ++i) {
                EllipsePath(cr, (side ? 4 : -4) + i * 3.5, 5, 0.9, 0.9);
            }
            cairo_fill(cr);
            Gloss(cr, -4, -7, 4, 3, 0.6);
            break;
        }
        case HeadStyle::Yeti: {
            // A furry round head with small horns and a friendly-fierce face.
            cairo_new_path(cr);
            // Fourteen puffs on a ring of 0.85 r, plus a central disc, form the fur and are
            // painted as one outlined union. The horns come last so they sit over the fur.
            for (int i = 0; i < 14; ++i) {
                const double a = i * 2 * M_PI / 14;
                EllipsePath(cr, std::cos(a) * r * 0.85, std::sin(a) * r * 0.85, 4, 4);
            }
            EllipsePath(cr, 0, 0, r * 0.9, r * 0.9);
            PaintUnion(cr, Look{kWhite, Hex(0xcfe3f2), kInk, 2}, -r, r);
            const double fx = side ? 3 : 0;
            EllipsePath(cr, fx, 2, 6.5, 6);
            PaintPath(cr, MakeLook(Hex(0x7fb0d8), 1.5), -4, 8);
            for (int s = -1; s <= 1; s += 2) {
                EllipsePath(cr, fx + s * 2.8, 0.5, 1.3, 1.7);
            }
            SetColour(cr, kInk);
            cairo_fill(cr);
            cairo_move_to(cr, fx - 3, 5);
            cairo_curve_to(cr, fx - 1, 7, fx + 1, 7, fx + 3, 5);
            StrokePath(cr, kInk, 1.3);
            for (int s = -1; s <= 1; s += 2) {
                if (side && s > 0) continue;
                PolygonPath(cr, {{s * 6.0, -8}, {s * 11.0, -15}, {s * 9.0, -6}});
                PaintPath(cr, MakeLook(Hex(0xb8a890), 1.5), -15, -6);
            }
            break;
        }
        default:
            break;
    }
    (void)p;
}

void DrawHead(cairo_t* cr, const Pose& p, const Joints& j, double sign, const RigLook& look) {
    // Every head style except Sailor goes through DrawOtherHead in the same frame: centred on the
    // head point and, in the side view, tilted by -headTilt plus 30 percent of the lean, then
    // mirrored when sign is -1. A negative Cairo angle turns counter-clockwise on screen, so a
    // positive headTilt lifts a right-facing face.
    if (look.head != HeadStyle::Sailor) {
        cairo_save(cr);
        cairo_translate(cr, j.head.x, j.head.y);
        if (p.view == View::Side) {
            cairo_rotate(cr, Rad(-p.headTilt + p.lean * 0.3) * sign);
            if (sign < 0) cairo_scale(cr, -1, 1);
        }
        DrawOtherHead(cr, p, look, p.view == View::Side);
        cairo_restore(cr);
        return;
    }
    const double r = kHeadR;
    cairo_save(cr);
    cairo_translate(cr, j.head.x, j.head.y);
    if (p.view == View::Side) {
        cairo_rotate(cr, Rad(-p.headTilt + p.lean * 0.3) * sign);
        if (sign < 0) cairo_scale(cr, -1, 1);
    }
    const bool side = p.view == View::Side;
    const bool back = p.view == View::Back;
    // Hair at the back and under the cap.
    EllipsePath(cr, 0, 0, r, r * 0.98);
    if (back) {
        PaintPath(cr, MakeLook(look.hair, 2), -r, r);
    } else {
        FillVertical(cr, Shade(look.skin, 0.12), Shade(look.skin, -0.1), -r, r, true);
        StrokePath(cr, kInk, 2);
    }
    if (side) {
        // Cheek, eyes and mouth, all towards the front.
        Glow(cr, 5.5, 4.2, 3.2, Hex(0xff7a7a, 0.55));
        // A tuft of hair out of the back of the cap.
        cairo_new_path(cr);
        cairo_move_to(cr, -10.6, -3.5);
        cairo_curve_to(cr, -12.5, 0, -11, 4, -7.5, 5);
        cairo_curve_to(cr, -8.5, 2, -6.5, 0, -4, -3.5);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(look.hair, 1.6), -4, 5);
        // The near eye (x 2.8) is drawn larger than the far one (x 8.0), so the head reads as
        // turned.
        DrawEye(cr, 2.8, -0.3, 1.15, p.face);
        DrawEye(cr, 8.0, -0.4, 0.9, p.face);
        DrawMouth(cr, 6.2, 5.6, p.face);
    } else if (!back) {
        Glow(cr, -5.5, 4, 3, Hex(0xff7a7a, 0.5));
        Glow(cr, 5.5, 4, 3, Hex(0xff7a7a, 0.5));
        DrawEye(cr, -3.6, -0.5, 1.0, p.face);
        DrawEye(cr, 3.6, -0.5, 1.0, p.face);
        DrawMouth(cr, 0, 5.2, p.face);
        // Hair tufts at the temples.
        EllipsePath(cr, -8.5, -4, 3, 3.5);
        EllipsePath(cr, 8.5, -4, 3, 3.5);
        PaintPath(cr, MakeLook(look.hair, 1.5), -8, 0);
    }
    // Tousled hair replaces the cap only in the front and back views.
    if (p.capOff && !side) {
        // Tousled hair where the cap would be.
        cairo_new_path(cr);
        cairo_move_to(cr, -r - 0.5, 0);
        cairo_curve_to(cr, -r - 1, -r, r + 1, -r - 1, r + 0.5, 0);
        cairo_curve_to(cr, 7, -4, 4, -6, 1, -4);
        cairo_curve_to(cr, -2, -6.5, -6, -4, -r - 0.5, 0);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(look.hair, 2), -r, 0);
    }
    if (look.capOn && !p.capOff) {
        // A navy cap with a white band and a short visor.
        cairo_new_path(cr);
        // The arc from 1.02π to 1.98π is the upper half of a circle, stopping just short of
        // horizontal; angles between π and 2π lie above the centre in y-down coordinates. Closing
        // the arc gives a dome centred 2.5 above the head centre.
        cairo_arc(cr, 0, -2.5, r + 0.8, M_PI * 1.02, M_PI * 1.98);
        cairo_close_path(cr);
        PaintPath(cr, MakeLook(look.cap, 2), -r - 3, -2);
        cairo_rectangle(cr, -r - 0.3, -4.8, 2 * r + 0.6, 2.4);
        SetColour(cr, look.capBand);
        cairo_fill(cr);
        Gloss(cr, -3, -9, 4, 2, 0.4);
        // The visor juts forward in the side view, is a flat ellipse from the front, and is left
        // out from behind.
        if (side) {
            cairo_new_path(cr);
            cairo_move_to(cr, 4, -3.5);
            cairo_curve_to(cr, 10, -4.5, 14, -3.5, 15, -1.8);
            cairo_line_to(cr, 6, -1.5);
            cairo_close_path(cr);
            PaintPath(cr, MakeLook(Shade(look.cap, -0.25), 1.6), -4.5, -1.5);
        } else if (!back) {
            EllipsePath(cr, 0, -2.3, 8, 2.2);
            PaintPath(cr, MakeLook(Shade(look.cap, -0.25), 1.6), -4.5, 0);
        }
        // A red pompom on top.
        EllipsePath(cr, side ? -1 : 0, -r - 2.2, 2.4, 2.4);
        PaintPath(cr, MakeLook(look.scarf, 1.4), -r - 4.6, -r);
    }
    cairo_restore(cr);
}

}  // namespace

RigLook HeroLook() { return RigLook(); }

double GroundedHipY(const Pose& p) {
    // drop is the vertical span from hip to ankle, using the same angles as DrawLeg. A straight
    // leg gives 22, so hipY is 53.5. Swing 30 with bend 60 gives about 9.53 + 9.53 = 19.05. The
    // deeper leg sets the hip, so the lower ankle lands at y 75.5, and the shoe bottom (1.2 + 3
    // below the ankle) sits near the ground shadow at 79.
    auto drop = [](const Limb2& l) {
        return kThigh * std::cos(Rad(l.swing)) + kShin * std::cos(Rad(l.swing - l.bend));
    };
    return 75.5 - std::max(drop(p.legNear), drop(p.legFar));
}

void DrawShell(cairo_t* cr, double cx, double cy, double size, double angle, const Rgba& colour) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // The shell is modelled about 19 units wide at size 10 and scaled by size/10. Line widths are
    // divided by s to keep their on-screen width: size 8 gives s 0.8, so 1.8/0.8 = 2.25 local
    // units, which is 1.8 pixels.
    const double s = size / 10.0;
    cairo_scale(cr, s, s);
    // A fan of ribs with a little hinge at the bottom.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 6);
    cairo_curve_to(cr, -9, 2, -9.5, -6, -5, -7.5);
    cairo_curve_to(cr, -2, -9, 2, -9, 5, -7.5);
    cairo_curve_to(cr, 9.5, -6, 9, 2, 0, 6);
    cairo_close_path(cr);
    Look look = MakeLook(colour, 1.8 / s);
    FillVertical(cr, Shade(colour, 0.35), Shade(colour, -0.15), -8, 6, true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Five ribs fan out from the hinge point to x -7.2 through 7.2 at the top, clipped to the
    // shell.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 0, 5.5);
        cairo_line_to(cr, i * 3.6, -9);
    }
    StrokePath(cr, Alpha(Shade(colour, -0.45), 0.8), 1.2);
    cairo_restore(cr);
    StrokePath(cr, kInk, look.lineWidth);
    // The small rounded block at the bottom is the hinge.
    RoundRectPath(cr, -2.6, 4, 5.2, 3.2, 1.2);
    PaintPath(cr, MakeLook(Shade(colour, -0.1), 1.4 / s), 4, 7);
    Gloss(cr, -2.5, -4, 2.8, 2, 0.6);
    cairo_restore(cr);
}

void DrawRig(cairo_t* cr, const Pose& p, const RigLook& look) {
    cairo_save(cr);
    // Scaling about (p.x, 80) keeps the figure's ground point fixed, so a larger or smaller look
    // still stands on the same line.
    if (look.scale != 1) {
        cairo_translate(cr, p.x, 80);
        cairo_scale(cr, look.scale, look.scale);
        cairo_translate(cr, -p.x, -80);
    }
    const bool side = p.view == View::Side;
    const double sign = 1;  // side views face right; callers mirror for the left
    const Joints j = BodyJoints(p, sign);
    if (p.groundShadow) GroundShadow(cr, p.x, 79, 13, 2.5, 0.22);
    if (side) {
        // The side view is painted back to front: far arm (never holding a prop), far leg set 1.5
        // back, bag, torso, optional shield, strap, near leg, head, scarf, then the near arm with
        // the prop.
        DrawArm(cr, {j.shoulder.x - 1, j.shoulder.y}, p.armFar, sign, look, Prop::None, 1);
        DrawLeg(cr, {j.hip.x - 1.5, j.hip.y}, p.legFar, sign, look, 1);
        DrawSatchel(cr, p, j, sign, look, false);
        DrawTorso(cr, p, j, sign, look);
        if (p.farShield) {
            // This recomputes the far hand exactly as DrawArm does from the shoulder shifted by
            // -1. The shield is drawn after the torso, so it shows in front of the body even
            // though its arm is behind it.
            const Pt elbow =
                Along({j.shoulder.x - 1, j.shoulder.y}, p.armFar.swing, kUpperArm, sign);
            const Pt hand = Along(elbow, p.armFar.swing + p.armFar.bend, kForearm, sign);
            cairo_new_path(cr);
            cairo_move_to(cr, hand.x - 7, hand.y - 10);
            cairo_line_to(cr, hand.x + 9, hand.y - 10);
            cairo_curve_to(cr, hand.x + 9, hand.y + 4, hand.x + 5, hand.y + 10, hand.x + 1,
                           hand.y + 14);
            cairo_curve_to(cr, hand.x - 3, hand.y + 10, hand.x - 7, hand.y + 4, hand.x - 7,
                           hand.y - 10);
            cairo_close_path(cr);
            PaintPath(cr, MakeLook(look.scarf, 2), hand.y - 10, hand.y + 14);
            cairo_move_to(cr, hand.x + 1, hand.y - 8);
            cairo_line_to(cr, hand.x + 1, hand.y + 10);
            cairo_move_to(cr, hand.x - 5, hand.y - 2);
            cairo_line_to(cr, hand.x + 7, hand.y - 2);
            // The two crossing lines are stroked together, making a gold cross on the shield.
            StrokePath(cr, Hex(0xffd23f), 2.5);
        }
        DrawSatchel(cr, p, j, sign, look, true);
        DrawLeg(cr, {j.hip.x + 1, j.hip.y}, p.legNear, sign, look, 1);
        DrawHead(cr, p, j, sign, look);
        DrawScarf(cr, p, j, sign, look);
        DrawArm(cr, j.shoulder, p.armNear, sign, look, p.prop, 1);
    } else {
        // Front and back: the "near" limbs are on the picture's right.
        const bool front = p.view == View::Front;
        if (!front) DrawSatchel(cr, p, j, sign, look, false);
        // The legs sit 4 either side of the hip. The left leg gets sign -1, so the same swing
        // spreads it outward, and footDir 0 gives end-on shoes.
        DrawLeg(cr, {j.hip.x - 4, j.hip.y}, p.legFar, -1, look, 0);
        DrawLeg(cr, {j.hip.x + 4, j.hip.y}, p.legNear, 1, look, 0);
        if (!front) {
            // Seen from behind the arms reach past the body, so they go first.
            DrawArm(cr, {j.shoulder.x - 8, j.shoulder.y}, p.armFar, -1, look, Prop::None, -1);
            DrawArm(cr, {j.shoulder.x + 8, j.shoulder.y}, p.armNear, 1, look, Prop::None, 1);
        }
        DrawTorso(cr, p, j, sign, look);
        if (front) {
            // From the front, the strap goes on first and the bag over it, both over the torso.
            DrawSatchel(cr, p, j, sign, look, true);
            DrawSatchel(cr, p, j, sign, look, false);
        }
        DrawHead(cr, p, j, sign, look);
        DrawScarf(cr, p, j, sign, look);
        if (front) {
            DrawArm(cr, {j.shoulder.x - 8, j.shoulder.y}, p.armFar, -1, look, Prop::None, -1);
            // In the front view only the near arm, on the picture's right, carries the prop; from
            // behind no prop is drawn.
            DrawArm(cr, {j.shoulder.x + 8, j.shoulder.y}, p.armNear, 1, look, p.prop, 1);
        }
    }
    cairo_restore(cr);
}

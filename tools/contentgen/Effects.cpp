/*
 * Draws single animation frames into a cairo context, each at the current origin. Burst is laid
 * out in 150-unit space and scaled by size / 150. It layers a fading flash, a widening ring, nine
 * puffs and six stars. Its jitter comes from an Rng rebuilt from seed on every call, with the
 * Range values drawn in the same order each time, so a fixed seed gives the same jitter in every
 * frame. Shot and SparkleFrame use t = frame / 10, so their sine-driven motion runs one cycle over
 * frames 0-9. Placing the box and any mirroring are left to the caller.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTau = 2 * M_PI;
}

void Burst(cairo_t* cr, double size, int frame, int frames, const Rgba& main, const Rgba& accent,
           uint32_t seed) {
    // Progress from 0 to 1 across the animation; for example frame 4 of 10 gives 4 / 9, about
    // 0.44. A single-frame burst (frames <= 1) is drawn at its end state, t = 1.
    const double t = frames > 1 ? frame / double(frames - 1) : 1.0;
    const double c = size / 2;
    // Every length below is in 150-unit design space times u; a 75-pixel box gives u = 0.5.
    const double u = size / 150.0;  // drawn for 150 pixels, scaled to the box
    Rng rng(seed);
    // Flash.
    if (t < 0.55) {
        // The flash fades linearly to nothing at t = 0.55 while its radius grows from 30 to 63
        // units.
        const double a = 1 - t / 0.55;
        Glow(cr, c, c, (30 + 60 * t) * u, Alpha(Mix(kWhite, accent, 0.3), a));
    }
    // Shock ring.
    if (t < 0.8) {
        // The ring grows from 14 units and stops at t = 0.8, where r is 60.4. Its width, 9 * (1 -
        // t) + 1, thins from 10 to 2.8 units while its alpha fades to zero.
        const double r = (14 + 58 * t) * u;
        EllipsePath(cr, c, c, r, r);
        StrokePath(cr, Alpha(Mix(kWhite, accent, 0.5), 1 - t / 0.8), (9 * (1 - t) + 1) * u);
    }
    // Puffs.
    const int puffs = 9;
    for (int i = 0; i < puffs; ++i) {
        const double a = i * kTau / puffs + rng.Range(-0.2, 0.2);
        // The sqrt(t) makes puffs leave fast and slow down; at t = 0.25 they already cover half
        // their final travel of 38-52 units. Each puff takes three Range values in a fixed order,
        // so changing the count or order reshuffles every later puff and star.
        const double dist = (8 + rng.Range(38, 52) * std::sqrt(t)) * u;
        const double r = (rng.Range(11, 16) * (1 - 0.75 * t) + 2) * u;
        // Puffs also drift up by 6 units over the burst.
        const double px = c + std::cos(a) * dist, py = c + std::sin(a) * dist - 6 * t * u;
        EllipsePath(cr, px, py, r, r);
        // Puffs stay fully opaque until t = 0.375, where 1.6 * 0.625 = 1, then fade to zero at t =
        // 1.
        const double alpha = std::min(1.0, 1.6 * (1 - t));
        FillVertical(cr, Alpha(Shade(main, 0.35), alpha), Alpha(Shade(main, -0.1), alpha), py - r,
                     py + r, true);
        StrokePath(cr, Alpha(kInk, 0.7 * alpha), 2 * u);
    }
    // Stars fly furthest and stay bright longest.
    const int stars = 6;
    for (int i = 0; i < stars; ++i) {
        const double a = i * kTau / stars + 0.4 + rng.Range(-0.15, 0.15);
        const double dist = (12 + 50 * t) * u;
        // Stars shrink only from 8 to 4 units and are painted at full strength, so they still show
        // in the last frame at 62 units out.
        const double r = (8 - 4 * t) * u;
        const double px = c + std::cos(a) * dist, py = c + std::sin(a) * dist;
        // Each star spins 3 radians over the burst on top of its spoke angle.
        StarPath(cr, px, py, 5, r, r * 0.45, a + t * 3);
        FillVertical(cr, Shade(accent, 0.5), accent, py - r, py + r, true);
        StrokePath(cr, kInk, 1.5 * u);
    }
}

void Shot(cairo_t* cr, int frame, ShotKind kind) {
    // One sine cycle spans frames 0-9; frame 10 would repeat frame 0.
    const double t = frame / 10.0;
    // The shot sits right of the 50 x 50 box's centre, leaving room on the left for trails as it
    // flies right.
    const double cx = 30, cy = 25;
    switch (kind) {
        case ShotKind::Orb: {
            // A pulsing ball of magic with a trail of sparks behind it.
            for (int i = 1; i <= 4; ++i) {
                // Four trail dots trail 7 px apart, wavering up and down. Their radius 8 - i
                // shrinks from 7 to 4 and their alpha from 0.65 to 0.2.
                const double tx = cx - i * 7, ty = cy + std::sin(t * kTau + i) * 3;
                Glow(cr, tx, ty, 8 - i, Hex(0xff7ae0, 0.8 - i * 0.15));
            }
            // The orb pulses between radius 7.5 and 10.5.
            const double r = 9 + std::sin(t * kTau) * 1.5;
            Glow(cr, cx, cy, r * 2, Hex(0xff62d6, 0.7));
            EllipsePath(cr, cx, cy, r, r);
            FillRadial(cr, Hex(0xffffff), Hex(0xd02aa8), cx - 3, cy - 3, r * 1.2, true);
            StrokePath(cr, kInk, 2);
            for (int i = 0; i < 3; ++i) {
                const double a = t * kTau + i * kTau / 3;
                // Three sparks orbit at 1.4 times the current radius, one full turn per loop.
                Twinkle(cr, cx + std::cos(a) * r * 1.4, cy + std::sin(a) * r * 1.4, 3, 0.9,
                        Hex(0xffc2f2));
            }
            break;
        }
        case ShotKind::Seed: {
            // A spinning thorny seed with speed lines.
            for (int i = 0; i < 3; ++i) {
                // The speed lines are drawn before the rotation below, so they stay level while
                // the seed spins.
                cairo_move_to(cr, cx - 14 - i * 3, cy - 6 + i * 6);
                cairo_line_to(cr, cx - 26 - i * 4, cy - 6 + i * 6);
            }
            StrokePath(cr, Hex(0xfff3c4, 0.8), 2);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // The save/translate/rotate turns the seed about its own centre, one full turn per ten
            // frames. The restore keeps that rotation out of later drawing.
            cairo_rotate(cr, t * kTau);
            StarPath(cr, 0, 0, 7, 11, 6.5, 0);
            PaintPath(cr, MakeLook(Hex(0x7cc242), 2), -11, 11);
            EllipsePath(cr, 0, 0, 5, 5);
            PaintPath(cr, MakeLook(Hex(0xb5642a), 1.5), -5, 5);
            Gloss(cr, -2, -2, 2.5, 2, 0.6);
            cairo_restore(cr);
            break;
        }
        case ShotKind::Bolt: {
            // A fire bolt: a flame tongue flickering behind a hot core.
            const double flick = std::sin(t * kTau * 2) * 2;
            // Starts a fresh path so no earlier current point joins the flame outline.
            cairo_new_path(cr);
            cairo_move_to(cr, cx + 12, cy);
            cairo_curve_to(cr, cx + 6, cy - 12, cx - 10, cy - 10 + flick, cx - 26, cy - 4 + flick);
            cairo_curve_to(cr, cx - 16, cy - 2, cx - 18, cy + 2, cx - 26, cy + 5 - flick);
            cairo_curve_to(cr, cx - 10, cy + 10 - flick, cx + 6, cy + 12, cx + 12, cy);
            cairo_close_path(cr);
            FillVertical(cr, Hex(0xffd24a), Hex(0xff5a1f), cy - 12, cy + 12, true);
            StrokePath(cr, kInk, 2);
            EllipsePath(cr, cx + 3, cy, 7, 6);
            FillRadial(cr, Hex(0xffffff), Hex(0xffe27a), cx + 2, cy - 1, 7);
            break;
        }
        case ShotKind::Snowball: {
            for (int i = 1; i <= 3; ++i) {
                // Three trailing flakes with radii 3, 2 and 1, bobbing out of phase.
                EllipsePath(cr, cx - 8 - i * 7, cy + std::sin(t * kTau + i) * 2, 4 - i, 4 - i);
                SetColour(cr, Hex(0xe6f6ff, 0.8));
                cairo_fill(cr);
            }
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, t * kTau);
            // The ball is slightly out of round and carries two spots, so its rotation shows.
            EllipsePath(cr, 0, 0, 10, 9.5);
            FillRadial(cr, kWhite, Hex(0xa9d8f2), -3, -3, 13, true);
            StrokePath(cr, kInk, 2);
            EllipsePath(cr, 3, 2, 2, 1.5);
            EllipsePath(cr, -3, 4, 1.5, 1.2);
            SetColour(cr, Hex(0x9cc9e4));
            cairo_fill(cr);
            cairo_restore(cr);
            // The gloss is drawn after the restore, so the highlight stays fixed while the ball
            // turns.
            Gloss(cr, cx - 3, cy - 4, 3.5, 2.5, 0.7);
            break;
        }
    }
}

void SparkleFrame(cairo_t* cr, int frame) {
    const double t = frame / 10.0;
    // Four glints travel around the item at different radii and pulse in turn; the middle,
    // where the item is, stays clear.
    for (int i = 0; i < 4; ++i) {
        // The glints move half a turn around the box centre over frames 0-9, a quarter turn apart
        // from each other.
        const double a = t * kTau * 0.5 + i * kTau / 4 + 0.5;
        // The radius stays between 30 and 42 around (50, 50), keeping the middle clear.
        const double r = 36 + 6 * std::sin(t * kTau + i);
        // The pulse runs from 0 to 1, offset 1.7 radians per glint. It sets size from 4 to 10 and
        // alpha from 0.55 to 1.
        const double pulse = 0.5 + 0.5 * std::sin(t * kTau + i * 1.7);
        Twinkle(cr, 50 + std::cos(a) * r, 50 + std::sin(a) * r, 4 + 6 * pulse, 0.55 + 0.45 * pulse,
                Hex(0xfff2a8));
    }
}

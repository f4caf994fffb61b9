/*
 * Renders the intro movie and its soundtrack: each frame is painted with cairo into a BGRA buffer
 * and piped as raw video into an ffmpeg child, which muxes it with a WAV of the menu song's
 * opening. A Scene carries one frame's time and layout, and its dawn value, running 0 to 1 over
 * the movie, blends every colour from night to morning. The painters draw in a fixed order on an
 * 800 x 600 layout: sky, ship, sea, gulls, title. The movie is written to a ".part" file, renamed
 * into place only once ffmpeg succeeds, and the temporary WAV is removed either way.
 */
#include "Movie.h"

#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "Dsp.h"
#include "Measure.h"
#include "Player.h"
#include "S3m.h"
#include "Songs.h"
#include "Wav.h"

// Passed to posix_spawnp so ffmpeg inherits this process's environment.
extern char** environ;

namespace {

// Components run 0-1, as cairo takes them.
struct Colour {
    double r, g, b;
};

// Linear blend from a to b; u is clamped, so u = 1.4 gives b exactly and u = 0.5 gives the
// midpoint.
Colour Mix(Colour a, Colour b, double u) {
    u = std::clamp(u, 0.0, 1.0);
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u};
}

void Stop(cairo_pattern_t* p, double at, Colour c, double alpha = 1) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

// Smoothstep with flat ends; needs to > from. For t = 5 between 3.5 and 6.5, u = 0.5 and the
// result is 0.25 * 2 = 0.5.
double Smooth(double t, double from, double to) {
    if (t <= from) return 0;
    if (t >= to) return 1;
    const double u = (t - from) / (to - from);
    return u * u * (3 - 2 * u);
}

// A fixed scatter for stars and glints: the same numbers for every frame and every build.
double Hash(int a, int b) {
    // Unsigned multiplication wraps by definition, so negative inputs are fine; the low 24 bits
    // scaled by 2^-24 give a value in [0, 1).
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// All in the 800 x 600 layout units; t is seconds since the first frame.
struct Scene {
    double w, h, t, dawn;  // dawn: 0 at the start, 1 at the end
    double horizon;
    double sunX, sunY;
};

void Sky(cairo_t* cr, const Scene& s) {
    const Colour top = Mix({0.03, 0.05, 0.16}, {0.16, 0.33, 0.60}, s.dawn);
    const Colour middle = Mix({0.20, 0.14, 0.32}, {0.55, 0.55, 0.75}, s.dawn);
    const Colour low = Mix({0.62, 0.28, 0.30}, {1.00, 0.74, 0.48}, s.dawn);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, s.horizon);
    Stop(sky, 0, top);
    Stop(sky, 0.6, middle);
    Stop(sky, 1, low);
    cairo_rectangle(cr, 0, 0, s.w, s.horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    // Stars, fading as the day comes.
    const double starAlpha = std::clamp(1 - s.dawn * 2.2, 0.0, 1.0);
    // Once dawn passes 1/2.2 (about 0.45) starAlpha is 0 and no star is drawn; stars sit in the
    // upper 70% of the sky and dim towards the horizon.
    for (int i = 0; i < 90 && starAlpha > 0; ++i) {
        const double x = Hash(i, 1) * s.w;
        const double y = Hash(i, 2) * s.horizon * 0.7;
        // Ranges 0.2 to 1, each star at its own speed and phase.
        const double twinkle = 0.6 + 0.4 * std::sin(s.t * (2 + 3 * Hash(i, 3)) + 6.28 * Hash(i, 4));
        cairo_arc(cr, x, y, 0.6 + 1.1 * Hash(i, 5), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.97, 0.9, starAlpha * twinkle * (1 - y / s.horizon));
        cairo_fill(cr);
    }

    // The sun's glow and disc; the sea covers what is still below the horizon.
    cairo_pattern_t* glow = cairo_pattern_create_radial(s.sunX, s.sunY, 0, s.sunX, s.sunY, 330);
    Stop(glow, 0, {1.0, 0.85, 0.55}, 0.55);
    Stop(glow, 0.35, {1.0, 0.6, 0.35}, 0.18);
    Stop(glow, 1, {1.0, 0.5, 0.3}, 0);
    cairo_rectangle(cr, 0, 0, s.w, s.horizon);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Drawn whole; the sea, painted later, hides any part below the horizon.
    cairo_arc(cr, s.sunX, s.sunY, 38, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1.0, 0.9, 0.7);
    cairo_fill(cr);

    // Two long clouds drifting, lit from below.
    for (int c = 0; c < 2; ++c) {
        const double y = s.horizon * (0.3 + 0.22 * c);
        // Wraps over a span 400 wider than the scene and shifts left 200, so a cloud leaves and
        // re-enters fully off-screen; at t = 0 the first cloud sits at x = -100.
        const double x = std::fmod(100 + 330 * c + s.t * (6 + 4 * c), s.w + 400) - 200;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Squashes the circular gradient into an ellipse 340 wide and about 54 tall; save/restore
        // keeps this transform from reaching later drawing.
        cairo_scale(cr, 1, 0.16);
        cairo_pattern_t* cloud = cairo_pattern_create_radial(0, 0, 0, 0, 0, 170);
        const Colour lit = Mix({0.45, 0.3, 0.45}, {1.0, 0.85, 0.8}, s.dawn);
        Stop(cloud, 0, lit, 0.55);
        Stop(cloud, 1, lit, 0);
        cairo_arc(cr, 0, 0, 170, 0, 2 * kPi);
        cairo_set_source(cr, cloud);
        cairo_fill(cr);
        cairo_pattern_destroy(cloud);
        cairo_restore(cr);
    }
}

void Ship(cairo_t* cr, const Scene& s) {
    // Sails right at 14 units a second and does not wrap.
    const double x = 90 + s.t * 14;
    const double y = s.horizon + 2 + 1.5 * std::sin(s.t * 1.7);
    // A roll of at most 0.03 radians, rocking slower than the bob.
    const double roll = 0.03 * std::sin(s.t * 1.3);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, roll);
    const Colour hull = Mix({0.05, 0.04, 0.08}, {0.18, 0.14, 0.16}, s.dawn);
    cairo_set_source_rgb(cr, hull.r, hull.g, hull.b);
    // Hull.
    cairo_move_to(cr, -34, -8);
    cairo_line_to(cr, 36, -8);
    cairo_line_to(cr, 26, 2);
    cairo_line_to(cr, -28, 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Masts.
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, -8, -8);
    cairo_line_to(cr, -8, -52);
    cairo_move_to(cr, 14, -8);
    cairo_line_to(cr, 14, -42);
    cairo_stroke(cr);
    // Sails, catching the dawn.
    const Colour sail = Mix({0.55, 0.45, 0.5}, {1.0, 0.92, 0.82}, s.dawn);
    cairo_set_source_rgb(cr, sail.r, sail.g, sail.b);
    // Each sail is a curve bowing away from its mast, closed back along the mast.
    cairo_move_to(cr, -7, -50);
    cairo_curve_to(cr, 6, -40, 6, -22, -7, -12);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 15, -40);
    cairo_curve_to(cr, 26, -32, 26, -20, 15, -12);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, -9, -46);
    cairo_curve_to(cr, -22, -36, -22, -22, -9, -12);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Sea(cairo_t* cr, const Scene& s) {
    // The far colour sits at the horizon and the near one at the bottom of the frame.
    const Colour near = Mix({0.02, 0.05, 0.12}, {0.03, 0.16, 0.28}, s.dawn);
    const Colour far = Mix({0.18, 0.16, 0.30}, {0.38, 0.52, 0.62}, s.dawn);
    cairo_pattern_t* sea = cairo_pattern_create_linear(0, s.horizon, 0, s.h);
    Stop(sea, 0, far);
    Stop(sea, 1, near);
    cairo_rectangle(cr, 0, s.horizon, s.w, s.h - s.horizon);
    cairo_set_source(cr, sea);
    cairo_fill(cr);
    cairo_pattern_destroy(sea);

    // Rows of waves, closer rows lower, larger and faster.
    const int rows = 16;
    for (int k = 0; k < rows; ++k) {
        const double depth = static_cast<double>(k + 1) / rows;
        // The power bunches the far rows near the horizon: row 0 (depth 1/16) lies about 2 units
        // under it, row 15 at the bottom.
        const double y = s.horizon + (s.h - s.horizon) * std::pow(depth, 1.7);
        const double amplitude = 1 + 9 * depth * depth;
        const double length = 40 + 260 * depth;
        const double phase = s.t * (0.6 + 1.6 * depth) + Hash(k, 9) * 6.28;
        // Neighbouring rows drift in opposite directions.
        const double drift = (k % 2 ? 1 : -1) * s.t * 8 * depth;
        cairo_new_path(cr);
        // Samples every 6 units from just off the left edge to just off the right; only the first
        // x = -10 is below -9, so it starts the path and the rest extend it.
        for (double x = -10; x <= s.w + 10; x += 6) {
            const double u = (x + drift) / length * 2 * kPi;
            const double wave = std::sin(u + phase) + 0.35 * std::sin(2.3 * u - phase * 1.3);
            const double yy = y + amplitude * wave;
            if (x < -9) {
                cairo_move_to(cr, x, yy);
            } else {
                cairo_line_to(cr, x, yy);
            }
        }
        const Colour crest = Mix({0.35, 0.35, 0.55}, {0.75, 0.88, 0.95}, s.dawn);
        cairo_set_source_rgba(cr, crest.r, crest.g, crest.b, 0.12 + 0.25 * depth);
        cairo_set_line_width(cr, 0.8 + 2.2 * depth);
        // The stroke consumes the path, so each row starts afresh.
        cairo_stroke(cr);
    }

    // The sun's path on the water: glints that come and go.
    const double path = 40 + 30 * s.dawn;
    for (int k = 0; k < 110; ++k) {
        const double depth = Hash(k, 11);
        // Squaring the hash puts most glints near the horizon, where the path is also narrowest.
        const double y = s.horizon + 3 + (s.h - s.horizon) * depth * depth;
        const double spread = path * (0.4 + 2.2 * depth);
        const double x = s.sunX + (Hash(k, 12) * 2 - 1) * spread;
        // blink steps up by one every 1/(3 + 4h) seconds, and each step draws a fresh hash, so a
        // glint switches on and off at its own rate.
        const int blink = static_cast<int>(s.t * (3 + 4 * Hash(k, 13)));
        const double on = Hash(k, blink + 100);
        // About a third of the glints are dark at any moment; the rest get alpha in proportion to
        // on - 0.2, so 0.15 to 0.8 before the dawn factor.
        if (on < 0.35) continue;
        const double length = 6 + 26 * depth * Hash(k, 14);
        cairo_set_source_rgba(cr, 1, 0.9, 0.7, (0.4 + 0.6 * s.dawn) * (on - 0.2));
        cairo_set_line_width(cr, 1 + 2 * depth);
        cairo_move_to(cr, x - length / 2, y);
        cairo_line_to(cr, x + length / 2, y);
        cairo_stroke(cr);
    }
}

void Gulls(cairo_t* cr, const Scene& s) {
    for (int g = 0; g < 3; ++g) {
        // Like the clouds, each gull wraps over the scene width plus 120 so it leaves and returns
        // off-screen.
        const double x = std::fmod(-60 + s.t * (22 + 7 * g) + 260 * g, s.w + 120) - 60;
        const double y = 120 + 40 * g + 12 * std::sin(s.t * 0.7 + g);
        const double size = 9 + 3 * g;
        // flap runs 0-1; the wing tips rise 0.2 to 0.7 of the wing length above the body.
        const double flap = std::sin(s.t * (5 + g) + g) * 0.5 + 0.5;
        const double lift = size * (0.2 + 0.5 * flap);
        cairo_set_source_rgba(cr, 0.08, 0.07, 0.12, 0.85);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, x - size, y - lift);
        // Two mirrored curves meet at the body point (x, y).
        cairo_curve_to(cr, x - size * 0.6, y - lift * 1.2, x - size * 0.2, y - lift * 0.4, x, y);
        cairo_curve_to(cr, x + size * 0.2, y - lift * 0.4, x + size * 0.6, y - lift * 1.2, x + size,
                       y - lift);
        cairo_stroke(cr);
    }
}

// The game's logo as the menus show it: "SALT MARINER" in bold capitals set along a gentle
// arc, a warm gold gradient in a thick ink outline with a soft drop shadow, and the red
// ribbon with the subtitle under it.
const Colour kInk = {0.106, 0.094, 0.188};

// Fills, and so consumes, the current path with a vertical gradient from pale at top to deep gold
// at bottom.
void FillGold(cairo_t* cr, double top, double bottom) {
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, top, 0, bottom);
    Stop(gold, 0, {1.0, 0.984, 0.878});
    Stop(gold, 1, {1.0, 0.788, 0.235});
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
}

// The letters of `text` along an arc bulging upwards, centred at (0, baseY). Pass 0 draws
// the shadow and the outline of every letter, pass 1 the fills, so no letter's outline cuts
// into its neighbour.
void ArcLetters(cairo_t* cr, const char* text, double baseY, double size, double radius) {
    // Each letter is measured on its own, so the spacing is the sum of single advances without
    // kerning; total centres the word.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    std::vector<double> widths;
    double total = 0;
    for (const char* c = text; *c; ++c) {
        const char letter[2] = {*c, 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, letter, &ext);
        widths.push_back(ext.x_advance);
        total += ext.x_advance;
    }
    // Strokes are centred on the glyph edge and the pass-1 fill covers the inner half, so the
    // visible outline is size / 8 wide.
    const double outline = size / 8;
    for (int pass = 0; pass < 2; ++pass) {
        double along = -total / 2;
        for (std::size_t i = 0; text[i]; ++i) {
            const char letter[2] = {text[i], 0};
            const double mid = along + widths[i] / 2;
            // The angle is arc length over radius; with radius 22 times the size the word bends
            // only slightly.
            const double angle = mid / radius;
            cairo_save(cr);
            // The circle's centre lies radius below baseY, so the middle letter sits at (0, baseY)
            // and outer letters fall lower, giving the upward bulge.
            cairo_translate(cr, std::sin(angle) * radius, baseY + radius - std::cos(angle) * radius);
            cairo_rotate(cr, angle);
            const double x = -widths[i] / 2;
            if (pass == 0) {
                // Shadow offset of at least 1; at size 76 it is about 5.4 right and 7.1 down.
                const double d = std::max(1.0, size / 14);
                cairo_move_to(cr, x + d, d * 1.3);
                cairo_text_path(cr, letter);
                cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.45);
                // One unit wider than the outline, so the shadow peeks out around it.
                cairo_set_line_width(cr, outline * 2 + 1);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(cr);
                cairo_fill(cr);
                cairo_move_to(cr, x, 0);
                cairo_text_path(cr, letter);
                cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
                cairo_set_line_width(cr, outline * 2);
                cairo_stroke(cr);
            } else {
                cairo_move_to(cr, x, 0);
                cairo_text_path(cr, letter);
                // The gradient spans roughly cap height (0.75 of the size) down to the baseline.
                FillGold(cr, -size * 0.75, 0);
            }
            cairo_restore(cr);
            along += widths[i];
        }
    }
}

// The red ribbon under the title, opened from its middle out as `open` goes from 0 to 1.
void SubtitleRibbon(cairo_t* cr, double cy, double size, double open) {
    const char* text = "A Voyage for the Sun Pearl";
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // The band is 50 wider than the text; h is 1.55 times the font size.
    const double w = ext.x_advance + 50, h = size * 1.55;
    const double x0 = -w / 2, x1 = w / 2;
    cairo_save(cr);
    // At open = 1 the clip reaches half the band plus h, enough to cover the tails, which reach
    // 0.9 h past the ends.
    const double reach = (w / 2 + h) * open;
    cairo_rectangle(cr, -reach, cy - h, 2 * reach, 2.5 * h);
    cairo_clip(cr);
    // Fills the path with a vertical gradient, keeps it, then strokes it in ink.
    auto paint = [&](Colour top, Colour bottom) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2 + 12);
        Stop(p, 0, top);
        Stop(p, 1, bottom);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    };
    // The left (-1) and right (+1) tails start 10 inside the band and are drawn first, so the band
    // covers their inner ends; the inward point at 0.6 h makes the notch.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = side < 0 ? x0 : x1;
        cairo_new_path(cr);
        cairo_move_to(cr, ex - side * 10, cy - h / 2 + 10);
        cairo_line_to(cr, ex + side * h * 0.9, cy - h / 2 + 10);
        cairo_line_to(cr, ex + side * h * 0.6, cy + h / 2 + 2);
        cairo_line_to(cr, ex + side * h * 0.9, cy + h / 2 + 12);
        cairo_line_to(cr, ex - side * 10, cy + h / 2 + 12);
        cairo_close_path(cr);
        paint({0.66, 0.28, 0.22}, {0.45, 0.17, 0.14});
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x0, cy - h / 2);
    // Control points 8 above both edges bow the band upwards.
    cairo_curve_to(cr, -w / 4, cy - h / 2 - 8, w / 4, cy - h / 2 - 8, x1, cy - h / 2);
    cairo_line_to(cr, x1, cy + h / 2);
    cairo_curve_to(cr, w / 4, cy + h / 2 - 8, -w / 4, cy + h / 2 - 8, x0, cy + h / 2);
    cairo_close_path(cr);
    paint({0.91, 0.41, 0.32}, {0.70, 0.22, 0.16});
    // The subtitle in white with an ink outline.
    const double baseY = cy + size * 0.36;
    cairo_move_to(cr, -ext.x_advance / 2, baseY);
    cairo_text_path(cr, text);
    cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
    // As with the title, half of this stroke is covered by the fill below it.
    cairo_set_line_width(cr, size / 5);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* white = cairo_pattern_create_linear(0, baseY - size * 0.75, 0, baseY);
    Stop(white, 0, {1, 1, 1});
    Stop(white, 1, {1.0, 0.914, 0.784});
    cairo_set_source(cr, white);
    cairo_fill(cr);
    cairo_pattern_destroy(white);
    // Also drops the clip set for the opening.
    cairo_restore(cr);
}

void Title(cairo_t* cr, const Scene& s) {
    // Invisible before 3.5 s, fully shown after 6.5 s.
    const double show = Smooth(s.t, 3.5, 6.5);
    if (show <= 0) return;
    const double size = 76;
    const double scale = 0.9 + 0.1 * show;
    cairo_save(cr);
    // While fading in, the title rises 30 units from y = 150 and grows from 0.9 to full scale.
    cairo_translate(cr, s.w / 2, 150 - 30 * show);
    cairo_scale(cr, scale, scale);
    // Drawn whole, then laid over the scene at the fade's strength, so the outlines and
    // fills of the letters do not show through each other while they fade in.
    cairo_push_group(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, size * 0.6, 0, 0, size * 0.6, size * 3.2);
    Stop(glow, 0, {1, 1, 1}, 0.35);
    Stop(glow, 0.45, {1, 1, 1}, 0.14);
    Stop(glow, 1, {1, 1, 1}, 0);
    cairo_arc(cr, 0, size * 0.6, size * 3.2, 0, 2 * kPi);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    const double baseY = size * 0.85;
    const double open = Smooth(s.t, 6.0, 8.0);
    // The ribbon opens from 6 s to 8 s and is drawn first so the title letters lie over it.
    if (open > 0) SubtitleRibbon(cr, baseY + size * 0.72, size * 0.36, open);
    ArcLetters(cr, "SALT MARINER", baseY, size, size * 22);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, show);
    cairo_restore(cr);
}

// Writes everything to `fd`, whatever the pipe takes at a time.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // An interrupted write is retried; any other error, or a write of nothing, ends the
        // transfer.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // Partial writes advance through the buffer until every byte is out.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The menu song's first seconds as the game plays the song (its player at the song volume),
// faded out at the end, and as loud as the whole song is: the menu that follows the movie
// goes on at the level the movie left off, neither louder nor quieter.
Pcm16 SoundTrack(const MovieFormat& format) {
    // Rendered twice: first without a length as the loudness reference, then limited to the
    // movie's length; a render failure throws rather than returning.
    const std::vector<uint8_t> song = WriteS3m(SongModule(0));
    RenderRequest request;
    request.volume = kGameSongVolume;
    RenderResult whole, result;
    std::string error;
    if (!RenderModule(song, request, whole, error)) throw std::runtime_error(error);
    request.seconds = format.seconds;
    if (!RenderModule(song, request, result, error)) throw std::runtime_error(error);
    Pcm16 pcm = result.pcm;
    // Samples are interleaved stereo, two per frame.
    const std::size_t frames = pcm.samples.size() / 2;
    const double fade = 1.5;
    for (std::size_t i = 0; i < frames; ++i) {
        const double left = format.seconds - static_cast<double>(i) / request.rate;
        for (int c = 0; c < 2; ++c) {
            int16_t& v = pcm.samples[2 * i + static_cast<std::size_t>(c)];
            // The gain falls linearly over the last 1.5 s: 0.75 s before the end it is 0.5.
            v = static_cast<int16_t>(std::lround(v * std::min(1.0, left / fade)));
        }
    }
    // The opening is quieter than the song: it is brought up by the difference, at most so
    // far that its peaks stay 1.5 dB under full scale (the encoder's own ripple on top).
    const double lift = std::pow(
        10.0, (IntegratedLufs(ToStereo(whole.pcm)) - IntegratedLufs(ToStereo(pcm))) / 20);
    // Starting at 1 keeps the division below finite for a silent track.
    int peak = 1;
    for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // 0.84 of full scale is about -1.5 dB. If the reference is 3 LU louder, lift is 10^(3/20),
    // about 1.41, but a peak of 25000 caps the gain near 1.10. A louder opening gives lift below 1
    // and is turned down.
    const double gain = std::min(lift, 0.84 * 32767 / peak);
    for (int16_t& v : pcm.samples) {
        // Clamped to ±32767 before narrowing, so rounding cannot wrap around.
        v = static_cast<int16_t>(std::lround(std::clamp(v * gain, -32767.0, 32767.0)));
    }
    return pcm;
}

}  // namespace

void DrawIntroFrame(const MovieFormat& format, int index, unsigned char* bgra) {
    // Draws straight into the caller's buffer, which must hold width * height * 4 bytes. Cairo's
    // ARGB32 is native-endian, so on little-endian machines the bytes come out as the B, G, R, A
    // order ffmpeg is told to expect.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        bgra, CAIRO_FORMAT_ARGB32, format.width, format.height, format.width * 4);
    cairo_t* cr = cairo_create(surface);
    // Everything is laid out for 800 x 600 and scaled to the movie's size.
    const double sx = format.width / 800.0, sy = format.height / 600.0;
    // Non-uniform scale when the movie's aspect differs from 4:3.
    cairo_scale(cr, sx, sy);
    Scene s;
    s.w = 800;
    s.h = 600;
    s.t = static_cast<double>(index) / format.fps;
    // Sky and sea together cover the whole frame opaquely, so the buffer's previous contents never
    // show.
    s.dawn = std::clamp(s.t / format.seconds, 0.0, 1.0);
    s.horizon = 370;
    s.sunX = 560;
    // The sun starts 30 below the horizon, hidden by the sea. Because the smoothstep spans 1.1
    // times the movie, it reaches only about 0.98 at the end, leaving the sun near y = 283.
    s.sunY = s.horizon + 30 - 120 * Smooth(s.t, 0, format.seconds * 1.1);
    // The order matters: the sea covers the ship's keel and the sun below the horizon, and the
    // title lies over everything.
    Sky(cr, s);
    Ship(cr, s);
    Sea(cr, s);
    Gulls(cr, s);
    Title(cr, s);
    // In from black and out to black.
    const double light =
        Smooth(s.t, 0, 1.5) * (1 - Smooth(s.t, format.seconds - 1.4, format.seconds - 0.1));
    if (light < 1) {
        // Resets the scale so the black layer covers the surface in pixels.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, 0, format.width, format.height);
        cairo_set_source_rgba(cr, 0, 0, 0, 1 - light);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Flushes pending drawing into the buffer before the surface is released.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

bool MakeIntroMovie(const MovieFormat& format, const std::string& ffmpeg, const std::string& path,
                    std::string& error) {
    // Both temporary files sit beside the output path.
    const std::string audioPath = path + ".track.wav";
    const std::string partPath = path + ".part";
    // SoundTrack throws on a render failure; that exception leaves this function instead of
    // filling error.
    WriteIfChanged(audioPath, EncodeWav(SoundTrack(format)));

    const std::string size = std::to_string(format.width) + "x" + std::to_string(format.height);
    const std::string fps = std::to_string(format.fps);
    // std::to_string prints six decimals, for example "12.000000".
    const std::string seconds = std::to_string(format.seconds);
    // The arguments go to ffmpeg as they are; no shell sees them.
    std::vector<std::string> args = {
        ffmpeg,     "-hide_banner", "-loglevel", "error",      "-nostdin",
        "-y",       "-f",           "rawvideo",  "-pix_fmt",   "bgra",
        "-s",       size,           "-r",        fps,          "-i",
        "pipe:0",   "-i",           audioPath,   "-map",       "0:v",
        "-map",     "1:a",          "-c:v",      "mpeg1video", "-pix_fmt",
        "yuv420p",  "-b:v",         "5M",        "-maxrate",   "7M",
        "-bufsize", "2M",           "-g",        "15",         "-bf",
        "2",        "-c:a",         "mp2",       "-b:a",       "192k",
        "-ar",      "44100",        "-ac",       "2",          "-t",
        seconds,    "-f",           "mpeg",      partPath};
    // argv points into the strings of args, which must outlive the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdin becomes the pipe's read end, and both original descriptors are closed in
    // the child. If it kept the write end open, ffmpeg would never see end of input.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent keeps only the write end.
    close(pipeFds[0]);
    // posix_spawnp returns an error number instead of setting errno, hence strerror(spawned).
    if (spawned != 0) {
        close(pipeFds[1]);
        std::filesystem::remove(audioPath);
        error = "cannot run " + ffmpeg + ": " + std::strerror(spawned);
        return false;
    }

    // One buffer is reused for every frame; DrawIntroFrame repaints it fully each time.
    std::vector<unsigned char> frame(static_cast<std::size_t>(format.width * format.height * 4));
    // For example, 12 s at 25 fps gives 300 frames.
    const int frames = static_cast<int>(std::lround(format.seconds * format.fps));
    bool fed = true;
    // Stops feeding at the first failed write, as when ffmpeg has exited.
    for (int i = 0; i < frames && fed; ++i) {
        DrawIntroFrame(format, i, frame.data());
        fed = WriteAll(pipeFds[1], frame.data(), frame.size());
    }
    // Closing the write end is ffmpeg's end of input; the wait below would hang without it.
    close(pipeFds[1]);
    int status = 0;
    // Retries the wait when a signal interrupts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::filesystem::remove(audioPath);
    if (!fed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::filesystem::remove(partPath);
        error = ffmpeg + " failed to encode the movie";
        return false;
    }
    // Renamed only after a clean exit, so the output path never holds a half-written movie.
    std::filesystem::rename(partPath, path);
    return true;
}

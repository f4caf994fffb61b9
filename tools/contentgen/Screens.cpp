// data/images: the full-screen pictures of the menus and screens, the title sequence, and the
// sheets of the interface.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Content.h"
#include "Hero.h"
#include "Interface.h"
#include "LevelMap.h"
#include "Pages.h"
#include "Rig.h"
#include "Scenery.h"
#include "ScreenDecor.h"
#include "Theme.h"

namespace {

constexpr double kTau = 2 * M_PI;

void HeroAt(cairo_t* cr, double x, double feetY, double scale, const std::string& pose, int frame,
            bool faceLeft = false) {
    cairo_save(cr);
    cairo_translate(cr, x - 30 * scale, feetY - 80 * scale);
    cairo_scale(cr, scale, scale);
    DrawHeroPose(cr, pose, frame, faceLeft);
    cairo_restore(cr);
}

}  // namespace

TextStyle TitleStyle(double size) {
    TextStyle s;
    s.size = size;
    s.fill = Hex(0xfffbe0);
    s.fill2 = Hex(0xffc93c);
    s.outlineWidth = size / 10;
    return s;
}

TextStyle BodyStyle(double size) {
    TextStyle s;
    s.size = size;
    s.bold = false;
    s.outlineWidth = 0;
    s.shadow = false;
    s.fill = s.fill2 = Hex(0xe9f1ff);
    return s;
}

namespace {

// Text set letter by letter along an arc bulging upwards, centred at (cx, baseY).
void ArcTitle(cairo_t* cr, const std::string& text, double cx, double baseY, double radius,
              const TextStyle& style) {
    std::vector<double> widths;
    double total = 0;
    for (char ch : text) {
        widths.push_back(LabelWidth(cr, std::string(1, ch), style));
        total += widths.back();
    }
    // Outlines of every letter first, so neighbours never cut into each other's outline.
    for (int pass = 0; pass < 2; ++pass) {
        double along = -total / 2;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const double mid = along + widths[i] / 2;
            const double a = mid / radius;
            cairo_save(cr);
            cairo_translate(cr, cx + std::sin(a) * radius, baseY + radius - std::cos(a) * radius);
            cairo_rotate(cr, a);
            TextStyle s = style;
            if (pass == 0) {
                s.fill = s.fill2 = style.outline;
            } else {
                s.outlineWidth = 0;
                s.shadow = false;
            }
            DrawLabel(cr, std::string(1, text[i]), -widths[i] / 2, 0, s);
            cairo_restore(cr);
            along += widths[i];
        }
    }
}

// The title in an arc with an optional ribbon under it; everything stays within about
// 1.6 times `size` below `top`.
void Logo(cairo_t* cr, double cx, double top, double size, const std::string& subtitle) {
    Glow(cr, cx, top + size * 0.6, size * 3.2, Hex(0xffffff, 0.35));
    TextStyle s = TitleStyle(size);
    s.outlineWidth = size / 8;
    const double baseY = top + size * 0.85;
    ArcTitle(cr, "SALT MARINER", cx, baseY, size * 22, s);
    if (!subtitle.empty()) {
        TextStyle sub = TitleStyle(size * 0.36);
        const double ribbonY = baseY + size * 0.72;
        Ribbon(cr, cx, ribbonY, LabelWidth(cr, subtitle, sub) + 50, size * 0.55, Hex(0xd9432f));
        sub.fill = kWhite;
        sub.fill2 = Hex(0xffe9c8);
        sub.align = Align::Centre;
        DrawLabel(cr, subtitle, cx, ribbonY + size * 0.13, sub);
    }
}

// Darkens a top corner of a picture: a soft navy shade fading towards the middle.
void CornerShade(cairo_t* cr, double cx, double cy, double r, double alpha) {
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(pat, 0, 0.05, 0.09, 0.24, alpha);
    cairo_pattern_add_color_stop_rgba(pat, 0.55, 0.05, 0.09, 0.24, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(pat, 1, 0.05, 0.09, 0.24, 0);
    cairo_set_source(cr, pat);
    cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

// The seaside behind the menus: sky, far islands, the sea, a pier in front and the title at
// the top. The game also lays it over the last frame of play for the game-over and time-up
// pictures, so the places of the HUD (the top corners, the bottom band) are dark and busy:
// shaded corners hung with signal flags, and the pier's planks.
void Background(Canvas& c, bool german) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0x3f9fe6), Hex(0xc9ecff));
    CornerShade(cr, 0, 0, 320, 0.85);
    CornerShade(cr, 800, 0, 320, 0.85);
    Sun(cr, 690, 230, 38, Hex(0xffd34f));
    Cloud(cr, 110, 250, 1.1, 0.9);
    Cloud(cr, 560, 300, 0.8, 0.85);
    Hills(cr, 800, 385, 420, 22, 800, Hex(0x86b9a2), 31);
    Lighthouse(cr, 735, 395, 0.55);
    Sea(cr, 400, 800, 600, Hex(0x3592d6), Hex(0x123f7e), 0.1);
    for (int i = 0; i < 3; ++i) Gull(cr, 520 + i * 46, 190 + (i % 2) * 18, 11, i * 1.3);
    SignalBunting(cr, -12, 34, 200, 62, 20, 24, 3);
    SignalBunting(cr, -12, -4, 262, 22, 22, 27, 1);
    SignalBunting(cr, 600, 62, 812, 32, 20, 24, 7);
    SignalBunting(cr, 538, 22, 812, -4, 22, 27, 5);
    Pier(cr, 505, 600, 800);
    // Cargo on the pier: crates at the left, a coil of rope at the right.
    Crate(cr, 4, 520, 58);
    Crate(cr, 56, 534, 46);
    RopeCoil(cr, 752, 572, 40);
    Logo(cr, 400, 16, 62, german ? "Die Reise zur Sonnenperle" : "A Voyage for the Sun Pearl");
}

// ---- main menu ----

struct MenuItem {
    int left, top, right, bottom;
    const char* en;
    const char* de;
};

const MenuItem kMenuItems[6] = {
    {250, 250, 400, 280, "NEW GAME", "NEUES SPIEL"},
    {250, 295, 400, 330, "HELP", "HILFE"},
    {250, 340, 400, 375, "HIGH SCORES", "BESTENLISTE"},
    {250, 385, 400, 425, "CREDITS", "MITWIRKENDE"},
    {250, 430, 400, 470, "EXIT", "BEENDEN"},
    {50, 550, 205, 600, "PROFILES", "PROFILE"},
};

}  // namespace

void Button(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
            const Rgba& colour, double textSize) {
    Panel(cr, x, y, w, h, std::min(14.0, h / 2), Shade(colour, 0.2), Shade(colour, -0.3), 3);
    Gloss(cr, x + w * 0.3, y + h * 0.3, w * 0.25, h * 0.15, 0.3);
    TextStyle s;
    s.size = textSize;
    s.outlineWidth = 2.5;
    DrawLabelInBox(cr, label, x + 6, y, w - 12, h, s);
}

namespace {

void MainMenu(Canvas& c, bool german) {
    cairo_t* cr = c.cr();
    // A board behind the five items, wide enough for the marker left of them.
    Panel(cr, 170, 226, 260, 262, 24, Hex(0x1c2f66, 0.85), Hex(0x0e1838, 0.9), 4);
    for (int i = 0; i < 5; ++i) {
        const MenuItem& m = kMenuItems[i];
        // The game puts the hover marker 60 pixels left of the item: its socket is there.
        MarkerSocket(cr, m.left - 60 + kMarkerX, m.top - 5 + kMarkerY, Hex(0x1c2f66));
        Button(cr, m.left, m.top, m.right - m.left, m.bottom - m.top, german ? m.de : m.en,
               i == 4 ? Hex(0xc8283a) : Hex(0x2f7fd6), 17);
    }
    const MenuItem& p = kMenuItems[5];
    Button(cr, p.left + 2, p.top + 4, p.right - p.left - 4, p.bottom - p.top - 8,
           german ? p.de : p.en, Hex(0xe08a1e), 17);
    // A strip under the greeting the game writes at (230, 500).
    RoundRectPath(cr, 214, 494, 374, 32, 12);
    SetColour(cr, Hex(0x0e1838, 0.6));
    cairo_fill(cr);
    // The hero stands clear of the OPTIONS button in the corner under him.
    HeroAt(cr, 690, 538, 3.1, "wave", 1);
    // OPTIONS (595, 550) - (750, 600), opposite PROFILES; the marker lands 60 pixels left of it.
    const MenuItem options = {595, 550, 750, 600, "OPTIONS", "OPTIONEN"};
    MarkerSocket(cr, options.left - 60 + kMarkerX, options.top - 5 + kMarkerY, Hex(0x1c2f66));
    Button(cr, options.left + 2, options.top + 4, options.right - options.left - 4,
           options.bottom - options.top - 8, german ? options.de : options.en, Hex(0x2f9e8a), 17);
}

// ---- profile screen sheet ----

void ProfileSheet(Canvas& c) {
    cairo_t* cr = c.cr();
    // Caption.
    Panel(cr, 2, 4, 296, 42, 16, Hex(0x2f7fd6), Hex(0x1c3f8a), 3);
    DrawLabelInBox(cr, "CHOOSE A PLAYER", 10, 4, 280, 42, TitleStyle(22));
    // Row bars: plain and chosen.
    Panel(cr, 1, 51, 298, 28, 10, Hex(0x32457e, 0.92), Hex(0x1d2a55, 0.92), 2);
    Panel(cr, 301, 51, 298, 28, 10, Hex(0xffc64a), Hex(0xe0861a), 2);
    // A tick at the chosen row's right end.
    cairo_move_to(cr, 570, 65);
    cairo_line_to(cr, 577, 72);
    cairo_line_to(cr, 590, 57);
    StrokePath(cr, kInk, 5);
    cairo_move_to(cr, 570, 65);
    cairo_line_to(cr, 577, 72);
    cairo_line_to(cr, 590, 57);
    StrokePath(cr, kWhite, 2.5);
    // Buttons, plain at y 100 and lit under the mouse at y 150. "ADD" opens the name entry
    // and, there, adds the typed name.
    const char* labels[3] = {"+ ADD", "DELETE", "OK"};
    const Rgba colours[3] = {Hex(0x2f9e5a), Hex(0xc8283a), Hex(0x2f7fd6)};
    for (int hover = 0; hover < 2; ++hover) {
        for (int b = 0; b < 3; ++b) {
            const double y = hover ? 150 : 100;
            Rgba colour = colours[b];
            if (hover) colour = Shade(colour, 0.3);
            Button(cr, b * 100 + 2, y + 1, 96, 28, labels[b], colour, 15);
            if (hover) {
                RoundRectPath(cr, b * 100 + 1, y + 0.5, 98, 29, 13);
                StrokePath(cr, Hex(0xfff2a8), 1.5);
            }
        }
    }
    // Name box: the game writes the name at (40, 40) of it and the caret after it.
    Panel(cr, 302, 102, 296, 146, 18, Hex(0x2a3f7e), Hex(0x15224c), 3);
    TextStyle head = TitleStyle(17);
    DrawLabelInBox(cr, "NEW PLAYER", 312, 104, 276, 28, head);
    RoundRectPath(cr, 330, 133, 240, 34, 8);
    FillVertical(cr, Hex(0x0b1330), Hex(0x17224a), 133, 167, true);
    StrokePath(cr, kInk, 2);
    TextStyle hint = BodyStyle(13);
    hint.align = Align::Centre;
    DrawLabel(cr, "Type a name: letters and digits,", 450, 193, hint);
    DrawLabel(cr, "Backspace to erase.", 450, 211, hint);
    DrawLabel(cr, "Then click ADD.", 450, 229, hint);
    // Caret frames: a bar that fades out and back in over ten frames.
    for (int f = 0; f < 10; ++f) {
        const double a = 0.75 + 0.25 * std::cos(f * kTau / 10);
        RoundRectPath(cr, 12 * f + 4, 201, 4, 18, 1.5);
        SetColour(cr, Alpha(Hex(0xffe08a), a));
        cairo_fill_preserve(cr);
        StrokePath(cr, Alpha(kInk, a), 1);
    }
}

// ---- pages ----

}  // namespace

void PageFrame(cairo_t* cr, const std::string& title) {
    Sky(cr, 800, 600, Hex(0x1b3f8f), Hex(0x0b1a40));
    Stars(cr, 800, 600, 40, 9);
    Sea(cr, 560, 800, 600, Hex(0x173f7e), Hex(0x0b1a40), 0.4);
    Panel(cr, 30, 24, 740, 552, 26, Hex(0x20366f, 0.9), Hex(0x111f48, 0.92), 4);
    TextStyle t = TitleStyle(40);
    t.align = Align::Centre;
    DrawLabel(cr, title, 400, 76, t);
}

namespace {

void ClickToReturn(cairo_t* cr) {
    TextStyle s = BodyStyle(15);
    s.align = Align::Right;
    s.fill = s.fill2 = Hex(0xa9bde8);
    DrawLabel(cr, "click anywhere to return", 750, 562, s);
}

void IconAt(cairo_t* cr, Icon icon, double x, double y, double scale = 0.8) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    DrawIcon(cr, icon, 1);
    cairo_restore(cr);
}

void KeyCap(cairo_t* cr, double x, double y, double w, const std::string& label) {
    RoundRectPath(cr, x, y, w, 28, 6);
    FillVertical(cr, Hex(0xffffff), Hex(0xc9d3ea), y, y + 28, true);
    StrokePath(cr, kInk, 2);
    TextStyle s;
    s.size = 13;
    s.outlineWidth = 0;
    s.shadow = false;
    s.fill = s.fill2 = kInk;
    DrawLabelInBox(cr, label, x + 2, y, w - 4, 26, s);
}

void HelpPage(Canvas& c) {
    cairo_t* cr = c.cr();
    PageFrame(cr, "HOW TO PLAY");
    TextStyle head = TitleStyle(20);
    DrawLabel(cr, "Controls", 60, 122, head);
    struct Row {
        const char* key;
        double w;
        const char* text;
    };
    const Row rows[] = {
        {"LEFT  RIGHT", 110, "walk"},
        {"UP", 50, "jump (hold for higher) and climb"},
        {"DOWN", 60, "duck, climb down, look below"},
        {"CTRL", 60, "throw a shell"},
        {"Z", 40, "kick crates open"},
        {"ESC", 50, "pause    RETURN: go on"},
    };
    double y = 140;
    TextStyle body = BodyStyle(16);
    for (const Row& r : rows) {
        KeyCap(cr, 60, y, r.w, r.key);
        DrawLabel(cr, r.text, 60 + r.w + 14, y + 20, body);
        y += 38;
    }
    DrawLabel(cr, "Items", 430, 122, head);
    struct Item {
        Icon icon;
        const char* text;
    };
    const Item items[] = {
        {Icon::Coin, "coins, gems, fruit: points"}, {Icon::Heart, "energy"},
        {Icon::Shell, "shells to throw"},           {Icon::Life, "an extra life"},
        {Icon::Key, "opens a locked door"},          {Icon::Boot, "run faster for a while"},
        {Icon::Star, "nothing can hurt you"},        {Icon::Hourglass, "more time"},
        {Icon::Letter, "a postcard with a tip"},     {Icon::Flag, "the exit of the level"},
    };
    y = 132;
    for (const Item& it : items) {
        IconAt(cr, it.icon, 428, y, 0.72);
        DrawLabel(cr, it.text, 474, y + 24, body);
        y += 38;
    }
    TextStyle tip = BodyStyle(16);
    tip.fill = tip.fill2 = Hex(0xfff1a8);
    DrawParagraph(cr,
                  "Jump on enemies to stomp them, or hit them with shells. Touch a flag to save "
                  "your progress. Every level has five minutes on the clock.",
                  60, 390, 340, 22, tip);
    HeroAt(cr, 110, 562, 1.25, "throw", 3);
    DrawShell(cr, 290, 500, 18, 0.6, Hex(0xffa66e));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 268 - i * 4, 494 + i * 8);
        cairo_line_to(cr, 228 - i * 8, 500 + i * 8);
    }
    StrokePath(cr, Alpha(kWhite, 0.7), 2.5);
    ClickToReturn(cr);
}

void CreditsPage(Canvas& c) {
    cairo_t* cr = c.cr();
    PageFrame(cr, "CREDITS");
    TextStyle head = TitleStyle(22);
    head.align = Align::Centre;
    TextStyle body = BodyStyle(18);
    body.align = Align::Centre;
    struct Line {
        const char* head;
        const char* text;
    };
    const Line lines[] = {
        {"Game design and code", "the Salt Mariner crew"},
        {"Pictures", "drawn in code with Cairo and the DejaVu fonts"},
        {"Music and sounds", "composed and synthesised in code"},
        {"Built with", "C++, SDL2, FFmpeg, libmspack and GoogleTest"},
        {"Thank you", "for sailing with us!"},
    };
    double y = 140;
    for (const Line& l : lines) {
        DrawLabel(cr, l.head, 400, y, head);
        DrawLabel(cr, l.text, 400, y + 28, body);
        y += 74;
    }
    HeroAt(cr, 680, 540, 1.6, "wave", 3);
    Boat(cr, 120, 548, 0.6, 0.05);
    ClickToReturn(cr);
}

void HighScoresPage(Canvas& c) {
    cairo_t* cr = c.cr();
    PageFrame(cr, "HIGH SCORES");
    // Ten rows: the game writes the name at (160, 130 + 40k) and the score at (500, 124 + 40k).
    TextStyle rank = TitleStyle(18);
    rank.align = Align::Right;
    for (int k = 0; k < 10; ++k) {
        const double y = 122 + 40 * k;
        RoundRectPath(cr, 90, y, 600, 34, 10);
        SetColour(cr, k % 2 ? Hex(0x2a4486, 0.8) : Hex(0x1e3470, 0.8));
        cairo_fill(cr);
        char buf[8];
        std::snprintf(buf, sizeof buf, "%d.", k + 1);
        DrawLabel(cr, buf, 146, y + 25, rank);
        if (k < 3) {
            const Rgba medal = k == 0 ? Hex(0xffd23f) : k == 1 ? Hex(0xd6dbe6) : Hex(0xd08a4a);
            EllipsePath(cr, 72, y + 17, 11, 11);
            PaintPath(cr, MakeLook(medal, 2), y + 6, y + 28);
        }
        RoundRectPath(cr, 492, y + 2, 166, 30, 7);
        SetColour(cr, Hex(0x0b1330, 0.7));
        cairo_fill(cr);
    }
    ClickToReturn(cr);
}

void NewHighScorePage(Canvas& c) {
    cairo_t* cr = c.cr();
    PageFrame(cr, "NEW HIGH SCORE!");
    // A trophy.
    cairo_save(cr);
    cairo_translate(cr, 400, 140);
    cairo_new_path(cr);
    cairo_move_to(cr, -40, 0);
    cairo_line_to(cr, 40, 0);
    cairo_curve_to(cr, 40, 50, 20, 70, 0, 72);
    cairo_curve_to(cr, -20, 70, -40, 50, -40, 0);
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xfff07a), Hex(0xe09a1a), kInk, 3}, 0, 72);
    cairo_arc(cr, -40, 22, 14, M_PI / 2, 3 * M_PI / 2);
    cairo_arc(cr, 40, 22, 14, -M_PI / 2, M_PI / 2);
    StrokePath(cr, kInk, 7);
    cairo_arc(cr, -40, 22, 14, M_PI / 2, 3 * M_PI / 2);
    cairo_arc(cr, 40, 22, 14, -M_PI / 2, M_PI / 2);
    StrokePath(cr, Hex(0xf0b431), 3.5);
    cairo_rectangle(cr, -8, 72, 16, 18);
    cairo_rectangle(cr, -26, 90, 52, 12);
    PaintPath(cr, MakeLook(Hex(0xc98414), 2.5), 72, 102);
    Gloss(cr, -18, 18, 8, 16, 0.5);
    cairo_restore(cr);
    // The game writes the score at (400, 300).
    TextStyle label = TitleStyle(24);
    label.align = Align::Right;
    DrawLabel(cr, "YOUR SCORE", 380, 324, label);
    RoundRectPath(cr, 392, 292, 166, 44, 9);
    FillVertical(cr, Hex(0x0b1330), Hex(0x17224a), 292, 336, true);
    StrokePath(cr, kInk, 2.5);
    // OK button (695, 285) - (745, 335). The hover marker lands on its upper left, in the
    // socket there; the tick and the label keep to the rest.
    const Rgba green = Hex(0x2f9e5a);
    RoundRectPath(cr, 696.5, 286.5, 47, 47, 12);
    PaintPath(cr, Look{Hex(0x6fe38f), Hex(0x1f9e4a), kInk, 3}, 286, 334);
    Gloss(cr, 730, 293, 9, 4, 0.4);
    MarkerSocket(cr, 695 + kMarkerX, 285 + kMarkerY, green);
    cairo_move_to(cr, 727, 298);
    cairo_line_to(cr, 731.5, 303);
    cairo_line_to(cr, 739, 292);
    StrokePath(cr, kInk, 5.5);
    cairo_move_to(cr, 727, 298);
    cairo_line_to(cr, 731.5, 303);
    cairo_line_to(cr, 739, 292);
    StrokePath(cr, kWhite, 2.8);
    TextStyle ok = TitleStyle(16);
    ok.fill = ok.fill2 = kWhite;
    ok.outlineWidth = 2.5;
    ok.align = Align::Centre;
    DrawLabel(cr, "OK", 721, 329, ok);
    TextStyle body = BodyStyle(18);
    body.align = Align::Centre;
    DrawLabel(cr, "Your name goes into the list of the ten best sailors.", 400, 410, body);
    DrawLabel(cr, "Click OK to save it, or press RETURN to skip.", 400, 440, body);
}

// ---- end-of-level screens ----

// A rope of twisted strands along a line from (x0, y) to (x1, y).
void TwistedRope(cairo_t* cr, double x0, double x1, double y, double thickness) {
    RoundRectPath(cr, x0, y - thickness / 2, x1 - x0, thickness, thickness / 2);
    PaintPath(cr, Look{Hex(0xf0d9a0), Hex(0xb08a4a), kInk, 2.2}, y - thickness / 2,
              y + thickness / 2);
    cairo_save(cr);
    RoundRectPath(cr, x0, y - thickness / 2, x1 - x0, thickness, thickness / 2);
    cairo_clip(cr);
    for (double x = x0 - thickness; x < x1 + thickness; x += thickness * 0.42) {
        cairo_move_to(cr, x, y + thickness / 2);
        cairo_curve_to(cr, x + thickness * 0.2, y + thickness * 0.1, x + thickness * 0.35,
                       y - thickness * 0.1, x + thickness * 0.55, y - thickness / 2);
    }
    StrokePath(cr, Hex(0x5a3a18), 2.4);
    cairo_rectangle(cr, x0, y - thickness / 2, x1 - x0, thickness);
    FillVertical(cr, Hex(0xffffff, 0.25), Hex(0x000000, 0.3), y - thickness / 2, y + thickness / 2);
    cairo_restore(cr);
}

// The life-lost picture. The game lays it over the last frame of play, so where the HUD
// stood (the top corners and the bottom band) it is dark and busy: a bank of storm clouds,
// rocks with weed, and the sign with the instruction.
void LifeLost(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0x2a2258), Hex(0x9a5a8f));
    Stars(cr, 800, 330, 30, 41);
    Moon(cr, 660, 250, 26);
    Sea(cr, 430, 800, 600, Hex(0x2c4f8f), Hex(0x14224a), 0.3);
    StormBank(cr, 800, 120, Hex(0x3d3566), 8);
    RainStreaks(cr, 0, 0, 800, 200, 420, 12, Hex(0xc8d8ff, 0.45));
    // Palm fronds hang into the picture from both top corners, over the band of the HUD.
    const Rgba palm = Hex(0x2f6a3e);
    PalmFrond(cr, -40, -30, 0.55, 200, 30, palm, 3);
    PalmFrond(cr, -30, 8, 0.02, 290, 50, palm, 1);
    PalmFrond(cr, -20, 40, -0.05, 200, 60, palm, 2);
    PalmFrond(cr, 850, -30, M_PI - 0.55, 230, 30, palm, 7);
    PalmFrond(cr, 830, 6, M_PI - 0.02, 320, 50, palm, 4);
    PalmFrond(cr, 820, 44, M_PI + 0.05, 220, 60, palm, 5);
    PalmFrond(cr, 600, -50, M_PI - 0.1, 230, 90, palm, 6);
    // The title keeps below the band of the HUD.
    Panel(cr, 150, 84, 500, 110, 26, Hex(0xc8283a), Hex(0x7a1424), 4);
    DrawLabelInBox(cr, "OUCH!", 160, 86, 480, 74, TitleStyle(58));
    TextStyle sub = TitleStyle(20);
    sub.fill = sub.fill2 = kWhite;
    DrawLabelInBox(cr, "You lost a life.", 160, 154, 480, 32, sub);
    // A sandy spit for the hero to sit on, stars circling the head.
    cairo_new_path(cr);
    cairo_move_to(cr, -10, 470);
    cairo_curve_to(cr, 120, 410, 360, 400, 580, 480);
    cairo_line_to(cr, 580, 610);
    cairo_line_to(cr, -10, 610);
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xe6c58e), Hex(0xa8805a), kInk, 3}, 400, 600);
    // Pebbles and shells in the sand.
    Rng rng(17);
    for (int i = 0; i < 90; ++i) {
        const double x = rng.Range(0, 570), y = rng.Range(470 + std::max(0.0, 30 - x / 8), 600);
        EllipsePath(cr, x, y, rng.Range(2, 5), rng.Range(1.5, 3));
        SetColour(cr, i % 4 ? Hex(0x7a5a4a, 0.7) : Hex(0xfff0d8, 0.9));
        cairo_fill_preserve(cr);
        StrokePath(cr, Alpha(kInk, 0.5), 1);
    }
    GroundShadow(cr, 240, 470, 90, 12, 0.35);
    HeroAt(cr, 240, 470, 3.2, "dazed", 3);
    for (int i = 0; i < 3; ++i) {
        const double a = i * kTau / 3 + 0.4;
        const double sx = 240 + 60 * std::cos(a), sy = 285 + 14 * std::sin(a);
        StarPath(cr, sx, sy, 5, 14, 6, a);
        PaintPath(cr, MakeLook(Hex(0xffd23f), 3), sy - 14, sy + 14);
    }
    // The instruction on a plank, bright on dark wood, above the band of the HUD.
    WoodPlank(cr, 115, 474, 460, 42, 5);
    TextStyle hint = TitleStyle(17);
    hint.fill = Hex(0xffffff);
    hint.fill2 = Hex(0xffe9a8);
    hint.outlineWidth = 3;
    DrawLabelInBox(cr, "press RETURN to try again from the last flag", 127, 474, 436, 42, hint);
    // Rocks, weed and shells where the HUD's lives, time and shells stood.
    ShoreRocks(cr, -10, 508, 130, 600, 21);
    ShoreRocks(cr, 292, 520, 392, 600, 27);
    ShoreRocks(cr, 694, 508, 810, 600, 23);
    // The game writes the lives left in large digits at (590, 465).
    RoundRectPath(cr, 580, 458, 120, 114, 16);
    FillVertical(cr, Hex(0x1c2f66), Hex(0x0b1330), 458, 572, true);
    StrokePath(cr, kInk, 3);
    RoundRectPath(cr, 583, 461, 114, 108, 13);
    Crosshatch(cr, 6, 1.5, Hex(0x6d8ee0, 0.35));
    TextStyle label = TitleStyle(28);
    label.align = Align::Right;
    DrawLabel(cr, "LIVES LEFT", 570, 562, label);
}

// The level-complete picture, laid over the last frame of play like the life-lost one:
// fireworks in the dark top corners, the tally on an opaque board whose total sits on a
// plank over a rope, and treasure in the bottom corners.
void LevelComplete(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0x101a46), Hex(0x4a8fd8));
    Stars(cr, 800, 260, 40, 52);
    for (int i = 0; i < 16; ++i) {
        // Rays behind the title.
        cairo_move_to(cr, 400, 70);
        cairo_arc(cr, 400, 70, 900, i * kTau / 16, i * kTau / 16 + kTau / 32);
        cairo_close_path(cr);
    }
    SetColour(cr, Hex(0xffffff, 0.08));
    cairo_fill(cr);
    // Fireworks fill the band of the HUD at the top.
    Firework(cr, 60, 40, 58, Hex(0xffd23f), Hex(0xff6a5a), 3);
    Firework(cr, 185, 30, 46, Hex(0x7fe3ff), Hex(0xffffff), 4);
    Firework(cr, 300, 22, 38, Hex(0xff8ad8), Hex(0xffd23f), 8);
    Firework(cr, 420, 34, 46, Hex(0x8cff8a), Hex(0x7fe3ff), 9);
    Firework(cr, 545, 26, 44, Hex(0xffd23f), Hex(0xff8ad8), 10);
    Firework(cr, 660, 40, 50, Hex(0xffffff), Hex(0xffb23c), 7);
    Firework(cr, 750, 34, 52, Hex(0x8cff8a), Hex(0xffd23f), 5);
    Firework(cr, 738, 140, 46, Hex(0xff8ad8), Hex(0x7fe3ff), 6);
    Sea(cr, 470, 800, 600, Hex(0x2c6fb8), Hex(0x163e73), 0.4);
    cairo_new_path(cr);
    cairo_move_to(cr, -10, 520);
    cairo_curve_to(cr, 200, 500, 600, 500, 810, 520);
    cairo_line_to(cr, 810, 610);
    cairo_line_to(cr, -10, 610);
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xf0d29a), Hex(0xc09a62), kInk, 3}, 500, 600);
    TreasureChest(cr, 66, 590, 1.2);
    TreasureHeap(cr, 722, 594, 168, 11);
    // The title keeps below the band of the HUD.
    Panel(cr, 130, 72, 540, 58, 22, Hex(0xffc64a), Hex(0xe0861a), 4);
    DrawLabelInBox(cr, "LEVEL COMPLETE!", 140, 72, 520, 58, TitleStyle(40));
    // The tally rows, written by the game at 60-pixel steps from y 145.
    Panel(cr, 150, 134, 500, 380, 22, Hex(0x1c2f66), Hex(0x0e1838), 4);
    for (int i = 0; i < 6; ++i) {
        RoundRectPath(cr, 166, 140 + 60 * i, 468, 54, 12);
        SetColour(cr, Hex(0xffffff, i % 2 ? 0.04 : 0.08));
        cairo_fill(cr);
    }
    // The total, written at (200, 525), on a plank with a rope under it.
    WoodPlank(cr, 150, 514, 500, 40, 9);
    RoundRectPath(cr, 154, 518, 492, 32, 5);
    Crosshatch(cr, 6, 1.4, Hex(0x1e1008, 0.55));
    TwistedRope(cr, 138, 662, 562, 20);
    TextStyle hint = BodyStyle(16);
    hint.align = Align::Centre;
    hint.fill = hint.fill2 = kWhite;
    hint.bold = true;
    hint.outlineWidth = 3;
    hint.outline = Hex(0x0e1838);
    DrawLabel(cr, "press RETURN for the map", 400, 590, hint);
}

void GameComplete(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0xf08a5d), Hex(0xffe0a8));
    Sun(cr, 400, 360, 70, Hex(0xffc34a));
    Sea(cr, 380, 800, 600, Hex(0x3d8fd0), Hex(0x17508c), 0.5);
    PolygonPath(cr, {{150, 228}, {800, 130}, {800, 320}});
    FillVertical(cr, Hex(0xfff2a6, 0.5), Hex(0xfff2a6, 0.05), 150, 330);
    cairo_new_path(cr);
    cairo_move_to(cr, -10, 470);
    cairo_curve_to(cr, 60, 380, 240, 380, 330, 470);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(Hex(0x6f9a76), 3), 380, 470);
    Lighthouse(cr, 150, 405, 1.2);
    Boat(cr, 560, 450, 1.0, 0.04);
    HeroAt(cr, 545, 424, 1.0, "wave", 2);
    Panel(cr, 200, 24, 400, 90, 26, Hex(0xffc64a), Hex(0xe0861a), 4);
    DrawLabelInBox(cr, "THE END", 210, 28, 380, 82, TitleStyle(56));
    Panel(cr, 110, 480, 580, 100, 22, Hex(0x1c2f66, 0.88), Hex(0x0e1838, 0.92), 3);
    TextStyle t = TitleStyle(24);
    t.align = Align::Centre;
    DrawLabel(cr, "You brought the light home!", 400, 518, t);
    TextStyle b = BodyStyle(17);
    b.align = Align::Centre;
    DrawLabel(cr, "Thank you for playing Salt Mariner. Press RETURN.", 400, 556, b);
}

// ---- title sequence ----

void Splash0(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0x0d1a3a), Hex(0x1d3f7e));
    Stars(cr, 800, 600, 80, 12);
    // A compass rose badge.
    cairo_save(cr);
    cairo_translate(cr, 400, 250);
    EllipsePath(cr, 0, 0, 110, 110);
    PaintPath(cr, Look{Hex(0x2a4a96), Hex(0x142a5c), kInk, 4}, -110, 110);
    EllipsePath(cr, 0, 0, 96, 96);
    StrokePath(cr, Hex(0xffd25a, 0.8), 2);
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 4);
        const double len = i % 2 ? 58 : 88;
        PolygonPath(cr, {{0, -len}, {12, 0}, {0, 12}, {-12, 0}});
        PaintPath(cr, i % 2 ? Look{Hex(0xd6e2ff), Hex(0x8aa0d8), kInk, 2}
                            : Look{Hex(0xfff07a), Hex(0xe09a1a), kInk, 2},
                  -len, 12);
        cairo_restore(cr);
    }
    EllipsePath(cr, 0, 0, 12, 12);
    PaintPath(cr, MakeLook(Hex(0xe2392f), 2.5), -12, 12);
    cairo_restore(cr);
    TextStyle a = TitleStyle(30);
    a.align = Align::Centre;
    DrawLabel(cr, "The Salt Mariner crew", 400, 430, a);
    TextStyle b = BodyStyle(20);
    b.align = Align::Centre;
    DrawLabel(cr, "presents", 400, 465, b);
}

void Splash1(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0x101a3e), Hex(0x3b4a86));
    Stars(cr, 800, 350, 60, 33);
    Moon(cr, 150, 110, 34);
    Hills(cr, 800, 400, 600, 16, 800, Hex(0x232d52), 13);
    Lighthouse(cr, 560, 400, 1.3, false);
    Sea(cr, 420, 800, 600, Hex(0x1d3d78), Hex(0x0a1838), 0.6);
    Boat(cr, 220, 470, 0.7, -0.06);
    TextStyle a = TitleStyle(30);
    a.align = Align::Centre;
    DrawLabel(cr, "One night the lighthouse went dark...", 400, 540, a);
}

void Splash2(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0x3f9fe6), Hex(0xc9ecff));
    Sun(cr, 660, 260, 46, Hex(0xffd34f));
    Cloud(cr, 120, 240, 1.2, 0.95);
    Hills(cr, 800, 380, 420, 26, 800, Hex(0x86b9a2), 31);
    Sea(cr, 390, 800, 600, Hex(0x3592d6), Hex(0x123f7e), 0.1);
    Boat(cr, 330, 470, 1.6, -0.04);
    HeroAt(cr, 312, 432, 1.5, "wave", 1);
    for (int i = 0; i < 4; ++i) Gull(cr, 470 + i * 50, 200 + (i % 2) * 24, 14, i * 1.3);
    Logo(cr, 400, 40, 90, "");
    // A band for the game's blinking prompt at (200, 550).
    RoundRectPath(cr, 184, 540, 432, 40, 16);
    SetColour(cr, Hex(0x0e1838, 0.55));
    cairo_fill(cr);
}

}  // namespace

void MakeImages(Output& out) {
    DrawFont(out);
    DrawItemsSheet(out);
    DrawItemsAnim(out);
    DrawShield(out);
    DrawScreenAnims(out);
    Emit(out, "gameover.vmg", 800, 600, LifeLost);
    Emit(out, "levelcomplete.vmg", 800, 600, LevelComplete);
    Emit(out, "gamecomplete.vmg", 800, 600, GameComplete);
    Emit(out, "mainmenu_eng.vmg", 800, 600, [](Canvas& c) { MainMenu(c, false); });
    Emit(out, "mainmenu_ger.vmg", 800, 600, [](Canvas& c) { MainMenu(c, true); });
    Emit(out, "profilescreen.vmg", 600, 250, ProfileSheet);
    Emit(out, "helpmenu.vmg", 800, 600, HelpPage);
    Emit(out, "credits.vmg", 800, 600, CreditsPage);
    Emit(out, "highscores.vmg", 800, 600, HighScoresPage);
    Emit(out, "newhighscore.vmg", 800, 600, NewHighScorePage);
    DrawLevelMap(out);
    Emit(out, "splash00.vmg", 800, 600, Splash0);
    Emit(out, "splash01.vmg", 800, 600, Splash1);
    Emit(out, "splash02.vmg", 800, 600, Splash2);
    Emit(out, "backgnd_eng.vmg", 800, 600, [](Canvas& c) { Background(c, false); });
    Emit(out, "backgnd_sger.vmg", 800, 600, [](Canvas& c) { Background(c, true); });
    DrawOptionsPages(out);
}

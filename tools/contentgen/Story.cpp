// The story pictures, the postcards of the offers and the loading screens.
#include "Story.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "Content.h"
#include "Hero.h"
#include "Interface.h"
#include "Postcards.h"
#include "Rig.h"
#include "Scenery.h"
#include "Theme.h"

namespace {

// A full turn in radians; StoryPearl divides it by 8 to space its twinkles 45 degrees apart.
constexpr double kTau = 2 * M_PI;

// The hero `scale` times its sprite size with its feet at (x, feetY).
void HeroAt(cairo_t* cr, double x, double feetY, double scale, const std::string& pose, int frame,
            bool faceLeft = false) {
    // The offsets make the sprite's point (30, 80) land on (x, feetY), so 80 is where the feet
    // stand and 30 is the horizontal middle. At scale 2.2 and (330, 430) the origin moves to (264,
    // 254). The save and restore keep the transform from reaching later drawing.
    cairo_save(cr);
    cairo_translate(cr, x - 30 * scale, feetY - 80 * scale);
    cairo_scale(cr, scale, scale);
    DrawHeroPose(cr, pose, frame, faceLeft);
    cairo_restore(cr);
}

// A caption panel across the bottom of a story picture.
void Caption(cairo_t* cr, const std::string& title, const std::string& text) {
    // The panel covers x 30 to 770 and y 430 to 580 of the 800 x 600 picture. Callers draw it last
    // so it sits over the scene.
    Panel(cr, 30, 430, 740, 150, 18, Hex(0x14224a, 0.88), Hex(0x0c1530, 0.92), 3);
    TextStyle head;
    head.size = 30;
    head.fill = Hex(0xfff1a8);
    head.fill2 = Hex(0xffb83c);
    DrawLabel(cr, title, 56, 472, head);
    TextStyle body;
    body.size = 19;
    body.bold = false;
    body.outlineWidth = 0;
    body.shadow = false;
    body.fill = body.fill2 = Hex(0xe9f1ff);
    DrawParagraph(cr, text, 58, 505, 690, 26, body);
}

void Rain(cairo_t* cr, double w, double h, uint32_t seed) {
    // Every streak comes from an Rng seeded with `seed`, so one seed gives the same rain on each
    // run. The x range starts at -50 because each streak leans 8 right over 22 down, and the left
    // edge still needs cover.
    Rng rng(seed);
    for (int i = 0; i < 220; ++i) {
        const double x = rng.Range(-50, w), y = rng.Range(-20, h);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 8, y + 22);
    }
    // All 220 streaks are in one path, so this single stroke draws them all.
    StrokePath(cr, Hex(0xbcd4ff, 0.35), 1.5);
}

void Lightning(cairo_t* cr, double x, double y) {
    // The bolt's polygon runs from y to y + 170. PaintPath gets that same range, and the glow is
    // centred near the bolt's middle.
    Glow(cr, x + 20, y + 80, 160, Hex(0xd8e6ff, 0.35));
    PolygonPath(cr, {{x, y}, {x + 40, y}, {x + 22, y + 60}, {x + 52, y + 60}, {x - 4, y + 170},
                     {x + 12, y + 90}, {x - 14, y + 90}});
    PaintPath(cr, Look{Hex(0xffffff), Hex(0xfff27a), kInk, 2.5}, y, y + 170);
}

void StoryStorm(Canvas& c) {
    cairo_t* cr = c.cr();
    // Layers are painted back to front: sky, clouds, bolt, far hills, lighthouse, sea, waves,
    // boat, hero, rain, and the caption last.
    Sky(cr, 800, 600, Hex(0x0d1433), Hex(0x34406e));
    for (int i = 0; i < 5; ++i) Cloud(cr, 80 + i * 170, 60 + (i % 2) * 40, 1.8, 0.9, Hex(0x56628f));
    Lightning(cr, 560, 40);
    // The dark lighthouse on its rock far away.
    Hills(cr, 800, 380, 600, 10, 800, Hex(0x2a3355), 3);
    Lighthouse(cr, 660, 360, 0.7, false);
    Sea(cr, 370, 800, 600, Hex(0x1d3d78), Hex(0x0a1838), 0.6);
    // Big waves toss the boat.
    for (int i = 0; i < 4; ++i) {
        // Clearing the path drops any current point, so each wave band starts on its own. Band i
        // has its rest line at 420 + 40i and swings 14 px on a sine with period 2π·60 ≈ 377 px.
        // Each band is shifted 1.7 radians from the one before, so the crests don't line up.
        cairo_new_path(cr);
        const double y = 420 + i * 40;
        cairo_move_to(cr, -20, y + 30);
        for (double x = -20; x <= 820; x += 20) {
            cairo_line_to(cr, x, y + 14 * std::sin(x / 60.0 + i * 1.7));
        }
        // The band is closed at x -20 and 820 and at y 620, outside the canvas, so the outline of
        // those closing edges never shows.
        cairo_line_to(cr, 820, 620);
        cairo_line_to(cr, -20, 620);
        cairo_close_path(cr);
        // The gradient spans from the highest crest (y - 14) to y + 60. Each later band is painted
        // over the one above it.
        FillVertical(cr, Hex(0x2c5aa0, 0.9), Hex(0x0d2454, 0.95), y - 14, y + 60, true);
        StrokePath(cr, Hex(0xcfe3ff, 0.6), 2);
    }
    Boat(cr, 280, 430, 1.2, -0.25);
    HeroAt(cr, 265, 400, 1.2, "jump", 15);
    Rain(cr, 800, 600, 5);
    Caption(cr, "The Storm",
            "One wild night the lamp of Gull Rock Lighthouse went dark. Without its light, young "
            "sailor Pip lost the way, and the little boat Gull was thrown onto a strange shore.");
}

void StoryQuest(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0xf7a36b), Hex(0xffe3b0));
    Sun(cr, 620, 150, 50, Hex(0xffd34f));
    Cloud(cr, 200, 110, 1.1, 0.9, Hex(0xfff0e0));
    Hills(cr, 800, 330, 600, 40, 800, Hex(0x7fae6a), 21);
    for (int i = 0; i < 5; ++i) LeafyTree(cr, 60 + i * 70, 330 + (i % 2) * 10, 110, Hex(0x4f9f3f));
    Sea(cr, 360, 800, 600, Hex(0x4aa3d6), Hex(0x1f6ea8), 0.2);
    // A sandy beach with the stranded boat.
    cairo_new_path(cr);
    cairo_move_to(cr, -10, 400);
    cairo_curve_to(cr, 200, 370, 500, 420, 810, 440);
    cairo_line_to(cr, 810, 610);
    cairo_line_to(cr, -10, 610);
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xffe6a8), Hex(0xe8c27a), kInk, 3}, 370, 600);
    Boat(cr, 600, 440, 0.9, 0.2);
    // At scale 2.2 the hero is more than twice the sprite's size, with feet on the sand at (330,
    // 430).
    HeroAt(cr, 330, 430, 2.2, "stand", 0);
    // An old sea parrot on a post holds out the map.
    cairo_rectangle(cr, 440, 330, 14, 100);
    PaintPath(cr, MakeLook(Hex(0x8b5a2b), 2.5), 330, 430);
    EllipsePath(cr, 447, 300, 22, 30);
    PaintPath(cr, MakeLook(Hex(0x3fb96a), 2.5), 270, 330);
    EllipsePath(cr, 447, 270, 17, 17);
    PaintPath(cr, MakeLook(Hex(0x45c977), 2.5), 253, 287);
    PolygonPath(cr, {{430, 268}, {418, 280}, {432, 282}});
    PaintPath(cr, MakeLook(Hex(0xffb43c), 2), 268, 282);
    EllipsePath(cr, 440, 265, 5, 5.5);
    SetColour(cr, kWhite);
    // Preserving the path lets the next call outline the same eye it just filled.
    cairo_fill_preserve(cr);
    StrokePath(cr, kInk, 1.5);
    EllipsePath(cr, 439, 266, 2.5, 3);
    SetColour(cr, kInk);
    cairo_fill(cr);
    EllipsePath(cr, 455, 305, 12, 20);
    PaintPath(cr, MakeLook(Hex(0x2a9a55), 2), 285, 325);
    PolygonPath(cr, {{455, 320}, {478, 345}, {462, 350}});
    PaintPath(cr, MakeLook(Hex(0xe2392f), 2), 320, 350);
    // The map.
    cairo_save(cr);
    // Every map coordinate below is relative to the map's own corner, turned by -0.12 radians
    // (about 7 degrees) around (360, 270).
    cairo_translate(cr, 360, 270);
    cairo_rotate(cr, -0.12);
    RoundRectPath(cr, 0, 0, 70, 50, 4);
    PaintPath(cr, Look{Hex(0xfff3d2), Hex(0xe8d3a0), kInk, 2}, 0, 50);
    EllipsePath(cr, 18, 32, 9, 7);
    SetColour(cr, Hex(0x62ad58));
    cairo_fill(cr);
    EllipsePath(cr, 40, 18, 9, 7);
    SetColour(cr, Hex(0x8f92a3));
    cairo_fill(cr);
    EllipsePath(cr, 56, 34, 8, 6);
    SetColour(cr, Hex(0xbfe6ff));
    cairo_fill(cr);
    cairo_move_to(cr, 18, 32);
    cairo_line_to(cr, 40, 18);
    cairo_line_to(cr, 56, 34);
    // The dash stays set only until the cairo_restore two lines below, which brings back the state
    // saved before the map, dash included.
    cairo_set_dash(cr, (const double[]){3, 3}, 2, 0);
    StrokePath(cr, Hex(0xc8283a), 1.5);
    cairo_restore(cr);
    Caption(cr, "The Quest",
            "\"The Sun Pearl that lit the lamp was stolen,\" squawked old Captain Polly, \"and "
            "carried off through the woods, the castle and the ice. Bring it home, sailor!\"");
}

void StoryPearl(Canvas& c) {
    cairo_t* cr = c.cr();
    // The ice scene for level 3 is the backdrop; the summit and pearl are drawn over it.
    ThemeScene(cr, "ice", 800, 600, 3);
    // A snowy summit in front.
    cairo_new_path(cr);
    cairo_move_to(cr, 150, 610);
    cairo_curve_to(cr, 280, 430, 520, 430, 650, 610);
    // Closing the path draws the base along y 610, below the canvas, so only the curved slope
    // shows.
    cairo_close_path(cr);
    PaintPath(cr, Look{Hex(0xffffff), Hex(0xcde8f7), kInk, 3}, 430, 600);
    Glow(cr, 420, 330, 170, Hex(0xfff6c0, 0.75));
    HeroAt(cr, 400, 475, 2.4, "wave", 2);
    // The pearl held high.
    EllipsePath(cr, 455, 300, 17, 17);
    // The radial centre sits at (450, 295), up and left of the pearl's centre (455, 300), so the
    // bright spot reads as a highlight.
    FillRadial(cr, Hex(0xffffff), Hex(0xffc94a), 450, 295, 22, true);
    StrokePath(cr, kInk, 3);
    Gloss(cr, 449, 293, 6, 4, 0.9);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kTau / 8;
        // The twinkles sit on a circle of radius 42 around the pearl. For i = 2, a = π/2 puts one
        // at (455, 342).
        Twinkle(cr, 455 + std::cos(a) * 42, 300 + std::sin(a) * 42, 7, 0.9, Hex(0xfff2a8));
    }
    Caption(cr, "The Sun Pearl",
            "On the highest peak of the Frozen Reach, Pip found the Sun Pearl glowing in the snow, "
            "as warm as a summer morning.");
}

void StoryHome(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0x2c3d7c), Hex(0xffb27a));
    Stars(cr, 800, 200, 30, 77);
    Sea(cr, 380, 800, 600, Hex(0x3b78b8), Hex(0x163e73), 0.5);
    // The beam of the lit lighthouse sweeps the sea.
    PolygonPath(cr, {{620, 198}, {0, 120}, {0, 300}});
    // The fade runs from top to bottom across the beam, 0.55 alpha at y 120 and 0.05 at y 300.
    FillVertical(cr, Hex(0xfff2a6, 0.55), Hex(0xfff2a6, 0.05), 120, 300);
    Hills(cr, 800, 390, 600, 12, 400, Hex(0x3d4a6e), 9);
    Lighthouse(cr, 620, 380, 1.1);
    Boat(cr, 260, 440, 0.9, 0.05);
    HeroAt(cr, 248, 418, 0.9, "wave", 4);
    for (int i = 0; i < 3; ++i) Gull(cr, 380 + i * 50, 120 + (i % 2) * 20, 12, i);
    Caption(cr, "Home Again",
            "The lamp shines once more. Ships find their way home through the night, and the "
            "little Gull sails the last of them into harbour. Well done, Salt Mariner!");
}

// ---- postcards ----

// The picture beside a card's tip: the thing the tip is about.
enum class TipMotif { Crate, Key, Shells, FadingStone, Ghost, CrackedLedge, Boot, LampPad, Spring,
                      Hourglass };

// Pairs a card's place and tip text with the motif drawn beside them. The strings are literals, so
// the table holds pointers with no copies.
struct Postcard {
    const char* place;
    const char* tip;
    TipMotif motif;
};

// Card n is offered in the level kPostcardPlaces[n] names, in that level's land.
const Postcard kPostcards[kPostcardCount] = {
    {"the Rope Ladders", "Stand by a crate and press Z to kick it open. Some take three kicks!",
     TipMotif::Crate},
    {"Keywood", "A key opens the door of its own colour. Find the key before the door!",
     TipMotif::Key},
    {"Heartwood", "Big foes take two shells. Duck as you throw to hit them low.",
     TipMotif::Shells},
    {"the Tower Stairs", "Glowing stones fade in and out: cross while they shine.",
     TipMotif::FadingStone},
    {"the Haunted Halls", "Nothing can hurt a ghost. Time your run and slip past it.",
     TipMotif::Ghost},
    {"the Ramparts", "Cracked ledges crumble soon after you land on them: keep moving!",
     TipMotif::CrackedLedge},
    {"the Throne Room", "A speed-up makes you run fast for a while: take it just before a wide gap.",
     TipMotif::Boot},
    {"the Frozen Relays", "Lamps mark the pads that carry you on. A dark pad drops you back.",
     TipMotif::LampPad},
    {"the Frozen Spire", "Wait on a springboard before you press UP: the longer you wait, the higher you fly.",
     TipMotif::Spring},
    {"the Frost Crown", "An hourglass puts time back on the clock. The Crown is a long climb!",
     TipMotif::Hourglass},
};

// The motif in a 50 x 50 box at the origin.
void DrawMotif(cairo_t* cr, TipMotif motif) {
    // Each case draws inside the 50 x 50 box at the origin. Callers place and size it with
    // translate and scale, as PostcardPicture does twice per card.
    switch (motif) {
        case TipMotif::Crate: {
            RoundRectPath(cr, 8, 10, 34, 32, 3);
            PaintPath(cr, Look{Hex(0xc08a52), Hex(0x7a4e2c), kInk, 2.2}, 10, 42);
            cairo_rectangle(cr, 13, 15, 24, 22);
            StrokePath(cr, kInk, 1.6);
            // The cross brace is stroked twice along the same lines: a 4 px dark stroke, then a 2
            // px light one on top, giving planks with an ink outline.
            cairo_move_to(cr, 13, 15);
            cairo_line_to(cr, 37, 37);
            cairo_move_to(cr, 37, 15);
            cairo_line_to(cr, 13, 37);
            StrokePath(cr, kInk, 4);
            cairo_move_to(cr, 13, 15);
            cairo_line_to(cr, 37, 37);
            cairo_move_to(cr, 37, 15);
            cairo_line_to(cr, 13, 37);
            StrokePath(cr, Hex(0xd89a5c), 2);
            break;
        }
        case TipMotif::Key:
            DrawIcon(cr, Icon::Key, 2);
            break;
        case TipMotif::Shells:
            DrawShell(cr, 18, 30, 20, -0.3, Hex(0xffa66e));
            DrawShell(cr, 33, 22, 20, 0.4, Hex(0xffb27a));
            break;
        case TipMotif::FadingStone: {
            for (int i = 0; i < 2; ++i) {
                // The second stone sits at x 26 with alpha 0.45 for its fill, outline and glow, so
                // it looks half faded next to the solid first one.
                const double x = 4 + i * 22, a = i ? 0.45 : 1.0;
                RoundRectPath(cr, x, 22, 20, 12, 3);
                PaintPath(cr, Look{Hex(0xd6c8ff, a), Hex(0x8a78c8, a), Alpha(kInk, a), 2}, 22,
                          34);
                Glow(cr, x + 10, 28, 14, Hex(0xfff2a8, 0.5 * a));
            }
            break;
        }
        case TipMotif::Ghost: {
            cairo_new_path(cr);
            cairo_move_to(cr, 11, 40);
            cairo_curve_to(cr, 9, 20, 14, 8, 25, 8);
            cairo_curve_to(cr, 36, 8, 41, 20, 39, 40);
            // The four line segments zig-zag between y 35 and 41 to make the ghost's ragged hem
            // before the path closes back to the start.
            cairo_line_to(cr, 34, 35);
            cairo_line_to(cr, 29, 41);
            cairo_line_to(cr, 25, 35);
            cairo_line_to(cr, 20, 41);
            cairo_line_to(cr, 16, 35);
            cairo_close_path(cr);
            PaintPath(cr, Look{Hex(0xffffff, 0.95), Hex(0xc9d6ee, 0.9), kInk, 2.2}, 8, 41);
            // The two eyes and the mouth are added to one path and filled together by the single
            // fill below.
            EllipsePath(cr, 20, 20, 2.6, 3.5);
            EllipsePath(cr, 30, 20, 2.6, 3.5);
            EllipsePath(cr, 25, 29, 3, 2.5);
            SetColour(cr, kInk);
            cairo_fill(cr);
            break;
        }
        case TipMotif::CrackedLedge: {
            RoundRectPath(cr, 4, 20, 42, 14, 3);
            PaintPath(cr, Look{Hex(0xb8b4c8), Hex(0x6a6680), kInk, 2}, 20, 34);
            cairo_move_to(cr, 22, 20);
            cairo_line_to(cr, 26, 26);
            cairo_line_to(cr, 23, 30);
            cairo_line_to(cr, 27, 34);
            StrokePath(cr, kInk, 1.8);
            for (int i = 0; i < 3; ++i) {
                // Three crumbs fall under the ledge at x 14, 23 and 32. The middle one sits 4 px
                // lower because of i % 2.
                RoundRectPath(cr, 14 + i * 9, 38 + (i % 2) * 4, 5, 4, 1);
                PaintPath(cr, MakeLook(Hex(0x8a86a0), 1.2), 38, 46);
            }
            break;
        }
        case TipMotif::Boot:
            DrawIcon(cr, Icon::Boot, 0);
            break;
        case TipMotif::LampPad: {
            Glow(cr, 25, 30, 22, Hex(0x8ff6ff, 0.7));
            EllipsePath(cr, 25, 36, 18, 6);
            PaintPath(cr, Look{Hex(0xbff8ff), Hex(0x3aa8d8), kInk, 2}, 30, 42);
            cairo_rectangle(cr, 23, 8, 4, 22);
            PaintPath(cr, MakeLook(Hex(0x4a5064), 1.5), 8, 30);
            EllipsePath(cr, 25, 9, 6, 6);
            PaintPath(cr, Look{Hex(0xfff6c0), Hex(0xffc93c), kInk, 1.8}, 3, 15);
            break;
        }
        case TipMotif::Spring: {
            RoundRectPath(cr, 8, 14, 34, 7, 2);
            PaintPath(cr, MakeLook(Hex(0xe2392f), 1.8), 14, 21);
            cairo_move_to(cr, 14, 22);
            // The coil alternates between x 36 and x 14 at y 25, 29, 33, 37 and 41. Its last
            // point, (36, 41), meets the base plate at y 41. It is stroked twice, dark then light,
            // like the crate's brace.
            for (int i = 0; i < 5; ++i) cairo_line_to(cr, i % 2 ? 14 : 36, 25 + i * 4);
            StrokePath(cr, kInk, 4);
            cairo_move_to(cr, 14, 22);
            for (int i = 0; i < 5; ++i) cairo_line_to(cr, i % 2 ? 14 : 36, 25 + i * 4);
            StrokePath(cr, Hex(0xd6dbe6), 2);
            RoundRectPath(cr, 8, 41, 34, 6, 2);
            PaintPath(cr, MakeLook(Hex(0x6a6680), 1.8), 41, 47);
            break;
        }
        case TipMotif::Hourglass:
            DrawIcon(cr, Icon::Hourglass, 2);
            break;
    }
}

void Stamp(cairo_t* cr, double x, double y, const std::string& theme, int level) {
    // The stamp is a 56 x 66 white tile with a dashed edge for perforations.
    RoundRectPath(cr, x, y, 56, 66, 3);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_set_dash(cr, (const double[]){2, 3}, 2, 0);
    StrokePath(cr, Hex(0xb0a890), 2);
    // The dash is cleared by hand because no save wraps it; without this, every later stroke would
    // be dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_save(cr);
    cairo_rectangle(cr, x + 6, y + 6, 44, 54);
    cairo_clip(cr);
    cairo_translate(cr, x + 6, y + 6);
    // The 800 x 600 scene is squeezed into the 44 x 54 window with x by 0.055 and y by 0.09, so
    // the miniature is narrowed, not cropped.
    cairo_scale(cr, 44.0 / 800, 54.0 / 600);
    ThemeScene(cr, theme, 800, 600, level + 3);
    cairo_restore(cr);
    cairo_rectangle(cr, x + 6, y + 6, 44, 54);
    StrokePath(cr, kInk, 1.5);
    // The postmark rings.
    EllipsePath(cr, x - 4, y + 40, 24, 24);
    StrokePath(cr, Hex(0x4a4a6a, 0.55), 2);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, x - 40, y + 28 + i * 8);
        cairo_curve_to(cr, x - 30, y + 24 + i * 8, x - 20, y + 32 + i * 8, x - 10, y + 28 + i * 8);
    }
    StrokePath(cr, Hex(0x4a4a6a, 0.55), 2);
}

void PostcardPicture(Canvas& c, int number) {
    cairo_t* cr = c.cr();
    // `number` indexes kPostcards and kPostcardPlaces in step, so it must be below kPostcardCount
    // for both.
    const Postcard& card = kPostcards[number];
    const PostcardPlace& where = kPostcardPlaces[number];
    const std::string theme = where.theme;
    // Paper.
    RoundRectPath(cr, 2, 2, 496, 296, 10);
    FillVertical(cr, Hex(0xfff8e6), Hex(0xf1e2c0), 0, 300, true);
    StrokePath(cr, kInk, 4);
    // The view of the level that offers the card, framed with a white border.
    cairo_save(cr);
    RoundRectPath(cr, 18, 18, 250, 264, 6);
    cairo_clip(cr);
    cairo_translate(cr, 18, 18);
    // A scale of 264/600 = 0.44 fits the scene's full 600 height into the 264-high frame. At that
    // scale the 250-wide frame shows about 568 of the 800 scene units. The translate shifts by
    // (800 - 568.2)/2 ≈ 115.9 to centre that slice.
    cairo_scale(cr, 264.0 / 600, 264.0 / 600);
    cairo_translate(cr, -(800 - 250 * 600 / 264.0) / 2, 0);
    ThemeScene(cr, theme, 800, 600, where.level);
    cairo_restore(cr);
    cairo_save(cr);
    // HeroAt gets (0, 0), so the feet land on (112, 244) in the card's frame, and the extra 0.85
    // scale shrinks the whole sprite. Odd-numbered cards use the wave pose, even ones the
    // spyglass.
    cairo_translate(cr, 112, 244);
    cairo_scale(cr, 0.85, 0.85);
    HeroAt(cr, 0, 0, 1, number % 2 ? "wave" : "spyglass", 3);
    cairo_restore(cr);
    // The thing the tip is about stands beside the hero, large.
    cairo_save(cr);
    cairo_translate(cr, 160, 180);
    cairo_scale(cr, 1.25, 1.25);
    GroundShadow(cr, 25, 46, 20, 4, 0.3);
    DrawMotif(cr, card.motif);
    cairo_restore(cr);
    // The frame is stroked after the view, hero and motif, so its border lies over anything drawn
    // across it.
    RoundRectPath(cr, 18, 18, 250, 264, 6);
    StrokePath(cr, kInk, 3);
    // The writing side.
    cairo_move_to(cr, 284, 28);
    cairo_line_to(cr, 284, 272);
    StrokePath(cr, Hex(0xc9b48a), 2);
    // At x 424 the 56-wide stamp ends at 480, inside the 500-wide card.
    Stamp(cr, 424, 16, theme, where.level);
    TextStyle hand;
    hand.family = "DejaVu Serif";
    hand.bold = false;
    hand.size = 15;
    hand.outlineWidth = 0;
    hand.shadow = false;
    hand.fill = hand.fill2 = Hex(0x2a3a7a);
    DrawLabel(cr, "Greetings from", 296, 100, hand);
    // TextStyle is copied here, so later changes to `hand` don't reach `place` or `tip`.
    TextStyle place = hand;
    place.bold = true;
    place.size = 19;
    place.fill = place.fill2 = Hex(0xc0392b);
    const double placeEnd = DrawParagraph(cr, card.place, 296, 124, 190, 22, place);
    // The tip with its picture in a round frame.
    const double tipTop = std::max(160.0, placeEnd + 6);
    EllipsePath(cr, 318, tipTop + 24, 22, 22);
    PaintPath(cr, Look{Hex(0xffffff), Hex(0xf3e6c8), Hex(0xc9b48a), 2}, tipTop + 2, tipTop + 46);
    cairo_save(cr);
    // At scale 0.72 the 50-unit motif box is 36 px wide. Placing it at 318 - 18 and tipTop + 6
    // puts its middle at (318, tipTop + 24), the frame's centre.
    cairo_translate(cr, 318 - 18, tipTop + 6);
    cairo_scale(cr, 0.72, 0.72);
    DrawMotif(cr, card.motif);
    cairo_restore(cr);
    TextStyle tip = hand;
    tip.family = "DejaVu Sans";
    tip.condensed = true;
    tip.bold = true;
    tip.size = 15;
    tip.fill = tip.fill2 = Hex(0x1b1830);
    DrawLabel(cr, "Sailor's tip:", 346, tipTop + 28, tip);
    tip.bold = false;
    tip.size = 14.5;
    DrawParagraph(cr, card.tip, 296, tipTop + 62, 190, 18, tip);
    char buf[32];
    // The counter is 1-based, so card 0 is labelled "1 / " followed by kPostcardCount.
    std::snprintf(buf, sizeof buf, "%d / %d", number + 1, kPostcardCount);
    hand.size = 12;
    DrawLabel(cr, buf, 440, 286, hand);
}

// ---- loading screens ----

void LoadingScreen(Canvas& c, int level, bool german) {
    cairo_t* cr = c.cr();
    const std::string theme = LevelTheme(level);
    const Palette pal = ThemePalette(theme);
    // The game draws this picture at (85, 170) and shows 715 x 430 of it; the panel is
    // centred on the screen (screen x 95 to 705), and the lower left stays clear for the
    // game's own "press return" line, which is drawn underneath this picture.
    const double left = 10, width = 610;
    // The panel spans x 10 to 620 of the picture; with the picture at screen x 85 that is screen x
    // 95 to 705.
    Panel(cr, left, 6, width, 352, 20, Hex(0x14224a), Hex(0x0c1530), 4);
    const double sx = left + 12, sw = width - 24, sh = 232;
    cairo_save(cr);
    RoundRectPath(cr, sx, 18, sw, sh, 12);
    cairo_clip(cr);
    cairo_translate(cr, sx, 18);
    // The scene is scaled by 586/800 = 0.7325. Shifting it up 150 scene units skips the top of the
    // sky. The 232-high window then shows scene rows 150 to about 467.
    cairo_scale(cr, sw / 800, sw / 800);
    cairo_translate(cr, 0, -150);
    ThemeScene(cr, theme, 800, 600, level);
    cairo_restore(cr);
    // Five hero spots repeat with level % 5, stepping 95 px from x 92 (levels 5, 10, 15) to x 472
    // (levels 4, 9, 14). The feet stand 8 px above the window's bottom, at y 242.
    HeroAt(cr, sx + 70 + (level % 5) * 95, 18 + sh - 8, 1.55, level % 2 ? "walk" : "stand", 2);
    RoundRectPath(cr, sx, 18, sw, sh, 12);
    StrokePath(cr, kInk, 3);
    char title[64];
    std::snprintf(title, sizeof title, "LEVEL %d", level);
    TextStyle big;
    big.size = 38;
    big.fill = Hex(0xfff1a8);
    big.fill2 = Hex(0xffb83c);
    big.outlineWidth = 4;
    TextStyle name;
    name.size = 28;
    name.fill = kWhite;
    name.fill2 = Mix(kWhite, pal.topLight, 0.5);
    // The title line is centred in the panel, shrunk when the level's name is long.
    const double titleW = LabelWidth(cr, title, big);
    double nameW = LabelWidth(cr, LevelName(level, german), name);
    const double room = sw - titleW - 20;
    // Shrinking the size by room / nameW makes the name fit the space left beside the title. With
    // room 416 and nameW 520, size 28 becomes 22.4.
    if (nameW > room) {
        name.size *= room / nameW;
        nameW = room;
    }
    // The title, the 20 px gap and the name are centred together in the panel as one line.
    const double lineX = left + (width - (titleW + 20 + nameW)) / 2;
    DrawLabel(cr, title, lineX, 294, big);
    DrawLabel(cr, LevelName(level, german), lineX + titleW + 20, 292, name);
    TextStyle tip;
    tip.size = 17;
    tip.bold = false;
    tip.outlineWidth = 0;
    tip.shadow = false;
    tip.fill = tip.fill2 = Hex(0xc8d6f5);
    tip.align = Align::Centre;
    const char* hint = LevelHint(level, german);
    const double hintWidth = LabelWidth(cr, hint, tip);
    // A hint wider than the scene window is shrunk to its width. It is centred on x 315, the
    // panel's middle, because of Align::Centre.
    if (hintWidth > sw) tip.size *= sw / hintWidth;
    DrawLabel(cr, hint, left + width / 2, 330, tip);
    // The land's badge at the lower right, under the panel's right end, clear of the prompt.
    const char* land = theme == "forest" ? (german ? "WALD" : "FOREST")
                       : theme == "castle" ? (german ? "BURG" : "CASTLE")
                                           : (german ? "EIS" : "ICE");
    const double badgeW = 190;
    // The 190-wide badge sits at x 430 to 620 and y 368 to 414, below the panel's bottom at 358.
    // It is lit and shaded from the theme's accent colour.
    Panel(cr, left + width - badgeW, 368, badgeW, 46, 14, Shade(pal.accent, 0.1),
          Shade(pal.accent, -0.3), 3);
    TextStyle badge;
    badge.size = 22;
    DrawLabelInBox(cr, land, left + width - badgeW, 368, badgeW, 46, badge);
}

}  // namespace

void DrawStoryPictures(Output& out) {
    // The first two files open the story and the last two close it. Each is 800 x 600.
    Emit(out, "storyline00.vmg", 800, 600, StoryStorm);
    Emit(out, "storyline01.vmg", 800, 600, StoryQuest);
    Emit(out, "storyend00.vmg", 800, 600, StoryPearl);
    Emit(out, "storyend01.vmg", 800, 600, StoryHome);
}

void DrawOfferPictures(Output& out) {
    for (int i = 0; i < kPostcardCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "offer%02d.vmg", i);
        // The lambda captures i by value, so each callback draws its own card even if Emit runs it
        // after the loop has moved on.
        Emit(out, name, 500, 300, [i](Canvas& c) { PostcardPicture(c, i); });
    }
}

void MakeLoadingScreens(Output& out) {
    // Levels 1 to 15 in two languages give 30 names, such as "level7e" and "level7g". The 'g'
    // files pass true for german.
    for (int level = 1; level <= 15; ++level) {
        for (int language = 0; language < 2; ++language) {
            char name[32];
            std::snprintf(name, sizeof name, "level%d%c.vmg", level, language ? 'g' : 'e');
            // Unwanted names are skipped before any canvas is made, so they cost no drawing.
            if (!out.Wants(name)) continue;
            Canvas c(800, 600);
            LoadingScreen(c, level, language == 1);
            out.Write(name, c);
        }
    }
}

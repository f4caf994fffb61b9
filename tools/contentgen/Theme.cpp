/*
 * Supplies each theme's colour palette, the mapping from level number to theme, level names and
 * hints in English and German, and a painter for a whole theme landscape with cairo. ThemeScene
 * takes its colours from ThemePalette and draws layers from back to front with the Scenery.h
 * helpers, so later calls cover earlier ones. Its seed comes from the variant, so a given theme
 * and variant always give the same picture. The name and hint lookups index 16-entry arrays whose
 * slot 0 is empty, and a guard turns any number outside 1-15 into an empty string.
 */
#include "Theme.h"

#include <cmath>

#include "Scenery.h"

namespace {
constexpr double kTau = 2 * M_PI;

// The names the levels were designed under (levels/README.md).
const char* const kNamesEn[16] = {
    "",
    "Greenwood Path", "Rope Ladders", "Keywood", "Crumblewood", "Heartwood",
    "The Castle Gate", "The Tower Stairs", "The Haunted Halls", "The Haunted Ramparts",
    "The Throne of the Castle",
    "Glassfloe Run", "The Frozen Relays", "The Frozen Spire", "Bear Pass", "The Frost Crown",
};

// German names in the same order as kNamesEn, so one level number indexes both arrays; the empty
// slot 0 lets levels 1-15 index directly.
const char* const kNamesDe[16] = {
    "",
    "Gr\u00fcnholzpfad", "Strickleitern", "Schl\u00fcsselwald", "Br\u00f6ckelwald", "Kernholz",
    "Das Burgtor", "Die Turmtreppen", "Die Spukhallen", "Die Spukw\u00e4lle",
    "Der Thron der Burg",
    "Schollenlauf", "Die Eisstafette", "Die Frostspitze", "Der B\u00e4renpass",
    "Die Frostkrone",
};

// One hint a level about what it brings first.
const char* const kHintsEn[16] = {
    "",
    "Hold the jump key longer to jump higher. Land on walkers to stomp them.",
    "Climb ladders with up and down. Kick a crate three times to open it.",
    "Throw shells at enemies. A key opens the door with the same lock.",
    "Crumbling ledges give way soon after you land: keep moving.",
    "Two keys, two doors, and a teleporter to somewhere secret.",
    "Ride the movers over the pits. A lightning bolt makes long leaps possible.",
    "Fading steps come back in time. With a star nothing can hurt you.",
    "Ghosts cannot be hurt: get past them. The bat carries the key.",
    "Shells fly through ghosts: stomp them instead.",
    "Everything the castle taught you, and the knight at the end.",
    "A lightning bolt carries you across the widest gaps of open water.",
    "Teleporters link the floes: find the silver and the gold key.",
    "Up the spire on ladders, springboards and lifts. A miss lands a floor lower.",
    "Shoot yetis from outside their reach. Bears take two shells.",
    "The last climb: the Sun Pearl waits beyond the polar bear.",
};

// German hints in the same level order as kHintsEn; several are shorter than their English
// counterparts.
const char* const kHintsDe[16] = {
    "",
    "Halte die Sprungtaste l\u00e4nger, um h\u00f6her zu springen.",
    "Leitern: hoch und runter. Eine Kiste \u00f6ffnet sich nach drei Tritten.",
    "Wirf Muscheln auf Gegner. Ein Schl\u00fcssel \u00f6ffnet die passende T\u00fcr.",
    "Br\u00f6ckelnde Simse geben bald nach: bleib in Bewegung.",
    "Zwei Schl\u00fcssel, zwei T\u00fcren und ein Teleporter ins Geheime.",
    "Fahr auf den Plattformen \u00fcber die Gruben. Ein Blitz f\u00fcr weite Spr\u00fcnge.",
    "Verblassende Stufen kehren zur\u00fcck. Mit einem Stern bist du unverwundbar.",
    "Geister sind unverwundbar. Die Fledermaus tr\u00e4gt den Schl\u00fcssel.",
    "Muscheln fliegen durch Geister: spring lieber auf sie.",
    "Alles, was die Burg dich lehrte, und am Ende der Ritter.",
    "Ein Blitz tr\u00e4gt dich \u00fcber die weitesten L\u00fccken.",
    "Teleporter verbinden die Schollen: finde Silber- und Goldschl\u00fcssel.",
    "Die Spitze hinauf \u00fcber Leitern, Sprungbretter und Aufz\u00fcge.",
    "Triff die Yetis aus sicherer Entfernung. B\u00e4ren brauchen zwei Muscheln.",
    "Der letzte Aufstieg: hinter dem Eisb\u00e4ren wartet die Sonnenperle.",
};

// Draws three wavy ribbons of light starting at height y. Each ribbon is one closed path: its top
// edge is traced left to right, then its bottom edge, 60 pixels lower, is traced back. `variant`
// shifts the phase of the long wave so different pictures get different curtains.
void Aurora(cairo_t* cr, double w, double y, int variant) {
    for (int band = 0; band < 3; ++band) {
        cairo_new_path(cr);
        // The bands step down 26 pixels each; with y = 80 they start at 80, 106 and 132, so
        // neighbouring ribbons overlap.
        const double base = y + band * 26;
        cairo_move_to(cr, -10, base);
        // Runs 10 pixels past both sides so the ribbon still covers the picture's edges when the
        // wave dips there.
        for (double x = -10; x <= w + 10; x += 10) {
            cairo_line_to(cr, x, base + 22 * std::sin(x / 140.0 + band + variant) +
                                     10 * std::sin(x / 53.0 + band * 2));
        }
        for (double x = w + 10; x >= -10; x -= 10) {
            cairo_line_to(cr, x, base + 60 + 22 * std::sin(x / 140.0 + band + variant) +
                                     10 * std::sin(x / 53.0 + band * 2));
        }
        cairo_close_path(cr);
        // The middle band is violet and the outer two are green.
        const Rgba c = band == 1 ? Hex(0x9b7bff) : Hex(0x5cffb5);
        // Each band fades from clear at base - 30 to 35% opacity at base + 70, so it is brightest
        // at its lower edge.
        FillVertical(cr, Alpha(c, 0.0), Alpha(c, 0.35), base - 30, base + 70);
    }
}

// All measures are multiples of s, so a size of 20 is the unit. With size 26, s = 1.3, the cap
// spans 31.2 pixels and the stem is 18.2 high. The stem is painted first so the cap covers its
// top, and the two light spots go on last.
void Mushroom(cairo_t* cr, double x, double groundY, double size, const Rgba& cap) {
    const double s = size / 20.0;
    RoundRectPath(cr, x - 4 * s, groundY - 14 * s, 8 * s, 14 * s, 3 * s);
    PaintPath(cr, MakeLook(Hex(0xfff1d6), 2), groundY - 14 * s, groundY);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 12 * s, groundY - 12 * s);
    cairo_curve_to(cr, x - 12 * s, groundY - 26 * s, x + 12 * s, groundY - 26 * s, x + 12 * s,
                   groundY - 12 * s);
    cairo_close_path(cr);
    PaintPath(cr, MakeLook(cap, 2), groundY - 24 * s, groundY - 12 * s);
    EllipsePath(cr, x - 4 * s, groundY - 18 * s, 2.2 * s, 1.8 * s);
    EllipsePath(cr, x + 5 * s, groundY - 16 * s, 1.8 * s, 1.5 * s);
    SetColour(cr, Hex(0xfff6e8));
    cairo_fill(cr);
}

}  // namespace

// Any theme other than "castle" or "ice", including an empty or misspelt one, gets the forest
// colours.
Palette ThemePalette(const std::string& theme) {
    Palette p;
    if (theme == "castle") {
        p.skyTop = Hex(0x3a3577);
        p.skyBottom = Hex(0xf3a97a);
        p.far = Hex(0x7b6f9e);
        p.middle = Hex(0x5b5884);
        p.near = Hex(0x45436b);
        p.ground = Hex(0x8f92a3);
        p.groundDark = Hex(0x5d6073);
        p.top = Hex(0xb9bccb);
        p.topLight = Hex(0xdcdee8);
        p.wood = Hex(0x8a5431);
        p.metal = Hex(0xb3b6c6);
        p.accent = Hex(0xc8283a);
        p.glow = Hex(0xffb545);
    } else if (theme == "ice") {
        p.skyTop = Hex(0x173a86);
        p.skyBottom = Hex(0x8fe3ff);
        p.far = Hex(0xc4e6f7);
        p.middle = Hex(0x93cdea);
        p.near = Hex(0x5ea9d8);
        p.ground = Hex(0x79c1e6);
        p.groundDark = Hex(0x2f6fa8);
        p.top = Hex(0xf4fbff);
        p.topLight = Hex(0xffffff);
        p.wood = Hex(0x8d6a48);
        p.metal = Hex(0xa9d8f2);
        p.accent = Hex(0x27c7d4);
        p.glow = Hex(0xa6fbff);
    } else {
        p.skyTop = Hex(0x4fb0ee);
        p.skyBottom = Hex(0xd4f1ff);
        p.far = Hex(0x91c7b6);
        p.middle = Hex(0x62ad58);
        p.near = Hex(0x3f8c3b);
        p.ground = Hex(0x9c6536);
        p.groundDark = Hex(0x6a3f20);
        p.top = Hex(0x63b843);
        p.topLight = Hex(0xa3e066);
        p.wood = Hex(0x9b6a3a);
        p.metal = Hex(0xc9a45a);
        p.accent = Hex(0xe2392f);
        p.glow = Hex(0xfff08a);
    }
    return p;
}

// Checks from the top down: 11 and above are ice and 6-10 are castle. Anything lower, including 0
// and negative numbers, is forest.
std::string LevelTheme(int level) {
    if (level >= 11) return "ice";
    if (level >= 6) return "castle";
    return "forest";
}

const char* LevelHint(int level, bool german) {
    // Rejects numbers outside 1-15 before indexing the 16-entry arrays, so slot 0 is never
    // returned for level 0.
    if (level < 1 || level > 15) return "";
    return german ? kHintsDe[level] : kHintsEn[level];
}

const char* LevelName(int level, bool german) {
    if (level < 1 || level > 15) return "";
    return german ? kNamesDe[level] : kNamesEn[level];
}

void ThemeScene(cairo_t* cr, const std::string& theme, double w, double h, int variant) {
    const Palette p = ThemePalette(theme);
    // Variant 2 gives seed 134. Each layer gets its own offset from this seed (seed + 1, + 2,
    // ...), so each layer's shape depends only on the variant. Trees, clouds and mushrooms all
    // draw from the one rng, so adding or removing a draw moves every later object.
    const uint32_t seed = 100 + variant * 17;
    Rng rng(seed);
    Sky(cr, w, h, p.skyTop, p.skyBottom);
    // Layout numbers are written for a 600-pixel-high picture and scaled by k. For h = 300, k =
    // 0.5, so the castle moon sits at y = 45 with radius 15.
    const double k = h / 600.0;  // scenery drawn for 600 pixels of height
    if (theme == "castle") {
        Stars(cr, w, h * 0.35, 40, seed);
        // variant % 3 puts the moon at 0.2, 0.3 or 0.4 of the width.
        Moon(cr, w * (0.2 + 0.1 * (variant % 3)), 90 * k, 30 * k);
        Mountains(cr, w, 330 * k, h, 150 * k, w, p.far, false, seed + 1);
        Hills(cr, w, 400 * k, h, 30 * k, w, p.middle, seed + 2);
        // The castle stands at 0.55 or 0.65 of the width depending on whether the variant is even
        // or odd.
        Castle(cr, w * (0.55 + 0.1 * (variant % 2)), 395 * k, 1.3 * k, Hex(0x8a86ad), Hex(0x6b4d8a),
               false);
        Hills(cr, w, 470 * k, h, 25 * k, w / 2, p.near, seed + 3);
        for (int i = 0; i < 6; ++i) {
            Pine(cr, rng.Range(0, w), 480 * k + rng.Range(0, 30) * k, rng.Range(70, 110) * k,
                 Hex(0x2f4f5a), false);
        }
        // The nearest hills are a darker shade of the palette's near colour, so they stand out in
        // front of the pines.
        Hills(cr, w, 540 * k, h, 14 * k, w / 3, Shade(p.near, -0.3), seed + 4);
    } else if (theme == "ice") {
        Stars(cr, w, h * 0.4, 60, seed);
        // The aurora's ribbons start at y = 80 (scaled by k), under the stars and behind the
        // mountains drawn next.
        Aurora(cr, w, 80 * k, variant);
        Mountains(cr, w, 360 * k, h, 200 * k, w, p.far, true, seed + 1);
        Hills(cr, w, 420 * k, h, 28 * k, w, p.middle, seed + 2);
        IceCrag(cr, w * 0.12, 440 * k, 160 * k, 140 * k, seed + 3);
        IceCrag(cr, w * 0.7, 450 * k, 200 * k, 170 * k, seed + 4);
        for (int i = 0; i < 5; ++i) {
            Pine(cr, rng.Range(0, w), 470 * k + rng.Range(0, 40) * k, rng.Range(60, 100) * k,
                 Hex(0x2f6b6a), true);
        }
        Hills(cr, w, 520 * k, h, 18 * k, w / 2, Hex(0xeaf7ff), seed + 5);
    } else {
        // The sun moves left as variant % 3 grows: 0.78, 0.68 or 0.58 of the width.
        Sun(cr, w * (0.78 - 0.1 * (variant % 3)), 100 * k, 40 * k, Hex(0xffd34f));
        for (int i = 0; i < 3; ++i) {
            Cloud(cr, rng.Range(0.05, 0.95) * w, rng.Range(70, 200) * k, rng.Range(0.8, 1.3) * k);
        }
        Hills(cr, w, 360 * k, h, 40 * k, w, p.far, seed + 1);
        Hills(cr, w, 420 * k, h, 34 * k, w * 0.75, p.middle, seed + 2);
        for (int i = 0; i < 5; ++i) {
            LeafyTree(cr, rng.Range(0, w), 430 * k + rng.Range(0, 30) * k, rng.Range(90, 140) * k,
                      Hex(0x4f9f3f));
        }
        Hills(cr, w, 500 * k, h, 22 * k, w / 2, p.near, seed + 3);
        for (int i = 0; i < 4; ++i) {
            // The mushrooms' caps use the palette's accent colour, so they match the other accents
            // of the forest theme.
            Mushroom(cr, rng.Range(0, w), 540 * k + rng.Range(0, 30) * k, rng.Range(16, 26) * k,
                     p.accent);
        }
    }
    (void)kTau;
}

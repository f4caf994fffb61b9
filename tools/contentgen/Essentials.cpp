// texessentials: the pictures every level shares.
#include <cmath>
#include <cstdio>
#include <functional>

#include "Content.h"
#include "Effects.h"
#include "Hero.h"
#include "LevelMap.h"
#include "Rig.h"
#include "Scenery.h"
#include "Story.h"
#include "Theme.h"

namespace {

constexpr double kTau = 2 * M_PI;

// The backdrop before a level replaces it: the open sea at midday.
void DefaultBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    Sky(cr, 800, 600, Hex(0x4aa8ec), Hex(0xbfe6ff));
    Sun(cr, 640, 110, 40, Hex(0xffd34f));
    Cloud(cr, 180, 120, 1.3);
    Cloud(cr, 470, 190, 0.9, 0.9);
    Hills(cr, 800, 400, 430, 30, 800, Hex(0x7fc36a), 11);
    Sea(cr, 420, 800, 600, Hex(0x2f8fd8), Hex(0x14508f), 0.3);
}

// The hero's shell spinning in flight, ten 25 x 25 cells.
void ShellSheet(Canvas& c) {
    ForCells(c, 25, 25, 5, 0, 10, [&](int i) {
        cairo_t* cr = c.cr();
        const double a = i * kTau / 10;
        // A faint swoosh behind the shell.
        cairo_arc(cr, 12.5, 12.5, 9.5, a + 2.2, a + 3.6);
        StrokePath(cr, Alpha(kWhite, 0.7), 2);
        DrawShell(cr, 12.5, 12.5, 16, a, Hex(0xffa66e));
    });
}

// The burst of a kill or a spent shot: ten frames, repeated in every pair of rows so every
// strip offset a dying enemy can carry lands on a burst.
void BurstSheet(Canvas& c) {
    ForCells(c, 150, 150, 5, 0, 60, [&](int i) {
        Burst(c.cr(), 150, i % 10, 10, Hex(0xf4f1ea), Hex(0xffc93c), 1234 + i % 10);
    });
}

// A shot sheet: 0-9 flying left, 10-19 flying right.
void ShotSheet(Canvas& c, ShotKind kind) {
    ForCells(c, 50, 50, 5, 0, 20, [&](int i) {
        cairo_t* cr = c.cr();
        if (i < 10) MirrorX(cr, 50);
        Shot(cr, i % 10, kind);
    });
}

// The marker of the chosen place on the level map.
void SelectionMarker(Canvas& c) {
    ForCells(c, 50, 50, 5, 0, 10, [&](int i) { DrawChosenPlaceMarker(c.cr(), i); });
}

}  // namespace

void MakeEssentials(Output& out) {
    Emit(out, "tex00001.vmg", 800, 600, DefaultBackground);
    DrawHeroSheets(out);
    Emit(out, "tex00025.vmg", 125, 50, ShellSheet);
    Emit(out, "tex00026.vmg", 750, 1800, BurstSheet);
    Emit(out, "tex00027.vmg", 250, 200, [](Canvas& c) { ShotSheet(c, ShotKind::Orb); });
    Emit(out, "tex00030.vmg", 250, 100, SelectionMarker);
    DrawStoryPictures(out);
    DrawOfferPictures(out);
}

void DrawThemeShot(Canvas& c, const std::string& theme) {
    ShotSheet(c, theme == "forest" ? ShotKind::Seed
                 : theme == "castle" ? ShotKind::Bolt
                                     : ShotKind::Snowball);
}

#pragma once
// The three lands of the voyage: their colours, their landscapes and their level names.
#include <cairo.h>

#include <string>

#include "Paint.h"

class Canvas;

struct Palette {
    Rgba skyTop, skyBottom;
    Rgba far, middle, near;   // landscape layers from the horizon forward
    Rgba ground, groundDark;  // the body of platforms
    Rgba top, topLight;       // their walkable surface (grass, stone slabs, snow)
    Rgba wood, metal, accent, glow;
};

Palette ThemePalette(const std::string& theme);
// The theme of a level number (1-5 forest, 6-10 castle, 11-15 ice).
std::string LevelTheme(int level);
const char* LevelName(int level, bool german);
const char* LevelHint(int level, bool german);

// A full landscape of the theme in a w x h box: sky, distance, the land itself. `variant`
// shifts the details so pictures of one theme differ.
void ThemeScene(cairo_t* cr, const std::string& theme, double w, double h, int variant);

// The theme's enemy shot sheet (the layout of the shared shot, 20 cells of 50 x 50).
void DrawThemeShot(Canvas& c, const std::string& theme);

#pragma once
// Lays the drawn world of a level with a look: the earth on the world grid under its ground
// (fills, surfaces, caps, sides, feet, undersides), the look's sky and strips with the fills
// under them, and on the ice the sea. Everything is given back as source lines, so that the
// compiler builds the records exactly as it builds a designer's own lines.
#include <string>
#include <vector>

// A stretch of earth: a ground piece of the theme, or the earth assumed under it.
struct EarthRect {
    double x0, x1, y0, y1;
    bool skin;  // the top wears the grass (snow, stone) skin; a bare fill shows plain earth
};

struct WorldLook {
    std::string theme;
    std::string look;  // empty for the theme's own strips
    std::string sky;   // the sky picture's look name; empty for none (the source places its own)
    int sea = 0;       // the waterline (ice), 0 for none
    double viewRight = 20000;  // the right edge of the last solid thing: no view goes past it
};

struct LaidWorld {
    std::vector<std::string> layers;  // sky and strips, behind everything the source places later
    std::vector<std::string> earth;   // the back of the water and the earth
    std::vector<std::string> front;   // the sea in front of the world
};

LaidWorld LayWorld(const std::vector<EarthRect>& rects, const WorldLook& look);

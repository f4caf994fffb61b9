#pragma once
// The hero's sprite sheets, and the hero posed inside other pictures.
#include <cairo.h>

#include <string>

#include "Output.h"
#include "Paint.h"

// Sheets 2-12 (walking to climbing) and 20-24 (idle animations) of texessentials.
void DrawHeroSheets(Output& out);
// One hero in a 60 x 80 box at the current origin: "walk", "stand", "jump", "throw", "wave",
// "spyglass", "climb" or "dazed", at a frame of that animation.
void DrawHeroPose(cairo_t* cr, const std::string& pose, int frame, bool faceLeft);

#pragma once
// Busy, dark-edged pieces for the full-screen pictures. The death, game-over, time-up and
// level-complete pictures are laid over the last frame of play at 225 of 255, so the HUD
// shows through a little where it stood: these pieces go there, so what shows through reads
// as part of their texture instead of as ghost text.
#include <cairo.h>

#include <cstdint>

#include "Paint.h"

// A rope sagging from (x0, y0) to (x1, y1) by `sag`, hung with nautical signal flags.
void SignalBunting(cairo_t* cr, double x0, double y0, double x1, double y1, double sag,
                   double flagSize, uint32_t seed);

// A wooden pier across the box from `top` down to `bottom`: planks with grain, posts and a rope.
void Pier(cairo_t* cr, double top, double bottom, double width);

// A wooden crate, `size` square, its top-left corner at (x, y).
void Crate(cairo_t* cr, double x, double y, double size);
// A coil of rope lying on the ground, centred at (cx, cy).
void RopeCoil(cairo_t* cr, double cx, double cy, double r);

// A plank of dark wood with grain and nails, for a label to stand on.
void WoodPlank(cairo_t* cr, double x, double y, double w, double h, uint32_t seed);

// Fills the current path with a fine crosshatch of `colour`, like a woven mat: enough texture
// that a faint shape under it goes unread, little enough that a label over it stays clear.
// Consumes the path.
void Crosshatch(cairo_t* cr, double spacing, double width, const Rgba& colour);

// Slanting rain streaks over the box.
void RainStreaks(cairo_t* cr, double x0, double y0, double x1, double y1, int count,
                 uint32_t seed, const Rgba& colour);

// A firework burst: rays of sparks in two colours.
void Firework(cairo_t* cr, double cx, double cy, double r, const Rgba& a, const Rgba& b,
              uint32_t seed);

// A heap of gold coins and gems with its base on `groundY`.
void TreasureHeap(cairo_t* cr, double cx, double groundY, double w, uint32_t seed);

// An open chest spilling coins, its base on `groundY`.
void TreasureChest(cairo_t* cr, double cx, double groundY, double scale);

// Wet dark rocks with weed, barnacles and a starfish, heaped over the box (x0, y0) - (x1, y1).
void ShoreRocks(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t seed);

// A palm frond from (x, y) along a drooping curve of `length` at `angle` (radians, 0 pointing
// right, growing clockwise), its leaflets hanging from both sides of the midrib.
void PalmFrond(cairo_t* cr, double x, double y, double angle, double length, double droop,
               const Rgba& colour, uint32_t seed);

// A bank of dark storm clouds hanging from the top edge down to about `depth`, thicker
// towards the edges of the box.
void StormBank(cairo_t* cr, double width, double depth, const Rgba& colour, uint32_t seed);

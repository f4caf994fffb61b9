#pragma once
// Bursts, shots and sparkles: the short animations of hits, pickups and shine.
#include <cairo.h>

#include "Paint.h"

// One frame (0 to frames - 1) of a burst filling a square box of `size` at the origin: a flash,
// a ring, puffs and stars flying out. The last frames keep a few bright sparks.
void Burst(cairo_t* cr, double size, int frame, int frames, const Rgba& main, const Rgba& accent,
           uint32_t seed);

enum class ShotKind { Orb, Seed, Bolt, Snowball };
// One frame (0-9) of a shot flying right in a 50 x 50 box; mirror it for the left.
void Shot(cairo_t* cr, int frame, ShotKind kind);

// One frame (0-9) of the shine drawn around a collectable, in a 100 x 100 box.
void SparkleFrame(cairo_t* cr, int frame);

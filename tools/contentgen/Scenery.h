#pragma once
// Landscape pieces shared by the backgrounds, the story and offer pictures, the loading
// screens and the level layers: skies, seas, hills, trees, castles, ice, the hero's boat.
#include <cairo.h>

#include "Paint.h"

void Sky(cairo_t* cr, double w, double h, const Rgba& top, const Rgba& bottom);
void Sun(cairo_t* cr, double cx, double cy, double r, const Rgba& colour);
void Moon(cairo_t* cr, double cx, double cy, double r);
void Stars(cairo_t* cr, double w, double h, int count, uint32_t seed);
void Cloud(cairo_t* cr, double cx, double cy, double scale, double alpha = 1.0,
           const Rgba& tint = kWhite);
// Sea from y to the bottom of the box, with rows of wave crests.
void Sea(cairo_t* cr, double y, double w, double h, const Rgba& top, const Rgba& bottom,
         double phase = 0);
// A ridge of rolling hills filled down to `bottom`. `period` makes it repeat exactly in x.
void Hills(cairo_t* cr, double w, double baseY, double bottom, double amplitude, double period,
           const Rgba& colour, uint32_t seed, bool outline = true);
// Jagged mountains, with snow caps when `snow` is set; repeat every `period` pixels.
void Mountains(cairo_t* cr, double w, double baseY, double bottom, double height, double period,
               const Rgba& colour, bool snow, uint32_t seed);
// A round leafy tree standing at (x, groundY).
void LeafyTree(cairo_t* cr, double x, double groundY, double height, const Rgba& leaves,
               double sway = 0);
// A conifer, snowy or not.
void Pine(cairo_t* cr, double x, double groundY, double height, const Rgba& needles, bool snow,
          double sway = 0);
// A castle on a base line: walls, towers with pointed roofs and banners.
void Castle(cairo_t* cr, double x, double groundY, double scale, const Rgba& stone,
            const Rgba& roof, bool silhouette = false);
// An iceberg or ice crag.
void IceCrag(cairo_t* cr, double x, double groundY, double w, double h, uint32_t seed);
// The hero's little sailing boat, the "Gull", with its sail up.
void Boat(cairo_t* cr, double cx, double waterY, double scale, double rock = 0);
void Lighthouse(cairo_t* cr, double x, double groundY, double scale, bool lit = true);
// A six-armed snow crystal of radius r at the origin; `kind` varies its branches.
void Snowflake(cairo_t* cr, double r, int kind);
// A seagull in flight.
void Gull(cairo_t* cr, double cx, double cy, double size, double flap);
// A paper banner with a caption, for titles.
void Ribbon(cairo_t* cr, double cx, double cy, double w, double h, const Rgba& colour);

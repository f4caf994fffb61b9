#pragma once
// The sheets the game cuts its interface from: the font, the items sheet (HUD panels, digits,
// bars, markers, sparkles), the animated icons and the invincibility shield.
#include "Output.h"
#include "Paint.h"

// The hover marker, a starfish, sits at (kMarkerX, kMarkerY) of its 50 x 50 cell. The game
// draws the cell at a corner of the button under the mouse (or left of a menu item), so
// buttons keep their labels clear of it and give it a round socket to land in.
constexpr double kMarkerX = 20, kMarkerY = 18, kMarkerR = 11;
// A round recess in a button where the marker lands, centred at (cx, cy).
void MarkerSocket(cairo_t* cr, double cx, double cy, const Rgba& button);

void DrawFont(Output& out);
void DrawItemsSheet(Output& out);
void DrawItemsAnim(Output& out);
void DrawShield(Output& out);
void DrawScreenAnims(Output& out);

// Icons shared with other pictures (help page, collectables), each in a 50 x 50 box.
enum class Icon { Coin, Life, Heart, Key, Shell, Clock, Star, Bolt, Boot, Hourglass, Letter, Flag };
void DrawIcon(cairo_t* cr, Icon icon, int frame);

#pragma once
// The sheets the game cuts its interface from: the font, the items sheet (HUD panels, digits,
// bars, markers, sparkles), the animated icons and the invincibility shield.
#include "Output.h"
#include "Paint.h"

void DrawFont(Output& out);
void DrawItemsSheet(Output& out);
void DrawItemsAnim(Output& out);
void DrawShield(Output& out);
void DrawScreenAnims(Output& out);

// Icons shared with other pictures (help page, collectables), each in a 50 x 50 box.
enum class Icon { Coin, Life, Heart, Key, Shell, Clock, Star, Bolt, Hourglass, Letter, Flag };
void DrawIcon(cairo_t* cr, Icon icon, int frame);

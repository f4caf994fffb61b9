#pragma once
// The level choice map and the pieces the game draws over its fifteen places: the lock of a
// closed level and the flag of the chosen one. They share the place's geometry: every place is
// a round badge inside the 50 x 50 icon box whose corner the game knows.
#include "Output.h"
#include "Paint.h"

// levelchoose.vmg of the images archive.
void DrawLevelMap(Output& out);

// The lock cell of the items sheet, in a 50 x 50 box at the origin: it hides the badge of a
// closed place completely.
void DrawLockedPlace(cairo_t* cr);
// The mark the level map puts on a finished level's badge (a 50 x 50 cell like the lock's).
void DrawDonePlaceMark(cairo_t* cr);

// One of the ten frames of the chosen-place marker (tex00030), in a 50 x 50 box at the origin.
// The game draws it 20 pixels up and left of the place's corner, so it can only reach the
// badge's upper left; it stays clear of the number.
void DrawChosenPlaceMarker(cairo_t* cr, int frame);

#pragma once
// The animation and view drawing that every kind of record shares.
#include <cstdint>

#include "state/Records.h"

// Points `frameRect` at a cell of the sheet, keeping the cell size.
void SelectFrameCell(ObjectHead& head, int cell);
// One animation tick: shows the cell of the position before the step; wraps when the
// position passes `frameCount`.
void AdvanceFrame(ObjectHead& head);
// The size of the record's cell. Rectangles come from files: the width saturates.
int CellWidth(const ObjectHead& head);
int CellHeight(const ObjectHead& head);
// Draws the record's frame at its world position when any of it lies in the view.
void DrawInView(const ObjectHead& head, uint32_t colour);

#pragma once
// The level objects' own life: movers, crumbling, doors, save points, pulsing, drawing.
// One frame of every level object; DrawLevelObjects draws the visible ones.
void StepLevelObjects();
void DrawLevelObjects();

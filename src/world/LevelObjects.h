#pragma once
// The level objects' own life: movers, crumbling, doors, save points, pulsing, drawing.
void UpdateLevelObjects();

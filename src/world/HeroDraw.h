#pragma once
// The hero sprite: sheet and cell by state, blinking, shield, the throwing move, idling.
void DrawHero(int x, int feetY, int frame);
void CountIdle(bool handled);

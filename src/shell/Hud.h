#pragma once
// The head-up display over the level.

extern double HudAnimFrame;
extern double HudAnimStep;

// What the HUD shows: they run towards Energy, Ammo and Score over a few frames. Only the HUD
// writes them; they are never reset, so a new game runs down from the last values.
extern float ShownEnergyWidth;
extern int ShownAmmo;
extern int ShownScore;

// Sets the icon animation to its start values (new-game reset).
void ResetHud();
void DrawHud();

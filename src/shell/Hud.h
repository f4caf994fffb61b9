#pragma once
// The head-up display over the level.

extern double HudAnimFrame;
extern double HudAnimStep;

// Sets the icon animation to its start values (new-game reset).
void ResetHud();
void DrawHud();

#pragma once
// The hero's projectile and the one enemy shot: throwing, flight, hits and drawing.
#include "state/Records.h"

// The fire control of HeroControls; true when it was handled.
bool FireControl();
void LaunchHeroProjectile();
// One frame of the flying projectile; true when it is to be drawn in this frame.
bool StepHeroProjectile();
void DrawHeroProjectile();
bool StepEnemyProjectile();
void DrawEnemyProjectile();
// Frees both projectiles (leaving a level, a new game, the exit).
void ClearProjectiles();

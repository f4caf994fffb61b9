#pragma once
// The hero's projectile and the one enemy shot: throwing, flight, hits and drawing.
#include "state/Records.h"

// The fire control of HeroControls; true when it was handled.
bool FireControl();
void LaunchHeroProjectile();
void UpdateHeroProjectile();
void UpdateEnemyProjectile();
// Frees both projectiles (leaving a level, a new game, the exit).
void ClearProjectiles();

#pragma once
// The hero's projectile and the one enemy shot.
#include <cstdint>

#include "state/Records.h"

struct ProjectileObject : ObjectHead {
    int32_t direction;  // 1 flies left, 2 flies right
    float speed;
    float damage;
    int32_t exploding;
    int32_t driftY;
};

// The fire control of HeroControls; true when it was handled.
bool FireControl();
void LaunchHeroProjectile();
void UpdateHeroProjectile();
void UpdateEnemyProjectile();
// Frees both projectiles (leaving a level, a new game, the exit).
void ClearProjectiles();

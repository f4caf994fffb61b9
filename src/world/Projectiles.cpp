#include "world/Projectiles.h"

#include "world/World.h"

// Stand-in until the projectiles land.
bool FireControl() { return false; }

void LaunchHeroProjectile() {}

void UpdateHeroProjectile() {}

void UpdateEnemyProjectile() {}

void ClearProjectiles() {
    Projectile.reset();
    EnemyProjectile.reset();
}

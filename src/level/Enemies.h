#pragma once
// Enemies: movement, hiding, attacks, shots, death and release from containers.
#include "state/Records.h"

// One frame of every enemy; DrawEnemies draws them as they then stand.
void StepEnemies();
void DrawEnemies();
void KillEnemy(EnemyObject& enemy);
void ReleaseEnemies(int n, double cx, double cy);

#pragma once
// Enemies: movement, hiding, attacks, shots, death and release from containers.
#include "state/Records.h"

void UpdateEnemies();
void KillEnemy(EnemyObject& enemy);
void ReleaseEnemies(int n, double cx, double cy);

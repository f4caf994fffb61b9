/*
 * Defines the object tables, their counts and the two projectile slots. ClearObjectTables only
 * zeroes the five counts and leaves the records in place, to be overwritten as the tables refill.
 * ResetObjectTables also zeroes the scoring count and destroys any projectile in flight. Neither
 * function touches CollectableStartCopy.
 */
#include "state/Records.h"

LevelObject LevelObjects[kMaxLevelObjects];
int LevelObjectCount;
EnemyObject EnemyObjects[kMaxEnemyObjects];
int EnemyObjectCount;
ParallaxObject ParallaxObjects[kMaxParallaxObjects];
int ParallaxObjectCount;
CoveringObject CoveringObjects[kMaxCoveringObjects];
int CoveringObjectCount;
CollectableObject CollectableObjects[kMaxCollectableObjects];
int CollectableObjectCount;
CollectableObject CollectableStartCopy[kMaxCollectableObjects];
ScoringEntry ScoringTable[kMaxScoringEntries];
int ScoringEntryCount;
std::unique_ptr<ProjectileObject> Projectile;
std::unique_ptr<ProjectileObject> EnemyProjectile;

void ClearObjectTables() {
    LevelObjectCount = 0;
    EnemyObjectCount = 0;
    ParallaxObjectCount = 0;
    CoveringObjectCount = 0;
    CollectableObjectCount = 0;
}

void ResetObjectTables() {
    ClearObjectTables();
    ScoringEntryCount = 0;
    Projectile.reset();
    EnemyProjectile.reset();
}

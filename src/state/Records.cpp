#include "state/Records.h"

LevelObject LevelObjects[kMaxLevelObjects];
int LevelObjectCount = 0;
EnemyObject EnemyObjects[kMaxEnemyObjects];
int EnemyObjectCount = 0;
ParallaxObject ParallaxObjects[kMaxParallaxObjects];
int ParallaxObjectCount = 0;
CoveringObject CoveringObjects[kMaxCoveringObjects];
int CoveringObjectCount = 0;
CollectableObject CollectableObjects[kMaxCollectableObjects];
int CollectableObjectCount = 0;
CollectableObject CollectableStartCopy[kMaxCollectableObjects];
ScoringEntry ScoringTable[kMaxScoringEntries];
int ScoringEntryCount = 0;

void ClearObjectTables() {
    LevelObjectCount = 0;
    EnemyObjectCount = 0;
    ParallaxObjectCount = 0;
    CoveringObjectCount = 0;
    CollectableObjectCount = 0;
}
std::unique_ptr<ProjectileObject> Projectile;
std::unique_ptr<ProjectileObject> EnemyProjectile;

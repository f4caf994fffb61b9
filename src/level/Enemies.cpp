#include "level/Enemies.h"

#include "shell/FrameDraw.h"

// Stand-in until the enemies land: enemies are drawn, nothing moves.
void UpdateEnemies() {
    for (int i = 0; i < EnemyObjectCount; ++i) {
        if (EnemyObjects[i].visible) DrawInView(EnemyObjects[i], kOpaque);
    }
}

void KillEnemy(EnemyObject& enemy) { (void)enemy; }

void ReleaseEnemies(int n, double cx, double cy) {
    (void)n;
    (void)cx;
    (void)cy;
}

#include "world/LevelObjects.h"

#include "level/Records.h"
#include "shell/FrameDraw.h"

// Stand-in until the level objects land: objects are drawn, nothing moves.
void UpdateLevelObjects() {
    for (int i = 0; i < LevelObjectCount; ++i) {
        if (LevelObjects[i].visible) DrawInView(LevelObjects[i], kOpaque);
    }
}

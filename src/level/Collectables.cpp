#include "level/Collectables.h"

#include "level/Records.h"
#include "shell/FrameDraw.h"

float TallyAnimation = 0;

// Stand-in until the collectables land: items are drawn, nothing moves.
void UpdateCollectables() {
    for (int i = 0; i < CollectableObjectCount; ++i) {
        if (CollectableObjects[i].present) DrawInView(CollectableObjects[i], kOpaque);
    }
}

bool ApplyPickup(int i) {
    (void)i;
    return false;
}

void ReleaseItems(int n, double px, double py) {
    (void)n;
    (void)px;
    (void)py;
}

void DropScoringItems(double px, double py) {
    (void)px;
    (void)py;
}

void DrawTally() {}

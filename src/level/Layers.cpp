#include "level/Layers.h"

double LayerFactors[7];

void SetLayerFactors() {
    LayerFactors[0] = -1.0;
    for (int layer = 1; layer < 7; ++layer) LayerFactors[layer] = (layer - 4) * 0.2;
}

// Stand-in until the layers land.
void DrawParallax(int pass) { (void)pass; }

void UpdateCoverings() {}

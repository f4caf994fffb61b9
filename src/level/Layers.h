#pragma once
// Parallax layers behind and in front of the world, and covering pieces on the world plane.
extern double LayerFactors[7];

// Sets the layer factors (new-game reset).
void SetLayerFactors();
void DrawParallax(int pass);
void UpdateCoverings();

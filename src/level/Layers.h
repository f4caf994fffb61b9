#pragma once
// Parallax layers behind and in front of the world, and covering pieces on the world plane.
extern double LayerFactors[7];

// Sets the layer factors (new-game reset).
void SetLayerFactors();
// One frame of the layer pieces of a pass (1: behind the world, 2: in front). Sway and drift
// move every piece in each pass; the animation only those of the pass.
void StepParallax(int pass);
void DrawParallax(int pass);
void StepCoverings();
void DrawCoverings();

/*
 * Moves, animates and draws the parallax pieces and the covering pieces from their level tables.
 * StepParallax shifts the sway and drift of the pieces while play runs and advances the animation
 * of the pass's pieces. DrawParallax then places each piece using its layer's factor from
 * LayerFactors, which SetLayerFactors fills. Loops stop at a table's capacity whatever its count
 * says, and pieces with a layer outside 0 to 6 are skipped.
 */
#include "level/Layers.h"

#include "assets/TextureStore.h"
#include "core/Colour.h"
#include "core/GameLog.h"
#include "core/Numbers.h"
#include "core/Sprites.h"
#include "level/Animation.h"
#include "state/Hero.h"
#include "state/Records.h"
#include "state/Shell.h"

double LayerFactors[7];

namespace {

constexpr int kLayerCount = 7;

// A piece with a layer the factors do not cover is reported once, not every frame: the last
// bad layer reported for each table index.
struct BadLayerNote {
    bool reported = false;
    int32_t layer = 0;
};
BadLayerNote g_badLayers[kMaxParallaxObjects];

// A piece keeping the same bad layer is logged once; a different bad layer at the same index is
// logged again.
bool LayerKnown(int i, int32_t layer) {
    if (layer >= 0 && layer < kLayerCount) return true;
    BadLayerNote& note = g_badLayers[i];
    if (!note.reported || note.layer != layer) {
        GameLog << "Parallax piece " << i << " has layer " << layer
                << ", outside 0 to 6; it is not drawn.\n";
        note.reported = true;
        note.layer = layer;
    }
    return false;
}

// Sway and drift only move while play runs; they advance once per pass.
void MovePiece(ParallaxObject& piece) {
    // The layer is a file value: keep the arithmetic wide so that any value is harmless.
    const double depth = static_cast<double>(piece.layer) + 1.0;
    // Sway swings between -swayRange and swayRange and reverses driftSpeed at each end: on layer 2
    // with driftSpeed 5 the offset moves 3 × 5 × 0.1 = 1.5 per call. Animated pieces show the
    // second strip while driftSpeed is positive.
    if (piece.swayRange > 0) {
        if (piece.animated) piece.startFrame = piece.driftSpeed > 0 ? piece.frameCount : 0;
        piece.swayOffset = static_cast<float>(piece.swayOffset + depth * piece.driftSpeed * 0.1);
        if (piece.swayOffset >= piece.swayRange || piece.swayOffset <= -piece.swayRange) {
            piece.driftSpeed = -piece.driftSpeed;
        }
    }
    // Drift runs one way: on reaching driftRange the offset jumps back to -driftRange.
    if (piece.driftRange > 0) {
        if (piece.animated) piece.startFrame = 0;
        piece.driftOffset = static_cast<float>(piece.driftOffset + depth * piece.driftSpeed * 0.1);
        if (piece.driftOffset >= piece.driftRange) {
            piece.driftOffset = static_cast<float>(-piece.driftRange);
        }
    }
}

int ParallaxCount() {
    return ParallaxObjectCount < kMaxParallaxObjects ? ParallaxObjectCount : kMaxParallaxObjects;
}

// Pass 1 draws the layers behind the world (0 to 3), pass 2 those in front (5 and 6).
bool InPass(const ParallaxObject& piece, int pass) {
    return pass == 1 ? piece.layer < 4 : piece.layer > 4;
}

}  // namespace

void SetLayerFactors() {
    LayerFactors[0] = -1.0;
    // Layer 0 gets -1, so its camera terms in DrawParallax cancel and it stays fixed on screen.
    // Layer 4 (factor 0) moves with the world, layer 6 (0.4) moves 1.4 times as far as the camera,
    // and layer 2 (-0.4) 0.6 times.
    for (int layer = 1; layer < 7; ++layer) LayerFactors[layer] = (layer - 4) * 0.2;
}

void StepParallax(int pass) {
    const int32_t state = GameState;
    const int count = ParallaxCount();
    for (int i = 0; i < count; ++i) {
        ParallaxObject& piece = ParallaxObjects[i];
        // MovePiece runs before the pass test, so every call moves every piece, not only the
        // pieces this pass draws.
        if (state == Playing) MovePiece(piece);
        if (!InPass(piece, pass) || !LayerKnown(i, piece.layer)) continue;
        if (piece.animated && state != Paused) AdvanceFrame(piece);
    }
}

void DrawParallax(int pass) {
    const int count = ParallaxCount();
    for (int i = 0; i < count; ++i) {
        const ParallaxObject& piece = ParallaxObjects[i];
        // Bad layers are skipped here without a log; StepParallax reports them.
        if (!InPass(piece, pass) || piece.layer < 0 || piece.layer >= kLayerCount) continue;
        const double f = LayerFactors[piece.layer];
        // Screen x is piece.x - CameraX × (1 + f) plus the sway, with each term truncated
        // separately.
        const int64_t x = static_cast<int64_t>(TruncInt(piece.x - CameraX * f)) +
                          TruncInt(piece.swayOffset) - TruncInt(CameraX);
        const int64_t y = static_cast<int64_t>(TruncInt(piece.y - CameraY * f)) +
                          TruncInt(piece.driftOffset) - TruncInt(CameraY);
        SpriteDraw(TextureById(piece.TexId), &piece.frameRect, static_cast<float>(x),
                   static_cast<float>(y), kOpaque);
    }
}

int CoveringCount() {
    return CoveringObjectCount < kMaxCoveringObjects ? CoveringObjectCount : kMaxCoveringObjects;
}

void StepCoverings() {
    const bool paused = GameState == Paused;
    const int count = CoveringCount();
    for (int i = 0; i < count; ++i) {
        CoveringObject& piece = CoveringObjects[i];
        // Coverings hold their frame while paused but are still drawn.
        if (piece.animated && !paused) AdvanceFrame(piece);
    }
}

void DrawCoverings() {
    const int count = CoveringCount();
    for (int i = 0; i < count; ++i) DrawInView(CoveringObjects[i], kOpaque);
}

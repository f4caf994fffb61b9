#include "world/LevelObjects.h"

#include <cstdint>

#include "core/Colour.h"
#include "level/Animation.h"
#include "state/Hero.h"
#include "state/Records.h"
#include "state/Shell.h"
#include "world/Movement.h"

namespace {

// Crumbled pieces fall this far per frame and are gone once this far below the view's top.
constexpr double kCrumbleFallSpeed = 10.0;
constexpr double kCrumbleVanishLine = 600.0;
// The crumble sheet's strip: five cells a row, stepped like any slow animation.
constexpr float kCrumbleFrameStep = 0.3f;
constexpr int32_t kCrumbleFramesPerRow = 5;
// A pulsing object's alpha turns back at these.
constexpr int kAlphaTop = 254;
constexpr int kAlphaBottom = 0;

// A mover turns back only while it heads out of its range, so one placed on a bound (or
// outside its range) moves into the range instead of flipping back and forth on the spot.
bool LeavingRange(double position, double low, double high, float speed) {
    return (position >= high && speed > 0) || (position <= low && speed < 0);
}

void MoveObject(LevelObject& o) {
    if (o.movesHorizontally) {
        o.x += o.moveSpeed;
        if (o.solid && StandingPlatform == &o) MoveHero(o.moveSpeed, 0);
        if (LeavingRange(o.x, o.minX, o.maxX, o.moveSpeed)) o.moveSpeed = -o.moveSpeed;
    }
    if (o.movesVertically) {
        // The vertical bound is tested before the step: the turn shows one frame later.
        if (LeavingRange(o.y, o.minY, o.maxY, o.moveSpeed)) o.moveSpeed = -o.moveSpeed;
        o.y += o.moveSpeed;
        if (StandingPlatform == &o) MoveHero(0, o.moveSpeed);
    }
}

void Crumble(LevelObject& o) {
    if (o.crumbleTicks < INT32_MAX) o.crumbleTicks += 1;
    if (o.crumbleTicks <= o.crumbleDelay) return;
    if (o.solid) {
        o.solid = 0;
        o.TexId = o.crumbleTexId;
        o.animated = 1;
        o.startFrame = o.crumbleStartFrame;
        o.frameCount = o.crumbleFrameCount;
        o.frame = 0;
        o.frameStep = kCrumbleFrameStep;
        o.framesPerRow = kCrumbleFramesPerRow;
        if (StandingPlatform == &o) {
            // The hero drops with the platform at once, even out of a duck. The duck ends
            // here, so its box goes with it: releasing the down key in the air would not
            // bring the stand box back any more.
            HeroUnsupported = 1;
            DuckLevel = 0;
            HeroBox = HeroStandBox;
        }
    }
    o.y += kCrumbleFallSpeed;
    if (o.y - CameraY >= kCrumbleVanishLine) o.visible = 0;
    if (o.frame >= o.frameCount - o.frameStep) o.visible = 0;
}

// Doors and save points play a strip once and then change for good.
void EndOneShotAnimation(LevelObject& o) {
    const bool atLastCell = o.frame >= o.frameCount - o.frameStep;
    if (o.requiredKey != 0 && atLastCell) {
        o.animated = 0;
        o.solid = 0;
    }
    if (o.savePoint != 0 && atLastCell && o.startFrame == 0) {
        // From now on the save point loops over its second strip.
        o.startFrame = o.frameCount;
        o.frame = 0;
    }
}

void Pulse(LevelObject& o) {
    if (o.alphaStep == 0) return;
    o.alpha = static_cast<int16_t>(o.alpha + o.alphaStep);
    if (o.alpha >= kAlphaTop || o.alpha <= kAlphaBottom) {
        o.alphaStep = static_cast<int16_t>(-o.alphaStep);
    }
}

uint32_t DrawColour(const LevelObject& o) {
    if (o.alphaStep == 0) return kOpaque;
    return FadeColour(static_cast<uint8_t>(o.alpha & 0xFF));
}

}  // namespace

void StepLevelObjects() {
    const int32_t state = GameState;
    for (int i = 0; i < LevelObjectCount; ++i) {
        LevelObject& o = LevelObjects[i];
        if (state == Playing) MoveObject(o);
        // Crumbling runs in every state the world is drawn in, pauses included.
        if (o.crumbling && o.visible) Crumble(o);
        // A springboard animates only while it is stood on.
        if (!o.springboard) {
            if (o.animated && state != Paused) AdvanceFrame(o);
            EndOneShotAnimation(o);
        }
        Pulse(o);
    }
}

void DrawLevelObjects() {
    for (int i = 0; i < LevelObjectCount; ++i) {
        const LevelObject& o = LevelObjects[i];
        if (o.visible) DrawInView(o, DrawColour(o));
    }
}

#include "world/Ladders.h"

#include <cstdint>

#include "core/GameLog.h"
#include "core/Numbers.h"
#include "level/Collision.h"
#include "platform/KeyCodes.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/Records.h"
#include "world/Movement.h"

namespace {

// Ladders are reached from fixed screen columns, the middle 40 pixels where the hero stands
// while the view can follow it, not from the hero's own x.
constexpr double kReachLeft = 380.0;
constexpr double kReachRight = 420.0;
constexpr double kGrabLift = 20.0;
constexpr double kStepOntoLadder = 50.0;
// Climbing down rewinds the climbing animation and wraps it below this.
constexpr double kClimbAnimWrap = 0.9;
constexpr int kDuckSteps = 4;
constexpr int kLookDownDelay = 100;
constexpr double kLookDownStep = 3.0;
// The look-down stops when the feet are this high on the screen.
constexpr double kLookDownTopFeet = 145.0;
// The resting line of the feet, to which the hero sinks back after a look-down.
constexpr double kRestingFeet = 370.0;
constexpr double kLookDownReturnMargin = 2.0;

int32_t Width(const LevelObject& o) {
    return SaturateInt(static_cast<int64_t>(o.frameRect.right) - o.frameRect.left);
}

double ScreenTop(const LevelObject& o) { return o.y - CameraY; }

double ScreenBottom(const LevelObject& o) {
    return o.frameRect.bottom + o.y - o.frameRect.top - CameraY;
}

bool InReachColumn(const LevelObject& o) {
    const double left = o.x - CameraX;
    return left < kReachLeft && left + Width(o) > kReachRight;
}

double HeroScreenTop() { return HeroFeetY - HeroHeight; }

// Puts the ladder's middle at screen x 400; the hero stays where it is on the screen.
void CentreViewOn(const LevelObject& ladder) {
    CameraX = ladder.x - 400 + Width(ladder) / 2;
}

bool ArrowKeyHeld() { return KeyDown(DIK_LEFT) || KeyDown(DIK_RIGHT); }

// The first ladder the hero can take hold of: its head below the ladder's top, its feet above
// the ladder's bottom.
LevelObject* LadderToGrab() {
    for (int i = 0; i < LevelObjectCount; ++i) {
        LevelObject& o = LevelObjects[i];
        if (!o.climbable) continue;
        if (HeroScreenTop() > ScreenTop(o) && HeroFeetY < ScreenBottom(o) && InReachColumn(o)) {
            return &o;
        }
    }
    return nullptr;
}

bool HeroBoxOnAnyLadder() {
    for (int i = 0; i < LevelObjectCount; ++i) {
        const LevelObject& o = LevelObjects[i];
        if (!o.climbable) continue;
        if (RectOverlap(HeroWorldX(), HeroWorldY(), HeroBox.left, HeroBox.top, HeroBox.right,
                        HeroBox.bottom, o.x, o.y, o.frameRect.left, o.frameRect.top,
                        o.frameRect.right, o.frameRect.bottom, true) != 0) {
            return true;
        }
    }
    return false;
}

void ClimbDown() {
    HeroAnimFrame -= HeroAnimStep;
    if (HeroAnimFrame <= kClimbAnimWrap) HeroAnimFrame = HeroAnimFrames - HeroAnimFrame;
    if (ClimbSpeed + CameraY < CameraMaxY) MoveHero(0, ClimbSpeed);
    if (!HeroBoxOnAnyLadder()) {
        // Off the bottom of the ladder: the ledge fall takes over.
        HeroMotion = Standing;
        HeroUnsupported = 1;
    }
}

void Duck() {
    if ((HeroMotion != Standing && HeroMotion != Walking) || HeroUnsupported != 0) return;
    HeroMotion = Ducking;
    if (DuckLevel < kDuckSteps) {
        DuckLevel += 1;
        return;
    }
    if (LookDownFrames < INT32_MAX) LookDownFrames += 1;
    if (LookDownFrames > kLookDownDelay && HeroFeetY > kLookDownTopFeet) {
        // The hero rises on the screen with the view; the support test then lowers both
        // onto the platform again, so the net effect is a lower view.
        GameLog << "Scrolling down..\n";
        HeroFeetY -= kLookDownStep;
        HeroScreenY = HeroFeetY - HeroHeight;
        CameraY -= kLookDownStep;
    }
    HeroBox = HeroDuckBox;
}

}  // namespace

void LadderPresenceTest() {
    for (int i = 0; i < LevelObjectCount; ++i) {
        const LevelObject& o = LevelObjects[i];
        if (!o.climbable) continue;
        if (ScreenBottom(o) > HeroScreenTop() && ScreenTop(o) < HeroFeetY && InReachColumn(o)) {
            return;
        }
    }
    if (HeroMotion == Climbing) {
        HeroUnsupported = 1;
        HeroMotion = HeroResumeMotion;
    }
}

bool ClimbUp() {
    bool climbed = false;
    if (HeroMotion == Climbing) {
        HeroAnimFrame += HeroAnimStep;
        MoveHero(0, -ClimbSpeed);
        climbed = true;
    }
    LevelObject* ladder = LadderToGrab();
    // With a walking key down the up control jumps, even next to a ladder.
    if (!ladder || ArrowKeyHeld()) return climbed;
    HeroResumeMotion = HeroMotion;
    HeroUnsupported = 0;
    if (HeroMotion != Climbing) MoveHero(0, -kGrabLift);
    HeroMotion = Climbing;
    HeroVelocityY = 0;
    CentreViewOn(*ladder);
    return true;
}

void DownControl() {
    if (StandingPlatform && StandingPlatform->climbable) {
        // Onto a ladder from its top.
        HeroResumeMotion = HeroMotion;
        HeroUnsupported = 0;
        CentreViewOn(*StandingPlatform);
        MoveHero(0, kStepOntoLadder);
        HeroMotion = Climbing;
        StandingPlatform = nullptr;
    }
    if (HeroMotion == Climbing) {
        ClimbDown();
        return;
    }
    Duck();
}

void DownReleased() {
    LookDownFrames = 0;
    if (HeroFeetY < kRestingFeet && CameraMinY + kLookDownReturnMargin < CameraY) {
        HeroFeetY += kLookDownStep;
        HeroScreenY = HeroFeetY - HeroHeight;
        CameraY += kLookDownStep;
    }
    if (DuckLevel > 0) {
        DuckLevel -= 1;
        HeroBox = HeroStandBox;
    }
}

#include "world/Movement.h"

#include <cstdint>

#include "core/Audio.h"
#include "core/Numbers.h"
#include "level/Animation.h"
#include "level/Collision.h"
#include "level/LevelFile.h"
#include "platform/KeyCodes.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/Shell.h"
#include "world/Contacts.h"
#include "world/Ladders.h"
#include "world/Projectiles.h"
#include "world/World.h"

namespace {

// The screen line the hero's feet rest on while the view can scroll.
constexpr double kRestingFeetY = 370.0;
constexpr double kScreenWidth = 800.0;
// Feet within this distance of a landing line snap onto it.
constexpr double kLandingWindow = 15.0;
constexpr double kJumpHoldPush = 0.5;
// Falling gathers speed more slowly than rising loses it.
constexpr double kFallGravityFactor = 5.0 / 6.0;
constexpr double kMaxFallSpeed = 14.0;
// A jump that has dropped this far below its start turns into a steady fall.
constexpr int kJumpFallLimit = 150;
constexpr double kLedgeFallSpeed = 5.0;
constexpr double kSinkStep = 10.0;
constexpr int kContactThreshold = 10;

bool JoyAxis(int32_t value, bool positive) {
    const int32_t d = value - 32767;
    return positive ? d > 10000 : d < -10000;
}

// The cell's left edge when the hero stands on the vertical centre line of the screen.
double CentreLineX() { return 400 - HeroWidth * 0.5; }

// Key numbers come from level files: one outside the key table is a key nobody holds.
bool HoldsKey(int32_t key) { return key > 0 && key < kKeyCount && KeyFlags[key] != 0; }

// A fading object is no wall while it is mostly transparent.
bool FadedOut(const LevelObject& object) { return object.alpha >= 1 && object.alpha <= 128; }

// Ground only at alpha 0 (not fading) or above 128; a negative alpha, which only a hand-made
// level file can hold, is no ground.
bool SolidUnderfoot(const LevelObject& object) { return object.alpha == 0 || object.alpha > 128; }

// The line the feet land on: 15 pixels below the object's top, lower on a pressed springboard.
double LandingLine(const LevelObject& object) {
    double top = object.y - CameraY + kLandingWindow;
    if (object.springboard) top += 2.0 * object.frame;
    return top;
}

bool Supports(const LevelObject& object) {
    if (!object.solid || !SolidUnderfoot(object)) return false;
    const double top = LandingLine(object);
    if (!(HeroFeetY - kLandingWindow < top && top < HeroFeetY + kLandingWindow)) return false;
    const double centre = HeroScreenX + HeroWidth * 0.5;
    const double width = static_cast<double>(object.frameRect.right) - object.frameRect.left;
    return object.x - CameraX < centre && centre < object.x + width - CameraX;
}

// Finds the platform under the feet and puts the hero on it.
void SupportTest() {
    LevelObject* found = nullptr;
    // A rising hero and one that has dropped out of the level land on nothing.
    if (!HeroFellOut && HeroVelocityY >= 0) {
        for (int i = 0; i < LevelObjectCount; ++i) {
            if (Supports(LevelObjects[i])) {
                found = &LevelObjects[i];
                break;
            }
        }
    }
    if (!found) {
        HeroUnsupported = 1;
        StandingPlatform = nullptr;
        return;
    }
    if (found != StandingPlatform) {
        ActionLevel = 0;
        FireLevel = 0;
    }
    StandingPlatform = found;
    // A springboard presses down while it is stood on.
    if (found->springboard && found->animated &&
        found->frame <= static_cast<double>(found->frameCount) - 1) {
        AdvanceFrame(*found);
    }
    MoveHero(0, LandingLine(*found) - HeroFeetY);
    if (found->crumbles) found->crumbling = 1;
    HeroVelocityY = 0;
    HeroUnsupported = 0;
    LedgeFallSpeed = 0;
    HeroMotion = Standing;
}

// A springboard springs back once nobody stands on it.
void ReleaseSpringboard(LevelObject* previous) {
    if (!previous || previous == StandingPlatform || !previous->springboard) return;
    previous->frame = 0;
    SelectFrameCell(*previous, previous->startFrame);
}

// The door in front of the hero opens when the hero holds its key; the key is used up.
void OpenDoorWithKey(LevelObject& door) {
    if (!HoldsKey(door.requiredKey)) return;
    door.animated = 1;
    KeyFlags[door.requiredKey] = 0;
    AnyKeyHeld = AnyKeyFlagSet();
}

// Touching a save point object that has not been taken yet writes the save point.
bool TakeSavePoint(LevelObject& object) {
    if (!object.savePoint || object.animated) return false;
    if (HeroTouches(object, 0, kContactThreshold) == 0) return false;
    object.animated = 1;
    WriteSavePoint(kSavePointPath);
    return true;
}

// Objects that can never stop a walk.
bool NeverAWall(const LevelObject& object) {
    return object.springboard || !object.solid || object.climbable || FadedOut(object);
}

// The walking scan and the step. `direction` is +1 for right, -1 for left.
// Walking right the first rectangle candidate ends the scan whether or not its pixels touch;
// walking left a candidate whose pixels do not touch is passed over.
void Walk(int direction) {
    const bool right = direction > 0;
    const int side = right ? SideRight : SideLeft;
    bool& blocked = right ? BlockedRight : BlockedLeft;
    (right ? BlockedLeft : BlockedRight) = false;
    HeroFacing = right ? 2 : 1;

    bool hitWall = false;
    bool endedEarly = false;
    for (int i = 0; i < LevelObjectCount && !endedEarly; ++i) {
        LevelObject& object = LevelObjects[i];
        if (TakeSavePoint(object)) {
            endedEarly = true;
            break;
        }
        if (NeverAWall(object)) continue;
        // Only objects with a key number are walls; the platform underfoot never is one.
        if (&object == StandingPlatform || object.requiredKey == 0) continue;
        const int r = RectOverlap(HeroWorldX() + direction * WalkSpeed, HeroWorldY(), HeroBox.left,
                                  HeroBox.top, HeroBox.right, HeroBox.bottom, object.x, object.y,
                                  object.frameRect.left, object.frameRect.top,
                                  object.frameRect.right, object.frameRect.bottom, true);
        if (!(r & side)) continue;
        if (right) endedEarly = true;
        const int r2 = HeroTouches(object, direction * TruncInt(WalkSpeed), kContactThreshold);
        if (!(r2 & side)) continue;
        endedEarly = true;
        hitWall = true;
        OpenDoorWithKey(object);
        if (!blocked) {
            blocked = true;
            if (HeroMotion == Walking) HeroMotion = Standing;
        }
    }
    if (!endedEarly) blocked = false;

    // On a springboard the hero walks on even against a wall.
    if (hitWall && !(StandingPlatform && StandingPlatform->springboard)) return;
    if (DuckLevel != 0 || ActionLevel != 0) return;
    if (FireHeld && HeroMotion != Airborne) return;
    if (!blocked) {
        const double step = SpeedFrames > 0 ? 3 * WalkSpeed : WalkSpeed;
        MoveHero(direction * step, 0);
    }
    if (HeroMotion != Airborne) HeroMotion = Walking;
}

// The up control without a ladder: a longer jump while rising, or a new jump from firm ground.
void JumpControl() {
    if (HeroMotion == Airborne && JumpPhase == 1) {
        HeroVelocityY -= kJumpHoldPush;
        return;
    }
    if (HeroUnsupported != 0 || HeroMotion == Climbing) return;
    if (DuckLevel != 0 || ActionLevel != 0 || FireLevel != 0) return;
    HeroAnimFrame = 0;
    HeroResumeMotion = Standing;
    HeroMotion = Airborne;
    JumpPhase = 1;
    if (StandingPlatform && StandingPlatform->springboard) {
        // Each frame the springboard is pressed down adds a tenth to the jump.
        PlaySample(SoundTrampoline);
        const int f = TruncInt(StandingPlatform->frame);
        HeroVelocityY = (f * 0.1 + 1.0) * JumpVelocity;
        JumpStartCameraY = SaturateInt(static_cast<int64_t>(TruncInt(CameraY)) - 100LL * f);
    } else {
        PlaySample(SoundJackJump);
        HeroVelocityY = JumpVelocity;
        JumpStartCameraY = TruncInt(CameraY);
    }
}

}  // namespace

bool ControlRight() {
    return InputReady &&
           (KeyDown(DIK_RIGHT) || (JoystickPresent && JoyAxis(JoystickState.lX, true)));
}
bool ControlLeft() {
    return InputReady &&
           (KeyDown(DIK_LEFT) || (JoystickPresent && JoyAxis(JoystickState.lX, false)));
}
bool ControlUp() {
    return InputReady &&
           (KeyDown(DIK_UP) || (JoystickPresent && JoyAxis(JoystickState.lY, false)));
}
bool ControlDown() {
    return InputReady &&
           (KeyDown(DIK_DOWN) || (JoystickPresent && JoyAxis(JoystickState.lY, true)));
}

void MoveHero(double dx, double dy) {
    const double centre = CentreLineX();
    // Horizontal: the view scrolls while the hero is on the centre line and the view can
    // move; otherwise the hero moves on the screen, never past its edges.
    if (dx > 0) {
        if (HeroScreenX >= centre && CameraX + dx < CameraMaxX) {
            CameraX += dx;
        } else if (HeroWidth + HeroScreenX + dx < kScreenWidth) {
            HeroScreenX += dx;
        }
    } else if (dx < 0) {
        if (HeroScreenX > centre) {
            HeroScreenX += dx;
        } else if (CameraX + dx > CameraMinX) {
            CameraX += dx;
        } else if (HeroScreenX + dx >= 0) {
            HeroScreenX += dx;
        }
    }
    // Vertical: going up the view scrolls first; going down the hero sinks to the resting line
    // first (unless looking down), then the view scrolls until its lower limit.
    if (dy < 0) {
        if (CameraY + dy > CameraMinY) {
            CameraY += dy;
        } else if (HeroScreenY + dy > 0) {
            HeroScreenY += dy;
            HeroFeetY = HeroScreenY + HeroHeight;
        }
    } else if (dy > 0) {
        if (HeroFeetY < kRestingFeetY && LookDownFrames < 100) {
            HeroFeetY += dy;
            HeroScreenY = HeroFeetY - HeroHeight;
        } else if (CameraY + dy < CameraMaxY) {
            CameraY += dy;
        }
    }
}

void BounceHero(int v) {
    HeroAnimFrame = 0;
    HeroResumeMotion = Standing;
    HeroMotion = Airborne;
    HeroVelocityY = v;
    JumpPhase = 1;
    JumpStartCameraY = TruncInt(CameraY);
    MoveHero(0, v);
}

void HeroPhysicsStep() {
    if (HeroMotion == Airborne) {
        HeroVelocityY += HeroVelocityY < 0 ? Gravity : Gravity * kFallGravityFactor;
        if (HeroVelocityY > kMaxFallSpeed) HeroVelocityY = kMaxFallSpeed;

        if (HeroVelocityY + CameraY >= DeathLineY) {
            // Out of the bottom of the level: the view stops and the sprite sinks on its own.
            HeroFeetY += kSinkStep;
            HeroFellOut = 1;
            HeroMotion = HeroUnsupported ? Walking : Standing;
            CameraY = DeathLineY;
        } else {
            MoveHero(0, HeroVelocityY);
        }

        // Wide: a springboard frame from a file can put the start anywhere in int range.
        if (static_cast<int64_t>(JumpStartCameraY) + kJumpFallLimit <= CameraY && JumpPhase == 2) {
            HeroVelocityY = 0;
            HeroMotion = HeroResumeMotion;
            HeroUnsupported = 1;
        }
    }

    // Off a ledge, or at the end of a long jump: a steady fall.
    if (HeroUnsupported && HeroMotion != Airborne && HeroMotion != Climbing) {
        LedgeFallSpeed = kLedgeFallSpeed;
        if (DeathLineY > CameraY + kLedgeFallSpeed) MoveHero(0, kLedgeFallSpeed);
    }

    if (HeroAlive &&
        DeathLineY + kRestingFeetY - HeroHeight <= LedgeFallSpeed + CameraY + HeroScreenY) {
        HeroFeetY += kSinkStep;
        if (HeroFeetY > HeroHeight + 800) KillHero();
        HeroFellOut = 1;
    }
}

bool HeroControls() {
    // A dead hero takes no controls; the steps without one still run.
    if (!HeroAlive) InputReady = false;

    LevelObject* previousPlatform = StandingPlatform;
    SupportTest();
    ReleaseSpringboard(previousPlatform);

    LadderPresenceTest();

    if (HeroMotion == Walking) HeroMotion = Standing;

    bool handled = false;
    if (ControlRight()) {
        handled = true;
        Walk(+1);
    } else if (ControlLeft()) {
        handled = true;
        Walk(-1);
    }

    bool upActed = false;
    if (ControlUp()) {
        handled = true;
        upActed = true;
        if (!ClimbUp()) JumpControl();
    }

    if (!upActed) {
        if (ControlDown()) {
            handled = true;
            DownControl();
        } else {
            DownReleased();
        }
    }

    if (ActionControl()) handled = true;
    if (FireControl()) handled = true;

    // Only the arrow keys free a blocked walk; the joystick is not looked at here.
    if (!KeyDown(DIK_LEFT) && !KeyDown(DIK_RIGHT)) {
        BlockedLeft = false;
        BlockedRight = false;
    }
    return handled;
}

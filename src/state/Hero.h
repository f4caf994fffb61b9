#pragma once
// The hero, the view and the player's resources during play. Everything is global: the
// movement, contacts, drawing, HUD and level code read and write these directly.
//
// World space is in pixels, x to the right and y downward. The view is 800 x 600 with its
// top-left corner at world (CameraX, CameraY). The hero's cell (HeroWidth x HeroHeight) is kept
// in screen coordinates: its world position is (CameraX + HeroScreenX, CameraY + HeroScreenY).
#include <atomic>
#include <cstdint>

#include "state/Records.h"

// The level clock's start, in seconds.
constexpr int kLevelSeconds = 300;

// HeroMotion values (5 is never used).
enum HeroMotionState : int32_t {
    Walking = 1,
    Standing = 2,
    Ducking = 3,
    Airborne = 4,
    Climbing = 6,
};

// A hit box: offsets in pixels from the top-left corner of the hero's cell.
struct HitBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};


extern double CameraX;
extern double CameraY;
extern double CameraMinX;
extern double CameraMaxX;
extern double CameraMinY;
extern double CameraMaxY;
extern int DeathLineY;
extern double HeroScreenX;
extern double HeroScreenY;
extern double HeroFeetY;
extern double HeroWidth;
extern double HeroHeight;
extern int HeroMotion;
extern int HeroResumeMotion;
extern int HeroFacing;  // 1 facing left, 2 facing right
extern int HeroUnsupported;
extern LevelObject* StandingPlatform;
extern double HeroVelocityY;
extern int JumpPhase;  // 1 rising, 2 falling
extern int JumpStartCameraY;
extern double LedgeFallSpeed;
extern double Gravity;
extern double JumpVelocity;
extern double WalkSpeed;
extern double ClimbSpeed;
extern int HeroFellOut;
extern int HeroAlive;
extern int Lives;
extern int Score;
extern float Energy;
extern float MaxEnergy;
extern int Ammo;
extern int InvincibleFrames;
extern int InvincibleFramesTotal;
extern int SpeedFrames;
extern int SpeedFramesTotal;
extern int HurtCooldown;
extern int HurtCooldownFrames;
extern int HurtCooldownLength;
extern uint8_t KeyFlags[kKeyCount];
extern bool AnyKeyHeld;
extern int DuckLevel;
extern int ActionLevel;
extern int FireLevel;
extern int FireHeld;
extern int LookDownFrames;
extern bool BlockedRight;
extern bool BlockedLeft;
extern double HeroAnimFrame;
extern double HeroAnimStep;
extern double HeroAnimFrames;
extern int IdleFrames;
extern bool HeroIdle;
extern int IdleAnimation;
extern int HeroTexture;
extern Rect HeroFrameRect;

// Shared with the level timer thread, so these are atomics.
extern std::atomic<int> TimeLeft;
extern std::atomic<bool> TimerActive;

extern HitBox HeroStandBox;
extern HitBox HeroDuckBox;
extern HitBox HeroBox;

// Every variable above back to its value at program start.
void ResetHeroState();
// The new-game start values (N) and the level-start values (L) of the variables above.
void ResetHeroForNewGame();
void ResetHeroForLevel();
// Computes the stand and duck boxes from the hero size and puts the stand box in force.
void SetHeroHitBoxes();
// True when any of the 1,024 key flags is set.
bool AnyKeyFlagSet();

// The hero's world position (top-left corner of its cell).
inline double HeroWorldX() { return CameraX + HeroScreenX; }
inline double HeroWorldY() { return CameraY + HeroScreenY; }

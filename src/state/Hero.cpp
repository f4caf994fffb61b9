/*
 * Defines the hero, camera and player-resource globals, along with three resets of different
 * depth. ResetHeroState zeroes every one of them and also runs once during static initialization.
 * ResetHeroForNewGame sets the size, camera limits, physics constants, lives and score.
 * ResetHeroForLevel places the camera and hero and refills the resources for the level. It reads
 * HeroWidth, HeroHeight and CameraMaxY, so the new-game reset must run before it; SetHeroHitBoxes
 * likewise needs the hero size.
 */
#include "state/Hero.h"

#include <cstring>


double CameraX;
double CameraY;
double CameraMinX;
double CameraMaxX;
double CameraMinY;
double CameraMaxY;
int DeathLineY;
double HeroScreenX;
double HeroScreenY;
double HeroFeetY;
double HeroWidth;
double HeroHeight;
int HeroMotion;
int HeroResumeMotion;
int HeroFacing;
int HeroUnsupported;
LevelObject* StandingPlatform;
double HeroVelocityY;
int JumpPhase;
int JumpStartCameraY;
double LedgeFallSpeed;
double Gravity;
double JumpVelocity;
double WalkSpeed;
double ClimbSpeed;
int HeroFellOut;
int HeroAlive;
int Lives;
int Score;
float Energy;
float MaxEnergy;
int Ammo;
int InvincibleFrames;
int InvincibleFramesTotal;
int SpeedFrames;
int SpeedFramesTotal;
int HurtCooldown;
int HurtCooldownFrames;
int HurtCooldownLength;
uint8_t KeyFlags[kKeyCount];
bool AnyKeyHeld;
int DuckLevel;
int ActionLevel;
int FireLevel;
int FireHeld;
int LookDownFrames;
bool BlockedRight;
bool BlockedLeft;
double HeroAnimFrame;
double HeroAnimStep;
double HeroAnimFrames;
int IdleFrames;
bool HeroIdle;
int IdleAnimation;
int HeroTexture;
Rect HeroFrameRect;
std::atomic<int> TimeLeft;
std::atomic<bool> TimerActive;
HitBox HeroStandBox;
HitBox HeroDuckBox;
HitBox HeroBox;

void ResetHeroState() {
    CameraX = 0;
    CameraY = 0;
    CameraMinX = 0;
    CameraMaxX = 0;
    CameraMinY = 0;
    CameraMaxY = 0;
    DeathLineY = 0;
    HeroScreenX = 0;
    HeroScreenY = 0;
    HeroFeetY = 0;
    HeroWidth = 0;
    HeroHeight = 0;
    HeroMotion = 0;
    HeroResumeMotion = 0;
    HeroFacing = 0;
    HeroUnsupported = 0;
    StandingPlatform = nullptr;
    HeroVelocityY = 0;
    JumpPhase = 0;
    JumpStartCameraY = 0;
    LedgeFallSpeed = 0;
    Gravity = 0;
    JumpVelocity = 0;
    WalkSpeed = 0;
    ClimbSpeed = 0;
    HeroFellOut = 0;
    HeroAlive = 0;
    Lives = 0;
    Score = 0;
    Energy = 0;
    MaxEnergy = 0;
    Ammo = 0;
    InvincibleFrames = 0;
    InvincibleFramesTotal = 0;
    SpeedFrames = 0;
    SpeedFramesTotal = 0;
    HurtCooldown = 0;
    HurtCooldownFrames = 0;
    HurtCooldownLength = 0;
    std::memset(KeyFlags, 0, sizeof KeyFlags);
    AnyKeyHeld = false;
    DuckLevel = 0;
    ActionLevel = 0;
    FireLevel = 0;
    FireHeld = 0;
    LookDownFrames = 0;
    BlockedRight = false;
    BlockedLeft = false;
    HeroAnimFrame = 0;
    HeroAnimStep = 0;
    HeroAnimFrames = 0;
    IdleFrames = 0;
    HeroIdle = false;
    IdleAnimation = 0;
    HeroTexture = 0;
    HeroFrameRect = {0, 0, 0, 0};
    TimeLeft = 0;
    TimerActive = false;
    HeroStandBox = {0, 0, 0, 0};
    HeroDuckBox = {0, 0, 0, 0};
    HeroBox = {0, 0, 0, 0};
}

// HeroScreenX = 400 - 60 * 0.5 = 370 centers the 60-pixel cell in the 800-pixel view. Energy, ammo
// and the power-up timers are left to ResetHeroForLevel.
void ResetHeroForNewGame() {
    HeroWidth = 60.0;
    HeroHeight = 80.0;
    CameraMinX = 0.0;
    CameraMaxX = 20000.0;
    CameraMinY = 0.0;
    CameraMaxY = 3400.0;
    DeathLineY = 3300;
    HeroScreenX = 400 - HeroWidth * 0.5;
    HeroScreenY = 290.0;
    HeroFeetY = 370.0;
    LedgeFallSpeed = 0.0;
    Gravity = 1.0;
    JumpVelocity = -13.0;
    WalkSpeed = 5.0;
    ClimbSpeed = 5.0;
    Lives = 4;
    Score = 0;
    TimeLeft = kLevelSeconds;
    HurtCooldownFrames = 0;
    HurtCooldownLength = 100;
    HeroAnimStep = 0.3;
    HeroAnimFrames = 20.0;
}

// With the new-game size this gives HeroScreenY = 370 - 80 = 290, so the cell's bottom meets
// HeroFeetY, and DeathLineY = 3400 - 100 = 3300. Lives, Score and CameraMaxY carry over from the
// game so far.
void ResetHeroForLevel() {
    CameraX = 10.0;
    CameraY = 2390.0;
    CameraMaxX = 20000.0;
    DeathLineY = static_cast<int>(CameraMaxY) - 100;
    HeroScreenX = 400 - HeroWidth * 0.5;
    HeroScreenY = 370 - HeroHeight;
    HeroFeetY = 370.0;
    HeroMotion = Standing;
    HeroResumeMotion = Standing;
    HeroFacing = 1;
    HeroUnsupported = 0;
    HeroVelocityY = 0.0;
    HeroFellOut = 0;
    HeroAlive = 1;
    TimeLeft = kLevelSeconds;
    TimerActive = true;
    Energy = 100.0f;
    MaxEnergy = 100.0f;
    Ammo = 50;
    InvincibleFrames = 0;
    SpeedFrames = 0;
    HurtCooldown = 0;
    std::memset(KeyFlags, 0, sizeof KeyFlags);
    AnyKeyHeld = false;
    FireHeld = 0;
}

// For a 60 x 80 hero, the stand box is {10, 10, 50, 64} and the duck box is {10, 40, 50, 64}: the
// same box with its top 30 pixels lower. The sizes are truncated to whole pixels first.
void SetHeroHitBoxes() {
    const int32_t width = static_cast<int32_t>(HeroWidth);
    const int32_t height = static_cast<int32_t>(HeroHeight);
    HeroStandBox = {10, 10, width - 10, height - 16};
    HeroDuckBox = {10, 40, width - 10, height - 16};
    HeroBox = HeroStandBox;
}

// Scans all kKeyCount flags and stops at the first nonzero one.
bool AnyKeyFlagSet() {
    for (uint8_t flag : KeyFlags) {
        if (flag) return true;
    }
    return false;
}

namespace {
// The program starts with these values; the definitions above leave them to the reset.
const bool g_heroStateSet = (ResetHeroState(), true);
}  // namespace

#include "state/Hero.h"

#include <cstring>


double CameraX = 0;
double CameraY = 0;
double CameraMinX = 0;
double CameraMaxX = 0;
double CameraMinY = 0;
double CameraMaxY = 0;
int DeathLineY = 0;
double HeroScreenX = 0;
double HeroScreenY = 0;
double HeroFeetY = 0;
double HeroWidth = 0;
double HeroHeight = 0;
int HeroMotion = 0;
int HeroResumeMotion = 0;
int HeroFacing = 0;
int HeroUnsupported = 0;
LevelObject* StandingPlatform = nullptr;
double HeroVelocityY = 0;
int JumpPhase = 0;
int JumpStartCameraY = 0;
double LedgeFallSpeed = 0;
double Gravity = 0;
double JumpVelocity = 0;
double WalkSpeed = 0;
double ClimbSpeed = 0;
int HeroFellOut = 0;
int HeroAlive = 0;
int Lives = 0;
int Score = 0;
float Energy = 0;
float MaxEnergy = 0;
int Ammo = 0;
int InvincibleFrames = 0;
int InvincibleFramesTotal = 0;
int SpeedFrames = 0;
int SpeedFramesTotal = 0;
int HurtCooldown = 0;
int HurtCooldownFrames = 0;
int HurtCooldownLength = 0;
uint8_t KeyFlags[kKeyCount];
bool AnyKeyHeld = false;
int DuckLevel = 0;
int ActionLevel = 0;
int FireLevel = 0;
int FireHeld = 0;
int LookDownFrames = 0;
bool BlockedRight = false;
bool BlockedLeft = false;
double HeroAnimFrame = 0;
double HeroAnimStep = 0;
double HeroAnimFrames = 0;
int IdleFrames = 0;
bool HeroIdle = false;
int IdleAnimation = 0;
int HeroTexture = 0;
Rect HeroFrameRect = {0, 0, 0, 0};
std::atomic<int> TimeLeft{0};
std::atomic<bool> TimerActive{false};
HitBox HeroStandBox = {0, 0, 0, 0};
HitBox HeroDuckBox = {0, 0, 0, 0};
HitBox HeroBox = {0, 0, 0, 0};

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
    TimeLeft = 300;
    HurtCooldownFrames = 0;
    HurtCooldownLength = 100;
    HeroAnimStep = 0.3;
    HeroAnimFrames = 20.0;
}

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
    TimeLeft = 300;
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

void SetHeroHitBoxes() {
    const int32_t width = static_cast<int32_t>(HeroWidth);
    const int32_t height = static_cast<int32_t>(HeroHeight);
    HeroStandBox = {10, 10, width - 10, height - 16};
    HeroDuckBox = {10, 40, width - 10, height - 16};
    HeroBox = HeroStandBox;
}

bool AnyKeyFlagSet() {
    for (uint8_t flag : KeyFlags) {
        if (flag) return true;
    }
    return false;
}

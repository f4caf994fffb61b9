#include "world/Projectiles.h"

#include <iterator>
#include <new>

#include "assets/TextureStore.h"
#include "core/Audio.h"
#include "core/Colour.h"
#include "core/Sprites.h"
#include "level/Animation.h"
#include "level/Collision.h"
#include "level/Enemies.h"
#include "level/Layers.h"
#include "platform/KeyCodes.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/Shell.h"
#include "world/World.h"

namespace {

constexpr int kFlyLeft = 1;
constexpr int kFlyRight = 2;
constexpr int kShotTexId = 25;
constexpr int kShotCell = 25;
constexpr float kShotSpeed = 10.0f;
constexpr float kShotDamage = 60.0f;
constexpr int kExplosionTexId = 26;
constexpr int kExplosionCell = 150;
constexpr int kExplosionFrames = 10;
constexpr int kWorldLayer = 4;
constexpr double kViewWidth = 800.0;
constexpr int kTouchThreshold = 10;

bool FireControlDown() {
    if (!InputReady) return false;
    if (KeyDown(DIK_LCONTROL)) return true;
    return JoystickPresent && (JoystickState.rgbButtons[0] & 0x80) != 0;
}

void Fly(ProjectileObject& p) {
    if (p.direction == kFlyRight) {
        p.x += p.speed;
    } else {
        p.x -= p.speed;
    }
}

// The explosion takes the projectile's place with the burst sheet.
void Explode(ProjectileObject& p) {
    PlaySample(SoundWeaponExplode);
    p.exploding = 1;
    p.TexId = kExplosionTexId;
    p.frame = 0;
    p.frameCount = kExplosionFrames;
}

void UseExplosionCell(ProjectileObject& p) {
    p.frameRect = {0, 0, kExplosionCell, kExplosionCell};
}

// A hit on a wall or platform: the burst is centred a little above and left of the shot.
void ExplodeOnObject(ProjectileObject& p) {
    Explode(p);
    p.y += (p.frameRect.bottom - p.frameRect.top) / 2 - 75.0;
    if (p.direction == kFlyLeft) p.x -= 35.0;
    p.x -= 25.0;
    UseExplosionCell(p);
}

// A hit on a creature: the burst's top-left stays where the shot was, further left when it
// flew left.
void ExplodeOnCreature(ProjectileObject& p) {
    if (p.direction == kFlyLeft) p.x -= 100.0;
    Explode(p);
    UseExplosionCell(p);
}

// Advances the animation and ends a played explosion. False when the slot was emptied.
bool AnimateOrEnd(std::unique_ptr<ProjectileObject>& slot) {
    ProjectileObject& p = *slot;
    if (p.animated && GameState != Paused) AdvanceFrame(p);
    if (p.exploding && p.frame >= p.frameCount - 1) {
        slot.reset();
        return false;
    }
    return true;
}

// Where the projectile stands on the screen; it flies on the world layer's plane.
void ScreenPosition(const ProjectileObject& p, double& sx, double& sy) {
    const bool knownLayer = p.layer >= 0 && p.layer < static_cast<int>(std::size(LayerFactors));
    const double f = knownLayer ? LayerFactors[p.layer] : 0.0;
    sx = p.x - CameraX * f - CameraX;
    sy = p.y - CameraY * f - CameraY;
}

// Empties the slot once the projectile has left the view on its side of travel. True when it
// is still there.
bool RemoveWhenGone(std::unique_ptr<ProjectileObject>& slot) {
    const ProjectileObject& p = *slot;
    double sx, sy;
    ScreenPosition(p, sx, sy);
    const double negWidth = static_cast<double>(p.frameRect.left) - p.frameRect.right;
    const bool gone = p.direction == kFlyRight ? sx > kViewWidth : sx < negWidth;
    if (gone) slot.reset();
    return !gone;
}

void Draw(const std::unique_ptr<ProjectileObject>& slot) {
    if (!slot) return;
    const ProjectileObject& p = *slot;
    double sx, sy;
    ScreenPosition(p, sx, sy);
    SpriteDraw(TextureById(p.TexId), &p.frameRect, static_cast<float>(sx), static_cast<float>(sy),
               kOpaque);
}

bool ShootableEnemy(const EnemyObject& e) {
    return e.active && !e.dying && e.emerged && !e.shotImmune;
}

// True when the shot hit an enemy (and is then not drawn this frame).
bool HitEnemy(ProjectileObject& p) {
    for (int i = 0; i < EnemyObjectCount; ++i) {
        EnemyObject& e = EnemyObjects[i];
        if (!ShootableEnemy(e)) continue;
        if (SpriteTouches(p, e, kTouchThreshold) == 0) continue;
        ExplodeOnCreature(p);
        if (!e.invulnerable) {
            e.health -= p.damage;
            if (e.health <= 0) KillEnemy(e);
        }
        return true;
    }
    return false;
}

// The hero's shot bursts on walls and doors only; it passes every other object.
void HitWall(ProjectileObject& p) {
    for (int i = 0; i < LevelObjectCount; ++i) {
        const LevelObject& o = LevelObjects[i];
        if (!o.solid || o.requiredKey <= 0) continue;
        if (SpriteTouches(p, o, kTouchThreshold) == 0) continue;
        ExplodeOnObject(p);
        return;
    }
}

// True when the shot hit the hero (and is then not drawn this frame).
bool HitHero(ProjectileObject& p) {
    if (InvincibleFrames > 0) return false;
    if (HeroTouches(p, 0, kTouchThreshold) == 0 || HurtCooldown) return false;
    if (p.direction == kFlyLeft) p.x -= 100.0;
    PlaySample(SoundEnemyOuch);
    HurtCooldownFrames = 0;
    HurtCooldown = 1;
    if (Energy > 0) Energy -= p.damage;
    if (Energy <= 0 && HeroAlive) KillHero();
    Explode(p);
    p.startFrame = 0;
    UseExplosionCell(p);
    return true;
}

// The enemy shot bursts on solid ground, but not on crumbling ledges, ladders or springboards.
void HitGround(ProjectileObject& p) {
    for (int i = 0; i < LevelObjectCount; ++i) {
        const LevelObject& o = LevelObjects[i];
        if (!o.solid || o.crumbles || o.climbable || o.springboard) continue;
        if (SpriteTouches(p, o, kTouchThreshold) == 0) continue;
        p.startFrame = 0;
        ExplodeOnObject(p);
        return;
    }
}

}  // namespace

bool FireControl() {
    if (FireControlDown()) {
        // One throw per press, from the ground or in the air.
        if ((HeroUnsupported == 0 || HeroMotion == Airborne) && !FireHeld) {
            FireHeld = 1;
            FireLevel = 0;
        }
        return true;
    }
    FireHeld = 0;
    if (FireLevel > 0) FireLevel -= 1;
    return false;
}

void LaunchHeroProjectile() {
    // Only one hero projectile flies at a time.
    if (Projectile) return;
    PlaySample(SoundWeaponLaunch);
    std::unique_ptr<ProjectileObject> p(new (std::nothrow) ProjectileObject());
    if (!p) return;
    p->direction = HeroFacing;
    p->speed = kShotSpeed;
    p->damage = kShotDamage;
    p->exploding = 0;
    p->x = CameraX + HeroScreenX;
    if (HeroFacing == kFlyRight) p->x += HeroWidth * 0.5;
    // Thrown from the chest, or lower while ducked.
    const bool ducked = HeroBox.top != HeroStandBox.top;
    p->y = CameraY + HeroFeetY - HeroHeight * 0.5 - (ducked ? 5.0 : 25.0);
    p->TexId = kShotTexId;
    p->frameRect = {0, 0, kShotCell, kShotCell};
    p->animated = 1;
    p->framesPerRow = 5;
    p->startFrame = 0;
    p->frameCount = 10;
    p->frame = 0;
    p->frameStep = 0.3f;
    p->layer = kWorldLayer;
    Projectile = std::move(p);
}

bool StepHeroProjectile() {
    if (!Projectile) return false;
    if (!AnimateOrEnd(Projectile)) return false;
    ProjectileObject& p = *Projectile;
    if (!p.exploding) {
        // Flight goes on while paused; only the animation stops.
        Fly(p);
        // The burst of a hit shows from the next frame on.
        if (HitEnemy(p)) return false;
        HitWall(p);
    }
    return RemoveWhenGone(Projectile);
}

void DrawHeroProjectile() { Draw(Projectile); }

bool StepEnemyProjectile() {
    if (!EnemyProjectile) return false;
    if (!AnimateOrEnd(EnemyProjectile)) return false;
    ProjectileObject& p = *EnemyProjectile;
    if (!p.exploding) {
        Fly(p);
        p.y += p.driftY;
        if (HitHero(p)) return false;
        HitGround(p);
    }
    return RemoveWhenGone(EnemyProjectile);
}

void DrawEnemyProjectile() { Draw(EnemyProjectile); }

void ClearProjectiles() {
    Projectile.reset();
    EnemyProjectile.reset();
}

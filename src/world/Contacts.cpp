#include "world/Contacts.h"

#include <climits>

#include "core/Audio.h"
#include "core/Numbers.h"
#include "level/Animation.h"
#include "level/Collectables.h"
#include "level/Collision.h"
#include "level/Enemies.h"
#include "platform/KeyCodes.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/Records.h"
#include "state/Shell.h"
#include "world/Movement.h"
#include "world/World.h"

namespace {

constexpr double kStompSpeed = 4.0;
constexpr double kStompWindow = 20.0;
constexpr double kStompTopSink = 15.0;  // an enemy's top is taken this far low
constexpr int kStompBounce = -5;
constexpr double kKnockBack = -5.0;
constexpr int kActionStep = 3;
constexpr int kActionTop = 4;
constexpr double kReleaseHeight = 105.0;

bool Stomps(const EnemyObject& e) {
    // Walking (1) while unsupported (1) is how a hero walking off a ledge onto an enemy counts.
    const bool comingDown = HeroVelocityY > kStompSpeed || HeroMotion == HeroUnsupported;
    if (!comingDown) return false;
    if (e.invulnerable || e.speed == 0) return false;
    const double top = e.y - CameraY + kStompTopSink;
    if (!(top > HeroFeetY - kStompWindow && top < HeroFeetY + kStompWindow)) return false;
    return e.TexId != 400 && e.TexId != 401;
}

void HurtHero(const EnemyObject& e) {
    PlaySample(SoundEnemyOuch);
    HurtCooldownFrames = 0;
    HurtCooldown = 1;
    if (Energy > 0) Energy -= static_cast<float>(e.damage);
    if (Energy <= 0 && HeroAlive) KillHero();
    // Knocked up like a small jump, without a sideways push.
    HeroAnimFrame = 0;
    HeroResumeMotion = Standing;
    HeroMotion = Airborne;
    HeroVelocityY = kKnockBack;
    JumpPhase = 1;
    JumpStartCameraY = TruncInt(CameraY);
}

// Returns false when a stomp ended the frame step.
bool EnemyContacts() {
    for (int i = 0; i < EnemyObjectCount; ++i) {
        EnemyObject& e = EnemyObjects[i];
        if (!e.active || e.dying || !e.emerged) continue;
        int r = RectOverlap(HeroWorldX(), HeroWorldY(), HeroBox.left, HeroBox.top, HeroBox.right,
                            HeroBox.bottom, e.x, e.y, e.frameRect.left, e.frameRect.top,
                            e.frameRect.right, e.frameRect.bottom, true);
        if (r != 0) {
            if (Stomps(e)) {
                KillEnemy(e);
                BounceHero(kStompBounce);
                return false;
            }
            // Hurting needs touching pixels, not just touching boxes.
            r = HeroTouches(e, 0, 10);
        }
        if (!HeroAlive || r == 0) continue;
        if (InvincibleFrames > 0) {
            if (!e.invulnerable) KillEnemy(e);
        } else if (!HurtCooldown) {
            HurtHero(e);
        }
        return true;  // only the first contact of a frame counts
    }
    return true;
}

void PickupScan() {
    for (int i = 0; i < CollectableObjectCount; ++i) {
        const CollectableObject& item = CollectableObjects[i];
        if (!item.present || item.vanishing) continue;
        if (HeroTouches(item, 0, 10) != 0 && ApplyPickup(i)) return;
    }
}

// Every container the hero touches takes one kick; the last cell opens it.
void KickContainers() {
    for (int k = 0; k < LevelObjectCount; ++k) {
        LevelObject& o = LevelObjects[k];
        if (o.containerId == 0 || !(o.frame < o.frameCount - 1.0)) continue;
        if (HeroTouches(o, 0, 10) == 0) continue;
        PlaySample(SoundBoxKick);
        o.frame = static_cast<float>(TruncInt(o.frame) + 1);
        SelectFrameCell(o, SaturateInt(static_cast<int64_t>(TruncInt(o.frame)) + o.startFrame));
        if (o.frame >= o.frameCount - 1.0) {
            PlaySample(SoundBoxBreak);
            const int halfWidth =
                SaturateInt((static_cast<int64_t>(o.frameRect.right) - o.frameRect.left) / 2);
            ReleaseItems(o.containerId, o.x + halfWidth, o.y - kReleaseHeight);
            ReleaseEnemies(o.containerId, o.x, o.y);
        }
    }
}

}  // namespace

bool HeroContactStep() {
    if (!EnemyContacts()) return false;
    PickupScan();

    if (HurtCooldownFrames < INT_MAX) HurtCooldownFrames += 1;
    if (HurtCooldownFrames >= HurtCooldownLength) HurtCooldown = 0;

    // Late in the step, so that a time bonus picked up in this frame still saves the hero.
    if (TimeLeft < 1 && HeroAlive) KillHero();
    return true;
}

bool ActionControl() {
    if (InputReady && KeyDown(DIK_Z)) {
        if (HeroMotion == Standing || HeroMotion == Walking) {
            if (ActionLevel < kActionTop) ActionLevel += 1;
            // Reached once per press: a held key goes on to 4 and stays there.
            if (ActionLevel == kActionStep) KickContainers();
        }
        return true;
    }
    if (ActionLevel > 0) ActionLevel -= 1;
    return false;
}

/*
 * Draws the hero each frame and keeps its idle timer. DrawHero picks a sprite sheet and a cell
 * from the hero's motion, ducking, action and throwing state, with later overrides winning. It
 * stores the choice in HeroTexture and HeroFrameRect, and draws the shield ring in two halves
 * around the sprite. It also launches the throw projectile, spends ammo and advances FireLevel, so
 * it changes game state as well as the picture. CountIdle counts still frames and switches to a
 * random idle sheet after 300 of them.
 */
#include "world/HeroDraw.h"

#include "assets/TextureStore.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "core/Sprites.h"
#include "state/Hero.h"
#include "world/Projectiles.h"

namespace {

// Cell of the invincible sheet (60 x 80 cells five a row).
void DrawShield(float x, float top, int cell) {
    // Cell 7, for example, gives left 120 and top 80: the third column of the second row.
    const int left = (cell % 5) * 60;
    const int cellTop = (cell / 5) * 80;
    const Rect src = {left, cellTop, left + 60, cellTop + 80};
    SpriteDraw(ScreenImages.invincible, &src, x, top, 0xFFFFFFFFu);
}

}  // namespace

void DrawHero(int x, int feetY, int frame) {
    int f = frame;
    if (HeroMotion != Airborne) f = frame % 10;

    // Adding 10 to a cell moves it two rows of five down, to the right-facing cells; for example,
    // cell 3 facing right becomes 13, at column 3 of row 2.
    int sheet = 2;
    const bool facingRight = HeroFacing == 2;
    if (!HeroAlive) {
        sheet = 8;
        if (facingRight) f += 10;
    } else {
        switch (HeroMotion) {
            case Walking:
                if (HeroUnsupported == 1) {
                    sheet = 7;
                } else {
                    sheet = 2;
                    if (facingRight) f += 10;
                }
                break;
            case Standing:
                if (HeroUnsupported == 1) {
                    sheet = 7;
                } else if (HeroIdle) {
                    sheet = 20 + IdleAnimation;
                } else {
                    sheet = 3;
                    if (facingRight) f += 10;
                }
                break;
            case Airborne:
                sheet = facingRight ? 5 : 4;
                // JumpPhase is written here, during drawing: 2 while the velocity is positive, 1
                // otherwise.
                JumpPhase = HeroVelocityY > 0 ? 2 : 1;
                break;
            default:
                sheet = HeroUnsupported ? 7 : 2;
                break;
        }
        // The overrides below take effect in order, so ducking gives way to the action move, that
        // to throwing, and climbing replaces the sheet last.
        if (DuckLevel > 0) {
            sheet = 6;
            f = DuckLevel + (facingRight ? 10 : 0);
        }
        if (ActionLevel > 0) {
            sheet = 9;
            f = ActionLevel + (facingRight ? 5 : 0);
        }
        if (FireHeld) {
            sheet = DuckLevel > 0 ? 11 : 10;
            f = FireLevel + (facingRight ? 5 : 0);
            // The projectile leaves when FireLevel reaches 3, only if none is in flight and ammo
            // remains; FireLevel then stays at 4, so a held key throws once until something lowers
            // it.
            if (FireLevel == 3 && !Projectile && Ammo > 0) {
                LaunchHeroProjectile();
                Ammo -= 1;
            }
            FireLevel += 1;
            if (FireLevel > 4) FireLevel = 4;
        }
        if (HeroMotion == Climbing) {
            sheet = 12;
            f = f % 10;
        }
    }
    HeroTexture = sheet;

    // During the hurt cooldown, odd cells are drawn with the 0xFFFF8080 colour instead of white
    // and the shield is hidden, so the hero flickers as the cells advance.
    const bool blink = HurtCooldown && (f % 2 != 0) && HeroAlive;
    const float screenX = static_cast<float>(x);
    const float top = static_cast<float>(feetY - HeroHeight);

    // The shield turns with the raw counter, not with the overridden cell: its cells 0-5 show
    // the part of the ring behind the hero, 6-9 the part in front.
    const int shieldCell = ((frame % 10) + 10) % 10;
    const bool shield = InvincibleFrames > 0 && !blink;
    if (shield && shieldCell < 6) DrawShield(screenX, top, shieldCell);

    // HeroWidth and HeroHeight may be fractional, so the edges are truncated; with f 7 and a width
    // of 60 the cell spans x 120 to 180.
    const int left = TruncInt((f % 5) * HeroWidth);
    const int cellTop = TruncInt((f / 5) * HeroHeight);
    HeroFrameRect = {left, cellTop, TruncInt(left + HeroWidth), TruncInt(cellTop + HeroHeight)};
    SpriteDraw(TextureById(HeroTexture), &HeroFrameRect, screenX, top,
               blink ? 0xFFFF8080u : 0xFFFFFFFFu);

    if (shield && shieldCell >= 6) DrawShield(screenX, top, shieldCell);
}

// A handled control resets the count at once. Otherwise the count only rises for a hero standing,
// unhurt, on a platform that is neither a springboard nor a ladder. Past 300 frames the idle sheet
// shows, with one of five animations picked once, at frame 301. Past 1000 the count restarts, so
// the next frame is normal again until 300.
void CountIdle(bool handled) {
    if (handled) {
        IdleFrames = 0;
        HeroIdle = false;
        HeroAnimStep = 0.3;
        return;
    }
    if (HeroMotion == Standing && StandingPlatform && !StandingPlatform->springboard &&
        !StandingPlatform->climbable && !HurtCooldown) {
        IdleFrames += 1;
    }
    if (IdleFrames > 300) {
        HeroIdle = true;
        HeroAnimStep = 0.2;
        if (IdleFrames == 301) IdleAnimation = GameRand() % 5;
        if (IdleFrames > 1000) IdleFrames = 0;
    } else {
        HeroIdle = false;
        HeroAnimStep = 0.3;
    }
}

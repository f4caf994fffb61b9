#include "level/Enemies.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "core/Audio.h"
#include "core/Colour.h"
#include "core/GameLog.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "level/Animation.h"
#include "level/Collectables.h"
#include "level/Collision.h"
#include "platform/KeyCodes.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/Shell.h"

namespace {

constexpr int kLeftSheet = 400;   // the two-sheet enemy facing left
constexpr int kRightSheet = 401;  // and facing right
constexpr int kBurstTexture = 26;
constexpr int kShotTexture = 27;
constexpr int kShotCell = 7;        // the wind-up cell at which the shot leaves
constexpr double kFootSink = 15.0;  // feet stand this far below a ground object's top
constexpr double kFallStep = 14.0;
constexpr double kStepProbe = 5.0;
constexpr double kStepHeight = 17.0;
constexpr int kWallProbeCut = 45;  // the bottom of the box that would touch its own floor
constexpr double kThrowDrag = 0.9090909090909091;
constexpr double kBobAmplitude = 3.0;
constexpr float kBobStep = 0.1f;
constexpr float kBobWrap = 6.2828f;
// A thrown enemy's speeds are whole numbers and gravity adds 1.0, so vy is exactly 0 at the
// top of every arc. The flight runs only while a speed is non-zero, so a throw that had lost
// its sideways speed by then would stop in mid-air. This keeps it falling instead.
constexpr float kStillAirborne = std::numeric_limits<float>::min();

bool g_reportedBadGround = false;

// Speeds come from level files; doubling, halving and negating them must stay defined.
int Doubled(int v) { return SaturateInt(static_cast<int64_t>(v) * 2); }
int Negated(int v) { return SaturateInt(-static_cast<int64_t>(v)); }

bool IsTwoSheetEnemy(int texId) { return texId == kLeftSheet || texId == kRightSheet; }

// The side code of the enemy at (x, y), sized by its frame, against a level object.
int Overlap(const EnemyObject& e, double x, double y, const LevelObject& o, double oy = 0) {
    return RectOverlap(x, y, e.frameRect.left, e.frameRect.top, e.frameRect.right,
                       e.frameRect.bottom, o.x, o.y + oy, o.frameRect.left, o.frameRect.top,
                       o.frameRect.right, o.frameRect.bottom, false);
}

void StandOn(EnemyObject& e, int index) {
    e.y = LevelObjects[index].y - CellHeight(e) + kFootSink;
    e.onGround = 1;
    e.groundIndex = index;
}

// The ground index comes from the enemy record (a save point keeps it), so it is checked
// against the table before use. An enemy with a bad one looks for its ground again.
bool GroundValid(EnemyObject& e) {
    if (e.groundIndex >= 0 && e.groundIndex < LevelObjectCount) return true;
    if (!g_reportedBadGround) {
        g_reportedBadGround = true;
        GameLog << "Enemy ground index " << e.groundIndex << " out of range, ground dropped.\n";
    }
    e.onGround = 0;
    e.groundIndex = -1;
    return false;
}

void FindGround(EnemyObject& e) {
    for (int k = 0; k < LevelObjectCount; ++k) {
        const LevelObject& o = LevelObjects[k];
        if (!o.solid || o.climbable || o.moveSpeed != 0.0f || o.springboard) continue;
        const int code = Overlap(e, e.x, e.y + 10.0 - kFootSink, o);
        if (code == kOnTopRight || code == kOnTopLeft) {
            StandOn(e, k);
            return;
        }
    }
    e.y += kFallStep;
}

// At the end of its ground the walker steps onto a neighbour within reach of its feet;
// the last such neighbour wins. True when it found one.
bool StepOver(EnemyObject& e, double probeX, int codeA, int codeB) {
    bool found = false;
    const int ground = e.groundIndex;
    for (int k = 0; k < LevelObjectCount; ++k) {
        if (k == ground) continue;
        const LevelObject& o = LevelObjects[k];
        if (!o.solid || o.climbable) continue;
        const int code = Overlap(e, probeX, e.y + 10.0 - kFootSink, o);
        if (code != codeA && code != codeB) continue;
        const double d = CellHeight(e) + e.y - kFootSink - o.y;
        if (d > -kStepHeight && d < kStepHeight) {
            StandOn(e, k);
            found = true;
        }
    }
    return found;
}

// Walls and closed doors turn a walker around; its own ground and ladders never do.
void TurnAtWalls(EnemyObject& e) {
    for (int k = 0; k < LevelObjectCount; ++k) {
        if (k == e.groundIndex) continue;
        const LevelObject& o = LevelObjects[k];
        if (!o.solid || o.climbable || o.requiredKey == 0) continue;
        const int bottom = SaturateInt(static_cast<int64_t>(e.frameRect.bottom) - kWallProbeCut);
        const int code = RectOverlap(e.x, e.y, e.frameRect.left, e.frameRect.top,
                                     e.frameRect.right, bottom, o.x, o.y, o.frameRect.left,
                                     o.frameRect.top, o.frameRect.right, o.frameRect.bottom,
                                     false);
        const bool hit = e.facing == 1 ? (code & SideLeft) != 0 : (code & SideRight) != 0;
        if (hit) {
            e.facing = e.facing == 1 ? 2 : 1;
            return;
        }
    }
}

void Walk(EnemyObject& e, bool playing) {
    if (!e.onGround) FindGround(e);
    if (e.onGround && GroundValid(e)) {
        const LevelObject& g = LevelObjects[e.groundIndex];
        if (e.x <= g.x && e.facing == 1) {
            e.facing = StepOver(e, e.x - kStepProbe, kUnderOrLevelLeft, kOnTopLeft) ? 1 : 2;
        }
    }
    if (e.onGround && GroundValid(e)) {
        const LevelObject& g = LevelObjects[e.groundIndex];
        if (g.x + CellWidth(g) <= e.x + CellWidth(e) && e.facing == 2) {
            e.facing = StepOver(e, e.x + kStepProbe, kUnderOrLevelRight, kOnTopRight) ? 2 : 1;
        }
    }
    if (e.onGround && GroundValid(e) && !LevelObjects[e.groundIndex].solid) {
        e.onGround = 0;
        e.groundIndex = -1;
    }
    if (!playing || !e.onGround) return;
    TurnAtWalls(e);
    if (e.facing == 1) {
        e.x -= e.speed;
    } else {
        e.x += e.speed;
    }
}

void Patrol(EnemyObject& e) {
    e.patrolOffset = SaturateInt(static_cast<int64_t>(e.patrolOffset) + e.speed);
    if (e.patrolOffset > e.patrolRange || e.patrolOffset < -static_cast<int64_t>(e.patrolRange)) {
        e.speed = Negated(e.speed);
    }
    e.x += e.speed;
    if (e.bobPhase != -1.0f) {
        e.y += std::sin(static_cast<double>(e.bobPhase)) * kBobAmplitude;
        e.bobPhase += kBobStep;
        if (e.bobPhase > kBobWrap) e.bobPhase = 0;
    }
    e.facing = e.speed < 0 ? 1 : 2;
}

void RestartStrip(EnemyObject& e) {
    e.frame = 0;
    SelectFrameCell(e, e.startFrame);
}

// The hero near an attacker starts an attack; the hero gone ends it.
void AttackTrigger(EnemyObject& e) {
    if (!e.attacker) return;
    const int64_t dx = TruncInt((e.x - CameraX) - HeroScreenX);
    const int64_t dy = TruncInt((e.y - CameraY) - HeroScreenY);
    const bool near = std::llabs(dx) < 250 && std::llabs(dy) < 400;
    if (near) {
        if (e.attackPhase == 0) {
            e.attackPhase = 1;
            RestartStrip(e);
            e.speed = Doubled(e.speed);
        }
    } else if (e.attackPhase != 0) {
        e.attackPhase = 0;
        RestartStrip(e);
        e.speed /= 2;
    }
}

// The sheet holds strips of frameCount cells: normal, hidden, then the facing and attack
// strips, which add their offsets to the cell.
void Animate(EnemyObject& e) {
    const int64_t strip = e.frameCount;
    int64_t cell = static_cast<int64_t>(TruncInt(e.frame)) + e.startFrame;
    if (!e.emerged) {
        cell += strip;
        e.hiddenTimer = SaturateInt(static_cast<int64_t>(e.hiddenTimer) + 1);
        if (e.hiddenTimer >= e.hiddenTicks) {
            e.emerged = 1;
            RestartStrip(e);
            e.hiddenTimer = 0;
        }
    }
    e.frame += e.frameStep;
    if (e.frame >= e.frameCount) {
        e.frame = 0;
        if (e.emerged && e.hiddenTicks > 0) e.emerged = 0;
    }
    if (e.moving) {
        if (IsTwoSheetEnemy(e.TexId)) {
            e.TexId = e.facing == 1 ? kLeftSheet : kRightSheet;
        } else if (e.facing == 2 && e.speed != 0) {
            cell += e.attacker ? 3 * strip : strip;
        }
    }
    if (e.attackPhase > 0) {
        cell += e.attackPhase * strip;
        if (e.attackPhase == 1 && e.frame >= e.frameCount - 1.0) {
            e.attackPhase = 2;
            RestartStrip(e);
        } else if (e.attackPhase == 2 && e.frame >= e.frameCount - 1.0 && e.attackEnds) {
            e.attackPhase = 0;
            e.speed /= 2;
        }
    }
    SelectFrameCell(e, SaturateInt(cell));
}

void FireShot(const EnemyObject& e) {
    auto shot = std::make_unique<ProjectileObject>();
    shot->TexId = kShotTexture;
    shot->frameRect = {0, 0, 50, 50};
    shot->animated = 1;
    shot->framesPerRow = 5;
    shot->frameCount = 10;
    shot->frame = 0;
    shot->frameStep = 0.3f;
    shot->layer = 4;
    shot->direction = e.facing;
    shot->speed = 15.0f;
    shot->damage = 5.0f;
    shot->exploding = 0;
    // The shot flies right only for direction 2, so only that facing gets the right strip.
    if (e.facing == 2) {
        shot->startFrame = 10;
        shot->x = e.x + CellWidth(e) - 40.0;
    } else {
        shot->startFrame = 0;
        shot->x = e.x + 40.0;
    }
    shot->y = e.y + 40.0;
    shot->driftY = (GameRand() % 3) * 3 - 3;
    EnemyProjectile = std::move(shot);
}

// Enemies thrown out of a container fly, slow down and bounce on solid ground.
void FlyThrown(EnemyObject& e) {
    e.x += e.vx;
    e.y += e.vy;
    e.vx = static_cast<float>(e.vx * kThrowDrag);
    e.vy = static_cast<float>(e.vy + Gravity);
    bool onSomething = false;
    for (int k = 0; k < LevelObjectCount; ++k) {
        const LevelObject& o = LevelObjects[k];
        if (!o.solid) continue;
        const int code = Overlap(e, e.x, e.y, o, kFootSink);
        if (code != kOnTopRight && code != kOnTopLeft) continue;
        onSomething = true;
        if (e.vy > 1.0f || e.vy <= -1.0f) {
            e.vy = e.vy * -0.6666667f;
            if (!(e.vy < -0.5f)) {
                e.y = o.y + kFootSink - CellHeight(e);
                e.vy = 0;
            }
        } else {
            e.vy = 0;
        }
    }
    if (e.vx > -0.5f && e.vx < 0.5f) e.vx = 0;
    if (e.vy == 0 && !onSomething) e.vy = kStillAirborne;
}

}  // namespace

void StepEnemies() {
    const bool playing = GameState == Playing;
    const bool paused = GameState == Paused;
    for (int i = 0; i < EnemyObjectCount; ++i) {
        EnemyObject& e = EnemyObjects[i];

        if (e.moving) {
            if (i == EnemyObjectCount - 1 && KeyDown(DIK_F3)) {
                GameLog << "Enemy texture : " << e.TexId << "..\n";
            }
            if (e.patrolRange == 0) {
                Walk(e, playing);
            } else if (playing) {
                Patrol(e);
            }
        }

        AttackTrigger(e);
        if (e.animated && !paused) Animate(e);

        if (e.dying && e.active && e.frame >= e.frameCount - 1.0) {
            e.active = 0;
            e.visible = 0;
        }

        if (e.active && !e.dying && e.emerged && TruncInt(e.frame) == kShotCell &&
            e.attackPhase == 1 && e.attackEnds && !EnemyProjectile) {
            FireShot(e);
        }

        // Thrown movement goes on while paused, like everything else in flight.
        if (e.visible && (e.vx != 0 || e.vy != 0)) FlyThrown(e);
    }
}

void DrawEnemies() {
    for (int i = 0; i < EnemyObjectCount; ++i) {
        const EnemyObject& e = EnemyObjects[i];
        if (e.visible) DrawInView(e, kOpaque);
    }
}

void KillEnemy(EnemyObject& enemy) {
    PlaySample(SoundEnemyDie);
    // The burst keeps the enemy's frame step, sheet width and strip offsets.
    enemy.TexId = kBurstTexture;
    enemy.frameRect = {0, 0, 150, 150};
    enemy.frame = 0;
    enemy.animated = 1;
    enemy.startFrame = 0;
    enemy.frameCount = 10;
    enemy.dying = 1;
    if (enemy.drop == 1) {
        DropScoringItems(enemy.x + 10.0, enemy.y + 10.0);
    } else if (enemy.drop != 0) {
        ReleaseItems(enemy.drop, enemy.x + 10.0, enemy.y + 10.0);
    }
}

void ReleaseEnemies(int n, double cx, double cy) {
    for (int i = 0; i < EnemyObjectCount; ++i) {
        EnemyObject& e = EnemyObjects[i];
        if (e.releasedBy != n) continue;
        e.x = cx + 50.0;
        e.y = cy - 200.0;
        e.active = 1;
        e.visible = 1;
        // Drawn in this order so that a seeded run repeats itself.
        e.vx = static_cast<float>(GameRand() % 50 - 25);
        e.vy = static_cast<float>(-10 - GameRand() % 16);
    }
}

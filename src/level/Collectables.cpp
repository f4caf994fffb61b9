#include "level/Collectables.h"

#include <cstdio>
#include <limits>

#include "assets/Font.h"
#include "assets/TextureStore.h"
#include "core/Audio.h"
#include "core/Colour.h"
#include "core/GameLog.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "core/Sprites.h"
#include "level/Animation.h"
#include "level/Collision.h"
#include "state/Hero.h"
#include "state/Records.h"
#include "state/Shell.h"

namespace {

constexpr int kLastLevel = 15;
constexpr int kOfferPictures = 10;
constexpr int kDropsPerEnemy = 5;
constexpr double kFlightDrag = 0.9090909090909091;  // 1 / 1.1
constexpr double kFloatLift = 0.023;                 // items fall a little slower than the hero
constexpr double kBounceSpeed = 8.0;

// Level files can carry values that would index past a table. Each kind of bad value is
// reported once, so a broken item touched every frame does not flood the log.
enum BadValue { BadKey, BadOffer, BadTeleporter, DropTableFull, BadValueKinds };
bool g_reported[BadValueKinds] = {};

bool ReportOnce(BadValue kind) {
    if (g_reported[kind]) return false;
    g_reported[kind] = true;
    return true;
}

// Pickup values come from level files; adding them must not overflow.
int AddSaturated(int a, int b) { return SaturateInt(static_cast<int64_t>(a) + b); }

// The view test of DrawInView: the sparkle goes only on items that were drawn.
bool InView(const ObjectHead& head) {
    const double sx = head.x - CameraX;
    const double sy = head.y - CameraY;
    return !(sx + CellWidth(head) < 0 || sx > 800 || sy + CellHeight(head) < 0 || sy > 600);
}

// Throws an item up and sideways; the two draws come in this order so that a seeded run
// repeats itself.
void Throw(CollectableObject& item) {
    item.vx = static_cast<float>(GameRand() % 50 - 25);
    item.vy = static_cast<float>(-(GameRand() % 16));
    // Items fly only while a speed is non-zero: a throw that drew 0 for both would hang in
    // the air where it was released. Let it drop instead.
    if (item.vx == 0 && item.vy == 0) item.vy = std::numeric_limits<float>::min();
}

void Fly(CollectableObject& item) {
    const double nx = item.x + item.vx;
    if (nx > 0 && nx < CameraMaxX + 800) item.x = nx;
    item.y += item.vy;
    item.vx = static_cast<float>(item.vx * kFlightDrag);
    item.vy = static_cast<float>(item.vy + (Gravity - kFloatLift));

    for (int k = 0; k < LevelObjectCount; ++k) {
        const LevelObject& o = LevelObjects[k];
        if (!o.solid) continue;
        const int code = RectOverlap(item.x, item.y, item.frameRect.left, item.frameRect.top,
                                     item.frameRect.right, item.frameRect.bottom, o.x, o.y,
                                     o.frameRect.left, o.frameRect.top, o.frameRect.right,
                                     o.frameRect.bottom, false);
        if (code == kUnderOrLevelRight || code == kUnderOrLevelLeft) {
            // Rising into the underside of a platform.
            if (item.vy < 0) item.vy = -item.vy;
        } else if (code == kOnTopRight || code == kOnTopLeft) {
            if (item.vy > 0) {
                if (item.vy > kBounceSpeed) {
                    item.vy = static_cast<float>(-(item.vy * 2.0 / 3.0));
                    item.y += item.vy;
                } else {
                    item.vy = 0;
                    item.vx = 0;
                    item.y = o.y - CellHeight(item);
                }
            }
            if ((code == kOnTopRight && item.vx > 0) || (code == kOnTopLeft && item.vx < 0)) {
                item.vx = static_cast<float>(item.vx * -1.1);
            }
        }
    }
    if (item.vx > -0.5f && item.vx < 0.5f) item.vx = 0;
}

// Puts the hero's top-left corner on the first item carrying the matching exit number.
void Teleport(int teleporter) {
    const int exitNumber = 100 - teleporter;
    for (int k = 0; k < CollectableObjectCount; ++k) {
        const CollectableObject& exit = CollectableObjects[k];
        if (exit.teleporter != exitNumber) continue;
        CameraX = exit.x - HeroScreenX;
        CameraY = exit.y - HeroScreenY;
        return;
    }
}

void CompleteLevel() {
    LevelCompleted = true;
    if (CurrentLevel == kLastLevel) {
        GameCompleted = true;
        SequenceImage = 0;
        SequenceAlpha = 0;
    } else {
        SetGameState(LevelComplete);
    }
}

// Every collectable sheet holds its burst in cells 0-19, 100 x 100 pixels five to a row.
void StartBurst(CollectableObject& item) {
    item.vanishing = 1;
    item.vx = 0;
    item.vy = 0;
    item.x += CellWidth(item) / 2 - 50.0;
    item.y += CellHeight(item) / 2 - 50.0;
    item.frameRect = {0, 0, 100, 100};
    item.startFrame = 0;
    item.frameCount = 20;
    item.framesPerRow = 5;
    item.frame = 0;
    item.frameStep = 0.2f;
    item.animated = 1;
}

void GiveBonuses(const CollectableObject& item) {
    if (item.offer > 0 && item.offer <= kOfferPictures) {
        PopupSize = 0;
        PopupImage = item.offer - 1;
        SetGameState(OfferPopup);
    } else if (item.offer != 0 && ReportOnce(BadOffer)) {
        GameLog << "Offer picture " << item.offer << " does not exist, offer ignored.\n";
    }
    if (item.lives > 0) Lives = AddSaturated(Lives, item.lives);
    if (item.energy > 0) {
        Energy += static_cast<float>(item.energy);
        if (Energy > MaxEnergy) Energy = MaxEnergy;
    }
    if (item.ammo > 0) Ammo = AddSaturated(Ammo, item.ammo);
    if (item.score > 0) Score = AddSaturated(Score, item.score);
    if (item.speedFrames > 0) SpeedFrames = SpeedFramesTotal = item.speedFrames;
    if (item.invincibleFrames > 0) {
        InvincibleFrames = InvincibleFramesTotal = item.invincibleFrames;
    }
    if (item.timeBonus > 0) {
        // The level timer counts TimeLeft down on its own thread: add without losing a tick.
        int now = TimeLeft.load();
        while (!TimeLeft.compare_exchange_weak(now, AddSaturated(now, item.timeBonus))) {
        }
    }
}

}  // namespace

void StepCollectables() {
    for (int i = 0; i < CollectableObjectCount; ++i) {
        CollectableObject& item = CollectableObjects[i];
        if (item.animated && GameState != Paused) AdvanceFrame(item);
        if (item.vanishing && item.frame >= item.frameCount - 1.0) item.present = 0;
        if (!item.present) continue;

        // Items in flight keep moving while paused; only their animation stops.
        if (item.vx != 0 || item.vy != 0) Fly(item);
    }
}

void DrawCollectables() {
    for (int i = 0; i < CollectableObjectCount; ++i) {
        const CollectableObject& item = CollectableObjects[i];
        if (!item.present) continue;
        const bool drawn = InView(item);
        DrawInView(item, kOpaque);
        if (item.teleporter == 0 && drawn) {
            DrawSparkle(TruncInt(item.x - CameraX - 25.0), TruncInt(item.y - CameraY - 25.0),
                        TruncInt(item.frame));
        }
    }
}

bool ApplyPickup(int i) {
    if (i < 0 || i >= CollectableObjectCount) return false;
    CollectableObject& item = CollectableObjects[i];

    // The exit stays in the world after it is touched. On the last level play goes on under
    // the end sequence with the hero still on it, and taking it again would restart the
    // sequence every frame.
    if (item.levelExit && LevelCompleted) return true;

    for (int k = 0; k < ScoringEntryCount && k < kMaxScoringEntries; ++k) {
        ScoringEntry& kind = ScoringTable[k];
        if (kind.TexId == item.TexId && kind.startFrame == item.startFrame &&
            kind.frameCount == item.frameCount && kind.score == item.score) {
            kind.collected += 1;
        }
    }

    // 1-49 send the hero to the item numbered 100 minus them, 50-99 only receive. A number
    // outside that range teleports nowhere.
    if ((item.teleporter < 0 || item.teleporter > 99) && ReportOnce(BadTeleporter)) {
        GameLog << "Teleporter number " << item.teleporter << " out of range, ignored.\n";
    }
    if (item.teleporter > 0) {
        if (item.teleporter < 50) Teleport(item.teleporter);
        return true;
    }

    if (item.key != 0) {
        if (item.key > 0 && item.key < kKeyCount) {
            KeyFlags[item.key] = 1;
            AnyKeyHeld = true;
        } else if (ReportOnce(BadKey)) {
            GameLog << "Key number " << item.key << " out of range, key ignored.\n";
        }
    }

    if (item.levelExit) {
        CompleteLevel();
        return true;
    }

    PlaySample(SoundPointsScored);
    StartBurst(item);
    if (HeroAlive) GiveBonuses(item);
    return false;
}

void ReleaseItems(int n, double px, double py) {
    for (int i = 0; i < CollectableObjectCount; ++i) {
        CollectableObject& item = CollectableObjects[i];
        if (item.releasedBy != n) continue;
        item.x = px;
        item.y = py;
        item.present = 1;
        Throw(item);
    }
}

void DropScoringItems(double px, double py) {
    const int kinds =
        ScoringEntryCount < kMaxScoringEntries ? ScoringEntryCount : kMaxScoringEntries;
    for (int drop = 0; drop < kDropsPerEnemy; ++drop) {
        if (kinds <= 0) return;
        if (CollectableObjectCount >= kMaxCollectableObjects) {
            if (ReportOnce(DropTableFull)) {
                GameLog << "Collectable table full, no more items dropped.\n";
            }
            return;
        }
        ScoringEntry& kind = ScoringTable[GameRand() % kinds];
        CollectableObject& item = CollectableObjects[CollectableObjectCount];
        item = CollectableObject();
        item.TexId = kind.TexId;
        item.startFrame = kind.startFrame;
        item.frameCount = kind.frameCount;
        item.score = kind.score;
        // Dropped items read their strip as 50 x 50 cells, ten to a row.
        item.frameRect = {0, 0, 50, 50};
        item.framesPerRow = 10;
        item.frameStep = 0.1f;
        item.frame = 0;
        item.animated = 1;
        SelectFrameCell(item, item.startFrame);
        item.releasedBy = 1;
        item.x = px;
        item.y = py;
        item.present = 1;
        Throw(item);
        kind.total += 1;
        CollectableObjectCount += 1;
    }
}

void DrawTally() {
    long long total = 0;
    int y = 145;
    const int anim = TruncInt(TallyAnimation);
    for (int i = 0; i < ScoringEntryCount && i < kMaxScoringEntries && y <= 505; ++i) {
        const ScoringEntry& kind = ScoringTable[i];
        // The icon is read as 50 x 50 cells, ten to a row, whatever the item's own layout.
        const int64_t cell = static_cast<int64_t>(anim) + kind.startFrame;
        const int64_t column = cell % 10;
        const int64_t row = cell / 10;
        const Rect icon = {SaturateInt(column * 50), SaturateInt(row * 50),
                           SaturateInt(column * 50 + 50), SaturateInt(row * 50 + 50)};
        SpriteDraw(TextureById(kind.TexId), &icon, 195, static_cast<float>(y + 25), kOpaque);
        DrawSparkle(170, y, (anim + i) % 10);

        const long long points = static_cast<long long>(kind.collected) * kind.score;
        char text[200];
        std::snprintf(text, sizeof text, "%02d of %02d X %04d = %lld", kind.collected, kind.total,
                      kind.score, points);
        DrawText(255, y + 40, text, kOpaque);
        total += points;
        y += 60;
    }
    char text[200];
    std::snprintf(text, sizeof text, "total item bonus : %lld", total);
    DrawText(200, 525, text, kOpaque);

    TallyAnimation += 0.2f;
    if (TallyAnimation >= 10.0f) TallyAnimation = 0;
}

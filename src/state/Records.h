/*
 * Declares the fixed-layout records of a level, the static_asserts that pin each size and offset,
 * the file's kind tags and the fixed tables the records live in. A record goes into the table of
 * its kind at the index given by that table's count, and stays at that index. The projectile slots
 * instead own heap objects through unique_ptr. Any change to a field's type, order or size must
 * keep the asserted offsets, or compilation stops.
 */
#pragma once
// The object records of a level. Each record is at once the on-disk layout (behind a 4-byte
// kind tag), the in-memory table entry and the save point content, so every field sits at a
// fixed offset and pad and reserved bytes are carried through unchanged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/Platform.h"

// The sprite head that begins every record.
struct ObjectHead {
    int32_t TexId;
    Rect frameRect;
    // Bytes 20 to 23: TexId and frameRect end at 20, and the double x needs an 8-byte boundary, so
    // these named bytes place it at 24.
    uint8_t pad0[4];
    double x;
    double y;
    // Bytes 40 to 43, after y ends at 40.
    uint8_t reserved0[4];
    int32_t animated;
    int32_t startFrame;
    int32_t frameCount;
    float frame;
    int32_t framesPerRow;
    float frameStep;
    int32_t layer;
    int32_t visible;
    // Bytes 76 to 79 bring the head to 80, a multiple of 8 as the doubles require, so derived
    // fields start at offset 80.
    uint8_t reserved1[4];
};

struct LevelObject : ObjectHead {
    // Twenty 4-byte fields fill offsets 80 to 159.
    int32_t solid;
    int32_t movesVertically;
    int32_t movesHorizontally;
    float maxY;
    float maxX;
    float minY;
    float minX;
    float moveSpeed;
    int32_t climbable;
    int32_t crumbles;
    int32_t crumbling;
    int32_t crumbleTexId;
    int32_t crumbleStartFrame;
    int32_t crumbleFrameCount;
    int32_t crumbleTicks;
    int32_t crumbleDelay;
    int32_t springboard;
    int32_t requiredKey;
    int32_t containerId;
    int32_t savePoint;
    // Two 2-byte fields share the 4-byte slot at 160. A wider type here would shift everything
    // after it.
    int16_t alpha;
    int16_t alphaStep;
    // Bytes 164 to 167 bring the record to 168, a multiple of 8.
    uint8_t reserved[4];
};

struct EnemyObject : ObjectHead {
    // Twenty-four 4-byte fields fill offsets 80 to 175.
    float health;
    int32_t moving;
    int32_t facing;
    int32_t speed;
    int32_t groundIndex;
    int32_t onGround;
    int32_t patrolOffset;
    int32_t dying;
    int32_t active;
    int32_t invulnerable;
    int32_t emerged;
    int32_t hiddenTicks;
    int32_t hiddenTimer;
    int32_t drop;
    int32_t damage;
    int32_t shotImmune;
    int32_t patrolRange;
    int32_t releasedBy;
    float vy;
    float vx;
    int32_t attacker;
    int32_t attackPhase;
    int32_t attackEnds;
    float bobPhase;
    // Sixteen bytes from offset 176 bring the record to 192.
    uint8_t reserved[16];
};

// Parallax pieces and covering pieces share this layout; covering pieces use only the head.
struct ParallaxObject : ObjectHead {
    // Five 4-byte fields sit at 80 to 99, and the reserved bytes at 100 bring the record to 104.
    int32_t swayRange;
    int32_t driftRange;
    float swayOffset;
    float driftOffset;
    float driftSpeed;
    uint8_t reserved[4];
};
using CoveringObject = ParallaxObject;

struct CollectableObject : ObjectHead {
    int32_t lives;
    int32_t energy;
    int32_t ammo;
    int32_t offer;
    int32_t score;
    int32_t present;
    int32_t vanishing;
    float vy;
    int32_t levelExit;
    // Bytes 116 to 119 keep key at offset 120.
    uint8_t reserved0[4];
    int32_t key;
    int32_t speedFrames;
    int32_t releasedBy;
    float vx;
    int32_t invincibleFrames;
    int32_t tallyIndex;
    int32_t timeBonus;
    // The record ends at 152, already a multiple of 8, so no trailing bytes are needed.
    int32_t teleporter;
};

// One kind of plain scoring item of the level (memory only).
struct ScoringEntry {
    // Six 4-byte fields. No layout checks apply to this struct.
    int32_t TexId;
    int32_t startFrame;
    int32_t frameCount;
    int32_t score;
    int32_t collected;
    int32_t total;
};

// ---- layout checks: these structs are the file format ----
// The records extend ObjectHead so that fields read as `object.x`; the Itanium ABI places the
// base first and the derived fields right after it, which the checks below confirm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(ObjectHead) == 80, "ObjectHead is 80 bytes");
// Each offset is checked on its own, so a reordered, added or retyped field fails compilation at
// the first offset it moves.
static_assert(offsetof(ObjectHead, TexId) == 0, "");
static_assert(offsetof(ObjectHead, frameRect) == 4, "");
// Rect's fields are checked through the head: top, right and bottom must sit 4, 8 and 12 bytes
// into Rect.
static_assert(offsetof(ObjectHead, frameRect) + offsetof(Rect, top) == 8, "");
static_assert(offsetof(ObjectHead, frameRect) + offsetof(Rect, right) == 12, "");
static_assert(offsetof(ObjectHead, frameRect) + offsetof(Rect, bottom) == 16, "");
static_assert(offsetof(ObjectHead, pad0) == 20, "");
static_assert(offsetof(ObjectHead, x) == 24, "");
static_assert(offsetof(ObjectHead, y) == 32, "");
static_assert(offsetof(ObjectHead, reserved0) == 40, "");
static_assert(offsetof(ObjectHead, animated) == 44, "");
static_assert(offsetof(ObjectHead, startFrame) == 48, "");
static_assert(offsetof(ObjectHead, frameCount) == 52, "");
static_assert(offsetof(ObjectHead, frame) == 56, "");
static_assert(offsetof(ObjectHead, framesPerRow) == 60, "");
static_assert(offsetof(ObjectHead, frameStep) == 64, "");
static_assert(offsetof(ObjectHead, layer) == 68, "");
static_assert(offsetof(ObjectHead, visible) == 72, "");
static_assert(offsetof(ObjectHead, reserved1) == 76, "");

// 80 head bytes + 80 + 4 + 4 = 168.
static_assert(sizeof(LevelObject) == 168, "LevelObject is 168 bytes");
static_assert(offsetof(LevelObject, solid) == 80, "");
static_assert(offsetof(LevelObject, movesVertically) == 84, "");
static_assert(offsetof(LevelObject, movesHorizontally) == 88, "");
static_assert(offsetof(LevelObject, maxY) == 92, "");
static_assert(offsetof(LevelObject, maxX) == 96, "");
static_assert(offsetof(LevelObject, minY) == 100, "");
static_assert(offsetof(LevelObject, minX) == 104, "");
static_assert(offsetof(LevelObject, moveSpeed) == 108, "");
static_assert(offsetof(LevelObject, climbable) == 112, "");
static_assert(offsetof(LevelObject, crumbles) == 116, "");
static_assert(offsetof(LevelObject, crumbling) == 120, "");
static_assert(offsetof(LevelObject, crumbleTexId) == 124, "");
static_assert(offsetof(LevelObject, crumbleStartFrame) == 128, "");
static_assert(offsetof(LevelObject, crumbleFrameCount) == 132, "");
static_assert(offsetof(LevelObject, crumbleTicks) == 136, "");
static_assert(offsetof(LevelObject, crumbleDelay) == 140, "");
static_assert(offsetof(LevelObject, springboard) == 144, "");
static_assert(offsetof(LevelObject, requiredKey) == 148, "");
static_assert(offsetof(LevelObject, containerId) == 152, "");
static_assert(offsetof(LevelObject, savePoint) == 156, "");
static_assert(offsetof(LevelObject, alpha) == 160, "");
static_assert(offsetof(LevelObject, alphaStep) == 162, "");
static_assert(offsetof(LevelObject, reserved) == 164, "");

// 80 + 96 + 16 = 192.
static_assert(sizeof(EnemyObject) == 192, "EnemyObject is 192 bytes");
static_assert(offsetof(EnemyObject, health) == 80, "");
static_assert(offsetof(EnemyObject, moving) == 84, "");
static_assert(offsetof(EnemyObject, facing) == 88, "");
static_assert(offsetof(EnemyObject, speed) == 92, "");
static_assert(offsetof(EnemyObject, groundIndex) == 96, "");
static_assert(offsetof(EnemyObject, onGround) == 100, "");
static_assert(offsetof(EnemyObject, patrolOffset) == 104, "");
static_assert(offsetof(EnemyObject, dying) == 108, "");
static_assert(offsetof(EnemyObject, active) == 112, "");
static_assert(offsetof(EnemyObject, invulnerable) == 116, "");
static_assert(offsetof(EnemyObject, emerged) == 120, "");
static_assert(offsetof(EnemyObject, hiddenTicks) == 124, "");
static_assert(offsetof(EnemyObject, hiddenTimer) == 128, "");
static_assert(offsetof(EnemyObject, drop) == 132, "");
static_assert(offsetof(EnemyObject, damage) == 136, "");
static_assert(offsetof(EnemyObject, shotImmune) == 140, "");
static_assert(offsetof(EnemyObject, patrolRange) == 144, "");
static_assert(offsetof(EnemyObject, releasedBy) == 148, "");
static_assert(offsetof(EnemyObject, vy) == 152, "");
static_assert(offsetof(EnemyObject, vx) == 156, "");
static_assert(offsetof(EnemyObject, attacker) == 160, "");
static_assert(offsetof(EnemyObject, attackPhase) == 164, "");
static_assert(offsetof(EnemyObject, attackEnds) == 168, "");
static_assert(offsetof(EnemyObject, bobPhase) == 172, "");
static_assert(offsetof(EnemyObject, reserved) == 176, "");

// 80 + 20 + 4 = 104. Covering records have this same size because they share the type.
static_assert(sizeof(ParallaxObject) == 104, "ParallaxObject is 104 bytes");
static_assert(offsetof(ParallaxObject, swayRange) == 80, "");
static_assert(offsetof(ParallaxObject, driftRange) == 84, "");
static_assert(offsetof(ParallaxObject, swayOffset) == 88, "");
static_assert(offsetof(ParallaxObject, driftOffset) == 92, "");
static_assert(offsetof(ParallaxObject, driftSpeed) == 96, "");
static_assert(offsetof(ParallaxObject, reserved) == 100, "");

// 80 + 72 = 152.
static_assert(sizeof(CollectableObject) == 152, "CollectableObject is 152 bytes");
static_assert(offsetof(CollectableObject, lives) == 80, "");
static_assert(offsetof(CollectableObject, energy) == 84, "");
static_assert(offsetof(CollectableObject, ammo) == 88, "");
static_assert(offsetof(CollectableObject, offer) == 92, "");
static_assert(offsetof(CollectableObject, score) == 96, "");
static_assert(offsetof(CollectableObject, present) == 100, "");
static_assert(offsetof(CollectableObject, vanishing) == 104, "");
static_assert(offsetof(CollectableObject, vy) == 108, "");
static_assert(offsetof(CollectableObject, levelExit) == 112, "");
static_assert(offsetof(CollectableObject, reserved0) == 116, "");
static_assert(offsetof(CollectableObject, key) == 120, "");
static_assert(offsetof(CollectableObject, speedFrames) == 124, "");
static_assert(offsetof(CollectableObject, releasedBy) == 128, "");
static_assert(offsetof(CollectableObject, vx) == 132, "");
static_assert(offsetof(CollectableObject, invincibleFrames) == 136, "");
static_assert(offsetof(CollectableObject, tallyIndex) == 140, "");
static_assert(offsetof(CollectableObject, timeBonus) == 144, "");
static_assert(offsetof(CollectableObject, teleporter) == 148, "");

#pragma GCC diagnostic pop
// These checks allow copying records byte for byte with memcpy or a raw read. A user-provided copy
// or move operation, a virtual function or a member that is not trivially copyable would stop the
// build here.
static_assert(std::is_trivially_copyable<LevelObject>::value, "records are copied as bytes");
static_assert(std::is_trivially_copyable<EnemyObject>::value, "");
static_assert(std::is_trivially_copyable<ParallaxObject>::value, "");
static_assert(std::is_trivially_copyable<CollectableObject>::value, "");

// Kind tags of the level file.
enum RecordTag : int32_t {
    // These numbers appear in the level files, so each must keep its value.
    TagLevelObject = 1,
    TagEnemyObject = 2,
    TagParallaxObject = 3,
    TagCoveringObject = 4,
    TagCollectableObject = 5,
};

// ---- tables: fixed arrays with a count, filled from index 0, never compacted ----
constexpr int kMaxLevelObjects = 1024;
// These are the table capacities. Each count must stay within its table's size, and nothing in
// this header checks it.
constexpr int kMaxEnemyObjects = 512;
constexpr int kMaxParallaxObjects = 512;
constexpr int kMaxCoveringObjects = 256;
constexpr int kMaxCollectableObjects = 1024;
constexpr int kMaxScoringEntries = 20;
// The size of the hero's KeyFlags array, not a table capacity.
constexpr int kKeyCount = 1024;

// The valid records are those at indices 0 to LevelObjectCount - 1. The same holds for each table
// below with its own count.
extern LevelObject LevelObjects[kMaxLevelObjects];
extern int LevelObjectCount;
extern EnemyObject EnemyObjects[kMaxEnemyObjects];
extern int EnemyObjectCount;
extern ParallaxObject ParallaxObjects[kMaxParallaxObjects];
extern int ParallaxObjectCount;
extern CoveringObject CoveringObjects[kMaxCoveringObjects];
extern int CoveringObjectCount;
extern CollectableObject CollectableObjects[kMaxCollectableObjects];
extern int CollectableObjectCount;
// The same size as CollectableObjects, but with no count of its own.
extern CollectableObject CollectableStartCopy[kMaxCollectableObjects];
// Holds up to 20 entries, ScoringEntryCount of them in use.
extern ScoringEntry ScoringTable[kMaxScoringEntries];
extern int ScoringEntryCount;

// Sets the counts of the five object tables to 0.
void ClearObjectTables();
// The tables, the scoring table and the projectile slots back to their state at program start.
void ResetObjectTables();

// The hero's shell and the enemy shot: a flying sprite.
struct ProjectileObject : ObjectHead {
    int32_t direction;  // 1 flies left, 2 flies right
    // The projectile adds five 4-byte fields after the head. Unlike the file records, it has no
    // layout checks.
    float speed;
    float damage;
    int32_t exploding;
    int32_t driftY;
};

// The one flying projectile of each side; the slot owns it, empty when none flies.
extern std::unique_ptr<ProjectileObject> Projectile;
// reset() on a slot destroys the projectile it owns, as ResetObjectTables does.
extern std::unique_ptr<ProjectileObject> EnemyProjectile;

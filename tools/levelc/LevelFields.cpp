/*
 * Builds a table of named fields for each of the four record kinds, giving each field's byte
 * offset and storage type, and converts between those fields and numbers or text. The compiler
 * uses FindField and SetField to write key=value words straight into a record's bytes. The dump
 * uses FieldText to read them back out. A name in these tables is therefore a key that a level
 * source may use. Every table begins with the shared head fields from SM_HEAD, TexId first,
 * followed by the fields of its own record; the offsetof warning is silenced around the tables
 * only.
 */
#include "LevelFields.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "state/Records.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// #F turns the member name into the key a source writes, so a field's key is exactly its member
// name, case and all.
#define SM_FIELD(S, F, T) {#F, offsetof(S, F), FieldType::T}
// Each corner of frameRect is named by its own member (left, top, right, bottom). It is located at
// frameRect's offset plus the corner's offset within Rect.
#define SM_RECT(S, F) {#F, offsetof(S, frameRect) + offsetof(Rect, F), FieldType::I32}
#define SM_HEAD(S)                                                                              \
    SM_FIELD(S, TexId, I32), SM_RECT(S, left), SM_RECT(S, top), SM_RECT(S, right),             \
        SM_RECT(S, bottom), SM_FIELD(S, x, F64), SM_FIELD(S, y, F64), SM_FIELD(S, animated, I32), \
        SM_FIELD(S, startFrame, I32), SM_FIELD(S, frameCount, I32), SM_FIELD(S, frame, F32),   \
        SM_FIELD(S, framesPerRow, I32), SM_FIELD(S, frameStep, F32), SM_FIELD(S, layer, I32),  \
        SM_FIELD(S, visible, I32)

const std::vector<FieldDesc> kObjectFields = {
    SM_HEAD(LevelObject),
    SM_FIELD(LevelObject, solid, I32),
    SM_FIELD(LevelObject, movesVertically, I32),
    SM_FIELD(LevelObject, movesHorizontally, I32),
    SM_FIELD(LevelObject, maxY, F32),
    SM_FIELD(LevelObject, maxX, F32),
    SM_FIELD(LevelObject, minY, F32),
    SM_FIELD(LevelObject, minX, F32),
    SM_FIELD(LevelObject, moveSpeed, F32),
    SM_FIELD(LevelObject, climbable, I32),
    SM_FIELD(LevelObject, crumbles, I32),
    SM_FIELD(LevelObject, crumbling, I32),
    SM_FIELD(LevelObject, crumbleTexId, I32),
    SM_FIELD(LevelObject, crumbleStartFrame, I32),
    SM_FIELD(LevelObject, crumbleFrameCount, I32),
    SM_FIELD(LevelObject, crumbleTicks, I32),
    SM_FIELD(LevelObject, crumbleDelay, I32),
    SM_FIELD(LevelObject, springboard, I32),
    SM_FIELD(LevelObject, requiredKey, I32),
    SM_FIELD(LevelObject, containerId, I32),
    SM_FIELD(LevelObject, savePoint, I32),
    SM_FIELD(LevelObject, alpha, I16),
    SM_FIELD(LevelObject, alphaStep, I16),
};

const std::vector<FieldDesc> kEnemyFields = {
    SM_HEAD(EnemyObject),
    SM_FIELD(EnemyObject, health, F32),
    SM_FIELD(EnemyObject, moving, I32),
    SM_FIELD(EnemyObject, facing, I32),
    SM_FIELD(EnemyObject, speed, I32),
    SM_FIELD(EnemyObject, groundIndex, I32),
    SM_FIELD(EnemyObject, onGround, I32),
    SM_FIELD(EnemyObject, patrolOffset, I32),
    SM_FIELD(EnemyObject, dying, I32),
    SM_FIELD(EnemyObject, active, I32),
    SM_FIELD(EnemyObject, invulnerable, I32),
    SM_FIELD(EnemyObject, emerged, I32),
    SM_FIELD(EnemyObject, hiddenTicks, I32),
    SM_FIELD(EnemyObject, hiddenTimer, I32),
    SM_FIELD(EnemyObject, drop, I32),
    SM_FIELD(EnemyObject, damage, I32),
    SM_FIELD(EnemyObject, shotImmune, I32),
    SM_FIELD(EnemyObject, patrolRange, I32),
    SM_FIELD(EnemyObject, releasedBy, I32),
    SM_FIELD(EnemyObject, vy, F32),
    SM_FIELD(EnemyObject, vx, F32),
    SM_FIELD(EnemyObject, attacker, I32),
    SM_FIELD(EnemyObject, attackPhase, I32),
    SM_FIELD(EnemyObject, attackEnds, I32),
    SM_FIELD(EnemyObject, bobPhase, F32),
};

const std::vector<FieldDesc> kLayerFields = {
    SM_HEAD(ParallaxObject),
    SM_FIELD(ParallaxObject, swayRange, I32),
    SM_FIELD(ParallaxObject, driftRange, I32),
    SM_FIELD(ParallaxObject, swayOffset, F32),
    SM_FIELD(ParallaxObject, driftOffset, F32),
    SM_FIELD(ParallaxObject, driftSpeed, F32),
};

const std::vector<FieldDesc> kItemFields = {
    SM_HEAD(CollectableObject),
    SM_FIELD(CollectableObject, lives, I32),
    SM_FIELD(CollectableObject, energy, I32),
    SM_FIELD(CollectableObject, ammo, I32),
    SM_FIELD(CollectableObject, offer, I32),
    SM_FIELD(CollectableObject, score, I32),
    SM_FIELD(CollectableObject, present, I32),
    SM_FIELD(CollectableObject, vanishing, I32),
    SM_FIELD(CollectableObject, vy, F32),
    SM_FIELD(CollectableObject, levelExit, I32),
    SM_FIELD(CollectableObject, key, I32),
    SM_FIELD(CollectableObject, speedFrames, I32),
    SM_FIELD(CollectableObject, releasedBy, I32),
    SM_FIELD(CollectableObject, vx, F32),
    SM_FIELD(CollectableObject, invincibleFrames, I32),
    SM_FIELD(CollectableObject, tallyIndex, I32),
    SM_FIELD(CollectableObject, timeBonus, I32),
    SM_FIELD(CollectableObject, teleporter, I32),
};
#undef SM_HEAD
#undef SM_RECT
#undef SM_FIELD
#pragma GCC diagnostic pop

// Linear search by exact, case-sensitive name. The first match wins, and null means the name is no
// field of this table.
const FieldDesc* FindField(const std::vector<FieldDesc>& fields, const std::string& name) {
    for (const FieldDesc& f : fields) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

// Copies with memcpy at the field's offset. An integer field takes only whole values within its
// type's range: 3 fits an I32 field, while 2.5, or 40000 for an I16 field, returns false and
// leaves the field as it was. F32 narrows the value to float. F64 stores it unchanged.
bool SetField(void* record, const FieldDesc& f, double value) {
    char* p = static_cast<char*>(record) + f.offset;
    switch (f.type) {
        case FieldType::I32: {
            // A NaN also fails here, because NaN != floor(NaN).
            if (value != std::floor(value) || value < INT32_MIN || value > INT32_MAX) return false;
            const int32_t v = static_cast<int32_t>(value);
            std::memcpy(p, &v, sizeof v);
            return true;
        }
        case FieldType::I16: {
            if (value != std::floor(value) || value < INT16_MIN || value > INT16_MAX) return false;
            const int16_t v = static_cast<int16_t>(value);
            std::memcpy(p, &v, sizeof v);
            return true;
        }
        case FieldType::F32: {
            const float v = static_cast<float>(value);
            std::memcpy(p, &v, sizeof v);
            return true;
        }
        case FieldType::F64:
            std::memcpy(p, &value, sizeof value);
            return true;
    }
    return false;
}

// A float or double -0.0 is not treated as zero, since signbit tells it from +0, so it prints as
// -0 and survives a round trip. The formats %.9g and %.17g print enough digits for a float and a
// double to read back to the same value.
std::string FieldText(const void* record, const FieldDesc& f) {
    const char* p = static_cast<const char*>(record) + f.offset;
    char buf[64];
    switch (f.type) {
        case FieldType::I32: {
            int32_t v;
            std::memcpy(&v, p, sizeof v);
            if (v == 0) return std::string();
            std::snprintf(buf, sizeof buf, "%d", v);
            break;
        }
        case FieldType::I16: {
            int16_t v;
            std::memcpy(&v, p, sizeof v);
            if (v == 0) return std::string();
            std::snprintf(buf, sizeof buf, "%d", v);
            break;
        }
        case FieldType::F32: {
            float v;
            std::memcpy(&v, p, sizeof v);
            if (v == 0 && !std::signbit(v)) return std::string();
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
            break;
        }
        case FieldType::F64: {
            double v;
            std::memcpy(&v, p, sizeof v);
            if (v == 0 && !std::signbit(v)) return std::string();
            std::snprintf(buf, sizeof buf, "%.17g", v);
            break;
        }
    }
    return buf;
}

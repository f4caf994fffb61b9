#include "level/LevelFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/SafeFile.h"
#include "assets/TextureStore.h"
#include "core/Errors.h"
#include "core/GameLog.h"
#include "core/GamePaths.h"
#include "state/Hero.h"

SavePointSnapshotData SavePointSnapshot;

namespace {

// Items that came from the level file itself; the slots above hold items dropped during play,
// for which CollectableStartCopy has nothing of this level.
int g_levelCollectableCount = 0;

// The level whose file was read last, the level whose save point this run wrote last, and the
// level the snapshot belongs to (0: none). A save point file found at start-up or left by
// another level is never taken for the level in play.
int g_levelInPlay = 0;
int g_savePointLevel = 0;
int g_snapshotLevel = 0;

// A level read from memory instead of its file, and which level it stands for (0: none).
int g_bytesLevel = 0;
std::string g_levelBytes;

// The file a game-relative name stands for; either slash serves as a separator.
std::string GamePath(const char* name) {
    std::string path = name;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    PrefixBaseDirectory(path);
    return path;
}

// One kind of record: where it goes and how many the table can take.
struct RecordKind {
    const char* name;
    std::size_t size;
    int capacity;
};

const RecordKind* KindOfTag(int32_t tag) {
    static const RecordKind kinds[] = {
        {"Level Objects", sizeof(LevelObject), kMaxLevelObjects},
        {"Enemy Objects", sizeof(EnemyObject), kMaxEnemyObjects},
        {"Parallax Objects", sizeof(ParallaxObject), kMaxParallaxObjects},
        {"Covering Objects", sizeof(CoveringObject), kMaxCoveringObjects},
        {"Collectable Objects", sizeof(CollectableObject), kMaxCollectableObjects},
    };
    if (tag < TagLevelObject || tag > TagCollectableObject) return nullptr;
    return &kinds[tag - TagLevelObject];
}

// Counts each plain scoring item of the level file into its kind, in file order.
void EnterScoringItem(const CollectableObject& item, bool& tableFullReported) {
    for (int i = 0; i < ScoringEntryCount; ++i) {
        ScoringEntry& entry = ScoringTable[i];
        if (entry.TexId != item.TexId || entry.startFrame != item.startFrame ||
            entry.frameCount != item.frameCount) {
            continue;
        }
        if (entry.score == item.score) {
            entry.total += 1;
        } else {
            GameLog << "ERROR : Same object found with different SCORE : Object TexId : "
                    << entry.TexId << ", startFrame = " << entry.startFrame << ", x = " << item.x
                    << ", y = " << item.y << ". Score should have been : " << entry.score
                    << ", found to be : " << item.score << "\n";
        }
        return;
    }
    if (!IsPlainScoringItem(item)) return;
    if (ScoringEntryCount >= kMaxScoringEntries) {
        if (!tableFullReported) {
            GameLog << "More than " << kMaxScoringEntries
                    << " kinds of scoring objects: the further kinds are not counted.\n";
            tableFullReported = true;
        }
        return;
    }
    ScoringTable[ScoringEntryCount] = {item.TexId, item.startFrame, item.frameCount, item.score,
                                       0, 1};
    ScoringEntryCount += 1;
    std::printf("Collectable number : %d", ScoringEntryCount);
}

// Stores one complete record of a kind whose table has room.
void StoreRecord(int32_t tag, const unsigned char* bytes, bool levelFile, bool& tableFullReported) {
    switch (tag) {
        case TagLevelObject:
            std::memcpy(&LevelObjects[LevelObjectCount++], bytes, sizeof(LevelObject));
            break;
        case TagEnemyObject: {
            EnemyObject& enemy = EnemyObjects[EnemyObjectCount++];
            std::memcpy(&enemy, bytes, sizeof enemy);
            // A level starts with every enemy alive and looking for its ground; a save point
            // keeps them as they were.
            if (levelFile) {
                enemy.groundIndex = -1;
                enemy.onGround = 0;
                enemy.dying = 0;
                if (enemy.attacker > 0) enemy.hiddenTicks = 0;
            }
            break;
        }
        case TagParallaxObject:
            std::memcpy(&ParallaxObjects[ParallaxObjectCount++], bytes, sizeof(ParallaxObject));
            break;
        case TagCoveringObject:
            std::memcpy(&CoveringObjects[CoveringObjectCount++], bytes, sizeof(CoveringObject));
            break;
        case TagCollectableObject: {
            const int i = CollectableObjectCount++;
            std::memcpy(&CollectableObjects[i], bytes, sizeof(CollectableObject));
            CollectableStartCopy[i] = CollectableObjects[i];
            EnterScoringItem(CollectableObjects[i], tableFullReported);
            break;
        }
        default:
            break;
    }
}

int CountOfTag(int32_t tag) {
    switch (tag) {
        case TagLevelObject: return LevelObjectCount;
        case TagEnemyObject: return EnemyObjectCount;
        case TagParallaxObject: return ParallaxObjectCount;
        case TagCoveringObject: return CoveringObjectCount;
        case TagCollectableObject: return CollectableObjectCount;
        default: return 0;
    }
}

// Reads entries until the file ends. A record cut short by the end is not stored; records of a
// kind whose table is full are read and dropped so that the rest of the file still loads.
void ReadEntries(std::FILE* file, const std::string& path, bool levelFile) {
    int skipped[TagCollectableObject + 1] = {};
    bool tableFullReported = false;
    alignas(8) unsigned char record[sizeof(EnemyObject)];
    static_assert(sizeof(EnemyObject) >= sizeof(LevelObject) &&
                      sizeof(EnemyObject) >= sizeof(CollectableObject) &&
                      sizeof(EnemyObject) >= sizeof(ParallaxObject),
                  "the read buffer holds the largest record");
    for (;;) {
        int32_t tag = 0;
        const std::size_t tagBytes = std::fread(&tag, 1, sizeof tag, file);
        if (tagBytes < sizeof tag) {
            if (std::ferror(file)) {
                GameLog << "Error reading " << path << ", the rest of it is not loaded.\n";
            } else if (tagBytes > 0) {
                GameLog << path << " ends inside a kind tag.\n";
            }
            break;
        }
        const RecordKind* kind = KindOfTag(tag);
        if (!kind) {
            GameLog << "Unidentified Object!!!\n";
            continue;
        }
        if (std::fread(record, 1, kind->size, file) < kind->size) {
            GameLog << path << " ends inside a record of kind " << tag
                    << ", the record is dropped.\n";
            break;
        }
        // The save point keeps collectables out: they come back from the level's own copy.
        if (tag == TagCollectableObject && !levelFile) continue;
        if (CountOfTag(tag) >= kind->capacity) {
            skipped[tag] += 1;
            continue;
        }
        StoreRecord(tag, record, levelFile, tableFullReported);
    }
    for (int32_t tag = TagLevelObject; tag <= TagCollectableObject; ++tag) {
        if (skipped[tag] == 0) continue;
        const RecordKind* kind = KindOfTag(tag);
        GameLog << "Skipped " << skipped[tag] << " " << kind->name << " beyond the "
                << kind->capacity << " the table holds.\n";
    }
}

// After a save point read: the items the level began with come back, except plain scoring
// items, which stay as they are so that points taken stay taken.
void RestoreCollectables() {
    const int fromFile = std::min(g_levelCollectableCount, CollectableObjectCount);
    for (int i = 0; i < fromFile; ++i) {
        const CollectableObject& item = CollectableObjects[i];
        if (!IsPlainScoringItem(item) || item.releasedBy != 0) {
            CollectableObjects[i] = CollectableStartCopy[i];
        }
    }
    // Items dropped after the save point was written go again: the enemies that dropped them
    // are back, and the restored scoring totals do not count them.
    const int keep = std::max(SavePointSnapshot.CollectableObjectCount, g_levelCollectableCount);
    CollectableObjectCount = std::min(CollectableObjectCount, keep);
}

// The snapshot's values, a full energy bar and a full clock.
void RestoreAfterDeath() {
    RestoreSavePointSnapshot();
    Energy = 100.0f;
    TimeLeft = kLevelSeconds;
}

}  // namespace

bool IsPlainScoringItem(const CollectableObject& item) {
    return item.lives == 0 && item.energy == 0 && item.ammo == 0 && item.offer == 0 &&
           item.invincibleFrames == 0 && item.speedFrames == 0 && item.key == 0 &&
           item.teleporter == 0 && item.timeBonus == 0 && item.levelExit == 0;
}

int LoadLevel(int n) {
    GameLog << "Loading level : " << n << "....\n";

    const bool levelFile = n >= 1;
    char name[256];
    if (levelFile) {
        std::snprintf(name, sizeof name, "data/Levels/level%d.dat", n);
    } else {
        std::snprintf(name, sizeof name, "%s", kSavePointPath);
    }
    const std::string path = GamePath(name);

    LevelObjectCount = 0;
    EnemyObjectCount = 0;
    ParallaxObjectCount = 0;
    CoveringObjectCount = 0;
    if (levelFile) {
        CollectableObjectCount = 0;
        ScoringEntryCount = 0;
    }
    // The platform pointer refers into the table that is being replaced.
    StandingPlatform = nullptr;

    const bool fromBytes = levelFile && n == g_bytesLevel;
    std::FILE* file = fromBytes ? fmemopen(g_levelBytes.data(), g_levelBytes.size(), "rb")
                                : std::fopen(path.c_str(), "rb");
    if (file) {
        ReadEntries(file, path, levelFile);
        std::fclose(file);
    } else {
        GameLog << "Cannot open " << path << "\n";
        const std::string message =
            (levelFile ? "Cannot open the level file " : "Cannot open the save point file ") + path;
        ShowError(message.c_str());
    }
    if (levelFile) {
        g_levelCollectableCount = CollectableObjectCount;
        g_levelInPlay = n;
    }

    GameLog << "Loaded " << LevelObjectCount << " Level Objects.\n";
    GameLog << "Loaded " << EnemyObjectCount << " Enemy Objects.\n";
    GameLog << "Loaded " << CoveringObjectCount << " Covering Objects.\n";
    GameLog << "Loaded " << ParallaxObjectCount << " Parallax Objects.\n";
    GameLog << "Loaded " << CollectableObjectCount << " Collectable Objects.\n";
    GameLog << "Found " << ScoringEntryCount << " number of scoring objects : \n";

    if (n < 0) {
        RestoreAfterDeath();
        RestoreCollectables();
    }
    return 0;
}

void RestartLevel(int level) {
    if (SavePointWrittenFor(level)) {
        LoadLevel(-1);
        return;
    }
    // The save point file holds another level, or nothing of this run: the level starts again
    // from its own file.
    GameLog << "No save point of level " << level
            << " was written; the level starts again from its beginning.\n";
    LoadLevel(level);
    RestoreAfterDeath();
}

int WriteSavePoint(const char* path) {
    std::string bytes;
    auto addTable = [&](int32_t tag, const void* table, std::size_t size, int count) {
        const char* records = static_cast<const char*>(table);
        for (int i = 0; i < count; ++i) {
            bytes.append(reinterpret_cast<const char*>(&tag), sizeof tag);
            bytes.append(records + static_cast<std::size_t>(i) * size, size);
        }
    };
    addTable(TagLevelObject, LevelObjects, sizeof(LevelObject), LevelObjectCount);
    std::printf("Wrote %d Level Objects.\n", LevelObjectCount);
    addTable(TagEnemyObject, EnemyObjects, sizeof(EnemyObject), EnemyObjectCount);
    std::printf("Wrote %d Enemy Objects.\n", EnemyObjectCount);
    addTable(TagCoveringObject, CoveringObjects, sizeof(CoveringObject), CoveringObjectCount);
    std::printf("Wrote %d fence Objects.\n", CoveringObjectCount);
    addTable(TagParallaxObject, ParallaxObjects, sizeof(ParallaxObject), ParallaxObjectCount);
    std::printf("Wrote %d Parallax Objects.\n", ParallaxObjectCount);
    addTable(TagCollectableObject, CollectableObjects, sizeof(CollectableObject),
             CollectableObjectCount);
    std::printf("Wrote %d collectable Objects.\n", CollectableObjectCount);

    // Written like the profiles: a fresh temporary file of our own, flushed and renamed over the
    // old one, so that neither a failed write nor a link at the temporary name can damage a file.
    const std::string finalPath = GamePath(path);
    const bool written = WriteFileSafely(finalPath.c_str(), bytes.data(), bytes.size());
    if (written) {
        g_savePointLevel = g_levelInPlay;
    } else {
        GameLog << "Could not write the save point " << finalPath << "\n";
    }
    // The snapshot goes with the file: after a failed write a restart returns to the last save
    // point written in this level, whose file is still there. The first save of a level is taken
    // all the same, since a restart then starts the level from its own file.
    if (!written && g_snapshotLevel == g_levelInPlay) return 0;
    g_snapshotLevel = g_levelInPlay;
    SavePointSnapshot.CameraX = CameraX;
    SavePointSnapshot.CameraY = CameraY;
    SavePointSnapshot.Ammo = Ammo;
    std::memcpy(SavePointSnapshot.ScoringTable, ScoringTable, sizeof ScoringTable);
    SavePointSnapshot.ScoringEntryCount = ScoringEntryCount;
    std::memcpy(SavePointSnapshot.KeyFlags, KeyFlags, sizeof KeyFlags);
    SavePointSnapshot.CollectableObjectCount = CollectableObjectCount;
    return 0;
}

void UseLevelBytes(int n, const std::string& bytes) {
    g_bytesLevel = bytes.empty() ? 0 : n;
    g_levelBytes = bytes;
}

bool SavePointWrittenFor(int level) { return level >= 1 && g_savePointLevel == level; }

void ForgetSavePoint() {
    g_levelInPlay = 0;
    g_savePointLevel = 0;
    g_snapshotLevel = 0;
}

void RestoreSavePointSnapshot() {
    CameraX = SavePointSnapshot.CameraX;
    CameraY = SavePointSnapshot.CameraY;
    Ammo = SavePointSnapshot.Ammo;
    std::memcpy(ScoringTable, SavePointSnapshot.ScoringTable, sizeof ScoringTable);
    ScoringEntryCount = SavePointSnapshot.ScoringEntryCount;
    std::memcpy(KeyFlags, SavePointSnapshot.KeyFlags, sizeof KeyFlags);
    AnyKeyHeld = AnyKeyFlagSet();
}

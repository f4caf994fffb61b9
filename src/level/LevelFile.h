#pragma once
// Reading level and save point files into the object tables, and writing the save point.
#include <cstdint>
#include <string>

#include "state/Records.h"

struct SavePointSnapshotData {
    double CameraX;
    double CameraY;
    int32_t Ammo;
    ScoringEntry ScoringTable[kMaxScoringEntries];
    int ScoringEntryCount;
    uint8_t KeyFlags[kKeyCount];
    // Items in CollectableObjects when the save point was written; items dropped by enemies
    // after that are taken away again by a restart, since those enemies come back alive.
    int CollectableObjectCount;
};
extern SavePointSnapshotData SavePointSnapshot;

constexpr const char* kSavePointPath = "data/Levels/savept.dat";

// n from 1 to 15 reads that level's file; n = -1 reads the save point and restores from it.
// Always returns 0.
int LoadLevel(int n);
// From now on level `n` is read from `bytes` instead of its file (a level source compiled in
// memory while a designer tries it); empty bytes go back to the file.
void UseLevelBytes(int n, const std::string& bytes);
// Writes every table to `path` and takes the snapshot. Always returns 0; a failed write is
// logged and leaves the last save point of the level, file and snapshot, as it was.
int WriteSavePoint(const char* path);
// True when this run wrote the save point file for `level` (the level read last).
bool SavePointWrittenFor(int level);
// A new game: no save point of this run counts any more.
void ForgetSavePoint();
// The restart after a death: the save point this run wrote for `level`, or else the level's
// own file; either way with the snapshot's camera, ammunition, scoring and keys, full energy
// and a full clock.
void RestartLevel(int level);
// Puts back camera, Ammo, scoring table and key flags from the snapshot.
void RestoreSavePointSnapshot();

// An item that gives nothing but points; such items are counted per kind in ScoringTable.
bool IsPlainScoringItem(const CollectableObject& item);

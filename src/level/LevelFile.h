#pragma once
// Reading level and save point files into the object tables, and writing the save point.
#include <cstdint>

#include "level/Records.h"

struct SavePointSnapshotData {
    double CameraX;
    double CameraY;
    int32_t Ammo;
    ScoringEntry ScoringTable[kMaxScoringEntries];
    int ScoringEntryCount;
    uint8_t KeyFlags[kKeyCount];
};
extern SavePointSnapshotData SavePointSnapshot;

constexpr const char* kSavePointPath = "data/Levels/savept.dat";

int LoadLevel(int n);
int WriteSavePoint(const char* path);
// Puts back camera, Ammo, scoring table and key flags from the snapshot.
void RestoreSavePointSnapshot();

#pragma once
// Player profiles: the file "data/profiles.dat" and the table in memory.
#include <cstdint>

struct PlayerProfile {
    char name[128];
    int32_t reachedLevel;
    int32_t reserved;
};
static_assert(sizeof(PlayerProfile) == 136, "a profile is 136 bytes");

constexpr int kMaxProfiles = 10;
constexpr const char* kProfilePath = "data/profiles.dat";

extern PlayerProfile ProfileTable[kMaxProfiles];
extern int ProfileCount;

int LoadProfiles();
void CreateDefaultProfiles();
void SaveProfiles();
// The current profile, or null when none is chosen.
PlayerProfile* CurrentProfileEntry();

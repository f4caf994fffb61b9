#include "assets/Profiles.h"

#include "shell/GameMain.h"

PlayerProfile ProfileTable[kMaxProfiles];
int ProfileCount = 0;

// Stand-ins until the profiles land.
int LoadProfiles() { return ProfileCount; }

void CreateDefaultProfiles() {}

void SaveProfiles() {}

PlayerProfile* CurrentProfileEntry() {
    if (CurrentProfile < 0 || CurrentProfile >= ProfileCount) return nullptr;
    return &ProfileTable[CurrentProfile];
}

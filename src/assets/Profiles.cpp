/*
 * Keeps the player profiles in ProfileTable, whose first ProfileCount entries are valid, filled
 * from and written back to a file of fixed 136-byte records. LoadProfiles resets the count from
 * the file, SaveProfiles writes the first ProfileCount entries, and CurrentProfileEntry looks up
 * the entry that CurrentProfile points to.
 */
#include "assets/Profiles.h"

#include <cstdio>
#include <cstring>

#include "assets/SafeFile.h"
#include "state/Shell.h"

PlayerProfile ProfileTable[kMaxProfiles];
int ProfileCount = 0;

namespace {

// A profile as it is written: the bytes after the name and the reserved field are zeros.
PlayerProfile CleanProfile(const PlayerProfile& profile) {
    PlayerProfile clean;
    std::memset(&clean, 0, sizeof clean);
    std::memcpy(clean.name, profile.name, strnlen(profile.name, sizeof clean.name - 1));
    clean.reachedLevel = profile.reachedLevel;
    return clean;
}

}  // namespace

int LoadProfiles() {
    std::FILE* file = std::fopen(kProfilePath, "rb");
    // When the file cannot be opened, the count drops to 0 and the table's old bytes stay as they
    // were.
    if (!file) {
        ProfileCount = 0;
        return 0;
    }
    int complete = 0;
    while (complete < kMaxProfiles) {
        // A last, short record is kept as far as it was read but not counted.
        const std::size_t got = std::fread(&ProfileTable[complete], 1, sizeof(PlayerProfile), file);
        // A 200-byte file gives one whole profile plus 64 bytes of a second one; those bytes stay
        // in slot 1 but are not counted.
        if (got > 0) ProfileTable[complete].name[sizeof ProfileTable[complete].name - 1] = '\0';
        if (got < sizeof(PlayerProfile)) break;
        ++complete;
    }
    std::fclose(file);
    ProfileCount = complete;
    return ProfileCount;
}

void CreateDefaultProfiles() {
    PlayerProfile profile;
    std::memset(&profile, 0, sizeof profile);
    // Only the file is written here; ProfileTable and ProfileCount change only once LoadProfiles
    // runs again.
    std::strcpy(profile.name, "default");
    profile.reachedLevel = 1;
    WriteFileSafely(kProfilePath, &profile, sizeof profile);
}

void SaveProfiles() {
    int count = ProfileCount;
    // The count is clamped to the range 0 to 10 before writing, and a count of 0 writes an empty
    // file.
    if (count < 0) count = 0;
    if (count > kMaxProfiles) count = kMaxProfiles;
    PlayerProfile clean[kMaxProfiles];
    for (int i = 0; i < count; ++i) clean[i] = CleanProfile(ProfileTable[i]);
    WriteFileSafely(kProfilePath, clean, sizeof(PlayerProfile) * static_cast<std::size_t>(count));
}

PlayerProfile* CurrentProfileEntry() {
    if (CurrentProfile < 0 || CurrentProfile >= ProfileCount) return nullptr;
    return &ProfileTable[CurrentProfile];
}

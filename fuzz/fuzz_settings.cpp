// settings.ini: whatever the file holds, the settings read from it are in range, and written
// out and read again they come back the same.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "assets/SettingsFile.h"

namespace {

bool InRange(const PlayerSettings& s) {
    if (s.music < 0 || s.music > 100 || s.effects < 0 || s.effects > 100) return false;
    for (int a = 0; a < ActionCount; ++a) {
        if (IsFixedKey(s.keys[a])) return false;
        for (int b = a + 1; b < ActionCount; ++b) {
            if (s.keys[a] == s.keys[b]) return false;
        }
    }
    return true;
}

bool Same(const PlayerSettings& a, const PlayerSettings& b) {
    if (a.music != b.music || a.effects != b.effects || a.fullScreen != b.fullScreen ||
        a.smoothScaling != b.smoothScaling) {
        return false;
    }
    for (int k = 0; k < ActionCount; ++k) {
        if (a.keys[k] != b.keys[k]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScope scope;
    FuzzWriteFile("settings.ini", data, size);
    const PlayerSettings read = LoadSettings("settings.ini");
    if (!InRange(read)) std::abort();
    if (!Same(ParseSettings(SettingsText(read), "again"), read)) std::abort();
    return 0;
}

// The profile file: loaded, shown on the profile screen, saved again.
#include "FuzzSupport.h"
#include "assets/Profiles.h"
#include "shell/GameMain.h"
#include "shell/ProfileScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScope scope;
    FuzzWriteFile(kProfilePath, data, size);
    LoadProfiles();
    CurrentProfile = ProfileCount - 1;
    GameState = ProfileSelect;
    if (Sys->BeginScene()) {
        DrawProfileScreen();
        Sys->EndScene();
    }
    HighScoreCheck();
    SaveProfiles();
    LoadProfiles();
    return 0;
}

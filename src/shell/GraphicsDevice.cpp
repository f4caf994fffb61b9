#include "shell/GraphicsDevice.h"

#include "assets/IniFile.h"
#include "assets/TextureStore.h"
#include "core/Errors.h"
#include "core/GameLog.h"
#include "core/GamePaths.h"
#include "state/Settings.h"

namespace {
// A missing key keeps the value of the previous read in the run.
int g_lastD3DValue = 0;
}  // namespace

bool CreateGraphicsDevice(bool fullScreen) {
    // The key only ever switched off a check of 16-bit display modes, which our renderer does
    // not have (it never changes the display mode); it stays readable.
    g_lastD3DValue = ReadConfigInt("D3D", g_lastD3DValue);
    if (!Sys->CreateDevice(fullScreen)) {
        ShowError("CreateDevice failed");
        return false;
    }
    Sys->SetSmoothScaling(Settings.smoothScaling);
    GameLog << "Graphics device: " << Sys->DeviceDescription() << "\n";
    return true;
}

int ReadConfigInt(const char* key, int defaultValue) {
    return ReadIniInt(BaseDirectory + "Dada.ini", "Dada", key, defaultValue);
}

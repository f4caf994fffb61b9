#include "platform/GraphicsDevice.h"

#include "platform/Window.h"

namespace {
int g_lastD3DValue = 0;
}

bool CreateGraphicsDevice(bool fullScreen) {
    // The key only ever switched off a check of 16-bit display modes, which our renderer does
    // not have; it stays readable.
    g_lastD3DValue = ReadConfigInt("D3D", g_lastD3DValue);
    if (!Sys->CreateDevice(fullScreen)) {
        ShowError("CreateDevice failed");
        return false;
    }
    return true;
}

// Stand-in until the INI reader lands.
int ReadConfigInt(const char* key, int defaultValue) {
    (void)key;
    return defaultValue;
}

void SpriteDraw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t colour) {
    if (texture) Sys->Draw(texture, src, x, y, colour);
}

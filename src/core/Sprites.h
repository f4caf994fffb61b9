#pragma once
// The sprite drawing every screen uses.
#include <cstdint>

#include "platform/Platform.h"

// Draws `src` of `texture` (the whole texture when null) at (x, y) with `colour` multiplying
// the texels. A null texture draws nothing.
void SpriteDraw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t colour);

// The whole 800 x 600 picture.
constexpr Rect kFullScreen = {0, 0, 800, 600};
// Draws a full-screen picture over the whole screen.
void DrawFullScreen(PlatformTexture* picture, uint32_t colour);

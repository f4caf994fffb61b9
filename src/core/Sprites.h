#pragma once
// The sprite drawing every screen uses.
#include <cstdint>

#include "platform/Platform.h"

// Draws `src` of `texture` (the whole texture when null) at (x, y) with `colour` multiplying
// the texels. A null texture draws nothing.
void SpriteDraw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t colour);

/*
 * Forwards sprite draws to the platform, skipping null textures; full-screen pictures use the 800
 * x 600 rectangle at the origin.
 */
#include "core/Sprites.h"

void SpriteDraw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t colour) {
    if (texture) Sys->Draw(texture, src, x, y, colour);
}

void DrawFullScreen(PlatformTexture* picture, uint32_t colour) {
    SpriteDraw(picture, &kFullScreen, 0, 0, colour);
}

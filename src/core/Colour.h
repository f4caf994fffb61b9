#pragma once
// Sprite colours: every texel is multiplied by an ARGB colour, so white draws a picture as it
// is and the alpha byte fades it.
#include <cstdint>

constexpr uint32_t kOpaque = 0xFFFFFFFFu;
// The colour that draws a sprite with the fade value `fade` in its alpha byte over white.
inline uint32_t FadeColour(int fade) { return (static_cast<uint32_t>(fade) << 24) | 0xFFFFFFu; }

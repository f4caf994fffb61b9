#pragma once
// Helpers for the tests of what a frame draws: screen images made of plain textures, and
// comparisons of recorded draw calls.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "assets/TextureStore.h"

// Fills a screen image slot with a plain w x h texture named `name`.
inline PlatformTexture* MakeScreenImage(PlatformTexture*& slot, int w, int h, const char* name,
                                        uint32_t argb = 0xFFFFFFFFu) {
    Image image;
    image.width = w;
    image.height = h;
    image.argb.assign(static_cast<std::size_t>(w) * h, argb);
    if (slot) Sys->ReleaseTexture(slot);
    slot = Sys->CreateTexture(std::move(image), name);
    return slot;
}

struct ExpectedDraw {
    const PlatformTexture* texture;
    Rect src;
    float x;
    float y;
    uint32_t colour;
};

inline std::string Describe(const PlatformTexture* texture, const Rect& r, float x, float y,
                            uint32_t colour) {
    std::ostringstream s;
    s << (texture ? texture->name : std::string("(none)")) << " (" << r.left << ", " << r.top
      << ", " << r.right << ", " << r.bottom << ") at (" << x << ", " << y << ") colour 0x"
      << std::hex << colour;
    return s.str();
}

inline ::testing::AssertionResult SameDraw(const DrawCall& got, const ExpectedDraw& want) {
    const bool same = got.texture == want.texture && got.src.left == want.src.left &&
                      got.src.top == want.src.top && got.src.right == want.src.right &&
                      got.src.bottom == want.src.bottom && got.x == want.x && got.y == want.y &&
                      got.colour == want.colour;
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "drawn " << Describe(got.texture, got.src, got.x, got.y, got.colour)
           << "\n wanted " << Describe(want.texture, want.src, want.x, want.y, want.colour);
}

// Compares a whole list of draw calls, call by call.
inline void ExpectDraws(const std::vector<DrawCall>& got, const std::vector<ExpectedDraw>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(SameDraw(got[i], want[i])) << "call " << i;
    }
}

// The draw calls that used `texture`.
inline std::vector<DrawCall> DrawsOf(const std::vector<DrawCall>& draws,
                                     const PlatformTexture* texture) {
    std::vector<DrawCall> out;
    for (const DrawCall& d : draws) {
        if (d.texture == texture) out.push_back(d);
    }
    return out;
}

// A game test with the screen images the drawing code uses, each a plain texture of its
// sheet's size.
class DrawingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ScreenImageSet& s = ScreenImages;
        MakeScreenImage(s.font, 221, 80, "font");
        MakeScreenImage(s.items, 800, 600, "items");
        MakeScreenImage(s.itemsAnim, 500, 300, "items anim");
        MakeScreenImage(s.invincible, 300, 160, "invincible");
        MakeScreenImage(s.background, 800, 600, "background");
        MakeScreenImage(s.gameOver, 800, 600, "game over");
        MakeScreenImage(s.levelComplete, 800, 600, "level complete");
        MakeScreenImage(s.gameComplete, 800, 600, "game complete");
        for (int i = 0; i < 2; ++i) {
            MakeScreenImage(s.storyLine[i], 800, 600, i ? "story line 1" : "story line 0");
            MakeScreenImage(s.storyEnd[i], 800, 600, i ? "story end 1" : "story end 0");
        }
        for (int i = 0; i < 10; ++i) {
            MakeScreenImage(s.offer[i], 500, 300, ("offer " + std::to_string(i)).c_str());
        }
        MakeScreenImage(s.loadingScreen, 800, 600, "loading screen");
    }

    // Draw calls since the last ClearDraws (or the last begun scene).
    const std::vector<DrawCall>& Draws() const { return headless->CurrentDraws(); }
};

// A glyph cell of the font sheet (17 x 20, 13 a row) by its place in the glyph string.
inline Rect GlyphCell(int n) {
    return {17 * (n % 13), 20 * (n / 13), 17 * (n % 13) + 17, 20 * (n / 13) + 20};
}
// A small digit of the items sheet.
inline Rect SmallDigit(int d) { return {15 * d, 60, 15 * d + 15, 90}; }
// A large digit of the items sheet.
inline Rect BigDigit(int d) { return {50 * d, 200, 50 * d + 50, 300}; }

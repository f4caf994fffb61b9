// The headless software raster copies pictures without a transparent pixel instead of
// blending them; a faded draw and a picture with transparent pixels must still blend. A cell
// reaching past its texture is cut as in the live backend, not stretched.
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/HeadlessPlatform.h"
#include "platform/ImageDecode.h"

namespace {

PlatformTexture* Solid(HeadlessPlatform& backend, int w, int h, uint32_t argb) {
    Image image;
    image.width = w;
    image.height = h;
    image.argb.assign(static_cast<std::size_t>(w) * h, argb);
    return backend.CreateTexture(std::move(image), "solid");
}

TEST(Raster, OpaquePicturesAreCopiedAndStillBlendWhenFaded) {
    TempDir dir;
    HeadlessConfig config;
    config.raster = true;
    HeadlessPlatform backend(config);
    ASSERT_TRUE(backend.CreateDevice(false));
    PlatformTexture* blue = Solid(backend, 800, 600, 0xFF0000FFu);
    PlatformTexture* red = Solid(backend, 100, 100, 0xFFFF0000u);
    // Left half opaque green, right half transparent.
    Image half;
    half.width = 100;
    half.height = 100;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) half.argb.push_back(x < 50 ? 0xFF00FF00u : 0x00000000u);
    }
    PlatformTexture* green = backend.CreateTexture(std::move(half), "half");

    ASSERT_TRUE(backend.BeginScene());
    backend.Draw(blue, nullptr, 0, 0, 0xFFFFFFFFu);
    backend.Draw(red, nullptr, 0, 0, 0xFFFFFFFFu);      // copied
    backend.Draw(red, nullptr, 200, 0, 0x80FFFFFFu);    // faded: half red over blue
    backend.Draw(red, nullptr, 400, 0, 0xFFFFFFFFu);    // full again after the faded draw
    backend.Draw(green, nullptr, 600, 0, 0xFFFFFFFFu);  // blended by its own alpha
    const Rect beyond = {-20, -20, 120, 120};            // cut to the texture, moved by 20
    backend.Draw(red, &beyond, 0, 300, 0xFFFFFFFFu);
    backend.Present();
    const std::string path = dir / "shot.png";
    ASSERT_TRUE(backend.SaveScreenshot(path.c_str()));
    Image shot;
    ASSERT_TRUE(DecodeImageFile(path, shot));
    ASSERT_EQ(shot.width, 800);
    auto pixel = [&](int x, int y) { return shot.argb[static_cast<std::size_t>(y) * 800 + x]; };

    EXPECT_EQ(pixel(50, 50), 0xFFFF0000u);
    EXPECT_EQ(pixel(450, 50), 0xFFFF0000u);
    EXPECT_EQ(pixel(620, 50), 0xFF00FF00u);
    EXPECT_EQ(pixel(680, 50), 0xFF0000FFu) << "a transparent pixel covered the background";
    EXPECT_EQ(pixel(19, 319), 0xFF0000FFu);
    EXPECT_EQ(pixel(20, 320), 0xFFFF0000u);
    EXPECT_EQ(pixel(119, 419), 0xFFFF0000u);
    EXPECT_EQ(pixel(120, 420), 0xFF0000FFu);
    const uint32_t faded = pixel(250, 50);
    const int r = (faded >> 16) & 0xFF;
    const int b = faded & 0xFF;
    EXPECT_NEAR(r, 128, 2) << std::hex << faded;
    EXPECT_NEAR(b, 127, 2) << std::hex << faded;

    for (PlatformTexture* t : {blue, red, green}) backend.ReleaseTexture(t);
}

}  // namespace

// The live backend on SDL's offscreen video driver with the software renderer: sprite drawing
// into the back buffer, the letterboxed mouse, Alt+Return, quit signals and frame waits.
#include <SDL.h>
#include <signal.h>

#include <climits>
#include <memory>

#include "AssetTestSupport.h"
#include "TestSupport.h"
#include "platform/ImageDecode.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRendererChoice.h"

namespace {

Image Solid(int w, int h, uint32_t argb) {
    Image image;
    image.width = w;
    image.height = h;
    image.argb = SolidPixels(w, h, argb);
    return image;
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = std::make_unique<SdlPlatform>();
        ASSERT_TRUE(sdl->CreateGameWindow(false, "Salt Mariner v1.0"));
        ASSERT_TRUE(sdl->CreateDevice(false));
        PlatformEvent e;
        while (sdl->PollEvent(e)) {
        }
    }
    void TearDown() override { sdl.reset(); }

    // The back buffer as the player would see it.
    Image Picture() {
        const std::string path = dir / "shot.png";
        Image image;
        EXPECT_TRUE(sdl->SaveScreenshot(path.c_str()));
        EXPECT_TRUE(DecodeImageFile(path, image));
        return image;
    }
    static uint32_t At(const Image& image, int x, int y) {
        return image.argb[static_cast<std::size_t>(y) * image.width + x];
    }
    SDL_Window* Window() {
        for (Uint32 id = 1; id < 64; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        }
        return nullptr;
    }

    std::unique_ptr<SdlPlatform> sdl;
    TempDir dir;
};

TEST_F(SdlBackendTest, SpritesAreModulatedBlendedAndNeverStretched) {
    PlatformTexture* back = sdl->CreateTexture(Solid(800, 600, 0xFF0000FFu), "back");
    PlatformTexture* red = sdl->CreateTexture(Solid(10, 10, 0xFFFF0000u), "red");
    PlatformTexture* white = sdl->CreateTexture(Solid(4, 4, 0xFFFFFFFFu), "white");
    ASSERT_TRUE(back && red && white);

    ASSERT_TRUE(sdl->BeginScene());
    sdl->Draw(back, nullptr, 0, 0, 0xFFFFFFFFu);
    sdl->Draw(red, nullptr, 10, 20, 0xFFFFFFFFu);
    sdl->Draw(white, nullptr, 50, 50, 0xFF00FF00u);  // the colour multiplies the texels
    sdl->Draw(red, nullptr, 100, 100, 0x80FFFFFFu);  // half alpha fades it over the blue
    const Rect beyond = {-5, -5, 15, 15};            // cut to the texture, not stretched
    sdl->Draw(red, &beyond, 200, 200, 0xFFFFFFFFu);
    const Rect cell = {2, 2, 4, 4};
    sdl->Draw(red, &cell, 300, 300, 0xFFFFFFFFu);
    const Rect empty = {5, 5, 5, 9};
    sdl->Draw(red, &empty, 400, 400, 0xFFFFFFFFu);
    const Rect wild = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    sdl->Draw(red, &wild, 0, 0, 0xFFFFFFFFu);
    sdl->Draw(nullptr, nullptr, 0, 0, 0xFFFFFFFFu);
    sdl->EndScene();

    Image shot = Picture();
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    EXPECT_EQ(At(shot, 12, 22), 0xFFFF0000u);
    EXPECT_EQ(At(shot, 9, 22), 0xFF0000FFu);
    EXPECT_EQ(At(shot, 51, 51), 0xFF00FF00u);
    const uint32_t faded = At(shot, 105, 105);
    EXPECT_NEAR(static_cast<int>((faded >> 16) & 0xFF), 128, 3);
    EXPECT_NEAR(static_cast<int>(faded & 0xFF), 127, 3);
    EXPECT_EQ(At(shot, 204, 204), 0xFF0000FFu);
    EXPECT_EQ(At(shot, 205, 205), 0xFFFF0000u);
    EXPECT_EQ(At(shot, 214, 214), 0xFFFF0000u);
    EXPECT_EQ(At(shot, 215, 215), 0xFF0000FFu);
    EXPECT_EQ(At(shot, 301, 301), 0xFFFF0000u);
    EXPECT_EQ(At(shot, 302, 302), 0xFF0000FFu);
    EXPECT_EQ(At(shot, 400, 400), 0xFF0000FFu);

    // The back buffer is never cleared: a frame that draws nothing shows the last picture.
    sdl->Present();
    ASSERT_TRUE(sdl->BeginScene());
    sdl->EndScene();
    EXPECT_EQ(At(Picture(), 12, 22), 0xFFFF0000u);

    // Textures of a released device are gone with it; releasing them later is harmless.
    sdl->ReleaseTexture(red);
    sdl->ReleaseDevice();
    EXPECT_FALSE(sdl->BeginScene());
    ASSERT_TRUE(sdl->CreateDevice(false));
    ASSERT_TRUE(sdl->BeginScene());
    sdl->Draw(white, nullptr, 0, 0, 0xFFFFFFFFu);
    sdl->ReleaseTexture(white);
    sdl->ReleaseTexture(back);
}

TEST_F(SdlBackendTest, AFrameRepeatingTheLastPictureIsNotSentAgain) {
    PlatformTexture* back = sdl->CreateTexture(Solid(800, 600, 0xFF0000FFu), "back");
    PlatformTexture* red = sdl->CreateTexture(Solid(10, 10, 0xFFFF0000u), "red");
    PlatformTexture* spare = sdl->CreateTexture(Solid(4, 4, 0xFFFFFFFFu), "spare");
    ASSERT_TRUE(back && red && spare);
    auto frame = [&](uint32_t backColour, float redX) {
        EXPECT_TRUE(sdl->BeginScene());
        if (backColour) sdl->Draw(back, nullptr, 0, 0, backColour);
        sdl->Draw(red, nullptr, redX, 10, 0xFFFFFFFFu);
        sdl->EndScene();
        sdl->Present();
        return sdl->PicturesPresented();
    };
    uint64_t sent = frame(0xFFFFFFFFu, 10);
    EXPECT_EQ(frame(0xFFFFFFFFu, 10), sent);  // the same sprites over an opaque picture
    EXPECT_EQ(At(Picture(), 12, 12), 0xFFFF0000u);
    EXPECT_EQ(frame(0xFFFFFFFFu, 30), ++sent);  // a sprite moved

    // The window was uncovered: it needs the picture again.
    SDL_Event exposed = {};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(Window());
    SDL_PushEvent(&exposed);
    PlatformEvent e;
    while (sdl->PollEvent(e)) {
    }
    EXPECT_EQ(frame(0xFFFFFFFFu, 30), ++sent);
    EXPECT_EQ(frame(0xFFFFFFFFu, 30), sent);

    // A released texture's address may return with another picture.
    sdl->ReleaseTexture(spare);
    EXPECT_EQ(frame(0xFFFFFFFFu, 30), ++sent);

    // Without an opaque picture over the whole buffer, or with a faded one, each frame draws
    // over what the last one left, so every frame is sent.
    for (uint32_t backColour : {0u, 0x80FFFFFFu}) {
        EXPECT_EQ(frame(backColour, 30), ++sent);
        EXPECT_EQ(frame(backColour, 30), ++sent);
    }
    sdl->ReleaseTexture(red);
    sdl->ReleaseTexture(back);
}

TEST(RendererChoiceTest, CpuRasterizersAreKnownByTheirOpenGlNames) {
    const struct {
        const char* name;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Software Rasterizer", true},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCpuRasterizerName(c.name), c.cpu) << (c.name ? c.name : "null");
    }
}

TEST_F(SdlBackendTest, MouseCoordinatesFollowTheLetterboxedPicture) {
    SDL_Window* window = Window();
    ASSERT_NE(window, nullptr);
    const struct {
        int windowW, windowH, x, y, pictureX, pictureY;
    } cases[] = {
        {800, 600, 321, 123, 321, 123},  {1600, 1200, 800, 600, 400, 300},
        {1000, 600, 600, 300, 500, 300},  // bars left and right
        {1000, 600, 50, 10, -50, 10},     // on the left bar
        {800, 900, 400, 450, 400, 300},   // bars above and below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        SDL_SetWindowSize(window, c.windowW, c.windowH);
        PlatformEvent e;
        while (sdl->PollEvent(e)) {
        }
        SDL_Event motion = {};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = c.x;
        motion.motion.y = c.y;
        SDL_PushEvent(&motion);
        SDL_Event release = {};
        release.type = SDL_MOUSEBUTTONUP;
        release.button.button = SDL_BUTTON_LEFT;
        release.button.x = c.x;
        release.button.y = c.y;
        SDL_PushEvent(&release);
        std::vector<PlatformEvent> got;
        while (sdl->PollEvent(e)) {
            const bool mouse = e.kind == EventKind::MouseMove || e.kind == EventKind::LeftButtonUp;
            if (mouse) got.push_back(e);
        }
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].kind, EventKind::MouseMove);
        EXPECT_EQ(got[1].kind, EventKind::LeftButtonUp);
        for (const PlatformEvent& g : got) {
            EXPECT_EQ(g.x, c.pictureX);
            EXPECT_EQ(g.y, c.pictureY);
        }
    }
}

TEST_F(SdlBackendTest, AltReturnTogglesTheScreenMode) {
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    key.key.keysym.mod = KMOD_LALT;
    for (int expectFull : {1, 0}) {
        SDL_PushEvent(&key);
        PlatformEvent e;
        bool toggled = false;
        while (sdl->PollEvent(e)) {
            if (e.kind == EventKind::ToggleFullScreen) {
                toggled = true;
                EXPECT_EQ(e.x, expectFull);
            }
        }
        EXPECT_TRUE(toggled);
    }
    // Return alone is a key for the game, not a window message.
    key.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&key);
    PlatformEvent e;
    while (sdl->PollEvent(e)) EXPECT_NE(e.kind, EventKind::ToggleFullScreen);
}

TEST_F(SdlBackendTest, QuitSignalEndsWaitsAndArrivesOnce) {
    ASSERT_FALSE(QuitSignalReceived());
    raise(SIGTERM);
    EXPECT_TRUE(QuitSignalReceived());
    sdl->WaitEvent();  // returns at once instead of waiting for the window
    PlatformEvent e;
    ASSERT_TRUE(sdl->PollEvent(e));
    EXPECT_EQ(e.kind, EventKind::Quit);
    while (sdl->PollEvent(e)) EXPECT_NE(e.kind, EventKind::Quit);
    // A new backend starts without the old request.
    sdl.reset();
    sdl = std::make_unique<SdlPlatform>();
    EXPECT_FALSE(QuitSignalReceived());
}

TEST_F(SdlBackendTest, TurnsWaitForTheNextTickInsteadOfSpinning) {
    // Eight ticks of the 64 Hz grid pass in a handful of turns, not thousands.
    uint32_t last = sdl->Ticks();
    int turns = 0;
    int ticks = 0;
    while (ticks < 8 && turns < 1000) {
        sdl->BeginTurn(static_cast<uint64_t>(turns) + 1, last);
        ++turns;
        const uint32_t now = sdl->Ticks();
        if (now != last) {
            last = now;
            ++ticks;
        }
    }
    EXPECT_EQ(ticks, 8);
    EXPECT_LE(turns, 8 * 3);
}

TEST_F(SdlBackendTest, GameTimeKeepsUpWhenPresentingIsSlow) {
    // A display that takes 25 ms a picture (40 a second) and one that stalls for a second: the
    // game still gets a turn for every tick of the 64 Hz grid, showing only the last of those
    // that fell behind, and after eight unshown turns in a row it drops the rest.
    uint64_t now = 0;
    SdlConfig config;
    config.clockMs = [&now] { return now; };
    sdl.reset();
    sdl = std::make_unique<SdlPlatform>(std::move(config));
    ASSERT_TRUE(sdl->CreateGameWindow(false, "Salt Mariner v1.0"));
    ASSERT_TRUE(sdl->CreateDevice(false));
    PlatformTexture* back = sdl->CreateTexture(Solid(800, 600, 0xFF0000FFu), "back");
    ASSERT_TRUE(back);

    uint32_t last = 0;
    uint64_t frames = 0;
    auto run = [&](uint64_t until, uint64_t presentMs) {
        while (now < until) {
            sdl->BeginTurn(frames + 1, last);
            const uint32_t tick = sdl->Ticks();
            now += 1;  // the turn's own work
            if (tick == last) continue;
            last = tick;
            ++frames;
            const uint64_t shown = sdl->PicturesPresented();
            ASSERT_TRUE(sdl->BeginScene());
            // A changing frame, so that no picture repeats the last one.
            sdl->Draw(back, nullptr, static_cast<float>(frames % 50 + 1), 0, 0xFFFFFFFFu);
            sdl->Present();
            if (sdl->PicturesPresented() != shown) now += presentMs;
        }
    };
    run(2000, 25);
    // Two seconds are 128 ticks: a walking hero covers 640 pixels in them, as at full speed.
    EXPECT_NEAR(static_cast<double>(frames), 128.0, 2.0);
    EXPECT_NEAR(static_cast<double>(sdl->PicturesPresented()), 2000.0 / 26.0, 5.0);
    EXPECT_EQ(sdl->PicturesPresented() + sdl->TurnsNotShown(), frames);

    // A one-second stall: eight turns catch up unshown, the rest of the second is dropped.
    run(now + 100, 1);  // on time again
    const uint64_t framesBefore = frames;
    const uint64_t hiddenBefore = sdl->TurnsNotShown();
    now += 1000;
    run(now + 200, 1);
    EXPECT_EQ(sdl->TurnsNotShown() - hiddenBefore, static_cast<uint64_t>(SdlPlatform::kMaxTurnsNotShown));
    EXPECT_LT(frames - framesBefore, 64u);
    sdl->ReleaseTexture(back);
}

}  // namespace

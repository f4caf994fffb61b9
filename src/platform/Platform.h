#pragma once
// The one boundary between the game and the machine. The game never talks to SDL, FFmpeg or
// libmspack directly; it asks the backend behind `Sys` for time, events, input, drawing,
// sound and the movie. Two backends exist: SdlPlatform for play and HeadlessPlatform for
// tests, benchmarks and scripted runs.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A source rectangle in texture pixels; right and bottom are exclusive.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
static_assert(sizeof(Rect) == 16, "Rect is part of the record layouts");

// A decoded picture: 32-bit ARGB pixels (0xAARRGGBB), row by row, with the colour key already
// turned into transparent black.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// A texture the backend made from an Image.
struct PlatformTexture {
    int width = 0;
    int height = 0;
    bool opaque = false;          // no pixel lets anything through
    // One bit a pixel, set where the alpha is above 128: what the pixel collision test reads,
    // kept only for the textures it reads (empty otherwise).
    std::vector<uint64_t> solid;
    std::string name;             // the path it was loaded from
    void* native = nullptr;       // the backend's own texture

    bool Solid(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        return i / 64 < solid.size() && (solid[i / 64] >> (i % 64) & 1) != 0;
    }
    void SetSolid(int x, int y, bool on);
};

// The collision test counts a pixel as solid above this alpha.
constexpr bool AlphaIsSolid(uint32_t alpha) { return alpha > 128; }
// Fills `texture.solid` from the picture the texture was made of (same size).
void BuildSolidMask(PlatformTexture& texture, const Image& image);
// True when every pixel of the picture is opaque.
bool ImageOpaque(const Image& image);

struct PlatformSample {
    std::string name;
    void* native = nullptr;
};

struct PlatformSong {
    std::string name;
    void* native = nullptr;
};

// --screenshot N:FILE: the picture of frame N written to FILE as PNG.
struct ScreenshotRequest {
    int64_t frame = 0;
    std::string file;
};

// Window messages the game reacts to.
enum class EventKind {
    MouseMove,     // x, y: client coordinates
    LeftButtonUp,  // x, y: client coordinates
    LeftButtonDown,  // x, y: client coordinates (a slider is dragged; clicks act on the release)
    Activate,      // the window gained the focus
    Deactivate,    // the window lost the focus
    Minimized,     // a size message: minimised or hidden
    Resized,       // any other size message (restored, maximised, resized)
    Close,         // the window's close command
    Quit,          // SIGINT, SIGTERM or the session ending: leave through the normal exit path
    DeviceReset,   // the rendering context was lost
    ToggleFullScreen,
    JoystickAdded,
    JoystickRemoved,
};

struct PlatformEvent {
    EventKind kind = EventKind::MouseMove;
    int x = 0;
    int y = 0;
};

// The 272-byte extended joystick state the input pass reads. Axes run 0..65535, centre 32767;
// a button is down while bit 7 of its byte is set.
struct JoyState {
    int32_t lX, lY, lZ;
    int32_t lRx, lRy, lRz;
    int32_t rglSlider[2];
    uint32_t rgdwPOV[4];
    uint8_t rgbButtons[128];
    int32_t lVX, lVY, lVZ;
    int32_t lVRx, lVRy, lVRz;
    int32_t rglVSlider[2];
    int32_t lAX, lAY, lAZ;
    int32_t lARx, lARy, lARz;
    int32_t rglASlider[2];
    int32_t lFX, lFY, lFZ;
    int32_t lFRx, lFRy, lFRz;
    int32_t rglFSlider[2];
};
static_assert(sizeof(JoyState) == 272, "the joystick state is 272 bytes");

// Body of the level timer: called once a second while the timer runs.
using TimerTick = void (*)();

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool IsHeadless() const = 0;

    // ---- clock ----
    // Milliseconds since start, on the 64 Hz grid: 0, 15, 31, 46, 62, ...
    virtual uint32_t Ticks() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // Top of every main-loop turn. `nextFrame` is the number the next frame will get (from 1).
    // Live: waits until the tick differs from `lastFrameTick` or an event arrives.
    // Headless: advances the virtual clock by one tick and applies the script of `nextFrame`.
    virtual void BeginTurn(uint64_t nextFrame, uint32_t lastFrameTick) = 0;
    // Starts the level timer: sets `running`, then calls `tick` and waits 1,000 ms until
    // `running` is cleared. Live: a thread. Headless: stepped by the virtual clock.
    virtual void StartTimer(std::atomic<bool>* running, TimerTick tick) = 0;
    // Ends every timer at exit and waits for them.
    virtual void StopTimers() = 0;
    // A seed for the random generator at start-up.
    virtual uint32_t RandomSeed() = 0;

    // ---- window ----
    virtual bool CreateGameWindow(bool fullScreen, const char* caption) = 0;
    virtual bool PollEvent(PlatformEvent& event) = 0;
    virtual void WaitEvent() = 0;
    // `owned`: the box belongs to the game window (false before the window exists).
    virtual void MessageBox(const char* caption, const char* text, bool owned) = 0;
    virtual void ShowCursor(bool show) = 0;
    // Writes the picture of the current back buffer as PNG; false when not possible.
    virtual bool SaveScreenshot(const char* path) = 0;
    // Switches between the full-screen window and the 800 x 600 one, as Alt+Return does.
    virtual void SetFullScreen(bool fullScreen) { (void)fullScreen; }

    // ---- graphics device ----
    virtual bool CreateDevice(bool fullScreen) = 0;
    virtual void ReleaseDevice() = 0;
    virtual bool HasDevice() = 0;
    // What draws the picture, for the log ("video driver x11, renderer software").
    virtual std::string DeviceDescription() { return "no window"; }
    virtual bool DeviceLost() = 0;  // the cooperative-level test
    virtual void ResetDevice() = 0;
    // How the 800 x 600 picture is scaled to a larger window: smooth (linear) or sharp
    // (nearest). Asked for again after every CreateDevice.
    virtual void SetSmoothScaling(bool smooth) { (void)smooth; }
    virtual PlatformTexture* CreateTexture(Image&& image, const std::string& name) = 0;
    virtual void ReleaseTexture(PlatformTexture* texture) = 0;
    virtual bool BeginScene() = 0;
    // Draws `src` of the texture (all of it when null) with its top-left corner at (x, y),
    // unscaled; every texel is multiplied by the ARGB colour and blended by its alpha.
    virtual void Draw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t argb) = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;

    // ---- input ----
    virtual bool CreateKeyboard() = 0;
    virtual bool CreateMouse() = 0;
    virtual bool AcquireKeyboard() = 0;
    virtual bool AcquireMouse() = 0;
    // Opens the first game controller; false when none.
    virtual bool CreateJoystick() = 0;
    virtual bool AcquireJoystick() = 0;
    virtual bool PollJoystick() = 0;
    virtual void ReadJoystick(JoyState& state) = 0;
    virtual void ReadKeyboard(uint8_t keys[256]) = 0;
    virtual void ReleaseInput() = 0;

    // ---- sound ----
    virtual bool SoundInit(int rate, int channels) = 0;
    virtual int SoundDriverCount() = 0;
    virtual int SoundError() = 0;  // an error code of the sound table, 0 for none
    virtual PlatformSample* LoadSample(const char* path) = 0;
    virtual void PlaySample(PlatformSample* sample) = 0;
    // The volume of every sample, those playing and those to come: 0..256, full at start.
    virtual void SetSampleVolume(int volume) { (void)volume; }
    virtual PlatformSong* LoadSong(const char* path) = 0;
    virtual void SetSongVolume(PlatformSong* song, int volume) = 0;  // 0..256
    virtual void SetSongLooping(PlatformSong* song, bool loop) = 0;
    virtual void PlaySong(PlatformSong* song) = 0;
    virtual bool SongPlaying(PlatformSong* song) = 0;
    virtual void StopSong(PlatformSong* song) = 0;  // null is allowed
    virtual void FreeSong(PlatformSong* song) = 0;  // null is allowed
    // Closes the sound system and frees every sample it loaded.
    virtual void SoundClose() = 0;
    // The sound and music calls made so far, when the backend records them (headless).
    virtual const std::vector<std::string>* RecordedSoundCalls() const { return nullptr; }

    // ---- movie ----
    // Plays a movie file full screen or in an 800 x 600 window; returns 0 when it played to its
    // end, 1 when it was stopped early, a negative code when it could not play.
    virtual int PlayMovie(const char* path, bool fullScreen) = 0;
};

// Cuts `src` (all of the texture when null) to the texture and moves the top-left corner
// (x, y) by what was cut, so that a cell reaching past its texture is never stretched.
// Source rectangles come from level files: the arithmetic is 64-bit. False when nothing of
// the texture is left to draw.
bool CutToTexture(const PlatformTexture& texture, const Rect* src, float& x, float& y, Rect& cut);
// True when a cell of `cut`'s size drawn at (x, y) shows on the 800 x 600 picture at all; only
// then may the position be taken as whole pixels (a far-off or non-number one cannot).
inline bool ShowsOnPicture(const Rect& cut, float x, float y) {
    return x < 800.0f && y < 600.0f && x + static_cast<float>(cut.right - cut.left) > 0.0f &&
           y + static_cast<float>(cut.bottom - cut.top) > 0.0f;
}

// The backend in use; set by main before the game starts.
extern Platform* Sys;

#pragma once
// The backend for play: an SDL window and renderer, SDL's keyboard and game controllers,
// SDL_mixer for sound and music, FFmpeg for the movie, and a real level timer thread.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScriptedRun.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// True once SIGINT, SIGTERM or SIGHUP arrived: the game leaves through its normal exit path.
// Long waits outside the main loop (the movie) should look at it too.
bool QuitSignalReceived();

struct SdlConfig {
    std::string recordFile;  // write the live input in the script format
    std::vector<ScreenshotRequest> screenshots;
    // Plays an input script back in the window: the script is the only input, and the game
    // runs on the virtual clock of a headless run, paced to 64 turns a second, so that it
    // reaches the same state at the same frame as the headless game.
    bool playScript = false;
    std::vector<ScriptEvent> script;
    // Testing: every present waits this long, as a slow display would.
    uint32_t presentDelayMs = 0;
    // Testing: the wall clock in milliseconds (SDL's when empty).
    std::function<uint64_t()> clockMs;
};

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(SdlConfig config = SdlConfig());
    ~SdlPlatform() override;

    bool IsHeadless() const override { return false; }

    uint32_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void BeginTurn(uint64_t nextFrame, uint32_t lastFrameTick) override;
    void StartTimer(std::atomic<bool>* running, TimerTick tick) override;
    void StopTimers() override;
    uint32_t RandomSeed() override;

    bool CreateGameWindow(bool fullScreen, const char* caption) override;
    bool PollEvent(PlatformEvent& event) override;
    void WaitEvent() override;
    void MessageBox(const char* caption, const char* text, bool owned) override;
    void ShowCursor(bool show) override;
    bool SaveScreenshot(const char* path) override;
    void SetFullScreen(bool fullScreen) override;

    bool CreateDevice(bool fullScreen) override;
    void ReleaseDevice() override;
    bool HasDevice() override { return renderer_ != nullptr || software_; }
    std::string DeviceDescription() override;
    bool DeviceLost() override;
    void ResetDevice() override {}
    void SetSmoothScaling(bool smooth) override;
    PlatformTexture* CreateTexture(Image&& image, const std::string& name) override;
    void ReleaseTexture(PlatformTexture* texture) override;
    bool BeginScene() override;
    void Draw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t argb) override;
    void EndScene() override {}
    void Present() override;

    bool CreateKeyboard() override;
    bool CreateMouse() override { return true; }
    bool AcquireKeyboard() override { return true; }
    bool AcquireMouse() override { return true; }
    bool CreateJoystick() override;
    bool AcquireJoystick() override;
    bool PollJoystick() override;
    void ReadJoystick(JoyState& state) override;
    void ReadKeyboard(uint8_t keys[256]) override;
    void ReleaseInput() override;

    bool SoundInit(int rate, int channels) override;
    int SoundDriverCount() override;
    int SoundError() override;
    PlatformSample* LoadSample(const char* path) override;
    void PlaySample(PlatformSample* sample) override;
    void SetSampleVolume(int volume) override;
    PlatformSong* LoadSong(const char* path) override;
    void SetSongVolume(PlatformSong* song, int volume) override;
    void SetSongLooping(PlatformSong* song, bool loop) override;
    void PlaySong(PlatformSong* song) override;
    bool SongPlaying(PlatformSong* song) override;
    void StopSong(PlatformSong* song) override;
    void FreeSong(PlatformSong* song) override;
    void SoundClose() override;

    int PlayMovie(const char* path, bool fullScreen) override;

    // How many pictures went to the window; a frame that repeats the last one is not sent.
    uint64_t PicturesPresented() const { return picturesPresented_; }
    // Turns run to catch up with the wall clock, their pictures never drawn.
    uint64_t TurnsNotShown() const { return turnsNotShown_; }

    // Turns in a row that may run undrawn when the game falls behind the wall clock; beyond
    // them the rest is dropped.
    static constexpr int kMaxTurnsNotShown = 8;

private:
    // One sprite of the current frame, already cut to its texture.
    struct QueuedDraw {
        void* native;  // the SDL texture, or the software sprite
        int src[4];    // x, y, w, h
        float x, y;
        uint32_t argb;
        bool opaque;   // the texture has no transparent pixel
        bool operator==(const QueuedDraw& o) const;
    };
    // Draws the queued sprites of the frame not yet in the back buffer.
    void DrawQueued();
    // True when the frame's sprites paint the whole picture over, whatever was there before.
    bool FrameCoversPicture() const;

    // Translates one SDL event; false when the game does not take it.
    bool Translate(const void* sdlEvent, PlatformEvent& out);
    void ToggleFullScreen();
    void RecordLine(const std::string& line);
    // Script playback: waits until the wall clock reaches the virtual clock.
    void PaceToVirtualClock();
    // Script playback: window events that would change the game are left out.
    static bool PassesDuringPlayback(EventKind kind);
    // The wall clock, milliseconds.
    uint64_t NowMs() const;
    // Chooses the tick of the next turn, and whether its picture is drawn.
    void PaceRealTime(uint32_t lastFrameTick);
    // Script playback: whether the wall clock left the virtual one a turn or more behind.
    void CatchUpPlayback();
    // Presenting waits for the display only when it refreshes at least 64 times a second.
    bool DisplayKeepsPace();
    // The software path: scales the picture onto the window's surface and shows it.
    void PresentSoftware();
    // Where the 800 x 600 picture lies in a window or output of `w` x `h`, and its scale.
    void PictureArea(int w, int h, double& scale, int& left, int& top, int& width, int& height);
    // Window coordinates to picture coordinates.
    void ToPicture(int& x, int& y);

    SdlConfig config_;
    uint64_t startMs_ = 0;
    uint64_t currentFrame_ = 0;
    // Game time: the 64 Hz tick the game sees this turn. When presenting is slower than the
    // game, missed ticks still get a turn each, with their draws going nowhere (`hidden_`),
    // so the world moves at its speed and only the number of pictures drops.
    uint64_t turnTick_ = 0;
    bool turnsStarted_ = false;
    bool hidden_ = false;
    int hiddenInARow_ = 0;
    uint64_t turnsNotShown_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The 800 x 600 back buffer every sprite is drawn into; Present scales it to the window.
    // It also keeps the last picture between frames, as the game never clears it.
    SDL_Texture* backBuffer_ = nullptr;
    // Textures of the current renderer; those of a released renderer died with it.
    std::unordered_set<SDL_Texture*> liveTextures_;
    // Without a graphics card the game draws its sprites itself (SoftwareSprite) into
    // `picture_`, 800 x 600 pixels, and scales that onto the window's surface at Present.
    bool software_ = false;
    std::vector<uint32_t> picture_;
    std::unordered_set<const void*> liveSprites_;
    bool barsDrawn_ = false;  // the window's black bars since it last changed
    bool smoothScaling_ = false;
    // Sprites are queued and drawn at Present, so that a frame equal to the last one (a menu
    // nobody touches) costs neither the drawing nor the copy to the window. The last frame's
    // list stays to compare; `pictureStale_` says the window needs a new picture anyway.
    std::vector<QueuedDraw> frame_;
    std::size_t frameDrawn_ = 0;  // sprites of frame_ already in the back buffer
    std::vector<QueuedDraw> lastFrame_;
    bool pictureStale_ = true;
    uint64_t picturesPresented_ = 0;
    bool fullScreen_ = true;
    bool deviceLost_ = false;
    bool quitDelivered_ = false;
    bool holdReturn_ = false;  // Return of an Alt+Return stays unseen until it is released
    std::deque<PlatformEvent> pending_;

    // The level timer threads: each checks that it is still the current one.
    std::mutex timerMutex_;
    std::vector<std::thread> timerThreads_;
    std::atomic<uint64_t> timerGeneration_{0};

    std::FILE* record_ = nullptr;
    uint8_t recordedKeys_[256] = {};

    // Script playback.
    VirtualClock clock_;
    ScriptCursor script_;
    uint8_t scriptKeys_[256] = {};
    bool paceAnchored_ = false;
    uint64_t paceAnchorMs_ = 0;  // wall milliseconds at virtual time 0
};

#pragma once
// The backend for tests and scripted runs: no window, no sound device, a virtual clock that
// moves one 64 Hz tick per main-loop turn, scripted input, a recorder of every draw call and
// every sound call, and on request a software raster for screenshots.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ScriptedRun.h"

struct DrawCall {
    const PlatformTexture* texture;
    std::string name;  // the texture's name
    Rect src;          // the whole texture when no rectangle was given
    float x;
    float y;
    uint32_t colour;
};

struct HeadlessConfig {
    std::vector<ScriptEvent> script;
    bool raster = false;          // draw into a software surface as well
    std::vector<ScreenshotRequest> screenshots;
    uint32_t seed = kScriptedRunSeed;
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(HeadlessConfig config = HeadlessConfig());
    ~HeadlessPlatform() override;

    bool IsHeadless() const override { return true; }

    uint32_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void BeginTurn(uint64_t nextFrame, uint32_t lastFrameTick) override;
    void StartTimer(std::atomic<bool>* running, TimerTick tick) override;
    void StopTimers() override;
    uint32_t RandomSeed() override { return config_.seed; }

    bool CreateGameWindow(bool fullScreen, const char* caption) override;
    bool PollEvent(PlatformEvent& event) override;
    void WaitEvent() override {}
    void MessageBox(const char* caption, const char* text, bool owned) override;
    void ShowCursor(bool show) override { (void)show; }
    bool SaveScreenshot(const char* path) override;
    void SetFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }

    bool CreateDevice(bool fullScreen) override;
    void ReleaseDevice() override;
    bool HasDevice() override { return hasDevice_; }
    bool DeviceLost() override;
    void ResetDevice() override {}
    void SetSmoothScaling(bool smooth) override { smoothScaling_ = smooth; }
    PlatformTexture* CreateTexture(Image&& image, const std::string& name) override;
    void ReleaseTexture(PlatformTexture* texture) override;
    bool BeginScene() override;
    void Draw(PlatformTexture* texture, const Rect* src, float x, float y, uint32_t argb) override;
    void EndScene() override {}
    void Present() override;

    bool CreateKeyboard() override { return failingInputStep_ != 1; }
    bool CreateMouse() override { return failingInputStep_ != 2; }
    bool AcquireKeyboard() override { return failingInputStep_ != 3; }
    bool AcquireMouse() override { return failingInputStep_ != 4; }
    bool CreateJoystick() override { return joystickAttached_; }
    bool AcquireJoystick() override { return joystickAttached_ && joystickAcquirable_; }
    bool PollJoystick() override { return joystickAttached_; }
    void ReadJoystick(JoyState& state) override;
    void ReadKeyboard(uint8_t keys[256]) override;
    void ReleaseInput() override {}

    bool SoundInit(int rate, int channels) override;
    int SoundDriverCount() override { return soundDrivers_; }
    int SoundError() override { return soundError_; }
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

    // ---- what tests look at and steer ----
    uint64_t NowMicroseconds() const { return clock_.NowMicroseconds(); }
    // Draw calls of the frame being drawn, and of the last presented frame.
    const std::vector<DrawCall>& CurrentDraws() const { return draws_; }
    const std::vector<DrawCall>& LastFrameDraws() const { return lastFrame_; }
    void ClearDraws() { draws_.clear(); }
    // Every sound and music call, in order ("PlaySample data/sounds/jackjump.wav", ...).
    const std::vector<std::string>& SoundCalls() const { return soundCalls_; }
    const std::vector<std::string>* RecordedSoundCalls() const override { return &soundCalls_; }
    void ClearSoundCalls() { soundCalls_.clear(); }
    // The window mode and the scaling last asked for.
    bool FullScreenAsked() const { return fullScreen_; }
    bool SmoothScalingAsked() const { return smoothScaling_; }
    // Every message box, as "caption: text".
    const std::vector<std::string>& MessageBoxes() const { return messageBoxes_; }
    // Sets or clears a key of the scripted keyboard.
    void SetKey(int code, bool down) { keys_[code & 0xFF] = down ? 0x80 : 0; }
    void PushEvent(const PlatformEvent& event) { events_.push_back(event); }
    // The next DeviceLost() answers true once.
    void LoseDeviceOnce() { loseDevice_ = true; }
    // A scripted pad: whether one is attached, whether it can be acquired, and what it reads.
    void SetJoystick(bool attached, bool acquirable = true) {
        joystickAttached_ = attached;
        joystickAcquirable_ = acquirable;
    }
    JoyState& ScriptedJoystick() { return joystick_; }
    // Makes one step of the input start-up fail: 1 creating the keyboard, 2 creating the mouse,
    // 3 acquiring the keyboard, 4 acquiring the mouse; 0 for none.
    void FailInputStep(int step) { failingInputStep_ = step; }
    // A machine without sound: how many drivers it reports, and the error code with which
    // SoundInit fails (0: it succeeds).
    void SetSoundFaults(int driverCount, int initError) {
        soundDrivers_ = driverCount;
        soundInitError_ = initError;
    }

private:
    HeadlessConfig config_;
    VirtualClock clock_;
    ScriptCursor script_;
    uint64_t currentFrame_ = 0;
    uint8_t keys_[256] = {};
    std::deque<PlatformEvent> events_;
    std::vector<DrawCall> draws_;
    std::vector<DrawCall> lastFrame_;
    std::vector<std::string> soundCalls_;
    std::vector<std::string> messageBoxes_;
    std::vector<std::unique_ptr<PlatformSample>> samples_;
    bool hasDevice_ = false;
    bool fullScreen_ = false;
    bool smoothScaling_ = false;
    bool loseDevice_ = false;
    bool soundReady_ = false;
    bool joystickAttached_ = false;
    bool joystickAcquirable_ = true;
    JoyState joystick_;
    int failingInputStep_ = 0;
    int soundDrivers_ = 1;
    int soundInitError_ = 0;
    int soundError_ = 0;
    // The software raster's 800 x 600 picture, when screenshots or a raster were asked for.
    std::vector<uint32_t> picture_;
};

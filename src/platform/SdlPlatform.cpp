#include "platform/SdlPlatform.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

#include "platform/InputMapping.h"
#include "platform/KeyCodes.h"

namespace {

// Milliseconds on the 64 Hz grid for `elapsedMs` since start.
uint32_t GridTicks(uint64_t elapsedMs) {
    const uint64_t tick = elapsedMs * 64 / 1000;
    return static_cast<uint32_t>(tick * 1000 / 64);
}

}  // namespace

SdlPlatform::SdlPlatform(SdlConfig config) : config_(std::move(config)) {
    // The window's close command must not end the game; SIGINT and SIGTERM still send SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
    startMs_ = SDL_GetTicks64();
    if (!config_.recordFile.empty()) {
        record_ = std::fopen(config_.recordFile.c_str(), "w");
        if (record_) std::fputs("# recorded by saltmariner --record\n", record_);
    }
}

SdlPlatform::~SdlPlatform() {
    StopTimers();
    ReleaseInput();
    ReleaseDevice();
    if (window_) SDL_DestroyWindow(window_);
    if (record_) std::fclose(record_);
    SDL_Quit();
}

uint32_t SdlPlatform::Ticks() { return GridTicks(SDL_GetTicks64() - startMs_); }

void SdlPlatform::Sleep(uint32_t ms) { SDL_Delay(ms); }

void SdlPlatform::BeginTurn(uint64_t nextFrame, uint32_t lastFrameTick) {
    currentFrame_ = nextFrame;
    if (Ticks() != lastFrameTick) return;
    // Wait for the next tick of the grid or an event, whichever comes first.
    const uint64_t elapsed = SDL_GetTicks64() - startMs_;
    const uint64_t tick = elapsed * 64 / 1000;
    const uint64_t nextMs = ((tick + 1) * 1000 + 63) / 64;
    const int wait = static_cast<int>(nextMs > elapsed ? nextMs - elapsed : 0);
    if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
}

void SdlPlatform::StartTimer(std::atomic<bool>* running, TimerTick tick) {
    std::lock_guard<std::mutex> lock(timerMutex_);
    // Threads of earlier levels have ended by now (their flag was cleared 1,001 ms ago).
    const uint64_t generation = ++timerGeneration_;
    for (std::thread& t : timerThreads_) {
        if (t.joinable()) t.join();
    }
    timerThreads_.clear();
    running->store(true);
    timerThreads_.emplace_back([this, running, tick, generation] {
        auto current = [&] { return running->load() && timerGeneration_.load() == generation; };
        while (current()) {
            tick();
            // One second, in slices so that the exit does not wait for it.
            for (int i = 0; i < 100 && current(); ++i) SDL_Delay(10);
        }
    });
}

void SdlPlatform::StopTimers() {
    std::lock_guard<std::mutex> lock(timerMutex_);
    ++timerGeneration_;
    for (std::thread& t : timerThreads_) {
        if (t.joinable()) t.join();
    }
    timerThreads_.clear();
}

uint32_t SdlPlatform::RandomSeed() {
    return static_cast<uint32_t>(
        std::chrono::system_clock::now().time_since_epoch().count() & 0xFFFFFFFFu);
}

bool SdlPlatform::CreateGameWindow(bool fullScreen, const char* caption) {
    fullScreen_ = fullScreen;
    if (fullScreen) {
        SDL_DisplayMode mode;
        int w = 800, h = 600;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        }
        window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        window_ = SDL_CreateWindow(caption, 100, 100, 800, 600, 0);
    }
    if (!window_) return false;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return true;
}

void SdlPlatform::ToggleFullScreen() {
    if (!window_) return;
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, 800, 600);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void SdlPlatform::RecordLine(const std::string& line) {
    if (!record_) return;
    std::fprintf(record_, "%llu %s\n", static_cast<unsigned long long>(currentFrame_), line.c_str());
}

bool SdlPlatform::Translate(const void* raw, PlatformEvent& out) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
        case SDL_QUIT:
            out = {EventKind::Quit, 0, 0};
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: out = {EventKind::Activate, 0, 0}; return true;
                case SDL_WINDOWEVENT_FOCUS_LOST: out = {EventKind::Deactivate, 0, 0}; return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: out = {EventKind::Minimized, 0, 0}; return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: out = {EventKind::Resized, 0, 0}; return true;
                case SDL_WINDOWEVENT_CLOSE: out = {EventKind::Close, 0, 0}; return true;
                default: return false;
            }
        case SDL_MOUSEMOTION:
            out = {EventKind::MouseMove, e.motion.x, e.motion.y};
            RecordLine("move " + std::to_string(out.x) + " " + std::to_string(out.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            out = {EventKind::LeftButtonUp, e.button.x, e.button.y};
            RecordLine("click " + std::to_string(out.x) + " " + std::to_string(out.y));
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat) {
                ToggleFullScreen();
            }
            return false;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            deviceLost_ = true;
            out = {EventKind::DeviceReset, 0, 0};
            return true;
        // Joystick events come for game controllers and plain joysticks alike.
        case SDL_JOYDEVICEADDED:
            out = {EventKind::JoystickAdded, e.jdevice.which, 0};
            return true;
        case SDL_JOYDEVICEREMOVED:
            out = {EventKind::JoystickRemoved, e.jdevice.which, 0};
            return true;
        default:
            return false;
    }
}

bool SdlPlatform::PollEvent(PlatformEvent& event) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Translate(&e, event)) return true;
    }
    return false;
}

void SdlPlatform::WaitEvent() { SDL_WaitEvent(nullptr); }

void SdlPlatform::MessageBox(const char* caption, const char* text, bool owned) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, owned ? window_ : nullptr);
}

void SdlPlatform::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool SdlPlatform::CreateKeyboard() { return true; }

void SdlPlatform::ReadKeyboard(uint8_t keys[256]) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    KeyStateFromScancodes(state, count, keys);
    if (record_) {
        for (int code = 0; code < 256; ++code) {
            if (keys[code] != recordedKeys_[code]) {
                const char* name = KeyNameFromCode(code);
                if (name) RecordLine(std::string(keys[code] ? "down " : "up ") + name);
                recordedKeys_[code] = keys[code];
            }
        }
    }
}

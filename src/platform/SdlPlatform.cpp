#include "platform/SdlPlatform.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/InputMapping.h"
#include "platform/KeyCodes.h"

namespace {

// The 64 Hz tick `elapsedMs` after start, and the milliseconds the game sees for a tick.
uint64_t TickAt(uint64_t elapsedMs) { return elapsedMs * 64 / 1000; }
uint32_t TickMs(uint64_t tick) { return static_cast<uint32_t>(tick * 1000 / 64); }

// Set by the signal handler, read by the main loop. SDL's own handlers are switched off: it
// installs them only where the default action is in force, and they reach the game only
// through SDL's event queue.
std::atomic<bool> g_quitSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previousActions[3];
bool g_installed[3] = {};
int g_handlerUsers = 0;

extern "C" void OnQuitSignal(int) { g_quitSignal.store(true); }

void InstallQuitHandlers() {
    if (g_handlerUsers++ > 0) return;
    g_quitSignal.store(false);
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // A second signal ends the program at once, should the exit path itself hang.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int i = 0; i < 3; ++i) {
        // A signal ignored by whoever started us (a background job, nohup) stays ignored.
        g_installed[i] = sigaction(kQuitSignals[i], nullptr, &g_previousActions[i]) == 0 &&
                         g_previousActions[i].sa_handler != SIG_IGN &&
                         sigaction(kQuitSignals[i], &action, nullptr) == 0;
    }
}

void RestoreQuitHandlers() {
    if (--g_handlerUsers > 0) return;
    for (int i = 0; i < 3; ++i) {
        if (g_installed[i]) sigaction(kQuitSignals[i], &g_previousActions[i], nullptr);
        g_installed[i] = false;
    }
}

// Waits are cut into slices this long, so that a signal is seen soon even in a long wait.
constexpr int kWaitSliceMs = 100;

}  // namespace

bool QuitSignalReceived() { return g_quitSignal.load(); }

SdlPlatform::SdlPlatform(SdlConfig config)
    : config_(std::move(config)), script_(std::move(config_.script)) {
    // The window's close command must not end the game.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Switching to another program leaves the desktop-sized window where it is.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    InstallQuitHandlers();
    const Uint32 systems =
        SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(systems) != 0) std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    startMs_ = NowMs();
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
    RestoreQuitHandlers();
}

uint32_t SdlPlatform::Ticks() {
    if (config_.playScript) return clock_.Ticks();
    return TickMs(turnsStarted_ ? turnTick_ : TickAt(NowMs() - startMs_));
}

uint64_t SdlPlatform::NowMs() const { return config_.clockMs ? config_.clockMs() : SDL_GetTicks64(); }

void SdlPlatform::Sleep(uint32_t ms) {
    if (!config_.playScript) {
        SDL_Delay(ms);
        return;
    }
    clock_.AdvanceTo(clock_.NowMicroseconds() + static_cast<uint64_t>(ms) * 1000);
    PaceToVirtualClock();
}

void SdlPlatform::PaceToVirtualClock() {
    const uint64_t virtualMs = clock_.NowMicroseconds() / 1000;
    if (!paceAnchored_) {
        // Start-up took what it took; the pace counts from the first turn.
        paceAnchored_ = true;
        paceAnchorMs_ = NowMs() - virtualMs;
    }
    for (;;) {
        const uint64_t now = NowMs();
        const uint64_t due = paceAnchorMs_ + virtualMs;
        if (now >= due || QuitSignalReceived()) return;
        SDL_Delay(static_cast<Uint32>(std::min<uint64_t>(due - now, kWaitSliceMs)));
    }
}

bool SdlPlatform::PassesDuringPlayback(EventKind kind) {
    switch (kind) {
        case EventKind::Quit:
        case EventKind::Close:
        case EventKind::ToggleFullScreen:
        case EventKind::DeviceReset:
            return true;
        default:
            return false;
    }
}

void SdlPlatform::BeginTurn(uint64_t nextFrame, uint32_t lastFrameTick) {
    currentFrame_ = nextFrame;
    if (config_.playScript) {
        clock_.AdvanceToNextTick();
        PaceToVirtualClock();
        script_.Apply(nextFrame, scriptKeys_, pending_);
        CatchUpPlayback();
        return;
    }
    PaceRealTime(lastFrameTick);
}

void SdlPlatform::PaceRealTime(uint32_t lastFrameTick) {
    uint64_t wall = TickAt(NowMs() - startMs_);
    if (!turnsStarted_) {
        // Start-up took what it took; game time counts from the first turn.
        turnsStarted_ = true;
        turnTick_ = wall;
    }
    // A tick the game has not had yet (it was busy with messages) keeps its turn.
    if (TickMs(turnTick_) != lastFrameTick) return;
    if (wall == turnTick_) {
        hidden_ = false;
        if (!pending_.empty() || QuitSignalReceived()) return;
        // Wait for the next tick of the grid or an event, whichever comes first.
        const uint64_t elapsed = NowMs() - startMs_;
        const uint64_t nextMs = ((TickAt(elapsed) + 1) * 1000 + 63) / 64;
        const int wait = static_cast<int>(nextMs > elapsed ? nextMs - elapsed : 0);
        if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
        wall = TickAt(NowMs() - startMs_);
        if (wall == turnTick_) return;  // an event came first
    }
    const bool screenshotDue = std::any_of(
        config_.screenshots.begin(), config_.screenshots.end(),
        [&](const ScreenshotRequest& shot) { return shot.frame == static_cast<int64_t>(currentFrame_); });
    if (wall - turnTick_ >= 2 && hiddenInARow_ < kMaxTurnsNotShown && !screenshotDue) {
        // Behind: this turn runs in full, but its picture would be stale before it is shown.
        ++turnTick_;
        ++hiddenInARow_;
        hidden_ = true;
        return;
    }
    // On time, or too far behind to catch up: the rest is dropped.
    turnTick_ = wall;
    hiddenInARow_ = 0;
    hidden_ = false;
}

void SdlPlatform::CatchUpPlayback() {
    // The virtual clock decides the game's turns; only the pictures of turns the wall clock
    // has already left behind are skipped.
    const uint64_t virtualMs = clock_.NowMicroseconds() / 1000;
    const uint64_t now = NowMs();
    const bool behind = now >= paceAnchorMs_ + virtualMs + 2 * 1000 / 64;
    if (behind && hiddenInARow_ < kMaxTurnsNotShown) {
        ++hiddenInARow_;
        hidden_ = true;
        return;
    }
    // Too far behind: the pace starts again from here.
    if (behind) paceAnchorMs_ = now - virtualMs;
    hiddenInARow_ = 0;
    hidden_ = false;
}

void SdlPlatform::StartTimer(std::atomic<bool>* running, TimerTick tick) {
    if (config_.playScript) {
        clock_.StartTimer(running, tick);
        return;
    }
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
    clock_.StopTimers();
    std::lock_guard<std::mutex> lock(timerMutex_);
    ++timerGeneration_;
    for (std::thread& t : timerThreads_) {
        if (t.joinable()) t.join();
    }
    timerThreads_.clear();
}

uint32_t SdlPlatform::RandomSeed() {
    if (config_.playScript) return kScriptedRunSeed;
    return static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count() &
                                 0xFFFFFFFFu);
}

bool SdlPlatform::CreateGameWindow(bool fullScreen, const char* caption) {
    fullScreen_ = fullScreen;
    if (fullScreen) {
        // Full screen is a borderless window over the whole desktop; the display mode stays.
        SDL_DisplayMode mode;
        SDL_Rect bounds = {0, 0, 800, 600};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            bounds.w = mode.w;
            bounds.h = mode.h;
        }
        SDL_GetDisplayBounds(0, &bounds);
        window_ = SDL_CreateWindow(caption, bounds.x, bounds.y, bounds.w, bounds.h,
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        window_ = SDL_CreateWindow(caption, 100, 100, 800, 600, 0);
    }
    if (!window_) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    // Keys are read as a keyboard state; no input method may catch them.
    SDL_StopTextInput();
    return true;
}

void SdlPlatform::ToggleFullScreen() {
    if (!window_) return;
    fullScreen_ = !fullScreen_;
    pictureStale_ = true;  // the window's new size needs the picture scaled anew
    barsDrawn_ = false;
    if (fullScreen_) {
        // Sized to the desktop before switching: some drivers clip a smaller window's picture.
        const int display = SDL_GetWindowDisplayIndex(window_);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, 800, 600);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (renderer_) SDL_RenderSetVSync(renderer_, DisplayKeepsPace() ? 1 : 0);
}

void SdlPlatform::SetFullScreen(bool fullScreen) {
    if (fullScreen != fullScreen_) ToggleFullScreen();
}

void SdlPlatform::PictureArea(int w, int h, double& scale, int& left, int& top, int& width,
                              int& height) {
    scale = std::min(w / 800.0, h / 600.0);
    if (scale <= 0) scale = 1;
    width = static_cast<int>(800 * scale + 0.5);
    height = static_cast<int>(600 * scale + 0.5);
    left = (w - width) / 2;
    top = (h - height) / 2;
}

void SdlPlatform::ToPicture(int& x, int& y) {
    if (!window_) return;
    int w = 800, h = 600;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == 800 && h == 600) return;
    double scale;
    int left, top, width, height;
    PictureArea(w, h, scale, left, top, width, height);
    x = static_cast<int>(std::floor((x - left) / scale));
    y = static_cast<int>(std::floor((y - top) / scale));
}

void SdlPlatform::RecordLine(const std::string& line) {
    if (!record_) return;
    std::fprintf(record_, "%llu %s\n", static_cast<unsigned long long>(currentFrame_),
                 line.c_str());
}

bool SdlPlatform::Translate(const void* raw, PlatformEvent& out) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
        case SDL_QUIT: out = {EventKind::Quit, 0, 0}; return true;
        case SDL_WINDOWEVENT:
            // Shown, uncovered, resized or moved: the window needs its picture again.
            pictureStale_ = true;
            barsDrawn_ = false;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: out = {EventKind::Activate, 0, 0}; return true;
                case SDL_WINDOWEVENT_FOCUS_LOST: out = {EventKind::Deactivate, 0, 0}; return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: out = {EventKind::Minimized, 0, 0}; return true;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: out = {EventKind::Resized, 0, 0}; return true;
                case SDL_WINDOWEVENT_CLOSE: out = {EventKind::Close, 0, 0}; return true;
                default: return false;
            }
        case SDL_MOUSEMOTION:
            out = {EventKind::MouseMove, e.motion.x, e.motion.y};
            ToPicture(out.x, out.y);
            RecordLine("move " + std::to_string(out.x) + " " + std::to_string(out.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            out = {EventKind::LeftButtonDown, e.button.x, e.button.y};
            ToPicture(out.x, out.y);
            RecordLine("press " + std::to_string(out.x) + " " + std::to_string(out.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            out = {EventKind::LeftButtonUp, e.button.x, e.button.y};
            ToPicture(out.x, out.y);
            RecordLine("click " + std::to_string(out.x) + " " + std::to_string(out.y));
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) &&
                !e.key.repeat) {
                ToggleFullScreen();
                holdReturn_ = true;
                out = {EventKind::ToggleFullScreen, fullScreen_ ? 1 : 0, 0};
                return true;
            }
            return false;
        }
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            pictureStale_ = true;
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
        default: return false;
    }
}

bool SdlPlatform::PollEvent(PlatformEvent& event) {
    if (QuitSignalReceived() && !quitDelivered_) {
        quitDelivered_ = true;
        event = {EventKind::Quit, 0, 0};
        return true;
    }
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (!Translate(&e, event)) continue;
        if (config_.playScript && !PassesDuringPlayback(event.kind)) continue;
        return true;
    }
    return false;
}

void SdlPlatform::WaitEvent() {
    if (config_.playScript) return;  // nothing that would make it wait passes during playback
    // Blocks until an event the game takes arrives (as a minimised window waits for its next
    // message), looking at the quit flag between slices.
    while (pending_.empty() && !QuitSignalReceived()) {
        SDL_Event e;
        PlatformEvent translated;
        if (SDL_WaitEventTimeout(&e, kWaitSliceMs) && Translate(&e, translated)) {
            pending_.push_back(translated);
        }
    }
}

void SdlPlatform::MessageBox(const char* caption, const char* text, bool owned) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, owned ? window_ : nullptr);
}

void SdlPlatform::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool SdlPlatform::CreateKeyboard() { return true; }

void SdlPlatform::ReadKeyboard(uint8_t keys[256]) {
    if (config_.playScript) {
        std::copy(scriptKeys_, scriptKeys_ + 256, keys);
        return;
    }
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    KeyStateFromScancodes(state, count, keys);
    // Return held with Alt switches the screen mode; the game must not see it as Return.
    const bool returnDown = state[SDL_SCANCODE_RETURN] || state[SDL_SCANCODE_KP_ENTER];
    if (!returnDown) holdReturn_ = false;
    if (holdReturn_ || state[SDL_SCANCODE_LALT] || state[SDL_SCANCODE_RALT]) keys[DIK_RETURN] = 0;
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

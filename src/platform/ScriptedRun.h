#pragma once
// What a scripted run is made of, shared by the headless backend and by the window when it
// plays a script back: a virtual clock that moves one 64 Hz tick a turn and steps the level
// timer itself, and the script that sets the keys and sends mouse events frame by frame. Both
// backends then reach the same state at the same frame.
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Platform.h"

// The seed of a scripted run unless --seed gives another.
constexpr uint32_t kScriptedRunSeed = 20261216;

// One line of an input script.
struct ScriptEvent {
    enum Kind { Down, Up, Move, Click, Tap, Press };
    uint64_t frame = 0;
    Kind kind = Down;
    int key = 0;
    int x = 0;
    int y = 0;
};

// Parses a script ("FRAME down KEY", "FRAME up KEY", "FRAME tap KEY", "FRAME move X Y",
// "FRAME press X Y", "FRAME click X Y", "#" comments). On a bad line returns false with the reason in `error`.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

// Milliseconds on the 64 Hz grid, in microseconds underneath; timers fire when it passes them.
class VirtualClock {
public:
    static constexpr uint64_t kTickUs = 15625;  // one 64 Hz tick

    uint32_t Ticks() const { return static_cast<uint32_t>((nowUs_ / kTickUs) * kTickUs / 1000); }
    uint64_t NowMicroseconds() const { return nowUs_; }
    // Moves to `targetUs`, calling every timer that falls due on the way, in order.
    void AdvanceTo(uint64_t targetUs);
    void AdvanceToNextTick() { AdvanceTo((nowUs_ / kTickUs + 1) * kTickUs); }
    // Sets `running` and calls `tick` at once, then once a second until `running` is cleared.
    void StartTimer(std::atomic<bool>* running, TimerTick tick);
    void StopTimers() { timers_.clear(); }

private:
    struct Timer {
        std::atomic<bool>* running;
        TimerTick tick;
        uint64_t dueUs;
    };
    uint64_t nowUs_ = 0;
    std::vector<Timer> timers_;
};

// The script's events in frame order.
class ScriptCursor {
public:
    ScriptCursor() = default;
    explicit ScriptCursor(std::vector<ScriptEvent> script) : script_(std::move(script)) {}
    // Applies the events up to `frame` to the key state and the event queue. A tapped key goes
    // up when a later frame comes; asked again for the same frame, nothing changes.
    void Apply(uint64_t frame, uint8_t keys[256], std::deque<PlatformEvent>& events);
    bool Finished() const { return next_ >= script_.size() && pendingUps_.empty(); }

private:
    std::vector<ScriptEvent> script_;
    std::size_t next_ = 0;
    uint64_t lastFrame_ = 0;
    std::vector<int> pendingUps_;
};

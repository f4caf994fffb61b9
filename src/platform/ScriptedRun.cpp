/*
 * Turns a headless run's script text into frame-stamped key and mouse actions, steps level timers
 * on a virtual clock, and feeds the actions into the key array and event queue one frame at a
 * time. The cursor keeps its place in the script between calls, so it depends on the script being
 * sorted by frame, as the parser leaves it.
 */
#include "platform/ScriptedRun.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/KeyCodes.h"

namespace {

// Only a whole decimal word passes: "12" does, "12x" fails because end stops at the x.
bool ParseNumber(const std::string& word, long long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(word.c_str(), &end, 10);
    return end && *end == '\0';
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::size_t hash = line.find('#');
        // Everything after '#' is ignored; a line left empty is then skipped by the frame read
        // below.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameWord, verb, a, b, extra;
        if (!(words >> frameWord)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        long long frame = 0;
        if (!ParseNumber(frameWord, frame) || frame < 1) return fail("the frame must be a number from 1");
        if (!(words >> verb)) return fail("missing action");
        ScriptEvent event;
        event.frame = static_cast<uint64_t>(frame);
        if (verb == "down" || verb == "up" || verb == "tap") {
            if (!(words >> a)) return fail("missing key");
            event.kind = verb == "down" ? ScriptEvent::Down : verb == "up" ? ScriptEvent::Up : ScriptEvent::Tap;
            event.key = KeyCodeFromName(a.c_str());
            if (event.key < 0) return fail("unknown key " + a);
        } else if (verb == "move" || verb == "click" || verb == "press") {
            long long x = 0, y = 0;
            if (!(words >> a >> b) || !ParseNumber(a, x) || !ParseNumber(b, y)) {
                return fail(verb + " needs X Y");
            }
            event.kind = verb == "move"    ? ScriptEvent::Move
                         : verb == "press" ? ScriptEvent::Press
                                           : ScriptEvent::Click;
            event.x = static_cast<int>(x);
            event.y = static_cast<int>(y);
        } else {
            return fail("unknown action " + verb);
        }
        // A line with more words than its action takes is rejected rather than partly used.
        if (words >> extra) return fail("unexpected " + extra);
        events.push_back(event);
    }
    // The sort is stable, so actions on one frame keep their written order: "down" then "up" on
    // the same frame leaves the key up.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& l, const ScriptEvent& r) { return l.frame < r.frame; });
    return true;
}

void VirtualClock::AdvanceTo(uint64_t targetUs) {
    for (;;) {
        // Timers whose running flag has been cleared are dropped before each step, so a tick that
        // clears its own flag ends its repeats.
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                     [](const Timer& t) { return !t.running->load(); }),
                      timers_.end());
        Timer* next = nullptr;
        for (Timer& t : timers_) {
            // The earliest timer due by the target fires next; with timers due at 1.0 s and 1.5 s
            // and a target of 2.0 s, they fire at 1.0, 1.5 and then 2.0 (the first again).
            if (t.dueUs <= targetUs && (!next || t.dueUs < next->dueUs)) next = &t;
        }
        if (!next) break;
        // The clock never runs backwards: a timer already overdue fires at the current time.
        if (next->dueUs > nowUs_) nowUs_ = next->dueUs;
        next->dueUs += 1000000;
        next->tick();
    }
    if (targetUs > nowUs_) nowUs_ = targetUs;
}

void VirtualClock::StartTimer(std::atomic<bool>* running, TimerTick tick) {
    // A thread started here makes its first check at once, before the caller goes on.
    running->store(true);
    tick();
    // The first repeat comes one second after the tick made above.
    timers_.push_back({running, tick, nowUs_ + 1000000});
}

void ScriptCursor::Apply(uint64_t frame, uint8_t keys[256], std::deque<PlatformEvent>& events) {
    // A second call for the same frame applies nothing, so no action is applied twice.
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    // Keys tapped on the previous frame are let go first, so a tap is held down for exactly one
    // frame.
    for (int key : pendingUps_) keys[key] = 0;
    pendingUps_.clear();
    // Actions for frames already passed are applied as well, so a frame number that was never
    // applied loses nothing.
    while (next_ < script_.size() && script_[next_].frame <= frame) {
        const ScriptEvent& e = script_[next_++];
        switch (e.kind) {
            case ScriptEvent::Down:
                keys[e.key] = 0x80;
                break;
            case ScriptEvent::Up:
                keys[e.key] = 0;
                break;
            case ScriptEvent::Tap:
                keys[e.key] = 0x80;
                pendingUps_.push_back(e.key);
                break;
            case ScriptEvent::Move:
                events.push_back({EventKind::MouseMove, e.x, e.y});
                break;
            case ScriptEvent::Press:
                // The pointer is moved first so that the button acts at the given point.
                events.push_back({EventKind::MouseMove, e.x, e.y});
                events.push_back({EventKind::LeftButtonDown, e.x, e.y});
                break;
            case ScriptEvent::Click:
                events.push_back({EventKind::MouseMove, e.x, e.y});
                events.push_back({EventKind::LeftButtonUp, e.x, e.y});
                break;
        }
    }
}

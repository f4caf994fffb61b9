/*
 * Turns a fixed set of game globals into one flat JSON object for scripted runs. StateFields
 * builds the comma-separated fields. StateJson wraps them in braces together with the platform's
 * recorded sound calls, and AppendTrace writes them as one object per call. WriteStateDump
 * overwrites its file with the full object each time, while the trace file is opened once and then
 * grows by a line per call.
 */
#include "shell/StateDump.h"

#include <cstdio>

#include "assets/Profiles.h"
#include "platform/Platform.h"
#include "shell/Options.h"
#include "state/Hero.h"
#include "state/Records.h"
#include "state/Shell.h"

namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// %.17g prints enough digits to read back the same double, so 0.3 prints as 0.29999999999999999.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The fields come without braces so that both StateJson and AppendTrace can wrap them. Bools are
// written as 1 or 0.
std::string StateFields() {
    std::string s;
    auto add = [&](const char* name, const std::string& value) {
        // Every field but the first gets a leading comma and space.
        if (!s.empty()) s += ", ";
        s += "\"";
        s += name;
        s += "\": ";
        s += value;
    };
    auto addInt = [&](const char* name, long long v) { add(name, std::to_string(v)); };
    addInt("frame", static_cast<long long>(FrameCount));
    addInt("GameState", GameState);
    addInt("MenuPage", MenuPage);
    addInt("LevelLoadState", LevelLoadState);
    addInt("CurrentLevel", CurrentLevel);
    addInt("LastLoadedLevel", LastLoadedLevel);
    addInt("Lives", Lives);
    addInt("Score", Score);
    addInt("TimeLeft", TimeLeft);
    add("Energy", Number(Energy));
    addInt("Ammo", Ammo);
    addInt("HeroMotion", HeroMotion);
    addInt("HeroAlive", HeroAlive);
    add("CameraX", Number(CameraX));
    add("CameraY", Number(CameraY));
    add("HeroScreenX", Number(HeroScreenX));
    add("HeroFeetY", Number(HeroFeetY));
    add("heroWorldX", Number(HeroWorldX()));
    add("heroWorldY", Number(HeroWorldY()));
    addInt("LevelCompleted", LevelCompleted ? 1 : 0);
    addInt("GameCompleted", GameCompleted ? 1 : 0);
    addInt("CurrentProfile", CurrentProfile);
    addInt("ProfileCount", ProfileCount);
    addInt("LevelObjectCount", LevelObjectCount);
    addInt("EnemyObjectCount", EnemyObjectCount);
    addInt("ParallaxObjectCount", ParallaxObjectCount);
    addInt("CoveringObjectCount", CoveringObjectCount);
    addInt("CollectableObjectCount", CollectableObjectCount);
    addInt("ScoringEntryCount", ScoringEntryCount);
    addInt("SequenceImage", SequenceImage);
    addInt("InvincibleFrames", InvincibleFrames);
    addInt("SpeedFrames", SpeedFrames);
    addInt("AnyKeyHeld", AnyKeyHeld ? 1 : 0);
    return s;
}

}  // namespace

// The soundCalls array is added only when Sys exists and the platform returns a recording.
// Otherwise the object ends after the state fields.
std::string StateJson() {
    std::string s = "{" + StateFields();
    if (Sys) {
        if (const std::vector<std::string>* calls = Sys->RecordedSoundCalls()) {
            s += ", \"soundCalls\": [";
            for (std::size_t i = 0; i < calls->size(); ++i) {
                if (i) s += ", ";
                s += JsonString((*calls)[i]);
            }
            s += "]";
        }
    }
    return s + "}";
}

void WriteStateDump() {
    if (GameOptions.dumpStateFile.empty()) return;
    std::FILE* f = std::fopen(GameOptions.dumpStateFile.c_str(), "w");
    if (!f) return;
    const std::string json = StateJson();
    std::fputs(json.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

// The static stream is opened, and the file truncated, on the first call that has a trace file.
// Later calls only add lines, and if that first open fails, tracing stays off for the rest of the
// run. Each line is flushed at once so the file stays current up to the last call.
void AppendTrace() {
    if (GameOptions.traceFile.empty()) return;
    static std::FILE* trace = std::fopen(GameOptions.traceFile.c_str(), "w");
    if (!trace) return;
    const std::string line = "{" + StateFields() + "}\n";
    std::fputs(line.c_str(), trace);
    std::fflush(trace);
}

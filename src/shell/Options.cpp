/*
 * Defines the program-wide option set and parses the command line into a given set, together with
 * the usage text. ParseOptions first resets the set and keeps every argument after the program
 * name, joined by single spaces, as commandLine. It then walks the arguments: options that take a
 * value consume the next argument, and numbers must be whole decimal strings within a range. The
 * first missing value, bad number or unknown "--" option stops parsing with a message in `error`.
 * Arguments not starting with "--" are kept only in commandLine.
 */
#include "shell/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

GameOptionSet GameOptions;

namespace {

// Accepts only a whole decimal string within [min, max]; null or empty text fails. errno is reset
// because strtoll sets ERANGE on overflow but never clears it. The *end check rejects trailing
// text such as "12x", and `out` is left untouched on failure.
bool ParseInt(const char* text, int64_t min, int64_t max, int64_t& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    // Base 10, so "010" reads as ten, not octal; a leading sign is accepted and then
    // range-checked.
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: saltmariner [-WINDOWMODE] [-lGER] [options]\n"
           "  --headless             no window, no sound device, virtual clock\n"
           "  --frames N             stop after N frames\n"
           "  --input FILE           scripted input (played back in the window unless headless)\n"
           "  --record FILE          write the live input to FILE in the script format\n"
           "  --screenshot N:FILE    write the picture of frame N as PNG\n"
           "  --dump-state FILE      at exit, write the game's key values as JSON\n"
           "  --trace FILE           after every frame, append the same values as a JSON line\n"
           "  --start-level N        skip the title and menus and enter level N (1-15)\n"
           "  --play FILE.lvl        compile the level source FILE.lvl and enter it; F9 in play\n"
           "                         compiles it again and restarts where the view stands\n"
           "  --seed N               seed of the random generator\n"
           "  --log-states           write every change of the game state to the log\n"
           "  --present-delay MS     testing: wait MS ms in every present, as a slow display\n"
           "  --no-settings          play with the default settings; settings.ini is neither\n"
           "                         read nor written\n";
}

bool ParseOptions(int argc, char** argv, GameOptionSet& options, std::string& error) {
    // The reset keeps values from an earlier parse out of this one.
    options = GameOptionSet();
    for (int i = 1; i < argc; ++i) {
        // For example, "prog -WINDOWMODE --frames 5" gives the text "-WINDOWMODE --frames 5".
        if (i > 1) options.commandLine += ' ';
        options.commandLine += argv[i];
    }
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Advances i past the value, so the loop does not read it again as an option. When the
        // option is the last argument, it sets an error such as "--frames needs a value" and
        // returns null.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        int64_t n = 0;
        if (std::strcmp(arg, "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(arg, "--frames") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            // The comma expression stores the message and returns false in one statement.
            if (!ParseInt(v, 0, INT64_MAX, n)) return error = "--frames needs a whole number", false;
            options.frames = n;
        } else if (std::strcmp(arg, "--input") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            options.inputScript = v;
        } else if (std::strcmp(arg, "--record") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            options.recordFile = v;
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            // Splits at the first colon: "120:shot.png" gives frame 120 and file "shot.png". Later
            // colons stay in the file name, frame 0 is refused, and repeated options add more
            // shots.
            const char* colon = std::strchr(v, ':');
            if (!colon || colon[1] == '\0') return error = "--screenshot needs N:FILE", false;
            std::string frame(v, colon);
            if (!ParseInt(frame.c_str(), 1, INT64_MAX, n)) return error = "--screenshot needs N:FILE", false;
            options.screenshots.push_back({n, colon + 1});
        } else if (std::strcmp(arg, "--dump-state") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            options.dumpStateFile = v;
        } else if (std::strcmp(arg, "--trace") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            options.traceFile = v;
        } else if (std::strcmp(arg, "--start-level") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            if (!ParseInt(v, 1, 15, n)) return error = "--start-level needs a level from 1 to 15", false;
            options.startLevel = static_cast<int>(n);
        } else if (std::strcmp(arg, "--play") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            options.playFile = v;
        } else if (std::strcmp(arg, "--log-states") == 0) {
            options.logStates = true;
        } else if (std::strcmp(arg, "--present-delay") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            if (!ParseInt(v, 0, 1000, n)) return error = "--present-delay needs 0 to 1000 ms", false;
            options.presentDelayMs = static_cast<uint32_t>(n);
        } else if (std::strcmp(arg, "--no-settings") == 0) {
            options.noSettings = true;
        } else if (std::strcmp(arg, "--seed") == 0) {
            const char* v = value(arg);
            if (!v) return false;
            // UINT32_MAX fits in int64_t, so the range check covers every 32-bit seed.
            if (!ParseInt(v, 0, UINT32_MAX, n)) return error = "--seed needs a number from 0 to 4294967295", false;
            options.seed = static_cast<uint32_t>(n);
            // Marks that a seed was given, so seed 0 can be told apart from no seed.
            options.seedGiven = true;
        } else if (std::strncmp(arg, "--", 2) == 0) {
            error = std::string("unknown option ") + arg;
            return false;
        }
        // Anything else stays in the command line text, where the game looks for its words.
    }
    // Checked after the loop, so the order of the two options makes no difference.
    if (!options.playFile.empty() && options.startLevel != 0) {
        error = "--play enters the level of its source; leave out --start-level";
        return false;
    }
    return true;
}

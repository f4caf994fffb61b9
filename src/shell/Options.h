#pragma once
// The command line beyond the two words the game itself looks for ("-WINDOWMODE", "-lGER").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

struct GameOptionSet {
    bool headless = false;
    int64_t frames = -1;           // stop after this many frames; -1 runs until the exit item
    std::string inputScript;       // scripted input (headless)
    std::string recordFile;        // write the live input in the script format
    std::vector<ScreenshotRequest> screenshots;  // pictures of chosen frames, as PNG
    std::string dumpStateFile;     // key values as JSON at exit
    std::string traceFile;         // key values as one JSON line after every frame
    int startLevel = 0;            // skip title and menus and enter this level
    std::string playFile;          // a level source to compile and enter (F9 compiles again)
    bool logStates = false;        // every change of the game state goes to the log
    uint32_t presentDelayMs = 0;   // testing: every picture sent to the window waits this long
    bool noSettings = false;       // neither read nor write settings.ini: every default
    std::string settingsFile;      // settings.ini, chosen by main; empty: none
    bool seedGiven = false;
    uint32_t seed = 0;
    std::string commandLine;       // every argument, joined by spaces
};

extern GameOptionSet GameOptions;

// Parses argv into `options`. Returns false with a message in `error` for a malformed option.
bool ParseOptions(int argc, char** argv, GameOptionSet& options, std::string& error);

// The usage text printed for --help and after an error.
const char* UsageText();

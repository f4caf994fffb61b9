// Salt Mariner: picks the backend from the command line and runs the game.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/HeadlessPlatform.h"
#include "platform/SdlPlatform.h"
#include "shell/GameMain.h"
#include "shell/Options.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::fputs(UsageText(), stdout);
            return 0;
        }
    }
    std::string error;
    if (!ParseOptions(argc, argv, GameOptions, error)) {
        std::fprintf(stderr, "saltmariner: %s\n%s", error.c_str(), UsageText());
        return 2;
    }

    std::unique_ptr<Platform> backend;
    if (GameOptions.headless) {
        HeadlessConfig config;
        if (!GameOptions.inputScript.empty()) {
            std::ifstream in(GameOptions.inputScript);
            if (!in) {
                std::fprintf(stderr, "saltmariner: cannot read %s\n", GameOptions.inputScript.c_str());
                return 2;
            }
            std::stringstream text;
            text << in.rdbuf();
            if (!ParseInputScript(text.str(), config.script, error)) {
                std::fprintf(stderr, "saltmariner: %s: %s\n", GameOptions.inputScript.c_str(), error.c_str());
                return 2;
            }
        }
        config.screenshotFrame = GameOptions.screenshotFrame;
        config.screenshotFile = GameOptions.screenshotFile;
        if (GameOptions.seedGiven) config.seed = GameOptions.seed;
        backend = std::make_unique<HeadlessPlatform>(std::move(config));
    } else {
        SdlConfig config;
        config.recordFile = GameOptions.recordFile;
        config.screenshotFrame = GameOptions.screenshotFrame;
        config.screenshotFile = GameOptions.screenshotFile;
        backend = std::make_unique<SdlPlatform>(std::move(config));
    }
    Sys = backend.get();
    const int code = GameMain(GameOptions.commandLine.c_str());
    Sys = nullptr;
    return code;
}

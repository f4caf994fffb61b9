// Salt Mariner: picks the backend from the command line and runs the game.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "LevelSource.h"
#include "assets/GameDirectory.h"
#include "platform/HeadlessPlatform.h"
#include "platform/SdlPlatform.h"
#include "shell/GameMain.h"
#include "shell/Options.h"
#include "shell/PlaySource.h"

namespace {

// An installed game runs in the player's own directory; a build runs where its content is.
bool EnterGameDirectory(bool& perUser) {
    perUser = false;
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return true;
    exe[n] = '\0';
    char cwd[PATH_MAX];
    const std::string here = getcwd(cwd, sizeof cwd) ? cwd : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const GameDirectoryChoice choice = ChooseGameDirectory(exe, here, xdg ? xdg : "", home ? home : "");
    if (choice.directory.empty()) return true;
    perUser = choice.perUser;
    if (choice.perUser) {
        std::string error;
        if (!LayOutUserDirectory(InstalledShareDirectory(exe), choice.directory, error)) {
            std::fprintf(stderr, "saltmariner: %s\n", error.c_str());
            return false;
        }
    }
    if (chdir(choice.directory.c_str()) != 0) {
        std::fprintf(stderr, "saltmariner: cannot enter %s\n", choice.directory.c_str());
        return false;
    }
    return true;
}

// settings.ini of the player of an installed game, or of the directory a build runs in.
std::string ChooseSettingsFile(bool perUser) {
    char cwd[PATH_MAX];
    const std::string gameDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    return SettingsFilePath(perUser, gameDir, xdgConfig ? xdgConfig : "", home ? home : "");
}

bool ReadScript(const std::string& path, std::vector<ScriptEvent>& script) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "saltmariner: cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseInputScript(text.str(), script, error)) {
        std::fprintf(stderr, "saltmariner: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The compiler --play and F9 use: levelc's own, with its checks.
bool CompileSourceFile(const std::string& path, int& level, std::string& bytes, std::string& errors) {
    CompiledLevel compiled;
    std::vector<std::string> problems;
    if (!CompileLevelFile(path, compiled, problems)) {
        errors.clear();
        for (const std::string& p : problems) errors += p + "\n";
        return false;
    }
    level = compiled.number;
    bytes = compiled.FileBytes();
    return true;
}

}  // namespace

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

    // Files named on the command line are where the user was, not in the game's directory.
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) {
        std::vector<std::string*> paths = {&GameOptions.inputScript, &GameOptions.recordFile,
                                           &GameOptions.dumpStateFile, &GameOptions.traceFile,
                                           &GameOptions.playFile};
        for (ScreenshotRequest& shot : GameOptions.screenshots) paths.push_back(&shot.file);
        for (std::string* path : paths) {
            if (!path->empty() && (*path)[0] != '/') *path = std::string(cwd) + "/" + *path;
        }
    }
    if (!GameOptions.playFile.empty()) {
        int level = 0;
        std::string errors;
        if (!PlayLevelSource(GameOptions.playFile, CompileSourceFile, level, errors)) {
            std::fputs(errors.c_str(), stderr);
            return 2;
        }
        GameOptions.startLevel = level;
    }
    bool perUser = false;
    if (!EnterGameDirectory(perUser)) return 1;
    if (!GameOptions.noSettings) GameOptions.settingsFile = ChooseSettingsFile(perUser);

    std::vector<ScriptEvent> script;
    if (!GameOptions.inputScript.empty() && !ReadScript(GameOptions.inputScript, script)) return 2;

    std::unique_ptr<Platform> backend;
    if (GameOptions.headless) {
        HeadlessConfig config;
        config.script = std::move(script);
        config.screenshots = GameOptions.screenshots;
        if (GameOptions.seedGiven) config.seed = GameOptions.seed;
        backend = std::make_unique<HeadlessPlatform>(std::move(config));
    } else {
        SdlConfig config;
        config.recordFile = GameOptions.recordFile;
        config.screenshots = GameOptions.screenshots;
        config.playScript = !GameOptions.inputScript.empty();
        config.presentDelayMs = GameOptions.presentDelayMs;
        config.script = std::move(script);
        backend = std::make_unique<SdlPlatform>(std::move(config));
    }
    Sys = backend.get();
    const int code = GameMain(GameOptions.commandLine.c_str());
    Sys = nullptr;
    return code;
}

#include "shell/PlaySource.h"

#include <cstdio>

#include "assets/TextureStore.h"
#include "core/GameLog.h"
#include "level/LevelFile.h"
#include "shell/FrameDraw.h"
#include "shell/GameMain.h"
#include "state/Hero.h"
#include "state/Shell.h"
#include "world/Projectiles.h"

namespace {

std::string g_path;
LevelSourceCompiler g_compile = nullptr;
int g_level = 0;

// Frames a compile error stays over the play: five seconds. Messages go under the score panel.
constexpr int kErrorFrames = 320;

void ShowCompileErrors(const std::string& errors) {
    std::fputs(errors.c_str(), stderr);
    GameLog << errors;
    // The screen shows the first problem without the path, which rarely fits beside it.
    std::string first = errors.substr(0, errors.find('\n'));
    const std::size_t name = first.find(g_path + ":");
    if (name == 0) first = "line " + first.substr(g_path.size() + 1);
    ShowTimedMessage(10, 80, first.c_str(), kErrorFrames);
}

}  // namespace

bool PlayLevelSource(const std::string& path, LevelSourceCompiler compile, int& level,
                     std::string& errors) {
    std::string bytes;
    if (!compile(path, level, bytes, errors)) return false;
    g_path = path;
    g_compile = compile;
    g_level = level;
    UseLevelBytes(level, bytes);
    return true;
}

bool PlayingLevelSource() { return g_compile != nullptr; }

bool ReloadLevelSource() {
    if (!g_compile) return false;
    int level = 0;
    std::string bytes, errors;
    if (!g_compile(g_path, level, bytes, errors)) {
        ShowCompileErrors(errors);
        return false;
    }
    if (level != g_level) {
        ShowCompileErrors(g_path + ":1: the level number changed; start --play again\n");
        return false;
    }
    UseLevelBytes(level, bytes);
    if (CurrentLevel != level || GameState != Playing) return false;

    // A level start in all but the view, so that the designer sees the edited spot at once.
    const double cameraX = CameraX, cameraY = CameraY;
    ClearProjectiles();
    LoadLevel(level);
    LoadLevelTextures(level);
    ResetLevelState();
    CameraX = cameraX;
    CameraY = cameraY;
    WorldVisible = true;
    // A death from here on starts at this spot too, not at an old save point of the old level.
    WriteSavePoint(kSavePointPath);
    GameLog << "Reloaded " << g_path << "\n";
    ShowTimedMessage(10, 80, "level reloaded", 64);
    return true;
}

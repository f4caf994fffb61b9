#include "FuzzSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "assets/TextureStore.h"
#include "core/GamePaths.h"
#include "platform/HeadlessPlatform.h"
#include "platform/KeyCodes.h"
#include "shell/FrameDraw.h"
#include "shell/GameMain.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "world/Contacts.h"
#include "world/Movement.h"
#include "world/Projectiles.h"

namespace {

std::unique_ptr<HeadlessPlatform> g_backend;
std::string g_directory;
int g_home = -1;  // the working directory libFuzzer was started in

void RemoveDirectory() {
    std::error_code ec;
    if (!g_directory.empty()) std::filesystem::remove_all(g_directory, ec);
}

// An opaque texture in slot `id`, recorded like the texture store records a loaded one. Made
// as the headless backend makes one without a raster, but without an ARGB picture to copy
// from: over a hundred of them cost seconds under the sanitizers otherwise.
void MakeTexture(int id, int width, int height) {
    auto* texture = new PlatformTexture();
    texture->width = width;
    texture->height = height;
    texture->opaque = true;
    texture->solid.assign((static_cast<std::size_t>(width) * height + 63) / 64, ~uint64_t{0});
    texture->name = "fuzz " + std::to_string(id);
    TextureTable[id] = texture;
    TextureInfoTable[id].width = static_cast<uint32_t>(width);
    TextureInfoTable[id].height = static_cast<uint32_t>(height);
}

// Pictures under the ids that levels use, so that frame cells are checked against real sizes
// and the pixel tests read real alpha masks: the hero sheets, enemies, level pieces, layers and
// collectables.
void MakeLevelTextures() {
    for (int id = 2; id <= 12; ++id) MakeTexture(id, 300, id == 8 ? 480 : 320);
    for (int id = 20; id <= 24; ++id) MakeTexture(id, 300, 160);
    for (int id = 50; id <= 53; ++id) MakeTexture(id, 400, 480);
    for (int id = 400; id <= 401; ++id) MakeTexture(id, 750, 480);
    for (int id = 500; id <= 592; ++id) MakeTexture(id, 400, 200);
    for (int id = 2800; id <= 2851; ++id) MakeTexture(id, 800, 300);
    for (int id = 3000; id <= 3021; ++id) MakeTexture(id, 500, 500);
}

void Init() {
    // A memory file system: the crash-safe writer's flushes are free there.
    struct stat st;
    const bool shm = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0;
    std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/smfuzz-XXXXXX";
    const char* dir = mkdtemp(&pattern[0]);
    g_home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!dir || g_home < 0 || chdir(dir) != 0) std::abort();
    g_directory = std::string(dir) + "/";
    std::atexit(RemoveDirectory);
    mkdir("data", 0755);
    mkdir("data/Levels", 0755);
    BaseDirectory = g_directory;
    g_backend = std::make_unique<HeadlessPlatform>();
    Sys = g_backend.get();
    Sys->CreateDevice(false);
    // Quiet standard output: the level reader prints a line per record kind.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

}  // namespace

// A crash leaves its input where libFuzzer was started, not in the fuzz directory that is the
// working directory while an input runs; unless told otherwise.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    static std::string prefix;
    bool given = false;
    for (int i = 0; i < *argc; ++i) {
        args.push_back((*argv)[i]);
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 ||
            std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0) {
            given = true;
        }
    }
    char cwd[4096];
    if (!given && getcwd(cwd, sizeof cwd)) {
        prefix = std::string("-artifact_prefix=") + cwd + "/";
        args.push_back(&prefix[0]);
        *argc += 1;
    }
    args.push_back(nullptr);
    *argv = args.data();
    return 0;
}

FuzzScope::FuzzScope() {
    if (!g_backend) Init();
    if (chdir(g_directory.c_str()) != 0) std::abort();
}

FuzzScope::~FuzzScope() {
    if (fchdir(g_home) != 0) std::abort();
}

const std::string& FuzzDirectory() { return g_directory; }

void FuzzWriteFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void FuzzRemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(g_directory + path, ec);
}

void FuzzNewGame() {
    // Made on first use: only the level target plays, and 50 MB of pictures made at start-up
    // cost the other targets seconds of every short run and slow every leak scan.
    static bool texturesMade = false;
    if (!texturesMade) MakeLevelTextures();
    texturesMade = true;
    ResetGame();
    SetHeroHitBoxes();
    CurrentLevel = 1;
    LastLoadedLevel = 1;
    GameState = Playing;
    LevelLoadState = LoadDone;
    WorldVisible = true;
}

void FuzzPlay(const uint8_t* keys, std::size_t count, int frames) {
    static const int kKeys[8] = {DIK_LEFT, DIK_RIGHT, DIK_UP,       DIK_DOWN,
                                 DIK_Z,    DIK_LCONTROL, DIK_RETURN, DIK_ESCAPE};
    for (int f = 0; f < frames; ++f) {
        const uint8_t bits = count ? keys[static_cast<std::size_t>(f) % count] : 0;
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        for (int k = 0; k < 8; ++k) {
            if (bits & (1 << k)) KeyboardState[kKeys[k]] = 0x80;
        }
        InputReady = true;
        if (GameState == Playing) {
            HeroPhysicsStep();
            if (!HeroContactStep()) continue;
        }
        if (Sys->BeginScene()) {
            DrawFrame();
            Sys->EndScene();
        }
        if (GameState == Playing) HeroControls();
    }
    ClearProjectiles();
}

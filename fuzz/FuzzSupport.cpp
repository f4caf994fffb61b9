#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "assets/TextureStore.h"
#include "platform/HeadlessPlatform.h"
#include "platform/InputDevices.h"
#include "platform/KeyCodes.h"
#include "shell/FrameDraw.h"
#include "shell/GameMain.h"
#include "world/Contacts.h"
#include "world/Movement.h"
#include "world/Projectiles.h"
#include "world/World.h"

namespace {
std::unique_ptr<HeadlessPlatform> g_backend;
}

void FuzzInit() {
    if (g_backend) return;
    char pattern[] = "/tmp/smfuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir || chdir(dir) != 0) std::abort();
    mkdir("data", 0755);
    mkdir("data/Levels", 0755);
    BaseDirectory = std::string(dir) + "/";
    g_backend = std::make_unique<HeadlessPlatform>();
    Sys = g_backend.get();
    Sys->CreateDevice(false);
    // Quiet standard output: the level reader prints a line per record kind.
    std::freopen("/dev/null", "w", stdout);
}

void FuzzWriteFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void FuzzNewGame() {
    ResetGame();
    SetHeroHitBoxes();
    CurrentLevel = 1;
    LastLoadedLevel = 1;
    GameState = Playing;
    LevelLoadState = LoadDone;
    WorldVisible = true;
}

void FuzzPlay(const uint8_t* keys, std::size_t count, int frames) {
    static const int kKeys[8] = {DIK_LEFT, DIK_RIGHT, DIK_UP, DIK_DOWN, DIK_Z, DIK_LCONTROL,
                                 DIK_RETURN, DIK_ESCAPE};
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

/*
 * Sets up the platform side of the game and handles its window events and exits. InitPlatform
 * seeds the random numbers, records the working directory with a trailing slash, plays the intro
 * movie, creates input devices and opens the window; GameWindowProc then reacts to each event. The
 * error paths share state: g_windowExists decides whether a message box has a parent window, and
 * g_shutDown keeps EndWithoutDevices from shutting down twice.
 */
#include "platform/Window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/TextureStore.h"
#include "platform/InputDevices.h"
#include "platform/IntroMovie.h"
#include "platform/Sound.h"
#include "shell/GameLog.h"
#include "shell/GameMain.h"
#include "shell/Menus.h"
#include "shell/Options.h"
#include "shell/Random.h"
#include "shell/StateDump.h"

float MouseX = 0;
float MouseY = 0;

namespace {
bool g_windowExists = false;
bool g_shutDown = false;
constexpr const char* kCaption = "Salt Mariner v1.0";
}  // namespace

bool InitPlatform() {
    // A seed from the command line takes precedence; otherwise the system provides one.
    SeedRandom(GameOptions.seedGiven ? GameOptions.seed : Sys->RandomSeed());

    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) {
        BaseDirectory = cwd;
    } else {
        // If getcwd fails, the next line leaves BaseDirectory as just "/".
        BaseDirectory.clear();
    }
    if (BaseDirectory.empty() || BaseDirectory.back() != '/') BaseDirectory += '/';

    PlayIntroMovie("intro.mpg");

    if (!CreateInputDevices()) return false;
    // FatalError exits and never returns, so g_windowExists is set only once a window is open.
    if (!Sys->CreateGameWindow(FullScreen, kCaption)) FatalError("Error opening window");
    g_windowExists = true;
    return true;
}

void GameWindowProc(const PlatformEvent& event) {
    switch (event.kind) {
        case EventKind::Activate:
            if (JoystickCreated) Sys->AcquireJoystick();
            if (!Sys->AcquireKeyboard()) {
                ShowError("Acquire (SysKeyboard) failed!");
                EndWithoutDevices();
            }
            if (!Sys->AcquireMouse()) {
                ShowError("Acquire (SysMouse) failed!");
                EndWithoutDevices();
            }
            break;
        case EventKind::MouseMove:
            // The window message carries each coordinate as an unsigned 16-bit half.
            MouseX = static_cast<float>(static_cast<uint16_t>(event.x));
            MouseY = static_cast<float>(static_cast<uint16_t>(event.y));
            break;
        case EventKind::LeftButtonUp:
            // The state changes before ClickHandler runs, so the click is handled as one on the
            // profile page once the title has cycled twice.
            if (GameState == TitleScreen && TitleCycles >= 2) GameState = ProfileSelect;
            ClickHandler();
            break;
        case EventKind::JoystickAdded:
        case EventKind::JoystickRemoved:
            JoystickDeviceChanged(event.kind == EventKind::JoystickRemoved);
            break;
        case EventKind::Quit:
            // SIGINT, SIGTERM or the desktop session ending: leave through the normal exit path.
            QuitRequested = true;
            break;
        default:
            // Close does nothing: only the game's own exit item ends it.
            break;
    }
}

int ShowError(const char* text) {
    Sys->MessageBox("Error", text, g_windowExists);
    return 1;
}

void FatalError(const char* text) {
    // Shuts down before printing and showing the message, then exits with code 5.
    ShutdownGame();
    std::fprintf(stderr, "%s\n", text);
    Sys->MessageBox(kCaption, text, false);
    ExitGame(5);
}

void FatalErrorCode(int code, const char* text) {
    char message[512];
    // Longer texts are cut to fit 512 bytes.
    std::snprintf(message, sizeof message, "E_FAIL (%d)\n%s", code, text);
    FatalError(message);
}

int ShutdownGame() {
    ReleaseDevices();
    DeleteDirectoryTree("data\\images");
    DeleteDirectoryTree("data\\textures");
    // The textures tree is deleted, then its top directory is made again, empty.
    mkdir("data/textures", 0755);
    g_shutDown = true;
    return 1;
}

void ReleaseDevices() {
    GameLog << "Shutting down game....\n";
    GameLog.Close();
    ReleaseAllTextures();
    Sys->ReleaseDevice();
    Sys->ReleaseInput();
}

void ExitGame(int code) {
    WriteStateDump();
    // The dump and timer stop come before the flush and exit, since std::exit does not return.
    Sys->StopTimers();
    std::fflush(nullptr);
    std::exit(code);
}

void EndWithoutDevices() {
    if (!g_shutDown) ShutdownGame();
    ExitGame(5);
}

#include "shell/Window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/TextureStore.h"
#include "core/Errors.h"
#include "core/GameLog.h"
#include "core/GamePaths.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "shell/GameStates.h"
#include "shell/InputDevices.h"
#include "shell/IntroMovie.h"
#include "shell/Options.h"
#include "shell/OptionsScreen.h"
#include "shell/StateDump.h"
#include "state/Settings.h"
#include "state/Shell.h"

namespace {
bool g_shutDown = false;
constexpr const char* kCaption = "Salt Mariner v1.0";
}  // namespace

bool InitPlatform() {
    SeedRandom(GameOptions.seedGiven ? GameOptions.seed : Sys->RandomSeed());

    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) {
        BaseDirectory = cwd;
        if (BaseDirectory.back() != '/') BaseDirectory += '/';
    } else {
        // An unreadable working directory must not turn every path into one below the root.
        BaseDirectory = "./";
    }

    PlayIntroMovie("intro.mpg");

    if (!CreateInputDevices()) return false;
    if (!Sys->CreateGameWindow(FullScreen, kCaption)) FatalError("Error opening window");
    GameWindowExists = true;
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
            if (GameState == OptionsScreen) OptionsMouseMoved();
            break;
        case EventKind::LeftButtonUp:
            ClickHandler();
            break;
        case EventKind::LeftButtonDown:
            // Only the sliders of the options page are dragged; everything else acts on release.
            if (GameState == OptionsScreen) OptionsPress(TruncInt(MouseX), TruncInt(MouseY));
            break;
        case EventKind::ToggleFullScreen:
            // Alt+Return switched the window; a device rebuild keeps the new mode, and so does
            // the next start.
            FullScreen = event.x != 0;
            Settings.fullScreen = FullScreen;
            SavePlayerSettings();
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

void FatalError(const char* text) {
    ShutdownGame();
    // The message box writes the text to stderr as well.
    Sys->MessageBox(kCaption, text, false);
    ExitGame(5);
}

const char* GraphicsResultName(int code) {
    struct Name {
        uint32_t code;
        const char* name;
    };
    static const Name kNames[] = {
        {0x00000000u, "S_OK"},
        {0x80004005u, "E_FAIL"},
        {0x8007000Eu, "E_OUTOFMEMORY"},
        {0x80070057u, "E_INVALIDARG"},
        {0x8876017Cu, "D3DERR_OUTOFVIDEOMEMORY"},
        {0x88760827u, "D3DERR_DRIVERINTERNALERROR"},
        {0x88760866u, "D3DERR_NOTFOUND"},
        {0x88760868u, "D3DERR_DEVICELOST"},
        {0x88760869u, "D3DERR_DEVICENOTRESET"},
        {0x8876086Au, "D3DERR_NOTAVAILABLE"},
        {0x8876086Bu, "D3DERR_INVALIDDEVICE"},
        {0x8876086Cu, "D3DERR_INVALIDCALL"},
    };
    for (const Name& n : kNames) {
        if (n.code == static_cast<uint32_t>(code)) return n.name;
    }
    return "Unknown error";
}

void FatalErrorCode(int code, const char* text) {
    char name[251];
    std::snprintf(name, sizeof name, "%s", GraphicsResultName(code));
    char message[512];
    std::snprintf(message, sizeof message, "%s\n%s", name, text);
    FatalError(message);
}

int ShutdownGame() {
    ReleaseDevices();
    DeleteDirectoryTree("data\\images");
    DeleteDirectoryTree("data\\textures");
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
    Sys->StopTimers();
    std::fflush(nullptr);
    std::exit(code);
}

void EndWithoutDevices() {
    if (!g_shutDown) ShutdownGame();
    ExitGame(5);
}

// The pad: the first game controller or plain joystick SDL offers. Controllers go through SDL's
// mapping database, so that common pads have their sticks, buttons and D-pad where expected.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/InputMapping.h"
#include "platform/SdlPlatform.h"

namespace {

// SDL's joystick subsystem is one per process, and so is the pad in use.
struct PadState {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;  // a device without a controller mapping
    bool mappingsLoaded = false;
};

PadState g_pad;

constexpr const char* kMappingFile = "gamecontrollerdb.txt";

// Players can put the community mapping file beside the game for pads SDL does not know.
void LoadPadMappings() {
    if (g_pad.mappingsLoaded) return;
    g_pad.mappingsLoaded = true;
    std::error_code ec;
    if (std::filesystem::exists(kMappingFile, ec)) {
        SDL_GameControllerAddMappingsFromFile(kMappingFile);
    }
    char* base = SDL_GetBasePath();
    if (!base) return;
    const std::string besideProgram = std::string(base) + kMappingFile;
    SDL_free(base);
    if (std::filesystem::exists(besideProgram, ec) &&
        !std::filesystem::equivalent(besideProgram, kMappingFile, ec)) {
        SDL_GameControllerAddMappingsFromFile(besideProgram.c_str());
    }
}

bool PadOpen() { return g_pad.controller || g_pad.joystick; }

bool PadAttached() {
    if (g_pad.controller) return SDL_GameControllerGetAttached(g_pad.controller) == SDL_TRUE;
    if (g_pad.joystick) return SDL_JoystickGetAttached(g_pad.joystick) == SDL_TRUE;
    return false;
}

void ClosePad() {
    if (g_pad.controller) SDL_GameControllerClose(g_pad.controller);
    if (g_pad.joystick) SDL_JoystickClose(g_pad.joystick);
    g_pad.controller = nullptr;
    g_pad.joystick = nullptr;
}

bool Pressed(SDL_GameController* pad, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(pad, button) != 0;
}

void ReadController(SDL_GameController* pad, JoyState& state) {
    state.lX = JoyAxisFromSdl(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    state.lY = JoyAxisFromSdl(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    state.lRx = JoyAxisFromSdl(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    state.lRy = JoyAxisFromSdl(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    // Buttons in SDL's order: A and B are the first two.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 128; ++b) {
        state.rgbButtons[b] = Pressed(pad, static_cast<SDL_GameControllerButton>(b)) ? 0x80 : 0;
    }
    ApplyDirectionPad(state, Pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_UP),
                      Pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                      Pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                      Pressed(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
}

void ReadPlainJoystick(SDL_Joystick* pad, JoyState& state) {
    int32_t* const axes[] = {&state.lX, &state.lY, &state.lZ, &state.lRx, &state.lRy, &state.lRz};
    const int axisCount = SDL_JoystickNumAxes(pad);
    for (int a = 0; a < axisCount && a < 6; ++a) {
        *axes[a] = JoyAxisFromSdl(SDL_JoystickGetAxis(pad, a));
    }
    const int buttonCount = SDL_JoystickNumButtons(pad);
    for (int b = 0; b < buttonCount && b < 128; ++b) {
        state.rgbButtons[b] = SDL_JoystickGetButton(pad, b) ? 0x80 : 0;
    }
    if (SDL_JoystickNumHats(pad) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(pad, 0);
        ApplyDirectionPad(state, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT,
                          hat & SDL_HAT_RIGHT);
    }
}

}  // namespace

// Keeps a pad that is still attached; otherwise takes the first device that opens.
bool SdlPlatform::CreateJoystick() {
    // A script played back is the only input.
    if (config_.playScript) return false;
    LoadPadMappings();
    if (PadOpen()) {
        if (PadAttached()) return true;
        ClosePad();
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_IsGameController(i)) {
            g_pad.controller = SDL_GameControllerOpen(i);
        } else {
            g_pad.joystick = SDL_JoystickOpen(i);
        }
        if (PadOpen()) return true;
    }
    return false;
}

bool SdlPlatform::AcquireJoystick() { return PadAttached(); }

// SDL refreshes the pad while it pumps events; a pad that was pulled out fails here.
bool SdlPlatform::PollJoystick() { return PadAttached(); }

void SdlPlatform::ReadJoystick(JoyState& state) {
    state = NeutralJoyState();
    if (g_pad.controller) {
        ReadController(g_pad.controller, state);
    } else if (g_pad.joystick) {
        ReadPlainJoystick(g_pad.joystick, state);
    }
}

void SdlPlatform::ReleaseInput() { ClosePad(); }

#include <SDL.h>

#include "platform/SdlPlatform.h"

namespace {
// SDL axes run -32768..32767; the game reads 0..65535 with the centre at 32767.
int32_t AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return static_cast<int32_t>(SDL_GameControllerGetAxis(pad, axis)) + 32768;
}
}  // namespace

bool SdlPlatform::CreateJoystick() {
    if (controller_) return true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) return true;
    }
    return false;
}

bool SdlPlatform::AcquireJoystick() { return controller_ != nullptr; }

bool SdlPlatform::PollJoystick() {
    return controller_ && SDL_GameControllerGetAttached(controller_);
}

void SdlPlatform::ReadJoystick(JoyState& state) {
    state = JoyState();
    state.lX = 32767;
    state.lY = 32767;
    if (!controller_) return;
    state.lX = AxisValue(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    state.lY = AxisValue(controller_, SDL_CONTROLLER_AXIS_LEFTY);
    state.rgbButtons[0] = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) ? 0x80 : 0;
    state.rgbButtons[1] = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_B) ? 0x80 : 0;
}

void SdlPlatform::ReleaseInput() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
}

/*
 * Creates and drives pads that exist only in software, through SDL's virtual joystick driver.
 * AttachVirtualPad describes a pad, attaches it, opens it and keeps the handle in g_handles under
 * the device index it got. The setters and DetachVirtualPad look the handle up by that same index
 * and do nothing when none is stored. Detaching closes the handle, then finds the device again by
 * instance ID.
 */
#include "platform/SdlVirtualPad.h"

#include <SDL.h>

#include <map>

namespace {

// The handles this file opened to drive its pads, by device index at attachment.
std::map<int, SDL_Joystick*> g_handles;

// Gives null for an index never attached here or already detached, which turns each setter into a
// no-op.
SDL_Joystick* Handle(int index) {
    const auto it = g_handles.find(index);
    return it == g_handles.end() ? nullptr : it->second;
}

}  // namespace

int AttachVirtualPad(bool gameController) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    if (gameController) {
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual game controller";
    } else {
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = 2;
        desc.nhats = 1;
        desc.name = "virtual joystick";
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // SDL reports failure as a negative index; it becomes -1 before anything is stored.
    if (index < 0) return -1;
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    if (!handle) {
        // A pad that cannot be opened is detached again, so no virtual device is left that this
        // file cannot reach.
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    g_handles[index] = handle;
    return index;
}

void DetachVirtualPad(int index) {
    SDL_Joystick* handle = Handle(index);
    if (!handle) return;
    // The instance ID is read while the handle is still open; after the close it can no longer be
    // queried.
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    SDL_JoystickClose(handle);
    g_handles.erase(index);
    // The device index may have moved since attachment; find the pad by its instance.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

void SetVirtualPadAxis(int index, int axis, int value) {
    if (SDL_Joystick* handle = Handle(index)) {
        SDL_JoystickSetVirtualAxis(handle, axis, static_cast<Sint16>(value));
    }
}

void SetVirtualPadButton(int index, int button, bool down) {
    if (SDL_Joystick* handle = Handle(index)) {
        SDL_JoystickSetVirtualButton(handle, button, down ? 1 : 0);
    }
}

void SetVirtualPadHat(int index, int bits) {
    if (SDL_Joystick* handle = Handle(index)) {
        SDL_JoystickSetVirtualHat(handle, 0, static_cast<Uint8>(bits));
    }
}

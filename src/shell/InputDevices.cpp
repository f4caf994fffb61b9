#include "shell/InputDevices.h"

#include <cstring>

#include "core/Errors.h"
#include "core/GameLog.h"
#include "platform/InputMapping.h"
#include "shell/Window.h"
#include "state/Settings.h"
#include "state/Shell.h"

namespace {

// Takes the pad the backend offers; the log lines are those of the start-up. `quiet` leaves out
// the line for no pad, which a pad plugged in that cannot be used would otherwise repeat.
void UseJoystick(bool quiet) {
    JoystickCreated = Sys->CreateJoystick();
    if (!JoystickCreated) {
        if (!quiet) GameLog << "NOT Using joystick now...\n";
        JoystickPresent = false;
        return;
    }
    GameLog << "Using Joystick....\n";
    JoystickPresent = true;
    if (!Sys->AcquireJoystick()) {
        GameLog << "Couldnt acquire joystick.... NOT using joystick now.\n";
        JoystickPresent = false;
    }
}

}  // namespace

bool CreateInputDevices() {
    if (!Sys->CreateKeyboard()) {
        ShowError("CreateDevice (SysKeyboard) failed!");
        ShutdownGame();
        return false;
    }
    if (!Sys->CreateMouse()) {
        ShowError("CreateDevice (SysMouse) fehlgeschlagen!");
        ShutdownGame();
        return false;
    }
    if (!Sys->AcquireKeyboard()) {
        ShowError("Acquire (SysKeyboard) failed!");
        ShutdownGame();
        return false;
    }
    if (!Sys->AcquireMouse()) {
        ShowError("Acquire (SysMouse) failed!");
        ShutdownGame();
        return false;
    }
    UseJoystick(false);
    return true;
}

void JoystickDeviceChanged(bool removed) {
    if (removed) {
        // Some other pad went away.
        if (!JoystickCreated || Sys->PollJoystick()) return;
        GameLog << "Joystick removed.... NOT using joystick now.\n";
        JoystickCreated = false;
        JoystickPresent = false;
        JoystickState = NeutralJoyState();
        // The player has lost the controls in mid-level: stop the action until they are back.
        if (GameState == Playing) SetGameState(Paused);
    } else if (JoystickPresent) {
        return;  // the pad in use stays
    }
    UseJoystick(true);
}

void ReadKeyboardState() {
    Sys->ReadKeyboard(RawKeyboardState);
    std::memcpy(KeyboardState, RawKeyboardState, sizeof KeyboardState);
    // A name is typed by the keys' labels; everywhere else an action moved to another key is
    // read in its default key's place, so the hero and the menus follow it unchanged. The keys
    // of the actions are all different, so no key counts for two of them.
    if (GameState == ProfileNameEntry) return;
    for (int a = 0; a < ActionCount; ++a) {
        KeyboardState[DefaultActionKeys[a]] = RawKeyboardState[Settings.keys[a]];
    }
}

bool PollJoystickDevice() { return Sys->PollJoystick(); }

void ReadJoystickState() { Sys->ReadJoystick(JoystickState); }

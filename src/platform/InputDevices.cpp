/*
 * Starts the keyboard, the mouse and an optional joystick through Sys. It also holds the globals
 * that the per-turn reads refill: 256 key bytes and the pad state.
 */
#include "platform/InputDevices.h"

#include "platform/Window.h"
#include "shell/GameLog.h"

uint8_t KeyboardState[256];
JoyState JoystickState;
bool JoystickPresent = false;
bool JoystickCreated = false;

// The four keyboard and mouse steps run in this order. The first one to fail shows an error, shuts
// the game down and returns false, and the later steps are not tried.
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
    // A missing or unacquirable pad is not an error. JoystickCreated records that the pad was
    // created, and JoystickPresent records that it was also acquired.
    JoystickCreated = Sys->CreateJoystick();
    if (!JoystickCreated) {
        GameLog << "NOT Using joystick now...\n";
        JoystickPresent = false;
        return true;
    }
    GameLog << "Using Joystick....\n";
    JoystickPresent = true;
    if (!Sys->AcquireJoystick()) {
        GameLog << "Couldnt acquire joystick.... NOT using joystick now.\n";
        JoystickPresent = false;
    }
    return true;
}

void ReadKeyboardState() { Sys->ReadKeyboard(KeyboardState); }

bool PollJoystickDevice() { return Sys->PollJoystick(); }

void ReadJoystickState() { Sys->ReadJoystick(JoystickState); }

#pragma once
// The keyboard and the optional joystick, read once per frame.
#include <cstdint>

#include "platform/Platform.h"

extern uint8_t KeyboardState[256];
extern JoyState JoystickState;
extern bool JoystickPresent;
extern bool JoystickCreated;

bool CreateInputDevices();
// A pad was plugged in or pulled out while the game runs (the JoystickAdded and JoystickRemoved
// window messages). A new pad is taken when none is in use; losing the pad in use pauses play.
void JoystickDeviceChanged(bool removed);
// Reads the keyboard state of this turn.
void ReadKeyboardState();
// Polls the joystick; false when the poll failed.
bool PollJoystickDevice();
void ReadJoystickState();
inline bool KeyDown(int code) { return (KeyboardState[code & 0xFF] & 0x80) != 0; }

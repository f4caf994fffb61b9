#pragma once
// The keyboard, the mouse and the optional joystick: their devices, read once per frame.
#include "state/Input.h"


bool CreateInputDevices();
// A pad was plugged in or pulled out while the game runs (the JoystickAdded and JoystickRemoved
// window messages). A new pad is taken when none is in use; losing the pad in use pauses play.
void JoystickDeviceChanged(bool removed);
// Reads the keyboard state of this turn.
void ReadKeyboardState();
// Polls the joystick; false when the poll failed.
bool PollJoystickDevice();
void ReadJoystickState();

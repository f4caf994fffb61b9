#pragma once
// What the player's devices said this turn: the keyboard state in key codes, the pad and the
// mouse position. The input pass writes them; the hero, the menus and the keys read them.
#include <cstdint>

#include "platform/KeyCodes.h"
#include "platform/Platform.h"

// The keys as the game reads them: an action the player moved to another key is read in the
// place of its default key (shell/InputDevices).
extern uint8_t KeyboardState[256];
// The keys as they are, by their own places on the keyboard.
extern uint8_t RawKeyboardState[256];
extern JoyState JoystickState;
extern bool JoystickPresent;
extern bool JoystickCreated;
extern float MouseX;
extern float MouseY;

inline bool KeyDown(int code) { return (KeyboardState[code & 0xFF] & 0x80) != 0; }

// Every global above back to its value at program start.
void ResetInputState();

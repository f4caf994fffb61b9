/*
 * Defines the keyboard, pad and mouse globals, and ResetInputState returns each of them to zero,
 * an empty state or false.
 */
#include "state/Input.h"

#include <cstring>

uint8_t KeyboardState[256];
uint8_t RawKeyboardState[256];
JoyState JoystickState;
bool JoystickPresent;
bool JoystickCreated;
float MouseX;
float MouseY;

void ResetInputState() {
    std::memset(KeyboardState, 0, sizeof KeyboardState);
    std::memset(RawKeyboardState, 0, sizeof RawKeyboardState);
    JoystickState = JoyState();
    JoystickPresent = false;
    JoystickCreated = false;
    MouseX = 0;
    MouseY = 0;
}

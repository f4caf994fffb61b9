#pragma once
// How SDL's keyboard and pads become the state the game reads: 256 key bytes indexed by the
// DirectInput key codes, and the extended joystick state with axes in 0..65535.
#include <cstdint>
#include <string>

#include "platform/Platform.h"

// The key code for an SDL scancode (a USB HID usage), or -1 for a key the game does not read.
int KeyCodeFromScancode(int scancode);
// Fills `keys` from SDL's keyboard state (`count` bytes indexed by scancode, non-zero = down):
// bit 7 set for every key the game reads that is down, everything else zero.
void KeyStateFromScancodes(const uint8_t* scanState, int count, uint8_t keys[256]);

// The key code of an SDL key name as SDL_GetKeyFromName takes it ("Left Ctrl", "Z",
// "Keypad 8", in any case), or -1 when SDL does not know the name or the game does not read
// that key. Names are those of the keys' places on a US keyboard, as the codes are.
int KeyCodeFromKeyName(const std::string& name);
// SDL's name of a key code ("Left Ctrl"), or empty for a code the game does not read.
std::string KeyNameOfCode(int code);

// A joystick state with nothing pressed: axes at the centre, no button, hats centred.
JoyState NeutralJoyState();
// An SDL axis value (-32768..32767, centre 0) on the 0..65535 scale with the centre at 32767.
int32_t JoyAxisFromSdl(int value);
// A pressed direction pad (or hat) counts like the stick held at its extreme, and sets the first
// point-of-view hat in hundredths of a degree clockwise from up.
void ApplyDirectionPad(JoyState& state, bool up, bool down, bool left, bool right);

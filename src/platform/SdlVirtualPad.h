#pragma once
// Pads that exist only in software, attached through SDL's virtual joystick driver: they let
// the live pad handling, plugging in and pulling out be exercised without hardware.

// Attaches a pad and returns its device index, or -1. A game controller has SDL's controller
// layout (axes: left x, left y, right x, right y, triggers; buttons: A, B, X, Y, Back, Guide,
// Start, stick presses, shoulders, then the D-pad up, down, left, right as 11 to 14); a plain
// joystick has two axes, two buttons and one hat.
int AttachVirtualPad(bool gameController);
void DetachVirtualPad(int index);
// `value` -32768..32767.
void SetVirtualPadAxis(int index, int axis, int value);
void SetVirtualPadButton(int index, int button, bool down);
// Hat bits: 1 up, 2 right, 4 down, 8 left.
void SetVirtualPadHat(int index, int bits);

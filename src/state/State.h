#pragma once
// The whole state floor at once.

// Every global of the shell, the hero and camera, the object tables, the input and the
// player's settings back to its value at program start.
void ResetAllState();

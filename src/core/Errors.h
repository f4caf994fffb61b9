#pragma once
// The message box of a recoverable error.

// Set once the game window exists: error boxes then belong to it.
extern bool GameWindowExists;

// A message box with `text`, caption "Error" and an OK button. Returns 1.
int ShowError(const char* text);

#pragma once
// The profile selection screen and the name entry of a new profile.
#include "shell/Menus.h"

extern ScreenRect OkButtonRect;
extern ScreenRect NewButtonRect;
extern ScreenRect DeleteButtonRect;
extern char LastTypedChar;
extern bool BackspaceLatch;
extern float CaretPhase;

// Sets the button rectangles (new-game reset).
void ResetProfileButtons();
void DrawProfileScreen();
void ProfileScreenClick();
void ProfileNameKeys();

#pragma once
// The profile selection screen and the name entry of a new profile.
#include "shell/Menus.h"

extern ScreenRect OkButtonRect;
extern ScreenRect NewButtonRect;
extern ScreenRect DeleteButtonRect;
extern char LastTypedChar;
extern bool BackspaceLatch;
extern float CaretPhase;

// Rows of the profile list in the first column; further profiles go to a second column.
constexpr int kProfileRowsInColumn = 8;
// The screen rectangle of profile row `index`.
ScreenRect ProfileRowRect(int index);
// Sets the button rectangles (new-game reset).
void ResetProfileButtons();
void DrawProfileScreen();
void ProfileScreenClick();
void ProfileNameKeys();

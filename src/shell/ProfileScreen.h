#pragma once
// The profile selection screen and the name entry of a new profile.
#include "shell/Menus.h"

// Rows of the profile list in the first column; further profiles go to a second column.
constexpr int kProfileRowsInColumn = 8;
// The screen rectangle of profile row `index`.
ScreenRect ProfileRowRect(int index);
void DrawProfileScreen();
void ProfileScreenClick();
void ProfileNameKeys();

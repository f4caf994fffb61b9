#pragma once
// The title screen, the main menu with its pages, and the click handler.
#include "core/ScreenRect.h"
#include "state/Shell.h"

extern const ScreenRect MainMenuItems[6];
extern const int LevelIcons[15][2];
extern const ScreenRect NewHighScoreOkRect;

void DrawTitleScreen();
void DrawMainMenu();
// A left-button release on a page of the main menu.
void MainMenuClick(int x, int y);

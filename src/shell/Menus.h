#pragma once
// The title screen, the main menu with its pages, and the click handler.
#include "core/ScreenRect.h"
#include "state/Shell.h"

extern const ScreenRect MainMenuItems[6];
extern const int LevelIcons[15][2];
extern const ScreenRect NewHighScoreOkRect;

// True when the mouse is on `r`.
bool MouseIn(const ScreenRect& r);
// The mouse pointer of the menus.
void DrawCursor();
void DrawTitleScreen();
void DrawMainMenu();
// A left-button release on a page of the main menu.
void MainMenuClick(int x, int y);

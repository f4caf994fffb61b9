#pragma once
// The options page, reached by the OPTIONS button in the main menu's lower-right corner: the
// music and effects volumes, full screen, sharp or smooth scaling, and the keys of the hero's
// actions. Every change applies at once; the settings are saved when the page is left.
// Keyboard, mouse and the pad all work on it.
#include "core/ScreenRect.h"
#include "state/Settings.h"

// The OPTIONS button of the main items page, opposite PROFILES; under the mouse it is
// HoveredMenuItem kOptionsMenuItem, after the six items of the main menu.
extern const ScreenRect OptionsButtonRect;
constexpr int kOptionsMenuItem = 6;

// The rows of the page, in the order the keys and the pad move through them.
enum OptionsRow : int {
    RowMusic,
    RowEffects,
    RowFullScreen,
    RowScaling,
    RowFirstKey,
    RowBack = RowFirstKey + ActionCount,
    OptionsRowCount,
};

ScreenRect OptionsRowRect(int row);
// Where a slider's value runs from 0 (left) to 100 (right); clicks a little beside still count.
ScreenRect SliderTrackRect(int row);

// settings.ini into Settings, unless --no-settings; called at start-up, before the window.
void LoadPlayerSettings();
// Settings into settings.ini, unless --no-settings.
void SavePlayerSettings();

void EnterOptionsScreen();
// Saves the settings and goes back to the main menu.
void LeaveOptionsScreen();
void DrawOptionsScreen();
// Mouse: the left button pressed (a slider is grabbed), moved, released (a click).
void OptionsPress(int x, int y);
void OptionsMouseMoved();
void OptionsClick(int x, int y);
// The keys and the pad, once a turn after the global keys.
void OptionsKeys();

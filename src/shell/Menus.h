#pragma once
// The title screen, the main menu with its pages, and the click handler.
#include "state/Records.h"

struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};

extern const ScreenRect MainMenuItems[6];
extern const int LevelIcons[15][2];
extern ScreenRect HighlightMarker;
extern ScreenRect GoButtonRect;
extern const ScreenRect NewHighScoreOkRect;
extern ObjectHead SelectionMarker;

extern float TitleFade;
extern int TitleFadeStep;
extern int TitleCycles;
extern float TitleTextAlpha;
extern float TitleTextStep;

bool PointInRect(int x, int y, int left, int top, int right, int bottom);
inline bool PointInRect(int x, int y, const ScreenRect& r) {
    return PointInRect(x, y, r.left, r.top, r.right, r.bottom);
}
// Sets the menu rectangles and the selection marker to their start values (new-game reset).
void ResetMenus();
void DrawTitleScreen();
void DrawMainMenu();
// Every left-button release.
void ClickHandler();

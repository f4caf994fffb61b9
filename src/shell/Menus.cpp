#include "shell/Menus.h"

#include <cstring>

const ScreenRect MainMenuItems[6] = {
    {250, 250, 400, 280}, {250, 295, 400, 330}, {250, 340, 400, 375},
    {250, 385, 400, 425}, {250, 430, 400, 470}, {50, 550, 205, 600},
};

const int LevelIcons[15][2] = {
    {467, 545}, {405, 552}, {285, 435}, {185, 542}, {200, 348},
    {133, 222}, {85, 134},  {205, 126}, {299, 70},  {174, 48},
    {500, 105}, {507, 190}, {445, 207}, {497, 266}, {635, 269},
};

ScreenRect HighlightMarker = {0, 0, 0, 0};
ScreenRect GoButtonRect = {0, 0, 0, 0};
const ScreenRect NewHighScoreOkRect = {695, 285, 745, 335};
ObjectHead SelectionMarker;

float TitleFade = 0;
int TitleFadeStep = 5;
int TitleCycles = 0;
float TitleTextAlpha = 10;
float TitleTextStep = 10;

bool PointInRect(int x, int y, int left, int top, int right, int bottom) {
    return left <= x && x <= right && top <= y && y <= bottom;
}

void ResetMenus() {
    HighlightMarker = {700, 0, 750, 50};
    GoButtonRect = {700, 550, 800, 600};
    std::memset(&SelectionMarker, 0, sizeof SelectionMarker);
    SelectionMarker.TexId = 30;
    SelectionMarker.frameRect = {0, 0, 50, 50};
    SelectionMarker.animated = 1;
    SelectionMarker.startFrame = 0;
    SelectionMarker.frameCount = 10;
    SelectionMarker.frame = 0;
    SelectionMarker.framesPerRow = 5;
    SelectionMarker.frameStep = 0.3f;
}

// Stand-ins until the menus land.
void DrawTitleScreen() {}

void DrawMainMenu() {}

void ClickHandler() {}

/*
 * Draws the title splash fades and the pages of the main menu, and turns left-button releases on
 * those pages into page changes, level starts and high-score entries. Drawing and clicking share
 * state: drawing the item page stores the hovered item in HoveredMenuItem, and MainMenuClick acts
 * on that stored value instead of testing the mouse again. The level choice opens only as many
 * levels as the current profile has reached. Level 1 always passes through the story state first,
 * while the others start at once. The high-score table is reloaded from its file each time it is
 * shown or changed.
 */
#include "shell/Menus.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "assets/Font.h"
#include "assets/HighScores.h"
#include "assets/Profiles.h"
#include "assets/TextureStore.h"
#include "core/Colour.h"
#include "core/GameLog.h"
#include "core/Numbers.h"
#include "core/Sprites.h"
#include "level/Animation.h"
#include "shell/FrameDraw.h"
#include "shell/GameMain.h"
#include "shell/OptionsScreen.h"
#include "shell/ProfileScreen.h"
#include "state/Hero.h"
#include "state/Input.h"

// Hit boxes of the six items, indexed as MainItemsClick reads them: 0 new game, 1 help, 2 high
// scores, 3 credits, 4 quit, 5 profiles.
const ScreenRect MainMenuItems[6] = {
    {250, 250, 400, 280}, {250, 295, 400, 330}, {250, 340, 400, 375},
    {250, 385, 400, 425}, {250, 430, 400, 470}, {50, 550, 205, 600},
};

// Top-left corner of each level's 50 x 50 icon on the level choice picture; entry i is level i +
// 1.
const int LevelIcons[15][2] = {
    {467, 545}, {405, 552}, {285, 435}, {185, 542}, {200, 348},
    {133, 222}, {85, 134},  {205, 126}, {299, 70},  {174, 48},
    {500, 105}, {507, 190}, {445, 207}, {497, 266}, {635, 269},
};

// The only spot on the new-high-score page that takes a click; anywhere else the click is ignored.
const ScreenRect NewHighScoreOkRect = {695, 285, 745, 335};

namespace {

// Cells of the items sheet laid over closed levels and over finished ones.
const Rect kLockCell = {500, 450, 550, 500};
const Rect kDoneCell = {525, 150, 575, 200};


// For example, entry 0 at (467, 545) gives the box {467, 545, 517, 595}.
ScreenRect IconRect(int entry) {
    const int x = LevelIcons[entry][0];
    const int y = LevelIcons[entry][1];
    return {x, y, x + 50, y + 50};
}

// Works in place; the cast to unsigned char keeps std::toupper away from negative values, which it
// does not accept.
void ToUpper(char* text) {
    for (; *text; ++text) {
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
    }
}

// The highlight cell is drawn with its top-left corner at (x, y), so callers pass the offset they
// want.
void DrawHighlight(int x, int y) {
    const Rect cell = {HighlightMarker.left, HighlightMarker.top, HighlightMarker.right,
                       HighlightMarker.bottom};
    SpriteDraw(ScreenImages.items, &cell, static_cast<float>(x), static_cast<float>(y), kOpaque);
}

// The levels the current profile may start; without a profile only the first.
int UnlockedLevels() {
    const PlayerProfile* profile = CurrentProfileEntry();
    // reachedLevel counts open levels: a value of 3 opens entries 0 to 2, which are levels 1 to 3.
    return profile ? profile->reachedLevel : 1;
}

// For example, with 3 levels open, entries 0 and 1 get the finished mark, entry 2 shows none, and
// entries 3 to 14 show the lock. Highlight and selection markers sit 20 pixels up and left of an
// icon.
void DrawLevelChoicePage() {
    DrawFullScreen(ScreenImages.levelChoice, kOpaque);
    const int unlocked = UnlockedLevels();
    for (int i = 0; i < 15; ++i) {
        const int x = LevelIcons[i][0];
        const int y = LevelIcons[i][1];
        if (i < unlocked) {
            // Every open level but the furthest has been finished.
            if (i < unlocked - 1) {
                SpriteDraw(ScreenImages.items, &kDoneCell, static_cast<float>(x),
                           static_cast<float>(y), kOpaque);
            }
            if (MouseIn(IconRect(i))) DrawHighlight(x - 20, y - 20);
            if (i == LevelChoiceSelection) {
                // The marker's animation advances only while it is drawn, which happens only when
                // the selected icon is open.
                if (SelectionMarker.animated) AdvanceFrame(SelectionMarker);
                SpriteDraw(TextureById(30), &SelectionMarker.frameRect, static_cast<float>(x - 20),
                           static_cast<float>(y - 20), kOpaque);
            }
        } else {
            SpriteDraw(ScreenImages.items, &kLockCell, static_cast<float>(x),
                       static_cast<float>(y), kOpaque);
        }
    }
    if (MouseIn(GoButtonRect)) DrawHighlight(GoButtonRect.left, GoButtonRect.top);
    DrawCursor();
}

// The first of the six items under the mouse wins, and the options button counts only when none of
// them does.
void DrawMainItemsPage() {
    DrawFullScreen(ScreenImages.background, kOpaque);
    DrawFullScreen(ScreenImages.mainMenu, kOpaque);
    int hovered = -1;
    for (int i = 0; i < 6; ++i) {
        if (MouseIn(MainMenuItems[i])) {
            hovered = i;
            break;
        }
    }
    if (hovered >= 0) {
        DrawHighlight(MainMenuItems[hovered].left - 60, MainMenuItems[hovered].top - 5);
    } else if (MouseIn(OptionsButtonRect)) {
        // This value reaches MainItemsClick through HoveredMenuItem and opens the options screen
        // there.
        hovered = kOptionsMenuItem;
        DrawHighlight(OptionsButtonRect.left - 60, OptionsButtonRect.top - 5);
    }

    const PlayerProfile* profile = CurrentProfileEntry();
    // "welcome " and the name, at most 127 characters in all.
    char greeting[128] = "welcome ";
    const std::size_t used = std::strlen(greeting);
    if (profile) {
        // The bound is 128 - 1 - 8 = 119, so a longer name is cut off and the terminator still
        // fits.
        const std::size_t length = strnlen(profile->name, sizeof greeting - 1 - used);
        std::memcpy(greeting + used, profile->name, length);
        greeting[used + length] = '\0';
    }
    // The greeting is shown in capitals whatever case the name was stored in.
    ToUpper(greeting);
    DrawText(230, 500, greeting, kOpaque);
    DrawCursor();
    // A value of -1, meaning nothing under the mouse, makes MainMenuClick drop the click.
    HoveredMenuItem = hovered;
}

// Ten rows 40 pixels apart from y = 124, with the name set 6 pixels lower than its ten-digit
// score.
void DrawHighScorePage() {
    DrawFullScreen(ScreenImages.highScores, kOpaque);
    for (int k = 0; k < 10; ++k) {
        const int y = 124 + 40 * k;
        DrawText(160, y + 6, HighScoreTable[k].name, kOpaque);
        char score[12];
        std::snprintf(score, sizeof score, "%010d", HighScoreTable[k].score);
        DrawNumber(500, y, score);
    }
}

void DrawNewHighScorePage() {
    DrawFullScreen(ScreenImages.newHighScore, kOpaque);
    char score[12];
    std::snprintf(score, sizeof score, "%010d", Score);
    DrawNumber(400, 300, score);
    if (MouseIn(NewHighScoreOkRect)) DrawHighlight(NewHighScoreOkRect.left, NewHighScoreOkRect.top);
    DrawCursor();
}

// Acts on the item stored by the last drawn frame, so the result always matches the highlight the
// player saw.
void MainItemsClick() {
    switch (HoveredMenuItem) {
        case 0:
            // A new game resets the game state and opens the level choice with the first icon
            // selected.
            ResetGame();
            LevelChoiceSelection = 0;
            MenuPage = LevelChoicePage;
            break;
        case 1:
            MenuPage = HelpPage;
            break;
        case 2:
            // Reloaded so the page shows what the file holds now.
            LoadHighScores(kHighScorePath, HighScoreTable);
            MenuPage = HighScorePage;
            break;
        case 3:
            MenuPage = CreditsPage;
            break;
        case 4:
            // Clearing InputReady means no key counts as pressed, since KeyPressed requires it.
            InputReady = false;
            LastInputTick = Sys->Ticks();
            QuitRequested = true;
            break;
        case 5:
            // The page is reset before leaving, so the menu opens on its items when it is entered
            // again.
            MenuPage = MainItems;
            SetGameState(ProfileSelect);
            break;
        case kOptionsMenuItem:
            EnterOptionsScreen();
            break;
        default:
            break;
    }
}

// An empty name is stored as "NONAME", and every name is stored in capitals. The rank comes from
// the file before the insert. A failed insert is only logged, and the page still moves on to the
// reloaded table.
void NewHighScoreClick(int x, int y) {
    if (!PointInRect(x, y, NewHighScoreOkRect)) return;
    if (HighScoreName[0] == '\0') std::strcpy(HighScoreName, "NONAME");
    ToUpper(HighScoreName);
    if (InsertHighScore(kHighScorePath, HighScoreRank(kHighScorePath, Score), Score,
                        HighScoreName) < 0) {
        GameLog << "The score " << Score << " of " << HighScoreName << " could not be stored in "
                << kHighScorePath << ".\n";
    }
    LoadHighScores(kHighScorePath, HighScoreTable);
    MenuPage = HighScorePage;
}

// Only open icons can be selected; if boxes overlapped, the later entry would win. Go starts the
// chosen level. If lives have run out or a load is already pending for levels after the first, the
// Go click does nothing.
void LevelChoiceClick(int x, int y) {
    const int unlocked = UnlockedLevels();
    for (int i = 0; i < 15 && i < unlocked; ++i) {
        if (PointInRect(x, y, IconRect(i))) LevelChoiceSelection = i;
    }
    if (!PointInRect(x, y, GoButtonRect)) return;
    if (LevelChoiceSelection == 0) {
        // The story comes before level 1, every time it is chosen.
        SetGameState(Storyline);
        SequenceImage = 0;
        SequenceAlpha = 0;
        // Clears any pending load, so the story runs until StepStory starts level 1 after its last
        // picture.
        LevelLoadState = LoadIdle;
    } else if (Lives > 0 && LevelLoadState == LoadIdle) {
        CurrentLevel = LevelChoiceSelection + 1;
        StartLevel(CurrentLevel);
    }
}

}  // namespace

// The float mouse position is truncated to whole pixels before the test.
bool MouseIn(const ScreenRect& r) { return PointInRect(TruncInt(MouseX), TruncInt(MouseY), r); }

void DrawCursor() {
    static const Rect kCursorCell = {550, 100, 600, 150};
    SpriteDraw(ScreenImages.items, &kCursorCell, MouseX, MouseY, kOpaque);
}

// TitleFade rises by TitleFadeStep and turns back above 700 while fewer than two cycles are done.
// Each turn upward below 50 counts a cycle, so splash 0 and splash 1 fade in and out, and splash 2
// then only rises. Its colour is clamped at 255.
void DrawTitleScreen() {
    DrawBackdropTiles(kOpaque);

    TitleFade += TitleFadeStep;
    if (TitleFade > 700 && TitleCycles < 2 && TitleFadeStep > 0) TitleFadeStep = -TitleFadeStep;
    if (TitleFade < 50 && TitleFadeStep < 0) {
        TitleFadeStep = -TitleFadeStep;
        TitleCycles += 1;
    }

    const int fade = TruncInt(TitleFade);
    PlatformTexture* splash =
        (TitleCycles >= 0 && TitleCycles < 4) ? ScreenImages.splash[TitleCycles] : nullptr;
    SpriteDraw(splash, &kFullScreen, 0, 0, FadeColour(fade < 255 ? fade : 255));

    if (TitleFade >= 249.0f && TitleCycles == 2) {
        TitleTextAlpha += TitleTextStep;
        // Reversing the step at either end makes the prompt pulse between 0 and 250.
        if (TitleTextAlpha <= 0 || TitleTextAlpha >= 250) TitleTextStep = -TitleTextStep;
        DrawText(200, 550, "click mouse to continue", FadeColour(TruncInt(TitleTextAlpha)));
    }
}

// Help and credits are single pictures without a cursor; an unknown page draws nothing.
void DrawMainMenu() {
    switch (MenuPage) {
        case LevelChoicePage:
            DrawLevelChoicePage();
            break;
        case MainItems:
            DrawMainItemsPage();
            break;
        case HelpPage:
            DrawFullScreen(ScreenImages.helpMenu, kOpaque);
            break;
        case CreditsPage:
            DrawFullScreen(ScreenImages.credits, kOpaque);
            break;
        case HighScorePage:
            DrawHighScorePage();
            break;
        case NewHighScorePage:
            DrawNewHighScorePage();
            break;
        default:
            break;
    }
}

void MainMenuClick(int x, int y) {
    // Only the item page sets HoveredMenuItem, so every other page is checked against the value
    // left by the item page's last drawing.
    if (HoveredMenuItem < 0) return;
    switch (MenuPage) {
        case MainItems:
            // The item highlighted in the last drawn frame, which is what the player saw.
            MainItemsClick();
            break;
        case HelpPage:
        // On these pages a click anywhere leads back to the items.
        case HighScorePage:
        case CreditsPage:
            MenuPage = MainItems;
            break;
        case NewHighScorePage:
            NewHighScoreClick(x, y);
            break;
        case LevelChoicePage:
            LevelChoiceClick(x, y);
            break;
        default:
            break;
    }
}

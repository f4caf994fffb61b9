#include "shell/GameStates.h"

#include "core/Numbers.h"
#include "shell/FrameDraw.h"
#include "shell/GameMain.h"
#include "shell/Menus.h"
#include "shell/OptionsScreen.h"
#include "shell/ProfileScreen.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/Shell.h"

namespace {

// ---- drawing ----

void DrawMenus() {
    GameCompleted = false;
    DrawMainMenu();
}

// ---- Return ----

bool EndsTheTurn(bool&) { return true; }
bool DoesNothing(bool&) { return false; }

bool ReturnInMenus(bool& acted) {
    if (ReturnHeldOver) return false;
    acted = true;
    if (MenuPage != LevelChoicePage) MenuPage = MainItems;
    return false;
}

bool ReturnToContinue(bool& acted) {
    acted = true;
    return ContinueAction();
}

bool ReturnWhilePaused(bool& acted) {
    acted = true;
    SetGameState(Playing);
    return false;
}

bool ReturnWhenReady(bool&) {
    ResetLevelState();
    StartLevelTimer();
    WorldVisible = true;
    SetGameState(Playing);
    return true;
}

// Return leads through the story like a click on a fully shown picture.
bool ReturnInStory(bool& acted) {
    acted = true;
    StepStory();
    return true;
}

bool ReturnOnOffer(bool& acted) {
    if (PopupSize >= 400) {
        SetGameState(Playing);
        return true;
    }
    acted = true;
    return false;
}

// ---- clicks ----

// The end sequence runs while playing goes on underneath; leaving it is Return's.
void ClickDuringEnd(int, int) {
    if (GameCompleted) NextSequencePicture();
}

void ClickInMenus(int x, int y) {
    if (GameCompleted) {
        NextSequencePicture();
        return;
    }
    MainMenuClick(x, y);
}

void ClickOnProfiles(int, int) { ProfileScreenClick(); }

void ClickInStory(int, int) { StepStory(); }

void ClickOnOptions(int x, int y) { OptionsClick(x, y); }

// The options page takes Return in its own key pass, once per press.
bool ReturnOnOptions(bool&) { return false; }

// From the third splash picture on, a click leads to the profile screen and acts there.
void ClickOnTitle(int x, int y) {
    if (TitleCycles >= 2) {
        SetGameState(ProfileSelect);
        ClickOnProfiles(x, y);
        return;
    }
    ClickDuringEnd(x, y);
}

void DrawsNothing() {}
void IgnoresClicks(int, int) {}

const GameStateRow kRows[] = {
    /* MainMenu         */ {DrawMenus, ReturnInMenus, ClickInMenus},
    /* Playing          */ {DrawPlayScreens, ReturnToContinue, ClickDuringEnd},
    /* Paused           */ {DrawPlayScreens, ReturnWhilePaused, ClickDuringEnd},
    /* LevelComplete    */ {DrawPlayScreens, ReturnToContinue, ClickDuringEnd},
    /* LevelReady       */ {DrawPlayScreens, ReturnWhenReady, ClickDuringEnd},
    /* ProfileSelect    */ {DrawProfileScreen, EndsTheTurn, ClickOnProfiles},
    /* ProfileNameEntry */ {DrawProfileScreen, DoesNothing, ClickOnProfiles},
    /* TitleScreen      */ {DrawTitleScreen, EndsTheTurn, ClickOnTitle},
    /* Storyline        */ {DrawPlayScreens, ReturnInStory, ClickInStory},
    /* OfferPopup       */ {DrawPlayScreens, ReturnOnOffer, ClickDuringEnd},
    /* OptionsScreen    */ {DrawOptionsScreen, ReturnOnOptions, ClickOnOptions},
};
static_assert(sizeof kRows / sizeof kRows[0] == OptionsScreen + 1, "a row for every game state");

const GameStateRow kNoRow = {DrawsNothing, DoesNothing, IgnoresClicks};

}  // namespace

const GameStateRow& GameStateRowOf(int32_t state) {
    if (state < 0 || state > OptionsScreen) return kNoRow;
    return kRows[state];
}

void ClickHandler() { GameStateRowOf(GameState).click(TruncInt(MouseX), TruncInt(MouseY)); }

void StepStory() {
    if (SequenceAlpha < 254) return;
    if (SequenceImage >= 1) {
        CurrentLevel = 1;
        StartLevel(1);
    } else {
        SequenceAlpha = 0;
        SequenceImage += 1;
    }
}

void NextSequencePicture() {
    if (SequenceAlpha < 254) return;
    SequenceAlpha = 0;
    SequenceImage += 1;
}

/*
 * Draws and runs the two profile pages: a list where the mouse selects, confirms, creates or
 * deletes player profiles, and a name entry where keys type a new profile's name.
 * DrawProfileScreen and ProfileScreenClick pick the page from GameState, either ProfileSelect or
 * ProfileNameEntry, and ProfileNameKeys types the name. ProfileTable, ProfileCount and
 * CurrentProfile change here, and each delete or add is written out at once with SaveProfiles.
 * NewProfileName, LastTypedChar, BackspaceLatch and CaretPhase carry the name entry from frame to
 * frame.
 */
#include "shell/ProfileScreen.h"

#include <cstring>

#include "assets/Font.h"
#include "assets/Profiles.h"
#include "assets/TextureStore.h"
#include "core/Colour.h"
#include "core/Numbers.h"
#include "core/Sprites.h"
#include "platform/KeyCodes.h"
#include "shell/FrameDraw.h"
#include "shell/GameMain.h"
#include "shell/Window.h"
#include "state/Input.h"

namespace {

// kCaption and kNameBox are cells of the profile page picture; kPointerMark is a cell of the items
// picture.
const Rect kCaption = {0, 0, 300, 50};
const Rect kNameBox = {300, 100, 600, 250};
const Rect kPointerMark = {700, 0, 750, 50};

// The keys a name is typed with, in the order they are looked at, and their characters.
const uint8_t kNameKeys[36] = {
    DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I, DIK_J, DIK_K, DIK_L,
    DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R, DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X,
    DIK_Y, DIK_Z, DIK_0, DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9,
};
const char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// One byte of NewProfileName is kept for the terminating zero, so typing stops one short of its
// size.
constexpr std::size_t kMaxNameLength = sizeof NewProfileName - 1;

void Draw(PlatformTexture* picture, const Rect& src, int x, int y) {
    SpriteDraw(picture, &src, static_cast<float>(x), static_cast<float>(y), kOpaque);
}

// The picture cell of a button: the lower row while the mouse is on it.
void DrawButton(const ScreenRect& rect, int cellLeft) {
    // Each button cell is 100 wide from cellLeft; its top is 150 under the mouse and 100
    // otherwise, 30 high.
    const int t = MouseIn(rect) ? 150 : 100;
    Draw(ScreenImages.profileScreen, {cellLeft, t, cellLeft + 100, t + 30}, rect.left, rect.top);
}

void DrawProfileList() {
    Draw(ScreenImages.profileScreen, kCaption, 50, 200);
    for (int i = 0; i < ProfileCount && i < kMaxProfiles; ++i) {
        const ScreenRect row = ProfileRowRect(i);
        // The current profile's row uses the cell at x 300, every other row the cell at x 0.
        const int s = i == CurrentProfile ? 300 : 0;
        Draw(ScreenImages.profileScreen, {s, 50, s + 300, 80}, row.left, row.top);
        DrawText(row.left + 10, row.top + 7, ProfileTable[i].name, kOpaque);
        if (MouseIn(row)) Draw(ScreenImages.items, kPointerMark, row.left - 50, row.top - 10);
    }
    DrawButton(OkButtonRect, 200);
    DrawButton(NewButtonRect, 0);
    DrawButton(DeleteButtonRect, 100);
}

void DrawNameEntry() {
    Draw(ScreenImages.profileScreen, kNameBox, 250, 300);
    DrawButton(NewButtonRect, 0);
    DrawText(290, 340, NewProfileName, kOpaque);
    // CaretPhase climbs 0.2 a frame and wraps near 9.8, so c runs 0 to 9 over about fifty frames,
    // picking a 12-pixel caret cell drawn after the last glyph at 17 pixels a character.
    CaretPhase += 0.2f;
    if (CaretPhase >= 9.8f) CaretPhase = 0;
    const int c = TruncInt(CaretPhase);
    const int length = static_cast<int>(strnlen(NewProfileName, sizeof NewProfileName));
    Draw(ScreenImages.profileScreen, {12 * c, 200, 12 * c + 12, 220}, 290 + 17 * length, 340);
}

void ProfileListClick() {
    for (int i = 0; i < ProfileCount && i < kMaxProfiles; ++i) {
        // A row click only selects; the OK, New and Delete checks below still run for the same
        // click.
        if (MouseIn(ProfileRowRect(i))) CurrentProfile = i;
    }
    if (MouseIn(OkButtonRect)) {
        if (CurrentProfile >= 0) {
            SetGameState(MainMenu);
            MenuPage = MainItems;
        } else {
            ShowTimedMessage(80, 570, "SELECT A PLAYER PROFILE AND CLICK OK", 120);
        }
    }
    if (MouseIn(NewButtonRect)) {
        // New is refused at eight profiles, before the name page opens.
        if (ProfileCount >= 8) {
            ShowTimedMessage(10, 570, " MAX PROFILES REACHED,DELETE TO ADD NEW", 120);
        } else {
            NewProfileName[0] = '\0';
            SetGameState(ProfileNameEntry);
        }
    }
    if (MouseIn(DeleteButtonRect) && CurrentProfile >= 0 && CurrentProfile < ProfileCount) {
        // Later profiles move down one and the freed last slot is zeroed; with three profiles,
        // deleting index 1 moves index 2 to 1, leaves ProfileCount 2 and CurrentProfile 0.
        for (int i = CurrentProfile; i + 1 < ProfileCount; ++i) {
            ProfileTable[i] = ProfileTable[i + 1];
        }
        ProfileCount -= 1;
        std::memset(&ProfileTable[ProfileCount], 0, sizeof ProfileTable[ProfileCount]);
        // The profile before the deleted one is chosen; none when the first went.
        CurrentProfile -= 1;
        SaveProfiles();
    }
}

void NameEntryClick() {
    // Only a click on the New button with a non-empty name adds a profile; a full table leaves the
    // page open.
    if (!MouseIn(NewButtonRect) || NewProfileName[0] == '\0') return;
    if (ProfileCount >= kMaxProfiles) return;
    PlayerProfile& profile = ProfileTable[ProfileCount];
    std::memset(&profile, 0, sizeof profile);
    // The slot was zeroed above, so the copied name is always terminated.
    std::memcpy(profile.name, NewProfileName, strnlen(NewProfileName, kMaxNameLength));
    profile.reachedLevel = 1;
    profile.reserved = 0;
    ProfileCount += 1;
    SaveProfiles();
    SetGameState(ProfileSelect);
}

}  // namespace

ScreenRect ProfileRowRect(int index) {
    // Eight rows fit above the message line; a file written elsewhere may hold ten profiles,
    // and the last two go to a second column under the buttons.
    if (index < kProfileRowsInColumn) {
        // Rows are 30 high on a 40-pixel pitch: index 3 spans 370 to 400 at x 100 to 400.
        const int top = 250 + 40 * index;
        return {100, top, 400, top + 30};
    }
    const int top = 450 + 40 * (index - kProfileRowsInColumn);
    return {450, top, 750, top + 30};
}

void DrawProfileScreen() {
    DrawFullScreen(ScreenImages.background, kOpaque);
    if (GameState == ProfileSelect) {
        DrawProfileList();
    } else if (GameState == ProfileNameEntry) {
        DrawNameEntry();
    }
    DrawCursor();
}

void ProfileScreenClick() {
    if (GameState == ProfileSelect) {
        ProfileListClick();
    } else if (GameState == ProfileNameEntry) {
        NameEntryClick();
    }
}

void ProfileNameKeys() {
    int taken = -1;
    // When several name keys are down, the first in kNameKeys order wins, so A beats B.
    for (int i = 0; i < 36; ++i) {
        if (KeyPressed(kNameKeys[i])) {
            taken = i;
            break;
        }
    }
    if (taken >= 0) {
        // A held key types once: the same character again needs a release in between.
        const char c = kNameChars[taken];
        // Releasing every name key resets LastTypedChar to a space, which no name key types, so
        // the next press always types.
        if (c != LastTypedChar) {
            LastTypedChar = c;
            const std::size_t length = strnlen(NewProfileName, sizeof NewProfileName);
            if (length < kMaxNameLength) {
                NewProfileName[length] = c;
                NewProfileName[length + 1] = '\0';
            }
        }
    } else {
        LastTypedChar = ' ';
    }

    if (KeyPressed(DIK_BACK)) {
        const std::size_t length = strnlen(NewProfileName, sizeof NewProfileName);
        // BackspaceLatch lets a held Backspace remove one character per press.
        if (!BackspaceLatch && length > 0) NewProfileName[length - 1] = '\0';
        BackspaceLatch = true;
    } else {
        BackspaceLatch = false;
    }
}

// The profile selection screen: choosing, creating and deleting profiles, typing a name.
#include <cstring>
#include <initializer_list>
#include <string>

#include "ScreenTestSupport.h"
#include "core/Numbers.h"
#include "platform/KeyCodes.h"
#include "shell/FrameDraw.h"
#include "shell/ProfileScreen.h"
#include "state/Input.h"
#include "state/Shell.h"

namespace {

// Source rectangles on the items sheet: kPointerMark is drawn beside the hovered row, and kCursor
// is the mouse pointer.
const Rect kPointerMark = {700, 0, 750, 50};
const Rect kCursor = {550, 100, 600, 150};

// True only when the rectangles share no point. The comparisons are strict, so rectangles that
// touch (a.right == b.left, say 100 and 100) count as overlapping.
bool Apart(const ScreenRect& a, const ScreenRect& b) {
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

class ProfileScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Every test starts on the profile list unless it sets another state.
        GameState = ProfileSelect;
    }

    // These points lie inside the button pieces drawn at x 600 and y 300, 350 and 400, each 100 by
    // 30. For example, OK spans y 300 to 330 and y 315 is its middle.
    static void ClickOk() { Click(650, 315); }
    static void ClickNew() { Click(650, 365); }
    static void ClickDelete() { Click(650, 415); }
    static void ClickRow(int i) {
        // 20 right of and 15 below the row's corner lands inside the 300 by 30 row piece.
        const ScreenRect r = ProfileRowRect(i);
        Click(r.left + 20, r.top + 15);
    }

    // One turn of the name typing with exactly these keys down.
    static void TypeTurn(std::initializer_list<int> keys) {
        // The whole keyboard is cleared first, so keys from the previous turn count as released.
        // An empty list therefore releases everything, which lets the same key type again next
        // turn.
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        for (int k : keys) KeyboardState[k] = 0x80;
        ProfileNameKeys();
    }

    // The timed message line of the next drawn frame, or "" when none is shown.
    std::string MessageLine(int x) {
        RenderFrame();
        // Rendering one frame advances the message's timer. Messages start at different x
        // positions (80 and 10 here), so the caller passes the one to read.
        return TextAt(headless->LastFrameDraws(), static_cast<float>(x), 570);
    }

    static std::string SavedNames() {
        // Reads the saved file in whole records and ignores any trailing partial one. Each name is
        // followed by a comma, so two profiles read as "ANNA,CLEO,".
        const std::string bytes = ReadFile(kProfilePath);
        std::string names;
        const std::size_t size = sizeof(PlayerProfile);
        for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
            PlayerProfile p;
            std::memcpy(&p, bytes.data() + at, sizeof p);
            names += std::string(p.name) + ",";
        }
        return names;
    }
};

// Deleting the chosen row 1 shifts the later profiles up, clears the freed slot, moves the choice
// to row 0 and saves the file.
TEST_F(ProfileScreenTest, DeletingTheSecondOfThreeChoosesTheFirst) {
    SetProfiles({{"ANNA", 1}, {"BEN", 4}, {"CLEO", 7}});
    ClickRow(1);
    ASSERT_EQ(CurrentProfile, 1);
    ClickDelete();
    EXPECT_EQ(ProfileCount, 2);
    EXPECT_STREQ(ProfileTable[0].name, "ANNA");
    EXPECT_STREQ(ProfileTable[1].name, "CLEO");
    EXPECT_EQ(ProfileTable[1].reachedLevel, 7);
    EXPECT_EQ(ProfileTable[2].name[0], '\0');
    EXPECT_EQ(CurrentProfile, 0);
    EXPECT_EQ(SavedNames(), "ANNA,CLEO,");
}

// Deleting row 0 leaves no profile chosen (-1), and OK then refuses to leave the screen.
TEST_F(ProfileScreenTest, DeletingTheFirstLeavesNoneChosenAndOkAsksForOne) {
    SetProfiles({{"ANNA", 1}, {"BEN", 1}});
    ClickRow(0);
    ClickDelete();
    EXPECT_EQ(ProfileCount, 1);
    EXPECT_STREQ(ProfileTable[0].name, "BEN");
    EXPECT_EQ(CurrentProfile, -1);

    // Delete without a chosen profile does nothing.
    ClickDelete();
    EXPECT_EQ(ProfileCount, 1);

    ClickOk();
    EXPECT_EQ(GameState, ProfileSelect);
    EXPECT_EQ(MessageLine(80), "SELECT A PLAYER PROFILE AND CLICK OK");
    // The first MessageLine rendered frame 1 and this loop renders frames 2 to 120, so the next
    // call draws frame 121, by which time the message is gone.
    for (int frame = 2; frame <= 120; ++frame) RenderFrame();
    EXPECT_EQ(MessageLine(80), "");  // 120 frames, then gone

    ClickRow(0);
    ClickOk();
    EXPECT_EQ(GameState, MainMenu);
    EXPECT_EQ(MenuPage, MainItems);
}

// Eight profiles is the limit for New. Once a slot is freed, New opens name entry and clears the
// name left from before ("OLD").
TEST_F(ProfileScreenTest, EightProfilesRefuseNewUntilOneIsDeleted) {
    SetProfiles({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}, {"H", 1}});
    std::strcpy(NewProfileName, "OLD");
    ClickNew();
    EXPECT_EQ(GameState, ProfileSelect);
    EXPECT_EQ(MessageLine(10), " MAX PROFILES REACHED,DELETE TO ADD NEW");
    ClickRow(7);
    ClickDelete();
    EXPECT_EQ(ProfileCount, 7);
    ClickNew();
    EXPECT_EQ(GameState, ProfileNameEntry);
    EXPECT_STREQ(NewProfileName, "");
}

TEST_F(ProfileScreenTest, ANewProfileIsAddedAtTheEndAndNotChosen) {
    SetProfiles({{"ANNA", 5}});
    ClickRow(0);
    ClickNew();
    ASSERT_EQ(GameState, ProfileNameEntry);

    // No name yet: OK does nothing, and there is no other way out.
    ClickNew();
    Click(650, 315);
    Click(650, 415);
    EXPECT_EQ(GameState, ProfileNameEntry);
    EXPECT_EQ(ProfileCount, 1);

    // An empty turn after each letter releases it, so every letter is a fresh press.
    for (int key : {DIK_Z, DIK_E, DIK_D}) {
        TypeTurn({key});
        TypeTurn({});
    }
    EXPECT_STREQ(NewProfileName, "ZED");
    // x 599 is one pixel left of the button's edge at 600.
    Click(599, 365);  // beside the button
    EXPECT_EQ(GameState, ProfileNameEntry);
    ClickNew();
    EXPECT_EQ(GameState, ProfileSelect);
    EXPECT_EQ(ProfileCount, 2);
    EXPECT_STREQ(ProfileTable[1].name, "ZED");
    // A new profile starts at level 1 with reserved 0 and is appended at the end; the choice stays
    // on row 0.
    EXPECT_EQ(ProfileTable[1].reachedLevel, 1);
    EXPECT_EQ(ProfileTable[1].reserved, 0);
    EXPECT_EQ(CurrentProfile, 0);
    EXPECT_EQ(SavedNames(), "ANNA,ZED,");
}

TEST_F(ProfileScreenTest, NameKeysTypeOncePerPressInKeyOrder) {
    GameState = ProfileNameEntry;
    NewProfileName[0] = '\0';
    // LastTypedChar and BackspaceLatch are reset so the first turn counts as a fresh press.
    LastTypedChar = ' ';
    BackspaceLatch = false;
    const struct {
        std::initializer_list<int> keys;
        const char* name;
    } turns[] = {
        {{DIK_A}, "A"},
        {{DIK_A}, "A"},  // held
        {{}, "A"},
        {{DIK_A}, "AA"},  // pressed again after a release
        {{DIK_B}, "AAB"},
        {{DIK_A, DIK_B}, "AABA"},  // together: the first in key order only
        {{DIK_A, DIK_B}, "AABA"},
        {{DIK_BACK}, "AAB"},
        {{DIK_BACK}, "AAB"},  // Backspace held removes one
        {{}, "AAB"},
        {{DIK_BACK}, "AA"},
        {{DIK_1, DIK_0}, "AA0"},  // letters, then 0 to 9
        {{DIK_9}, "AA09"},
        {{DIK_Q, DIK_BACK}, "AA09"},  // a key and Backspace in one turn: typed, then removed
    };
    for (const auto& t : turns) {
        TypeTurn(t.keys);
        EXPECT_STREQ(NewProfileName, t.name);
    }

    // Keys count only while input is ready.
    TypeTurn({});
    InputReady = false;
    TypeTurn({DIK_C});
    EXPECT_STREQ(NewProfileName, "AA09");
    InputReady = true;
}

TEST_F(ProfileScreenTest, ANameTakesTwelveCharacters) {
    GameState = ProfileNameEntry;
    NewProfileName[0] = '\0';
    const int keys[13] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G,
                          DIK_H, DIK_I, DIK_J, DIK_K, DIK_L, DIK_M};
    // Each turn holds a different key, so each is a new press; the thirteenth finds the
    // 12-character name full.
    for (int key : keys) TypeTurn({key});
    EXPECT_STREQ(NewProfileName, "ABCDEFGHIJKL");
    TypeTurn({DIK_BACK});
    EXPECT_STREQ(NewProfileName, "ABCDEFGHIJK");
    TypeTurn({});
    TypeTurn({DIK_M});
    EXPECT_STREQ(NewProfileName, "ABCDEFGHIJKM");
}

TEST_F(ProfileScreenTest, TheListShowsRowsButtonsAndPointer) {
    SetProfiles({{"ANNA", 1}, {"BEN", 1}, {"CLEO", 1}});
    CurrentProfile = 1;
    MoveMouse(150, 340);  // on row 2
    // Rows are drawn from y 250 in steps of 40, and the chosen row uses the piece at x 300 to 600.
    // The mouse at y 340 is over the row at 330, so the pointer mark appears once, 50 pixels left
    // of the rows, at y 320.
    std::vector<DrawCall> draws = DrawsOf(DrawProfileScreen);
    const PlatformTexture* sheet = ScreenImages.profileScreen;
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{0, 0, 300, 50}, 50, 200));
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{0, 50, 300, 80}, 100, 250));
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{300, 50, 600, 80}, 100, 290));  // the chosen one
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{0, 50, 300, 80}, 100, 330));
    EXPECT_EQ(TextAt(draws, 110, 337), "CLEO");
    EXPECT_TRUE(HasDrawAt(draws, ScreenImages.items, kPointerMark, 50, 320));
    EXPECT_EQ(CountDraws(draws, ScreenImages.items, kPointerMark), 1);
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{200, 100, 300, 130}, 600, 300));
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{0, 100, 100, 130}, 600, 350));
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{100, 100, 200, 130}, 600, 400));
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front().texture, ScreenImages.background);
    EXPECT_EQ(draws.back().texture, ScreenImages.items);  // the mouse pointer comes last
    EXPECT_TRUE(SameRect(draws.back().src, kCursor));

    // Button edges are inclusive: the corner (600, 400) already hovers Delete, whose highlighted
    // piece comes from y 150. No row is hovered, so no pointer mark is drawn.
    MoveMouse(600, 400);  // the Delete button's corner
    draws = DrawsOf(DrawProfileScreen);
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{100, 150, 200, 180}, 600, 400));
    EXPECT_EQ(CountDraws(draws, ScreenImages.items, kPointerMark), 0);
}

TEST_F(ProfileScreenTest, TheNameEntryShowsTheNameAndTheCaretAfterIt) {
    GameState = ProfileNameEntry;
    std::strcpy(NewProfileName, "ZED");
    CaretPhase = 0;
    MoveMouse(650, 365);
    const std::vector<DrawCall> draws = DrawsOf(DrawProfileScreen);
    const PlatformTexture* sheet = ScreenImages.profileScreen;
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{300, 100, 600, 250}, 250, 300));
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{0, 150, 100, 180}, 600, 350));
    EXPECT_EQ(TextAt(draws, 290, 340), "ZED");
    // The caret sits 17 pixels per character past the name's start: 290 + 17 * 3 for "ZED".
    EXPECT_TRUE(HasDrawAt(draws, sheet, Rect{0, 200, 12, 220}, 290 + 17 * 3, 340));
    // The caret runs through its ten frames and starts again, about every 49 frames.
    int highest = 0;
    int wraps = 0;
    float before = CaretPhase;
    // TruncInt takes the phase's whole part. Over 60 frames it climbs to 9 and wraps exactly once.
    for (int frame = 0; frame < 60; ++frame) {
        DrawProfileScreen();
        if (TruncInt(CaretPhase) > highest) highest = TruncInt(CaretPhase);
        if (CaretPhase < before) ++wraps;
        before = CaretPhase;
    }
    EXPECT_EQ(highest, 9);
    EXPECT_EQ(wraps, 1);
}

// Ten records load even though New stops at eight, so rows 9 and 10 must still fit and stay
// clickable.
TEST_F(ProfileScreenTest, TenProfilesFromAFileAreAllShownAndSelectable) {
    std::string bytes;
    for (int i = 0; i < 10; ++i) {
        PlayerProfile p;
        std::memset(&p, 0, sizeof p);
        std::snprintf(p.name, sizeof p.name, "PLAYER%d", i);
        p.reachedLevel = 1;
        bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    WriteFile(kProfilePath, bytes);
    ASSERT_EQ(LoadProfiles(), 10);

    const ScreenRect buttons[3] = {OkButtonRect, NewButtonRect, DeleteButtonRect};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const ScreenRect r = ProfileRowRect(i);
        // On screen, clear of the message line, the buttons and every other row.
        EXPECT_GE(r.left - 50, 0);
        EXPECT_LE(r.right, 800);
        EXPECT_LT(r.bottom, 570);
        for (const ScreenRect& b : buttons) {
            EXPECT_TRUE(Apart(r, b));
        }
        for (int j = 0; j < i; ++j) {
            EXPECT_TRUE(Apart(r, ProfileRowRect(j)));
        }
        ClickRow(i);
        EXPECT_EQ(CurrentProfile, i);
    }
    // The first eight keep their places in the column.
    EXPECT_EQ(ProfileRowRect(7).top, 530);
    EXPECT_EQ(ProfileRowRect(0).left, 100);

    MoveMouse(0, 0);
    const std::vector<DrawCall> draws = DrawsOf(DrawProfileScreen);
    const ScreenRect last = ProfileRowRect(9);
    // ClickRow(9) left the last row chosen, so it is drawn with the chosen piece. Its name sits 10
    // right and 7 down from the row's corner.
    EXPECT_TRUE(HasDrawAt(draws, ScreenImages.profileScreen, Rect{300, 50, 600, 80},
                          static_cast<float>(last.left), static_cast<float>(last.top)));
    EXPECT_EQ(TextAt(draws, last.left + 10.0f, last.top + 7.0f), "PLAYER9");
}

}  // namespace

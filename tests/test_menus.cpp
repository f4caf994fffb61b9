// The title screen, the main menu pages, the level choice, the story clicks and the
// new-high-score page.
#include <cstdio>
#include <cstring>
#include <string>

#include "ScreenTestSupport.h"
#include "assets/HighScores.h"
#include "shell/FrameDraw.h"
#include "shell/GameMain.h"
#include "shell/GameStates.h"
#include "shell/Menus.h"
#include "shell/ProfileScreen.h"
#include "state/Hero.h"

namespace {

// Source rectangle of the highlight in the items image, used for the main items, the level icons
// and the OK button.
const Rect kItemsHighlight = {700, 0, 750, 50};
// Source rectangle of the lock drawn over unreached levels.
const Rect kLock = {500, 450, 550, 500};
// Source rectangle of the tile the title screen draws 120 times every frame.
const Rect kTitleTile = {0, 300, 250, 320};

// Takes the colour's top byte as its alpha.
int Alpha(uint32_t colour) { return static_cast<int>(colour >> 24); }

class MenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // One profile that has reached level 3, selected; the level-choice checks below rely on
        // that 3.
        SetProfiles({{"anna", 3}});
        CurrentProfile = 0;
    }

    // One frame of the title: which splash it showed with which alpha, and the prompt's alpha
    // (-1 when it was not drawn).
    struct TitleFrame {
        // Each field stays -1 when its image was not drawn in the frame.
        int splash = -1;
        int alpha = -1;
        int promptAlpha = -1;
        int tiles = 0;
    };
    // Draws one title frame and reads its calls. The splash is whichever of the three splash
    // textures appears, and the prompt is the font draw at (200, 550).
    TitleFrame DrawTitleFrame() {
        const std::vector<DrawCall> draws = DrawsOf(DrawTitleScreen);
        TitleFrame f;
        for (const DrawCall& d : draws) {
            for (int i = 0; i < 3; ++i) {
                if (d.texture == ScreenImages.splash[i]) {
                    f.splash = i;
                    f.alpha = Alpha(d.colour);
                }
            }
            if (d.texture == ScreenImages.font && d.x == 200 && d.y == 550) {
                f.promptAlpha = Alpha(d.colour);
            }
        }
        f.tiles = CountDraws(draws, ScreenImages.items, kTitleTile);
        if (f.promptAlpha >= 0) {
            EXPECT_EQ(TextAt(draws, 200, 550), "CLICK MOUSE TO CONTINUE");
        }
        return f;
    }
};

// Splashes fade in 5 alpha per frame (frame 1 is 5, frame 51 is 255) and hand over at the bottom
// of their fade-out. From frame 578 the prompt rises and falls 10 per frame between 0 and 250, a
// 50-frame cycle, so frame 2000 sits 24 frames into a rise, at 240.
TEST_F(MenuTest, TheTitleFadesThroughThreeSplashesAndThenBlinksThePrompt) {
    const struct {
        int frame;
        int splash;
        int alpha;
        int promptAlpha;
    } expected[] = {
        {1, 0, 5, -1},     {51, 0, 255, -1},  {141, 0, 255, -1}, {272, 0, 50, -1},
        {273, 1, 45, -1},  {405, 1, 255, -1}, {536, 1, 50, -1},  {537, 2, 45, -1},
        {577, 2, 245, -1}, {578, 2, 250, 20}, {601, 2, 255, 250}, {602, 2, 255, 240},
        {626, 2, 255, 0},  {627, 2, 255, 10}, {2000, 2, 255, 240},
    };
    // Index of the next row to check; frames not in the table are drawn but only their tile count
    // is checked.
    std::size_t next = 0;
    for (int frame = 1; frame <= 2000; ++frame) {
        const TitleFrame f = DrawTitleFrame();
        EXPECT_EQ(f.tiles, 120);
        if (next < sizeof expected / sizeof expected[0] && expected[next].frame == frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(f.splash, expected[next].splash);
            EXPECT_EQ(f.alpha, expected[next].alpha);
            EXPECT_EQ(f.promptAlpha, expected[next].promptAlpha);
            ++next;
        }
    }
    // Every row was reached, so no expected frame was skipped.
    EXPECT_EQ(next, sizeof expected / sizeof expected[0]);
}

// Clicks at frames 100, 300 and 536, on the first two splashes, are lost. After frame 537 the
// title has cycled twice, and one click both leaves the title and chooses the profile row under
// it.
TEST_F(MenuTest, ATitleClickLeadsOnOnlyFromTheThirdSplashAndActsOnTheProfileScreen) {
    CurrentProfile = -1;
    const ScreenRect row = ProfileRowRect(0);
    for (int frame = 1; frame <= 537; ++frame) {
        DrawTitleScreen();
        if (frame == 100 || frame == 300 || frame == 536) {
            // First and second picture: the click is lost.
            Click(row.left + 5, row.top + 5);
            EXPECT_EQ(GameState, TitleScreen) << frame;
            EXPECT_EQ(CurrentProfile, -1) << frame;
        }
    }
    ASSERT_EQ(TitleCycles, 2);
    Click(row.left + 5, row.top + 5);
    EXPECT_EQ(GameState, ProfileSelect);
    EXPECT_EQ(CurrentProfile, 0);  // the same click chose the profile under it
}

// A point inside each of the six main-menu items; item 5, near the bottom left, leads to the
// profile screen.
struct ItemCase {
    int item;
    int x, y;
};
const ItemCase kItems[] = {
    {0, 300, 265}, {1, 300, 310}, {2, 300, 355}, {3, 300, 400}, {4, 300, 450}, {5, 100, 575},
};

// DrawMainMenu sets HoveredMenuItem from the mouse and draws the highlight 60 left of and 5 above
// the item. ClickHandler then acts on that hovered item even after the mouse has moved to (5, 5).
TEST_F(MenuTest, TheMainItemsPageHighlightsAndActsOnTheItemOfTheLastDrawnFrame) {
    WriteDefaultHighScores(kHighScorePath, "DEFAULT");
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.item);
        GameState = MainMenu;
        MenuPage = MainItems;
        QuitRequested = false;
        InputReady = true;
        Lives = 1;
        // The table is zeroed so that the high-score case can show it is read again from the file,
        // where index 9 holds 1000.
        std::memset(HighScoreTable, 0, sizeof HighScoreTable);

        MoveMouse(c.x, c.y);
        const std::vector<DrawCall> draws = DrawsOf(DrawMainMenu);
        EXPECT_EQ(HoveredMenuItem, c.item);
        const ScreenRect& r = MainMenuItems[c.item];
        EXPECT_TRUE(HasDrawAt(draws, ScreenImages.items, kItemsHighlight, r.left - 60.0f,
                              r.top - 5.0f));

        // The release lands somewhere else; the highlighted item is what counts.
        MoveMouse(5, 5);
        ClickHandler();
        switch (c.item) {
            case 0:
                EXPECT_EQ(MenuPage, LevelChoicePage);
                EXPECT_EQ(LevelChoiceSelection, 0);
                EXPECT_EQ(Lives, 4);  // a new game
                break;
            case 1:
                EXPECT_EQ(MenuPage, HelpPage);
                break;
            case 2:
                EXPECT_EQ(MenuPage, HighScorePage);
                EXPECT_EQ(HighScoreTable[9].score, 1000);  // read afresh
                break;
            case 3:
                EXPECT_EQ(MenuPage, CreditsPage);
                break;
            case 4:
                EXPECT_TRUE(QuitRequested);
                EXPECT_FALSE(InputReady);
                EXPECT_EQ(LastInputTick, Sys->Ticks());
                break;
            case 5:
                EXPECT_EQ(GameState, ProfileSelect);
                EXPECT_EQ(MenuPage, MainItems);
                break;
        }
        if (c.item != 5) {
            EXPECT_EQ(GameState, MainMenu);
        }
    }
    QuitRequested = false;

    // Nothing highlighted: a release on an item does nothing.
    GameState = MainMenu;
    MenuPage = MainItems;
    MoveMouse(600, 100);
    const std::vector<DrawCall> draws = DrawsOf(DrawMainMenu);
    EXPECT_EQ(HoveredMenuItem, -1);
    EXPECT_EQ(CountDraws(draws, ScreenImages.items, kItemsHighlight), 0);
    MoveMouse(300, 310);
    ClickHandler();
    EXPECT_EQ(MenuPage, MainItems);
    EXPECT_EQ(GameState, MainMenu);
}

// The name is drawn in capitals after "WELCOME ". A 127-character name is cut so the whole
// greeting fits 127 characters: 8 for "WELCOME " plus 119 letters.
TEST_F(MenuTest, TheGreetingIsDrawnInCapitals) {
    GameState = MainMenu;
    MenuPage = MainItems;
    std::strcpy(ProfileTable[0].name, "anna 2");
    const std::vector<DrawCall> draws = DrawsOf(DrawMainMenu);
    EXPECT_EQ(TextAt(draws, 230, 500), "WELCOME ANNA 2");

    // A name as long as the field fits the greeting's 127 characters.
    std::memset(ProfileTable[0].name, 'n', 127);
    ProfileTable[0].name[127] = '\0';
    EXPECT_EQ(TextAt(DrawsOf(DrawMainMenu), 230, 500), "WELCOME " + std::string(119, 'N'));
}

// A click at the screen's corner, outside any item, returns each information page to the main
// items; the stale HoveredMenuItem 1 plays no part.
TEST_F(MenuTest, InformationPagesGoBackOnAClickAnywhere) {
    for (int page : {HelpPage, HighScorePage, CreditsPage}) {
        SCOPED_TRACE(page);
        GameState = MainMenu;
        MenuPage = page;
        HoveredMenuItem = 1;
        Click(790, 10);
        EXPECT_EQ(MenuPage, MainItems);
    }
}

// Rank 0 is drawn at y 130 and rows are 40 apart, so rank 9 is at 490. Each digit is 15 pixels
// wide from x 500, and digit d's cell starts at x 15d. For 0000012345 the 1 is the sixth digit (x
// 575) and the 5 the tenth (x 635).
TEST_F(MenuTest, TheHighScorePageShowsTheTable) {
    WriteDefaultHighScores(kHighScorePath, "DEFAULT");
    InsertHighScore(kHighScorePath, 0, 12345, "ANNA");
    LoadHighScores(kHighScorePath, HighScoreTable);
    GameState = MainMenu;
    MenuPage = HighScorePage;
    const std::vector<DrawCall> draws = DrawsOf(DrawMainMenu);
    EXPECT_EQ(TextAt(draws, 160, 130), "ANNA");
    EXPECT_EQ(TextAt(draws, 160, 130 + 40 * 9), "DEFAULT");
    // The score in ten small digits: 0000012345.
    const Rect one = {15, 60, 30, 90};
    const Rect five = {75, 60, 90, 90};
    EXPECT_TRUE(HasDrawAt(draws, ScreenImages.items, one, 500 + 15 * 5, 124));
    EXPECT_TRUE(HasDrawAt(draws, ScreenImages.items, five, 500 + 15 * 9, 124));
}

// With level 3 reached, icons 0 to 2 are open and the 12 icons 3 to 14 are locked. Icons 0 and 1
// carry the finished mark, and the highlight and the marker are both drawn 20 pixels up and left
// of their icons.
TEST_F(MenuTest, TheLevelChoiceOffersTheReachedLevelsAndLocksTheRest) {
    GameState = MainMenu;
    MenuPage = LevelChoicePage;
    HoveredMenuItem = 0;
    LevelChoiceSelection = 0;
    MoveMouse(LevelIcons[1][0] + 10, LevelIcons[1][1] + 10);
    std::vector<DrawCall> draws = DrawsOf(DrawMainMenu);
    EXPECT_EQ(CountDraws(draws, ScreenImages.items, kLock), 12);
    // The two levels before the furthest open one carry the finished mark, no other.
    const Rect done = {525, 150, 575, 200};
    EXPECT_EQ(CountDraws(draws, ScreenImages.items, done), 2);
    EXPECT_TRUE(HasDrawAt(draws, ScreenImages.items, done, LevelIcons[1][0], LevelIcons[1][1]));
    for (int i = 3; i < 15; ++i) {
        const float x = static_cast<float>(LevelIcons[i][0]);
        const float y = static_cast<float>(LevelIcons[i][1]);
        EXPECT_TRUE(HasDrawAt(draws, ScreenImages.items, kLock, x, y));
    }
    // The highlight on the hovered level, the animated marker on the chosen one.
    EXPECT_TRUE(HasDrawAt(draws, ScreenImages.items, kItemsHighlight, LevelIcons[1][0] - 20.0f,
                          LevelIcons[1][1] - 20.0f));
    int markers = 0;
    for (const DrawCall& d : draws) {
        if (d.texture != TextureTable[30]) continue;
        ++markers;
        EXPECT_EQ(d.x, LevelIcons[0][0] - 20);
        EXPECT_EQ(d.y, LevelIcons[0][1] - 20);
    }
    EXPECT_EQ(markers, 1);

    // A hovered lock gets no highlight; a click on it selects nothing.
    MoveMouse(LevelIcons[7][0] + 10, LevelIcons[7][1] + 10);
    draws = DrawsOf(DrawMainMenu);
    EXPECT_EQ(CountDraws(draws, ScreenImages.items, kItemsHighlight), 0);
    Click(LevelIcons[7][0] + 10, LevelIcons[7][1] + 10);
    EXPECT_EQ(LevelChoiceSelection, 0);
    // A point at the icon's y plus 50 still selects it, so the bottom edge belongs to the icon.
    Click(LevelIcons[2][0], LevelIcons[2][1] + 50);  // the icon's edge counts
    EXPECT_EQ(LevelChoiceSelection, 2);
    EXPECT_EQ(GameState, MainMenu);  // selecting does not start

    // Go starts the chosen level, but not without lives or while a load is pending.
    Lives = 0;
    // Go, at (750, 575), starts level selection + 1, here 3, and sets the load pending. It does
    // nothing with no lives or while a load is already pending.
    Click(750, 575);
    EXPECT_EQ(GameState, MainMenu);
    Lives = 2;
    LevelLoadState = LoadPending;
    Click(750, 575);
    EXPECT_EQ(GameState, MainMenu);
    LevelLoadState = LoadIdle;
    Click(750, 575);
    EXPECT_EQ(GameState, Playing);
    EXPECT_EQ(CurrentLevel, 3);
    EXPECT_EQ(LevelLoadState, LoadPending);
}

// The marker advances 0.3 cell per frame through 10 cells laid out 5 to a row. Frame 4 gives 1.2,
// cell 1; frame 17 gives 5.1, cell 5, the start of the second row; frame 34 gives 10.2, which
// wraps to cell 0.
TEST_F(MenuTest, TheSelectionMarkerCyclesThroughItsTenCells) {
    GameState = MainMenu;
    MenuPage = LevelChoicePage;
    LevelChoiceSelection = 0;
    MoveMouse(0, 0);
    std::vector<Rect> cells;
    for (int frame = 0; frame < 40; ++frame) {
        for (const DrawCall& d : DrawsOf(DrawMainMenu)) {
            if (d.texture == TextureTable[30]) cells.push_back(d.src);
        }
    }
    ASSERT_EQ(cells.size(), 40u);
    // 0.3 of a cell per frame: cells 0, 0, 0, 0, 1, ...; cell 5 starts the second row.
    EXPECT_TRUE(SameRect(cells[0], Rect{0, 0, 50, 50}));
    EXPECT_TRUE(SameRect(cells[4], Rect{50, 0, 100, 50}));
    EXPECT_TRUE(SameRect(cells[17], Rect{0, 50, 50, 100}));
    EXPECT_TRUE(SameRect(cells[34], Rect{0, 0, 50, 50}));  // back to the first after 10.2
}

// Go on level 1 always opens the story, even though LastLoadedLevel is already 1. After 31 frames
// a picture's alpha is still below 254 and a click is lost; one more frame brings it to 255 and a
// click moves on. After two pictures, level 1 starts with the load pending. LoadIdle is restored
// so Go works on the second visit.
TEST_F(MenuTest, LevelOneAlwaysShowsTheTwoStoryPicturesFirst) {
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        GameState = MainMenu;
        MenuPage = LevelChoicePage;
        HoveredMenuItem = 0;
        LevelChoiceSelection = 0;
        CurrentLevel = 5;
        LastLoadedLevel = 1;
        Click(750, 575);
        ASSERT_EQ(GameState, Storyline);
        EXPECT_EQ(SequenceImage, 0);

        for (int picture = 0; picture < 2; ++picture) {
            // Clicks while the picture fades in are lost.
            for (int frame = 0; frame < 31; ++frame) DrawFrame();
            EXPECT_LT(SequenceAlpha, 254);
            Click(400, 300);
            EXPECT_EQ(SequenceImage, picture);
            EXPECT_EQ(GameState, Storyline);
            DrawFrame();
            EXPECT_EQ(SequenceAlpha, 255);
            Click(400, 300);
        }
        EXPECT_EQ(GameState, Playing);
        EXPECT_EQ(CurrentLevel, 1);
        EXPECT_EQ(LevelLoadState, LoadPending);
        LevelLoadState = LoadIdle;
    }
}

// A click at alpha 253 is lost; at 254 it moves from picture 2 to 3 with alpha 0. Clicks never
// leave Playing.
TEST_F(MenuTest, ClicksDuringTheEndSequenceStepThroughItsPictures) {
    GameState = Playing;
    GameCompleted = true;
    LevelCompleted = true;
    SequenceImage = 2;
    SequenceAlpha = 253;
    Click(10, 10);
    EXPECT_EQ(SequenceImage, 2);
    SequenceAlpha = 254;
    Click(10, 10);
    EXPECT_EQ(SequenceImage, 3);
    EXPECT_EQ(SequenceAlpha, 0);
    EXPECT_EQ(GameState, Playing);  // leaving is Return's
}

// The OK button covers 695 to 745 by 285 to 335, corners included, so the four points just outside
// change nothing and leave the file untouched. An empty name is stored as NONAME, other names in
// capitals. A score of 10001 takes rank 0 and pushes 10000 down to rank 1.
TEST_F(MenuTest, TheNewHighScoreOkStoresTheNameInCapitalsOrNoname) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"", "NONAME"}, {"anna", "ANNA"}, {"Bo 7", "BO 7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteDefaultHighScores(kHighScorePath, "DEFAULT");
        GameState = MainMenu;
        MenuPage = NewHighScorePage;
        HoveredMenuItem = 0;
        Score = 10001;
        std::strcpy(HighScoreName, c.typed);

        // Just beside the button: nothing happens.
        for (const auto& p : {std::make_pair(694, 300), std::make_pair(746, 300),
                              std::make_pair(720, 284), std::make_pair(720, 336)}) {
            Click(p.first, p.second);
            EXPECT_EQ(MenuPage, NewHighScorePage);
        }
        std::string file = ReadFile(kHighScorePath);
        HighScoreEntry first;
        // The file begins with its first entry laid out as a HighScoreEntry, so copying its first
        // bytes gives rank 0.
        std::memcpy(&first, file.data(), sizeof first);
        EXPECT_STREQ(first.name, "DEFAULT");

        MoveMouse(695, 285);
        const std::vector<DrawCall> draws = DrawsOf(DrawMainMenu);
        EXPECT_TRUE(HasDrawAt(draws, ScreenImages.items, kItemsHighlight, 695, 285));
        Click(695, 285);  // the corner is on the button
        EXPECT_EQ(MenuPage, HighScorePage);
        file = ReadFile(kHighScorePath);
        std::memcpy(&first, file.data(), sizeof first);
        EXPECT_STREQ(first.name, c.stored);
        EXPECT_EQ(first.score, 10001);
        EXPECT_STREQ(HighScoreTable[0].name, c.stored);
        EXPECT_EQ(HighScoreTable[1].score, 10000);
    }
}

// In none of these states does a click over a menu item change the state or the page.
TEST_F(MenuTest, ClicksOutsideTheMenuDoNothing) {
    for (int state : {Playing, Paused, LevelComplete, LevelReady, OfferPopup}) {
        SCOPED_TRACE(state);
        GameState = state;
        MenuPage = HelpPage;
        HoveredMenuItem = 1;
        Click(300, 310);
        EXPECT_EQ(GameState, state);
        EXPECT_EQ(MenuPage, HelpPage);
    }
}

}  // namespace

namespace {

// Splits on newlines, drops empty lines and keeps a last line that has no newline.
std::vector<std::string> TraceLines(const std::string& trace) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < trace.size()) {
        std::size_t end = trace.find('\n', at);
        if (end == std::string::npos) end = trace.size();
        if (end > at) lines.push_back(trace.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Reads the key's number from one trace line, truncated to int.
int Field(const std::string& line, const char* key) {
    return static_cast<int>(JsonNumber(line, key));
}

// The states a traced run went through, each change once: "GameState/MenuPage".
std::vector<std::string> StatesVisited(const std::string& trace) {
    std::vector<std::string> visited;
    for (const std::string& line : TraceLines(trace)) {
        const std::string state = std::to_string(Field(line, "GameState")) + "/" +
                                  std::to_string(Field(line, "MenuPage"));
        if (visited.empty() || visited.back() != state) visited.push_back(state);
    }
    return visited;
}

// The first traced frame whose `key` has `value`; -1 when none.
int FirstFrameWith(const std::string& trace, const char* key, int value) {
    // Lines are checked in trace order, so the earliest matching frame wins.
    for (const std::string& line : TraceLines(trace)) {
        if (Field(line, key) == value) return Field(line, "frame");
    }
    return -1;
}

// The click at 300 falls on an earlier splash and is lost, and the one at 545 leads on. A new
// profile ANNA is created and chosen, each information page is opened and closed, and the exit
// item ends the run at frame 627, long before 2000. The trace records every frame's state and
// page.
TEST(MenuRun, FromTheTitleThroughANewProfileAndTheMenuPagesToTheExit) {
    TempDir dir;
    MakeGameDir(dir.path);
    WriteFile(dir / "in.txt",
              "# The third title picture shows from frame 537 on; a click then leads on.\n"
              "300 click 200 260\n"
              "545 click 20 20\n"
              "# New, type ANNA (a release between the two Ns), OK\n"
              "550 click 650 365\n"
              "555 tap A\n557 tap N\n559 tap N\n561 tap A\n"
              "565 click 650 365\n"
              "# choose the new profile (second row) and go on\n"
              "570 click 200 300\n"
              "575 click 650 315\n"
              "# help, high scores, credits: point, click, click anywhere to go back\n"
              "580 move 300 310\n582 click 300 310\n590 click 400 300\n"
              "595 move 300 355\n597 click 300 355\n605 click 400 300\n"
              "610 move 300 400\n612 click 300 400\n620 click 400 300\n"
              "# the exit item\n"
              "625 move 300 450\n627 click 300 450\n");
    const GameRun run =
        RunGame(dir.path, {"--input", "in.txt", "--frames", "2000", "--trace", "trace.txt"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "frame"), 627);  // ended by the exit item
    EXPECT_EQ(JsonNumber(run.dump, "GameState"), MainMenu);
    EXPECT_EQ(JsonNumber(run.dump, "ProfileCount"), 2);
    EXPECT_EQ(JsonNumber(run.dump, "CurrentProfile"), 1);

    const std::vector<std::string> expected = {
        "7/0",                                            // title
        "5/0", "6/0", "5/0",                              // profiles, name entry, profiles
        "0/0", "0/1", "0/0", "0/2", "0/0", "0/3", "0/0",  // menu items and pages
    };
    const std::string trace = ReadFile(dir / "trace.txt");
    EXPECT_EQ(StatesVisited(trace), expected);
    // The profile screen appears in the very frame of the click that leads on.
    EXPECT_EQ(FirstFrameWith(trace, "GameState", ProfileSelect), 545);

    // The profile file holds two whole PlayerProfile records: "default" first, then ANNA at
    // reached level 1.
    const std::string profiles = ReadFile(dir / "data/profiles.dat");
    ASSERT_EQ(profiles.size(), 2 * sizeof(PlayerProfile));
    PlayerProfile p;
    std::memcpy(&p, profiles.data(), sizeof p);
    EXPECT_STREQ(p.name, "default");
    std::memcpy(&p, profiles.data() + sizeof p, sizeof p);
    EXPECT_STREQ(p.name, "ANNA");
    EXPECT_EQ(p.reachedLevel, 1);
}

}  // namespace

namespace {

// The profile name of 127 characters is cut to 51 for the high-score name. OK (hovered item 0)
// stores it in capitals. In the default table, descending by 1000 from 10000, 7777 enters at rank
// 3 and pushes 7000 down to rank 4.
TEST_F(MenuTest, AGameOverKeepsFiftyOneCharactersOfALongProfileName) {
    WriteDefaultHighScores(kHighScorePath, "DEFAULT");
    std::memset(ProfileTable[0].name, 'a', 127);
    ProfileTable[0].name[127] = '\0';
    CurrentProfile = 0;
    HoveredMenuItem = 0;
    GameState = Playing;
    Lives = 0;
    Score = 7777;
    GameOver();
    ASSERT_EQ(MenuPage, NewHighScorePage);
    EXPECT_EQ(std::string(HighScoreName), std::string(51, 'a'));
    Click(700, 300);
    EXPECT_EQ(MenuPage, HighScorePage);
    EXPECT_EQ(std::string(HighScoreTable[3].name), std::string(51, 'A'));
    EXPECT_EQ(HighScoreTable[3].score, 7777);
    EXPECT_EQ(HighScoreTable[4].score, 7000);
}

// Without a high-score file the rank search counts the default table, so that is the table the
// player is shown, and a score that enters it is stored with it.
TEST_F(MenuTest, WithoutAHighScoreFileTheDefaultTableIsShownAndEntered) {
    // Without the file, a score of 500 is below the default table's lowest entry of 1000. The game
    // over goes straight to the high-score page with the default table loaded and writes no file.
    // A later 10500 enters at rank 0 as ANNA; the old entries shift down one place, so rank 9
    // becomes 2000.
    std::remove(kHighScorePath);
    std::memset(HighScoreTable, 0, sizeof HighScoreTable);
    GameState = Playing;
    Lives = 0;
    Score = 500;
    GameOver();
    ASSERT_EQ(MenuPage, HighScorePage);
    EXPECT_STREQ(HighScoreTable[0].name, "DEFAULT");
    EXPECT_EQ(HighScoreTable[9].score, 1000);
    EXPECT_FALSE(PathExists(kHighScorePath));

    GameState = Playing;
    Score = 10500;
    GameOver();
    ASSERT_EQ(MenuPage, NewHighScorePage);
    HoveredMenuItem = 0;
    Click(700, 300);
    EXPECT_EQ(MenuPage, HighScorePage);
    EXPECT_STREQ(HighScoreTable[0].name, "ANNA");
    EXPECT_EQ(HighScoreTable[0].score, 10500);
    EXPECT_STREQ(HighScoreTable[1].name, "DEFAULT");
    EXPECT_EQ(HighScoreTable[9].score, 2000);
}

}  // namespace

// What a frame draws in each game state: the loading and story views, the level world in its
// painter's order, the pause and offer layers, the overlays, the fades, the timed message,
// the lost device and its rebuild, and the screenshot of a frame.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DrawingSupport.h"
#include "assets/TextureStore.h"
#include "core/Colour.h"
#include "platform/ImageDecode.h"
#include "platform/KeyCodes.h"
#include "shell/FrameDraw.h"
#include "shell/GameMain.h"
#include "shell/Hud.h"
#include "state/Hero.h"
#include "state/Input.h"

namespace {

// The full 800 x 600 screen, used as source and target of whole-screen pictures.
const Rect kWhole = {0, 0, 800, 600};

// Fixture for frames of a loaded level in play: texture 1 stands for the level's background, and
// the world is shown.
class FrameDrawTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        MakeTexture(1, 800, 600);  // the level's background picture
        GameState = Playing;
        LevelLoadState = LoadDone;
        WorldVisible = true;
    }

    // Only the draws of this single DrawFrame call are returned, since earlier ones are cleared
    // first.
    std::vector<DrawCall> Frame() {
        headless->ClearDraws();
        DrawFrame();
        return Draws();
    }

    // A 100 x 100 parallax piece of its own texture on `layer`, drawn at screen (x, y) with
    // the camera at 0.
    void AddParallax(int id, int layer, double x, double y) {
        // The entry is zeroed before use, so every field not set here starts at 0.
        ParallaxObject& p = ParallaxObjects[ParallaxObjectCount++];
        std::memset(&p, 0, sizeof p);
        p.TexId = id;
        p.frameRect = {0, 0, 100, 100};
        p.x = x;
        p.y = y;
        p.layer = layer;
    }

    void AddCovering(int id, double x, double y, int w, int h) {
        CoveringObject& c = CoveringObjects[CoveringObjectCount++];
        std::memset(&c, 0, sizeof c);
        c.TexId = id;
        c.frameRect = {0, 0, w, h};
        c.x = x;
        c.y = y;
    }
};

// A dimming tile is the 250 x 20 cell at (0, 300) of the items sheet drawn at half alpha.
bool IsDimmingTile(const DrawCall& d) {
    return d.texture == ScreenImages.items && d.src.left == 0 && d.src.top == 300 &&
           d.src.right == 250 && d.src.bottom == 320 && d.colour == 0x80FFFFFFu;
}

// The view draws the menu background, the text one glyph at a time from (50, 550), then the
// loading picture at (85, 170): text length plus two draws.
TEST_F(FrameDrawTest, LoadingViewShowsWhatIsGoingOn) {
    struct Case {
        int state;
        int load;
        const char* text;
    };
    const Case cases[] = {
        {LevelReady, LoadDone, "press return to continue"},
        {Playing, LoadPending, "please wait while loading"},
        {Paused, LoadPending, "please wait while loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameState = c.state;
        LevelLoadState = c.load;
        const std::vector<DrawCall> draws = Frame();
        const std::size_t length = std::strlen(c.text);
        ASSERT_EQ(draws.size(), length + 2);
        EXPECT_TRUE(SameDraw(draws.front(), {ScreenImages.background, kWhole, 0, 0, kOpaque}));
        for (std::size_t i = 0; i < length; ++i) {
            EXPECT_EQ(draws[1 + i].texture, ScreenImages.font);
            EXPECT_EQ(draws[1 + i].x, 50 + 17 * static_cast<float>(i));
            EXPECT_EQ(draws[1 + i].y, 550);
            EXPECT_EQ(draws[1 + i].colour, kOpaque);
        }
        // "P" and the space between the words.
        EXPECT_EQ(draws[1].src.left, 34);
        // P is glyph 15: column 2 gives left 34 and row 1 gives top 20.
        EXPECT_EQ(draws[1].src.top, 20);
        // The space's draw index is its character index plus one for the background draw.
        const std::size_t space = 1 + std::strchr(c.text, ' ') - c.text;
        EXPECT_EQ(draws[space].src.left, 170);
        EXPECT_EQ(draws[space].src.top, 40);
        EXPECT_TRUE(SameDraw(draws.back(), {ScreenImages.loadingScreen, kWhole, 85, 170, kOpaque}));
    }
}

// Without the loading picture not even the background or the text is drawn.
TEST_F(FrameDrawTest, LoadingViewWithoutItsPictureDrawsNothing) {
    Sys->ReleaseTexture(ScreenImages.loadingScreen);
    ScreenImages.loadingScreen = nullptr;
    GameState = LevelReady;
    EXPECT_TRUE(Frame().empty());
}

TEST_F(FrameDrawTest, DimmingLayerTilesTheScreen) {
    headless->ClearDraws();
    DrawDimmingLayer();
    // 250-wide tiles need four columns to cover 800 and 20-high tiles thirty rows for 600: 120
    // tiles, laid column by column.
    ASSERT_EQ(Draws().size(), 120u);
    int i = 0;
    for (int x = 0; x < 800; x += 250) {
        for (int y = 0; y < 600; y += 20) {
            EXPECT_TRUE(IsDimmingTile(Draws()[i]));
            EXPECT_EQ(Draws()[i].x, x);
            EXPECT_EQ(Draws()[i].y, y);
            ++i;
        }
    }
}

// Parallax layer 0 is drawn behind the hero and layer 6 in front of the coverings, whatever their
// places in the table.
TEST_F(FrameDrawTest, WorldIsDrawnInPaintersOrder) {
    MakeHeroSheets();
    MakeTexture(2800, 100, 100);
    MakeTexture(2801, 100, 100);
    MakeTexture(600, 50, 50);
    AddParallax(2801, 6, 300, 300);  // the front piece first in the table
    AddParallax(2800, 0, 100, 100);
    AddCovering(600, CameraX + 200, CameraY + 200, 50, 50);

    struct Case {
        int state;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {Playing, {"background", "behind", "hero", "covering", "front", "hud"}},
        {Paused, {"background", "behind", "hero", "covering", "front", "hud", "dimming", "pause"}},
        {OfferPopup,
         {"background", "behind", "hero", "covering", "front", "hud", "dimming", "offer"}},
        {LevelComplete, {"background", "behind", "hero", "covering", "front", "hud"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameState = c.state;
        PopupImage = 4;
        std::vector<std::string> order;
        // Each draw is named by its texture, dimming tiles before other items-sheet draws, which
        // count as the HUD; runs of one name collapse into one entry, so the list holds only the
        // order of the groups.
        for (const DrawCall& d : Frame()) {
            std::string kind;
            if (d.texture == TextureById(1)) {
                kind = "background";
            } else if (d.texture == TextureById(2800)) {
                kind = "behind";
            } else if (d.texture == TextureById(HeroTexture)) {
                kind = "hero";
            } else if (d.texture == TextureById(600)) {
                kind = "covering";
            } else if (d.texture == TextureById(2801)) {
                kind = "front";
            } else if (IsDimmingTile(d)) {
                kind = "dimming";
            } else if (d.texture == ScreenImages.items && d.src.top == 320) {
                kind = "pause";
                const Rect picture = {0, 320, 250, 400};
                EXPECT_TRUE(SameDraw(d, {ScreenImages.items, picture, 300, 260, kOpaque}));
            } else if (d.texture == ScreenImages.offer[4]) {
                kind = "offer";
            } else if (d.texture == ScreenImages.items || d.texture == ScreenImages.itemsAnim) {
                kind = "hud";
            } else {
                kind = "other";
            }
            if (order.empty() || order.back() != kind) order.push_back(kind);
        }
        EXPECT_EQ(order, c.order);
    }
}

// The hero frame moves on by 0.3 only while playing and not climbing, and any value of 20 or more
// goes back to 0 even when paused or climbing.
TEST_F(FrameDrawTest, HeroAnimationRunsOnlyInPlay) {
    struct Case {
        const char* name;
        int state;
        int motion;
        double before;
        double after;
    };
    const Case cases[] = {
        {"playing", Playing, Standing, 1.0, 1.3},
        {"climbing", Playing, Climbing, 1.0, 1.0},
        {"paused", Paused, Standing, 1.0, 1.0},
        {"offer", OfferPopup, Walking, 1.0, 1.0},
        {"wraps on reaching 20", Playing, Walking, 19.8, 0.0},
        {"wraps in any world frame", Paused, Standing, 20.5, 0.0},
        {"climbing wraps too", Playing, Climbing, 20.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState = c.state;
        HeroMotion = c.motion;
        HeroAnimFrame = c.before;
        Frame();
        EXPECT_NEAR(HeroAnimFrame, c.after, 1e-9);
    }
}

// The HUD frame advances 0.1 per frame and returns to 0 once it reaches 10.
TEST_F(FrameDrawTest, HudIconsAdvanceEveryWorldFrame) {
    HudAnimFrame = 9.85;
    Frame();
    EXPECT_NEAR(HudAnimFrame, 9.95, 1e-9);
    Frame();
    EXPECT_EQ(HudAnimFrame, 0.0);
}

// SpeedFrames counts down by one in each of these states, while InvincibleFrames at 0 is not taken
// below zero.
TEST_F(FrameDrawTest, PowerUpsRunDownInEveryState) {
    const int states[] = {TitleScreen, MainMenu, ProfileSelect, Playing, Paused, LevelReady,
                          Storyline};
    for (int state : states) {
        SCOPED_TRACE(state);
        GameState = state;
        SpeedFrames = 10;
        InvincibleFrames = 0;
        Frame();
        EXPECT_EQ(SpeedFrames, 9);
        EXPECT_EQ(InvincibleFrames, 0);
    }
}

TEST_F(FrameDrawTest, MainMenuEndsTheEndSequence) {
    GameState = MainMenu;
    GameCompleted = true;
    Frame();
    EXPECT_FALSE(GameCompleted);
}

// PopupSize grows 25 per frame up to 400. Up to 150 the picture shows as a 10-wide strip 2p high;
// from 150 on it is full height and 2(p - 150) wide. Each cut is centred on (400, 300): at p 25 a
// 10 x 50 cut at (395, 275).
TEST_F(FrameDrawTest, OfferPopupGrowsFromItsCentre) {
    GameState = OfferPopup;
    PopupImage = 7;
    PopupSize = 0;
    struct Step {
        int p;
        Rect src;
        float x;
        float y;
    };
    const Step checks[] = {
        {25, {245, 125, 255, 175}, 395, 275},
        {125, {245, 25, 255, 275}, 395, 175},
        {150, {250, 0, 250, 300}, 400, 150},  // zero pixels wide
        {375, {25, 0, 475, 300}, 175, 150},
        {400, {0, 0, 500, 300}, 150, 150},
    };
    std::size_t next = 0;
    for (int frame = 1; frame <= 17; ++frame) {
        const std::vector<DrawCall> draws = Frame();
        const int p = frame < 16 ? 25 * frame : 400;
        EXPECT_EQ(PopupSize, p);
        // 120 dimming tiles plus the picture, which comes last, right after a tile.
        ASSERT_GE(draws.size(), 121u);
        EXPECT_TRUE(IsDimmingTile(draws[draws.size() - 2]));
        // The steps are listed in the order PopupSize reaches them, and each is checked on the
        // frame it matches.
        if (next < std::size(checks) && checks[next].p == p) {
            const Step& s = checks[next++];
            EXPECT_TRUE(SameDraw(draws.back(), {ScreenImages.offer[7], s.src, s.x, s.y, kOpaque}))
                << "p = " << p;
        }
    }
    EXPECT_EQ(next, std::size(checks));
}

TEST_F(FrameDrawTest, OfferPopupWithAnUnknownPictureDrawsOnlyTheDimming) {
    GameState = OfferPopup;
    // For each of these numbers the frame ends on a dimming tile, so no offer picture follows it.
    for (int image : {-1, 10, 1000}) {
        PopupImage = image;
        const std::vector<DrawCall> draws = Frame();
        EXPECT_TRUE(IsDimmingTile(draws.back())) << image;
    }
}

// The steps shrink as alpha nears full: 25, 23, 20, 18 and 16 at the start, then single steps near
// the top.
TEST_F(FrameDrawTest, SequenceAlphaFadesInToFullInThirtyTwoSteps) {
    SequenceAlpha = 0;
    std::vector<int> values = {SequenceAlpha};
    while (SequenceAlpha != 255 && values.size() < 100) {
        SequenceFadeStep();
        values.push_back(SequenceAlpha);
    }
    ASSERT_EQ(values.size(), 33u);  // 32 steps
    const std::vector<int> head(values.begin(), values.begin() + 6);
    EXPECT_EQ(head, (std::vector<int>{0, 25, 48, 68, 86, 102}));
    const std::vector<int> tail(values.end() - 4, values.end());
    EXPECT_EQ(tail, (std::vector<int>{238, 239, 240, 255}));

    const struct {
        int from;
        int to;
    } steps[] = {{230, 232}, {240, 255}, {239, 240}, {255, 255}, {254, 255}};
    // 239 moves one step to 240, while 240 and above jump straight to 255, and 255 stays.
    for (const auto& s : steps) {
        SequenceAlpha = static_cast<uint8_t>(s.from);
        SequenceFadeStep();
        EXPECT_EQ(SequenceAlpha, s.to) << s.from;
    }
}

// The picture uses the alpha held before this frame's step: 25 is 0x19, and the step then moves it
// to 48.
TEST_F(FrameDrawTest, StoryPictureIsDrawnWithTheAlphaBeforeTheStep) {
    GameState = Storyline;
    LevelLoadState = LoadIdle;
    SequenceImage = 1;
    SequenceAlpha = 25;
    ExpectDraws(Frame(), {{ScreenImages.storyLine[1], kWhole, 0, 0, 0x19FFFFFFu}});
    EXPECT_EQ(SequenceAlpha, 48);
    SequenceImage = 2;  // past the story: nothing to show
    EXPECT_TRUE(Frame().empty());
}

// OverlayFade rises 5 per frame and stops at 225 on frame 45, the same frame that sets
// LevelLoadState to LoadIdle.
TEST_F(FrameDrawTest, DeathOverlayTakesFortyFiveFramesToFadeIn) {
    TimerActive = false;
    HeroAlive = 0;
    Lives = 2;
    TimeLeft = 100;
    for (int frame = 1; frame <= 46; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<DrawCall> draws = Frame();
        const int fade = frame < 45 ? 5 * frame : 225;
        EXPECT_EQ(OverlayFade, static_cast<float>(fade));
        EXPECT_EQ(LevelLoadState, frame < 45 ? LoadDone : LoadIdle);
        // The world goes on underneath.
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws.front().texture, TextureById(1));
        const std::vector<DrawCall> screen = DrawsOf(draws, ScreenImages.gameOver);
        ASSERT_EQ(screen.size(), 1u);
        EXPECT_EQ(screen[0].colour, FadeColour(fade));
    }
}

TEST_F(FrameDrawTest, LifeLostScreenShowsTheLivesLeft) {
    TimerActive = false;
    TimeLeft = 100;
    struct Case {
        int lives;
        const char* digits;
    };
    // Lives of 12345 show only their first four digits.
    const Case cases[] = {{3, "3"}, {12, "12"}, {12345, "1234"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        Lives = c.lives;
        // The fade steps before the overlay is drawn: 100 becomes 105, 0x69.
        OverlayFade = 100;
        const std::vector<DrawCall> draws = Frame();
        std::vector<ExpectedDraw> want = {{ScreenImages.gameOver, kWhole, 0, 0, 0x69FFFFFFu}};
        for (int i = 0; c.digits[i]; ++i) {
            want.push_back({ScreenImages.items, BigDigit(c.digits[i] - '0'),
                            590 + 50 * static_cast<float>(i), 465, 0x69FFFFFFu});
        }
        const std::vector<DrawCall> overlay(draws.end() - static_cast<long>(want.size()),
                                            draws.end());
        ExpectDraws(overlay, want);
    }
}

TEST_F(FrameDrawTest, GameOverAndTimeUpShowTheirCells) {
    TimerActive = false;
    struct Case {
        const char* name;
        int lives;
        int time;
        Rect cell;
    };
    // With no lives left the game-over cell shows even when the time is up; the time-up cell shows
    // only while lives remain.
    const Case cases[] = {
        {"game over", 0, 100, {500, 200, 800, 350}},
        {"game over with the time up", 0, 0, {500, 200, 800, 350}},
        {"time up", 2, 0, {560, 420, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lives = c.lives;
        TimeLeft = c.time;
        // 0 steps to 5 before drawing, hence the alpha 0x05.
        OverlayFade = 0;
        const std::vector<DrawCall> draws = Frame();
        ASSERT_GE(draws.size(), 2u);
        // The last two draws are the full background and one cell of the items sheet at (250,
        // 210).
        const std::vector<DrawCall> overlay(draws.end() - 2, draws.end());
        ExpectDraws(overlay, {{ScreenImages.background, kWhole, 0, 0, 0x05FFFFFFu},
                              {ScreenImages.items, c.cell, 250, 210, 0x05FFFFFFu}});
    }
}

TEST_F(FrameDrawTest, CompletedLevelFadesInItsPicture) {
    GameState = LevelComplete;
    LevelCompleted = true;
    // 40 steps to 45, which is 0x2D, and the world is drawn beneath the picture.
    OverlayFade = 40;
    const std::vector<DrawCall> draws = Frame();
    EXPECT_EQ(draws.front().texture, TextureById(1));
    const std::vector<DrawCall> picture = DrawsOf(draws, ScreenImages.levelComplete);
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_TRUE(SameDraw(picture[0], {ScreenImages.levelComplete, kWhole, 0, 0, 0x2DFFFFFFu}));
}

// Each frame draws exactly one picture: the end story's pictures by SequenceImage, then at 2 the
// game-complete picture, with the alpha stepping after the draw (0, then 25).
TEST_F(FrameDrawTest, EndSequenceReplacesTheWorld) {
    LevelCompleted = true;
    GameCompleted = true;
    SequenceImage = 0;
    SequenceAlpha = 0;
    ExpectDraws(Frame(), {{ScreenImages.storyEnd[0], kWhole, 0, 0, 0x00FFFFFFu}});
    EXPECT_EQ(SequenceAlpha, 25);
    SequenceImage = 1;
    SequenceAlpha = 255;
    ExpectDraws(Frame(), {{ScreenImages.storyEnd[1], kWhole, 0, 0, kOpaque}});
    SequenceImage = 2;
    ExpectDraws(Frame(), {{ScreenImages.gameComplete, kWhole, 0, 0, kOpaque}});
}

TEST_F(FrameDrawTest, TimedMessageShowsForItsFrames) {
    GameState = Storyline;  // a screen without text of its own
    LevelLoadState = LoadIdle;
    ShowTimedMessage(100, 200, "saved!", 2);
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(RenderFrame());
        const std::vector<DrawCall> glyphs = DrawsOf(headless->LastFrameDraws(), ScreenImages.font);
        if (frame <= 2) {
            ASSERT_EQ(glyphs.size(), 6u) << frame;
            // s is glyph 18; the sixth character, '!', draws the '?' glyph 38 at 100 + 5 * 17 =
            // 185.
            EXPECT_TRUE(SameDraw(glyphs[0], {ScreenImages.font, GlyphCell(18), 100, 200, kOpaque}));
            EXPECT_TRUE(SameDraw(glyphs[5], {ScreenImages.font, GlyphCell(38), 185, 200, kOpaque}));
        } else {
            EXPECT_TRUE(glyphs.empty());
        }
    }
    // At most 511 characters are kept.
    ShowTimedMessage(0, 0, std::string(600, 'a').c_str(), 1);
    ASSERT_TRUE(RenderFrame());
    EXPECT_EQ(DrawsOf(headless->LastFrameDraws(), ScreenImages.font).size(), 511u);
}

// Losing the device makes the frame report success with no draws, pauses play and the offer popup,
// and moves the clock 50000 microseconds on; other states stay as they were.
TEST_F(FrameDrawTest, LostDeviceSkipsTheFrameAndPausesPlay) {
    struct Case {
        int state;
        int after;
    };
    const Case cases[] = {{Playing, Paused}, {OfferPopup, Paused}, {LevelComplete, LevelComplete},
                          {MainMenu, MainMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameState = c.state;
        DeviceActive = true;
        headless->ClearDraws();
        headless->LoseDeviceOnce();
        const uint64_t before = headless->NowMicroseconds();
        EXPECT_TRUE(RenderFrame());
        EXPECT_EQ(GameState, c.after);
        EXPECT_FALSE(DeviceActive);
        EXPECT_TRUE(Draws().empty());
        EXPECT_EQ(headless->NowMicroseconds() - before, 50000u);

        // The next frame rebuilds the device and draws again.
        EXPECT_TRUE(RenderFrame());
        EXPECT_TRUE(DeviceActive);
        EXPECT_TRUE(headless->HasDevice());
        EXPECT_EQ(GameState, c.after);
    }
}

// ---- the device rebuild with the level's own pictures on disk ----

// A 24-bit BMP of w x h pixels of one colour.
std::string Bmp(int w, int h, uint32_t rgb) {
    // A 54-byte header (14 bytes of file header, 40 of info header) is followed by rows padded to
    // four bytes: 8 pixels take 24 bytes, 300 take 900.
    const int row = (w * 3 + 3) & ~3;
    const int size = 54 + row * h;
    std::string b(static_cast<std::size_t>(size), '\0');
    auto put32 = [&](int at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](int at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<uint32_t>(row * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            char* p = &b[static_cast<std::size_t>(54 + y * row + x * 3)];
            // Each pixel is written blue, green, red.
            p[0] = static_cast<char>(rgb & 0xFF);
            p[1] = static_cast<char>((rgb >> 8) & 0xFF);
            p[2] = static_cast<char>((rgb >> 16) & 0xFF);
        }
    }
    return b;
}

class RebuildTest : public GameTest {
protected:
    // Every screen picture, the two essential textures, the textures under the forest folder and
    // the level-1 loading picture are written as .vmg files holding BMP data; level 1 is then
    // marked as loaded with one platform on texture 500.
    void SetUp() override {
        GameTest::SetUp();
        const char* images[] = {"font", "items", "items_anim", "gameover", "levelcomplete",
                                "gamecomplete", "mainmenu_eng", "profilescreen", "credits",
                                "helpmenu", "highscores", "newhighscore", "invincible",
                                "screenanims", "screenanims2", "levelchoose", "backgnd_eng"};
        for (const char* name : images) {
            WriteFile(gameDir->path + "/data/images/" + name + ".vmg", Bmp(8, 8, 0x808080));
        }
        const std::string essentials = gameDir->path + "/data/textures/texessentials/";
        WriteFile(essentials + "tex00001.vmg", Bmp(8, 8, 0x000080));
        WriteFile(essentials + "tex00003.vmg", Bmp(300, 320, 0x00FF00));
        const std::string forest = gameDir->path + "/data/textures/forest/";
        WriteFile(forest + "bg.vmg", Bmp(8, 8, 0x008000));
        WriteFile(forest + "enemyweapon.vmg", Bmp(8, 8, 0x800000));
        WriteFile(forest + "levelobject/tex00500.vmg", Bmp(16, 16, 0xFFFF00));
        WriteFile(gameDir->path + "/data/textures/loadtex/level1e.vmg", Bmp(8, 8, 0x404040));

        LevelObjects[0] = MakePlatform(100, 2500, 16, 16, 500);
        LevelObjectCount = 1;
        CurrentLevel = LastLoadedLevel = 1;
        LevelLoadState = LoadDone;
        WorldVisible = true;
    }

    // Loads the pictures like start-up and the level start do; false while the texture store
    // cannot load files yet.
    bool LoadPictures() {
        LoadScreenImages();
        LoadLevelTextures(1);
        LoadLoadingScreen(1);
        // Textures 500 and 1 stand for the level's object and its background; without them the
        // rebuild tests skip.
        return TextureTable[500] != nullptr && TextureTable[1] != nullptr;
    }
};

// F6 through HandleGlobalKeys drops the device at once; the next RenderFrame rebuilds it and
// reloads the pictures, with texture 1 again coming from the forest folder.
TEST_F(RebuildTest, F6BringsTheLevelsPicturesBack) {
    if (!LoadPictures()) GTEST_SKIP() << "the texture store does not load files yet";
    struct Case {
        int state;
        int load;
    };
    const Case cases[] = {{Paused, LoadDone}, {Playing, LoadDone}, {LevelComplete, LoadIdle},
                          {LevelReady, LoadDone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        GameState = c.state;
        LevelLoadState = c.load;
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        KeyboardState[DIK_F6] = 0x80;
        bool acted = false;
        HandleGlobalKeys(acted);
        ASSERT_FALSE(DeviceActive);

        ASSERT_TRUE(RenderFrame());
        EXPECT_TRUE(DeviceActive);
        EXPECT_EQ(GameState, c.state);
        ASSERT_NE(TextureTable[500], nullptr);
        ASSERT_NE(TextureTable[1], nullptr);
        EXPECT_NE(TextureTable[1]->name.find("forest"), std::string::npos) << TextureTable[1]->name;
        EXPECT_NE(ScreenImages.items, nullptr);
        // In LevelReady the loading picture must be back; in the other states the frame begins
        // with the level's background.
        if (c.state == LevelReady) {
            EXPECT_NE(ScreenImages.loadingScreen, nullptr);
        } else {
            // The world is drawn again, over the theme's own background.
            ASSERT_FALSE(headless->LastFrameDraws().empty());
            EXPECT_EQ(headless->LastFrameDraws().front().texture, TextureTable[1]);
        }
    }
}

// The menus' pictures and the level's are never held at once: loading a level gives the menus'
// back, a menu page takes the level's, and the level started again from the menu gets its
// own back.
TEST_F(RebuildTest, MenuAndLevelPicturesTakeTurns) {
    if (!LoadPictures()) GTEST_SKIP() << "the texture store does not load files yet";
    // The level file is written so that StartLevel can read level 1 from disk.
    LevelFileBuilder().Add(MakePlatform(100, 2500, 16, 16, 500))
        .Write(gameDir->path + "/data/Levels/level1.dat");
    auto levelStart = [] {
        StartLevel(1);
        PendingLevelLoad();
    };
    levelStart();
    EXPECT_EQ(ScreenImages.mainMenu, nullptr);
    EXPECT_EQ(ScreenImages.levelChoice, nullptr);
    EXPECT_EQ(ScreenImages.highScores, nullptr);
    // What play draws stays.
    for (PlatformTexture* kept : {ScreenImages.items, ScreenImages.font, ScreenImages.gameOver,
                                  ScreenImages.levelComplete, ScreenImages.background}) {
        EXPECT_NE(kept, nullptr);
    }
    EXPECT_NE(TextureTable[500], nullptr);

    GameState = MainMenu;
    MenuPage = LevelChoicePage;
    ASSERT_TRUE(RenderFrame());
    EXPECT_NE(ScreenImages.mainMenu, nullptr);
    ASSERT_NE(ScreenImages.levelChoice, nullptr);
    EXPECT_EQ(headless->LastFrameDraws().front().texture, ScreenImages.levelChoice);
    // Showing the level map frees the level's texture 500.
    EXPECT_EQ(TextureTable[500], nullptr);

    levelStart();
    EXPECT_EQ(GameState, Playing);
    EXPECT_NE(TextureTable[500], nullptr);
    EXPECT_EQ(ScreenImages.levelChoice, nullptr);
    // No message box was shown along the way.
    EXPECT_TRUE(headless->MessageBoxes().empty());
}

// After a theme's last level the level map already points at the next level, of another
// theme; the pictures brought back are those of the level that was loaded.
TEST_F(RebuildTest, F6OnTheLevelMapAfterAThemesLastLevelKeepsThatTheme) {
    if (!LoadPictures()) GTEST_SKIP() << "the texture store does not load files yet";
    GameState = MainMenu;
    MenuPage = LevelChoicePage;
    LevelLoadState = LoadIdle;
    // CurrentLevel now differs from LastLoadedLevel, still 1 from SetUp, and the reloaded
    // background must come from level 1's folder.
    CurrentLevel = 6;
    std::memset(KeyboardState, 0, sizeof KeyboardState);
    KeyboardState[DIK_F6] = 0x80;
    bool acted = false;
    HandleGlobalKeys(acted);
    ASSERT_TRUE(RenderFrame());
    ASSERT_NE(TextureTable[500], nullptr);
    ASSERT_NE(TextureTable[1], nullptr);
    EXPECT_NE(TextureTable[1]->name.find("forest"), std::string::npos) << TextureTable[1]->name;
    EXPECT_TRUE(headless->MessageBoxes().empty());
}

// ---- screenshots ----

TEST_F(GameTest, ScreenshotShowsTheLayersInOrder) {
    // A rastering headless platform replaces the fixture's, so that the frame becomes pixels the
    // screenshot can save.
    HeadlessConfig config;
    config.raster = true;
    Sys = nullptr;
    headless = std::make_unique<HeadlessPlatform>(config);
    Sys = headless.get();
    ASSERT_TRUE(Sys->CreateDevice(false));

    // Colours are ARGB; each piece overlaps the one drawn before it, so each pixel check shows
    // which piece was drawn later.
    MakeTexture(1, 800, 600, 0xFF0000FFu);     // background: blue
    MakeTexture(2800, 300, 220, 0xFFFF0000u);  // layer 0: red, screen (100, 100)-(400, 320)
    MakeTexture(3, 300, 320, 0xFF00FF00u);     // hero standing: green, (370, 290)-(430, 370)
    MakeTexture(600, 100, 100, 0xFFFFFF00u);   // covering: yellow, (400, 300)-(500, 400)
    MakeTexture(2801, 100, 100, 0xFFFF00FFu);  // layer 6: magenta, (450, 350)-(550, 450)
    CameraX = 0;
    CameraY = 0;
    ParallaxObjectCount = 2;
    std::memset(ParallaxObjects, 0, 2 * sizeof(ParallaxObject));
    ParallaxObjects[0].TexId = 2801;
    ParallaxObjects[0].frameRect = {0, 0, 100, 100};
    ParallaxObjects[0].x = 450;
    ParallaxObjects[0].y = 350;
    ParallaxObjects[0].layer = 6;
    ParallaxObjects[1].TexId = 2800;
    ParallaxObjects[1].frameRect = {0, 0, 300, 220};
    ParallaxObjects[1].x = 100;
    ParallaxObjects[1].y = 100;
    ParallaxObjects[1].layer = 0;
    CoveringObjectCount = 1;
    std::memset(CoveringObjects, 0, sizeof(CoveringObject));
    CoveringObjects[0].TexId = 600;
    CoveringObjects[0].frameRect = {0, 0, 100, 100};
    CoveringObjects[0].x = 400;
    CoveringObjects[0].y = 300;
    GameState = Playing;
    LevelLoadState = LoadDone;
    WorldVisible = true;
    HeroScreenX = 370;
    HeroFeetY = 370;

    // The sample points lie in the overlaps: (420, 360) is in both hero and covering, (460, 380)
    // in covering and layer 6, and (550, 450) is the first pixel past layer 6.
    ASSERT_TRUE(RenderFrame());
    const std::string path = gameDir->path + "/shot.png";
    ASSERT_TRUE(headless->SaveScreenshot(path.c_str()));
    Image shot;
    ASSERT_TRUE(DecodeImageFile(path, shot));
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    auto pixel = [&](int x, int y) { return shot.argb[static_cast<std::size_t>(y) * 800 + x]; };
    const struct {
        int x;
        int y;
        uint32_t argb;
        const char* what;
    } checks[] = {
        {20, 20, 0xFF0000FFu, "background"},
        {799, 599, 0xFF0000FFu, "background corner"},
        {150, 150, 0xFFFF0000u, "layer 0"},
        {380, 300, 0xFF00FF00u, "hero over layer 0"},
        {420, 360, 0xFFFFFF00u, "covering over the hero"},
        {480, 320, 0xFFFFFF00u, "covering"},
        {460, 380, 0xFFFF00FFu, "layer 6 over the covering"},
        {540, 440, 0xFFFF00FFu, "layer 6"},
        {550, 450, 0xFF0000FFu, "just past layer 6"},
    };
    for (const auto& c : checks) {
        EXPECT_EQ(pixel(c.x, c.y), c.argb) << c.what << " at " << c.x << ", " << c.y;
    }
}

// Each --screenshot takes frame:file; a four-frame run writes both frame 3 and frame 1, while
// frame 3 of a two-frame run never comes.
TEST(HeadlessRun, ScreenshotOptionsWriteThePicturesOfTheirFrames) {
    TempDir dir;
    MakeGameDir(dir.path);
    const GameRun run = RunGame(dir.path, {"--frames", "4", "--screenshot", "3:shot.png",
                                           "--screenshot", "1:first.png"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"shot.png", "first.png"}) {
        Image shot;
        ASSERT_TRUE(DecodeImageFile(dir / name, shot)) << name << "\n" << run.output;
        EXPECT_EQ(shot.width, 800);
        EXPECT_EQ(shot.height, 600);
    }
    // A frame after the run ended is never written.
    const GameRun late = RunGame(dir.path, {"--frames", "2", "--screenshot", "3:late.png"});
    ASSERT_EQ(late.exitCode, 0) << late.output;
    EXPECT_FALSE(PathExists(dir / "late.png"));
}

}  // namespace

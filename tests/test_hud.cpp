// The head-up display: its twenty elements and the values that run towards their targets.
#include <cmath>
#include <cstdio>
#include <string>

#include "DrawingSupport.h"
#include "core/Colour.h"
#include "shell/Hud.h"
#include "state/Hero.h"

namespace {

// Every value starts settled: full energy on the 300-pixel scale, shown ammunition equal to Ammo,
// and score 0. Only the value a test changes then runs towards its target.
class HudTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The shown values are never reset by the game; start each test settled.
        Energy = MaxEnergy = 100;
        ShownEnergyWidth = 300;
        Ammo = ShownAmmo = 50;
        Score = ShownScore = 0;
        HudAnimFrame = 0;
    }

    // Draws one HUD frame on a cleared draw list and returns just that frame's draws.
    std::vector<DrawCall> Hud() {
        headless->ClearDraws();
        DrawHud();
        return Draws();
    }

    // The number drawn with small digits at row `y` from `x`, read back from the digit cells
    // (a gap in the digits reads as a space).
    static std::string NumberAt(const std::vector<DrawCall>& draws, float x, float y) {
        // Takes draws on row y whose source top is 60, the small-digit row, at or to the right of
        // x. Each digit's column is (d.x - x) / 15 and its digit is src.left / 15. For example, a
        // draw at 385 read from 340 lands in column 3, and src.left 75 reads as '5'. Draws are
        // assumed to run left to right.
        std::string text;
        for (const DrawCall& d : draws) {
            if (d.y != y || d.src.top != 60 || d.x < x) continue;
            const int at = static_cast<int>(d.x - x) / 15;
            while (static_cast<int>(text.size()) < at) text += ' ';
            text += static_cast<char>('0' + d.src.left / 15);
        }
        return text;
    }
};

TEST_F(HudTest, DrawsEveryElementInOrder) {
    Lives = 3;
    Score = ShownScore = 1234;
    AnyKeyHeld = true;
    SpeedFrames = SpeedFramesTotal = 600;
    InvincibleFrames = 150;
    InvincibleFramesTotal = 600;
    TimeLeft = 75;
    // HudAnimFrame 3.7 is truncated to 3, so icon sources start at 3 * 50 = 150.
    HudAnimFrame = 3.7;  // icon cell 3

    const PlatformTexture* items = ScreenImages.items;
    const PlatformTexture* anim = ScreenImages.itemsAnim;
    // Each character becomes a SmallDigit cell placed 15 pixels after the one before; spaces are
    // skipped, leaving a gap.
    auto digits = [&](std::vector<ExpectedDraw>& out, float x, float y, const char* text) {
        for (int i = 0; text[i]; ++i) {
            if (text[i] == ' ') continue;
            out.push_back({items, SmallDigit(text[i] - '0'), x + 15 * i, y, kOpaque});
        }
    };
    std::vector<ExpectedDraw> want = {
        {items, {375, 30, 675, 60}, 471, 40, kOpaque},    // 1 energy fill
        {items, {0, 0, 370, 60}, 400, 10, kOpaque},       // 2 energy frame
        {anim, {150, 100, 200, 150}, 458, 15, kOpaque},   // 3 energy icon
        {items, {0, 91, 160, 152}, 636, 515, kOpaque},    // 4 ammunition panel
        {anim, {150, 200, 200, 250}, 734, 524, kOpaque},  // 5 ammunition icon
    };
    digits(want, 660, 535, "50");                                 // 6 ammunition
    want.push_back({items, {160, 91, 280, 152}, 1, 515, kOpaque});  // 7 lives panel
    want.push_back({anim, {150, 50, 200, 100}, 10, 515, kOpaque});  // 8 lives icon
    digits(want, 70, 535, "03");                                  // 9 lives
    want.push_back({items, {280, 91, 520, 152}, 1, 10, kOpaque});   // 10 score panel
    want.push_back({anim, {150, 0, 200, 50}, 10, 20, kOpaque});     // 11 score icon
    want.push_back({anim, {150, 150, 200, 200}, 1, 60, kOpaque});   // 12 key icon
    digits(want, 70, 35, "0000001234");                           // 13 score
    want.push_back({items, {600, 120, 800, 140}, 600, 100, kOpaque});  // 14 speed fill
    want.push_back({items, {600, 100, 800, 120}, 600, 100, kOpaque});  // 15 speed frame
    want.push_back({items, {600, 80, 650, 100}, 600, 130, kOpaque});   // 16 invincibility fill
    want.push_back({items, {600, 60, 800, 80}, 600, 130, kOpaque});    // 17 invincibility frame
    want.push_back({items, {500, 350, 650, 410}, 300, 524, kOpaque});  // 18 time panel
    want.push_back({anim, {150, 250, 200, 300}, 300, 529, kOpaque});   // 19 clock icon
    // 75 seconds shows as "01 15": two digits of minutes, a gap, then two digits of seconds.
    digits(want, 340, 537, "01 15");                                 // 20 time
    ExpectDraws(Hud(), want);
}

// The key icon (animated source top 150) and both power-up bars (items source left 600) must be
// absent.
TEST_F(HudTest, OptionalElementsOnlyWhenTheirStateHolds) {
    AnyKeyHeld = false;
    SpeedFrames = 0;
    InvincibleFrames = 0;
    const std::vector<DrawCall> draws = Hud();
    for (const DrawCall& d : draws) {
        EXPECT_FALSE(d.texture == ScreenImages.itemsAnim && d.src.top == 150) << "key icon";
        EXPECT_FALSE(d.texture == ScreenImages.items && d.src.left == 600) << "power-up bar";
    }
}

TEST_F(HudTest, PowerUpBarsEmptyFromTheRight) {
    struct Case {
        int left;
        int total;
        int fillRight;
    };
    // The fill's right edge is 600 + 200 * left / total, truncated. For example, 300 of 600 gives
    // 700, 1 of 600 gives 600, and 599 of 600 gives 799. The two frames always end at 800.
    const Case cases[] = {{600, 600, 800}, {300, 600, 700}, {1, 600, 600}, {599, 600, 799}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        SpeedFrames = InvincibleFrames = c.left;
        SpeedFramesTotal = InvincibleFramesTotal = c.total;
        const std::vector<DrawCall> bars = DrawsOf(Hud(), ScreenImages.items);
        int found = 0;
        for (const DrawCall& d : bars) {
            if (d.src.left != 600) continue;
            ++found;
            const bool fill = d.src.top == 120 || d.src.top == 80;
            EXPECT_EQ(d.src.right, fill ? c.fillRight : 800) << "top " << d.src.top;
        }
        // Two fills and two frames are expected on each case.
        EXPECT_EQ(found, 4);
    }
}

// With a total of zero the fill is drawn full, at 800.
TEST_F(HudTest, PowerUpWithoutATotalShowsAFullBar) {
    SpeedFrames = 5;
    SpeedFramesTotal = 0;
    const std::vector<DrawCall> draws = Hud();
    bool fill = false;
    for (const DrawCall& d : draws) {
        if (d.src.left == 600 && d.src.top == 120) {
            fill = true;
            EXPECT_EQ(d.src.right, 800);
        }
    }
    EXPECT_TRUE(fill);
}

TEST_F(HudTest, TimeIsMinutesAndSeconds) {
    const struct {
        int seconds;
        const char* shown;
    } cases[] = {{75, "01 15"}, {300, "05 00"}, {0, "00 00"}, {59, "00 59"}, {3600, "60 00"}};
    for (const auto& c : cases) {
        TimeLeft = c.seconds;
        EXPECT_EQ(NumberAt(Hud(), 340, 537), c.shown) << c.seconds;
    }
}

TEST_F(HudTest, ScoreRunsUpInQuarters) {
    Score = 1000;
    // Each frame closes a quarter of the gap, truncated, and snaps once the gap is 4 or less. For
    // example, 0 to 250, then 250 + 750 / 4 = 437, then 577. At the end, 995 moves to 996 on a gap
    // of 5, and 996 snaps to 1000 on a gap of 4.
    const int expected[] = {250, 437, 577, 682, 761, 820, 865, 898, 923, 942, 956,
                            967, 975, 981, 985, 988, 991, 993, 994, 995, 996, 1000};
    for (int want : expected) {
        char text[16];
        std::snprintf(text, sizeof text, "%010d", want);
        EXPECT_EQ(NumberAt(Hud(), 70, 35), text);
    }
    EXPECT_EQ(NumberAt(Hud(), 70, 35), "0000001000");
    // Running down after a new game works the same way.
    Score = 0;
    Hud();
    // Running down: 1000 - 1000 / 4 = 750.
    EXPECT_EQ(ShownScore, 750);
}

TEST_F(HudTest, AmmunitionSnapsWithinFour) {
    const struct {
        int shown;
        int ammo;
        int next;
    } cases[] = {{46, 50, 50}, {54, 50, 50}, {45, 50, 46}, {55, 50, 54}, {0, 50, 12}, {50, 0, 38}};
    for (const auto& c : cases) {
        ShownAmmo = c.shown;
        Ammo = c.ammo;
        const std::vector<DrawCall> draws = Hud();
        EXPECT_EQ(ShownAmmo, c.next) << c.shown << " towards " << c.ammo;
        EXPECT_EQ(NumberAt(draws, 660, 535), std::to_string(c.next));
    }
}

TEST_F(HudTest, EnergyBarGlidesOverBigChanges) {
    auto fillRight = [&]() {
        for (const DrawCall& d : Hud()) {
            if (d.texture == ScreenImages.items && d.src.left == 375) return d.src.right;
        }
        return -1;
    };
    // 2 units of the 300-pixel scale show at once.
    Energy = 99.4f;
    // The target width is 300 * 99.4 / 100 = 298.2. That is within 3 pixels of 300, so it is taken
    // at once, and the drawn fill is truncated to 298.
    EXPECT_EQ(fillRight(), 375 + 298);
    EXPECT_FLOAT_EQ(ShownEnergyWidth, 298.2f);
    // From 300 to 150: an eighth of the gap per frame until within 3 pixels.
    ShownEnergyWidth = 300;
    Energy = 50;
    // A gap of 150 moves by 150 / 8 = 18.75, to 281.25, and the fill is drawn at 281.
    EXPECT_EQ(fillRight(), 375 + 281);
    EXPECT_FLOAT_EQ(ShownEnergyWidth, 281.25f);
    // The gap shrinks by 7/8 a frame: below 3 pixels after 30 frames, on target in the 31st.
    int frames = 1;
    float last = ShownEnergyWidth;
    while (ShownEnergyWidth != 150.0f && frames < 100) {
        fillRight();
        EXPECT_LT(ShownEnergyWidth, last);
        EXPECT_GE(ShownEnergyWidth, 150.0f);
        last = ShownEnergyWidth;
        ++frames;
    }
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(fillRight(), 375 + 150);
}

TEST_F(HudTest, ZeroMaximumEnergyDoesNotBreakTheBar) {
    // With a zero maximum the shown width must not become NaN, and later frames must still settle
    // at the full 300.
    MaxEnergy = 0;
    Energy = 0;
    Hud();
    EXPECT_FALSE(std::isnan(ShownEnergyWidth));
    MaxEnergy = 100;
    Energy = 100;
    for (int i = 0; i < 40; ++i) Hud();
    EXPECT_FLOAT_EQ(ShownEnergyWidth, 300.0f);
}

TEST_F(HudTest, IconsFollowTheAnimationCounter) {
    for (int n = 0; n < 10; ++n) {
        // n + 0.95 is truncated to n, so each icon's source starts at 50 * n and is 50 wide.
        HudAnimFrame = n + 0.95;
        for (const DrawCall& d : DrawsOf(Hud(), ScreenImages.itemsAnim)) {
            EXPECT_EQ(d.src.left, 50 * n);
            EXPECT_EQ(d.src.right - d.src.left, 50);
        }
    }
}

}  // namespace

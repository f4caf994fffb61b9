// The hero's sheet and cell by state, the throwing move, the blink, the shield and idling.
#include <cstring>
#include <memory>

#include "DrawingSupport.h"
#include "core/Colour.h"
#include "state/Hero.h"
#include "world/HeroDraw.h"

namespace {

// Each test starts from the base drawing set-up, and MakeHeroSheets runs after it, so the hero
// sheets are in place before any DrawHero call a test makes.
class HeroDrawTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        MakeHeroSheets();
    }

    // The hero's own draw call of the last DrawHero.
    DrawCall HeroCall() const {
        // Returns the first draw whose texture is the one HeroTexture names, which skips shield
        // and other draws. With no match it records a non-fatal failure and returns an empty
        // DrawCall so the test can go on.
        for (const DrawCall& d : Draws()) {
            if (d.texture == TextureById(HeroTexture)) return d;
        }
        ADD_FAILURE() << "the hero was not drawn";
        return DrawCall{};
    }
};

// Hero sheets are read as a grid five cells wide, each cell 60 by 80 pixels, with cell n at column
// n % 5 and row n / 5. For example, n = 7 gives column 2, row 1, so the cell is {120, 80, 180,
// 160}.
Rect HeroCell(int n) { return {60 * (n % 5), 80 * (n / 5), 60 * (n % 5) + 60, 80 * (n / 5) + 80}; }
// The shield sheet is expected to use the same grid as the hero sheets.
Rect ShieldCell(int n) { return HeroCell(n); }

// One row of hero state in, and the sheet id and cell DrawHero must pick out. By the case names,
// alive 0 is dead, facing 1 is left and 2 is right, and frame is the animation counter passed to
// DrawHero.
struct SheetCase {
    const char* name;
    int alive;
    int motion;
    int facing;
    int unsupported;
    bool idle;
    int duck;
    int action;
    int fire;  // -1: FireHeld clear; else FireHeld set with this FireLevel
    int frame;
    int sheet;
    int cell;
};

TEST_F(HeroDrawTest, SheetAndCellByState) {
    // The rows pin down the expected choice case by case. For example, walking left at counter 13
    // expects cell 3, and walking right at counter 4 expects cell 14, both on sheet 2. Leaving a
    // ledge moves the same walk to sheet 7 at cell 4. Dead rows all expect sheet 8, whatever the
    // motion or the throw state.
    const SheetCase cases[] = {
        {"dead facing left", 0, Walking, 1, 0, false, 0, 0, -1, 13, 8, 3},
        {"dead facing right, ducking and throwing", 0, Ducking, 2, 0, false, 3, 0, 2, 3, 8, 13},
        {"dead in the air keeps its counter", 0, Airborne, 2, 1, false, 0, 0, -1, 17, 8, 27},
        {"walking left", 1, Walking, 1, 0, false, 0, 0, -1, 13, 2, 3},
        {"walking right", 1, Walking, 2, 0, false, 0, 0, -1, 4, 2, 14},
        {"walking off a ledge", 1, Walking, 2, 1, false, 0, 0, -1, 4, 7, 4},
        {"standing right", 1, Standing, 2, 0, false, 0, 0, -1, 9, 3, 19},
        {"standing unsupported", 1, Standing, 1, 1, false, 0, 0, -1, 9, 7, 9},
        {"idle", 1, Standing, 2, 0, true, 0, 0, -1, 16, 22, 6},
        {"airborne left", 1, Airborne, 1, 0, false, 0, 0, -1, 17, 4, 17},
        {"airborne right, unsupported", 1, Airborne, 2, 1, false, 0, 0, -1, 17, 5, 17},
        {"ducking motion, no duck level", 1, Ducking, 1, 0, false, 0, 0, -1, 2, 2, 2},
        {"ducking motion, unsupported", 1, Ducking, 1, 1, false, 0, 0, -1, 2, 7, 2},
        {"ducked right", 1, Ducking, 2, 0, false, 3, 0, -1, 7, 6, 13},
        {"ducked left", 1, Ducking, 1, 0, false, 4, 0, -1, 7, 6, 4},
        {"action right", 1, Standing, 2, 0, false, 0, 2, -1, 7, 9, 7},
        {"action left over ducking", 1, Ducking, 1, 0, false, 2, 3, -1, 7, 9, 3},
        {"throwing left", 1, Standing, 1, 0, false, 0, 0, 1, 7, 10, 1},
        {"throwing right in the air", 1, Airborne, 2, 0, false, 0, 0, 4, 17, 10, 9},
        {"ducking and throwing", 1, Ducking, 2, 0, false, 4, 0, 2, 7, 11, 7},
        {"climbing", 1, Climbing, 2, 0, false, 0, 0, -1, 13, 12, 3},
        {"throwing while climbing", 1, Climbing, 2, 1, false, 0, 0, 2, 13, 12, 7},
    };
    // Every hero global that feeds DrawHero is set on each row, so no state leaks between rows.
    // IdleAnimation is fixed at 2 so the idle row is deterministic. Ammo is zero so no throwing
    // row spends ammunition.
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeroAlive = c.alive;
        HeroMotion = c.motion;
        HeroFacing = c.facing;
        HeroUnsupported = c.unsupported;
        HeroIdle = c.idle;
        IdleAnimation = 2;
        DuckLevel = c.duck;
        ActionLevel = c.action;
        FireHeld = c.fire >= 0;
        // A fire value of -1 maps to FireHeld clear with FireLevel 0.
        FireLevel = c.fire >= 0 ? c.fire : 0;
        Ammo = 0;
        // The recorded draws are cleared first, so ExpectDraws sees only the draws of this one
        // call.
        headless->ClearDraws();
        DrawHero(370, 370, c.frame);
        // DrawHero leaves its choice in HeroTexture and HeroFrameRect, and these are checked as
        // well as the draw itself.
        EXPECT_EQ(HeroTexture, c.sheet);
        const Rect cell = HeroCell(c.cell);
        EXPECT_EQ(HeroFrameRect.left, cell.left);
        EXPECT_EQ(HeroFrameRect.top, cell.top);
        EXPECT_EQ(HeroFrameRect.right, cell.right);
        EXPECT_EQ(HeroFrameRect.bottom, cell.bottom);
        // Exactly one opaque draw is expected, placed 80 pixels, one cell height, above the y
        // passed in: 370 - 80 = 290.
        ExpectDraws(Draws(), {{TextureById(c.sheet), cell, 370, 290, kOpaque}});
    }
}

// A rising speed (-4) and zero speed both give phase 1, and a falling speed (0.5) gives phase 2.
// The last check relies on phase 2 being left over from the call before it.
TEST_F(HeroDrawTest, AirborneSetsTheJumpPhase) {
    HeroMotion = Airborne;
    HeroVelocityY = -4;
    DrawHero(370, 370, 0);
    EXPECT_EQ(JumpPhase, 1);
    HeroVelocityY = 0;
    DrawHero(370, 370, 0);
    EXPECT_EQ(JumpPhase, 1);
    HeroVelocityY = 0.5;
    DrawHero(370, 370, 0);
    EXPECT_EQ(JumpPhase, 2);
    // Other states leave it alone.
    HeroMotion = Standing;
    HeroVelocityY = -4;
    DrawHero(370, 370, 0);
    EXPECT_EQ(JumpPhase, 2);
}

// Level 2 steps to 3 without spending anything. Level 3 steps to 4 and spends one shot only when
// there is ammunition and no projectile is in flight. Level 4 stays where it is.
TEST_F(HeroDrawTest, ThrowingMoveLaunchesOnceAtLevelThree) {
    struct Case {
        const char* name;
        int fireLevel;
        int ammo;
        bool flying;
        int ammoAfter;
        int levelAfter;
    };
    const Case cases[] = {
        {"wind-up", 2, 5, false, 5, 3},
        {"launch", 3, 5, false, 4, 4},
        {"no ammunition", 3, 0, false, 0, 4},
        {"a projectile still flies", 3, 5, true, 5, 4},
        {"held at the end", 4, 5, false, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FireHeld = 1;
        FireLevel = c.fireLevel;
        Ammo = c.ammo;
        if (c.flying) {
            // A non-null Projectile is treated as a shot still in flight.
            Projectile = std::make_unique<ProjectileObject>();
        } else {
            Projectile.reset();
        }
        DrawHero(370, 370, 0);
        EXPECT_EQ(Ammo, c.ammoAfter);
        EXPECT_EQ(FireLevel, c.levelAfter);
    }
    // The global is cleared so the projectile does not outlive this test.
    Projectile.reset();
}

// At level 3 with ammunition a live hero would launch; a dead one must leave both the level and
// the ammunition as they were.
TEST_F(HeroDrawTest, DeadHeroDoesNotThrow) {
    HeroAlive = 0;
    FireHeld = 1;
    FireLevel = 3;
    Ammo = 5;
    DrawHero(370, 370, 0);
    EXPECT_EQ(Ammo, 5);
    EXPECT_EQ(FireLevel, 3);
}

// With HurtCooldown set, odd counters tint the hero 0xFFFF8080 and even ones draw it opaque.
TEST_F(HeroDrawTest, BlinksRedOnOddCellsOnly) {
    HurtCooldown = 1;
    HeroMotion = Walking;
    for (int frame = 0; frame < 20; ++frame) {
        headless->ClearDraws();
        DrawHero(370, 370, frame);
        EXPECT_EQ(HeroCall().colour, frame % 2 ? 0xFFFF8080u : kOpaque) << frame;
    }
    // The blink follows the drawn cell: a ducked hero at level 3 blinks whatever the counter.
    HeroMotion = Ducking;
    DuckLevel = 3;
    headless->ClearDraws();
    // Counter 4 is even, yet a tint is expected here, so the blink follows the parity of the
    // ducked cell that is drawn, not the counter.
    DrawHero(370, 370, 4);
    EXPECT_EQ(HeroCall().colour, 0xFFFF8080u);
    // A dead hero does not blink.
    DuckLevel = 0;
    HeroAlive = 0;
    headless->ClearDraws();
    // Counter 3 is odd, but a dead hero stays opaque.
    DrawHero(370, 370, 3);
    EXPECT_EQ(HeroCall().colour, kOpaque);
}

// The shield uses cell frame % 10 and is drawn before the hero when that cell is below 6, and
// after it otherwise. For example, counter 13 puts shield cell 3 behind the hero, and counter 17
// puts shield cell 7 in front.
TEST_F(HeroDrawTest, ShieldGoesBehindForCellsZeroToFiveAndInFrontAfter) {
    InvincibleFrames = 100;
    HeroMotion = Airborne;
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        headless->ClearDraws();
        DrawHero(100, 200, frame);
        const PlatformTexture* hero = TextureById(HeroTexture);
        const ExpectedDraw heroDraw = {hero, HeroCell(frame), 100, 120, kOpaque};
        const ExpectedDraw shield = {ScreenImages.invincible, ShieldCell(frame % 10), 100, 120,
                                     kOpaque};
        if (frame % 10 < 6) {
            ExpectDraws(Draws(), {shield, heroDraw});
        } else {
            ExpectDraws(Draws(), {heroDraw, shield});
        }
    }
}

// Front or back follows the shield's own cell, not the hero's. Hero cell 7 at counter 2 still has
// shield cell 2 behind it. Hero cell 11 (11 % 10 = 1) at counter 8 has shield cell 8 in front of
// it.
TEST_F(HeroDrawTest, ShieldKeepsItsOwnCellUnderOverrides) {
    InvincibleFrames = 100;
    HeroMotion = Standing;
    HeroFacing = 2;
    FireHeld = 1;
    FireLevel = 2;  // throwing cell 7, shield cell 2
    Ammo = 0;
    headless->ClearDraws();
    DrawHero(100, 200, 2);
    ExpectDraws(Draws(), {{ScreenImages.invincible, ShieldCell(2), 100, 120, kOpaque},
                          {TextureById(10), HeroCell(7), 100, 120, kOpaque}});

    FireHeld = 0;
    DuckLevel = 1;  // ducking cell 11, shield cell 8
    headless->ClearDraws();
    DrawHero(100, 200, 8);
    ExpectDraws(Draws(), {{TextureById(6), HeroCell(11), 100, 120, kOpaque},
                          {ScreenImages.invincible, ShieldCell(8), 100, 120, kOpaque}});
}

// On odd counters the hero blinks and no shield is drawn; on even counters exactly one shield draw
// is expected.
TEST_F(HeroDrawTest, BlinkingHidesTheShield) {
    InvincibleFrames = 100;
    HurtCooldown = 1;
    HeroMotion = Walking;
    for (int frame = 0; frame < 10; ++frame) {
        headless->ClearDraws();
        DrawHero(370, 370, frame);
        EXPECT_EQ(DrawsOf(Draws(), ScreenImages.invincible).size(), frame % 2 ? 0u : 1u) << frame;
    }
}

// The standing platform is zeroed so its springboard and climbable fields start clear. Still(n)
// stands for n frames in which the player does nothing.
class IdleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::memset(&platform_, 0, sizeof platform_);
        StandingPlatform = &platform_;
        HeroMotion = Standing;
    }
    void Still(int turns) {
        for (int i = 0; i < turns; ++i) CountIdle(false);
    }
    LevelObject platform_;
};

// After 300 still frames the hero is not yet idle and the step is 0.3. The next frame turns idle
// on with step 0.2 and picks an animation from 0 to 4, which then holds through frame 1000. Frame
// 1001 zeroes the count, and one frame later idling is off with the step back at 0.3.
TEST_F(IdleTest, StillHeroIdlesFromThe301stToThe1000thFrame) {
    Still(300);
    EXPECT_FALSE(HeroIdle);
    EXPECT_DOUBLE_EQ(HeroAnimStep, 0.3);
    Still(1);
    EXPECT_TRUE(HeroIdle);
    EXPECT_DOUBLE_EQ(HeroAnimStep, 0.2);
    EXPECT_GE(IdleAnimation, 0);
    EXPECT_LE(IdleAnimation, 4);
    const int chosen = IdleAnimation;
    Still(699);  // frame 1000
    EXPECT_TRUE(HeroIdle);
    EXPECT_EQ(IdleAnimation, chosen);
    Still(1);  // frame 1001 starts the count again
    EXPECT_EQ(IdleFrames, 0);
    Still(1);
    EXPECT_FALSE(HeroIdle);
    EXPECT_DOUBLE_EQ(HeroAnimStep, 0.3);
}

TEST_F(IdleTest, ActingEndsTheIdle) {
    Still(400);
    ASSERT_TRUE(HeroIdle);
    // A single acting frame ends idling at once and zeroes the count.
    CountIdle(true);
    EXPECT_EQ(IdleFrames, 0);
    EXPECT_FALSE(HeroIdle);
    EXPECT_DOUBLE_EQ(HeroAnimStep, 0.3);
}

// In each case the count stays at 350 and the idle state and step are unchanged over five frames,
// so these states neither advance nor reset the idle count.
TEST_F(IdleTest, CountStopsWhereTheHeroCannotRest) {
    struct Case {
        const char* name;
        int motion;
        bool platform;
        int springboard;
        int climbable;
        int hurt;
    };
    const Case cases[] = {
        {"springboard", Standing, true, 1, 0, 0}, {"ladder top", Standing, true, 0, 1, 0},
        {"hurt", Standing, true, 0, 0, 1},        {"airborne", Airborne, true, 0, 0, 0},
        {"no platform", Standing, false, 0, 0, 0}, {"walking", Walking, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdleFrames = 350;
        HeroIdle = true;
        HeroAnimStep = 0.2;
        HeroMotion = c.motion;
        // The no-platform case gives a null StandingPlatform; all other cases share the fixture's
        // platform.
        StandingPlatform = c.platform ? &platform_ : nullptr;
        platform_.springboard = c.springboard;
        platform_.climbable = c.climbable;
        HurtCooldown = c.hurt;
        Still(5);
        EXPECT_EQ(IdleFrames, 350);
        EXPECT_TRUE(HeroIdle);
        EXPECT_DOUBLE_EQ(HeroAnimStep, 0.2);
    }
}

}  // namespace

// Ladders, ducking and the look-down view.
#include <cstring>
#include <initializer_list>
#include <string>

#include "TestSupport.h"
#include "core/GameLog.h"
#include "platform/KeyCodes.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/Shell.h"
#include "world/Ladders.h"
#include "world/Movement.h"

namespace {

// Camera at (1000, 1000) means every screen edge passed to AddLadder becomes a world coordinate by
// adding 1000.
class LadderTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameState = Playing;
        CameraX = 1000;
        CameraY = 1000;
    }

    // Appends at LevelObjectCount and returns the stored element, so a test can change the object
    // after it is in the level.
    LevelObject& Add(const LevelObject& o) {
        LevelObjects[LevelObjectCount] = o;
        return LevelObjects[LevelObjectCount++];
    }

    // A ladder given by its screen edges; the hero stands with its head at 290 and its feet
    // at 370.
    LevelObject& AddLadder(int left, int right, int top = 200, int bottom = 400) {
        // Width and height come from the edges, e.g. left 370 and right 430 give a ladder 60 wide.
        LevelObject o = MakePlatform(CameraX + left, CameraY + top, right - left, bottom - top);
        // Not solid so the hero is not stood on it, climbable so the ladder code finds it.
        o.solid = 0;
        o.climbable = 1;
        return Add(o);
    }

    // A key counts as held with 0x80 in its state byte and released with 0.
    void Hold(int key, bool down = true) { KeyboardState[key] = down ? 0x80 : 0; }
};

struct ReachCase {
    const char* name;
    int left, right, top, bottom;
    bool grabbed;
};

// Read together, the rows require the ladder to start left of 380 and end right of 420, to reach
// above the hero's head at 290 and to end below its feet at 370.
TEST_F(LadderTest, ALadderIsInReachOnlyAcrossTheMiddleColumn) {
    const ReachCase cases[] = {
        {"370 to 430", 370, 430, 200, 400, true},
        {"379 to 421", 379, 421, 200, 400, true},
        {"385 to 430", 385, 430, 200, 400, false},
        {"380 to 430", 380, 430, 200, 400, false},
        {"370 to 420", 370, 420, 200, 400, false},
        {"head level with the ladder's top", 370, 430, 290, 400, false},
        {"feet level with the ladder's bottom", 370, 430, 200, 370, false},
        {"feet just above the ladder's bottom", 370, 430, 200, 371, true},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from reset globals so the previous row's ladder and motion cannot grab
        // for it; the fixture's state and camera are then set again.
        ResetGlobalsForTest();
        GameState = Playing;
        CameraX = 1000;
        CameraY = 1000;
        AddLadder(c.left, c.right, c.top, c.bottom);
        EXPECT_EQ(ClimbUp(), c.grabbed);
        EXPECT_EQ(HeroMotion, c.grabbed ? Climbing : Standing);
    }
}

TEST_F(LadderTest, TakingHoldCentresTheViewOnTheLadder) {
    // The ladder starts at screen 300, so centring its middle at screen 400 moves the camera by
    // -25.
    LevelObject& ladder = AddLadder(300, 451);  // 151 wide: its middle is x + 75
    HeroVelocityY = 3;
    HeroUnsupported = 1;
    HeroMotion = Walking;
    ASSERT_TRUE(ClimbUp());
    // The view is shifted so the ladder's middle lands at screen x 400 while the hero stays at
    // 370.
    EXPECT_EQ(CameraX, ladder.x - 400 + 75);
    EXPECT_EQ(HeroScreenX, 370);
    EXPECT_EQ(HeroMotion, Climbing);
    // On the first climbing frame the motion before the grab is kept to return to; the second grab
    // overwrites it with Climbing.
    EXPECT_EQ(HeroResumeMotion, Walking);
    EXPECT_EQ(HeroUnsupported, 0);
    EXPECT_EQ(HeroVelocityY, 0);
    ASSERT_TRUE(ClimbUp());
    EXPECT_EQ(HeroResumeMotion, Climbing);  // from the second frame of climbing on
}

TEST_F(LadderTest, WithAWalkingKeyDownUpDoesNotTakeHold) {
    AddLadder(370, 430);
    for (int key : {DIK_LEFT, DIK_RIGHT}) {
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        Hold(key);
        HeroMotion = Standing;
        // Left or right held makes ClimbUp refuse, and the motion is left untouched.
        EXPECT_FALSE(ClimbUp());
        EXPECT_EQ(HeroMotion, Standing);
    }
}

TEST_F(LadderTest, TheGrabLiftsTwentyOnceThenEachStepClimbsFive) {
    // A top of 0 keeps the ladder above the hero for all three steps: 20 for the grab, then 5
    // each.
    AddLadder(370, 430, 0, 400);
    const double y = HeroWorldY();
    ASSERT_TRUE(ClimbUp());
    EXPECT_EQ(HeroWorldY(), y - 20);
    ASSERT_TRUE(ClimbUp());
    EXPECT_EQ(HeroWorldY(), y - 25);
    ASSERT_TRUE(ClimbUp());
    EXPECT_EQ(HeroWorldY(), y - 30);
}

struct PresenceCase {
    const char* name;
    bool ladderThere;
    int motion;
    int resume;
    int expectMotion;
    int expectUnsupported;
};

TEST_F(LadderTest, LeavingTheLadderReturnsToTheStoredMotion) {
    // Without a ladder a first-frame climber falls back to the stored motion and becomes
    // unsupported; a later-frame climber stays Climbing but unsupported; a hero not climbing is
    // unaffected.
    const PresenceCase cases[] = {
        {"on the ladder", true, Climbing, Standing, Climbing, 0},
        {"no ladder, first climbing frame", false, Climbing, Standing, Standing, 1},
        // Above a ladder's top with nothing to stand on the hero keeps climbing in the air.
        {"no ladder, climbing on", false, Climbing, Climbing, Climbing, 1},
        {"no ladder, not climbing", false, Walking, Standing, Walking, 0},
    };
    for (const PresenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the level so only this row's ladder is present.
        LevelObjectCount = 0;
        // Overlapping the hero on screen, or just above its head.
        if (c.ladderThere) {
            // Screen 360 to 500 overlaps the hero, whose feet are at 370; the other ladder ends at
            // 290, level with its head.
            AddLadder(370, 430, 360, 500);
        } else {
            AddLadder(370, 430, 100, 290);
        }
        HeroMotion = c.motion;
        HeroResumeMotion = c.resume;
        HeroUnsupported = 0;
        LadderPresenceTest();
        EXPECT_EQ(HeroMotion, c.expectMotion);
        EXPECT_EQ(HeroUnsupported, c.expectUnsupported);
    }
}

TEST_F(LadderTest, DownFromASolidLadderTopStartsAClimb) {
    // 340 to 460 is 120 wide, so centring the ladder puts the camera at x - 400 + 60.
    LevelObject& top = AddLadder(340, 460, 355, 600);
    top.solid = 1;
    StandingPlatform = &top;
    HeroAnimFrame = 5;
    const double y = HeroWorldY();
    DownControl();
    // Frame 5 rewinds by 0.3 to 4.7, matching the one climbing step that follows the descent.
    EXPECT_EQ(HeroWorldY(), y + 55);  // 50 onto the ladder, then one step of 5
    EXPECT_EQ(HeroMotion, Climbing);
    EXPECT_EQ(HeroResumeMotion, Standing);
    EXPECT_EQ(StandingPlatform, nullptr);
    EXPECT_EQ(CameraX, top.x - 400 + 60);
    EXPECT_DOUBLE_EQ(HeroAnimFrame, 4.7);  // and the first step down follows
    EXPECT_EQ(DuckLevel, 0);
}

TEST_F(LadderTest, ClimbingDownRewindsTheAnimation) {
    // A ladder 2000 tall keeps the hero on it for every row, so only the animation changes.
    AddLadder(370, 430, 0, 2000);
    HeroMotion = Climbing;
    const struct {
        double before;
        double after;
    } cases[] = {{5.0, 4.7}, {1.3, 1.0}, {1.2, 20.0 - 0.9}, {1.0, 20.0 - 0.7}};
    for (const auto& c : cases) {
        HeroAnimFrame = c.before;
        DownControl();
        EXPECT_NEAR(HeroAnimFrame, c.after, 1e-9) << c.before;
        EXPECT_EQ(HeroMotion, Climbing);
    }
}

TEST_F(LadderTest, ClimbingDownPastEveryLadderDropsTheHero) {
    // The ladder ends above the hero's box (10 to 64 pixels into its cell).
    AddLadder(370, 430, 0, 295);
    HeroMotion = Climbing;
    DownControl();
    EXPECT_EQ(HeroMotion, Standing);
    EXPECT_EQ(HeroUnsupported, 1);
}

TEST_F(LadderTest, HoldingDownDucksInFourStepsThenLooksDown) {
    // The log is opened so the look-down scroll messages can be counted at the end.
    ASSERT_TRUE(GameLog.Open("ladder_log.txt"));
    for (int frame = 1; frame <= 4; ++frame) {
        // Only DownControl runs here, so the motion that HeroControls' support test would set is
        // written by hand.
        HeroMotion = Standing;  // what the support test says every pass
        DownControl();
        EXPECT_EQ(DuckLevel, frame);
        EXPECT_EQ(HeroMotion, Ducking);
        EXPECT_EQ(HeroBox.top, HeroStandBox.top);
        EXPECT_EQ(LookDownFrames, 0);
    }
    HeroMotion = Standing;
    DownControl();
    // On the fifth pass the duck box replaces the stand box and the look-down count starts at 1.
    EXPECT_EQ(HeroBox.top, HeroDuckBox.top);
    EXPECT_EQ(LookDownFrames, 1);

    int firstScroll = 0;
    int lastScroll = 0;
    for (int frame = 6; frame <= 300; ++frame) {
        // Feet and camera before the pass, so a scroll frame shows as a change in the feet.
        const double feet = HeroFeetY;
        const double cameraY = CameraY;
        HeroMotion = Standing;
        DownControl();
        if (HeroFeetY != feet) {
            if (!firstScroll) firstScroll = frame;
            lastScroll = frame;
            EXPECT_EQ(HeroFeetY, feet - 3);
            EXPECT_EQ(HeroScreenY, HeroFeetY - 80);
            EXPECT_EQ(CameraY, cameraY - 3);
        }
    }
    GameLog.Close();
    // The first scroll comes 100 passes after the look-down began on pass 5.
    EXPECT_EQ(firstScroll, 105);
    EXPECT_EQ(HeroFeetY, 145);
    // 3 pixels a pass from 370 to 145 is 225 / 3 = 75 steps, on passes 105 through 179.
    EXPECT_EQ(lastScroll, 105 + 74);  // 75 steps of 3 from 370 to 145

    const std::string log = ReadFile("ladder_log.txt");
    int lines = 0;
    for (std::size_t at = log.find("Scrolling down..\n"); at != std::string::npos;
         at = log.find("Scrolling down..\n", at + 1)) {
        ++lines;
    }
    // One log line per scroll step, so the count equals the 75 steps.
    EXPECT_EQ(lines, 75);
}

TEST_F(LadderTest, NoDuckInTheAirOrOnALadder) {
    // Airborne and Climbing both leave DuckLevel at 0.
    for (int motion : {Airborne, Climbing}) {
        HeroMotion = motion;
        DownControl();
        EXPECT_EQ(DuckLevel, 0);
    }
    HeroMotion = Standing;
    // Standing but unsupported, as over a gap, also refuses to duck.
    HeroUnsupported = 1;
    DownControl();
    EXPECT_EQ(DuckLevel, 0);
    EXPECT_EQ(HeroMotion, Standing);
}

TEST_F(LadderTest, ReleasingDownRestoresTheStandBoxAtOnce) {
    // A fully ducked hero deep into the look-down, to see what a single release undoes.
    DuckLevel = 4;
    LookDownFrames = 50;
    HeroBox = HeroDuckBox;
    DownReleased();
    EXPECT_EQ(HeroBox.top, HeroStandBox.top);
    // The box and look-down reset at once, but DuckLevel only falls by one per release.
    EXPECT_EQ(DuckLevel, 3);
    EXPECT_EQ(LookDownFrames, 0);
    DownReleased();
    DownReleased();
    DownReleased();
    EXPECT_EQ(DuckLevel, 0);
    // At 0 a further release keeps DuckLevel at 0.
    DownReleased();
    EXPECT_EQ(DuckLevel, 0);
}

TEST_F(LadderTest, ReleasingDownBringsTheLookDownBack) {
    const struct {
        double feet;
        double cameraY;
        double expectFeet;
        double expectCameraY;
    } cases[] = {
        {300, 1000, 303, 1003},
        {369, 1000, 372, 1003},  // the last step may pass the resting line
        {370, 1000, 370, 1000},
        {300, 2, 300, 2},        // the view is at the top of the level
        {300, 2.5, 303, 5.5},
    };
    for (const auto& c : cases) {
        HeroFeetY = c.feet;
        HeroScreenY = c.feet - 80;
        CameraY = c.cameraY;
        DownReleased();
        EXPECT_EQ(HeroFeetY, c.expectFeet) << c.feet << " " << c.cameraY;
        EXPECT_EQ(HeroScreenY, HeroFeetY - 80);
        EXPECT_EQ(CameraY, c.expectCameraY);
    }
}


// The ladder and duck steps as HeroControls runs them, with the support test before them.
class LadderControlsTest : public LadderTest {
protected:
    void SetUp() override {
        LadderTest::SetUp();
        // Ground under the hero's feet so the support test in HeroControls finds it standing.
        ground = &Add(MakePlatform(CameraX + 300, CameraY + 355, 200, 20));
    }

    // Clears every key, holds only the given ones and marks input ready, so HeroControls reads
    // exactly this set for one pass.
    void Pass(std::initializer_list<int> keys) {
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        for (int key : keys) Hold(key);
        InputReady = true;
        HeroControls();
    }

    LevelObject* ground = nullptr;
};

TEST_F(LadderControlsTest, UpWithAWalkingKeyNextToALadderJumps) {
    AddLadder(370, 430);
    Pass({DIK_UP, DIK_LEFT});
    EXPECT_EQ(HeroMotion, Airborne);
    // Next to a ladder, up with left held starts a jump with vertical speed -13 rather than a
    // climb.
    EXPECT_EQ(HeroVelocityY, -13);
}

TEST_F(LadderControlsTest, ClimbingUpPastTheLadderTopEndsOnASolidLedge) {
    LevelObject& ledge = Add(MakePlatform(CameraX + 300, CameraY + 100, 200, 20));
    AddLadder(370, 430, 100, 380);
    Pass({DIK_UP});
    ASSERT_EQ(HeroMotion, Climbing);
    // Up is held until the hero stops climbing, with 100 passes as a cap.
    for (int i = 0; i < 100 && HeroMotion == Climbing; ++i) Pass({DIK_UP});
    EXPECT_EQ(StandingPlatform, &ledge);
    // The feet, 80 below the hero's world y, rest 15 below the ledge's top.
    EXPECT_EQ(HeroWorldY() + 80, ledge.y + 15);
}

TEST_F(LadderControlsTest, ALongDuckLowersTheViewUnderAStandingHero) {
    const double cameraY = CameraY;
    for (int i = 0; i < 300; ++i) Pass({DIK_DOWN});
    EXPECT_EQ(HeroFeetY, 145);
    // 75 look-down steps of 3 move the camera down by 225 while the hero stays on the ground.
    EXPECT_EQ(CameraY, cameraY + 225);
    EXPECT_EQ(StandingPlatform, ground);
    EXPECT_EQ(HeroUnsupported, 0);
    // With nothing held the release steps bring feet and camera back and undo the duck.
    for (int i = 0; i < 100; ++i) Pass({});
    EXPECT_EQ(HeroFeetY, 370);
    EXPECT_EQ(CameraY, cameraY);
    EXPECT_EQ(DuckLevel, 0);
    EXPECT_EQ(HeroBox.top, HeroStandBox.top);
    EXPECT_EQ(StandingPlatform, ground);
}

}  // namespace

// Moving the hero: support, walls and doors, jumps, falls, and the view that follows.
#include <algorithm>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "assets/TextureStore.h"
#include "core/Audio.h"
#include "core/Numbers.h"
#include "level/LevelFile.h"
#include "platform/KeyCodes.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/Shell.h"
#include "world/HeroDraw.h"
#include "world/Movement.h"

namespace {

// Texture id for wall sheets drawn with MakeTexture's default fill, so the pixel-level wall check
// has solid pixels to hit.
constexpr int kOpaqueTex = 500;
// Texture id filled with 0x00000000, so every pixel is fully transparent; a wall on it is in the
// way only by its rectangle.
constexpr int kClearTex = 501;
// The hero's feet at a level start, in world pixels; a platform whose top is 15 pixels higher
// holds it there.
constexpr double kStartFeet = 2760;

// Each test starts from Prepare's state, builds its level through Add, Ground and Wall, and drives
// the game one Frame at a time or calls a single movement routine directly.
class MovementTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Runs after the base setup so that the global reset and texture loads happen on top of
        // whatever GameTest prepares.
        Prepare();
    }

    // Fresh globals, the hero standing at the level start, opaque sheets for the pixel tests.
    void Prepare() {
        // Textures are released before the globals are reset, and the hero and test sheets are
        // rebuilt afterwards, so table-driven tests can call Prepare again between cases.
        ReleaseAllTextures();
        ResetGlobalsForTest();
        MakeHeroSheets();
        MakeTexture(kOpaqueTex, 100, 200);
        MakeTexture(kClearTex, 100, 200, 0x00000000u);
        GameState = Playing;
        // An empty object table; Add appends from slot 0.
        LevelObjectCount = 0;
        // Draws once before any physics, so tests that call HeroControls directly still have a
        // current hero frame for the pixel tests.
        DrawHero(TruncInt(HeroScreenX), TruncInt(HeroFeetY), 0);
    }

    // Copies the object into the game's table and returns the stored copy, so later edits through
    // the reference change what the game sees.
    LevelObject& Add(const LevelObject& o) {
        LevelObjects[LevelObjectCount] = o;
        return LevelObjects[LevelObjectCount++];
    }
    // Ground under the start position, from world x 0 to 2000.
    LevelObject& Ground() { return Add(MakePlatform(0, kStartFeet - 15, 2000, 30)); }
    // A wall that only a key opens.
    LevelObject& Wall(double x, int key, int texId = kOpaqueTex) {
        // The top is at 2600 and the height 144, so the bottom is at 2744, one pixel above the
        // ground's top at 2745.
        LevelObject& w = Add(MakePlatform(x, kStartFeet - 160, 40, 144, texId));
        w.requiredKey = key;
        return w;
    }

    // 0x80 is the high bit that marks a key as down in the DIK-indexed keyboard array; any other
    // value reads as up.
    static void Hold(int key, bool down) { KeyboardState[key] = down ? 0x80 : 0; }
    static void ReleaseAll() { std::memset(KeyboardState, 0, sizeof KeyboardState); }

    // One frame as the main loop runs it: the physics, the hero's drawing (which sets the
    // jump phase and the frame the pixel tests use), then the controls.
    bool Frame() {
        // This order matters: HeroControls reads the jump phase and frame that DrawHero has just
        // set from the physics result.
        HeroPhysicsStep();
        DrawHero(TruncInt(HeroScreenX), TruncInt(HeroFeetY), TruncInt(HeroAnimFrame));
        // HeroControls acts only when InputReady is set; a dead hero leaves it cleared.
        InputReady = true;
        // The result tells whether a control was handled; it is false for a dead hero.
        return HeroControls();
    }
    // Converts the screen feet line to world pixels: with CameraY 2390 and HeroFeetY 370 the feet
    // are at 2760, which is kStartFeet.
    static double FeetWorldY() { return CameraY + HeroFeetY; }
};

TEST_F(MovementTest, JumpHeights) {
    struct Case {
        const char* name;
        bool hold;
        double rise;
        int framesToTop;
    };
    const Case cases[] = {
        {"up tapped", false, 78, 12},
        {"up held through the rise", true, 150, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        Ground();
        // The first frame settles the hero on the ground before Up is pressed.
        Frame();
        ASSERT_EQ(HeroMotion, Standing);
        ASSERT_EQ(FeetWorldY(), kStartFeet);

        Hold(DIK_UP, true);
        EXPECT_TRUE(Frame());
        EXPECT_EQ(HeroMotion, Airborne);
        // Every ordinary jump starts at -13; the springboard test compares against this value.
        EXPECT_EQ(HeroVelocityY, -13.0);
        EXPECT_EQ(FeetWorldY(), kStartFeet);  // the jump moves from the next frame on
        if (!c.hold) Hold(DIK_UP, false);

        double top = kStartFeet;
        int topFrame = 0;
        int frames = 0;
        // The 100-frame cap keeps a hero that never lands from looping forever; the check after
        // the loop turns that into a failure.
        for (; frames < 100; ++frames) {
            Frame();
            if (FeetWorldY() < top) {
                top = FeetWorldY();
                topFrame = frames + 1;
            }
            // Up is let go once JumpPhase reaches 2, so in the held case the key is down only for
            // the rise.
            if (JumpPhase == 2) Hold(DIK_UP, false);
            // Landing means both standing and supported; Standing alone is not enough.
            if (HeroMotion == Standing && !HeroUnsupported) break;
        }
        // Tapping gives a rise of 78 pixels topping out at frame 12, holding gives 150 at frame
        // 24.
        EXPECT_EQ(kStartFeet - top, c.rise);
        EXPECT_EQ(topFrame, c.framesToTop);
        EXPECT_LT(frames, 100);
        EXPECT_EQ(FeetWorldY(), kStartFeet);
        // The rise scrolls the view; the hero stays on the resting line.
        EXPECT_EQ(HeroFeetY, 370);
    }
}

TEST_F(MovementTest, SpringboardJumpIsStrongerByATenthPerFrame) {
    PlatformSample trampoline;
    trampoline.name = "trampoline";
    SoundSamples[SoundTrampoline] = &trampoline;
    LevelObject& board = Add(MakePlatform(350, kStartFeet - 15, 100, 20));
    board.springboard = 1;
    board.animated = 1;
    board.startFrame = 0;
    // Six cells, five to a row; cell 0's rectangle spans 0 to 100, which is the board's width.
    board.frameCount = 6;
    board.frameStep = 1;
    board.framesPerRow = 5;
    Frame();
    Frame();
    // The board presses down one cell per frame and the landing line with it.
    EXPECT_EQ(board.frame, 2.0f);
    // The feet sink 2 pixels per board cell: at cell 2 they are 4 below kStartFeet.
    EXPECT_EQ(FeetWorldY(), kStartFeet + 2 * 2);
    Hold(DIK_UP, true);
    Frame();
    EXPECT_EQ(board.frame, 3.0f);
    // At cell 3 the launch is 13 × (1 + 0.1 × 3) = 16.9, upward.
    EXPECT_DOUBLE_EQ(HeroVelocityY, -16.9);
    // A springboard jump records its start 300 above the current camera line.
    EXPECT_EQ(JumpStartCameraY, TruncInt(CameraY) - 300);
    EXPECT_EQ(headless->SoundCalls().back(), "PlaySample trampoline");
    Hold(DIK_UP, false);
    // Off the board, it springs back to its first cell.
    Frame();
    EXPECT_EQ(StandingPlatform, nullptr);
    EXPECT_EQ(board.frame, 0.0f);
    EXPECT_EQ(board.frameRect.left, 0);
    EXPECT_EQ(board.frameRect.right, 100);
    SoundSamples[SoundTrampoline] = nullptr;
}

TEST_F(MovementTest, LandingWindow) {
    struct Case {
        // The platform's top is placed 15 above this line, and a landing puts the feet at top +
        // 15.
        double offset;  // of the landing line from the feet, downward
        double velocity;
        bool lands;
    };
    const Case cases[] = {
        {-14, 0, true}, {14, 0, true}, {14.9, 3, true}, {0, 0, true},
        {-15, 0, false}, {15, 0, false}, {0, -0.5, false},  // a rising hero lands on nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " velocity " << c.velocity);
        Prepare();
        const LevelObject& p = Add(MakePlatform(0, kStartFeet + c.offset - 15, 2000, 30));
        HeroMotion = Airborne;
        HeroVelocityY = c.velocity;
        // HeroControls alone, with no physics step, so the feet have not moved before the landing
        // check.
        HeroControls();
        if (c.lands) {
            EXPECT_EQ(StandingPlatform, &p);
            EXPECT_EQ(HeroUnsupported, 0);
            EXPECT_EQ(HeroMotion, Standing);
            EXPECT_EQ(HeroVelocityY, 0);
            EXPECT_EQ(FeetWorldY(), p.y + 15);
        } else {
            EXPECT_EQ(StandingPlatform, nullptr);
            EXPECT_EQ(HeroUnsupported, 1);
            EXPECT_EQ(FeetWorldY(), kStartFeet);
        }
    }
}

TEST_F(MovementTest, PlatformHoldsTheHeroOnlyWithTheCentreStrictlyInside) {
    // The hero's centre is at world x 410.
    struct Case {
        double left;
        bool holds;
    };
    const Case cases[] = {
        {410, false}, {409.5, true},     // left edge
        {210, false}, {210.5, true},     // right edge of a 200-pixel platform
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "platform from " << c.left);
        Prepare();
        Add(MakePlatform(c.left, kStartFeet - 15, 200, 30));
        HeroControls();
        EXPECT_EQ(HeroUnsupported, c.holds ? 0 : 1);
    }
}

TEST_F(MovementTest, FadedAndRisingAndFallenOutHeroesFindNoGround) {
    struct Case {
        const char* name;
        int16_t alpha;
        bool fellOut;
        bool holds;
    };
    const Case cases[] = {
        {"not fading", 0, false, true},
        {"alpha 128", 128, false, false},
        {"alpha 1", 1, false, false},
        {"alpha 129", 129, false, true},
        {"alpha below 0", -3, false, false},
        {"fallen out", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        Ground().alpha = c.alpha;
        HeroFellOut = c.fellOut;
        HeroControls();
        EXPECT_EQ(HeroUnsupported, c.holds ? 0 : 1);
    }
}

TEST_F(MovementTest, WallsAndDoors) {
    struct Case {
        const char* name;
        int requiredKey;
        int keyHeld;  // 0: none
        bool moves;
        bool opens;
    };
    const Case cases[] = {
        {"no key number: never a wall", 0, 0, true, false},
        {"locked", 7, 0, false, false},
        {"another key does not fit", 7, 8, false, false},
        {"the key opens it but it blocks this frame", 7, 7, false, true},
        {"key number past the table", 5000, 0, false, false},
        {"negative key number", -3, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        Ground();
        // Two pixels right of the hero's box, inside the 5-pixel probe.
        LevelObject& door = Wall(432, c.requiredKey);
        if (c.keyHeld) {
            // Gives the hero the key as picking it up would: its flag and the any-key marker
            // together.
            KeyFlags[c.keyHeld] = 1;
            AnyKeyHeld = true;
        }
        // Settles the hero on the ground before the step is measured.
        Frame();
        const double cameraX = CameraX;
        Hold(DIK_RIGHT, true);
        EXPECT_TRUE(Frame());
        ReleaseAll();
        // A free step scrolls the view 5 pixels, because the hero starts on the centre line.
        EXPECT_EQ(CameraX - cameraX, c.moves ? 5 : 0);
        EXPECT_EQ(BlockedRight, !c.moves);
        EXPECT_EQ(HeroMotion, c.moves ? Walking : Standing);
        // The hero turns to face right even when blocked.
        EXPECT_EQ(HeroFacing, 2);
        EXPECT_EQ(door.animated, c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(KeyFlags[7], 0);
            EXPECT_FALSE(AnyKeyHeld);
        } else if (c.keyHeld) {
            EXPECT_EQ(KeyFlags[c.keyHeld], 1);
            EXPECT_TRUE(AnyKeyHeld);
        }
    }
}

// A candidate whose rectangle is in the way but whose pixels do not touch comes first in the
// table, a real wall second. Walking right the first candidate ends the scan, so the hero walks
// into the wall; walking left the scan passes over it and finds the wall.
TEST_F(MovementTest, WallScanIsAsymmetric) {
    struct Case {
        const char* name;
        int key;
        double wallX;
        bool moves;
    };
    const Case cases[] = {
        {"right", DIK_RIGHT, 432, true},
        {"left", DIK_LEFT, 350, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        Ground();
        // The clear wall goes in first so it is the first candidate the scan meets; the two lines
        // swapped would change the outcome.
        Wall(c.wallX, 9, kClearTex);
        Wall(c.wallX, 9);
        Frame();
        const double cameraX = CameraX;
        Hold(c.key, true);
        Frame();
        ReleaseAll();
        EXPECT_EQ(CameraX != cameraX, c.moves);
        // Each direction sets only its own blocked flag.
        EXPECT_EQ(c.key == DIK_RIGHT ? BlockedRight : BlockedLeft, !c.moves);
    }
}

TEST_F(MovementTest, SpeedUpStepsFifteenButProbesFive) {
    struct Case {
        int speedFrames;
        double gap;  // between the hero's box and the wall
        double step;
    };
    // Speed-up widens the step to 15, but the wall probe stays 5: a 3-pixel gap blocks at both
    // speeds, while an 8-pixel gap lets a 15-pixel step through.
    const Case cases[] = {{0, 3, 0}, {0, 8, 5}, {200, 3, 0}, {200, 8, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speedFrames << " gap " << c.gap);
        Prepare();
        Ground();
        Wall(430 + c.gap, 9);
        Frame();
        SpeedFrames = c.speedFrames;
        const double cameraX = CameraX;
        Hold(DIK_RIGHT, true);
        Frame();
        ReleaseAll();
        EXPECT_EQ(CameraX - cameraX, c.step);
    }
}

TEST_F(MovementTest, BusyHeroNeitherWalksNorJumps) {
    struct Case {
        const char* name;
        int duck, action, fire, fireHeld;
        bool airborne;
        int key;
        bool acts;
    };
    // Ducking, kicking or a held throw stop a walk on the ground; a held throw in the air and a
    // throw winding down do not. Any busy state stops a jump, even a throw winding down at level
    // 1.
    const Case cases[] = {
        {"ducking, walk", 1, 0, 0, 0, false, DIK_RIGHT, false},
        {"kicking, walk", 0, 2, 0, 0, false, DIK_LEFT, false},
        {"throwing, walk", 0, 0, 2, 1, false, DIK_RIGHT, false},
        {"throwing in the air, walk", 0, 0, 2, 1, true, DIK_RIGHT, true},
        {"throw winding down, walk", 0, 0, 2, 0, false, DIK_RIGHT, true},
        {"ducking, jump", 1, 0, 0, 0, false, DIK_UP, false},
        {"kicking, jump", 0, 1, 0, 0, false, DIK_UP, false},
        {"throw winding down, jump", 0, 0, 1, 0, false, DIK_UP, false},
        {"free, jump", 0, 0, 0, 0, false, DIK_UP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        Ground();
        Frame();
        DuckLevel = c.duck;
        ActionLevel = c.action;
        FireLevel = c.fire;
        FireHeld = c.fireHeld;
        if (c.airborne) {
            HeroMotion = Airborne;
            HeroVelocityY = -3;
        }
        const double cameraX = CameraX;
        Hold(c.key, true);
        // HeroControls is called without Frame here, so the flag Frame would set is set by hand.
        InputReady = true;
        EXPECT_TRUE(HeroControls());  // the control counts as handled either way
        ReleaseAll();
        if (c.key == DIK_UP) {
            EXPECT_EQ(HeroMotion == Airborne, c.acts);
        } else {
            EXPECT_EQ(CameraX != cameraX, c.acts);
        }
    }
}

struct MoveCase {
    const char* name;
    double cameraX, cameraY, screenX, feetY;
    int lookDown;
    double dx, dy;
    double expCameraX, expCameraY, expScreenX, expFeetY;
};

TEST_F(MovementTest, MoveHeroScrollsOrMovesOnScreenWithinTheLimits) {
    // The centre line is screen x 370 and the resting line screen y 370; the view scrolls only
    // from those lines and within the camera limits of 3 to 19996 across and 5 to 3398 down, or
    // else the hero moves on screen.
    const MoveCase cases[] = {
        {"right scrolls", 10, 2390, 370, 370, 0, 5, 0, 15, 2390, 370, 370},
        {"right to the centre line first", 10, 2390, 300, 370, 0, 5, 0, 10, 2390, 305, 370},
        {"right at the level's end", 19996, 2390, 370, 370, 0, 5, 0, 19996, 2390, 375, 370},
        {"right short of the screen edge", 19996, 2390, 734, 370, 0, 5, 0, 19996, 2390, 739, 370},
        {"right at the screen edge", 19996, 2390, 736, 370, 0, 5, 0, 19996, 2390, 736, 370},
        {"left back to the centre line", 10, 2390, 400, 370, 0, -5, 0, 10, 2390, 395, 370},
        {"left scrolls", 100, 2390, 370, 370, 0, -5, 0, 95, 2390, 370, 370},
        {"left at the level's start", 3, 2390, 370, 370, 0, -5, 0, 3, 2390, 365, 370},
        {"left onto the screen edge", 3, 2390, 5, 370, 0, -5, 0, 3, 2390, 0, 370},
        {"left past the screen edge", 3, 2390, 4, 370, 0, -5, 0, 3, 2390, 4, 370},
        {"up scrolls", 10, 2390, 370, 370, 0, 0, -12, 10, 2378, 370, 370},
        {"up at the level's top", 10, 5, 370, 370, 0, 0, -12, 10, 5, 370, 358},
        {"up at the screen's top", 10, 5, 370, 90, 0, 0, -12, 10, 5, 370, 90},
        {"down to the resting line first", 10, 2390, 370, 300, 0, 0, 5, 10, 2390, 370, 305},
        {"down at the resting line scrolls", 10, 2390, 370, 370, 0, 0, 5, 10, 2395, 370, 370},
        {"down while looking down scrolls", 10, 2390, 370, 300, 100, 0, 5, 10, 2395, 370, 300},
        {"down at the level's bottom is lost", 10, 3398, 370, 370, 0, 0, 5, 10, 3398, 370, 370},
        {"both parts", 10, 2390, 370, 370, 0, -5, -5, 5, 2385, 370, 370},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CameraX = c.cameraX;
        CameraY = c.cameraY;
        HeroScreenX = c.screenX;
        HeroFeetY = c.feetY;
        // The hit box top is kept HeroHeight above the feet, and MoveHero is expected to keep it
        // that way.
        HeroScreenY = c.feetY - HeroHeight;
        LookDownFrames = c.lookDown;
        MoveHero(c.dx, c.dy);
        EXPECT_EQ(CameraX, c.expCameraX);
        EXPECT_EQ(CameraY, c.expCameraY);
        EXPECT_EQ(HeroScreenX, c.expScreenX);
        EXPECT_EQ(HeroFeetY, c.expFeetY);
        EXPECT_EQ(HeroScreenY, HeroFeetY - HeroHeight);
    }
    // MoveHero cases set every input themselves, but this look-down count would remain for later
    // code in this test.
    LookDownFrames = 0;
}

TEST_F(MovementTest, WalkingOffALedgeFallsAtFiveAFrame) {
    // Ground ending at x 420; the hero's centre starts at 410 and walks 5 pixels a frame.
    Add(MakePlatform(0, kStartFeet - 15, 420, 30));
    // The lower platform's top is 100 below the upper one's, so landing puts the feet at
    // kStartFeet + 100.
    const LevelObject& lower = Add(MakePlatform(380, kStartFeet + 85, 1000, 30));
    Frame();
    Hold(DIK_RIGHT, true);
    // Two steps bring the centre onto the edge, where the platform no longer holds it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HeroUnsupported, 0);
        Frame();
    }
    EXPECT_EQ(HeroUnsupported, 1);
    double lastX = HeroWorldX();
    double lastFeet = FeetWorldY();
    int falling = 0;
    while (HeroUnsupported && falling < 40) {
        Frame();
        // A fall from a walk keeps the 5-pixel sideways step and sinks 5 a frame, not under
        // gravity.
        EXPECT_EQ(HeroWorldX() - lastX, 5);
        if (HeroUnsupported) {
            EXPECT_EQ(FeetWorldY() - lastFeet, 5);
        }
        lastX = HeroWorldX();
        lastFeet = FeetWorldY();
        ++falling;
    }
    ReleaseAll();
    EXPECT_EQ(StandingPlatform, &lower);
    EXPECT_EQ(FeetWorldY(), kStartFeet + 100);
}

TEST_F(MovementTest, ALongFallFromAJumpTurnsSteady) {
    CameraY = 1000;
    HeroMotion = Airborne;
    HeroResumeMotion = Standing;
    HeroUnsupported = 1;
    HeroVelocityY = 0;
    JumpStartCameraY = 1000;
    double last = CameraY;
    double fastest = 0;
    int steadyFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        const double step = CameraY - last;
        last = CameraY;
        if (HeroMotion == Airborne) {
            fastest = std::max(fastest, step);
        } else {
            EXPECT_GE(CameraY, 1150);
            // The first frame after leaving Airborne is skipped because its step still mixes the
            // two kinds of fall.
            if (steadyFrames++ > 0) {
                EXPECT_EQ(step, 5);
            }
        }
    }
    // The jump's fall speeds up to 14 a frame; 150 below the jump's start it turns into the
    // 5-a-frame fall.
    EXPECT_EQ(fastest, 14);
    EXPECT_GT(steadyFrames, 10);
    EXPECT_EQ(HeroMotion, Standing);
}

TEST_F(MovementTest, FallingOutOfTheLevelSinksTheSpriteThenKills) {
    struct Case {
        const char* name;
        bool airborne;
        double cameraY;
    };
    const Case cases[] = {
        {"from a jump", true, 3290},
        {"from a ledge", false, 3200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        CameraY = c.cameraY;
        HeroUnsupported = 1;
        if (c.airborne) {
            HeroMotion = Airborne;
            HeroVelocityY = 14;
            JumpStartCameraY = TruncInt(c.cameraY);
        }
        const int lives = Lives;
        int frames = 0;
        while (HeroAlive && frames < 200) {
            const double feetBefore = HeroFeetY;
            Frame();
            ++frames;
            // The camera never scrolls past DeathLineY, so below it the sprite moves down the
            // screen instead.
            EXPECT_LE(CameraY, DeathLineY);
            EXPECT_EQ(HeroScreenY, 290);  // the hit box stays; only the sprite sinks
            if (HeroAlive) {
                // The hero dies on the frame the feet pass screen y 880, and not before.
                EXPECT_LE(HeroFeetY, 880);
            } else {
                EXPECT_GT(HeroFeetY, 880);
                EXPECT_LE(feetBefore, 880);
            }
        }
        EXPECT_FALSE(HeroAlive);
        EXPECT_EQ(HeroFellOut, 1);
        EXPECT_EQ(Lives, lives - 1);
        // A dead hero sinks no further and dies only once.
        const double feet = HeroFeetY;
        Frame();
        EXPECT_EQ(HeroFeetY, feet);
        EXPECT_EQ(Lives, lives - 1);
    }
}

TEST_F(MovementTest, TouchingASavePointWritesItOnce) {
    Ground();
    // A 40-wide flag from x 420 starts 10 past the hero's centre, so one step right reaches it.
    LevelObject& flag = Add(MakePlatform(420, kStartFeet - 80, 40, 80));
    flag.solid = 0;
    flag.savePoint = 1;
    Frame();
    const double cameraX = CameraX;
    Hold(DIK_RIGHT, true);
    testing::internal::CaptureStdout();
    Frame();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(flag.animated, 1);
    // The save writes the whole table, here the ground and the flag.
    EXPECT_NE(printed.find("Wrote 2 Level Objects.\n"), std::string::npos);
    EXPECT_TRUE(PathExists(*gameDir / "data/Levels/savept.dat"));
    // The snapshot holds the camera from before the step that touched the flag.
    EXPECT_EQ(SavePointSnapshot.CameraX, cameraX);
    // The flag is not solid, so the step still goes through.
    EXPECT_EQ(CameraX, cameraX + 5);

    // With the file deleted, a second touch would write it again; the file staying absent shows
    // the point is saved only once.
    std::remove((*gameDir / "data/Levels/savept.dat").c_str());
    Frame();
    ReleaseAll();
    EXPECT_FALSE(PathExists(*gameDir / "data/Levels/savept.dat"));
}

TEST_F(MovementTest, BounceLaunchesTheHeroUpward) {
    Ground();
    Frame();
    BounceHero(-5);
    EXPECT_EQ(HeroMotion, Airborne);
    EXPECT_EQ(HeroResumeMotion, Standing);
    EXPECT_EQ(HeroVelocityY, -5);
    EXPECT_EQ(JumpPhase, 1);
    EXPECT_EQ(JumpStartCameraY, 2390);
    // Unlike a jump, a bounce moves the view in the same call: 2390 - 5 = 2385.
    EXPECT_EQ(CameraY, 2385);
}

TEST_F(MovementTest, ADeadHeroTakesNoControls) {
    Ground();
    Frame();
    HeroAlive = 0;
    const double cameraX = CameraX;
    Hold(DIK_RIGHT, true);
    Hold(DIK_UP, true);
    EXPECT_FALSE(Frame());
    ReleaseAll();
    // A dead hero's HeroControls clears InputReady and reports nothing handled.
    EXPECT_FALSE(InputReady);
    EXPECT_EQ(CameraX, cameraX);
    EXPECT_EQ(HeroMotion, Standing);
}

TEST_F(MovementTest, LettingGoOfTheArrowsFreesABlockedWalk) {
    Ground();
    Frame();
    BlockedRight = true;
    BlockedLeft = true;
    // Down is held so that a frame passes with controls handled but neither arrow held, and that
    // frame clears both blocked flags.
    Hold(DIK_DOWN, true);
    Frame();
    ReleaseAll();
    EXPECT_FALSE(BlockedRight);
    EXPECT_FALSE(BlockedLeft);
}

}  // namespace

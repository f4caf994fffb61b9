// Enemies: walking, stepping, turning, falling, patrolling, attacking, firing, hiding, the
// thrown flight out of a container, and what a killed enemy leaves behind.
#include <cmath>
#include <cstring>

#include "LivingFixture.h"
#include "core/Audio.h"
#include "core/GameLog.h"
#include "core/Random.h"
#include "level/Enemies.h"
#include "platform/KeyCodes.h"
#include "state/Input.h"

namespace {

// Fixture for the enemy tests; it keeps the object tables and helpers of LivingTest and only moves
// the camera, which also decides where the hero stands.
class EnemyTest : public LivingTest {
protected:
    void SetUp() override {
        LivingTest::SetUp();
        // The hero far away, so that no attack starts unless a test wants one.
        CameraX = 10000;
    }
    // A 50 x 50 walker standing on the object `ground` with its left edge at x.
    static EnemyObject WalkerOn(int ground, double x, int facing) {
        const LevelObject& g = LevelObjects[ground];
        // The box top sits 35 above the ground's top, so the bottom 15 pixels of the 50-high box
        // overlap the ground; ground at 1000 gives y 965, the height later tests expect after a
        // landing (1000 + 15 - 50).
        EnemyObject e = MakeEnemy(x, g.y - 50 + 15, 50, 50, kEnemySheet);
        e.moving = 1;
        e.speed = 2;
        e.facing = facing;
        e.onGround = 1;
        e.groundIndex = ground;
        e.animated = 0;
        return e;
    }
    // Puts the hero's cell top-left corner at world (x, y).
    static void HeroAt(double x, double y) {
        // The hero's world position is the camera plus its fixed screen position, so subtracting
        // HeroScreenX and HeroScreenY places its cell exactly at (x, y).
        CameraX = x - HeroScreenX;
        CameraY = y - HeroScreenY;
    }
};

struct EdgeCase {
    const char* name;
    int facing;
    double neighbourX;  // a 60-wide solid object beside the ground, or none when negative
    double neighbourY;  // its top; the ground's top is 1000
    // Nonzero marks the neighbour as a ladder, which the walker must not step onto.
    int climbable;
    // Facing 1 moves left (x falls by the speed), facing 2 moves right.
    int expectFacing;
    bool expectStep;
};

// Rises of 16 (top 984) and drops of 10 (top 1010) are taken; a rise of 17 (top 983) or a ladder
// makes the walker turn back instead.
TEST_F(EnemyTest, AWalkerTurnsAtTheEdgeOrStepsOntoANeighbourWithinSeventeenPixels) {
    const EdgeCase cases[] = {
        {"left end, nothing beside", 1, -1, 0, 0, 2, false},
        {"left end, step up 16", 1, 40, 984, 0, 1, true},
        {"left end, step up 17 is too high", 1, 40, 983, 0, 2, false},
        {"left end, step down 10", 1, 40, 1010, 0, 1, true},
        {"left end, a ladder beside", 1, 40, 990, 1, 2, false},
        {"right end, nothing beside", 2, -1, 0, 0, 1, false},
        {"right end, step up 16", 2, 300, 984, 0, 2, true},
        {"right end, step up 17 is too high", 2, 300, 983, 0, 1, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each row keeps the ground at index 0 and puts the neighbour, when there
        // is one, at the index AddObject returns.
        ClearObjectTables();
        AddObject(MakePlatform(100, 1000, 200, 50, kPlatformSheet));
        int neighbour = -1;
        if (c.neighbourX >= 0) {
            LevelObject n = MakePlatform(c.neighbourX, c.neighbourY, 60, 50, kPlatformSheet);
            n.climbable = c.climbable;
            neighbour = AddObject(n);
        }
        // x 100 puts the left edge on the ground's left end; x 250 puts the right edge (250 + 50)
        // on its right end at 300.
        AddEnemy(WalkerOn(0, c.facing == 1 ? 100 : 250, c.facing));
        StepEnemies();
        const EnemyObject& e = EnemyObjects[0];
        EXPECT_EQ(e.facing, c.expectFacing);
        EXPECT_EQ(e.groundIndex, c.expectStep ? neighbour : 0);
        if (c.expectStep) {
            // After a step the walker keeps the 15-pixel overlap of WalkerOn: a top of 984 gives y
            // 949.
            EXPECT_DOUBLE_EQ(e.y, c.neighbourY - 35);
        }
        // It walks on in its new direction.
        const double start = c.facing == 1 ? 100 : 250;
        // Turning and moving happen in the same StepEnemies call: a left-facing walker at 100 that
        // turns ends at 102, one that steps across ends at 98.
        EXPECT_DOUBLE_EQ(e.x, start + (c.expectFacing == 1 ? -2 : 2));
    }
}

// The upper ground loses its solidity, and the walker must then drop 100 pixels onto a wide
// platform at 1100 within twelve steps.
TEST_F(EnemyTest, AWalkerFallsWhenItsGroundGivesWayAndLandsOnlyOnStaticGround) {
    struct Case {
        const char* name;
        float moveSpeed;
        int climbable;
        int springboard;
        bool lands;
    };
    const Case cases[] = {
        {"plain platform", 0, 0, 0, true},
        {"moving platform", 1.0f, 0, 0, false},
        {"ladder", 0, 1, 0, false},
        {"springboard", 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        AddObject(MakePlatform(100, 1000, 200, 50, kPlatformSheet));
        LevelObject below = MakePlatform(0, 1100, 400, 50, kPlatformSheet);
        below.moveSpeed = c.moveSpeed;
        below.climbable = c.climbable;
        below.springboard = c.springboard;
        AddObject(below);
        AddEnemy(WalkerOn(0, 150, 1));

        // Leaving the ground takes one step, during which the walker does not move sideways.
        LevelObjects[0].solid = 0;  // crumbled
        StepEnemies();
        EXPECT_EQ(EnemyObjects[0].onGround, 0);
        EXPECT_EQ(EnemyObjects[0].groundIndex, -1);
        EXPECT_DOUBLE_EQ(EnemyObjects[0].x, 150.0);  // no walking in the air
        const double top = EnemyObjects[0].y;
        StepEnemies();
        // The first airborne step then moves it 14 pixels down.
        EXPECT_DOUBLE_EQ(EnemyObjects[0].y, top + 14.0);
        for (int i = 0; i < 10; ++i) StepEnemies();
        // Only the plain platform catches it; a moving platform, a ladder or a springboard beneath
        // leaves it in the air.
        EXPECT_EQ(EnemyObjects[0].onGround, c.lands ? 1 : 0);
        if (c.lands) {
            EXPECT_EQ(EnemyObjects[0].groundIndex, 1);
            // 1100 - 50 + 15 = 1065: the same 15-pixel overlap as on the starting ground.
            EXPECT_DOUBLE_EQ(EnemyObjects[0].y, 1100 - 50 + 15.0);
        }
    }
}

// A wall is an object with a nonzero requiredKey that is solid and not climbable; each case runs
// once with the wall on the left and once on the right.
TEST_F(EnemyTest, AWalkerTurnsAtWallsAndDoorsButNotAtLaddersOrPlainObjects) {
    struct Case {
        const char* name;
        int requiredKey;
        int climbable;
        int solid;
        bool turns;
    };
    const Case cases[] = {
        {"wall", 7, 0, 1, true},
        {"ladder with a key number", 7, 1, 1, false},
        {"plain solid block", 0, 0, 1, false},
        {"opened door", 7, 0, 0, false},
    };
    for (int facing = 1; facing <= 2; ++facing) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (facing == 1 ? " on the left" : " on the right"));
            ClearObjectTables();
            AddObject(MakePlatform(0, 1000, 1000, 50, kPlatformSheet));
            // The wall runs from y 900 to 1000 and overlaps the walker's box: 490..510 against its
            // left edge at 500, or 540..560 against its right edge at 550.
            LevelObject wall = MakePlatform(facing == 1 ? 490 : 540, 900, 20, 100, kPlatformSheet);
            wall.requiredKey = c.requiredKey;
            wall.climbable = c.climbable;
            wall.solid = c.solid;
            AddObject(wall);
            AddEnemy(WalkerOn(0, 500, facing));
            StepEnemies();
            // 3 - facing swaps 1 and 2.
            const int expectFacing = c.turns ? 3 - facing : facing;
            EXPECT_EQ(EnemyObjects[0].facing, expectFacing);
            // After any turn the walker has moved 2 pixels from 500 in its final direction.
            EXPECT_DOUBLE_EQ(EnemyObjects[0].x, expectFacing == 1 ? 498.0 : 502.0);
        }
    }
}

TEST_F(EnemyTest, AWallBelowTheTopFiveOfTheBoxDoesNotTurnAWalker) {
    // A low wall that only reaches into the bottom 45 pixels of the enemy's box.
    AddObject(MakePlatform(0, 1000, 1000, 50, kPlatformSheet));
    // Walker top 965 (1000 - 35), wall top 971: the wall misses the first six rows of the box, so
    // its key alone does not turn the walker.
    LevelObject low = MakePlatform(540, 971, 20, 29, kPlatformSheet);
    low.requiredKey = 7;
    AddObject(low);
    AddEnemy(WalkerOn(0, 500, 2));
    StepEnemies();
    EXPECT_EQ(EnemyObjects[0].facing, 2);
}

// The first enemy stands on ground; the second is a walker in the air with no ground.
TEST_F(EnemyTest, WalkersOnlyWalkWhilePlayingButStillFallWhilePaused) {
    AddObject(MakePlatform(0, 1000, 1000, 50, kPlatformSheet));
    AddEnemy(WalkerOn(0, 500, 2));
    EnemyObject air = MakeEnemy(200, 500, 50, 50, kEnemySheet);
    air.moving = 1;
    air.speed = 2;
    AddEnemy(air);
    GameState = Paused;
    StepEnemies();
    EXPECT_DOUBLE_EQ(EnemyObjects[0].x, 500.0);
    // Pausing stops the 2-pixel walk but not the fall: the airborne enemy still drops 14 pixels,
    // as in the falling test.
    EXPECT_DOUBLE_EQ(EnemyObjects[1].y, 514.0);
}

// With speed 2 and range 100 the offset climbs 2 per step; the turn comes on the first step that
// takes it beyond 100.
TEST_F(EnemyTest, APatrollerTurnsPastItsRangeAndFacesItsWay) {
    EnemyObject e = MakeEnemy(1000, 500, 50, 50, kEnemySheet);
    e.moving = 1;
    e.speed = 2;
    e.patrolRange = 100;
    e.animated = 0;
    AddEnemy(e);
    // Fifty steps reach exactly 100, which is not past the range. The enemy has no ground, yet its
    // y stays 500 for the whole test: a patroller is not pulled down.
    for (int i = 0; i < 50; ++i) StepEnemies();
    EXPECT_EQ(EnemyObjects[0].patrolOffset, 100);
    EXPECT_EQ(EnemyObjects[0].speed, 2);
    EXPECT_EQ(EnemyObjects[0].facing, 2);
    StepEnemies();  // offset 102 passes the range
    EXPECT_EQ(EnemyObjects[0].speed, -2);
    EXPECT_EQ(EnemyObjects[0].facing, 1);
    // The offset keeps its 102 while x is already back at 1098, two short of 1100, so the next leg
    // counts from 102.
    EXPECT_DOUBLE_EQ(EnemyObjects[0].x, 1098.0);
    // 102 - 101 * 2 = -100 is not past the range; one more step reaches -102 and turns it back.
    for (int i = 0; i < 101; ++i) StepEnemies();
    EXPECT_EQ(EnemyObjects[0].patrolOffset, -100);
    EXPECT_EQ(EnemyObjects[0].speed, -2);
    StepEnemies();  // -102
    EXPECT_EQ(EnemyObjects[0].speed, 2);
    EXPECT_EQ(EnemyObjects[0].facing, 2);
    EXPECT_DOUBLE_EQ(EnemyObjects[0].y, 500.0);  // no bobbing at phase -1
}

// y takes the sine of the phase before the phase advances by 0.1, and the result is added onto y
// each step rather than set from a fixed base; 6.2 + 0.1 reaches the wrap point and the phase
// restarts at 0.
TEST_F(EnemyTest, APatrollerBobsWhileItsPhaseIsSet) {
    EnemyObject e = MakeEnemy(1000, 500, 50, 50, kEnemySheet);
    e.moving = 1;
    e.speed = 1;
    e.patrolRange = 100;
    e.bobPhase = 6.2f;
    AddEnemy(e);
    StepEnemies();
    EXPECT_NEAR(EnemyObjects[0].y, 500 + std::sin(6.2) * 3.0, 1e-5);
    EXPECT_EQ(EnemyObjects[0].bobPhase, 0.0f);  // 6.3 wrapped
    StepEnemies();
    EXPECT_NEAR(EnemyObjects[0].y, 500 + std::sin(6.2) * 3.0, 1e-5);  // sin 0 adds nothing
    // The phase keeps advancing while paused, even though the patrol does not.
    GameState = Paused;
    StepEnemies();
    EXPECT_FLOAT_EQ(EnemyObjects[0].bobPhase, 0.1f);
}

// An attacker with a ten-cell strip stepping one cell a frame.
EnemyObject Attacker(double x, double y) {
    EnemyObject e = MakeEnemy(x, y, 50, 50, kEnemySheet);
    e.attacker = 1;
    // Without attackEnds no shot is made, as NoShotWithoutAttackEndsOrFromAHiddenEnemy checks.
    e.attackEnds = 1;
    e.speed = 3;
    e.frameStep = 1.0f;
    return e;
}

// 200 to the right starts an attack and 250 does not; 399 straight below still counts as near.
TEST_F(EnemyTest, AnAttackerDoublesItsSpeedWhileAttacking) {
    AddEnemy(Attacker(1000, 1000));
    HeroAt(1200, 1000);  // 200 to the right: near
    StepEnemies();
    EXPECT_EQ(EnemyObjects[0].attackPhase, 1);
    EXPECT_EQ(EnemyObjects[0].speed, 6);

    // Ended by the hero leaving.
    HeroAt(1250, 1000);
    StepEnemies();
    EXPECT_EQ(EnemyObjects[0].attackPhase, 0);
    EXPECT_EQ(EnemyObjects[0].speed, 3);

    // Ended by itself: nine frames of wind-up, nine of strike.
    HeroAt(1000, 1399);
    // With frameStep 1 each phase lasts nine steps, after which the attack ends by itself and the
    // speed halves again.
    for (int i = 0; i < 9; ++i) StepEnemies();
    EXPECT_EQ(EnemyObjects[0].attackPhase, 2);
    EXPECT_EQ(EnemyObjects[0].speed, 6);
    for (int i = 0; i < 9; ++i) StepEnemies();
    EXPECT_EQ(EnemyObjects[0].attackPhase, 0);
    EXPECT_EQ(EnemyObjects[0].speed, 3);
    StepEnemies();  // still near: the next attack starts
    EXPECT_EQ(EnemyObjects[0].attackPhase, 1);
    EXPECT_EQ(EnemyObjects[0].speed, 6);
}

// Cells sit five to a row of 50-pixel cells, so cell n is at row n / 5, column n % 5: cell 40 is
// row 8, column 0, top 400.
TEST_F(EnemyTest, TheAttackStripsAddToTheFacingStrip) {
    EnemyObject e = Attacker(1000, 1000);
    e.moving = 1;
    e.patrolRange = 1000;
    e.facing = 2;
    e.frameStep = 0.5f;
    AddEnemy(e);
    HeroAt(1100, 1000);
    StepEnemies();
    // Facing right adds three strips for an attacker, the wind-up one more: cell 40.
    EXPECT_EQ(EnemyObjects[0].frameRect.left, 0);
    EXPECT_EQ(EnemyObjects[0].frameRect.top, 8 * 50);
}

TEST_F(EnemyTest, TheShotLeavesAtCellSevenOfTheWindUpOnlyOnce) {
    EnemyObject e = Attacker(1000, 1000);
    e.frameStep = 0.5f;
    AddEnemy(e);
    HeroAt(1100, 1000);
    for (int i = 0; i < 13; ++i) StepEnemies();  // frame 6.5
    EXPECT_FALSE(EnemyProjectile);
    // Seeding twice makes the drift drawn inside StepEnemies equal the one computed here:
    // GameRand() % 3 * 3 - 3 is -3, 0 or 3.
    SeedRandom(3);
    const int drift = GameRand() % 3 * 3 - 3;
    SeedRandom(3);
    StepEnemies();  // frame 7.0
    ASSERT_TRUE(EnemyProjectile);
    const ProjectileObject* shot = EnemyProjectile.get();
    EXPECT_EQ(shot->TexId, 27);
    EXPECT_EQ(shot->direction, 1);
    EXPECT_EQ(shot->startFrame, 0);
    // A left-facing shot starts 40 pixels right of the enemy's x and 40 below its y.
    EXPECT_DOUBLE_EQ(shot->x, 1040.0);
    EXPECT_DOUBLE_EQ(shot->y, 1040.0);
    EXPECT_EQ(shot->driftY, drift);
    EXPECT_FLOAT_EQ(shot->speed, 15.0f);
    EXPECT_FLOAT_EQ(shot->damage, 5.0f);
    EXPECT_FLOAT_EQ(shot->frameStep, 0.3f);
    EXPECT_EQ(shot->frameCount, 10);
    EXPECT_EQ(shot->layer, 4);
    EXPECT_EQ(shot->frameRect.right, 50);

    StepEnemies();  // frame 7.5: the slot is taken
    // The same shot object stays: no new shot replaces it while EnemyProjectile holds one.
    EXPECT_EQ(EnemyProjectile.get(), shot);
    EnemyProjectile.reset();
    StepEnemies();  // frame 8.0: past cell 7
    EXPECT_FALSE(EnemyProjectile);
}

TEST_F(EnemyTest, AShotFacingRightLeavesFromTheRightEdge) {
    EnemyObject e = Attacker(1000, 1000);
    // frameStep 7 reaches cell 7 on the first step. The frame is 100 wide, so the right-facing
    // shot starts at 1000 + 100 - 40 = 1060 and its strip begins at cell 10.
    e.frameStep = 7.0f;
    e.facing = 2;
    e.frameRect = {0, 0, 100, 50};
    AddEnemy(e);
    HeroAt(1100, 1000);
    StepEnemies();
    ASSERT_TRUE(EnemyProjectile);
    EXPECT_EQ(EnemyProjectile->direction, 2);
    EXPECT_EQ(EnemyProjectile->startFrame, 10);
    EXPECT_DOUBLE_EQ(EnemyProjectile->x, 1060.0);
}

TEST_F(EnemyTest, NoShotWithoutAttackEndsOrFromAHiddenEnemy) {
    EnemyObject e = Attacker(1000, 1000);
    e.frameStep = 7.0f;
    e.attackEnds = 0;
    AddEnemy(e);
    HeroAt(1100, 1000);
    StepEnemies();
    EXPECT_FALSE(EnemyProjectile);

    // Clearing reuses index 0 for the hidden copy, which still has frameStep 7 and so reaches cell
    // 7 at once.
    ClearObjectTables();
    e.attackEnds = 1;
    e.emerged = 0;
    e.hiddenTicks = 100;
    AddEnemy(e);
    StepEnemies();
    EXPECT_FALSE(EnemyProjectile);
}

// The hidden strip shows for hiddenTicks steps; the normal strip then shows for nine steps before
// emerged returns to 0 and the hidden strip comes back on step 70.
TEST_F(EnemyTest, AHiderShowsItsHiddenStripForItsTicksAndEmergesForOnePass) {
    EnemyObject e = MakeEnemy(1000, 1000, 50, 50, kEnemySheet);
    e.emerged = 0;
    e.hiddenTicks = 60;
    e.frameStep = 1.0f;
    AddEnemy(e);
    // Hidden cells are 10-19: rows 2 and 3 of the sheet.
    auto hidden = [] { return EnemyObjects[0].frameRect.top >= 100; };
    for (int i = 1; i <= 60; ++i) {
        StepEnemies();
        ASSERT_TRUE(hidden()) << "frame " << i;
    }
    // emerged is already set after the sixtieth step, while that step's frame was still a hidden
    // cell.
    EXPECT_EQ(EnemyObjects[0].emerged, 1);
    for (int i = 61; i <= 69; ++i) {
        StepEnemies();
        ASSERT_FALSE(hidden()) << "frame " << i;
    }
    EXPECT_EQ(EnemyObjects[0].emerged, 0);
    StepEnemies();
    EXPECT_TRUE(hidden());
}

// With hiddenTicks as MakeEnemy leaves it, emerged stays 1 and only cells 0..9, the first two
// rows, appear.
TEST_F(EnemyTest, AnEnemyWithoutHiddenTicksNeverHides) {
    EnemyObject e = MakeEnemy(1000, 1000, 50, 50, kEnemySheet);
    e.frameStep = 1.0f;
    AddEnemy(e);
    for (int i = 0; i < 50; ++i) {
        StepEnemies();
        ASSERT_EQ(EnemyObjects[0].emerged, 1);
        ASSERT_LT(EnemyObjects[0].frameRect.top, 100);
    }
}

// Texture 400 is the two-sheet enemy: it uses 400 while moving left and 401 while moving right.
TEST_F(EnemyTest, TheTwoSheetEnemyTakesTheSheetOfItsFacing) {
    EnemyObject e = MakeEnemy(1000, 500, 50, 50, 400);
    e.moving = 1;
    e.speed = 2;
    e.patrolRange = 10;
    e.patrolOffset = 10;
    AddEnemy(e);
    StepEnemies();  // offset 12 passes the range: now moving left
    EXPECT_EQ(EnemyObjects[0].TexId, 400);
    // From offset 12 at -2 a step, eleven steps reach -10 and the twelfth passes it.
    for (int i = 0; i < 12; ++i) StepEnemies();  // back past -10: moving right
    EXPECT_EQ(EnemyObjects[0].TexId, 401);
    EXPECT_LT(EnemyObjects[0].frameRect.top, 100);  // no facing strip for this one
}

TEST_F(EnemyTest, KillingLeavesABurstThatEndsTheEnemy) {
    EnemyObject e = MakeEnemy(1000, 1000, 50, 50, kEnemySheet);
    e.frameStep = 1.0f;
    AddEnemy(e);
    // Draining the sound queue first leaves only what KillEnemy plays.
    TakeSounds();
    KillEnemy(EnemyObjects[0]);
    const EnemyObject& k = EnemyObjects[0];
    EXPECT_EQ(TakeSounds(), std::vector<int>{SoundEnemyDie});
    // The enemy becomes a burst on sheet 26 with 150-wide cells and ten frames, and stays active
    // so that the burst can play.
    EXPECT_EQ(k.TexId, 26);
    EXPECT_EQ(k.frameRect.right, 150);
    EXPECT_EQ(k.frameCount, 10);
    EXPECT_EQ(k.dying, 1);
    EXPECT_EQ(k.active, 1);
    // At one cell a step the burst ends on the ninth step, which clears both active and visible.
    for (int i = 0; i < 8; ++i) StepEnemies();
    EXPECT_EQ(k.active, 1);
    StepEnemies();  // frame 9
    EXPECT_EQ(k.active, 0);
    EXPECT_EQ(k.visible, 0);
}

TEST_F(EnemyTest, DropOneLeavesFiveScoringItemsAndDropNReleasesItsItems) {
    // Registers the scoring item kind that drop 1 draws its five items from.
    AddKind(kItemSheet, 80, 10, 10);
    EnemyObject e = MakeEnemy(1000, 1000, 50, 50, kEnemySheet);
    e.drop = 1;
    AddEnemy(e);
    KillEnemy(EnemyObjects[0]);
    // The five items sit 10 right of and 10 below the enemy's x and y, and carry releasedBy 1.
    ASSERT_EQ(CollectableObjectCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(CollectableObjects[i].x, 1010.0);
        EXPECT_DOUBLE_EQ(CollectableObjects[i].y, 1010.0);
        EXPECT_EQ(CollectableObjects[i].releasedBy, 1);
    }

    ClearObjectTables();
    // ScoringEntryCount is zeroed here and not restored, so the last case finds no scoring kind.
    ScoringEntryCount = 0;
    CollectableObject hidden = MakeItem(0, 0, kItemSheet);
    hidden.present = 0;
    hidden.releasedBy = 3;
    AddItem(hidden);
    CollectableObject already = hidden;  // thrown out once before
    already.present = 1;
    already.x = 50;
    AddItem(already);
    CollectableObject other = hidden;
    other.releasedBy = 4;
    AddItem(other);
    // Drop 3 shows every item with releasedBy 3, hidden or already shown, at the enemy's spot; the
    // item with releasedBy 4 stays hidden and no items are added.
    e.drop = 3;
    AddEnemy(e);
    KillEnemy(EnemyObjects[0]);
    EXPECT_EQ(CollectableObjectCount, 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CollectableObjects[i].present, 1);
        EXPECT_DOUBLE_EQ(CollectableObjects[i].x, 1010.0);
    }
    EXPECT_EQ(CollectableObjects[2].present, 0);

    // Drop 1 without any kind of scoring item leaves nothing.
    ClearObjectTables();
    e.drop = 1;
    AddEnemy(e);
    KillEnemy(EnemyObjects[0]);
    EXPECT_EQ(CollectableObjectCount, 0);
}

TEST_F(EnemyTest, ReleasedEnemiesAreThrownAndLandOnSolidGround) {
    AddObject(MakePlatform(0, 1000, 1000, 50, kPlatformSheet));
    EnemyObject e = MakeEnemy(0, 0, 50, 50, kEnemySheet);
    e.active = 0;
    e.visible = 0;
    // releasedBy ties these inactive enemies to a number; only those matching the number passed to
    // ReleaseEnemies come out.
    e.releasedBy = 6;
    AddEnemy(e);
    EnemyObject other = e;
    other.releasedBy = 7;
    AddEnemy(other);
    // Reseeding lets the test read the two draws ReleaseEnemies will make, in order: the first for
    // vx, the second for vy.
    SeedRandom(11);
    const int a = GameRand();
    const int b = GameRand();
    SeedRandom(11);
    ReleaseEnemies(6, 400.0, 1000.0);
    const EnemyObject& r = EnemyObjects[0];
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.visible, 1);
    // The enemy appears 50 right of and 200 above the given point.
    EXPECT_DOUBLE_EQ(r.x, 450.0);
    EXPECT_DOUBLE_EQ(r.y, 800.0);
    // vx lies in -25..24 and vy in -25..-10, so every throw starts upward.
    EXPECT_EQ(r.vx, static_cast<float>(a % 50 - 25));
    EXPECT_EQ(r.vy, static_cast<float>(-10 - b % 16));
    EXPECT_EQ(EnemyObjects[1].active, 0);

    // Two hundred steps are enough for the arc to end on the platform, where both speeds are
    // cleared.
    for (int i = 0; i < 200; ++i) StepEnemies();
    EXPECT_EQ(r.vx, 0.0f);
    EXPECT_EQ(r.vy, 0.0f);
    EXPECT_DOUBLE_EQ(r.y, 1000 + 15.0 - 50);
}

TEST_F(EnemyTest, AnEnemyThrownStraightUpDoesNotHangAtTheTopOfItsArc) {
    AddObject(MakePlatform(0, 1000, 1000, 50, kPlatformSheet));
    EnemyObject e = MakeEnemy(400, 800, 50, 50, kEnemySheet);
    e.vy = -10;
    AddEnemy(e);
    // Each step y moves by vy and vy grows by 1, so after ten steps vy is 0 at the top of the arc;
    // the following steps must go on falling.
    for (int i = 0; i < 10; ++i) StepEnemies();
    EXPECT_DOUBLE_EQ(EnemyObjects[0].y, 800 - 55.0);  // the top: 10 + 9 + ... + 1
    for (int i = 0; i < 100; ++i) StepEnemies();
    EXPECT_DOUBLE_EQ(EnemyObjects[0].y, 1000 + 15.0 - 50);
    EXPECT_EQ(EnemyObjects[0].vy, 0.0f);
}

TEST_F(EnemyTest, ABadGroundIndexIsDroppedInsteadOfRead) {
    AddObject(MakePlatform(0, 1000, 1000, 50, kPlatformSheet));
    // Index 1 is past the single object, 5000 far past it, and -7 is negative.
    for (int bad : {1, 5000, -7}) {
        SCOPED_TRACE(bad);
        // Resetting only the count reuses slot 0 for each bad index.
        EnemyObjectCount = 0;
        EnemyObject e = WalkerOn(0, 500, 1);
        e.groundIndex = bad;
        AddEnemy(e);
        // The bad index is dropped in the first step, leaving the walker airborne; it still
        // overlaps the ground at 965, so the following step finds index 0.
        StepEnemies();
        EXPECT_EQ(EnemyObjects[0].onGround, 0);
        EXPECT_EQ(EnemyObjects[0].groundIndex, -1);
        StepEnemies();  // finds its ground again
        EXPECT_EQ(EnemyObjects[0].groundIndex, 0);
    }
}

TEST_F(EnemyTest, F3WritesTheLastEnemysTextureToTheLog) {
    GameLog.Open(kGameLogPath);
    AddEnemy(MakeEnemy(0, 0, 50, 50, kEnemySheet));
    // The F3 dump names only the last enemy in the table, here texture 77.
    EnemyObject last = MakeEnemy(0, 0, 50, 50, 77);
    last.moving = 1;
    last.patrolRange = 5;
    AddEnemy(last);
    std::memset(KeyboardState, 0, sizeof KeyboardState);
    KeyboardState[DIK_F3] = 0x80;
    StepEnemies();
    // The second step, with F3 released, adds nothing: the log holds the single line.
    KeyboardState[DIK_F3] = 0;
    StepEnemies();
    GameLog.Close();
    const std::string log = ReadFile(kGameLogPath);
    EXPECT_EQ(log, "Enemy texture : 77..\n");
}

}  // namespace

// The hero's contacts: stomps, hurts, invincibility, the pickup scan, the hurt cooldown, the
// time-out, and the action control that kicks containers open.
#include <cstring>

#include "LivingFixture.h"
#include "core/Audio.h"
#include "platform/KeyCodes.h"
#include "state/Input.h"
#include "state/Shell.h"
#include "world/Contacts.h"

namespace {

// The cases share the LivingTest fixture. Tests that loop over cases clear the object tables and
// level state at the start of each case, so one case cannot leave enemies, items or energy behind
// for the next.
class ContactTest : public LivingTest {};

// One stomp scenario: the hero's vertical speed and motion states, the enemy's invulnerable flag,
// speed, sheet and height against the hero cell. `stomp` says whether the step should kill the
// enemy or hurt the hero.
struct StompCase {
    const char* name;
    double velocityY;
    int motion;
    int unsupported;
    int invulnerable;
    int speed;
    int texId;
    double enemyDy;  // enemy top relative to the hero cell's top
    bool stomp;
};

// The hero's feet are at cell top + 80; an enemy is stompable while its top + 15 lies
// strictly within 20 pixels of them, i.e. its top between cell top + 45 and + 85.
TEST_F(ContactTest, StompNeedsAFallingHeroAStompableEnemyAndTheWindow) {
    // The velocity must be strictly above 4.0, unless the hero walks off a ledge. A top of 45 puts
    // top + 15 = 60 exactly 20 pixels above the feet at 80, which the strict window rejects. A top
    // of 45.5 gives 19.5 and stomps. A top of 10 gives 25, which is 55 away. Speed 0 blocks the
    // stomp but -2 does not. Sheets 400 and 401 are never stompable.
    const StompCase cases[] = {
        {"falling at 4.0 is no stomp", 4.0, Airborne, 0, 0, 2, kEnemySheet, 60, false},
        {"falling at 4.1 stomps", 4.1, Airborne, 0, 0, 2, kEnemySheet, 60, true},
        {"walking off a ledge stomps", 0.0, Walking, Walking, 0, 2, kEnemySheet, 60, true},
        {"standing on it does not", 0.0, Standing, 0, 0, 2, kEnemySheet, 60, false},
        {"invulnerable", 6.0, Airborne, 0, 1, 2, kEnemySheet, 60, false},
        {"speed 0", 6.0, Airborne, 0, 0, 0, kEnemySheet, 60, false},
        {"negative speed counts", 6.0, Airborne, 0, 0, -2, kEnemySheet, 60, true},
        {"texture 400", 6.0, Airborne, 0, 0, 2, 400, 60, false},
        {"texture 401", 6.0, Airborne, 0, 0, 2, 401, 60, false},
        {"top exactly 20 above the feet", 6.0, Airborne, 0, 0, 2, kEnemySheet, 45, false},
        {"top just inside the window", 6.0, Airborne, 0, 0, 2, kEnemySheet, 45.5, true},
        {"enemy level with the hero", 6.0, Airborne, 0, 0, 2, kEnemySheet, 10, false},
    };
    for (const StompCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        ResetLevelState();
        // The cooldown is zeroed so that a failed stomp can hurt; the else branch expects it to
        // become 1.
        HurtCooldown = 0;
        HeroVelocityY = c.velocityY;
        HeroMotion = c.motion;
        HeroUnsupported = c.unsupported;
        EnemyObject e = EnemyNearHero(5, c.enemyDy);
        e.TexId = c.texId;
        e.invulnerable = c.invulnerable;
        e.speed = c.speed;
        AddEnemy(e);
        TakeSounds();

        // The step returns false when a stomp ends it and true when it goes on to the later
        // checks.
        const bool stepGoesOn = HeroContactStep();
        const EnemyObject& after = EnemyObjects[0];
        EXPECT_EQ(stepGoesOn, !c.stomp);
        EXPECT_EQ(after.dying, c.stomp ? 1 : 0);
        // A stomp turns the enemy to sheet 26 and marks it dying. The hero keeps 100 energy and
        // bounces up at -5.
        if (c.stomp) {
            EXPECT_EQ(after.TexId, 26);
            EXPECT_FLOAT_EQ(Energy, 100.0f);
            // The hero bounces off it.
            EXPECT_EQ(HeroMotion, Airborne);
            EXPECT_DOUBLE_EQ(HeroVelocityY, -5.0);
            EXPECT_EQ(TakeSounds(), std::vector<int>{SoundEnemyDie});
        } else {
            // A failed stomp with touching pixels hurts instead.
            EXPECT_FLOAT_EQ(Energy, 90.0f);
            EXPECT_EQ(HurtCooldown, 1);
            EXPECT_EQ(HeroMotion, Airborne);
            EXPECT_DOUBLE_EQ(HeroVelocityY, -5.0);
        }
    }
}

// A stomp returns before the pickup scan, the cooldown count and the time-out. A stale TimeLeft of
// 0 and 7 cooldown frames show that none of those later parts ran.
TEST_F(ContactTest, AStompEndsTheStepBeforePickupsAndTheTimeOut) {
    HeroVelocityY = 6.0;
    HeroMotion = Airborne;
    AddEnemy(EnemyNearHero(5, 60));
    AddItem(ItemOnHero());
    TimeLeft = 0;
    HurtCooldownFrames = 7;
    EXPECT_FALSE(HeroContactStep());
    EXPECT_EQ(CollectableObjects[0].vanishing, 0);
    EXPECT_EQ(HurtCooldownFrames, 7);
    EXPECT_EQ(HeroAlive, 1);
}

// Each of the three flags (not emerged, dying, inactive) alone keeps a touching enemy from
// hurting.
TEST_F(ContactTest, HidingDyingAndInactiveEnemiesAreNotTouched) {
    EnemyObject hidden = EnemyNearHero(5, 10);
    hidden.emerged = 0;
    EnemyObject dying = EnemyNearHero(5, 10);
    dying.dying = 1;
    EnemyObject inactive = EnemyNearHero(5, 10);
    inactive.active = 0;
    AddEnemy(hidden);
    AddEnemy(dying);
    AddEnemy(inactive);
    EXPECT_TRUE(HeroContactStep());
    EXPECT_FLOAT_EQ(Energy, 100.0f);
    EXPECT_EQ(HurtCooldown, 0);
}

// An alpha-0 sheet makes the boxes meet while no pixels are solid, so no hurt follows.
TEST_F(ContactTest, BoxesThatTouchWithoutPixelsDoNotHurt) {
    // Transparent enemy sheet: the boxes overlap but no pixels do.
    MakeTexture(kEnemySheet, 250, 400, 0x00FFFFFFu);
    AddEnemy(EnemyNearHero(5, 10));
    EXPECT_TRUE(HeroContactStep());
    EXPECT_FLOAT_EQ(Energy, 100.0f);
}

// While InvincibleFrames is above zero, a touched enemy dies unless it is invulnerable. In both
// cases the hero loses no energy, gets no cooldown and is not knocked airborne.
TEST_F(ContactTest, AnInvincibleHeroKillsWhatItTouchesAndTakesNoDamage) {
    struct Case {
        const char* name;
        int invulnerable;
        bool killed;
    };
    const Case cases[] = {
        {"ordinary enemy dies", 0, true},
        {"invulnerable one is harmless", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        InvincibleFrames = 50;
        EnemyObject e = EnemyNearHero(5, 10);
        e.invulnerable = c.invulnerable;
        AddEnemy(e);
        EXPECT_TRUE(HeroContactStep());
        EXPECT_EQ(EnemyObjects[0].dying, c.killed ? 1 : 0);
        EXPECT_FLOAT_EQ(Energy, 100.0f);
        EXPECT_EQ(HurtCooldown, 0);
        EXPECT_EQ(HeroMotion, Standing);
    }
}

// The second enemy would do 30. With invincibility it is left alive. Without it, energy drops only
// by the first enemy's 10.
TEST_F(ContactTest, OnlyTheFirstEnemyContactOfAFrameCounts) {
    EnemyObject first = EnemyNearHero(5, 10);
    first.damage = 10;
    EnemyObject second = EnemyNearHero(0, 5);
    second.damage = 30;
    AddEnemy(first);
    AddEnemy(second);
    InvincibleFrames = 10;
    HeroContactStep();
    EXPECT_EQ(EnemyObjects[0].dying, 1);
    EXPECT_EQ(EnemyObjects[1].dying, 0);

    // Without invincibility only the first one's damage is taken.
    ClearObjectTables();
    InvincibleFrames = 0;
    AddEnemy(first);
    AddEnemy(second);
    HeroContactStep();
    EXPECT_FLOAT_EQ(Energy, 90.0f);
}

// The first hit sets HurtCooldown to 1. Frames 2 to 100 take no damage and end with the cooldown
// back at 0. Frame 101 hurts again: 90 to 80.
TEST_F(ContactTest, TheHurtCooldownLastsAHundredFrames) {
    AddEnemy(EnemyNearHero(5, 10));
    HeroContactStep();
    EXPECT_FLOAT_EQ(Energy, 90.0f);
    for (int frame = 2; frame <= 100; ++frame) {
        // The hurt leaves the hero airborne at -5. Each frame restores the standing state, so
        // later frames start as the first one did.
        HeroMotion = Standing;
        HeroVelocityY = 0;
        HeroContactStep();
    }
    EXPECT_FLOAT_EQ(Energy, 90.0f);
    EXPECT_EQ(HurtCooldown, 0);
    HeroContactStep();
    EXPECT_FLOAT_EQ(Energy, 80.0f);
}

// Damage is 10 here. 10.5 leaves 0.5 and the hero lives. Reaching exactly 0, or starting at or
// below 0, kills the hero, takes one of the 4 lives and leaves energy at 0.
TEST_F(ContactTest, DamageKillsWhenEnergyReachesZero) {
    struct Case {
        const char* name;
        float energy;
        bool survives;
        float energyAfter;
    };
    const Case cases[] = {
        {"half a point left", 10.5f, true, 0.5f},
        {"exactly to zero", 10.0f, false, 0.0f},
        {"already at zero", 0.0f, false, 0.0f},
        {"already below zero", -5.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        ResetLevelState();
        Lives = 4;
        HurtCooldown = 0;
        Energy = c.energy;
        AddEnemy(EnemyNearHero(5, 10));
        HeroContactStep();
        EXPECT_EQ(HeroAlive, c.survives ? 1 : 0);
        EXPECT_EQ(Lives, c.survives ? 4 : 3);
        EXPECT_FLOAT_EQ(Energy, c.energyAfter);
    }
}

// With HeroAlive 0, neither a touching enemy nor TimeLeft 0 costs a life or starts the cooldown.
TEST_F(ContactTest, ADeadHeroIsNotHurtAgain) {
    HeroAlive = 0;
    Lives = 2;
    AddEnemy(EnemyNearHero(5, 10));
    TimeLeft = 0;
    HeroContactStep();
    EXPECT_EQ(Lives, 2);
    EXPECT_EQ(HurtCooldown, 0);
}

// The time-out is checked after pickups. An item giving 20 seconds in the same frame saves the
// hero; an item giving 0 does not.
TEST_F(ContactTest, TheTimeOutComesAfterThePickups) {
    struct Case {
        const char* name;
        int timeLeft;
        int timeBonus;  // of an item under the hero; -1 for no item
        bool survives;
    };
    const Case cases[] = {
        {"time left", 1, -1, true},
        {"time up", 0, -1, false},
        {"time up, a time bonus in the same frame", 0, 20, true},
        {"time up, an item without time", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        ResetLevelState();
        Lives = 4;
        TimeLeft = c.timeLeft;
        if (c.timeBonus >= 0) {
            CollectableObject item = ItemOnHero();
            item.timeBonus = c.timeBonus;
            AddItem(item);
        }
        HeroContactStep();
        EXPECT_EQ(HeroAlive, c.survives ? 1 : 0);
        EXPECT_EQ(Lives, c.survives ? 4 : 3);
    }
}

// Items under the hero score 10 and 25, which makes 35. The item 500 pixels away and the one whose
// present flag is 0 are skipped.
TEST_F(ContactTest, ThePickupScanTakesEveryTouchedItem) {
    AddItem(ItemOnHero());
    CollectableObject far = ItemOnHero();
    far.x += 500;
    AddItem(far);
    CollectableObject second = ItemOnHero();
    second.score = 25;
    AddItem(second);
    CollectableObject gone = ItemOnHero();
    gone.present = 0;
    AddItem(gone);
    HeroContactStep();
    EXPECT_EQ(Score, 35);
    EXPECT_EQ(CollectableObjects[0].vanishing, 1);
    EXPECT_EQ(CollectableObjects[1].vanishing, 0);
    EXPECT_EQ(CollectableObjects[2].vanishing, 1);
    EXPECT_EQ(CollectableObjects[3].vanishing, 0);
    // A vanishing item is not taken twice.
    HeroContactStep();
    EXPECT_EQ(Score, 35);
}

// ---- the action control ----

class ActionTest : public LivingTest {
protected:
    void SetUp() override {
        LivingTest::SetUp();
        HeroMotion = Standing;
    }
    // Clears every key first, so only Z can read as held. 0x80 is the pressed bit.
    void Z(bool down) {
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        if (down) KeyboardState[DIK_Z] = 0x80;
    }
    // A container of four cells under the hero's middle, with id 2.
    static int AddContainer() {
        // Placed 5 right of and 20 below the hero's world position so it lies under the hero. It
        // is not solid, and id 2 marks what it releases. Four frames in one row put frame n at
        // frameRect.left = 50 n.
        LevelObject box =
            MakePlatform(HeroWorldX() + 5, HeroWorldY() + 20, 50, 50, kContainerSheet);
        box.solid = 0;
        box.containerId = 2;
        box.frameCount = 4;
        box.framesPerRow = 4;
        return AddObject(box);
    }
};

// Holding Z raises the level by one per frame up to 4. Releasing lowers it to 0. The frame
// advances once, when the level first reaches 3. Taps from 0 only reach 1, so they never kick.
// ActionControl returns whether Z was down.
TEST_F(ActionTest, HoldingAndReleasingZStepsTheActionLevel) {
    // Held for five frames, released for five, then tapped twice.
    const bool keys[] = {true, true, true, true, true, false, false, false, false, false,
                         true, false, true};
    const int levels[] = {1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 0, 1};
    const float frames[] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    AddContainer();
    for (std::size_t i = 0; i < sizeof keys; ++i) {
        SCOPED_TRACE(i);
        Z(keys[i]);
        EXPECT_EQ(ActionControl(), keys[i]);
        EXPECT_EQ(ActionLevel, levels[i]);
        EXPECT_FLOAT_EQ(LevelObjects[0].frame, frames[i]);
    }
}

// The kick comes only on the step from 2 to 3. A press that starts at 3 goes to 4 without one.
TEST_F(ActionTest, APressAtLevelThreeDoesNotKick) {
    AddContainer();
    Z(true);
    for (int i = 0; i < 4; ++i) ActionControl();  // 1, 2, 3 (kick), 4
    Z(false);
    ActionControl();  // 3
    Z(true);
    ActionControl();  // 4: no kick
    EXPECT_EQ(ActionLevel, 4);
    EXPECT_FLOAT_EQ(LevelObjects[0].frame, 1.0f);
}

// Airborne, Z is reported handled but the level stays 0. With InputReady false, ActionControl
// returns false and does nothing.
TEST_F(ActionTest, ZActsOnlyWhileStandingOrWalkingAndWhileInputIsReady) {
    AddContainer();
    Z(true);
    HeroMotion = Airborne;
    EXPECT_TRUE(ActionControl());  // handled, but nothing moves
    EXPECT_EQ(ActionLevel, 0);
    HeroMotion = Walking;
    InputReady = false;
    EXPECT_FALSE(ActionControl());
    EXPECT_EQ(ActionLevel, 0);
    InputReady = true;
    EXPECT_TRUE(ActionControl());
    EXPECT_EQ(ActionLevel, 1);
}

// Each press is three held frames, which kick once at level 3, and three released frames, which
// bring the level back to 0. Frame 3 is frameCount - 1 and opens the box. It releases only objects
// whose releasedBy is 2: the item at box x + 25, y - 105, and the enemy at x + 50, y - 200. A copy
// of the box 400 pixels away stays at frame 0.
TEST_F(ActionTest, AContainerOpensOnStepFrameCountMinusOne) {
    const int box = AddContainer();
    CollectableObject hidden = MakeItem(0, 0, kItemSheet);
    hidden.present = 0;
    hidden.releasedBy = 2;
    AddItem(hidden);
    CollectableObject other = hidden;
    other.releasedBy = 3;
    AddItem(other);
    EnemyObject inside = MakeEnemy(0, 0, 50, 50, kEnemySheet);
    inside.active = 0;
    inside.visible = 0;
    inside.releasedBy = 2;
    AddEnemy(inside);
    LevelObject untouched = LevelObjects[box];
    untouched.x += 400;
    AddObject(untouched);
    TakeSounds();

    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        Z(true);
        for (int i = 0; i < 3; ++i) ActionControl();
        Z(false);
        for (int i = 0; i < 3; ++i) ActionControl();
        EXPECT_FLOAT_EQ(LevelObjects[box].frame, static_cast<float>(press));
        EXPECT_EQ(LevelObjects[box].frameRect.left, 50 * press);
        // Every press plays one kick; only the opening press also plays the break sound.
        const bool open = press == 3;
        EXPECT_EQ(CollectableObjects[0].present, open ? 1 : 0);
        EXPECT_EQ(EnemyObjects[0].active, open ? 1 : 0);
        const std::vector<int> sounds = TakeSounds();
        EXPECT_EQ(CountSound(sounds, SoundBoxKick), 1);
        EXPECT_EQ(CountSound(sounds, SoundBoxBreak), open ? 1 : 0);
    }
    const LevelObject& b = LevelObjects[box];
    EXPECT_DOUBLE_EQ(CollectableObjects[0].x, b.x + 25);
    EXPECT_DOUBLE_EQ(CollectableObjects[0].y, b.y - 105.0);
    EXPECT_EQ(CollectableObjects[1].present, 0);
    EXPECT_DOUBLE_EQ(EnemyObjects[0].x, b.x + 50.0);
    EXPECT_DOUBLE_EQ(EnemyObjects[0].y, b.y - 200.0);
    EXPECT_EQ(EnemyObjects[0].visible, 1);
    EXPECT_FLOAT_EQ(LevelObjects[1].frame, 0.0f);

    // An open container takes no more kicks.
    Z(true);
    for (int i = 0; i < 3; ++i) ActionControl();
    EXPECT_FLOAT_EQ(LevelObjects[box].frame, 3.0f);
    EXPECT_TRUE(TakeSounds().empty());
}

}  // namespace

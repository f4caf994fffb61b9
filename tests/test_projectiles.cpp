// The fire control, the hero's projectile, the enemy shot, their hits and explosions.
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "assets/TextureStore.h"
#include "core/Audio.h"
#include "platform/KeyCodes.h"
#include "shell/GameMain.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "world/HeroDraw.h"
#include "world/Projectiles.h"

namespace {

// One frame of each projectile as the world pass runs it.
void HeroShotFrame() {
    // The draw runs only when the step returns true, so the tests that expect no draw of texture
    // 25 in a frame rely on the step having returned false or having changed the texture.
    if (StepHeroProjectile()) DrawHeroProjectile();
}
void EnemyShotFrame() {
    if (StepEnemyProjectile()) DrawEnemyProjectile();
}

// The camera sits at world (1000, 1000), so world x 1300 is screen x 300. Textures get fixed ids:
// the tests expect 25 for the hero's projectile and 26 for every burst, and EnemyShot uses 27.
class ProjectileTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Playing is the baseline state; the pause tests switch to Paused to show that flight goes
        // on while the animation stops.
        GameState = Playing;
        CameraX = 1000;
        CameraY = 1000;
        MakeHeroSheets();
        HeroTexture = 3;
        // A 60 by 80 hero cell puts its middle 40 pixels below HeroWorldY, which is the 40 the
        // start cases add to their dy.
        HeroFrameRect = {0, 0, 60, 80};
        MakeTexture(25, 125, 50);
        MakeTexture(26, 750, 1800);
        MakeTexture(27, 250, 200);
        MakeTexture(50, 250, 200);
        MakeTexture(500, 400, 400);
        // Named samples, so that the recorded calls say which sound played.
        samples_.resize(SoundCount);
        // Each sample is named "sound" plus its index, so a recorded PlaySample call carries the
        // SoundId number as text.
        for (int i = 0; i < SoundCount; ++i) {
            samples_[i].name = "sound" + std::to_string(i);
            // The pointers into samples_ stay valid because the vector is sized once, before any
            // address is taken, and never grows after that.
            SoundSamples[i] = &samples_[i];
        }
        // Clearing here keeps anything played during setup out of the lists that Sounds() returns.
        headless->ClearSoundCalls();
    }

    // The calls are filtered by the prefix "PlaySample sound" and the prefix is cut off, leaving
    // the sample index as a string. For example, a recorded "PlaySample sound7" becomes "7", which
    // equals Id(7).
    std::vector<std::string> Sounds() const {
        std::vector<std::string> played;
        for (const std::string& call : headless->SoundCalls()) {
            const std::string prefix = "PlaySample sound";
            if (call.compare(0, prefix.size(), prefix) == 0) {
                played.push_back(call.substr(prefix.size()));
            }
        }
        return played;
    }
    // This produces the same decimal text Sounds() yields, so expected and recorded sounds can be
    // compared as plain string vectors.
    static std::string Id(SoundId id) { return std::to_string(static_cast<int>(id)); }

    // A hero projectile at world (x, y) flying in `direction`.
    ProjectileObject& Throw(double x, double y, int direction) {
        // The old record is dropped first because LaunchHeroProjectile makes no second projectile
        // while one exists. The position is set after launching, and the launch sound is cleared,
        // so only sounds from the step are compared.
        HeroFacing = direction;
        Projectile.reset();
        LaunchHeroProjectile();
        Projectile->x = x;
        Projectile->y = y;
        headless->ClearSoundCalls();
        return *Projectile;
    }

    // An enemy shot as the enemies make it.
    ProjectileObject& EnemyShot(double x, double y, int direction, int driftY = 0) {
        // The shot gets a 50-pixel cell, five cells a row, ten frames advancing 0.3 per frame,
        // speed 15 and damage 5. A leftward shot, direction 1, starts at cell 10, and a rightward
        // one at cell 0.
        EnemyProjectile.reset(new ProjectileObject());
        ProjectileObject& p = *EnemyProjectile;
        p.TexId = 27;
        p.frameRect = {0, 0, 50, 50};
        p.animated = 1;
        p.framesPerRow = 5;
        p.frameCount = 10;
        p.frameStep = 0.3f;
        p.layer = 4;
        p.direction = direction;
        p.speed = 15.0f;
        p.damage = 5.0f;
        p.startFrame = direction == 1 ? 0 : 10;
        p.x = x;
        p.y = y;
        // driftY is added to y on each step. With -3, the pause test sees y go from 1100 to 1097.
        p.driftY = driftY;
        return p;
    }

    // The enemy is appended to the fixed array and the count is raised; tests that loop set
    // EnemyObjectCount to 0 first, so each case sees only its own 50 by 50 enemy.
    EnemyObject& AddEnemy(double x, double y) {
        EnemyObjects[EnemyObjectCount] = MakeEnemy(x, y, 50, 50);
        return EnemyObjects[EnemyObjectCount++];
    }

    // A 100 by 100 platform is appended in the same way, so the tests can then make it a wall,
    // door, ladder and so on.
    LevelObject& AddObject(double x, double y) {
        LevelObjects[LevelObjectCount] = MakePlatform(x, y, 100, 100);
        return LevelObjects[LevelObjectCount++];
    }

    // The first draw of this frame that uses the texture stored under texId is returned, or null
    // if there is none; tests call ClearDraws first so that older draws do not match.
    const DrawCall* DrawOf(int texId) const {
        for (const DrawCall& d : headless->CurrentDraws()) {
            if (d.texture == TextureTable[texId]) return &d;
        }
        return nullptr;
    }

    std::vector<PlatformSample> samples_;
};

// Going by the case names, facing 2 is right and facing 1 is left.
struct StartCase {
    const char* name;
    int facing;
    bool ducked;
    double dx;  // from the hero cell's left edge
    double dy;  // from the hero cell's middle
};

TEST_F(ProjectileTest, TheThrowStartsAtTheHeroesHandStandingOrDucked) {
    // For example, a standing hero facing right starts the throw at HeroWorldX() + 30,
    // HeroWorldY() + 15. Ducked and facing left, it starts at HeroWorldX(), HeroWorldY() + 35.
    const StartCase cases[] = {
        {"right, standing", 2, false, 30, -25},
        {"left, standing", 1, false, 0, -25},
        {"right, ducked", 2, true, 30, -5},
        {"left, ducked", 1, true, 0, -5},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs no projectile in flight, otherwise the launch would keep the previous
        // record.
        ClearProjectiles();
        headless->ClearSoundCalls();
        HeroFacing = c.facing;
        HeroBox = c.ducked ? HeroDuckBox : HeroStandBox;
        LaunchHeroProjectile();
        // The assertion ends the case before the null record would be dereferenced.
        ASSERT_TRUE(Projectile);
        const ProjectileObject& p = *Projectile;
        EXPECT_EQ(p.x, HeroWorldX() + c.dx);
        EXPECT_EQ(p.y, HeroWorldY() + 40 + c.dy);
        EXPECT_EQ(p.direction, c.facing);
        EXPECT_EQ(p.speed, 10.0f);
        EXPECT_EQ(p.damage, 60.0f);
        EXPECT_EQ(p.TexId, 25);
        EXPECT_EQ(p.frameRect.right, 25);
        EXPECT_EQ(p.frameRect.bottom, 25);
        EXPECT_EQ(p.layer, 4);
        // Exactly one sound is expected: the launch. A duplicate or an extra sound fails the case.
        EXPECT_EQ(Sounds(), std::vector<std::string>{Id(SoundWeaponLaunch)});
    }
    // While one flies no second one is made.
    ProjectileObject* flying = Projectile.get();
    LaunchHeroProjectile();
    EXPECT_EQ(Projectile.get(), flying);
}

TEST_F(ProjectileTest, TheThrowingMoveLaunchesOnceAndTakesAmmunition) {
    // 0x80 is the pressed bit of a DirectInput keyboard state byte, here for the left Ctrl key.
    KeyboardState[DIK_LCONTROL] = 0x80;
    EXPECT_TRUE(FireControl());
    for (int frame = 0; frame < 6; ++frame) {
        DrawHero(370, 370, 0);
        EXPECT_TRUE(FireControl());
    }
    EXPECT_TRUE(Projectile);
    // One throw takes one round of ammunition, and the held key does not start a second throw.
    EXPECT_EQ(Ammo, 49);
    EXPECT_EQ(FireLevel, 4);
}

// Each case sets the inputs, the hero's support and motion, and the fire latch and level before
// the call. It then expects FireControl's return value and both values after the call.
struct FireCase {
    const char* name;
    bool ctrl;
    bool joystickButton;
    bool joystickPresent;
    bool inputReady;
    int unsupported;
    int motion;
    int fireHeld;
    int fireLevel;
    bool expectHandled;
    int expectHeld;
    int expectLevel;
};

TEST_F(ProjectileTest, TheFireControlStartsOneThrowPerPress) {
    // The cases show the pattern. A fresh press by a hero on the ground, or in a jump with
    // Airborne motion, sets FireHeld to 1 and FireLevel to 0. An unsupported hero that is Standing
    // is handled but leaves both at 0 and 3. While the press is held, the level stays. Without a
    // press, or with input not ready, the latch clears and the level falls by one, from 4 to 3 or
    // 2 to 1, but not below 0. A joystick button counts only when a joystick is present.
    const FireCase cases[] = {
        {"press on the ground", true, false, false, true, 0, Standing, 0, 3, true, 1, 0},
        {"press in a jump", true, false, false, true, 1, Airborne, 0, 3, true, 1, 0},
        {"press off a ledge", true, false, false, true, 1, Standing, 0, 3, true, 0, 3},
        {"held down", true, false, false, true, 0, Standing, 1, 2, true, 1, 2},
        {"joystick button", false, true, true, true, 0, Standing, 0, 0, true, 1, 0},
        {"joystick button, no joystick", false, true, false, true, 0, Standing, 0, 2, false, 0, 1},
        {"released", false, false, false, true, 0, Standing, 1, 4, false, 0, 3},
        {"released at zero", false, false, false, true, 0, Standing, 0, 0, false, 0, 0},
        {"pressed, input not ready", true, false, false, false, 0, Standing, 1, 4, false, 0, 3},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every input is cleared for each case, so the previous case's Ctrl or joystick button
        // cannot act as a press.
        std::memset(KeyboardState, 0, sizeof KeyboardState);
        KeyboardState[DIK_LCONTROL] = c.ctrl ? 0x80 : 0;
        JoystickState = JoyState();
        JoystickState.rgbButtons[0] = c.joystickButton ? 0x80 : 0;
        JoystickPresent = c.joystickPresent;
        InputReady = c.inputReady;
        HeroUnsupported = c.unsupported;
        HeroMotion = c.motion;
        FireHeld = c.fireHeld;
        FireLevel = c.fireLevel;
        EXPECT_EQ(FireControl(), c.expectHandled);
        EXPECT_EQ(FireHeld, c.expectHeld);
        EXPECT_EQ(FireLevel, c.expectLevel);
    }
}

TEST_F(ProjectileTest, AProjectileFliesOnWhilePausedButItsAnimationWaits) {
    ProjectileObject& p = Throw(1300, 1300, 2);
    HeroShotFrame();
    EXPECT_EQ(p.x, 1310);
    // The frame is recorded before pausing, so the paused step can be shown to move the shot 10
    // pixels while its frame stays the same.
    const float frame = p.frame;
    GameState = Paused;
    HeroShotFrame();
    EXPECT_EQ(p.x, 1320);
    EXPECT_EQ(p.frame, frame);
    ProjectileObject& left = Throw(1300, 1300, 1);
    HeroShotFrame();
    EXPECT_EQ(left.x, 1290);
    // The enemy shot drifts as well.
    ProjectileObject& shot = EnemyShot(1500, 1100, 2, -3);
    EnemyShotFrame();
    // Speed 15 moves the enemy shot from 1500 to 1515 in one step, while the drift of -3 moves it
    // from 1100 to 1097.
    EXPECT_EQ(shot.x, 1515);
    EXPECT_EQ(shot.y, 1097);
}

struct EnemyPassCase {
    const char* name;
    int active, dying, emerged, shotImmune;
    bool hit;
};

TEST_F(ProjectileTest, TheShotPassesEnemiesThatCannotBeShot) {
    // Only an enemy that is active, emerged, not dying and not shot-immune takes the hit. Each of
    // the other enemies is passed without a burst.
    const EnemyPassCase cases[] = {
        {"shootable", 1, 0, 1, 0, true},
        {"hidden", 1, 0, 0, 0, false},
        {"dying", 1, 1, 1, 0, false},
        {"inactive", 0, 0, 1, 0, false},
        {"shot-immune", 1, 0, 1, 1, false},
    };
    for (const EnemyPassCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearProjectiles();
        EnemyObjectCount = 0;
        // After its 10-pixel step, the 25-pixel shot covers 1310 to 1335 by 1300 to 1325, which
        // overlaps the enemy's 1320 to 1370 by 1290 to 1340.
        EnemyObject& e = AddEnemy(1320, 1290);
        e.active = c.active;
        e.dying = c.dying;
        e.emerged = c.emerged;
        e.shotImmune = c.shotImmune;
        e.health = 100;
        ProjectileObject& p = Throw(1300, 1300, 2);
        // Draws made by Throw or earlier cases are cleared, so DrawOf looks only at this frame.
        headless->ClearDraws();
        HeroShotFrame();
        EXPECT_EQ(p.exploding, c.hit ? 1 : 0);
        // The 60 damage takes 100 health down to 40 when the enemy is hit.
        EXPECT_EQ(e.health, c.hit ? 40.0f : 100.0f);
        // A shot that hit is not drawn in that frame.
        EXPECT_EQ(DrawOf(25) != nullptr, !c.hit);
    }
}

TEST_F(ProjectileTest, AnEnemyHitPlacesTheBurstWhereTheShotWas) {
    for (int direction : {2, 1}) {
        SCOPED_TRACE(direction);
        ClearProjectiles();
        EnemyObjectCount = 0;
        AddEnemy(1290, 1290);
        ProjectileObject& p = Throw(1300, 1300, direction);
        HeroShotFrame();
        ASSERT_EQ(p.exploding, 1);
        // A rightward shot bursts at its stepped x, 1310. A leftward shot steps to 1290, and its
        // burst is placed 100 to the left, at 1190.
        EXPECT_EQ(p.x, direction == 2 ? 1310 : 1290 - 100);
        EXPECT_EQ(p.y, 1300);
        EXPECT_EQ(p.TexId, 26);
        EXPECT_EQ(p.frame, 0);
        EXPECT_EQ(p.frameCount, 10);
        EXPECT_EQ(p.frameRect.right, 150);
        EXPECT_EQ(p.frameRect.bottom, 150);
        // One hit of 60 kills the enemy made with 60 health.
        EXPECT_EQ(Sounds(), (std::vector<std::string>{Id(SoundWeaponExplode), Id(SoundEnemyDie)}));
    }
}

TEST_F(ProjectileTest, AnInvulnerableEnemyStopsTheShotUnharmed) {
    EnemyObject& e = AddEnemy(1320, 1290);
    e.invulnerable = 1;
    // Health 60 would die to one hit, so unchanged health shows the invulnerable flag blocks the
    // damage, not just a surviving enemy.
    e.health = 60;
    ProjectileObject& p = Throw(1300, 1300, 2);
    HeroShotFrame();
    EXPECT_EQ(p.exploding, 1);
    EXPECT_EQ(e.health, 60.0f);
}

TEST_F(ProjectileTest, AnEnemyOfHealthHundredFallsToTheSecondHit) {
    EnemyObject& e = AddEnemy(1320, 1290);
    e.health = 100;
    Throw(1300, 1300, 2);
    HeroShotFrame();
    EXPECT_EQ(e.health, 40.0f);
    EXPECT_EQ(e.dying, 0);
    // Clearing lets the second Throw make a fresh projectile instead of finding the bursting one.
    ClearProjectiles();
    Throw(1300, 1300, 2);
    HeroShotFrame();
    // The second hit of 60 takes health from 40 to -20 and starts the enemy dying. The enemy also
    // switches to texture 26, the burst sheet.
    EXPECT_EQ(e.health, -20.0f);
    EXPECT_EQ(e.dying, 1);
    EXPECT_EQ(e.TexId, 26);
}

struct ObjectPassCase {
    const char* name;
    int solid, requiredKey, climbable, springboard, crumbles;
    bool heroShotBursts;
    bool enemyShotBursts;
};

TEST_F(ProjectileTest, WhatEachShotBurstsOn) {
    // A plain solid platform stops only the enemy shot. A solid object with a nonzero requiredKey,
    // such as a wall or closed door, stops both shots. Non-solid objects pass both, and so do
    // climbable, springboard and crumbling objects, even when they are solid.
    const ObjectPassCase cases[] = {
        {"platform", 1, 0, 0, 0, 0, false, true},
        {"wall", 1, 900, 0, 0, 0, true, true},
        {"closed door", 1, 3, 0, 0, 0, true, true},
        {"open door", 0, 3, 0, 0, 0, false, false},
        {"ladder", 0, 0, 1, 0, 0, false, false},
        {"solid ladder", 1, 0, 1, 0, 0, false, false},
        {"springboard", 1, 0, 0, 1, 0, false, false},
        {"crumbling ledge", 1, 0, 0, 0, 1, false, false},
        {"decoration", 0, 0, 0, 0, 0, false, false},
    };
    for (const ObjectPassCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearProjectiles();
        LevelObjectCount = 0;
        // The 100 by 100 object spans 1320 to 1420 by 1250 to 1350, covering both the hero shot at
        // 1310 after its step and the enemy shot at 1315.
        LevelObject& o = AddObject(1320, 1250);
        o.solid = c.solid;
        o.requiredKey = c.requiredKey;
        o.climbable = c.climbable;
        o.springboard = c.springboard;
        o.crumbles = c.crumbles;
        ProjectileObject& p = Throw(1300, 1300, 2);
        HeroShotFrame();
        EXPECT_EQ(p.exploding, c.heroShotBursts ? 1 : 0);
        ProjectileObject& shot = EnemyShot(1300, 1280, 2);
        EnemyShotFrame();
        EXPECT_EQ(shot.exploding, c.enemyShotBursts ? 1 : 0);
    }
}

TEST_F(ProjectileTest, AWallHitPlacesTheBurstAboveAndLeftOfTheShot) {
    struct Case {
        bool enemyShot;
        int direction;
        double expectX;
        double expectY;
    } cases[] = {
        {false, 2, 1310 - 25, 1300 - 63},
        {false, 1, 1290 - 60, 1300 - 63},
        {true, 2, 1315 - 25, 1300 - 50},
        {true, 1, 1285 - 60, 1300 - 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemyShot) + " " + std::to_string(c.direction));
        ClearProjectiles();
        LevelObjectCount = 0;
        // A nonzero requiredKey on a solid object makes it a wall that both shots burst on. For a
        // leftward shot the object spans 1200 to 1300, so the step to 1290 or 1285 reaches it.
        AddObject(c.direction == 2 ? 1320 : 1200, 1250).requiredKey = 7;
        headless->ClearDraws();
        ProjectileObject* p = nullptr;
        if (c.enemyShot) {
            p = &EnemyShot(1300, 1300, c.direction);
            EnemyShotFrame();
        } else {
            p = &Throw(1300, 1300, c.direction);
            HeroShotFrame();
        }
        ASSERT_EQ(p->exploding, 1);
        // The burst moves 25 left for a rightward hit and 60 left for a leftward one. It is lifted
        // 63 pixels for the hero's shot and 50 for the enemy's.
        EXPECT_EQ(p->x, c.expectX);
        EXPECT_EQ(p->y, c.expectY);
        EXPECT_EQ(p->TexId, 26);
        EXPECT_EQ(p->startFrame, 0);
        EXPECT_EQ(p->frameRect.right, 150);
        // The burst is drawn at once.
        const DrawCall* d = DrawOf(26);
        ASSERT_NE(d, nullptr);
        // The burst is drawn at world minus camera: for example, 1285 - 1000 gives screen x 285.
        EXPECT_EQ(d->x, static_cast<float>(c.expectX - CameraX));
        EXPECT_EQ(d->y, static_cast<float>(c.expectY - CameraY));
    }
}

TEST_F(ProjectileTest, TheBurstEndsAtItsLastCell) {
    AddObject(1320, 1250).requiredKey = 7;
    Throw(1300, 1300, 2);
    HeroShotFrame();
    ASSERT_EQ(Projectile->exploding, 1);
    int frames = 0;
    // The cap of 100 frames ends the loop if the burst never removes itself.
    while (Projectile && frames < 100) {
        HeroShotFrame();
        ++frames;
    }
    // 0.3 a frame up to 9.
    EXPECT_GE(frames, 30);
    // At 0.3 a frame, cell 9 is reached after 30 steps; float rounding of the sum allows one more
    // step.
    EXPECT_LE(frames, 31);
    // A paused burst waits.
    Throw(1300, 1300, 2);
    HeroShotFrame();
    GameState = Paused;
    // A hundred paused steps, more than three times the burst's length, leave the record in place.
    for (int i = 0; i < 100; ++i) HeroShotFrame();
    EXPECT_TRUE(Projectile);
}

TEST_F(ProjectileTest, AProjectileIsRemovedWhenItLeavesTheViewOnItsSide) {
    struct Case {
        int direction;
        double screenX;  // before the step of 10
        bool kept;
    } cases[] = {
        {2, 780, true},    // at 790
        {2, 790, true},    // at 800
        {2, 791, false},   // at 801: its left edge passed 800
        {2, -100, true},   // behind the view, but not on its side of travel
        {1, -10, true},    // at -20
        {1, -15, true},    // at -25: its right edge is still on the view's edge
        {1, -16, false},   // at -26: entirely left of the view
        {1, 900, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " " + std::to_string(c.screenX));
        ClearProjectiles();
        // The shot is placed at CameraX plus screenX, so screenX is also its screen position
        // before the step.
        Throw(CameraX + c.screenX, 1300, c.direction);
        headless->ClearDraws();
        HeroShotFrame();
        EXPECT_EQ(static_cast<bool>(Projectile), c.kept);
        if (c.kept) {
            const DrawCall* d = DrawOf(25);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->x, static_cast<float>(c.screenX + (c.direction == 2 ? 10 : -10)));
            // The hero's shot is drawn in full colour and alpha.
            EXPECT_EQ(d->colour, 0xFFFFFFFFu);
        }
    }
    // The enemy shot alike, with its 50-pixel cells.
    EnemyShot(CameraX - 36, 1300, 1);
    EnemyShotFrame();
    EXPECT_FALSE(EnemyProjectile);
    EnemyShot(CameraX - 35, 1300, 1);
    EnemyShotFrame();
    EXPECT_TRUE(EnemyProjectile);
}

TEST_F(ProjectileTest, TheEnemyShotHurtsTheHeroWithoutKnockBack) {
    // The hero's cell is at world (1370, 1290).
    for (int direction : {1, 2}) {
        SCOPED_TRACE(direction);
        Energy = 100;
        HurtCooldown = 0;
        headless->ClearSoundCalls();
        ProjectileObject& shot = EnemyShot(direction == 1 ? 1400 : 1350, 1300, direction);
        // Setting 40 beforehand shows that the hit puts HurtCooldownFrames back to 0.
        HurtCooldownFrames = 40;
        const double heroX = HeroWorldX();
        EnemyShotFrame();
        ASSERT_EQ(shot.exploding, 1);
        // A leftward shot from 1400 steps to 1385 and bursts 100 to the left, at 1285. A rightward
        // shot from 1350 bursts at 1365.
        EXPECT_EQ(shot.x, direction == 1 ? 1385 - 100 : 1365);
        EXPECT_EQ(shot.y, 1300);
        EXPECT_EQ(shot.startFrame, 0);
        EXPECT_EQ(shot.frameRect.right, 150);
        // Energy drops by the shot's damage of 5, from 100 to 95. HurtCooldown is set to 1, and
        // the hero's x stays where it was.
        EXPECT_EQ(Energy, 95.0f);
        EXPECT_EQ(HurtCooldown, 1);
        EXPECT_EQ(HurtCooldownFrames, 0);
        EXPECT_EQ(HeroWorldX(), heroX);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{Id(SoundEnemyOuch), Id(SoundWeaponExplode)}));
        // Unlike the wall hit, no burst is drawn in the frame that hurts the hero.
        EXPECT_EQ(DrawOf(26), nullptr);
    }
}

TEST_F(ProjectileTest, TheEnemyShotPassesAnInvincibleOrRecoveringHero) {
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        // The first case is invincible frames without cooldown; the second is cooldown without
        // invincible frames. Either alone lets the shot pass.
        InvincibleFrames = which == 0 ? 50 : 0;
        HurtCooldown = which == 1 ? 1 : 0;
        ProjectileObject& shot = EnemyShot(1380, 1300, 1);
        EnemyShotFrame();
        EXPECT_EQ(shot.exploding, 0);
        EXPECT_EQ(Energy, 100.0f);
    }
}

TEST_F(ProjectileTest, TheLastEnergyTakenByAShotKillsTheHeroOnce) {
    Energy = 4;
    EnemyShot(1380, 1300, 1);
    // Damage 5 against 4 energy kills the hero. Lives remain 3 and the timer is not active.
    EnemyShotFrame();
    EXPECT_EQ(HeroAlive, 0);
    EXPECT_EQ(Lives, 3);
    EXPECT_FALSE(TimerActive);
    // A dead hero has no energy to lose; the next shot still bursts on it.
    HurtCooldown = 0;
    ProjectileObject& shot = EnemyShot(1380, 1300, 1);
    EnemyShotFrame();
    EXPECT_EQ(shot.exploding, 1);
    EXPECT_EQ(Lives, 3);
    // Energy ends at 0, not below it, and Lives are still 3 after the second shot.
    EXPECT_EQ(Energy, 0.0f);
}

TEST_F(ProjectileTest, ANewGameFreesBothProjectilesInFlight) {
    Throw(1300, 1300, 2);
    EnemyShot(1500, 1300, 1);
    ResetGame();
    // Both projectile pointers are null after ResetGame.
    EXPECT_FALSE(Projectile);
    EXPECT_FALSE(EnemyProjectile);
}


// The real game, headless: the hero's shell and an enemy's shot are both under way when the
// player pauses, leaves for the main menu and quits. Under the sanitizer build this run also
// shows that neither record leaks.
TEST(ProjectileEndToEnd, ShotsUnderWayWhenTheLevelIsLeftEndWithTheGame) {
    TempDir dir;
    MakeGameDir(dir.path);
    // Empty sound files are enough for the two PlaySample calls to appear in the dump by their
    // paths.
    for (const char* name : {"weaponlaunch", "weaponexplode"}) {
        WriteFile(dir / (std::string("data/sounds/") + name + ".wav"), "");
    }
    // Ground under the hero; an attacker 200 pixels to its right facing away from it, firing
    // at a wall close by, so that its shot is bursting when the level is left.
    EnemyObject attacker = MakeEnemy(580, 2600, 50, 50);
    attacker.attacker = 1;
    attacker.attackEnds = 1;
    attacker.facing = 2;
    attacker.frameStep = 1;
    LevelFileBuilder()
        .Add(MakePlatform(0, 2745, 3000, 30))
        .Add(MakePlatform(700, 2500, 40, 240))
        .Add(attacker)
        .Write(dir / "data/Levels/level1.dat");
    // Play from frame 3; throw to the left (the shell leaves the hand on the fourth frame of
    // the move and needs some 40 frames to leave the view); pause at 20, menu at 22.
    WriteFile(dir / "input.txt",
              "3 tap RETURN\n"
              "10 down LCONTROL\n"
              "16 up LCONTROL\n"
              "20 tap ESCAPE\n"
              "22 tap Q\n");
    const GameRun run =
        RunGame(dir.path, {"--start-level", "1", "--input", dir / "input.txt", "--frames", "40"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "GameState"), MainMenu);
    // One round taken shows exactly one throw started while Ctrl was held from frame 10 to 16.
    EXPECT_EQ(JsonNumber(run.dump, "Ammo"), 49);
    // Full energy shows the enemy's shot never reached the hero.
    EXPECT_EQ(JsonNumber(run.dump, "Energy"), 100);
    const std::string launch = "PlaySample data/sounds/weaponlaunch.wav";
    const std::string burst = "PlaySample data/sounds/weaponexplode.wav";
    EXPECT_NE(run.dump.find(launch), std::string::npos) << run.dump;
    // One burst, the enemy shot's on the wall; the shell flies on.
    const std::size_t first = run.dump.find(burst);
    EXPECT_NE(first, std::string::npos) << run.dump;
    // Searching again from just after the first match proves the burst sound was played exactly
    // once.
    EXPECT_EQ(run.dump.find(burst, first + 1), std::string::npos);
}

}  // namespace

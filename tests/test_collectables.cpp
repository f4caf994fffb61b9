// Items: flight and bounces, the effects of a pickup, release and random drops, the tally.
#include <cstring>

#include "LivingFixture.h"
#include "core/Audio.h"
#include "core/GameLog.h"
#include "core/Random.h"
#include "level/Collectables.h"
#include "state/Shell.h"
#include "world/Contacts.h"

namespace {

// One frame of the items as the world pass runs it.
void ItemsFrame() {
    // Stepping before drawing means the draw calls checked after a frame show positions that
    // already include that frame's movement.
    StepCollectables();
    DrawCollectables();
}

// Adds helpers that read back what the headless renderer was asked to draw in the current frame.
class CollectableTest : public LivingTest {
protected:
    // The text drawn with the font sheet on the line at screen y.
    std::string TextAt(float y) const {
        // Font cells are 17 wide and 20 tall, 13 to a row, so a cell maps to glyph row*13+column;
        // for example src.left 34 and src.top 20 give 1*13+2 = 15, which is 'P'. Only draws at
        // exactly this y count, and they are joined in draw order.
        static const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :?=,";
        std::string text;
        for (const DrawCall& d : headless->CurrentDraws()) {
            if (d.texture != ScreenImages.font || d.y != y) continue;
            text += kGlyphs[(d.src.top / 20) * 13 + d.src.left / 17];
        }
        return text;
    }
    // Counts draws of one texture at exactly this screen x, so a test can tell an item's own draw
    // from its sparkle.
    int DrawsWith(const PlatformTexture* texture, float x) const {
        int n = 0;
        for (const DrawCall& d : headless->CurrentDraws()) n += d.texture == texture && d.x == x;
        return n;
    }
};

// ---- flight ----

struct LandingCase {
    // Each case sets the downward speed at contact and the speeds and y expected after one frame.
    const char* name;
    float vy;
    float vx;
    float expectVy;
    float expectVx;
    double expectY;
};

TEST_F(CollectableTest, AFallingItemBouncesAboveEightAndRestsAtEightOrLess) {
    Gravity = 0.023;  // cancels the items' own lift: speeds stay as set
    // The item starts at y 945 over a platform whose top is at 1000. At 8.0 it would reach 953, so
    // it is set back to 950 and stopped. At 8.5 it reaches 953.5 and its speed becomes -8.5*2/3 ≈
    // -5.667, which is applied in the same frame: 953.5 - 5.667 ≈ 947.83.
    const LandingCase cases[] = {
        {"8.0 rests on the top edge", 8.0f, 0, 0, 0, 950.0},
        {"8.0 with sideways speed stops dead", 8.0f, 3.0f, 0, 0, 950.0},
        {"8.5 bounces with two thirds", 8.5f, 0, -8.5f * 2 / 3, 0, 953.5 - 8.5 * 2 / 3},
        // Left of the platform's centre and moving right: it rebounds 10 % faster.
        {"8.5 moving right rebounds", 8.5f, 4.0f, -8.5f * 2 / 3, -4.0f, 953.5 - 8.5 * 2 / 3},
    };
    // The tables are cleared for each case, so index 0 is always this case's item.
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        AddObject(MakePlatform(0, 1000, 400, 50, kPlatformSheet));
        CollectableObject item = MakeItem(100, 945, kItemSheet);
        item.vy = c.vy;
        item.vx = c.vx;
        AddItem(item);
        ItemsFrame();
        const CollectableObject& after = CollectableObjects[0];
        EXPECT_NEAR(after.vy, c.expectVy, 1e-4);
        EXPECT_NEAR(after.vx, c.expectVx, 1e-4);
        EXPECT_NEAR(after.y, c.expectY, 1e-4);
    }
}

// The item moves from 1052 to 1047 and so overlaps the platform's lower part. The speed is
// reversed at full size rather than two thirds, and the moved position is kept rather than snapped
// to an edge.
TEST_F(CollectableTest, ARisingItemBouncesOffTheUnderside) {
    Gravity = 0.023;
    AddObject(MakePlatform(0, 1000, 400, 50, kPlatformSheet));
    CollectableObject item = MakeItem(100, 1052, kItemSheet);
    item.vy = -5.0f;
    AddItem(item);
    ItemsFrame();
    EXPECT_FLOAT_EQ(CollectableObjects[0].vy, 5.0f);
    EXPECT_DOUBLE_EQ(CollectableObjects[0].y, 1047.0);
}

// Expected x stays between 10 and 20790: 30-20 lands on 10, 10-20 is held at 10, 20770+20 lands on
// 20790, and 20790+20 is held there. In every case y still advances by vy 2.
TEST_F(CollectableTest, AnItemKeepsItsXAtTheLevelEdgesButFallsOn) {
    struct Case {
        double x;
        float vx;
        double expectX;
    };
    const Case cases[] = {
        {30, -20, 10}, {10, -20, 10}, {10, -10, 10}, {20790, 20, 20790}, {20770, 20, 20790},
    };
    for (const Case& c : cases) {
        // The trace shows the unclamped target x, which makes it easy to see which case failed.
        SCOPED_TRACE(c.x + c.vx);
        ClearObjectTables();
        CollectableObject item = MakeItem(c.x, 500, kItemSheet);
        item.vx = c.vx;
        item.vy = 2;
        AddItem(item);
        ItemsFrame();
        EXPECT_DOUBLE_EQ(CollectableObjects[0].x, c.expectX);
        EXPECT_DOUBLE_EQ(CollectableObjects[0].y, 502.0);
    }
}

// After the drag the sideways speed is expected to be exactly 0, not 0.49, so a speed this small
// is zeroed. While paused, y still moves by vy (500-3 = 497), but the animation frame stays at 2.
TEST_F(CollectableTest, SlowSidewaysSpeedStopsAndPausedItemsFlyWithoutAnimating) {
    CollectableObject item = MakeItem(100, 500, kItemSheet);
    item.vx = 0.54f;  // 0.49 after the drag
    item.vy = -3;
    item.frame = 2;
    AddItem(item);
    GameState = Paused;
    ItemsFrame();
    EXPECT_EQ(CollectableObjects[0].vx, 0.0f);
    EXPECT_DOUBLE_EQ(CollectableObjects[0].y, 497.0);
    EXPECT_FLOAT_EQ(CollectableObjects[0].frame, 2.0f);
}

// Items are placed relative to the camera, so their screen x is 100, 300 and 900. A sparkle is
// drawn from the items image 25 pixels left of the item (75). The teleporter gets none, and the
// item at 900 is drawn neither way.
TEST_F(CollectableTest, ItemsInViewGetASparkleButTeleportersDoNot) {
    CollectableObject plain = MakeItem(CameraX + 100, CameraY + 200, kItemSheet);
    plain.frame = 3.5f;
    AddItem(plain);
    CollectableObject teleporter = MakeItem(CameraX + 300, CameraY + 200, kItemSheet);
    teleporter.teleporter = 7;
    AddItem(teleporter);
    AddItem(MakeItem(CameraX + 900, CameraY + 200, kItemSheet));  // out of view
    headless->ClearDraws();
    ItemsFrame();
    EXPECT_EQ(DrawsWith(TextureById(kItemSheet), 100), 1);
    EXPECT_EQ(DrawsWith(TextureById(kItemSheet), 300), 1);
    EXPECT_EQ(DrawsWith(TextureById(kItemSheet), 900), 0);
    EXPECT_EQ(DrawsWith(ScreenImages.items, 75), 1);
    EXPECT_EQ(DrawsWith(ScreenImages.items, 275), 0);
    EXPECT_EQ(DrawsWith(ScreenImages.items, 875), 0);
}

// ---- pickups ----

TEST_F(CollectableTest, APickedItemBurstsFromItsOwnSheetAndLeaves) {
    // The first TakeSounds empties the sound queue, so only sounds from the pickup are compared
    // below.
    CollectableObject item = MakeItem(100, 200, kItemSheet);
    item.vx = 3;
    item.vy = -2;
    AddItem(item);
    TakeSounds();
    // An ordinary pickup returns false; only the level exit returns true.
    EXPECT_FALSE(ApplyPickup(0));
    const CollectableObject& b = CollectableObjects[0];
    EXPECT_EQ(TakeSounds(), std::vector<int>{SoundPointsScored});
    EXPECT_EQ(b.vanishing, 1);
    EXPECT_EQ(b.TexId, kItemSheet);
    // The burst moves 25 up and left of the item (100,200 → 75,175), stops it, and switches it to
    // a 20-cell, 5-per-row strip on the item's own sheet.
    EXPECT_DOUBLE_EQ(b.x, 75.0);
    EXPECT_DOUBLE_EQ(b.y, 175.0);
    EXPECT_EQ(b.vx, 0.0f);
    EXPECT_EQ(b.vy, 0.0f);
    EXPECT_EQ(b.frameRect.right, 100);
    EXPECT_EQ(b.frameCount, 20);
    EXPECT_EQ(b.framesPerRow, 5);
    int frames = 0;
    // The 200-frame cap keeps the loop finite if the burst never ends.
    while (CollectableObjects[0].present && frames < 200) {
        ItemsFrame();
        ++frames;
    }
    // Twenty cells at 0.2 a frame.
    EXPECT_GE(frames, 94);
    EXPECT_LE(frames, 96);
}

// Every bonus is added to the hero's values. Each timed bonus sets both the remaining frames and
// the total used for that timer.
TEST_F(CollectableTest, ALivingHeroGetsEveryBonus) {
    CollectableObject item = MakeItem(0, 0, kItemSheet);
    item.lives = 2;
    item.energy = 20;
    item.ammo = 7;
    item.score = 30;
    item.speedFrames = 200;
    item.invincibleFrames = 500;
    item.timeBonus = 15;
    AddItem(item);
    Energy = 50;
    Lives = 3;
    Ammo = 10;
    Score = 100;
    TimeLeft = 40;
    ApplyPickup(0);
    EXPECT_EQ(Lives, 5);
    EXPECT_FLOAT_EQ(Energy, 70.0f);
    EXPECT_EQ(Ammo, 17);
    EXPECT_EQ(Score, 130);
    EXPECT_EQ(SpeedFrames, 200);
    EXPECT_EQ(SpeedFramesTotal, 200);
    EXPECT_EQ(InvincibleFrames, 500);
    EXPECT_EQ(InvincibleFramesTotal, 500);
    EXPECT_EQ(TimeLeft, 55);
}

// Energy is capped at 100: 95 + 20 gives 100, not 115. The speed time drops from 300 to 200 even
// though that is shorter, which shows the new duration replaces the old one.
TEST_F(CollectableTest, EnergyIsCappedAndDurationsAreReplacedNotAdded) {
    CollectableObject item = MakeItem(0, 0, kItemSheet);
    item.energy = 20;
    item.speedFrames = 200;
    item.invincibleFrames = 100;
    AddItem(item);
    Energy = 95;
    SpeedFrames = SpeedFramesTotal = 300;
    InvincibleFrames = InvincibleFramesTotal = 40;
    ApplyPickup(0);
    EXPECT_FLOAT_EQ(Energy, 100.0f);
    EXPECT_EQ(SpeedFrames, 200);
    EXPECT_EQ(SpeedFramesTotal, 200);
    EXPECT_EQ(InvincibleFrames, 100);
    EXPECT_EQ(InvincibleFramesTotal, 100);
}

// The offer value 2 would open a picture for a living hero, but GameState stays Playing. Score
// stays 0, so the item's default points are withheld as well.
TEST_F(CollectableTest, ADeadHerosPickupStillBurstsAndCountsButGivesNothing) {
    const int kind = AddKind(kItemSheet, 80, 10, 10);
    CollectableObject item = MakeItem(0, 0, kItemSheet);
    item.energy = 20;
    item.lives = 1;
    item.offer = 2;
    AddItem(item);
    HeroAlive = 0;
    Energy = 0;
    Lives = 1;
    TakeSounds();
    EXPECT_FALSE(ApplyPickup(0));
    EXPECT_EQ(CollectableObjects[0].vanishing, 1);
    EXPECT_EQ(ScoringTable[kind].collected, 1);
    EXPECT_EQ(TakeSounds(), std::vector<int>{SoundPointsScored});
    EXPECT_EQ(Score, 0);
    EXPECT_FLOAT_EQ(Energy, 0.0f);
    EXPECT_EQ(Lives, 1);
    EXPECT_EQ(GameState, Playing);
}

TEST_F(CollectableTest, APickupCountsIntoEveryMatchingKind) {
    // AddKind takes sheet, start frame, frame count and score. The item from MakeItem matches only
    // the kind with start frame 80 and score 10.
    const int same = AddKind(kItemSheet, 80, 10, 10);
    const int otherScore = AddKind(kItemSheet, 80, 10, 20);
    const int otherStrip = AddKind(kItemSheet, 90, 10, 10);
    CollectableObject item = MakeItem(0, 0, kItemSheet);
    item.ammo = 5;  // effects do not keep an item out of its kind
    AddItem(item);
    ApplyPickup(0);
    EXPECT_EQ(ScoringTable[same].collected, 1);
    EXPECT_EQ(ScoringTable[otherScore].collected, 0);
    EXPECT_EQ(ScoringTable[otherStrip].collected, 0);
}

TEST_F(CollectableTest, OfferItemsOpenTheirPicture) {
    struct Case {
        int offer;
        bool opens;
    };
    // Offers 1 to 10 open picture offer-1; for example 10 opens picture 9. 11 and -3 leave the
    // state and popup values untouched.
    const Case cases[] = {{1, true}, {10, true}, {11, false}, {-3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        ClearObjectTables();
        GameState = Playing;
        // PopupSize starts at 400 so the test can see it reset to 0 when a picture opens.
        PopupSize = 400;
        PopupImage = 0;
        Score = 0;
        CollectableObject item = MakeItem(0, 0, kItemSheet);
        item.offer = c.offer;
        AddItem(item);
        EXPECT_FALSE(ApplyPickup(0));
        EXPECT_EQ(GameState, c.opens ? OfferPopup : Playing);
        EXPECT_EQ(PopupSize, c.opens ? 0 : 400);
        EXPECT_EQ(PopupImage, c.opens ? c.offer - 1 : 0);
        // The rest of the pickup happens either way.
        EXPECT_EQ(Score, 10);
        EXPECT_EQ(CollectableObjects[0].vanishing, 1);
    }
}

TEST_F(CollectableTest, KeysInRangeAreHeldAndOthersIgnored) {
    struct Case {
        int key;
        bool held;
    };
    // Keys 1 to 1023 set their flag, while 1024, negative and very large numbers set nothing and
    // raise no "held" flag. The item still bursts in every case.
    const Case cases[] = {{1, true}, {1023, true}, {1024, false}, {-1, false}, {100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ClearObjectTables();
        // Key flags persist between cases, so they are cleared here; otherwise a held key from an
        // earlier case would pass the check.
        std::memset(KeyFlags, 0, sizeof KeyFlags);
        AnyKeyHeld = false;
        CollectableObject item = MakeItem(0, 0, kItemSheet);
        item.key = c.key;
        AddItem(item);
        EXPECT_FALSE(ApplyPickup(0));
        EXPECT_EQ(AnyKeyHeld, c.held);
        EXPECT_EQ(AnyKeyFlagSet(), c.held);
        if (c.held) {
            EXPECT_EQ(KeyFlags[c.key], 1);
        }
        EXPECT_EQ(CollectableObjects[0].vanishing, 1);
    }
}

TEST_F(CollectableTest, BadValuesFromTheLevelFileAreLoggedOnceNotEveryTime) {
    CollectableObject item = MakeItem(0, 0, kItemSheet);
    item.key = 5000;
    item.offer = 12;
    AddItem(item);
    // The copy keeps the bad key and offer and adds a bad teleporter number.
    CollectableObject teleporter = item;
    teleporter.teleporter = -4;
    AddItem(teleporter);
    GameLog.Open(kGameLogPath);
    for (int frame = 0; frame < 5; ++frame) {
        // Clearing vanishing lets the same two items be picked again in each of the five rounds.
        CollectableObjects[0].vanishing = CollectableObjects[1].vanishing = 0;
        ApplyPickup(0);
        ApplyPickup(1);
    }
    GameLog.Close();
    // Once per run: an earlier test in the same process may already have had its line.
    const std::string log = ReadFile(kGameLogPath);
    auto lines = [&](const std::string& start) {
        int n = 0;
        // Searching again from at + 1 counts every occurrence of the text in the log, including
        // repeated lines.
        for (std::size_t at = log.find(start); at != std::string::npos;
             at = log.find(start, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_LE(lines("Key number 5000"), 1);
    EXPECT_LE(lines("Offer picture 12"), 1);
    EXPECT_LE(lines("Teleporter number -4"), 1);
    EXPECT_EQ(GameState, Playing);
    EXPECT_FALSE(AnyKeyFlagSet());
    // Ten pickups (two items over five rounds) at 10 points each give 100. This shows the item
    // with teleporter -4 was scored like an ordinary one.
    EXPECT_EQ(Score, 100);  // a bad teleporter number leaves an ordinary item
}

struct TeleportCase {
    const char* name;
    int touched;      // teleporter number of the item under the hero
    int elsewhere;    // teleporter number of an item far away, 0 for none
    bool moves;
};

// The exit is the first item in table order whose number is 93, so the copy at x 6000 is skipped.
// Only 7 leads to 93. In every case, even when the hero does not move, neither the touched
// teleporter nor the later item under the hero is collected, and score stays 0.
TEST_F(CollectableTest, TeleportersMoveTheHeroToTheirExitAndEndTheScan) {
    const TeleportCase cases[] = {
        {"7 goes to 93", 7, 93, true},
        {"93 is a dead end", 93, 7, false},
        {"7 without a 93", 7, 0, false},
        {"7 with only a 94", 7, 94, false},
        {"out of range", 150, 93, false},
    };
    for (const TeleportCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearObjectTables();
        ResetLevelState();
        Score = 0;
        CollectableObject sender = ItemOnHero();
        sender.teleporter = c.touched;
        AddItem(sender);
        CollectableObject far = MakeItem(5000, 1000, kItemSheet);
        far.teleporter = c.elsewhere;
        AddItem(far);
        CollectableObject second = far;
        second.x = 6000;  // a later item with the same number is not the exit
        AddItem(second);
        // Placed after the teleporter in the table.
        AddItem(ItemOnHero());  // after the teleporter in the table: not tested this frame

        HeroContactStep();
        // 380, 2680 is where ResetLevelState leaves the hero; a move puts the hero exactly at the
        // exit item's position.
        EXPECT_DOUBLE_EQ(HeroWorldX(), c.moves ? 5000.0 : 380.0);
        EXPECT_DOUBLE_EQ(HeroWorldY(), c.moves ? 1000.0 : 2680.0);
        EXPECT_EQ(CollectableObjects[0].vanishing, 0);
        EXPECT_EQ(CollectableObjects[0].present, 1);
        EXPECT_EQ(CollectableObjects[3].vanishing, 0);
        EXPECT_EQ(Score, 0);
    }
}

TEST_F(CollectableTest, TheExitCompletesTheLevelAndStays) {
    struct Case {
        int level;
        int state;
        bool gameCompleted;
    };
    // Levels 1 and 14 switch to LevelComplete. Level 15 marks the game completed, keeps Playing,
    // and resets the sequence image and alpha to 0.
    const Case cases[] = {
        {1, LevelComplete, false}, {14, LevelComplete, false}, {15, Playing, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ClearObjectTables();
        ResetLevelState();
        GameState = Playing;
        CurrentLevel = c.level;
        SequenceImage = 2;
        SequenceAlpha = 200;
        CollectableObject exit = MakeItem(0, 0, kItemSheet);
        exit.levelExit = 1;
        // The exit also holds its key, but it neither bursts nor scores.
        exit.key = 9;
        AddItem(exit);
        EXPECT_TRUE(ApplyPickup(0));
        EXPECT_TRUE(LevelCompleted);
        EXPECT_EQ(GameCompleted, c.gameCompleted);
        EXPECT_EQ(GameState, c.state);
        if (c.gameCompleted) {
            EXPECT_EQ(SequenceImage, 0);
            EXPECT_EQ(SequenceAlpha, 0);
        }
        EXPECT_EQ(KeyFlags[9], 1);
        EXPECT_EQ(CollectableObjects[0].vanishing, 0);
        EXPECT_EQ(Score, 0);
    }
}

// Once GameCompleted is set, touching the exit again leaves the running sequence's image and alpha
// as they are.
TEST_F(CollectableTest, TheEndSequenceIsNotRestartedByTheExitUnderTheHero) {
    CurrentLevel = 15;
    CollectableObject exit = ItemOnHero();
    exit.levelExit = 1;
    AddItem(exit);
    HeroContactStep();
    ASSERT_TRUE(GameCompleted);
    SequenceImage = 1;
    SequenceAlpha = 120;
    HeroContactStep();
    EXPECT_EQ(SequenceImage, 1);
    EXPECT_EQ(SequenceAlpha, 120);
}

// ---- release and drops ----

TEST_F(CollectableTest, ReleasedItemsAreThrownFromThePointInDrawOrder) {
    // Every item whose releasedBy is 4 is thrown, whether or not it is already present. The item
    // released by 5 stays hidden.
    CollectableObject hidden = MakeItem(0, 0, kItemSheet);
    hidden.present = 0;
    hidden.releasedBy = 4;
    AddItem(hidden);
    CollectableObject shown = hidden;
    shown.present = 1;
    AddItem(shown);
    CollectableObject other = hidden;
    other.releasedBy = 5;
    AddItem(other);

    // Taking four draws from seed 99 and then reseeding lets the test predict the two draws each
    // item uses, in table order.
    SeedRandom(99);
    int draws[4];
    for (int& d : draws) d = GameRand();
    SeedRandom(99);
    ReleaseItems(4, 300.0, 400.0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CollectableObject& c = CollectableObjects[i];
        EXPECT_EQ(c.present, 1);
        EXPECT_DOUBLE_EQ(c.x, 300.0);
        EXPECT_DOUBLE_EQ(c.y, 400.0);
        // vx = r%50-25 lies in -25..24 and vy = -(r%16) lies in 0..-15, so a thrown item never
        // starts moving downward.
        EXPECT_EQ(c.vx, static_cast<float>(draws[2 * i] % 50 - 25));
        EXPECT_EQ(c.vy, static_cast<float>(-(draws[2 * i + 1] % 16)));
    }
    EXPECT_EQ(CollectableObjects[2].present, 0);
}

TEST_F(CollectableTest, AnItemThrownWithoutSpeedStillDropsToTheGround) {
    // A seed whose first two draws throw with vx 0 and vy 0.
    uint32_t seed = 1;
    // The search stops at the first seed that gives r%50 == 25 (vx 0) and r%16 == 0 (vy 0).
    for (;; ++seed) {
        SeedRandom(seed);
        const int a = GameRand();
        const int b = GameRand();
        if (a % 50 == 25 && b % 16 == 0) break;
    }
    AddObject(MakePlatform(0, 1000, 1000, 50, kPlatformSheet));
    CollectableObject hidden = MakeItem(0, 0, kItemSheet);
    hidden.present = 0;
    hidden.releasedBy = 4;
    AddItem(hidden);
    SeedRandom(seed);
    ReleaseItems(4, 300.0, 800.0);
    // Starting from 800 with no speed, the item must fall on its own and come to rest on the
    // platform top at 950.
    for (int i = 0; i < 100; ++i) ItemsFrame();
    EXPECT_DOUBLE_EQ(CollectableObjects[0].y, 950.0);
    EXPECT_EQ(CollectableObjects[0].vy, 0.0f);
}

TEST_F(CollectableTest, DropsAreFiveRandomScoringItems) {
    AddKind(kItemSheet, 80, 10, 10);
    AddKind(kItemSheet, 90, 5, 25);
    // Kind 0 starts with a total of 3, so the test can check that drops add to the count rather
    // than set it.
    ScoringTable[0].total = 3;
    AddItem(MakeItem(0, 0, kItemSheet));

    SeedRandom(7);
    int draws[15];
    for (int& d : draws) d = GameRand();
    SeedRandom(7);
    DropScoringItems(250.0, 260.0);
    // The one existing item plus five drops gives 6.
    ASSERT_EQ(CollectableObjectCount, 6);
    int perKind[2] = {0, 0};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const CollectableObject& c = CollectableObjects[1 + n];
        // Each drop uses three draws: the kind is r%2 (the kind count), then vx, then vy, each
        // computed as in a release.
        const int j = draws[3 * n] % 2;
        const ScoringEntry& kind = ScoringTable[j];
        perKind[j] += 1;
        EXPECT_EQ(c.TexId, kind.TexId);
        EXPECT_EQ(c.startFrame, kind.startFrame);
        EXPECT_EQ(c.frameCount, kind.frameCount);
        EXPECT_EQ(c.score, kind.score);
        EXPECT_EQ(c.releasedBy, 1);
        EXPECT_EQ(c.present, 1);
        EXPECT_EQ(c.framesPerRow, 10);
        // Cell startFrame of a sheet of 50 x 50 cells, ten to a row.
        EXPECT_EQ(c.frameRect.left, (kind.startFrame % 10) * 50);
        EXPECT_EQ(c.frameRect.top, (kind.startFrame / 10) * 50);
        EXPECT_DOUBLE_EQ(c.x, 250.0);
        EXPECT_DOUBLE_EQ(c.y, 260.0);
        EXPECT_EQ(c.vx, static_cast<float>(draws[3 * n + 1] % 50 - 25));
        EXPECT_EQ(c.vy, static_cast<float>(-(draws[3 * n + 2] % 16)));
    }
    // Each drop adds one to its kind's total.
    EXPECT_EQ(ScoringTable[0].total, 3 + perKind[0]);
    EXPECT_EQ(ScoringTable[1].total, perKind[1]);
}

TEST_F(CollectableTest, DropsStopAtAnEmptyKindTableOrAFullItemTable) {
    // With no kinds, nothing is dropped.
    DropScoringItems(0, 0);
    EXPECT_EQ(CollectableObjectCount, 0);

    AddKind(kItemSheet, 80, 10, 10);
    // With only two free slots, just two of the five drops are made and only those two are
    // counted. A full table then drops nothing.
    CollectableObjectCount = kMaxCollectableObjects - 2;
    DropScoringItems(0, 0);
    EXPECT_EQ(CollectableObjectCount, kMaxCollectableObjects);
    EXPECT_EQ(ScoringTable[0].total, 2);
    DropScoringItems(0, 0);
    EXPECT_EQ(CollectableObjectCount, kMaxCollectableObjects);
    EXPECT_EQ(ScoringTable[0].total, 2);
}

// ---- the tally ----

TEST_F(CollectableTest, TheTallyShowsSevenRowsOfNineKinds) {
    // Nine kinds are set up with scores 10, 20, …, 90, with collected i+1 and total i+2.
    for (int i = 0; i < 9; ++i) {
        const int kind = AddKind(kItemSheet, 80 + i, 10, 10 * (i + 1));
        ScoringTable[kind].collected = i + 1;
        ScoringTable[kind].total = i + 2;
    }
    headless->ClearDraws();
    TallyAnimation = 0;
    DrawTally();
    // Only seven rows are drawn, 60 apart from y 185. Each row has the item at x 195 and a sparkle
    // at 170. The row text reads collected OF total X score (four digits) = collected*score; for
    // example row 7 is 7*70 = 490.
    EXPECT_EQ(DrawsWith(TextureById(kItemSheet), 195), 7);
    EXPECT_EQ(DrawsWith(ScreenImages.items, 170), 7);
    EXPECT_EQ(TextAt(185), "01 OF 02 X 0010 = 10");
    EXPECT_EQ(TextAt(185 + 6 * 60), "07 OF 08 X 0070 = 490");
    EXPECT_EQ(TextAt(185 + 7 * 60), "");
    // 10 + 40 + 90 + 160 + 250 + 360 + 490: the two rows not shown are not in the total.
    EXPECT_EQ(TextAt(525), "TOTAL ITEM BONUS : 1400");
}

// Each tally draw advances the animation by 0.2: 3.0 becomes 3.2, and 9.9 reaches 10.1, which is
// expected to wrap to exactly 0, not 0.1.
TEST_F(CollectableTest, TheTallyAnimationWrapsAtTen) {
    AddKind(kItemSheet, 80, 10, 10);
    TallyAnimation = 3.0f;
    DrawTally();
    EXPECT_FLOAT_EQ(TallyAnimation, 3.2f);
    TallyAnimation = 9.9f;
    DrawTally();
    EXPECT_FLOAT_EQ(TallyAnimation, 0.0f);
}

}  // namespace

// Reading level files and the save point, and writing the save point.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/GameLog.h"
#include "level/LevelFile.h"
#include "shell/GameMain.h"
#include "state/Hero.h"
#include "world/World.h"

namespace {

// Fixture that points GameLog at a file inside the test's game directory for the length of each
// test. SetUp opens the log after the base setup and TearDown closes it before the base teardown,
// so tests can read back what loading and writing logged.
class LevelFileTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameLog.Open(LogPath().c_str());
    }
    void TearDown() override {
        GameLog.Close();
        GameTest::TearDown();
    }
    std::string LogPath() const { return *gameDir / "log_engine.txt"; }
    // The log written so far; the log starts afresh after each call.
    std::string TakeLog() {
        // Closing first puts everything logged so far on disk before ReadFile reads it. Tests call
        // TakeLog once before the step under test to drop earlier lines, then again afterwards to
        // read only that step's lines.
        GameLog.Close();
        const std::string text = ReadFile(LogPath());
        GameLog.Open(LogPath().c_str());
        return text;
    }
    // Level n maps to data/Levels/level<n>.dat, so LevelPath(3) names level3.dat. SavePath is the
    // single fixed file that LoadLevel(-1) reads back in these tests.
    std::string LevelPath(int n) const {
        return *gameDir / ("data/Levels/level" + std::to_string(n) + ".dat");
    }
    std::string SavePath() const { return *gameDir / "data/Levels/savept.dat"; }

    // Loads with standard output captured.
    std::string LoadCapturing(int n) {
        // The loader's printed lines are kept out of the test output and returned for comparison.
        // Only one stdout capture can be active at a time, so the game-flow tests that capture
        // around several calls start and end their own capture instead.
        testing::internal::CaptureStdout();
        LoadLevel(n);
        return testing::internal::GetCapturedStdout();
    }
    std::string WriteCapturing() {
        testing::internal::CaptureStdout();
        // The tests read the result back through SavePath(), so they expect kSavePointPath to name
        // that same file.
        WriteSavePoint(kSavePointPath);
        return testing::internal::GetCapturedStdout();
    }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    // The search restarts one character past each hit, so overlapping matches count: "aaa" holds
    // "aa" twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Fills the pad and reserved bytes so that a reader or writer that drops them shows.
template <typename T>
void Mark(T& record, uint8_t seed) {
    // Each of the three fields gets its own byte (seed, seed + 1, seed + 2), so a reader that
    // swapped two of them would fail the byte comparison just as one that zeroed them would. T
    // must have pad0, reserved0 and reserved1 arrays.
    std::memset(record.pad0, seed, sizeof record.pad0);
    std::memset(record.reserved0, seed + 1, sizeof record.reserved0);
    std::memset(record.reserved1, seed + 2, sizeof record.reserved1);
}

// The kind tags of a file, in order.
std::vector<int32_t> TagsOf(const std::string& bytes) {
    // Walks the file as a 4-byte kind tag followed by a record of that kind. The tag is read with
    // memcpy in host byte order.
    std::vector<int32_t> tags;
    std::size_t at = 0;
    // A tail shorter than four bytes is ignored. A record cut short still has its tag pushed, and
    // the walk ends at the loop check.
    while (at + 4 <= bytes.size()) {
        int32_t tag;
        std::memcpy(&tag, bytes.data() + at, 4);
        tags.push_back(tag);
        std::size_t size = 0;
        switch (tag) {
            case 1: size = sizeof(LevelObject); break;
            case 2: size = sizeof(EnemyObject); break;
            // Kinds 3 and 4 (parallax and covering) are both stepped by sizeof(ParallaxObject).
            case 3: case 4: size = sizeof(ParallaxObject); break;
            case 5: size = sizeof(CollectableObject); break;
            // An unknown tag is kept in the result and ends the walk, because the size of what
            // follows it is unknown.
            default: return tags;
        }
        at += 4 + size;
    }
    return tags;
}

TEST_F(LevelFileTest, SavePointRoundTripKeepsEveryRecordByteForByte) {
    LevelFileBuilder file;
    for (int i = 0; i < 3; ++i) {
        // The x values 0, 100.25 and 200.5 carry fractions, and each object has its own mark seed
        // and a negative alpha, so every record differs from its neighbours.
        LevelObject o = MakePlatform(100.25 * i, 2745, 200, 30);
        Mark(o, static_cast<uint8_t>(10 + i));
        std::memset(o.reserved, 0xA5, sizeof o.reserved);
        o.alpha = static_cast<int16_t>(-3 * i);
        file.Add(o);
    }
    for (int i = 0; i < 2; ++i) {
        EnemyObject e = MakeEnemy(300 + i, 2600, 50, 50);
        Mark(e, static_cast<uint8_t>(20 + i));
        std::memset(e.reserved, 0x5A, sizeof e.reserved);
        file.Add(e);
    }
    ParallaxObject p;
    std::memset(&p, 0, sizeof p);
    p.TexId = 2800;
    p.layer = 2;
    p.swayOffset = 1.5f;
    Mark(p, 30);
    file.AddParallax(p);
    // The covering starts as a copy of the parallax record and gets its own TexId, so the two can
    // be told apart after the reload.
    CoveringObject c = p;
    c.TexId = 2801;
    file.AddCovering(c);
    file.Add(MakeItem(10, 20));
    file.Write(LevelPath(2));

    LoadCapturing(2);
    ASSERT_EQ(LevelObjectCount, 3);
    ASSERT_EQ(EnemyObjectCount, 2);
    // Run-time state that the save point must carry: an opened door, a dying enemy.
    LevelObjects[1].animated = 1;
    LevelObjects[1].frame = 2.75f;
    EnemyObjects[0].dying = 1;
    EnemyObjects[0].groundIndex = 2;
    EnemyObjects[1].onGround = 1;
    ParallaxObjects[0].driftOffset = -7.25f;

    const std::string printed = WriteCapturing();
    // Coverings are counted as "fence" objects in the printed line. One line is printed per kind,
    // in the same order as the records in the file.
    EXPECT_EQ(printed,
              "Wrote 3 Level Objects.\nWrote 2 Enemy Objects.\nWrote 1 fence Objects.\n"
              "Wrote 1 Parallax Objects.\nWrote 1 collectable Objects.\n");
    // Kinds in the order level objects, enemies, covering, parallax, collectables.
    EXPECT_EQ(TagsOf(ReadFile(SavePath())), (std::vector<int32_t>{1, 1, 1, 2, 2, 4, 3, 5}));

    // Copies are taken, then the tables are zeroed, so the comparisons below can only pass if
    // loading the save point fills every byte again.
    std::vector<LevelObject> levelObjects(LevelObjects, LevelObjects + 3);
    std::vector<EnemyObject> enemies(EnemyObjects, EnemyObjects + 2);
    const ParallaxObject parallax = ParallaxObjects[0];
    const CoveringObject covering = CoveringObjects[0];
    std::memset(LevelObjects, 0, 3 * sizeof(LevelObject));
    std::memset(EnemyObjects, 0, 2 * sizeof(EnemyObject));
    std::memset(ParallaxObjects, 0, sizeof(ParallaxObject));
    std::memset(CoveringObjects, 0, sizeof(CoveringObject));

    // Level -1 reads the save point instead of a numbered level file.
    LoadCapturing(-1);
    ASSERT_EQ(LevelObjectCount, 3);
    ASSERT_EQ(EnemyObjectCount, 2);
    ASSERT_EQ(ParallaxObjectCount, 1);
    ASSERT_EQ(CoveringObjectCount, 1);
    // memcmp covers pad and reserved bytes as well as the run-time fields set above, so all of
    // them must pass through the write and the read unchanged.
    EXPECT_EQ(std::memcmp(LevelObjects, levelObjects.data(), 3 * sizeof(LevelObject)), 0);
    EXPECT_EQ(std::memcmp(EnemyObjects, enemies.data(), 2 * sizeof(EnemyObject)), 0);
    EXPECT_EQ(std::memcmp(&ParallaxObjects[0], &parallax, sizeof parallax), 0);
    EXPECT_EQ(std::memcmp(&CoveringObjects[0], &covering, sizeof covering), 0);
}

TEST_F(LevelFileTest, LevelFileEnemiesStartAfreshButSavePointEnemiesDoNot) {
    // One enemy is given run-time state; the copy below differs from it only in being an attacker.
    EnemyObject walker = MakeEnemy(0, 0, 50, 50);
    walker.groundIndex = 4;
    walker.onGround = 1;
    walker.dying = 1;
    walker.hiddenTicks = 30;
    EnemyObject attacker = walker;
    attacker.attacker = 1;
    LevelFileBuilder().Add(walker).Add(attacker).Write(LevelPath(1));

    LoadCapturing(1);
    ASSERT_EQ(EnemyObjectCount, 2);
    // Loading from a level file sets groundIndex to -1 and clears onGround and dying for every
    // enemy, attacker or not.
    for (const EnemyObject& e : {EnemyObjects[0], EnemyObjects[1]}) {
        EXPECT_EQ(e.groundIndex, -1);
        EXPECT_EQ(e.onGround, 0);
        EXPECT_EQ(e.dying, 0);
    }
    EXPECT_EQ(EnemyObjects[0].hiddenTicks, 30);  // only attackers lose their hiding
    EXPECT_EQ(EnemyObjects[1].hiddenTicks, 0);

    // The same walker written as the save point keeps groundIndex 4 and dying 1 when it is loaded
    // back.
    LevelFileBuilder().Add(walker).Write(SavePath());
    LoadCapturing(-1);
    ASSERT_EQ(EnemyObjectCount, 1);
    EXPECT_EQ(EnemyObjects[0].groundIndex, 4);
    EXPECT_EQ(EnemyObjects[0].dying, 1);
}

TEST_F(LevelFileTest, LoadingWritesTheCountsToTheLog) {
    LevelFileBuilder().Add(MakePlatform(0, 0, 10, 10)).Add(MakeItem(0, 0)).Write(LevelPath(4));
    LoadCapturing(4);
    // The exact log of one load: the header, one count line per table, then the scoring line. The
    // platform enters no scoring entry; the single item makes one.
    EXPECT_EQ(TakeLog(),
              "Loading level : 4....\n"
              "Loaded 1 Level Objects.\nLoaded 0 Enemy Objects.\nLoaded 0 Covering Objects.\n"
              "Loaded 0 Parallax Objects.\nLoaded 1 Collectable Objects.\n"
              "Found 1 number of scoring objects : \n");
}

struct ScoringCase {
    const char* name;
    std::vector<CollectableObject> items;
    std::vector<ScoringEntry> expected;
    // The number of "ERROR : " lines the load is expected to log.
    int errorLines;
    // Everything the load prints to stdout, with no newline between entries, so "Collectable
    // number : 1Collectable number : 2" means two entries.
    const char* printed;
};

// Every item stands at the same spot, 123.5 by 456, so only the texture, frame count, score and
// energy set kinds apart.
CollectableObject Item(int texId, int frameCount, int score, int energy = 0) {
    CollectableObject c = MakeItem(123.5, 456, texId);
    c.frameCount = frameCount;
    c.score = score;
    c.energy = energy;
    return c;
}

TEST_F(LevelFileTest, ScoringTableGroupsPlainItemsByKind) {
    // Expected entries are given in ScoringEntry field order and compared byte for byte. In the
    // first case the item with score 20 is left out of the total of 2 and logs one error line. In
    // the fourth case the energy item that follows a plain item of its kind raises the total to 2.
    const ScoringCase cases[] = {
        {"same kind, one with another score",
         {Item(3000, 10, 10), Item(3000, 10, 10), Item(3000, 10, 20)},
         {{3000, 80, 10, 10, 0, 2}},
         1,
         "Collectable number : 1"},
        {"kinds differing only in frame count",
         {Item(3000, 10, 10), Item(3000, 8, 10)},
         {{3000, 80, 10, 10, 0, 1}, {3000, 80, 8, 10, 0, 1}},
         0,
         "Collectable number : 1Collectable number : 2"},
        {"an energy item before the plain ones makes no entry",
         {Item(3000, 10, 10, 20), Item(3000, 10, 10), Item(3000, 10, 10)},
         {{3000, 80, 10, 10, 0, 2}},
         0,
         "Collectable number : 1"},
        {"an energy item after a plain one counts into its kind",
         {Item(3000, 10, 10), Item(3000, 10, 10, 20)},
         {{3000, 80, 10, 10, 0, 2}},
         0,
         "Collectable number : 1"},
        {"only items that give something else", {Item(3001, 10, 0, 5)}, {}, 0, ""},
    };
    for (const ScoringCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFileBuilder file;
        for (const CollectableObject& item : c.items) file.Add(item);
        file.Write(LevelPath(3));
        // Drops the previous case's log, so errorLines counts only this load.
        TakeLog();
        EXPECT_EQ(LoadCapturing(3), c.printed);
        // Every item loads into the collectable table whether or not it makes or joins a scoring
        // entry.
        EXPECT_EQ(CollectableObjectCount, static_cast<int>(c.items.size()));
        ASSERT_EQ(ScoringEntryCount, static_cast<int>(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(std::memcmp(&ScoringTable[i], &c.expected[i], sizeof(ScoringEntry)), 0) << i;
        }
        EXPECT_EQ(Occurrences(TakeLog(), "ERROR : "), c.errorLines);
    }
}

TEST_F(LevelFileTest, ConflictingScoreLineNamesTheItem) {
    // The item's x and y are set only so that the error line can be checked for naming its
    // position, including the fraction of 1234.5.
    CollectableObject odd = Item(3000, 10, 20);
    odd.x = 1234.5;
    odd.y = 2700;
    LevelFileBuilder().Add(Item(3000, 10, 10)).Add(odd).Write(LevelPath(3));
    LoadCapturing(3);
    EXPECT_TRUE(Contains(TakeLog(),
                         "ERROR : Same object found with different SCORE : Object TexId : 3000, "
                         "startFrame = 80, x = 1234.5, y = 2700. Score should have been : 10, "
                         "found to be : 20\n"));
}

TEST_F(LevelFileTest, MoreThanTwentyKindsAreNotEntered) {
    LevelFileBuilder file;
    // Textures 3000 to 3022 make 23 kinds, and a second 3000 follows them. The repeat still counts
    // into the first entry, giving a total of 2. Kinds 3020 to 3022 find the table of 20 full, and
    // one log line reports this for all three.
    for (int kind = 0; kind < 23; ++kind) file.Add(Item(3000 + kind, 10, 10));
    file.Add(Item(3000, 10, 10));
    file.Write(LevelPath(5));
    LoadCapturing(5);
    EXPECT_EQ(CollectableObjectCount, 24);
    ASSERT_EQ(ScoringEntryCount, 20);
    EXPECT_EQ(ScoringTable[0].total, 2);
    EXPECT_EQ(ScoringTable[19].TexId, 3019);
    EXPECT_EQ(Occurrences(TakeLog(), "kinds of scoring objects"), 1);
}

TEST_F(LevelFileTest, UnknownTagIsReportedAndReadingGoesOn) {
    const int32_t junk = 9;
    LevelFileBuilder file;
    file.Add(MakePlatform(0, 0, 10, 10)).Add(MakeItem(0, 0));
    std::string bytes = file.Bytes();
    // A lone tag of 9, in host byte order, with no record after it. The enemy's own tag and record
    // follow directly.
    bytes.append(reinterpret_cast<const char*>(&junk), 4);
    EnemyObject e = MakeEnemy(5, 6, 50, 50);
    bytes.append(LevelFileBuilder().Add(e).Bytes());
    WriteFile(LevelPath(6), bytes);

    LoadCapturing(6);
    EXPECT_EQ(LevelObjectCount, 1);
    EXPECT_EQ(CollectableObjectCount, 1);
    // Reading goes on after the unknown tag: the next four bytes are read as a tag, so the enemy
    // still loads and one "Unidentified" line is logged.
    ASSERT_EQ(EnemyObjectCount, 1);
    EXPECT_EQ(EnemyObjects[0].x, 5);
    EXPECT_EQ(Occurrences(TakeLog(), "Unidentified Object!!!\n"), 1);
}

TEST_F(LevelFileTest, ARecordCutShortIsDroppedAndEndsTheRead) {
    // The whole file holds a platform and an enemy, each as a tag plus its record.
    const std::string whole =
        LevelFileBuilder().Add(MakePlatform(0, 0, 10, 10)).Add(MakeEnemy(0, 0, 5, 5)).Bytes();
    struct Case {
        const char* name;
        std::size_t cut;  // bytes taken off the end
        int levelObjects;
        int enemies;
        const char* line;
    };
    // Cutting sizeof(EnemyObject) + 2 bytes removes the enemy's body and half of its tag, leaving
    // two tag bytes. Cutting 100 bytes expects the enemy record to be longer than that.
    const Case cases[] = {
        {"inside the enemy", 100, 1, 0, "ends inside a record of kind 2"},
        {"one byte short", 1, 1, 0, "ends inside a record of kind 2"},
        {"inside the enemy's tag", sizeof(EnemyObject) + 2, 1, 0, "ends inside a kind tag"},
        {"whole", 0, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(LevelPath(7), whole.substr(0, whole.size() - c.cut));
        // The first enemy slot is overwritten before each load, so a stale enemy from the previous
        // case cannot be mistaken for a loaded one.
        std::memset(EnemyObjects, 0x77, sizeof(EnemyObject));
        TakeLog();
        LoadCapturing(7);
        EXPECT_EQ(LevelObjectCount, c.levelObjects);
        EXPECT_EQ(EnemyObjectCount, c.enemies);
        const std::string log = TakeLog();
        if (c.line) {
            EXPECT_TRUE(Contains(log, c.line)) << log;
        } else {
            // The whole file must load both records without any "ends inside" line.
            EXPECT_FALSE(Contains(log, "ends inside")) << log;
        }
    }
}

TEST_F(LevelFileTest, RecordsBeyondATablesCapacityAreSkipped) {
    LevelFileBuilder file;
    // Two level objects, one covering and three collectables more than each table holds are
    // written, followed by one enemy.
    for (int i = 0; i < kMaxLevelObjects + 2; ++i) file.Add(MakePlatform(i, 0, 10, 10));
    for (int i = 0; i < kMaxCoveringObjects + 1; ++i) {
        CoveringObject c;
        std::memset(&c, 0, sizeof c);
        c.x = i;
        file.AddCovering(c);
    }
    for (int i = 0; i < kMaxCollectableObjects + 3; ++i) file.Add(MakeItem(i, 0));
    file.Add(MakeEnemy(77, 0, 10, 10));
    file.Write(LevelPath(8));

    LoadCapturing(8);
    EXPECT_EQ(LevelObjectCount, kMaxLevelObjects);
    // The last slot holds x = kMaxLevelObjects - 1, so the first records are kept and the extras
    // at the end are skipped.
    EXPECT_EQ(LevelObjects[kMaxLevelObjects - 1].x, kMaxLevelObjects - 1);
    EXPECT_EQ(CoveringObjectCount, kMaxCoveringObjects);
    EXPECT_EQ(CollectableObjectCount, kMaxCollectableObjects);
    EXPECT_EQ(CollectableStartCopy[kMaxCollectableObjects - 1].x, kMaxCollectableObjects - 1);
    // All the collectables are one kind, and only the kept ones count into its total.
    EXPECT_EQ(ScoringTable[0].total, kMaxCollectableObjects);
    // The enemy after the overflow still loads.
    ASSERT_EQ(EnemyObjectCount, 1);
    EXPECT_EQ(EnemyObjects[0].x, 77);
    const std::string log = TakeLog();
    for (const char* line : {"Skipped 2 Level Objects beyond the 1024 the table holds.\n",
                             "Skipped 1 Covering Objects beyond the 256 the table holds.\n",
                             "Skipped 3 Collectable Objects beyond the 1024 the table holds.\n"}) {
        EXPECT_TRUE(Contains(log, line)) << log;
    }
    // One summary line per overflowing table, three in all; no line is written for each skipped
    // record.
    EXPECT_EQ(Occurrences(log, "Skipped "), 3);
}

TEST_F(LevelFileTest, EmptyAndMissingFiles) {
    // An empty file is a level with nothing in it: the counts are reset and no message box is
    // shown.
    WriteFile(LevelPath(9), "");
    LevelObjectCount = 5;
    CollectableObjectCount = 5;
    LoadCapturing(9);
    EXPECT_EQ(LevelObjectCount, 0);
    EXPECT_EQ(CollectableObjectCount, 0);
    EXPECT_TRUE(headless->MessageBoxes().empty());

    LevelObjectCount = 5;
    // Level 11 has no file. The load shows one message box naming the path, resets the counts, and
    // still logs the count lines.
    LoadCapturing(11);
    EXPECT_EQ(LevelObjectCount, 0);
    ASSERT_EQ(headless->MessageBoxes().size(), 1u);
    EXPECT_TRUE(Contains(headless->MessageBoxes()[0], "Error: "));
    EXPECT_TRUE(Contains(headless->MessageBoxes()[0], "data/Levels/level11.dat"));
    EXPECT_TRUE(Contains(TakeLog(), "Loaded 0 Level Objects.\n"));
}

// A level with a plain item, an energy item, a hidden plain item and a key, as a player
// meets them; then play goes on past the save point and the hero dies.
TEST_F(LevelFileTest, RestoreFromTheSavePoint) {
    CollectableObject plain = MakeItem(0, 0);
    CollectableObject energy = MakeItem(60, 0);
    energy.energy = 20;
    CollectableObject hidden = MakeItem(120, 0);
    hidden.present = 0;
    hidden.releasedBy = 3;
    CollectableObject key = MakeItem(180, 0);
    key.key = 7;
    key.score = 0;
    // After the platform, the collectables are three plain items at indices 0 to 2, then the
    // energy item at 3, the hidden item at 4 and the key at 5.
    LevelFileBuilder().Add(MakePlatform(0, 2745, 800, 30)).Add(plain).Add(plain).Add(plain)
        .Add(energy).Add(hidden).Add(key).Write(LevelPath(1));
    LoadCapturing(1);
    ASSERT_EQ(CollectableObjectCount, 6);
    // The energy item follows plain items of its own kind, so it joins their entry and the table
    // holds one kind.
    ASSERT_EQ(ScoringEntryCount, 1);

    // The first plain item is taken and one item is dropped before the save point.
    CollectableObjects[0].present = 0;
    ScoringTable[0].collected = 1;
    // The drop is appended at index 6. The camera, ammo and key state set next are what the save
    // point must bring back.
    CollectableObjects[CollectableObjectCount++] = MakeItem(400, 0);
    CollectableObjects[6].releasedBy = 1;
    CameraX = 1500;
    CameraY = 2000;
    Ammo = 31;
    KeyFlags[4] = 1;
    WriteCapturing();

    // Past the save point: two more plain items, the energy, the key, the hidden item
    // released and a second drop.
    CollectableObjects[1].present = 0;
    CollectableObjects[2].present = 0;
    ScoringTable[0].collected = 3;
    CollectableObjects[3].present = 0;
    CollectableObjects[3].vanishing = 1;
    CollectableObjects[4].present = 1;
    CollectableObjects[4].x = 999;
    CollectableObjects[5].present = 0;
    KeyFlags[7] = 1;
    KeyFlags[4] = 0;
    CollectableObjects[CollectableObjectCount++] = MakeItem(500, 0);
    CollectableObjects[6].present = 0;
    CameraX = 4000;
    CameraY = 1000;
    Ammo = 3;
    Energy = 12;
    TimeLeft = 40;

    // The checks below show the restore rules: camera, ammo, keys and the scoring count come back
    // as saved, while energy and time are reset to 100 and 300.
    LoadCapturing(-1);
    EXPECT_EQ(CameraX, 1500);
    EXPECT_EQ(CameraY, 2000);
    EXPECT_EQ(Ammo, 31);
    EXPECT_EQ(Energy, 100.0f);
    EXPECT_EQ(TimeLeft, 300);
    EXPECT_EQ(KeyFlags[4], 1);
    EXPECT_EQ(KeyFlags[7], 0);
    EXPECT_TRUE(AnyKeyHeld);
    ASSERT_EQ(ScoringEntryCount, 1);
    EXPECT_EQ(ScoringTable[0].collected, 1);
    // Plain items stay taken; everything else is as the level began.
    EXPECT_EQ(CollectableObjects[1].present, 0);
    EXPECT_EQ(CollectableObjects[2].present, 0);
    EXPECT_EQ(std::memcmp(&CollectableObjects[3], &CollectableStartCopy[3],
                          sizeof(CollectableObject)),
              0);
    EXPECT_EQ(CollectableObjects[4].present, 0);
    EXPECT_EQ(CollectableObjects[4].x, 120);
    EXPECT_EQ(CollectableObjects[5].present, 1);
    // The drop from before the save point stays as it is; the later drop is gone.
    ASSERT_EQ(CollectableObjectCount, 7);
    EXPECT_EQ(CollectableObjects[6].x, 400);
    EXPECT_EQ(CollectableObjects[6].present, 0);

    // The shell's own restore after the reload puts back the same values.
    CameraX = CameraY = 0;
    Ammo = 0;
    std::memset(KeyFlags, 0, sizeof KeyFlags);
    AnyKeyHeld = false;
    ScoringEntryCount = 0;
    RestoreSavePointSnapshot();
    EXPECT_EQ(CameraX, 1500);
    EXPECT_EQ(CameraY, 2000);
    EXPECT_EQ(Ammo, 31);
    EXPECT_EQ(KeyFlags[4], 1);
    EXPECT_TRUE(AnyKeyHeld);
    EXPECT_EQ(ScoringEntryCount, 1);
}

// The way the game itself goes: level start, a save point, a death and the restart.
TEST_F(LevelFileTest, ARestartAfterADeathReturnsToTheSavePoint) {
    LevelObject door = MakePlatform(900, 2600, 40, 144);
    door.requiredKey = 3;
    LevelFileBuilder().Add(MakePlatform(0, 2745, 3000, 30)).Add(door).Write(LevelPath(1));
    CurrentLevel = 1;
    // StartLevel only requests the load; PendingLevelLoad performs it. A level start writes the
    // save point at once, so the snapshot already holds the start camera x of 10.
    StartLevel(1);
    // One capture spans every call up to the GetCapturedStdout below.
    testing::internal::CaptureStdout();
    PendingLevelLoad();
    EXPECT_EQ(GameState, LevelReady);
    EXPECT_EQ(SavePointSnapshot.CameraX, 10);

    ResetLevelState();
    GameState = Playing;
    CameraX = 500;
    Ammo = 20;
    KeyFlags[3] = 1;
    WriteSavePoint(kSavePointPath);

    LevelObjects[1].animated = 1;  // the door opened after the save point
    KeyFlags[3] = 0;
    CameraX = 900;
    Ammo = 2;
    // The restart after the death returns to the save point: the door is closed again, and camera,
    // ammo and key are as they were when it was written.
    KillHero();
    StartLevel(1);
    PendingLevelLoad();
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(GameState, Playing);
    EXPECT_EQ(LevelObjectCount, 2);
    EXPECT_EQ(LevelObjects[1].animated, 0);
    EXPECT_EQ(CameraX, 500);
    EXPECT_EQ(CameraY, 2390);
    EXPECT_EQ(Ammo, 20);
    EXPECT_EQ(KeyFlags[3], 1);
    EXPECT_TRUE(AnyKeyHeld);
    EXPECT_EQ(Energy, 100.0f);
    EXPECT_EQ(TimeLeft, 300);
    // The restart wrote the save point again at once.
    EXPECT_EQ(SavePointSnapshot.CameraX, 500);
    // The save point holds the level's two level objects, with the door closed.
    EXPECT_EQ(TagsOf(ReadFile(SavePath())), (std::vector<int32_t>{1, 1}));
}

TEST_F(LevelFileTest, AFailedWriteKeepsTheLastSavePoint) {
    LevelFileBuilder().Add(MakePlatform(0, 0, 10, 10)).Write(LevelPath(1));
    LoadCapturing(1);
    WriteCapturing();
    const std::string before = ReadFile(SavePath());
    // One tag plus one LevelObject.
    ASSERT_EQ(before.size(), 4 + sizeof(LevelObject));

    // Nothing can be written: the place of the temporary file is taken by a directory.
    MakeDirs(SavePath() + ".tmp");
    // If the failed write had gone through, it would leave a save point with no level objects and
    // a camera x of 777.
    LevelObjectCount = 0;
    CameraX = 777;
    const std::string printed = WriteCapturing();
    // The count lines are printed even though the write fails.
    EXPECT_TRUE(Contains(printed, "Wrote 0 Level Objects.\n"));
    // File and snapshot stay together: a restart returns to the save point that was written.
    EXPECT_NE(SavePointSnapshot.CameraX, 777);
    EXPECT_EQ(ReadFile(SavePath()), before);
    EXPECT_TRUE(Contains(TakeLog(), "Could not write the save point"));
}

// The save point file still holds another level when this level's first write fails; a restart
// then starts this level from its own file instead of bringing the other level's things in.
TEST_F(LevelFileTest, ARestartNeverLoadsTheSavePointOfAnotherLevel) {
    LevelFileBuilder().Add(MakePlatform(0, 2745, 3000, 30)).Write(LevelPath(1));
    // Level 2 has three records, level 1 only one, so the tag count shows whose save point is on
    // disk.
    LevelFileBuilder()
        .Add(MakePlatform(0, 2745, 3000, 30))
        .Add(MakePlatform(600, 2645, 300, 30))
        .Add(MakeEnemy(800, 2700, 50, 50))
        .Write(LevelPath(2));
    testing::internal::CaptureStdout();
    CurrentLevel = 2;
    StartLevel(2);
    PendingLevelLoad();
    ASSERT_EQ(TagsOf(ReadFile(SavePath())).size(), 3u);

    // Blocking the temporary file makes level 1's first save point write fail.
    MakeDirs(SavePath() + ".tmp");
    CurrentLevel = 1;
    StartLevel(1);
    PendingLevelLoad();
    EXPECT_EQ(TagsOf(ReadFile(SavePath())).size(), 3u);  // still level 2's

    CameraX = 900;
    KillHero();
    StartLevel(1);
    PendingLevelLoad();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(GameState, Playing);
    EXPECT_EQ(LevelObjectCount, 1);
    EXPECT_EQ(EnemyObjectCount, 0);
    EXPECT_EQ(CameraX, 10);  // the level's start
    // With no save point of its own, the restart loads level 1 from its level file and logs why.
    EXPECT_TRUE(Contains(TakeLog(), "No save point of level 1 was written"));
}

// A link standing at the temporary name is replaced, never written through.
TEST_F(LevelFileTest, TheSavePointIsNeverWrittenThroughALink) {
    WriteFile("data/profiles.dat", "the player's profiles");
    // The link at the temporary name points at the profiles file, which the write must not touch.
    ASSERT_EQ(symlink((*gameDir / "data/profiles.dat").c_str(), (SavePath() + ".tmp").c_str()), 0);
    LevelFileBuilder().Add(MakePlatform(0, 0, 10, 10)).Write(LevelPath(1));
    LoadCapturing(1);
    WriteCapturing();
    EXPECT_EQ(ReadFile("data/profiles.dat"), "the player's profiles");
    EXPECT_EQ(ReadFile(SavePath()).size(), 4 + sizeof(LevelObject));
    // The save point holds the one platform, the profiles keep their text, and nothing is left at
    // the temporary name.
    EXPECT_FALSE(PathExists(SavePath() + ".tmp"));
}

}  // namespace

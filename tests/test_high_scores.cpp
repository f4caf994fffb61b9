// The high-score file: loading, the default file, ranking, insertion, and the crash-safe rewrite.
#include <cstring>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "assets/HighScores.h"
#include "assets/SafeFile.h"

namespace {

// The high-score file path, relative to the fixture's working directory.
const char* const kPath = "data/hiscores.dat";

struct Row {
    std::string name;
    int score;
};

// Splits the bytes into whole HighScoreEntry records and ignores any trailing part. Each name
// stops at its first NUL or at the end of its field, so an unterminated name cannot run into the
// score.
std::vector<Row> FileRows(const std::string& bytes) {
    std::vector<Row> rows;
    const std::size_t size = sizeof(HighScoreEntry);
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
        HighScoreEntry e;
        std::memcpy(&e, bytes.data() + at, sizeof e);
        rows.push_back({std::string(e.name, strnlen(e.name, sizeof e.name)), e.score});
    }
    return rows;
}

// The entry is zeroed first, so unused name bytes and padding are zero and byte-for-byte
// comparisons with written files are exact. A name as long as the field is copied with no
// terminator.
std::string EntryBytes(const char* name, int score, int reserved = 0) {
    HighScoreEntry e;
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.name, name, strnlen(name, sizeof e.name));
    e.score = score;
    e.reserved = reserved;
    return std::string(reinterpret_cast<const char*>(&e), sizeof e);
}

std::string DefaultFileBytes() {
    std::string bytes;
    // Ten "DEFAULT" entries scoring 10000 down to 1000 in steps of 1000; i = 9 gives 1000.
    for (int i = 0; i < 10; ++i) bytes += EntryBytes("DEFAULT", 10000 - 1000 * i);
    return bytes;
}

// TearDown clears the crash hook, so a hook set in one test cannot reach the next.
class HighScoreTest : public LoggedGameTest {
protected:
    void TearDown() override {
        SafeWriteBeforeRename = nullptr;
        LoggedGameTest::TearDown();
    }
};

TEST_F(HighScoreTest, TheDefaultFileHoldsTenDefaultEntries) {
    WriteDefaultHighScores(kPath, "DEFAULT");
    EXPECT_EQ(ReadFile(kPath), DefaultFileBytes());
    // After the default file is written, no temporary file from the safe write is left behind.
    EXPECT_FALSE(PathExists(std::string(kPath) + kSafeWriteTempSuffix));
}

TEST_F(HighScoreTest, RanksAgainstTheFile) {
    WriteDefaultHighScores(kPath, "DEFAULT");
    const struct {
        int score;
        int rank;
    } cases[] = {
        {10001, 0}, {10000, 1}, {9999, 1}, {1001, 9}, {1000, -1}, {0, -1}, {-5, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(HighScoreRank(kPath, c.score), c.rank) << c.score;
}

TEST_F(HighScoreTest, InsertingAtTheTopMovesTheOtherNineDown) {
    WriteDefaultHighScores(kPath, "DEFAULT");
    const int rank = HighScoreRank(kPath, 10001);
    ASSERT_EQ(rank, 0);
    EXPECT_EQ(InsertHighScore(kPath, rank, 10001, "ANNA"), 1);
    const std::vector<Row> rows = FileRows(ReadFile(kPath));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].name, "ANNA");
    EXPECT_EQ(rows[0].score, 10001);
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(rows[i].name, "DEFAULT");
        EXPECT_EQ(rows[i].score, 10000 - 1000 * (i - 1));
    }
    // Ten 60-byte entries: the old tenth entry (1000) drops off and the file stays 600 bytes.
    EXPECT_EQ(ReadFile(kPath).size(), 600u);
}

TEST_F(HighScoreTest, InsertingAtTheBottomMovesNothing) {
    WriteDefaultHighScores(kPath, "DEFAULT");
    ASSERT_EQ(HighScoreRank(kPath, 1001), 9);
    EXPECT_EQ(InsertHighScore(kPath, 9, 1001, "BEN"), 1);
    const std::vector<Row> rows = FileRows(ReadFile(kPath));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rows[i].score, 10000 - 1000 * i);
    EXPECT_EQ(rows[9].name, "BEN");
    EXPECT_EQ(rows[9].score, 1001);
}

TEST_F(HighScoreTest, InsertionWritesCleanRecordsAndCutsLongNames) {
    // Old entries with junk after the name and in the reserved field come back clean.
    std::string bytes;
    // Each old entry has 'J' at byte 10, inside the name field after "OLD" and its terminator, and
    // 77 in the reserved field.
    for (int i = 0; i < 10; ++i) {
        std::string e = EntryBytes("OLD", 100 - i, 77);
        e[10] = 'J';
        bytes += e;
    }
    WriteFile(kPath, bytes);
    const std::string longName(70, 'L');
    EXPECT_EQ(InsertHighScore(kPath, 0, 500, longName.c_str()), 1);
    const std::string written = ReadFile(kPath);
    const std::vector<Row> rows = FileRows(written);
    // The 70-character name is cut to 51 characters.
    EXPECT_EQ(rows[0].name, std::string(51, 'L'));
    EXPECT_EQ(rows[1].name, "OLD");
    // Byte 10 of the second entry (offset 60 + 10) is zero again after the rewrite.
    EXPECT_EQ(written.substr(60 + 10, 1), std::string(1, '\0'));
    for (int i = 0; i < 10; ++i) {
        HighScoreEntry e;
        std::memcpy(&e, written.data() + 60 * i, sizeof e);
        EXPECT_EQ(e.reserved, 0);
    }
}

TEST_F(HighScoreTest, InsertionRefusesRanksOutsideTheWholeEntries) {
    WriteDefaultHighScores(kPath, "DEFAULT");
    // Ranks -1 and 10 fall outside the ten places; both are refused and the file is unchanged byte
    // for byte.
    EXPECT_EQ(InsertHighScore(kPath, -1, 5000, "ANNA"), -1);
    EXPECT_EQ(InsertHighScore(kPath, 10, 5000, "ANNA"), -1);
    EXPECT_EQ(ReadFile(kPath), DefaultFileBytes());

    // Two whole entries and a part: there is no third place to insert at.
    const std::string bytes = EntryBytes("X", 900) + EntryBytes("Y", 800) + "tail";
    WriteFile(kPath, bytes);
    // Rank 3 lies beyond the two whole entries, so insertion fails and the trailing part is kept
    // as it was.
    EXPECT_EQ(InsertHighScore(kPath, 3, 5000, "ANNA"), -1);
    EXPECT_EQ(ReadFile(kPath), bytes);
}

// A file of four to nine whole entries loads; a score that ranks among them is stored and the
// file is written whole again, the missing places empty.
TEST_F(HighScoreTest, AScoreEnteringAShortFileIsStoredAndTheFileMadeWhole) {
    // With 4 entries the scores are 900, 800, 700 and 600. Scoring 850 ranks 1, giving 900, ANNA,
    // 800, 700, 600 and five empty rows, so rows[4] holds 600 = 900 - 100 * 3.
    for (int entries : {4, 5, 9}) {
        SCOPED_TRACE(entries);
        std::string bytes;
        for (int i = 0; i < entries; ++i) bytes += EntryBytes("X", 900 - 100 * i);
        WriteFile(kPath, bytes + "tail");
        const int rank = HighScoreRank(kPath, 850);
        ASSERT_EQ(rank, 1);
        EXPECT_EQ(InsertHighScore(kPath, rank, 850, "ANNA"), 1);
        const std::vector<Row> rows = FileRows(ReadFile(kPath));
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_EQ(rows[0].score, 900);
        EXPECT_EQ(rows[1].name, "ANNA");
        EXPECT_EQ(rows[2].score, 800);
        EXPECT_EQ(rows[entries].score, 900 - 100 * (entries - 1));
        if (entries < 9) {
            EXPECT_EQ(rows[9].name, "");
            EXPECT_EQ(rows[9].score, 0);
        }
        EXPECT_NE(Log().find("whole entries; it is written again with ten"), std::string::npos);
    }
}

// The five entries score 900 to 500. 650 ranks 3, after 900, 800 and 700, while 100 ranks nowhere
// rather than at place 5.
TEST_F(HighScoreTest, ARankSearchComparesOnlyWholeEntries) {
    // Five entries: a score below all of them does not rank at a missing place.
    std::string bytes;
    for (int i = 0; i < 5; ++i) bytes += EntryBytes("X", 900 - 100 * i);
    WriteFile(kPath, bytes);
    EXPECT_EQ(HighScoreRank(kPath, 650), 3);
    EXPECT_EQ(HighScoreRank(kPath, 100), -1);
}

// Each case cuts a twelve-entry file to the given size; the expected return values are as the
// table gives them. Below 240 bytes the file and table become the defaults; from 240 bytes up the
// file is left exactly as written.
TEST_F(HighScoreTest, LoadingKeepsWhatItReadAndReplacesShortFiles) {
    const struct {
        std::size_t size;
        int result;
        bool replaced;
    } cases[] = {
        {0, 10, true},     // empty: the default file
        {239, 10, true},   // three entries and a part
        {240, 5, false},   // four entries and the read that met the end
        {300, 6, false},
        {600, 10, false},
        {700, 10, false},  // more than ten: the first ten
    };
    const std::string full = [] {
        std::string b;
        // Twelve entries named P0 to P11, scoring 5000 down by one each.
        for (int i = 0; i < 12; ++i) b += EntryBytes(("P" + std::to_string(i)).c_str(), 5000 - i);
        return b;
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::memset(HighScoreTable, 0, sizeof HighScoreTable);
        // Entry 9 is marked on every round, so the replaced cases show it overwritten with the
        // default score of 1000.
        std::strcpy(HighScoreTable[9].name, "KEPT");
        const std::string bytes = full.substr(0, c.size);
        WriteFile(kPath, bytes);
        EXPECT_EQ(LoadHighScores(kPath, HighScoreTable), c.result);
        if (c.replaced) {
            EXPECT_EQ(ReadFile(kPath), DefaultFileBytes());
            EXPECT_STREQ(HighScoreTable[0].name, "DEFAULT");
            EXPECT_EQ(HighScoreTable[9].score, 1000);
        } else {
            EXPECT_EQ(ReadFile(kPath), bytes);
            EXPECT_STREQ(HighScoreTable[0].name, "P0");
            EXPECT_EQ(HighScoreTable[0].score, 5000);
        }
    }
    // Entries beyond those read keep their contents.
    WriteFile(kPath, full.substr(0, 300));
    std::strcpy(HighScoreTable[9].name, "KEPT");
    LoadHighScores(kPath, HighScoreTable);
    EXPECT_STREQ(HighScoreTable[9].name, "KEPT");
}

TEST_F(HighScoreTest, ANameWithoutATerminatorEndsAtItsField) {
    std::string bytes = DefaultFileBytes();
    // 52 'N' bytes fill the first name field with no terminator, but leave its score untouched.
    std::memset(&bytes[0], 'N', 52);
    WriteFile(kPath, bytes);
    ASSERT_EQ(LoadHighScores(kPath, HighScoreTable), 10);
    EXPECT_EQ(std::string(HighScoreTable[0].name), std::string(51, 'N'));
    EXPECT_EQ(HighScoreTable[0].score, 10000);
}

TEST_F(HighScoreTest, AMissingFileCountsAsTheDefaultTable) {
    // What the player is shown is the table the rank search uses; nothing is written yet.
    std::memset(HighScoreTable, 0, sizeof HighScoreTable);
    // A missing file returns -1, fills the table with the defaults and creates no file.
    EXPECT_EQ(LoadHighScores(kPath, HighScoreTable), -1);
    EXPECT_FALSE(PathExists(kPath));
    EXPECT_STREQ(HighScoreTable[0].name, "DEFAULT");
    EXPECT_EQ(HighScoreTable[0].score, 10000);
    EXPECT_EQ(HighScoreTable[9].score, 1000);

    EXPECT_EQ(HighScoreRank(kPath, 1000), -1);
    const int rank = HighScoreRank(kPath, 5500);
    // 5500 beats 5000 and everything below it, so it ranks 5, just after 10000 to 6000 at places 0
    // to 4.
    EXPECT_EQ(rank, 5);
    EXPECT_EQ(InsertHighScore(kPath, rank, 5500, "CLEO"), 1);
    ASSERT_EQ(LoadHighScores(kPath, HighScoreTable), 10);
    EXPECT_EQ(HighScoreTable[4].score, 6000);
    EXPECT_STREQ(HighScoreTable[5].name, "CLEO");
    EXPECT_EQ(HighScoreTable[6].score, 5000);
    // After the insertion 1000 has dropped off, so place 9 now holds 2000.
    EXPECT_EQ(HighScoreTable[9].score, 2000);
}

// A hook returning false, which makes the safe write stop before its rename.
bool CrashBeforeRename(const char*) { return false; }

TEST_F(HighScoreTest, AnInterruptedInsertionLeavesTheOldFile) {
    WriteDefaultHighScores(kPath, "DEFAULT");
    SafeWriteBeforeRename = CrashBeforeRename;
    // The interrupted write returns -1 and leaves the old file as it was.
    EXPECT_EQ(InsertHighScore(kPath, 0, 20000, "ANNA"), -1);
    SafeWriteBeforeRename = nullptr;
    EXPECT_EQ(ReadFile(kPath), DefaultFileBytes());
    ASSERT_EQ(LoadHighScores(kPath, HighScoreTable), 10);
    EXPECT_STREQ(HighScoreTable[0].name, "DEFAULT");
    // The next insertion goes through, over the temporary file the crash left.
    EXPECT_EQ(InsertHighScore(kPath, 0, 20000, "ANNA"), 1);
    EXPECT_EQ(FileRows(ReadFile(kPath))[0].name, "ANNA");
    EXPECT_FALSE(PathExists(std::string(kPath) + kSafeWriteTempSuffix));
}

TEST_F(HighScoreTest, AShortFileThatCannotBeReplacedStillShowsTheDefaultTable) {
    // A single 60-byte entry is a short file, so loading tries to replace it, and the hook makes
    // that replacement fail.
    WriteFile(kPath, EntryBytes("ONLY", 5));
    SafeWriteBeforeRename = CrashBeforeRename;
    LoadHighScores(kPath, HighScoreTable);  // must not retry without end
    // The failed replacement leaves the 60-byte file in place, yet the table still shows the
    // defaults.
    EXPECT_EQ(ReadFile(kPath).size(), 60u);
    EXPECT_STREQ(HighScoreTable[0].name, "DEFAULT");
    EXPECT_EQ(HighScoreTable[0].score, 10000);
    EXPECT_EQ(HighScoreTable[9].score, 1000);
}

}  // namespace

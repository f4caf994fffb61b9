// The profile file and the crash-safe writes the saved data goes through.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "assets/Profiles.h"
#include "assets/SafeFile.h"

namespace {

// The path is relative, so it resolves inside the fixture's game directory.
const std::string kPath = "data/profiles.dat";

std::string ProfileBytes(const char* name, int reachedLevel, int reserved = 0) {
    // The record is the struct's raw bytes, zero-filled first so padding and the unused part of
    // the name are zero. A name that fills the field gets no terminator.
    PlayerProfile p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(p.name, name, strnlen(name, sizeof p.name));
    p.reachedLevel = reachedLevel;
    p.reserved = reserved;
    return std::string(reinterpret_cast<const char*>(&p), sizeof p);
}

std::string Profiles(int count) {
    std::string bytes;
    // Record i is named "P<i>" with reachedLevel i + 1.
    for (int i = 0; i < count; ++i) bytes += ProfileBytes(("P" + std::to_string(i)).c_str(), i + 1);
    return bytes;
}

// Returning false from the hook makes the write stop before the rename, leaving things as a crash
// at that point would.
bool CrashBeforeRename(const char*) { return false; }

class ProfileFileTest : public GameTest {
protected:
    void TearDown() override {
        SafeWriteBeforeRename = nullptr;
        GameTest::TearDown();
    }
};

TEST_F(ProfileFileTest, LoadsWholeRecordsUpToTen) {
    // These cases treat a record as 136 bytes. A partial record is dropped (300 gives 2), and
    // anything past ten is ignored (1496 bytes is eleven records and still gives 10).
    const struct {
        std::size_t size;
        int count;
    } cases[] = {
        {0, 0}, {135, 0}, {136, 1}, {272, 2}, {300, 2}, {1360, 10}, {1496, 10}, {2000, 10},
    };
    const std::string all = Profiles(15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        WriteFile(kPath, all.substr(0, c.size));
        EXPECT_EQ(LoadProfiles(), c.count);
        EXPECT_EQ(ProfileCount, c.count);
        if (c.count > 0) {
            const std::string last = "P" + std::to_string(c.count - 1);
            EXPECT_STREQ(ProfileTable[c.count - 1].name, last.c_str());
            EXPECT_EQ(ProfileTable[c.count - 1].reachedLevel, c.count);
        }
    }
}

TEST_F(ProfileFileTest, AMissingFileLoadsNothing) {
    ProfileCount = 3;
    // A missing file resets the count to 0 and does not create the file.
    EXPECT_EQ(LoadProfiles(), 0);
    EXPECT_EQ(ProfileCount, 0);
    EXPECT_FALSE(PathExists(kPath));
}

TEST_F(ProfileFileTest, ANameWithoutATerminatorEndsAtItsField) {
    std::string bytes = ProfileBytes("", 4);
    // All 128 bytes of the name are 'N'. The loader keeps 127 and terminates the name, and still
    // reads reachedLevel after it.
    std::memset(&bytes[0], 'N', 128);
    WriteFile(kPath, bytes);
    ASSERT_EQ(LoadProfiles(), 1);
    EXPECT_EQ(std::string(ProfileTable[0].name), std::string(127, 'N'));
    EXPECT_EQ(ProfileTable[0].reachedLevel, 4);
}

TEST_F(ProfileFileTest, TheDefaultFileHoldsOneProfile) {
    WriteFile(kPath, Profiles(3));
    // The existing three profiles are replaced by a single "default" profile at level 1.
    CreateDefaultProfiles();
    EXPECT_EQ(ReadFile(kPath), ProfileBytes("default", 1));
    ASSERT_EQ(LoadProfiles(), 1);
    EXPECT_STREQ(ProfileTable[0].name, "default");
}

TEST_F(ProfileFileTest, SavingWritesTheProfilesInUseAsCleanRecords) {
    ProfileCount = 2;
    std::strcpy(ProfileTable[0].name, "ANNA");
    ProfileTable[0].name[10] = 'J';  // junk after the terminator
    ProfileTable[0].reachedLevel = 7;
    ProfileTable[0].reserved = 99;
    std::strcpy(ProfileTable[1].name, "BEN");
    ProfileTable[1].reachedLevel = 1;
    std::strcpy(ProfileTable[2].name, "NOT IN USE");
    // Only the first ProfileCount records are written. The bytes after each name's terminator come
    // out as zero, and reserved is written as 0 whatever it held in memory.
    SaveProfiles();
    EXPECT_EQ(ReadFile(kPath), ProfileBytes("ANNA", 7) + ProfileBytes("BEN", 1));
}

TEST_F(ProfileFileTest, SavingNoProfilesLeavesAnEmptyFileThatTheNextStartReplaces) {
    WriteFile(kPath, Profiles(2));
    ProfileCount = 0;
    SaveProfiles();
    EXPECT_TRUE(PathExists(kPath));
    EXPECT_EQ(ReadFile(kPath), "");

    // On the next start, the empty file loads no profiles, and the default file is written in its
    // place.
    const GameRun run = RunGame(gameDir->path, {"--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(JsonNumber(run.dump, "ProfileCount"), 1);
    EXPECT_EQ(ReadFile(kPath), ProfileBytes("default", 1));
}

TEST_F(ProfileFileTest, AnInterruptedSaveLeavesTheOldFileReadable) {
    const std::string old = Profiles(3);
    WriteFile(kPath, old);
    ASSERT_EQ(LoadProfiles(), 3);
    ProfileCount = 1;
    // The save halts before the rename, so the old file stays and the temporary file is left
    // behind; the loader ignores that leftover.
    SafeWriteBeforeRename = CrashBeforeRename;
    SaveProfiles();
    SafeWriteBeforeRename = nullptr;

    EXPECT_EQ(ReadFile(kPath), old);
    EXPECT_TRUE(PathExists(kPath + kSafeWriteTempSuffix));  // as a crash would leave it
    EXPECT_EQ(LoadProfiles(), 3);

    // The next save goes through over the leftover.
    ProfileCount = 1;
    // A later save writes over the leftover temporary file and renames it into place.
    SaveProfiles();
    EXPECT_EQ(ReadFile(kPath), Profiles(1));
    EXPECT_FALSE(PathExists(kPath + kSafeWriteTempSuffix));
}

TEST_F(ProfileFileTest, AWriteThatRunsOutOfSpaceLeavesTheOldFile) {
    // A file size limit makes the write fail part-way, as a full disk does.
    const std::string old = Profiles(2);
    WriteFile(kPath, old);
    ASSERT_EQ(LoadProfiles(), 2);
    // Ten records need 1360 bytes, far over the 500-byte limit. SIGXFSZ is ignored so the
    // oversized write returns an error instead of killing the process. The limit and the handler
    // are restored before the file checks.
    ProfileCount = 10;
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = saved;
    small.rlim_cur = 500;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveProfiles();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(ReadFile(kPath), old);
    EXPECT_FALSE(PathExists(kPath + kSafeWriteTempSuffix));
}

TEST_F(ProfileFileTest, SafeWritesNeverFollowALinkAtTheTemporaryName) {
    WriteFile("victim.txt", "keep me");
    // A symlink sits at the temporary name. The write must replace it rather than write through
    // it, so the link's target keeps its contents.
    ASSERT_EQ(symlink("victim.txt", (kPath + kSafeWriteTempSuffix).c_str()), 0);
    EXPECT_TRUE(WriteFileSafely(kPath.c_str(), "abc", 3));
    EXPECT_EQ(ReadFile(kPath), "abc");
    EXPECT_EQ(ReadFile("victim.txt"), "keep me");
}

TEST_F(ProfileFileTest, ASafeWriteIntoAMissingDirectoryFails) {
    // The write reports failure and creates none of the missing directories.
    EXPECT_FALSE(WriteFileSafely("no/such/dir/file.dat", "abc", 3));
    EXPECT_FALSE(PathExists("no"));
}

}  // namespace

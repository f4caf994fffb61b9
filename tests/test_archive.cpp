// Unpacking the scrambled archives: the descrambling read path, round trips through the
// packer, plain cabinets, and members that try to leave the destination.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "AssetTestSupport.h"
#include "TestSupport.h"
#include "assets/Archive.h"
#include "assets/ArchiveKey.h"
#include "assets/TextureStore.h"
#include "core/GameLog.h"
#include "core/GamePaths.h"

namespace {

constexpr std::size_t kKeyLength = sizeof kArchiveKey - 1;

using ArchiveTest = LoggedGameTest;

// The stored byte of a plain byte, straight from the format's definition.
uint8_t StoredByte(uint8_t plain, uint32_t offset, const std::string& key) {
    // The first key byte is widened as a signed byte, so 0x80 gives 2^32 - 128. Adding the offset
    // wraps modulo 2^32 before the % 101. At offset 60 that sum is 4294967228 = 101 x 42524428, so
    // the term is 0, where an unsigned 128 would give 188 % 101 = 87.
    const uint32_t k0 = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(key[0])));
    const uint32_t term = (k0 + offset) % 101;
    // The plain byte is XORed with the term, then the key byte at offset mod key length is added,
    // wrapping at 256. With key "Q" (81) at offset 60: term = 141 % 101 = 40, and the stored byte
    // is (plain ^ 40) + 81.
    return static_cast<uint8_t>((plain ^ term) + static_cast<uint8_t>(key[offset % key.size()]));
}

std::string PlainBytes(std::size_t n) {
    std::string p(n, '\0');
    uint32_t x = 12345;
    for (char& c : p) {
        // Bytes come from the high bits of a linear congruential sequence with a fixed seed. Each
        // call is deterministic, and a shorter result is a prefix of a longer one.
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    // The first four bytes become the cabinet signature, which the scrambled form replaces.
    p.replace(0, 4, "MSCF");
    return p;
}

time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime choose daylight saving for that date, so the expected mtime is the local
    // wall-clock time in any season.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void SetTime(const std::string& path, time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    // Access and modification times are set to the same second; errors are ignored.
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct stat StatOf(const std::string& path) {
    // Zero-initialised, so a missing path reads as mtime 0 and mode 0.
    struct stat st = {};
    stat(path.c_str(), &st);
    return st;
}

TEST(ArchiveScrambling, FollowsTheFormulaFromOffsetSixtyForAnyKey) {
    // Keys whose first byte is negative as a signed byte make K[0] + o wrap below 2^32.
    const std::string keys[] = {kArchiveKey, std::string("\x80z"),
                                std::string("\xC4tail-of-key", 12), std::string("Q")};
    // Long enough for several periods of key and offset term, and for more than one run.
    const std::string plain = PlainBytes(40000);
    for (const std::string& key : keys) {
        // The trace shows the first key byte as unsigned, which tells the signed and unsigned
        // cases apart.
        SCOPED_TRACE(static_cast<int>(static_cast<uint8_t>(key[0])));
        std::string stored = plain;
        ScrambleArchiveBytes(reinterpret_cast<uint8_t*>(&stored[0]), stored.size(), 0, key.data(),
                             key.size());
        for (uint32_t o = 0; o < plain.size(); ++o) {
            // The first 60 bytes pass through; every later byte must match the formula.
            const uint8_t expected = o < 60 ? static_cast<uint8_t>(plain[o])
                                            : StoredByte(static_cast<uint8_t>(plain[o]), o, key);
            ASSERT_EQ(static_cast<uint8_t>(stored[o]), expected) << "offset " << o;
        }
        // Any piece unscrambles on its own, given its offset.
        for (uint32_t start : {0u, 3u, 59u, 60u, 61u, 127u, 128u, 129u, 500u, 16400u, 39900u}) {
            // Each piece is 90 bytes, so starts 0, 3 and 59 straddle offset 60. Their leading
            // bytes must stay as stored while the rest unscrambles; starts near 128 cross the next
            // key and run boundaries.
            std::string piece = stored.substr(start, 90);
            DescrambleArchiveBytes(reinterpret_cast<uint8_t*>(&piece[0]), piece.size(), start,
                                   key.data(), key.size());
            ASSERT_EQ(piece, plain.substr(start, 90)) << "piece at " << start;
        }
    }
}

TEST_F(ArchiveTest, ReadsOfAnySizeAndOffsetGiveThePlainBytes) {
    const std::string plain = PlainBytes(5000);
    std::string stored = ScrambledArchive(plain, kArchiveKey);
    WriteFile("a.pbx", stored);
    // The signature differs, offsets 4 to 59 are copied unchanged, and offset 60 is already
    // scrambled.
    ASSERT_NE(stored.substr(0, 4), "MSCF");
    ASSERT_EQ(stored.substr(4, 56), plain.substr(4, 56));  // the header passes unchanged
    ASSERT_NE(stored[60], plain[60]);

    PrepareArchiveRead("a.pbx", kArchiveKey);
    const CabinetFileCalls& calls = ArchiveFileCalls();
    const int chunkSizes[] = {1, 3, 4, 7, 59, 60, 61, 1000, 4096, 6000};
    for (int chunk : chunkSizes) {
        SCOPED_TRACE(chunk);
        const int fd = calls.open("a.pbx", O_RDONLY, 0);
        ASSERT_GE(fd, 0);
        std::string got;
        std::vector<char> buffer(static_cast<std::size_t>(chunk));
        int n;
        while ((n = calls.read(fd, buffer.data(), static_cast<unsigned>(chunk))) > 0)
            got.append(buffer.data(), n);
        calls.close(fd);
        // Only the read at offset 0 restores the signature, and only as far as it reaches.
        std::string expected = plain;
        // A first read shorter than four bytes restores only the signature bytes it covers. With
        // chunk 3, offsets 0 to 2 are plain, and offset 3 comes from the second read, which
        // returns the stored byte.
        for (int o = chunk; o < 4; ++o) expected[o] = stored[o];
        EXPECT_TRUE(got == expected);
    }

    // Seeks anywhere: from offset 4 on the plain bytes, and the signature only from offset 0.
    const int fd = calls.open("a.pbx", O_RDONLY, 0);
    const struct {
        long offset;
        int origin;
        unsigned count;
    } seeks[] = {{100, SEEK_SET, 50},    {2, SEEK_SET, 10}, {-30, SEEK_END, 100},
                 {-3000, SEEK_CUR, 700}, {59, SEEK_SET, 2}, {1, SEEK_SET, 3},
                 {0, SEEK_SET, 9}};
    for (const auto& s : seeks) {
        // Positions follow one another: after reading the last 30 bytes at 4970, the file sits at
        // 5000, and -3000 from there is 2000.
        const long at = calls.seek(fd, s.offset, s.origin);
        ASSERT_GE(at, 0);
        std::string got(s.count, '\0');
        const int n = calls.read(fd, &got[0], s.count);
        ASSERT_GE(n, 0);
        got.resize(static_cast<std::size_t>(n));
        std::string expected = plain.substr(static_cast<std::size_t>(at), got.size());
        if (at > 0) {
            // A read that starts at offset 1, 2 or 3 keeps the stored signature bytes. For {1,
            // SEEK_SET, 3}, all three bytes are stored.
            for (long o = at; o < 4 && o - at < n; ++o) expected[o - at] = stored[o];
        }
        EXPECT_TRUE(got == expected) << "read at " << at;
    }
    calls.close(fd);

    // Other files read during an extraction are never touched.
    WriteFile("other.bin", stored);
    const int other = calls.open("other.bin", O_RDONLY, 0);
    std::string raw(stored.size(), '\0');
    // The file holds scrambled bytes, and they must come back unchanged because its name is not
    // the prepared archive.
    ASSERT_EQ(calls.read(other, &raw[0], static_cast<unsigned>(raw.size())),
              static_cast<int>(raw.size()));
    calls.close(other);
    EXPECT_TRUE(raw == stored);
}

TEST_F(ArchiveTest, PackThenExtractKeepsFilesDatesAndReadOnly) {
    // The packer is probed first; -1 means it was not built.
    if (RunPbxpack({"--help"}) == -1) GTEST_SKIP() << "built without pbxpack";
    WriteFile("src/top.txt", "top level\n");
    WriteFile("src/enemy/tex00050.vmg", std::string(70000, 'e'));
    WriteFile("src/deep/er/bottom.bin", PlainBytes(100000));
    WriteFile("src/locked.txt", "read only\n");
    chmod("src/locked.txt", 0444);
    const time_t topTime = LocalTime(2019, 3, 4, 5, 6, 8);
    const time_t deepTime = LocalTime(2003, 11, 30, 23, 59, 58);
    SetTime("src/top.txt", topTime);
    SetTime("src/deep/er/bottom.bin", deepTime);
    MakeDirs("data/stockdata");
    ASSERT_EQ(RunPbxpack({"src", "data/stockdata/test.pbx"}), 0);
    // The packed result must not start with the plain signature.
    ASSERT_NE(ReadFile("data/stockdata/test.pbx").substr(0, 4), "MSCF");

    ASSERT_EQ(ExtractArchive("data/stockdata/test.pbx", "data/textures/test", kArchiveKey), 1);
    EXPECT_EQ(ReadFile("data/textures/test/top.txt"), "top level\n");
    EXPECT_EQ(ReadFile("data/textures/test/enemy/tex00050.vmg"), std::string(70000, 'e'));
    EXPECT_TRUE(ReadFile("data/textures/test/deep/er/bottom.bin") == PlainBytes(100000));
    EXPECT_EQ(StatOf("data/textures/test/top.txt").st_mtime, topTime);
    EXPECT_EQ(StatOf("data/textures/test/deep/er/bottom.bin").st_mtime, deepTime);
    // A read-only source gives a member with no write bits, while a writable one keeps the owner's
    // write bit.
    EXPECT_EQ(StatOf("data/textures/test/locked.txt").st_mode & 0222, 0u);
    EXPECT_NE(StatOf("data/textures/test/top.txt").st_mode & 0200, 0u);

    // Every level load unpacks over the last copy, read-only members included.
    WriteFile("data/textures/test/top.txt", "changed\n");
    // Extraction must overwrite the changed copy, and also the read-only locked.txt left by the
    // first run.
    ASSERT_EQ(ExtractArchive("data/stockdata/test.pbx", "data/textures/test", kArchiveKey), 1);
    EXPECT_EQ(ReadFile("data/textures/test/top.txt"), "top level\n");
    EXPECT_EQ(ReadFile("data/textures/test/locked.txt"), "read only\n");

    // The tool unpacks through the same extraction, with "\" paths and absolute ones alike.
    ASSERT_EQ(RunPbxpack({"--unpack", BaseDirectory + "data\\stockdata\\test.pbx", "again"}), 0);
    EXPECT_TRUE(ReadFile("again/deep/er/bottom.bin") == PlainBytes(100000));
}

TEST_F(ArchiveTest, PlainCabinetsNeedTheEmptyKey) {
    if (RunPbxpack({"--help"}) == -1) GTEST_SKIP() << "built without pbxpack";
    WriteFile("src/a/b.txt", "plain\n");
    ASSERT_EQ(RunPbxpack({"--plain", "src", "plain.cab"}), 0);
    EXPECT_EQ(ReadFile("plain.cab").substr(0, 4), "MSCF");
    // The plain cabinet extracts with the empty string as key.
    EXPECT_EQ(ExtractArchive("plain.cab", "out", ""), 1);
    EXPECT_EQ(ReadFile("out/a/b.txt"), "plain\n");
    // A key of 5,000 characters or more is not taken: the empty one stays in force.
    EXPECT_EQ(ExtractArchive("plain.cab", "long", std::string(5000, 'k').c_str()), 1);
    EXPECT_EQ(ReadFile("long/a/b.txt"), "plain\n");
    // With the key the header survives but everything from offset 60 on turns to noise.
    EXPECT_EQ(ExtractArchive("plain.cab", "scrambled", kArchiveKey), 0);
    EXPECT_FALSE(PathExists("scrambled/a/b.txt"));
}

TEST_F(ArchiveTest, HandWrittenCabinetExtractsWithAttributesAndDates) {
    // DOS date and time: (2010 - 1980) << 9 | 7 << 5 | 15 is 15 July 2010, and 12 << 11 | 30 << 5
    // | 10 is 12:30:20, since seconds are stored halved. 0x21 sets the read-only bit along with
    // 0x20.
    const std::vector<CabMember> members = {
        {"one.txt", "first", (2010 - 1980) << 9 | 7 << 5 | 15, 12 << 11 | 30 << 5 | 10, 0x21},
        {"two\\three\\four.txt", std::string(40000, 'x')},
        {"empty.txt", ""},
    };
    WriteFile("data/stockdata/hand.pbx", ScrambledArchive(StoredCabinet(members), kArchiveKey));
    ASSERT_EQ(ExtractArchive("data/stockdata/hand.pbx", "data/images", kArchiveKey), 1);
    EXPECT_EQ(ReadFile("data/images/one.txt"), "first");
    EXPECT_EQ(ReadFile("data/images/two/three/four.txt"), std::string(40000, 'x'));
    // A zero-length member must still be created.
    EXPECT_TRUE(PathExists("data/images/empty.txt"));
    EXPECT_EQ(StatOf("data/images/one.txt").st_mtime, LocalTime(2010, 7, 15, 12, 30, 20));
    EXPECT_EQ(StatOf("data/images/one.txt").st_mode & 0222, 0u);
}

TEST_F(ArchiveTest, MembersOutsideTheDestinationAreRefused) {
    MakeDirs("outside");
    MakeDirs("dest");
    // dest/link leads to a directory outside the destination, and dest/trap.txt to a file there,
    // so writing through either would leave dest.
    ASSERT_EQ(symlink((BaseDirectory + "outside").c_str(), "dest/link"), 0);
    WriteFile("outside/target.txt", "keep me");
    ASSERT_EQ(symlink((BaseDirectory + "outside/target.txt").c_str(), "dest/trap.txt"), 0);
    const std::vector<CabMember> members = {
        {"..\\escaped.txt", "bad"},   {"sub\\..\\..\\escaped2.txt", "bad"},
        {"\\absolute.txt", "bad"},    {"/tmp/absolute2.txt", "bad"},
        {"../escaped3.txt", "bad"},   {"link\\through.txt", "bad"},
        {"trap.txt", "bad"},          {"dir\\", "bad"},
        {"fine\\inside.txt", "good"}, {"..dots\\are.fine", "good"},
    };
    WriteFile("hostile.pbx", ScrambledArchive(StoredCabinet(members), kArchiveKey));
    // Refused members do not fail the extraction, and the two allowed ones are still written.
    EXPECT_EQ(ExtractArchive("hostile.pbx", "dest", kArchiveKey), 1);
    EXPECT_EQ(ReadFile("dest/fine/inside.txt"), "good");
    EXPECT_EQ(ReadFile("dest/..dots/are.fine"), "good");
    EXPECT_FALSE(PathExists("escaped.txt"));
    EXPECT_FALSE(PathExists("escaped2.txt"));
    EXPECT_FALSE(PathExists("escaped3.txt"));
    EXPECT_FALSE(PathExists("/absolute.txt"));
    EXPECT_FALSE(PathExists("/tmp/absolute2.txt"));
    EXPECT_FALSE(PathExists("outside/through.txt"));
    EXPECT_EQ(ReadFile("outside/target.txt"), "keep me");
    const std::string log = Log();
    for (const char* name :
         {"..\\escaped.txt", "sub\\..\\..\\escaped2.txt", "\\absolute.txt", "/tmp/absolute2.txt",
          "../escaped3.txt", "link\\through.txt", "trap.txt", "dir\\"}) {
        // Each refused member is logged by its stored name, followed by a colon.
        EXPECT_NE(log.find(std::string("Refused archive member ") + name + ":"), std::string::npos)
            << name;
    }
}

TEST_F(ArchiveTest, MissingOrDamagedArchivesExtractNothing) {
    EXPECT_EQ(ExtractArchive("data/stockdata/none.pbx", "nothing", kArchiveKey), 0);
    EXPECT_FALSE(PathExists("nothing"));
    // An empty archive name extracts nothing as well.
    EXPECT_EQ(ExtractArchive("", "nothing", kArchiveKey), 0);

    std::string cab =
        StoredCabinet({{"a.txt", std::string(3000, 'a')}, {"b.txt", std::string(3000, 'b')}});
    // Cutting 4000 bytes from about 6000 of data leaves b.txt incomplete, so extraction reports 0
    // and b.txt is not written.
    WriteFile("cut.pbx", ScrambledArchive(cab.substr(0, cab.size() - 4000), kArchiveKey));
    EXPECT_EQ(ExtractArchive("cut.pbx", "cut", kArchiveKey), 0);
    EXPECT_FALSE(PathExists("cut/b.txt"));
    // Bytes with a wrong signature extract nothing.
    WriteFile("noise.pbx", PlainBytes(300).replace(0, 4, "ABCD"));
    EXPECT_EQ(ExtractArchive("noise.pbx", "noise", kArchiveKey), 0);
}

}  // namespace

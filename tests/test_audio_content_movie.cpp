// The built intro movie (tools/audiogen's moviegen): its MPEG program stream read with our own
// demultiplexer, and the whole movie played by the game's movie player under SDL's dummy
// drivers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/MoviePlayer.h"

namespace {

std::string Movie() { return std::string(SM_GAME_DIR) + "/intro.mpg"; }

struct Elementary {
    std::string video;
    std::string audio;
    int packs = 0;
    bool whole = false;  // every byte up to the end code, or the end of the file, was read
};

// Splits an MPEG-1 (or MPEG-2) program stream into its first video and audio streams.
bool Demultiplex(const std::string& ps, Elementary& out, std::string& error) {
    std::size_t at = 0;
    auto u8 = [&](std::size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(ps[i])); };
    while (at + 4 <= ps.size()) {
        if (u8(at) != 0 || u8(at + 1) != 0 || u8(at + 2) != 1) {
            error = "no start code at " + std::to_string(at);
            return false;
        }
        const unsigned code = u8(at + 3);
        if (code == 0xB9) {
            out.whole = true;
            return true;
        }
        if (code == 0xBA) {
            ++out.packs;
            if (at + 5 > ps.size()) break;
            if ((u8(at + 4) & 0xF0) == 0x20) {
                at += 12;  // MPEG-1 pack header
            } else if ((u8(at + 4) & 0xC0) == 0x40 && at + 14 <= ps.size()) {
                at += 14 + (u8(at + 13) & 7);
            } else {
                error = "bad pack header";
                return false;
            }
            continue;
        }
        if (at + 6 > ps.size()) break;
        const std::size_t length = (u8(at + 4) << 8) | u8(at + 5);
        const std::size_t end = at + 6 + length;
        if (end > ps.size()) {
            error = "a packet runs past the end";
            return false;
        }
        if ((code & 0xF0) == 0xE0 || (code & 0xE0) == 0xC0) {
            std::size_t p = at + 6;
            if ((u8(p) & 0xC0) == 0x80) {
                p += 3 + u8(p + 2);  // MPEG-2 PES header
            } else {
                while (p < end && u8(p) == 0xFF) ++p;           // stuffing
                if (p < end && (u8(p) & 0xC0) == 0x40) p += 2;  // buffer size
                if (p < end && (u8(p) & 0xF0) == 0x20) {
                    p += 5;  // PTS
                } else if (p < end && (u8(p) & 0xF0) == 0x30) {
                    p += 10;  // PTS and DTS
                } else if (p < end) {
                    ++p;  // 0x0F: neither
                }
            }
            if (p > end) {
                error = "a header runs past its packet";
                return false;
            }
            std::string& stream = (code & 0xF0) == 0xE0 ? out.video : out.audio;
            if (code == 0xE0 || code == 0xC0) stream.append(ps, p, end - p);
        }
        at = end;
    }
    out.whole = at == ps.size();
    return true;
}

TEST(IntroMovie, IsMpeg1VideoAndMpegAudioOfFifteenSeconds) {
    if (!PathExists(Movie())) GTEST_SKIP() << "the intro movie is not built";
    Elementary es;
    std::string error;
    ASSERT_TRUE(Demultiplex(ReadFile(Movie()), es, error)) << error;
    EXPECT_TRUE(es.whole);
    EXPECT_GT(es.packs, 100);

    // The video: a sequence header of 800 x 600 at 25 frames a second, and its pictures.
    const std::string& v = es.video;
    const std::size_t header = v.find(std::string("\0\0\1\xB3", 4));
    ASSERT_NE(header, std::string::npos);
    ASSERT_LT(header + 8, v.size());
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(v[i])); };
    EXPECT_EQ((byte(header + 4) << 4) | (byte(header + 5) >> 4), 800u);
    EXPECT_EQ(((byte(header + 5) & 15) << 8) | byte(header + 6), 600u);
    EXPECT_EQ(byte(header + 7) & 15, 3u);  // frame rate code 3: 25 a second
    int pictures = 0;
    for (std::size_t i = v.find(std::string("\0\0\1\0", 4)); i != std::string::npos;
         i = v.find(std::string("\0\0\1\0", 4), i + 4)) {
        ++pictures;
    }
    EXPECT_EQ(pictures, 375);
    // MPEG-1 video, not MPEG-2: no sequence extension.
    EXPECT_EQ(v.find(std::string("\0\0\1\xB5", 4)), std::string::npos);

    // The sound: MPEG-1 layer II frames at 44.1 kHz, stereo, as long as the pictures.
    const std::string& a = es.audio;
    int frames = 0;
    std::size_t i = 0;
    while (i + 4 <= a.size()) {
        const unsigned b1 = static_cast<uint8_t>(a[i + 1]), b2 = static_cast<uint8_t>(a[i + 2]),
                       b3 = static_cast<uint8_t>(a[i + 3]);
        ASSERT_EQ(static_cast<uint8_t>(a[i]), 0xFF) << "frame " << frames;
        ASSERT_EQ(b1 & 0xFE, 0xFCu) << "not MPEG-1 layer II";  // sync, MPEG-1, layer II
        ASSERT_EQ((b2 >> 2) & 3, 0u) << "not 44.1 kHz";
        EXPECT_NE(b3 >> 6, 3u) << "mono";
        static const int kbps[] = {0,   32,  48,  56,  64,  80,  96, 112,
                                   128, 160, 192, 224, 256, 320, 384};
        const unsigned index = b2 >> 4;
        ASSERT_GE(index, 1u);
        ASSERT_LE(index, 14u);
        i += 144000u * static_cast<unsigned>(kbps[index]) / 44100 + ((b2 >> 1) & 1);
        ++frames;
    }
    EXPECT_NEAR(frames * 1152 / 44100.0, 15.0, 0.1);
}

TEST(IntroMovie, PlaysToItsEndInTheGamesPlayer) {
    if (!PathExists(Movie())) GTEST_SKIP() << "the intro movie is not built";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MovieOptions options;
    options.fullScreen = false;
    MovieReport report;
    // The player shows the movie in its own time: this takes the movie's fifteen seconds.
    EXPECT_EQ(PlayMovieFile(Movie().c_str(), options, &report), MovieCompleted);
    EXPECT_EQ(report.framesShown, 375);
    EXPECT_TRUE(report.hadSound);
}

}  // namespace

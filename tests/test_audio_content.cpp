// The built sound effects and songs (tools/audiogen): loaded and played through the game's own
// sound layer under SDL's dummy audio driver, and measured through the module players.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Dsp.h"
#include "Effects.h"
#include "Measure.h"
#include "Player.h"
#include "S3m.h"
#include "Songs.h"
#include "TestSupport.h"
#include "Wav.h"
#include "core/Audio.h"
#include "platform/SdlAudio.h"
#include "platform/SdlPlatform.h"
#include "shell/Sound.h"

namespace {

std::string Built(const std::string& relative) { return std::string(SM_GAME_DIR) + "/" + relative; }

bool ContentBuilt() { return PathExists(Built("data/music/music_menu.s3m")); }

#define SKIP_UNLESS_BUILT() \
    if (!ContentBuilt()) GTEST_SKIP() << "the audio content is not built (SM_BUILD_CONTENT)"

std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

// ---- sound effects ----

TEST(ShippedSounds, EveryEffectIsShortCleanAndAsLoudAsItMatters) {
    SKIP_UNLESS_BUILT();
    ASSERT_EQ(Effects().size(), 22u);
    double loudestSmall = -100, quietestBig = 0;
    for (const EffectInfo& effect : Effects()) {
        SCOPED_TRACE(effect.file);
        Pcm16 pcm;
        std::string error;
        ASSERT_TRUE(DecodeWav(Bytes(Built(std::string("data/sounds/") + effect.file)), pcm, error))
            << error;
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_EQ(pcm.channels, 1);
        const double seconds = static_cast<double>(pcm.samples.size()) / pcm.rate;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LE(seconds, effect.loop ? 2.0 : 1.0);

        Signal s;
        for (int16_t v : pcm.samples) s.push_back(v / 32768.0f);
        // No click at either end: it starts and ends at silence, and its last 2 ms are quiet.
        EXPECT_EQ(pcm.samples.front(), 0);
        EXPECT_EQ(pcm.samples.back(), 0);
        float tail = 0;
        for (std::size_t i = s.size() - 88; i < s.size(); ++i) {
            tail = std::max(tail, std::abs(s[i]));
        }
        EXPECT_LT(Db(tail), -30);
        // Under the ceiling between the samples too, no offset.
        const Stereo played = ToStereo(pcm);
        EXPECT_LE(TruePeakDb(played), kEffectCeilingDb + 0.05);
        double sum = 0;
        for (float v : s) sum += v;
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.002);
        // As loud as it matters, as the game plays it.
        const double loudness = MaxMomentaryLufs(played);
        EXPECT_NEAR(loudness, EffectLoudness(effect.importance), 0.75);
        if (effect.importance == Importance::Small) loudestSmall = std::max(loudestSmall, loudness);
        if (effect.importance == Importance::Big) quietestBig = std::min(quietestBig, loudness);
        // A body a small speaker can play: not all of it under 200 Hz.
        const Spectrum spectrum = LongTermSpectrum(played);
        EXPECT_GT(spectrum.Share(200, 2000), 0.2);
        EXPECT_LT(spectrum.Share(0, 200), 0.5);
    }
    // Explosions, lightning and breaking crates stand well over jumps and ticks.
    EXPECT_GE(quietestBig - loudestSmall, 6);
}

TEST(ShippedSounds, TheDrumLoopLoopsWithoutASeam) {
    SKIP_UNLESS_BUILT();
    Pcm16 pcm;
    std::string error;
    ASSERT_TRUE(DecodeWav(Bytes(Built("data/sounds/drumloop.wav")), pcm, error)) << error;
    // One bar at 120 beats a minute, silent where the end meets the start.
    EXPECT_EQ(pcm.samples.size(), 88200u);
    for (std::size_t i = pcm.samples.size() - 441; i < pcm.samples.size(); ++i) {
        ASSERT_LT(std::abs(pcm.samples[i]), 33) << i;
    }
}

// ---- the game's own sound layer, live ----

class LiveGameAudio : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ContentBuilt()) GTEST_SKIP() << "the audio content is not built";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        char cwd[4096];
        previousDir_ = getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
        // The game loads its sounds relative to its directory; only reading happens there.
        ASSERT_EQ(chdir(SM_GAME_DIR), 0);
        sdl_ = std::make_unique<SdlPlatform>();
        Sys = sdl_.get();
        for (PlatformSample*& s : SoundSamples) s = nullptr;
        CurrentSong = nullptr;
        ASSERT_EQ(InitSound(), 0);
    }
    void TearDown() override {
        if (!sdl_) return;
        ShutdownSound();
        Sys = nullptr;
        sdl_.reset();
        if (chdir(previousDir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previousDir_;
    }
    static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::unique_ptr<SdlPlatform> sdl_;

private:
    std::string previousDir_;
};

TEST_F(LiveGameAudio, EverySampleOfTheTableLoadsAndPlays) {
    for (int id = 0; id < SoundCount; ++id) {
        ASSERT_NE(SoundSamples[id], nullptr) << "sound " << id;
        PlaySample(static_cast<SoundId>(id));
    }
    EXPECT_EQ(SdlSamplesPlaying(), SoundCount);
}

TEST_F(LiveGameAudio, EverySongLoadsAndSoundsAtTheGamesVolume) {
    for (int which = 0; which <= 15; ++which) {
        const std::string path = "data/music/" + SongFileName(which);
        SCOPED_TRACE(path);
        PlatformSong* song = Sys->LoadSong(path.c_str());
        ASSERT_NE(song, nullptr);
        Sys->SetSongVolume(song, 192);
        Sys->SetSongLooping(song, true);
        Sys->PlaySong(song);
        ResetSdlMusicMeter();
        Wait(150);
        const MusicMeter meter = SdlMusicMeter();
        EXPECT_TRUE(Sys->SongPlaying(song));
        // Something sounds from the very start (every song opens with its accompaniment)...
        EXPECT_GT(meter.audibleFrames, meter.frames / 2);
        // ...and stays clear of full scale at the game's volume.
        EXPECT_LT(meter.peak, 29000);
        Sys->StopSong(song);
        Sys->FreeSong(song);
    }
}

// ---- each song measured through the players ----

class ShippedSong : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!ContentBuilt()) GTEST_SKIP() << "the audio content is not built";
        module_ = Bytes(Built("data/music/" + SongFileName(GetParam())));
    }
    // At the game's own rate, so that the peaks are the ones the game's player makes.
    RenderResult Play(ModulePlayer player, double seconds, int volume = 256) {
        RenderRequest request;
        request.player = player;
        request.seconds = seconds;
        request.volume = volume;
        RenderResult result;
        std::string error;
        EXPECT_TRUE(RenderModule(module_, request, result, error)) << error;
        return result;
    }
    // RMS levels of 100 ms blocks from `from` seconds on.
    static std::vector<double> Blocks(const std::vector<int16_t>& pcm, double from, int count) {
        std::vector<double> out;
        const std::size_t block = 44100 / 10 * 2;
        const std::size_t start = static_cast<std::size_t>(from * 44100) * 2;
        for (int k = 0; k < count; ++k) {
            out.push_back(RmsDb(pcm, start + block * static_cast<std::size_t>(k),
                                start + block * static_cast<std::size_t>(k + 1)));
        }
        return out;
    }

    std::vector<uint8_t> module_;
};

TEST_P(ShippedSong, IsAsLoudAsTheOthersAndNeverClipsInTheGamesPlayer) {
    const RenderResult pass = Play(ModulePlayer::Xmp, 0);
    // The player's 16-bit output clips before the game turns the song down: full volume
    // stays under the ceiling.
    EXPECT_EQ(pass.clipped, 0);
    EXPECT_LE(pass.peak, kSongCeiling * 32767 + 1);
    // At the game's volume, the common loudness within a decibel.
    const double lufs =
        IntegratedLufs(ToStereo(pass.pcm)) + 20 * std::log10(kGameSongVolume / 256.0);
    EXPECT_NEAR(lufs, kSongLoudnessLufs, 1.0);
}

TEST_P(ShippedSong, LastsLongEnoughAndLoopsSeamlesslyInTheGamesPlayer) {
    const RenderResult first = Play(ModulePlayer::Xmp, 0);
    const double length = first.loopAt;
    // Long enough before it repeats, and libxmp knows its length (up to its whole samples a
    // tick). The loop goes back past the intro, to within the first quarter of the song.
    EXPECT_GE(length, 45.0);
    EXPECT_NEAR(first.lengthMs / 1000.0, length, 0.003 * length);
    const double loopTo = first.loopTo;
    EXPECT_LT(loopTo, length / 4);

    const RenderResult looped = Play(ModulePlayer::Xmp, length + 6);
    EXPECT_EQ(looped.loops, 1);
    EXPECT_NEAR(looped.loopAt, length, 0.05);
    // The second pass sounds like the first from where the loop lands: what is heard after
    // the loop matches, block by block, what was heard there (after the first half second,
    // where the last notes before it may still ring).
    const std::vector<double> there = Blocks(looped.pcm.samples, loopTo + 0.5, 50);
    const std::vector<double> again = Blocks(looped.pcm.samples, length + 0.5, 50);
    for (std::size_t k = 0; k < there.size(); ++k) {
        if (there[k] < -50 && again[k] < -50) continue;
        EXPECT_NEAR(again[k], there[k], 1.0) << "block " << k;
    }
    // No hiccup at the seam: the level dips no deeper there than anywhere else in the song,
    // and never 20 dB under its median.
    const LoopDip dip = MeasureLoopDip(ToStereo(looped.pcm), length);
    EXPECT_GT(dip.atLoop, -20);
    EXPECT_GE(dip.atLoop, dip.elsewhere);
}

TEST_P(ShippedSong, PlaysAlikeInAnIndependentPlayer) {
    // libopenmpt (OpenMPT's engine, as openmpt123 renders with its defaults): one pass as
    // long as in the game's player, and as loud within 3 LU.
    const RenderResult ours = Play(ModulePlayer::Xmp, 0, kGameSongVolume);
    const RenderResult theirs = Play(ModulePlayer::OpenMpt, 0);
    const double length = ours.loopAt;
    EXPECT_NEAR(theirs.pcm.samples.size() / 2 / 44100.0, length, 0.15);
    EXPECT_EQ(theirs.clipped, 0);
    const double lufs = IntegratedLufs(ToStereo(theirs.pcm));
    EXPECT_GE(lufs, -18);
    EXPECT_LE(lufs, -14);
    EXPECT_NEAR(lufs, IntegratedLufs(ToStereo(ours.pcm)), 3);
}

INSTANTIATE_TEST_SUITE_P(AllSixteen, ShippedSong, ::testing::Range(0, 16),
                         [](const ::testing::TestParamInfo<int>& song) {
                             return song.param == 0 ? std::string("Menu")
                                                    : "Level" + std::to_string(song.param);
                         });

TEST(ShippedSongs, NoSongCopiesAnotherOnesPatterns) {
    SKIP_UNLESS_BUILT();
    // Each level is composed for itself: not one pattern of one song is found in another.
    std::vector<std::set<std::vector<uint8_t>>> patterns(16);
    for (int which = 0; which <= 15; ++which) {
        const std::vector<uint8_t> bytes = Bytes(Built("data/music/" + SongFileName(which)));
        ASSERT_GE(bytes.size(), 0x60u);
        const int orders = bytes[0x20] | (bytes[0x21] << 8);
        const int instruments = bytes[0x22] | (bytes[0x23] << 8);
        const int count = bytes[0x24] | (bytes[0x25] << 8);
        const std::size_t pointers = 0x60 + static_cast<std::size_t>(orders + 2 * instruments);
        for (int p = 0; p < count; ++p) {
            const std::size_t at =
                16u * (bytes[pointers + 2 * p] | (bytes[pointers + 2 * p + 1] << 8));
            ASSERT_LT(at + 2, bytes.size());
            const std::size_t length = bytes[at] | (bytes[at + 1] << 8);
            ASSERT_LE(at + length, bytes.size());
            patterns[static_cast<std::size_t>(which)].insert(
                std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(at + length)));
        }
    }
    for (int a = 0; a <= 15; ++a) {
        for (int b = a + 1; b <= 15; ++b) {
            for (const auto& p : patterns[static_cast<std::size_t>(a)]) {
                EXPECT_EQ(patterns[static_cast<std::size_t>(b)].count(p), 0u)
                    << SongFileName(a) << " and " << SongFileName(b) << " share a pattern";
            }
        }
    }
}

}  // namespace

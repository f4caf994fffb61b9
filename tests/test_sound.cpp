// Sound effects and music: the recorded calls of the headless backend (song changes, the
// same-level restart, the fatal paths) and the live mixer under SDL's dummy audio driver.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/Audio.h"
#include "core/GameLog.h"
#include "platform/SdlAudio.h"
#include "platform/SdlPlatform.h"
#include "shell/Sound.h"
#include "state/Hero.h"
#include "state/Shell.h"
#include "world/World.h"

namespace {

// Sample file names indexed by sound id, so the order must match the id enumeration. "switchpress"
// appears twice, which is why two ids load the same file as separate samples.
const char* const kSampleFiles[SoundCount] = {
    "enemyouch",     "enemydie",     "weaponexplode",     "jbtennis",      "drumloop",
    "jaguar",        "jackjump",     "weaponlaunch",      "pointsscored",  "trampoline",
    "boxkick",       "boxbreak",     "eaglefly",          "eaglespikehit", "switchpress",
    "spikefall",     "spikestrikeground", "eagledie",     "chameleonjump", "switchpress",
    "lightglow",     "lightningstrike",   "chameleondie",
};

// Builds the relative path the loader is expected to request. For example, id 0 gives
// "data/sounds/enemyouch.wav".
std::string SamplePath(int id) { return std::string("data/sounds/") + kSampleFiles[id] + ".wav"; }

// Writes the low 16 bits of v little-endian over two existing bytes. The string must already reach
// at + 1, since operator[] does not grow it.
void Put16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Writes v as four little-endian bytes over existing characters, lowest byte first. For example,
// 0x1234 at offset 4 becomes 34 12 00 00.
void Put32(std::string& s, std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A mono 8-bit WAV file of a square wave lasting `seconds`.
std::string MakeWav(double seconds) {
    // At 22050 Hz, 0.1 s gives 2205 sample bytes and 2.0 s gives 44100.
    const unsigned rate = 22050;
    const unsigned count = static_cast<unsigned>(rate * seconds);
    // The 44-byte canonical RIFF/WAVE header is laid down first as zeros and then patched field by
    // field.
    std::string w(44, '\0');
    w.replace(0, 4, "RIFF");
    // The RIFF chunk size excludes the first 8 bytes: 44 + count - 8 = 36 + count.
    Put32(w, 4, 36 + count);
    w.replace(8, 8, "WAVEfmt ");
    Put32(w, 16, 16);
    Put16(w, 20, 1);  // PCM
    Put16(w, 22, 1);  // mono
    Put32(w, 24, rate);
    // At one byte per frame, mono and 8-bit, the byte rate equals the sample rate, and the block
    // alignment below is 1.
    Put32(w, 28, rate);
    Put16(w, 32, 1);
    Put16(w, 34, 8);
    w.replace(36, 4, "data");
    Put32(w, 40, count);
    // Bytes alternate between the two levels every 25 samples, a 50-sample period, so the tone is
    // 22050 / 50 = 441 Hz.
    for (unsigned i = 0; i < count; ++i) w += static_cast<char>((i / 25) % 2 ? 0xB0 : 0x50);
    return w;
}

// A minimal S3M module: one looped 8-bit square-wave instrument, one two-row pattern that
// strikes C-5 and breaks to the next order, and an order list of that one pattern. At speed 6
// and tempo 125 one pass lasts 0.24 s.
std::string MakeS3m() {
    // The 96-byte header is zero-filled and then patched in place. The order list, pointers,
    // instrument, pattern and sample are appended after it.
    std::string f(96, '\0');
    f.replace(0, 9, "test song");
    f[28] = 0x1A;
    f[29] = 16;       // a ScreamTracker 3 module
    Put16(f, 32, 2);  // orders
    Put16(f, 34, 1);  // instruments
    Put16(f, 36, 1);  // patterns
    Put16(f, 40, 0x1320);
    Put16(f, 42, 2);  // unsigned samples
    f.replace(44, 4, "SCRM");
    f[48] = 64;                      // global volume
    f[49] = 6;                       // speed
    f[50] = 125;                     // tempo
    f[51] = static_cast<char>(0xB0); // stereo, master volume 48
    for (int c = 0; c < 32; ++c) f[64 + c] = static_cast<char>(c == 0 ? 0 : c == 1 ? 8 : 255);
    // Two order bytes, matching the order count of 2 written above.
    f += '\0';                       // order 0: pattern 0
    f += static_cast<char>(255);     // end of the order list
    // The position of the two 16-bit pointers (instrument, then pattern) is remembered so they can
    // be filled in once the offsets are known.
    const std::size_t pointers = f.size();
    f.append(4, '\0');
    // S3M pointers count 16-byte paragraphs, so every block the file points at must start on a
    // multiple of 16.
    auto align = [&f] { while (f.size() % 16) f += '\0'; };
    align();
    // The header (96) plus two orders ends at 98 and the pointers end at 102, so alignment puts
    // the instrument at 112 (paragraph 7).
    const std::size_t instrument = f.size();
    f.append(80, '\0');
    align();
    // The 80-byte instrument ends at 192, already aligned, so the pattern starts at paragraph 12.
    const std::size_t pattern = f.size();
    std::string rows;
    // Packed rows: each row is a list of channel entries ended by a zero byte. Row 0 carries note
    // plus instrument and row 1 a command, and 62 empty rows fill the 64.
    rows += static_cast<char>(32 | 0);  // channel 0: note and instrument
    rows += static_cast<char>(0x50);    // C-5
    rows += static_cast<char>(1);
    rows += '\0';
    rows += static_cast<char>(128 | 0);  // channel 0: command C00, break to the next order
    rows += static_cast<char>(3);
    rows += '\0';
    rows += '\0';
    for (int r = 2; r < 64; ++r) rows += '\0';
    std::string length(2, '\0');
    // The stored length counts its own two bytes: 4 + 4 + 62 row bytes is 70, plus 2 gives 72.
    Put16(length, 0, static_cast<unsigned>(rows.size() + 2));
    f += length + rows;
    align();
    // The pattern ends at 192 + 72 = 264, and alignment moves the sample data to 272, paragraph
    // 17.
    const std::size_t sample = f.size();
    const unsigned sampleLength = 4000;
    // A 32-byte-period square wave at two levels, looped over its full length by the loop points
    // below.
    for (unsigned i = 0; i < sampleLength; ++i) f += static_cast<char>((i / 16) % 2 ? 0xC0 : 0x40);
    Put16(f, pointers, static_cast<unsigned>(instrument / 16));
    Put16(f, pointers + 2, static_cast<unsigned>(pattern / 16));
    f[instrument] = 1;  // a sample instrument
    f.replace(instrument + 1, 6, "SQUARE");
    // The sample paragraph is split into a high byte and a low word. Here 17 >> 16 is 0 and the
    // low word is 17.
    f[instrument + 13] = static_cast<char>((sample / 16) >> 16);
    Put16(f, instrument + 14, static_cast<unsigned>((sample / 16) & 0xFFFF));
    Put32(f, instrument + 16, sampleLength);
    Put32(f, instrument + 20, 0);             // loop start
    Put32(f, instrument + 24, sampleLength);  // loop end
    f[instrument + 28] = 64;                  // volume
    f[instrument + 31] = 1;                   // looped
    Put32(f, instrument + 32, 8363);
    f.replace(instrument + 76, 4, "SCRS");
    return f;
}

// ---- the recorded calls of the headless backend ----

class SoundTest : public GameTest {
protected:
    // The log is opened in SetUp so that InitSound and LoadMusic messages land in kGameLogPath for
    // the assertions.
    void SetUp() override {
        GameTest::SetUp();
        GameLog.Open(kGameLogPath);
    }
    // ShutdownSound runs before the log closes, so its stop and free calls are recorded while the
    // log is still open.
    void TearDown() override {
        ShutdownSound();
        GameLog.Close();
        GameTest::TearDown();
    }
    std::string MusicPath(const std::string& name) const {
        return gameDir->path + "/data/music/" + name;
    }
    // The log so far; it stays open.
    std::string Log() {
        // Closing the log flushes it before reading. Reopening on "log_rest.txt" sends everything
        // after this call to a second file, which later tests read directly.
        GameLog.Close();
        const std::string text = ReadFile(gameDir->path + "/" + kGameLogPath);
        GameLog.Open("log_rest.txt");
        return text;
    }
    // The headless backend records each sound call as a text line, so tests compare whole
    // sequences.
    const std::vector<std::string>& Calls() const { return headless->SoundCalls(); }
};

TEST_F(SoundTest, StartUpLoadsTheSamplesInOrderAndAMissingOnePlaysNothing) {
    WriteFile(SamplePath(SoundJackJump), MakeWav(0.1));
    WriteFile(SamplePath(SoundSwitchPress), MakeWav(0.1));
    // Only two of the samples exist, yet initialization still reports success.
    EXPECT_EQ(InitSound(), 0);

    std::vector<std::string> expected = {"SoundInit 44100 32"};
    // A load is attempted for every id in id order, including the ids whose files are missing.
    for (int id = 0; id < SoundCount; ++id) expected.push_back("LoadSample " + SamplePath(id));
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(Log(),
              "----------Sound Initialization--------------\n"
              "Setting Sound output FMOD_DIRECTSOUND....DONE.\n"
              "Initializing FSound.....SUCCESS.\n");

    EXPECT_NE(SoundSamples[SoundJackJump], nullptr);
    // The second switch sound is a load of its own from the same file.
    ASSERT_NE(SoundSamples[SoundSwitchPress2], nullptr);
    EXPECT_NE(SoundSamples[SoundSwitchPress2], SoundSamples[SoundSwitchPress]);
    // A missing file leaves its slot null rather than failing initialization.
    EXPECT_EQ(SoundSamples[SoundBoxBreak], nullptr);

    headless->ClearSoundCalls();
    // Playing a null sample still returns 0 and is recorded as "PlaySample -".
    EXPECT_EQ(PlaySample(SoundJackJump), 0);
    EXPECT_EQ(PlaySample(SoundBoxBreak), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlaySample " + SamplePath(SoundJackJump),
                                                  "PlaySample -"}));
}

TEST_F(SoundTest, MenuToLevelOneChangesTheSongAfterTwoSeconds) {
    InitSound();
    const uint64_t start = headless->NowMicroseconds();
    LoadMusic(0);
    // With no current song, the two-second fade pause is skipped, so the headless clock does not
    // move.
    EXPECT_EQ(headless->NowMicroseconds(), start) << "no song to let die away at start-up";
    ASSERT_NE(CurrentSong, nullptr);
    EXPECT_EQ(CurrentSong->name, MusicPath("music_menu.s3m"));
    Log();
    headless->ClearSoundCalls();

    const uint64_t before = headless->NowMicroseconds();
    LoadMusic(1);
    // Switching to a different song advances the headless clock by 2000000 µs, the pause that lets
    // the old song die away.
    EXPECT_EQ(headless->NowMicroseconds() - before, 2000000u);
    const std::string song = MusicPath("music1.s3m");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StopSong", "FreeSong", "LoadSong " + song,
                                                  "SetSongVolume 192", "SetSongLooping 1",
                                                  "PlaySong " + song}));
    EXPECT_TRUE(headless->SongPlaying(CurrentSong));
    GameLog.Close();
    // Everything after the Log() call above went to log_rest.txt, so only the messages of the song
    // change are compared.
    EXPECT_EQ(ReadFile(gameDir->path + "/log_rest.txt"),
              "Currently loaded level different.\n"
              "Loading music file from:" + song + "\n"
              "Stopping Music...\n"
              "Free Music.\n"
              "Loading Music file \"" + song + "\".....SUCCESS.\n"
              "Starting level music now...\n");
}

TEST_F(SoundTest, TheSameLevelAgainRestartsItsSongWithoutReloadOrPause) {
    struct Case {
        const char* name;
        bool heroDied;  // the death stopped the song before the reload
        std::vector<std::string> calls;
    };
    const std::string song = MusicPath("music3.s3m");
    // Both cases expect the same backend calls; only the log differs, depending on whether the
    // song was still playing.
    const Case cases[] = {
        {"after a lost life", true, {"StopSong", "PlaySong " + song}},
        {"while it still plays", false, {"StopSong", "PlaySong " + song}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Globals are reset and sound restarted for each case, so the second case does not see the
        // first one's song.
        ResetGlobalsForTest();
        InitSound();
        LoadMusic(3);
        // The test sets the level number itself so that the next LoadMusic(3) is seen as the same
        // level.
        LastLoadedLevel = 3;
        PlatformSong* loaded = CurrentSong;
        Log();
        headless->ClearSoundCalls();

        if (c.heroDied) {
            KillHero();
            EXPECT_FALSE(headless->SongPlaying(CurrentSong));
        }
        const uint64_t before = headless->NowMicroseconds();
        LoadMusic(3);
        // For the same level there is no pause and no reload: the song object is kept and
        // restarted.
        EXPECT_EQ(headless->NowMicroseconds(), before);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(CurrentSong, loaded);
        EXPECT_TRUE(headless->SongPlaying(CurrentSong));
        GameLog.Close();
        EXPECT_EQ(ReadFile(gameDir->path + "/log_rest.txt"),
                  std::string("Same as currently loaded level, now checking if playing "
                              "already...\n") +
                      (c.heroDied ? "" : "Is playing, now stopping music..\n") +
                      "Now starting the music... and exitting...\n");
        // The log is reopened so that ShutdownSound and the next case have an open log to write
        // to.
        GameLog.Open("log_rest.txt");
        ShutdownSound();
    }
}

TEST_F(SoundTest, ANewGameReloadsTheSongOfTheSameLevelNumber) {
    InitSound();
    LoadMusic(3);
    // With LastLoadedLevel cleared, level 3 no longer matches, so the full change runs: pause,
    // stop, free, then load.
    LastLoadedLevel = 0;  // what the new-game reset leaves
    headless->ClearSoundCalls();
    const uint64_t before = headless->NowMicroseconds();
    LoadMusic(3);
    EXPECT_EQ(headless->NowMicroseconds() - before, 2000000u);
    const std::vector<std::string>& calls = Calls();
    // The size check keeps calls[2] in range; the first two entries are the stop and free of the
    // old song.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[2], "LoadSong " + MusicPath("music3.s3m"));
}

TEST_F(SoundTest, ShutdownStopsAndFreesTheSongThenCloses) {
    InitSound();
    LoadMusic(0);
    headless->ClearSoundCalls();
    ShutdownSound();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"StopSong", "FreeSong", "SoundClose"}));
    EXPECT_EQ(CurrentSong, nullptr);
}

TEST_F(SoundTest, AMissingSongEndsTheGameNamingItsPath) {
    InitSound();
    const std::string song = MusicPath("music5.s3m");
    // Removing the song file makes the load fail. Gtest runs LoadMusic in a child process and
    // expects exit code 1 with the path in stderr; the dot is escaped for the regex.
    std::remove(song.c_str());
    EXPECT_EXIT(LoadMusic(5), ::testing::ExitedWithCode(1),
                song + ": Error loading music file\\.");
    // The child wrote the log before exiting, so the parent reads the same file. The size check
    // guards the substr against a short log.
    const std::string log = ReadFile(gameDir->path + "/" + kGameLogPath);
    const std::string tail = "Loading Music file \"" + song + "\".....FAIL! ABORT.\n";
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST_F(SoundTest, ASoundSystemThatCannotStartEndsTheGame) {
    struct Case {
        const char* name;
        int drivers;
        int initError;
        const char* output;   // what stderr shows (the message box)
        const char* logTail;
    };
    // An empty output pattern matches any stderr. Codes 3 and 40 show a known text and the
    // fallback for a code outside the table.
    const Case cases[] = {
        {"no driver", 0, 0, "", "DONE.\nError. NO Sound Driver available. ABORT.\n"},
        {"the device cannot open", 1, 3, "Error: Error initializing output device\\.\n",
         "DONE.\nInitializing FSound....."},
        {"an error code out of the table", 1, 40, "Error: Unknown error\n",
         "DONE.\nInitializing FSound....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The faults are set in the parent before each death test, so the forked child inherits
        // them.
        headless->SetSoundFaults(c.drivers, c.initError);
        EXPECT_EXIT(InitSound(), ::testing::ExitedWithCode(1), c.output);
        const std::string log = ReadFile(gameDir->path + "/" + kGameLogPath);
        const std::string tail = c.logTail;
        ASSERT_GE(log.size(), tail.size());
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    }
}

TEST(SoundErrorText, TextsByCode) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "No errors"},
        {3, "Error initializing output device."},
        {9, "File not found"},
        {12, "Not enough memory "},
        {18, "Required Mediaplayer codec is not installed"},
        {19, "Unknown error"},
        {-1, "Unknown error"},
    };
    for (const auto& c : cases) EXPECT_STREQ(SoundErrorText(c.code), c.text) << c.code;
}

// ---- the live mixer ----

// The SDL backend with SDL's dummy drivers, in a directory of its own.
class LiveSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy drivers must be set before SdlPlatform is constructed, so SDL opens no real
        // device or window.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        char cwd[4096];
        // The working directory is remembered, falling back to /tmp if getcwd fails, so TearDown
        // can return to it.
        previousDir_ = getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
        dir_ = std::make_unique<TempDir>();
        // Sample and song paths are relative, so the test works inside a fresh temporary
        // directory.
        ASSERT_EQ(chdir(dir_->path.c_str()), 0);
        sdl_ = std::make_unique<SdlPlatform>();
        // The global platform pointer is switched to SDL, and the global sample slots and song are
        // cleared of earlier tests' state.
        Sys = sdl_.get();
        for (PlatformSample*& s : SoundSamples) s = nullptr;
        CurrentSong = nullptr;
    }
    void TearDown() override {
        // Sound is shut down while Sys still points at the platform. The platform is then
        // destroyed, and the test leaves the directory before it is deleted.
        ShutdownSound();
        Sys = nullptr;
        sdl_.reset();
        if (chdir(previousDir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previousDir_;
        dir_.reset();
    }
    static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<SdlPlatform> sdl_;

private:
    std::string previousDir_;
};

TEST_F(LiveSoundTest, AllSamplesPlayAtOnceOnChannelsOfTheirOwn) {
    // Two-second samples keep every channel busy during the checks.
    for (int id = 0; id < SoundCount; ++id) WriteFile(SamplePath(id), MakeWav(2.0));
    ASSERT_EQ(InitSound(), 0);
    for (int id = 0; id < SoundCount; ++id) {
        ASSERT_NE(SoundSamples[id], nullptr) << SamplePath(id);
        PlaySample(static_cast<SoundId>(id));
    }
    // Each sample got a channel of its own, so all SoundCount ids sound together.
    EXPECT_EQ(SdlSamplesPlaying(), SoundCount);
    // Beyond the 32 channels new samples are dropped, never more than 32 sound.
    for (int id = 0; id < SoundCount; ++id) PlaySample(static_cast<SoundId>(id));
    EXPECT_EQ(SdlSamplesPlaying(), 32);
}

TEST_F(LiveSoundTest, AnS3mSongLoopsAtItsVolume) {
    WriteFile("song.s3m", MakeS3m());
    ASSERT_EQ(InitSound(), 0);
    PlatformSong* song = Sys->LoadSong("song.s3m");
    ASSERT_NE(song, nullptr);

    // Full volume, looping: still sounding well after the 0.24 s of one pass.
    Sys->SetSongVolume(song, 256);
    Sys->SetSongLooping(song, true);
    Sys->PlaySong(song);
    // 600 ms is more than two passes of 0.24 s, so a song that is still playing proves the loop.
    Wait(600);
    EXPECT_TRUE(Sys->SongPlaying(song));
    // The meter is reset so that the 150 ms window measures only the current volume.
    ResetSdlMusicMeter();
    Wait(150);
    const MusicMeter full = SdlMusicMeter();
    EXPECT_GT(full.audibleFrames, 0);
    ASSERT_GT(full.peak, 0);

    // The game's volume, from the beginning again.
    Sys->SetSongVolume(song, 192);
    Sys->PlaySong(song);
    ResetSdlMusicMeter();
    Wait(150);
    const MusicMeter game = SdlMusicMeter();
    // The peak ratio must be 192 / 256 = 0.75, within 0.01.
    EXPECT_NEAR(static_cast<double>(game.peak) / full.peak, 0.75, 0.01);

    // Without looping the song ends after one pass.
    Sys->SetSongLooping(song, false);
    Sys->PlaySong(song);
    // With looping off, 600 ms outlasts the single 0.24 s pass.
    Wait(600);
    EXPECT_FALSE(Sys->SongPlaying(song));

    Sys->StopSong(song);
    Sys->FreeSong(song);
}

TEST_F(LiveSoundTest, AFileThatIsNoSongDoesNotLoad) {
    WriteFile("data/music/music1.s3m", "not a module at all");
    ASSERT_EQ(InitSound(), 0);
    // Arbitrary text and a path that does not exist both give a null song rather than an error.
    EXPECT_EQ(Sys->LoadSong("data/music/music1.s3m"), nullptr);
    EXPECT_EQ(Sys->LoadSong("data/music/missing.s3m"), nullptr);
}

}  // namespace

#pragma once
// Our ScreamTracker 3 module writer: the header, sample instruments with 16-bit PCM, packed
// patterns and the order list, in the layout ST3 itself writes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kS3mRows = 64;
constexpr int kS3mMaxChannels = 16;  // the PCM channels L1-L8 and R1-R8
constexpr uint8_t kNoNote = 255;
constexpr uint8_t kNoteCut = 254;
constexpr uint8_t kNoVolume = 255;

// Effect letters as stored: A = 1, B = 2, ...
enum S3mCommand : uint8_t {
    CmdNone = 0,
    CmdSpeed = 1,          // A
    CmdJump = 2,           // B: to an order
    CmdBreak = 3,          // C: to a row of the next order
    CmdVolumeSlide = 4,    // D
    CmdPortaDown = 5,      // E
    CmdPortaUp = 6,        // F
    CmdTonePorta = 7,      // G
    CmdVibrato = 8,        // H
    CmdArpeggio = 10,      // J
    CmdSpecial = 19,       // S
    CmdTempo = 20,         // T
    CmdGlobalVolume = 22,  // V
};

// A note in ST3 terms: octave in the high nibble, semitone in the low one. Octave 4 is the one
// of middle C, which a sample plays at its C2Spd rate.
uint8_t S3mNote(int midiNote);
// The MIDI number of an S3M note byte (-1 for none or a cut).
int MidiOfS3mNote(uint8_t note);

struct S3mCell {
    uint8_t note = kNoNote;
    uint8_t instrument = 0;  // 1-based; 0 for none
    uint8_t volume = kNoVolume;
    uint8_t command = CmdNone;
    uint8_t info = 0;
    bool Empty() const {
        return note == kNoNote && instrument == 0 && volume == kNoVolume && command == CmdNone;
    }
};

struct S3mPattern {
    std::array<std::array<S3mCell, kS3mMaxChannels>, kS3mRows> rows{};
};

struct S3mSample {
    std::string name;          // up to 27 characters
    std::vector<int16_t> pcm;  // mono
    bool looped = false;
    uint32_t loopStart = 0;  // in sample frames
    uint32_t loopEnd = 0;    // exclusive
    uint8_t volume = 64;     // default volume, 0-64
    uint32_t c2spd = 8363;   // playback rate of octave-4 C
};

struct S3mModule {
    std::string title;          // up to 27 characters
    uint8_t globalVolume = 64;  // 0-64
    uint8_t speed = 6;          // ticks per row
    uint8_t tempo = 125;        // ticks per 2.5 seconds
    uint8_t masterVolume = 48;  // mixing volume, 16-127
    int channels = 8;           // PCM channels used, 1-16
    std::vector<uint8_t> pans;  // per channel, 0 (left) to 15 (right); empty for ST3's own
    std::vector<S3mSample> samples;
    std::vector<S3mPattern> patterns;
    std::vector<uint8_t> orders;  // pattern numbers played in turn
};

// The module's bytes. Throws std::invalid_argument when the module breaks a limit of the
// format (counts, note range, volumes, a loop outside its sample, an order naming no pattern).
std::vector<uint8_t> WriteS3m(const S3mModule& module);

// How one pattern is packed, exposed for tests: the length word, then 64 rows.
std::vector<uint8_t> PackPattern(const S3mPattern& pattern, int channels);

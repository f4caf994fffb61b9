#pragma once
// Composing in code: keys and scales, a small text notation for melodies and chord changes,
// accompaniment figures, and the arranger that turns the parts of a song into an S3M module.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Instruments.h"
#include "S3m.h"

using Scale = std::array<int, 7>;
extern const Scale kMajor;
extern const Scale kDorian;
extern const Scale kLydian;
extern const Scale kHarmonicMinor;

struct Key {
    int tonic;  // MIDI note of the tonic
    Scale scale;
    // The MIDI note of a scale degree counted from 1; degrees past 7 or below 1 move by octaves.
    int Degree(int degree) const;
};

struct Chord {
    int row;                 // where it starts, in rows from the start of its progression
    int length;              // rows
    int root;                // pitch class, 0-11
    std::vector<int> tones;  // pitch classes from the root up: root, third, fifth[, seventh]
};

// Chord changes: "I:16 IV:8 V7:8". Roman numerals name scale degrees and take the scale's
// own thirds; lower case is only for reading; a "7" adds the seventh, a leading "b" takes the
// major chord on the lowered degree (bVII), "sus" replaces the third by the fourth. A length
// carries on to the next chord when left out.
std::vector<Chord> ParseChords(const Key& key, const std::string& text);
int RowsOf(const std::vector<Chord>& chords);

struct NoteEvent {
    int row;
    int length;
    int midi;
    double velocity;  // 0-1, before the instrument's own gain
    Inst instrument;
    bool cut = false;  // end it after its length even when the instrument would ring on
    int layer = 0;     // another take of the instrument's sample (see InstrumentSample)
    int delay = 0;     // ticks after the start of its row, less than the song's speed
};

// One channel of the song. Notes never overlap: a note ends where the next one starts.
struct Part {
    std::string name;
    int pan = 8;           // 0 (left) - 15 (right)
    double level = 1;      // scales every velocity of the part
    bool vibrato = false;  // long notes get a gentle vibrato
    std::vector<NoteEvent> notes;
};

struct Song {
    std::string title;
    int tempo = 125;
    int speed = 6;
    int rowsPerBar = 16;
    int rows = 0;     // the length of one pass
    int loopRow = 0;  // where the song goes on after its last row: a pattern's first row
    std::vector<Part> parts;
    Part& PartNamed(const std::string& name);
};

// Melody notation, one token per note, separated by blanks:
//   5      scale degree 5; "#" or "b" after it raises or lowers it
//   5'     an octave up ("''" two), 5, an octave down
//   5:4    lasting 4 rows; the length carries on to the next notes when left out
//   r:4    a rest; "_:4" holds the note before for 4 more rows
//   |      a bar line, which must fall on a bar boundary
// The notes land in `part` from `row` on, `octave` octaves above the key's tonic. Returns the
// rows the melody took.
int AddMelody(Part& part, const Key& key, int row, int rowsPerBar, const std::string& text,
              Inst instrument, double velocity, int octave = 0);

// Accompaniment figures. A pattern string has one character per row and is repeated for every
// bar of the chords from `row` on; '.' holds what sounds, '-' stops it.
//  bass: R root, r root softly, 5 fifth, 3 third, O root an octave up, L fifth below the root
void AddBass(Part& part, const std::vector<Chord>& chords, int row, int rowsPerBar,
             const std::string& pattern, Inst instrument, double velocity, int lowest);
//  arpeggio: 1-5 chord tones from the bottom (4 and 5 an octave up), near `centre`
void AddArpeggio(Part& part, const std::vector<Chord>& chords, int row, int rowsPerBar,
                 const std::string& pattern, Inst instrument, double velocity, int centre);
//  block chords over several parts, voice-led: x strikes the chord
void AddChords(std::vector<Part*> voices, const std::vector<Chord>& chords, int row, int rowsPerBar,
               const std::string& pattern, Inst instrument, double velocity, int centre);
//  drums: X accent, x normal, o ghost
void AddDrums(Part& part, int row, int bars, int rowsPerBar, const std::string& pattern,
              Inst instrument, double velocity);

// A melody of our own over the chords, seeded, for the sections each level has for itself:
// phrases of four bars whose rhythm comes from `rhythms` ('x' an onset, '.' held, '-' rest),
// chord tones on the strong beats, steps between, the second phrase answering the first and
// closing on the tonic.
void AddInventedMelody(Part& part, const Key& key, const std::vector<Chord>& chords, int row,
                       int rowsPerBar, const std::vector<std::string>& rhythms, Inst instrument,
                       double velocity, int lowest, int highest, uint64_t seed);

// Copies the notes of `from` that start in [row, row + rows) to `to`, moved by `semitones`
// and by `shift` rows, with another instrument and velocity.
void Double(const Part& from, Part& to, int row, int rows, int semitones, Inst instrument,
            double velocity, int shift = 0);

// The song as a module: one channel per part, instruments in order of first use, speed and
// tempo set on the first row, patterns of four bars, and a jump from the last row back to
// the loop row. A sustained note that rests after it dies away over up to two rows; one held
// to the end of the song rings on into the loop where its part strikes a new note there.
// `mix` scales every note's volume, for bringing songs to a common loudness.
S3mModule Arrange(const Song& song, double mix = 1);

// How many seconds one pass of the song lasts.
double SongSeconds(const Song& song);

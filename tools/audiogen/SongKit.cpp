/*
 * Builds songs on a fixed layout of sixteen parts and places notes in them by row. NewSong creates
 * one Part per Channel, in the enum's order, and P finds a part by that position. The helpers
 * append notes, or copy notes of one row range into another part. AddPads, AddEcho and Harmonise
 * read notes already placed, so the chords or the lead they copy must be added first. FitRange
 * shifts only the notes appended after `first`, which leaves earlier notes in the part where they
 * were.
 */
#include "SongKit.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves a note by `steps` degrees of the key's scale (a third below is -2).
int DiatonicShift(const Key& key, int midi, int steps) {
    // The first octave and degree whose pitch equals `midi` decide the result. The shifted degree
    // is asked of Key in that same octave, so `d + steps` may fall outside 1-7.
    for (int octave = -3; octave <= 4; ++octave) {
        for (int d = 1; d <= 7; ++d) {
            if (key.Degree(d) + 12 * octave == midi) return key.Degree(d + steps) + 12 * octave;
        }
    }
    return midi;  // a note outside the scale keeps its place
}

// Moves the notes from `first` on by whole octaves when that is what it takes to keep them in
// the instrument's range.
void FitRange(Part& part, std::size_t first, Inst instrument) {
    // With no notes from `first` on, low stays 127 and high 0, and neither loop below moves
    // anything.
    int low = 127, high = 0;
    for (std::size_t i = first; i < part.notes.size(); ++i) {
        low = std::min(low, part.notes[i].midi);
        high = std::max(high, part.notes[i].midi);
    }
    const InstrumentInfo& info = InfoOf(instrument);
    // The first loop lowers while the top is too high and the bottom would still fit; the second
    // raises the other way. For a range of 48-84 and notes of 60-90, the shift is -12, giving
    // 48-78. A span wider than the range stays partly outside it.
    int shift = 0;
    while (high + shift > info.highest && low + shift - 12 >= info.lowest) shift -= 12;
    while (low + shift < info.lowest && high + shift + 12 <= info.highest) shift += 12;
    for (std::size_t i = first; i < part.notes.size(); ++i) part.notes[i].midi += shift;
}

}  // namespace

Song NewSong(const std::string& title, int tempo, int rowsPerBar) {
    Song s;
    s.title = title;
    s.tempo = tempo;
    s.rowsPerBar = rowsPerBar;
    // Pans 0-15: the melody and the floor (bass, sub, kick) in the middle, the pads doubled
    // either side of it, the echo across from the counter-melody, the hats and the crashes
    // at the edges.
    // Levels: how far each part sits under the melody, every instrument being equally loud
    // at the same level. The pads and the bass carry the body of the sound.
    const struct {
        const char* name;
        int pan;
        double level;
    } parts[] = {{"lead", 7, 0.5},        {"echo", 13, 0.5},        {"counter", 4, 0.35},
                 {"arp", 11, 0.4},        {"pad left 1", 5, 0.5},   {"pad left 2", 4, 0.5},
                 {"pad left 3", 6, 0.5},  {"pad right 1", 10, 0.5}, {"pad right 2", 11, 0.5},
                 {"pad right 3", 9, 0.5}, {"bass", 7, 0.6},         {"sub", 8, 0.75},
                 {"kick", 7, 0.6},        {"snare", 8, 0.5},        {"hat", 12, 0.6},
                 {"perc", 2, 0.5}};
    // The table must follow the Channel enum's order, because P picks a part by its position.
    for (const auto& p : parts) {
        Part part;
        part.name = p.name;
        part.pan = p.pan;
        part.level = p.level;
        s.parts.push_back(part);
    }
    return s;
}

Part& P(Song& s, Channel c) { return s.parts[static_cast<std::size_t>(c)]; }

void AddPads(Song& s, const std::vector<Chord>& chords, int row, const std::string& pattern,
             Inst instrument, double velocity, int centre, int strum) {
    AddChords({&P(s, PadL1), &P(s, PadL2), &P(s, PadL3)}, chords, row, s.rowsPerBar, pattern,
              instrument, velocity, centre);
    // Only notes in [row, row + rows) are delayed and copied, so pads placed earlier are not
    // doubled twice.
    const int rows = RowsOf(chords);
    const Channel left[] = {PadL1, PadL2, PadL3}, right[] = {PadR1, PadR2, PadR3};
    for (int v = 0; v < 3; ++v) {
        for (NoteEvent& n : P(s, left[v]).notes) {
            if (n.row < row || n.row >= row + rows) continue;
            n.delay = v * strum;
            NoteEvent copy = n;
            copy.layer = 1;
            // The right copy is held inside the row. With speed 6 and strum 2, voice 2 sits at
            // tick 4 on the left and tick 5 on the right; with a strum of 0 both sides start
            // together.
            if (strum > 0) copy.delay = std::min(s.speed - 1, v * strum + 1);
            P(s, right[v]).notes.push_back(copy);
        }
    }
}

void AddEcho(Song& s, int row, int rows, int ticks, double level, int end) {
    for (const NoteEvent& n : P(s, Lead).notes) {
        if (n.row < row || n.row >= row + rows) continue;
        NoteEvent copy = n;
        // The echo is placed by counting in ticks. Row 10, delay 2, speed 6 and 9 ticks give tick
        // 71, which is row 11 at tick 5.
        const int at = n.row * s.speed + n.delay + ticks;
        copy.row = at / s.speed;
        copy.delay = at % s.speed;
        copy.velocity = n.velocity * level;
        if (copy.row < end) P(s, Echo).notes.push_back(copy);
    }
}

void Dynamics(Song& s, int row, int rows, double factor) {
    for (Part& part : s.parts) {
        for (NoteEvent& n : part.notes) {
            if (n.row >= row && n.row < row + rows) n.velocity *= factor;
        }
    }
}

double SectionLoudness(char section) {
    switch (section) {
        case 'I':
            return 0.6;
        case 'K':
            return 0.58;
        case 'B':
            return 0.92;
        case 'H':
            return 0.98;
        default:
            return 0.95;
    }
}

void Harmonise(const Key& key, const Part& from, Part& to, int row, int rows, int steps,
               Inst instrument, double velocity) {
    const std::size_t first = to.notes.size();
    for (const NoteEvent& n : from.notes) {
        if (n.row < row || n.row >= row + rows) continue;
        NoteEvent copy = n;
        copy.midi = DiatonicShift(key, n.midi, steps);
        copy.instrument = instrument;
        copy.velocity = n.velocity * velocity;
        to.notes.push_back(copy);
    }
    FitRange(to, first, instrument);
}

void AddTheme(Part& part, const Key& key, int row, int bar, const char* text, Inst instrument,
              double velocity, int octave) {
    const std::size_t first = part.notes.size();
    AddMelody(part, key, row, bar, text, instrument, velocity, octave);
    FitRange(part, first, instrument);
}

std::pair<int, int> InventedRange(Inst instrument, int low, int high) {
    const InstrumentInfo& info = InfoOf(instrument);
    while (high > info.highest) {
        low -= 12;
        high -= 12;
    }
    while (low < info.lowest) {
        low += 12;
        high += 12;
    }
    return {low, high};
}

int OctaveFor(const Key& key, int target) {
    // With a tonic of 48 and a target of 62, 14 / 12 rounds to octave 1.
    return static_cast<int>(std::lround((target - key.tonic) / 12.0));
}

void Crash(Song& s, int row, Inst instrument, double velocity, Channel channel) {
    P(s, channel).notes.push_back({row, 1, 60, velocity, instrument});
}

void AddSub(Song& s, const std::vector<Chord>& chords, int row, double velocity, int lowest) {
    for (const Chord& c : chords) {
        // The root is wrapped into [lowest, lowest + 11], and the added 12 covers roots below
        // `lowest`. With lowest 28, a root of 45 gives 33 and a root of 24 gives 36.
        const int midi = lowest + ((c.root - lowest) % 12 + 12) % 12;
        P(s, Sub).notes.push_back({row + c.row, c.length, midi, velocity, Inst::SubBass});
    }
}

void EndWithFill(Song& s, Channel channel, const std::string& pattern, Inst instrument,
                 double velocity) {
    // The last bar starts rowsPerBar rows before the song's end. Its notes are removed so that the
    // fill replaces them rather than playing over them.
    const int last = s.rows - s.rowsPerBar;
    std::vector<NoteEvent>& notes = P(s, channel).notes;
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [last](const NoteEvent& n) { return n.row >= last; }),
                notes.end());
    AddDrums(P(s, channel), last, 1, s.rowsPerBar, pattern, instrument, velocity);
}

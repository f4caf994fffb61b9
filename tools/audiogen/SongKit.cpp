#include "SongKit.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves a note by `steps` degrees of the key's scale (a third below is -2).
int DiatonicShift(const Key& key, int midi, int steps) {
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
    int low = 127, high = 0;
    for (std::size_t i = first; i < part.notes.size(); ++i) {
        low = std::min(low, part.notes[i].midi);
        high = std::max(high, part.notes[i].midi);
    }
    const InstrumentInfo& info = InfoOf(instrument);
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
    // Pans 0-15: the melody in the middle, the accompaniment spread around it.
    // Levels: how far each part sits under the melody, every instrument being equally loud
    // at the same level.
    const struct {
        const char* name;
        int pan;
        double level;
    } parts[] = {{"lead", 7, 1.0},  {"counter", 10, 0.6}, {"arp", 4, 0.35}, {"pad1", 3, 0.33},
                 {"pad2", 8, 0.33}, {"pad3", 12, 0.33},   {"bass", 7, 0.6}, {"kick", 7, 0.8},
                 {"snare", 9, 0.9}, {"hat", 11, 0.7},     {"perc", 5, 0.6}, {"accent", 9, 0.5}};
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

std::vector<Part*> Pads(Song& s) { return {&P(s, Pad1), &P(s, Pad2), &P(s, Pad3)}; }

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
    return static_cast<int>(std::lround((target - key.tonic) / 12.0));
}

void Crash(Song& s, int row, Inst instrument, double velocity) {
    P(s, Accent).notes.push_back({row, 1, 60, velocity, instrument});
}

void EndWithFill(Song& s, Channel channel, const std::string& pattern, Inst instrument,
                 double velocity) {
    const int last = s.rows - s.rowsPerBar;
    std::vector<NoteEvent>& notes = P(s, channel).notes;
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [last](const NoteEvent& n) { return n.row >= last; }),
                notes.end());
    AddDrums(P(s, channel), last, 1, s.rowsPerBar, pattern, instrument, velocity);
}

// The ice songs, levels 11-15: slow and glassy, in Lydian, bells over soft pads.
#include <cstdint>
#include <string>
#include <vector>

#include "SongKit.h"

namespace {

const char* const kIceA =
    "3:4 5:4 7:4 1':4 | 2':8 7:8 | 1':4 7:4 5:4 3:4 | 4:12 r:4 | "
    "3:4 5:4 7:4 2':4 | 3':8 2':4 1':4 | 7:4 6:4 5:4 6:4 | 5:12 r:4";
const char* const kIceAChords = "I7:16 II:16 I7:16 II:16 I7:16 vi:16 V:16 I:16";
const char* const kIceB =
    "6:2 7:2 1':4 6:4 5:4 | 3:2 5:2 6:4 5:8 | 6:2 7:2 1':4 2':4 3':4 | 2':12 r:4 | "
    "5':4 3':4 2':4 7:4 | 1':8 6:8 | 7:4 5:4 2':4 1':4 | 7:16";
const char* const kIceBChords = "vi:16 I:16 vi:8 II:8 II:16 iii:16 vi:16 V:8 II7:8 V:16";
const char* const kIceIntro = "I:16 II:16 I:16 II:16";
const char* const kIceBreak = "vi:16 II:16 iii:16 V:16";
const std::vector<std::string> kIceBreakRhythms = {"x...............", "x.......x.......",
                                                   "-.......x.......", "x..............."};

// Per-level data for the ice songs. IceSong fixes the bass, kick and rim instruments itself, so
// only their patterns vary here.
struct IceLevel {
    int tonic;
    int tempo;
    Inst lead, counter, pad, arp;
    const char* form;
    const char* ownChords;
    const char* arpPattern;
    const char* padPattern;
    const char* bassPattern;
    const char* kick;
    // The pattern played by the Rim instrument, written into the Snare part.
    const char* rim;
    const char* hat;
    Inst hatInst;
};

const std::vector<std::string> kIceRhythms = {
    "x.......x...x...", "x...x...x.......", "x.x.x...x.......", "x.......x.x.x...",
    "x...........x...", "x.............-."};

// Levels 11 to 14 have their own data. Level 15 and any other number take the default case.
IceLevel IceFor(int level) {
    switch (level) {
        case 11:
            return {64, 92, Inst::Celesta, Inst::Glockenspiel, Inst::Pad, Inst::EPiano, "IABKCA",
                    "vi:16 V:16 II:16 I:16 vi:16 V:16 II:16 V:16",
                    "1.3.5.4.5.3.1.3.", "x...............", "R...........R...",
                    "X.........x.....", "........x.......", "..x...x...x...x.", Inst::HatClosed};
        case 12:
            return {67, 88, Inst::Glockenspiel, Inst::Celesta, Inst::Pad, Inst::Celesta, "IAHKBC",
                    "I7:16 II:16 iii:16 vi:16 I7:16 II:16 vii:16 V:16",
                    "1...5...4...5...", "x.......x.......", "R.......5.......",
                    "X...............", "........x.......", "x...x...x...x...", Inst::Shaker};
        case 13:
            return {57, 100, Inst::EPiano, Inst::Celesta, Inst::Pad, Inst::Chime, "IBAKCH",
                    "iii:16 vi:16 II:16 V:16 iii:16 vi:16 II:16 II:16",
                    "1.3.5.3.4.3.5.3.", "x.......x.......", "R.....R.R.......",
                    "X.....x...x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", Inst::HatClosed};
        case 14:
            return {60, 84, Inst::Celesta, Inst::Choir, Inst::Pad, Inst::EPiano, "IAHKCB",
                    "I:16 V:16 vi:16 iii:16 II:16 I:16 II:16 V:16",
                    "1.5.4.5.3.5.4.5.", "x...............", "R...............",
                    "X...............", "........x.......", "....x.......x...", Inst::Shaker};
        default:
            return {66, 104, Inst::EPiano, Inst::Glockenspiel, Inst::Pad, Inst::Celesta, "IACKBH",
                    "vi:16 II:16 I:16 V:16 vi:16 II:16 vii:16 V:16",
                    "1.3.5.4.3.5.4.5.", "x.......x.......", "R...R...5...R.5.",
                    "X.....x.X.......", "....x.......x...", "x.x.x.x.x.x.x.x.", Inst::HatClosed};
    }
}

}  // namespace

Song IceSong(int level) {
    const IceLevel c = IceFor(level);
    const Key key{c.tonic, kLydian};
    // Titles count from 1: level 11 is Ice 1.
    Song s = NewSong("Salt Mariner - Ice " + std::to_string(level - 10), c.tempo, 16);
    const int bar = 16;
    const int octave = OctaveFor(key, 76);
    // Air over the ice: the bells carry more of the sound, the floor is soft.
    P(s, Lead).level = 0.65;
    P(s, Echo).level = 0.65;
    P(s, Arp).level = 0.45;
    P(s, Bass).level = 0.6;
    struct Span {
        char section;
        int row, rows;
    };
    std::vector<Span> spans;
    int row = 0;
    // Sections are laid end to end. Level 11's form IABKCA gives I 0–64, A 64–192, B 192–320, K
    // 320–384, C 384–512 and A 512–640.
    for (const char* section = c.form; *section; ++section) {
        const bool intro = *section == 'I';
        const bool pause = *section == 'K';
        // I, K, B and C pick their own chords; A, H and anything else use kIceAChords. The A, B
        // and own lists each sum to 128 rows, 8 bars, and the intro and break to 64.
        const char* chordText = intro ? kIceIntro
                                : pause ? kIceBreak
                                : *section == 'B' ? kIceBChords
                                : *section == 'C' ? c.ownChords
                                                  : kIceAChords;
        const std::vector<Chord> chords = ParseChords(key, chordText);
        const int bars = RowsOf(chords) / bar;
        switch (*section) {
            case 'A':
                AddTheme(P(s, Lead), key, row, bar, kIceA, c.lead, 0.95, octave);
                break;
            case 'H':
                AddTheme(P(s, Lead), key, row, bar, kIceA, c.lead, 0.95, octave);
                // A glint of the melody, a dotted eighth later and an octave up.
                Double(P(s, Lead), P(s, Counter), row, bars * bar, 12, c.counter, 0.8, 3);
                break;
            case 'B':
                AddTheme(P(s, Lead), key, row, bar, kIceB, c.counter, 0.95, octave);
                break;
            case 'C': {
                // The range runs from 3 below to 14 above the tonic, and the seed depends only on
                // the level.
                const auto [low, high] = InventedRange(c.lead, key.tonic + 12 * octave - 3,
                                                       key.tonic + 12 * octave + 14);
                AddInventedMelody(P(s, Lead), key, chords, row, bar, kIceRhythms, c.lead, 0.95, low,
                                  high, static_cast<uint64_t>(level) * 15485863);
                break;
            }
            case 'K': {
                // The break tune takes the arpeggio instrument, whose own arpeggio is not added in
                // the break.
                const auto [low, high] = InventedRange(c.arp, key.tonic + 12 * octave - 5,
                                                       key.tonic + 12 * octave + 7);
                AddInventedMelody(P(s, Lead), key, chords, row, bar, kIceBreakRhythms, c.arp, 0.8,
                                  low, high, static_cast<uint64_t>(level) * 977);
                break;
            }
            default:
                break;
        }
        AddPads(s, chords, row, c.padPattern, c.pad, 1.0, 65);
        // In the break the bass thins to one root a bar.
        AddBass(P(s, Bass), chords, row, bar, pause ? "R..............." : c.bassPattern,
                Inst::PluckBass, 1.0, 36);
        AddSub(s, chords, row, 1.0, 31);
        if (!pause) AddArpeggio(P(s, Arp), chords, row, bar, c.arpPattern, c.arp, 1.0, 72);
        // The intro and the break have no kick or rim. The crash in these sections is a triangle.
        if (!intro && !pause) {
            AddDrums(P(s, Kick), row, bars, bar, c.kick, Inst::SoftKick, 1.0);
            AddDrums(P(s, Snare), row, bars, bar, c.rim, Inst::Rim, 1.0);
            Crash(s, row, Inst::Triangle, 1.0);
        }
        // The hat sits out the break but plays the intro, louder at 1.15.
        if (!pause) AddDrums(P(s, Hat), row, bars, bar, c.hat, c.hatInst, intro ? 1.15 : 1.0);
        spans.push_back({*section, row, bars * bar});
        row += bars * bar;
    }
    s.rows = row;
    // The song loops to the second section; level 11 returns to row 64.
    s.loopRow = spans[1].row;
    for (const Span& span : spans) {
        // A long echo over the ice, three eighths and a tick behind.
        if (span.section != 'I') {
            AddEcho(s, span.row, span.rows, 6 * s.speed + 1, span.section == 'K' ? 0.55 : 0.42,
                    s.rows);
        }
        Dynamics(s, span.row, span.rows, SectionLoudness(span.section));
    }
    // The closing fill uses the rim, the same instrument the sections put in the Snare part.
    EndWithFill(s, Snare, "........x.x.xxXX", Inst::Rim, 1.0);
    return s;
}

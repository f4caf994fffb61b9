// The forest songs, levels 1-5: bright and bouncy, in major, flutes and wooden percussion.
#include <cstdint>
#include <string>
#include <vector>

#include "SongKit.h"

namespace {

const char* const kForestA =
    "1:2 3:2 5:4 6:2 5:2 3:4 | 4:2 5:2 6:4 5:8 | 1':2 7:2 6:4 5:2 6:2 5:2 3:2 | "
    "2:4 3:2 4:2 5:8 | 1:2 3:2 5:4 6:2 5:2 3:4 | 4:2 5:2 6:4 1':8 | "
    "2':2 1':2 7:2 6:2 5:4 6:2 7:2 | 1':8 r:8";
const char* const kForestAChords =
    "I:16 IV:8 I:8 vi:8 I:8 ii:8 V:8 I:16 IV:16 ii:8 V:8 I:16";
const char* const kForestB =
    "6:4 6:2 5:2 6:4 1':4 | 5:4 3:4 5:8 | 4:4 4:2 3:2 4:4 6:4 | 5:12 r:4 | "
    "6:4 6:2 7:2 1':4 6:4 | 5:4 3:2 5:2 1':8 | 2':4 1':2 7:2 6:4 7:4 | 1':4 5:4 3:4 2:4";
const char* const kForestBChords =
    "IV:16 I:16 ii:16 V:16 vi:16 I:16 ii:8 V:8 I:8 V:8";
const char* const kForestIntro = "I:16 IV:16 I:16 V:16";
const char* const kForestBreak = "IV:16 vi:16 ii:16 V:16";
// The break's melody: long notes, room between them.
const std::vector<std::string> kForestBreakRhythms = {"x.......x.......", "x...........x...",
                                                      "x.......-.......", "x..............."};

// Everything that varies between forest levels. ForestSong walks form letter by letter, taking
// chords, melody and patterns from here.
struct ForestLevel {
    int tonic;
    int tempo;
    // chords is the strummed instrument for A, H and C; every level uses the guitar.
    Inst lead, counter, arp, chords;
    // I intro, A, B, C (the level's own), H (A with a harmony voice), K the break
    const char* form;
    const char* ownChords;
    const char* arpPattern;
    const char* chordPattern;
    const char* bassPattern;
    const char* kick;
    const char* snare;
    Inst snareInst;
    const char* hat;
    Inst hatInst;
    // Rhythm cells for the C section's invented tune. Every level passes kForestRhythms.
    std::vector<std::string> rhythms;
};

const std::vector<std::string> kForestRhythms = {
    "x.x.x...x.x.x...", "x...x.x.x...x...", "x.xxx...x...x.x.", "x..x..x.x.x.x...",
    "x...x...x.x.x.x.", "x.......x...-..."};

// Levels 1 to 4 have their own data. Level 5 and any other number take the default case.
ForestLevel ForestFor(int level) {
    switch (level) {
        case 1:
            return {60, 132, Inst::Flute, Inst::Marimba, Inst::Marimba, Inst::Guitar, "IABKHC",
                    "vi:16 IV:16 I:16 V:16 vi:16 IV:16 ii:16 V:16",
                    "1...3...5...3...", "x...x...x...x...", "R.......5.......",
                    "X.......x.......", "....x.......x...", Inst::Snare, "..x...x...x...x.",
                    Inst::Shaker, kForestRhythms};
        case 2:
            return {62, 138, Inst::Ocarina, Inst::Kalimba, Inst::Kalimba, Inst::Guitar, "IAHKBC",
                    "IV:16 V:16 iii:16 vi:16 ii:16 V:16 I:16 V:16",
                    "1.3.5.3.1.3.5.3.", "..x...x...x...x.", "R...O...R...O...",
                    "X.......X.......", "....x.......x...", Inst::Woodblock, "x.x.x.x.x.x.x.x.",
                    Inst::Shaker, kForestRhythms};
        case 3:
            return {65, 126, Inst::Marimba, Inst::Flute, Inst::Kalimba, Inst::Guitar, "IBAKCH",
                    "I:16 bVII:16 IV:16 I:16 vi:16 bVII:16 IV:16 V:16",
                    "1..3..5.4..5..3.", "x.....x.x.......", "R.....R.5...3...",
                    "X.....x.X.......", "....x.......x..o", Inst::Rim, "x.xox.xox.xox.xo",
                    Inst::HatClosed, kForestRhythms};
        case 4:
            return {67, 144, Inst::Flute, Inst::Kalimba, Inst::Marimba, Inst::Guitar, "IABCKH",
                    "ii:16 V:16 I:16 vi:16 ii:16 V:16 iii:8 vi:8 V:16",
                    "1.2.3.5.4.5.3.2.", "x.x...x.x.x...x.", "R.R.5.R.O.R.5.R.",
                    "X...x...X...x...", "....X.......X...", Inst::Clap, "x.x.x.x.x.x.x.x.",
                    Inst::HatClosed, kForestRhythms};
        default:
            return {58, 120, Inst::Ocarina, Inst::Marimba, Inst::Marimba, Inst::Guitar, "IACKBH",
                    "vi:16 V:16 IV:16 V:16 vi:16 V:16 IV:16 V:16",
                    "1.5.3.5.1.5.3.5.", "x.....x.....x...", "R..R..R.5..5..5.",
                    "X..x..X.X..x..x.", "....x.......x...", Inst::Snare, "x.x.x.x.x.x.x.x.",
                    Inst::Shaker, kForestRhythms};
    }
}

}  // namespace

Song ForestSong(int level) {
    const ForestLevel f = ForestFor(level);
    const Key key{f.tonic, kMajor};
    // Forest titles use the level as it is: level 1 is Forest 1.
    Song s = NewSong("Salt Mariner - Forest " + std::to_string(level), f.tempo, 16);
    const int bar = 16;
    // One target octave serves every lead instrument. It places the themes and centres the
    // invented ranges.
    const int octave = OctaveFor(key, 74);
    P(s, Lead).vibrato = true;
    // The flutes sing out over the guitars without crowding the middle.
    P(s, Lead).level = 0.4;
    P(s, Echo).level = 0.4;
    P(s, Hat).level = 0.45;
    struct Span {
        char section;
        int row, rows;
    };
    std::vector<Span> spans;
    int row = 0;
    // Sections are laid end to end. row is the start of the current section and grows by its
    // length.
    for (const char* section = f.form; *section; ++section) {
        const bool intro = *section == 'I';
        const bool pause = *section == 'K';
        // I, K, B and C choose their own chords. A, H and any other letter use kForestAChords.
        const char* chordText = intro ? kForestIntro
                                : pause ? kForestBreak
                                : *section == 'B' ? kForestBChords
                                : *section == 'C' ? f.ownChords
                                                  : kForestAChords;
        const std::vector<Chord> chords = ParseChords(key, chordText);
        // kForestAChords sums to 128 rows, 8 bars; the intro and break sum to 64, 4 bars. Integer
        // division drops any remainder from the advance of row.
        const int bars = RowsOf(chords) / bar;
        switch (*section) {
            case 'A':
                AddTheme(P(s, Lead), key, row, bar, kForestA, f.lead, 0.95, octave);
                break;
            case 'H':
                AddTheme(P(s, Lead), key, row, bar, kForestA, f.lead, 0.95, octave);
                // This comes after AddTheme, so the Lead part already holds this section's theme.
                Harmonise(key, P(s, Lead), P(s, Counter), row, bars * bar, -2, f.counter, 1.0);
                break;
            case 'B':
                // Theme B is carried by the counter instrument but still written to the Lead part.
                AddTheme(P(s, Lead), key, row, bar, kForestB, f.counter, 0.95, octave);
                break;
            case 'C': {
                // The range runs from 3 below to 14 above the lead tonic. The seed depends only on
                // the level; the multipliers 7919 for C and 131 for K seed the two tunes of a
                // level apart.
                const auto [low, high] = InventedRange(f.lead, key.tonic + 12 * octave - 3,
                                                       key.tonic + 12 * octave + 14);
                AddInventedMelody(P(s, Lead), key, chords, row, bar, f.rhythms, f.lead, 0.95, low,
                                  high, static_cast<uint64_t>(level) * 7919);
                break;
            }
            case 'K': {
                // The break tune is narrower, from 5 below to 7 above, on the counter instrument
                // at 0.8.
                const auto [low, high] = InventedRange(f.counter, key.tonic + 12 * octave - 5,
                                                       key.tonic + 12 * octave + 7);
                AddInventedMelody(P(s, Lead), key, chords, row, bar, kForestBreakRhythms,
                                  f.counter, 0.8, low, high, static_cast<uint64_t>(level) * 131);
                break;
            }
            default:
                break;
        }
        // The guitars strum where the tunes bounce; the soft reeds hold the chords where the
        // song opens, breathes or sings its second tune.
        const bool strum = *section == 'A' || *section == 'H' || *section == 'C';
        if (strum) {
            // Only the strummed call passes the extra argument 2; the held reed chords below leave
            // it out.
            AddPads(s, chords, row, f.chordPattern, f.chords, 0.8, 55, 2);
        } else {
            AddPads(s, chords, row, "x...............", Inst::WarmPad, 1.0, 55);
        }
        // In the break the kick stops, and the bass and arpeggio thin to two notes a bar.
        if (!pause) {
            AddArpeggio(P(s, Arp), chords, row, bar, f.arpPattern, f.arp, intro ? 1.15 : 1.0, 72);
            AddBass(P(s, Bass), chords, row, bar, f.bassPattern, Inst::PluckBass, 1.0, 36);
            AddDrums(P(s, Kick), row, bars, bar, f.kick, Inst::Kick, 1.0);
        } else {
            AddBass(P(s, Bass), chords, row, bar, "R.......5.......", Inst::PluckBass, 1.0, 36);
            AddArpeggio(P(s, Arp), chords, row, bar, "1.......3.......", f.arp, 1.0, 72);
        }
        AddSub(s, chords, row, 1.0, 31);
        if (!intro && !pause) {
            AddDrums(P(s, Snare), row, bars, bar, f.snare, f.snareInst, 1.0);
            Crash(s, row, Inst::Cymbal, 1.0);
        }
        // The hat plays through every section, louder in the intro (1.15) and softer in the break
        // (0.7).
        AddDrums(P(s, Hat), row, bars, bar, f.hat, f.hatInst, intro ? 1.15 : pause ? 0.7 : 1.0);
        if (pause) {
            // The last bar of the break gathers the band again.
            AddDrums(P(s, Snare), row + (bars - 1) * bar, 1, bar, "........o.o.xxXX",
                     f.snareInst, 0.8);
        }
        spans.push_back({*section, row, bars * bar});
        row += bars * bar;
    }
    // Level 1's six sections give 64 + 4 × 128 + 64 = 640 rows.
    s.rows = row;
    // The song loops back to the second section, past the intro, so a form needs at least two
    // letters.
    s.loopRow = spans[1].row;
    // Echo and dynamics run once all notes are placed, over each section's recorded span.
    for (const Span& span : spans) {
        // The echo answers the tunes a dotted eighth and a tick behind, across the field.
        if (span.section != 'I' && span.section != 'K') {
            // No echo on the intro or the break.
            AddEcho(s, span.row, span.rows, 2 * s.speed + 3, 0.45, s.rows);
        }
        Dynamics(s, span.row, span.rows, SectionLoudness(span.section));
    }
    // The closing fill uses the level's own snare instrument, not a fixed one.
    EndWithFill(s, Snare, "....x...x.x.xXXX", f.snareInst, 1.0);
    return s;
}

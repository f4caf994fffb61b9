// The castle songs, levels 6-10: stately and dark, in harmonic minor, brass, organ and timpani.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SongKit.h"

namespace {

const char* const kCastleA =
    "1:6 2:2 3:4 1:4 | 5:6 4:2 3:4 2:4 | 3:6 4:2 5:4 6:4 | 5:12 r:4 | "
    "1':6 7:2 6:4 5:4 | 4:6 3:2 2:4 1:4 | 2:4 1:2 7,:2 5,:4 7,:4 | 1:12 r:4";
const char* const kCastleAChords =
    "i:16 V7:8 i:8 i:12 VI:4 V:16 VI:12 V:4 iv:8 V:4 i:4 V:16 i:16";
const char* const kCastleB =
    "3:4 5:4 1':8 | 7:4 5:4 6:8 | 6:4 5:4 4:4 6:4 | 3:8 2:8 | "
    "3:4 5:4 1':4 3':4 | 2':6 1':2 7:8 | 6:4 5:4 4:4 3:4 | 2:8 7,:8";
const char* const kCastleBChords =
    "i:16 V:8 VI:8 iv:16 i:8 V:8 i:16 V:16 VI:4 i:4 iv:8 V:16";
const char* const kCastleIntro = "i:16 iv:16 i:16 V:16";
const char* const kCastleBreak = "iv:16 i:16 bVI:16 V:16";
const std::vector<std::string> kCastleBreakRhythms = {"x.......x.......", "x...........x...",
                                                      "x...x...........", "x..............."};

// Everything that differs between castle levels. CastleSong reads it once and walks form letter by
// letter, and each letter picks its chords, its melody and which of these patterns play.
struct CastleLevel {
    int tonic;
    int tempo;
    Inst lead, counter, pad, arp, bass;
    const char* form;
    // Chords for the C section. Each level's list sums to 128, which is eight bars of 16 rows.
    const char* ownChords;
    const char* arpPattern;
    const char* padPattern;
    const char* bassPattern;
    const char* kick;
    const char* snare;
    const char* perc;  // timpani: R root, 5 fifth
};

const std::vector<std::string> kCastleRhythms = {
    "x.....x.x...x...", "x...x...x...x...", "x.....x.x.x.x.x.", "x.......x...x...",
    "x...x.x.x.......", "x...........-..."};

// Levels 6 to 9 have their own data. Level 10 and any other number fall to the default case, so a
// level outside the range still yields a song.
CastleLevel CastleFor(int level) {
    switch (level) {
        case 6:
            return {57, 100, Inst::Brass, Inst::Harpsichord, Inst::Organ, Inst::Harpsichord,
                    Inst::BowedBass, "IABKCH",
                    "i:16 bVII:16 bVI:16 V:16 i:16 bVII:16 iv:8 bII:8 V:16",
                    "1.3.5.3.1.3.5.3.", "x...............", "R.......R.......",
                    "X.......x.......", "....x.......x...", "R.......5......."};
        case 7:
            return {60, 108, Inst::Harpsichord, Inst::Strings, Inst::Strings, Inst::Harpsichord,
                    Inst::PluckBass, "IAHKBC",
                    "i:16 iv:16 bVII:16 bIII:16 bVI:16 iv:16 V:16 V:16",
                    "1...5...3...5...", "x.......x.......", "R...5...R...5...",
                    "X.......x...x...", "....x.......x.x.", "........R......."};
        case 8:
            return {62, 96, Inst::Choir, Inst::Brass, Inst::Organ, Inst::Bell,
                    Inst::BowedBass, "ICAKBH",
                    "i:8 bVI:8 i:8 bVI:8 iv:8 V:8 i:16 bII:16 V:16 i:8 iv:8 V:16",
                    "1.......3.......", "x...............", "R...............",
                    "X.......X.......", "........x.......", "R.....5.R......."};
        case 9:
            return {64, 112, Inst::Strings, Inst::Brass, Inst::Choir, Inst::Harpsichord,
                    Inst::BowedBass, "IABKHC",
                    "iv:16 i:16 V:16 i:16 bVI:16 bIII:16 bII:16 V:16",
                    "1.3.5.4.5.3.1.3.", "x.......x.......", "R.R.R.R.5.5.5.5.",
                    "X.......X.......", "x.xxx.x.x.xxx.x.", "R.......5...R..."};
        default:
            return {55, 116, Inst::Brass, Inst::Strings, Inst::Organ, Inst::Harpsichord,
                    Inst::BowedBass, "IACKBH",
                    "i:16 bVI:16 bIII:16 bVII:16 i:16 bVI:16 bII:16 V:16",
                    "1.3.5.3.4.3.5.3.", "x.......x.......", "R.R.R.R.R.R.5.5.",
                    "X.x.....X.x.....", "....x.......x.xx", "R...R...5...5..."};
    }
}

}  // namespace

Song CastleSong(int level) {
    const CastleLevel c = CastleFor(level);
    const Key key{c.tonic, kHarmonicMinor};
    // The title counts from 1: level 6 is Castle 1 and level 10 is Castle 5.
    Song s = NewSong("Salt Mariner - Castle " + std::to_string(level - 5), c.tempo, 16);
    const int bar = 16;
    // A choir lead is centred three steps lower (67 against 70). The octave also anchors the
    // invented ranges for C and K.
    const int octave = OctaveFor(key, c.lead == Inst::Choir ? 67 : 70);
    P(s, Lead).vibrato = true;
    P(s, Counter).vibrato = true;
    // The timpani stand near the middle of the hall; the arpeggio and the echo fill it.
    P(s, Perc).pan = 5;
    P(s, Perc).level = 0.35;
    P(s, Arp).level = 0.45;
    struct Span {
        char section;
        int row, rows;
    };
    std::vector<Span> spans;
    int row = 0;
    // Each letter becomes one section, laid end to end. row is where the current section starts,
    // and it advances by the section's length so the next one begins right after it.
    for (const char* section = c.form; *section; ++section) {
        const bool intro = *section == 'I';
        const bool pause = *section == 'K';
        // I, K, B and C pick their own chord text. A, H and any other letter share kCastleAChords.
        const char* chordText = intro ? kCastleIntro
                                : pause ? kCastleBreak
                                : *section == 'B' ? kCastleBChords
                                : *section == 'C' ? c.ownChords
                                                  : kCastleAChords;
        const std::vector<Chord> chords = ParseChords(key, chordText);
        // kCastleAChords sums to 128, giving 8 bars; the intro and break sum to 64, giving 4.
        // Integer division drops any remainder from the advance of row.
        const int bars = RowsOf(chords) / bar;
        switch (*section) {
            case 'A':
                AddTheme(P(s, Lead), key, row, bar, kCastleA, c.lead, 0.95, octave);
                break;
            case 'H':
                AddTheme(P(s, Lead), key, row, bar, kCastleA, c.lead, 0.95, octave);
                // This runs after AddTheme, so the Lead part already holds this section's theme
                // when Harmonise is given it.
                Harmonise(key, P(s, Lead), P(s, Counter), row, bars * bar, -2, c.counter, 1.0);
                break;
            case 'B':
                // Theme B is voiced by the counter instrument but is still written into the Lead
                // part.
                AddTheme(P(s, Lead), key, row, bar, kCastleB, c.counter, 0.95, octave);
                break;
            case 'C': {
                // The range runs from 5 below the lead tonic to an octave above it.
                const auto [low, high] = InventedRange(c.lead, key.tonic + 12 * octave - 5,
                                                       key.tonic + 12 * octave + 12);
                AddInventedMelody(P(s, Lead), key, chords, row, bar, kCastleRhythms, c.lead,
                                  0.95, low, high, static_cast<uint64_t>(level) * 104729);
                break;
            }
            case 'K': {
                // The break tune sits lower, from 7 below to 5 above the tonic, on the counter
                // instrument at 0.8.
                const auto [low, high] = InventedRange(c.counter, key.tonic + 12 * octave - 7,
                                                       key.tonic + 12 * octave + 5);
                AddInventedMelody(P(s, Lead), key, chords, row, bar, kCastleBreakRhythms,
                                  c.counter, 0.8, low, high, static_cast<uint64_t>(level) * 613);
                break;
            }
            default:
                break;
        }
        // Only level 7 has a harpsichord lead. Its H section already fills Counter through
        // Harmonise, so the doubling is kept to A and C.
        if (c.lead == Inst::Harpsichord && (*section == 'A' || *section == 'C')) {
            // A harpsichord alone is thin for a whole hall: strings double it an octave down.
            Double(P(s, Lead), P(s, Counter), row, bars * bar, -12, Inst::Strings, 1.0);
        }
        // A choir sings its chords lower than an organ or strings hold theirs.
        AddPads(s, chords, row, c.padPattern, c.pad, 1.0, c.pad == Inst::Choir ? 55 : 60);
        // In the break the arpeggio and kick drop out, and the bass holds a single root per bar.
        if (!pause) {
            AddArpeggio(P(s, Arp), chords, row, bar, c.arpPattern, c.arp, intro ? 0.8 : 1.0, 72);
            AddBass(P(s, Bass), chords, row, bar, c.bassPattern, c.bass, 1.0, 36);
            AddDrums(P(s, Kick), row, bars, bar, c.kick, Inst::Kick, 1.0);
        } else {
            AddBass(P(s, Bass), chords, row, bar, "R...............", c.bass, 1.0, 36);
        }
        AddSub(s, chords, row, 1.0, 31);
        // The snare and the cymbal crash play only in full sections, not in the intro or the
        // break.
        if (!intro && !pause) {
            AddDrums(P(s, Snare), row, bars, bar, c.snare, Inst::Snare, 1.0);
            Crash(s, row, Inst::Cymbal, 1.0, Hat);
        }
        // The timpani keep the pulse through the break, and roll up out of it.
        AddBass(P(s, Perc), chords, row, bar, pause ? "R.......R......." : c.perc, Inst::Timpani,
                1.0, 38);
        if (pause) {
            std::vector<NoteEvent>& perc = P(s, Perc).notes;
            // This is the start row of the break's final bar. With form IABKCH in level 6 the
            // break starts at 320 (64 + 128 + 128), so last is 368.
            const int last = row + (bars - 1) * bar;
            // Drops the plain timpani notes of that last bar so the roll replaces them instead of
            // stacking on them. Earlier sections all end before the break, so only this bar loses
            // notes.
            perc.erase(std::remove_if(perc.begin(), perc.end(),
                                      [&](const NoteEvent& n) { return n.row >= last; }),
                       perc.end());
            // A roll on the dominant across the final bar, growing denser toward its end.
            AddBass(P(s, Perc), ParseChords(key, "V:16"), last, bar, "R...R...R.R.RRRR",
                    Inst::Timpani, 0.9, 38);
        }
        spans.push_back({*section, row, bars * bar});
        row += bars * bar;
    }
    // Level 6's six sections give 64 + 4 × 128 + 64 = 640 rows.
    s.rows = row;
    // The loop skips the intro and returns to the second section, so every form needs at least two
    // letters.
    s.loopRow = spans[1].row;
    // The timpanist plays a hair behind the drummer, as in a hall: a tick late, not on top
    // of the kick.
    for (NoteEvent& n : P(s, Perc).notes) n.delay = 1;
    // Echo and dynamics are applied per section once all notes exist, using the spans recorded in
    // the loop.
    for (const Span& span : spans) {
        // A slow echo, a quarter and a tick behind: the hall answers the melody.
        if (span.section != 'I' && span.section != 'K') {
            // The intro and break get no echo.
            AddEcho(s, span.row, span.rows, 4 * s.speed + 2, 0.55, s.rows);
        }
        Dynamics(s, span.row, span.rows, SectionLoudness(span.section));
    }
    EndWithFill(s, Snare, "x.x.x.x.xxxxXXXX", Inst::Snare, 0.9);
    return s;
}

// The menu song: a sea shanty in six-eight, in D Dorian, accordion, fiddle and whistle.
#include <cstdint>
#include <string>
#include <vector>

#include "SongKit.h"

namespace {

const char* const kSeaA =
    "5:4 1':2 1':4 2':2 | 3':4 2':2 1':4 7:2 | 5:4 4:2 3:4 4:2 | 5:12 | "
    "5:4 1':2 1':4 2':2 | 3':4 4':2 5':4 3':2 | 4':4 2':2 7:4 2':2 | 1':12";
const char* const kSeaAChords = "i:12 i:12 III:12 v:12 i:12 III:12 VII:12 i:12";
const char* const kSeaB =
    "3':6 2':6 | 1':4 7:2 5:6 | 7:4 7:2 1':4 2':2 | 3':6 5:6 | "
    "3':6 4':6 | 5':4 4':2 5':4 3':2 | 1':4 2':2 3':4 2':2 | 1':6 5:6";
const char* const kSeaBChords = "III:12 i:12 VII:12 i:12 IV:12 v:12 i:12 v:12";
const char* const kSeaIntro = "i:12 VII:12 i:12 v:12";
const char* const kSeaCoda = "i:12 VII:12 III:12 v:12";
const char* const kSeaBreak = "III:12 VII:12 IV:12 v:12";

}  // namespace

Song MenuSong() {
    const Key key{62, kDorian};
    Song s = NewSong("Salt Mariner", 99, 12);
    const int bar = 12;
    P(s, Lead).vibrato = true;
    P(s, Counter).vibrato = true;
    P(s, Lead).level = 0.42;
    P(s, Echo).level = 0.42;
    P(s, Arp).level = 0.4;
    struct Span {
        char section;
        int row, rows;
    };
    std::vector<Span> spans;
    int row = 0;
    // I the opening, A and B the two tunes, K a calm at sea, H the first tune again with its
    // harmony, C the coda that leads back.
    const std::string form = "IABKHC";
    for (char section : form) {
        const char* chordText = section == 'I'   ? kSeaIntro
                                : section == 'B' ? kSeaBChords
                                : section == 'C' ? kSeaCoda
                                : section == 'K' ? kSeaBreak
                                                 : kSeaAChords;
        const std::vector<Chord> chords = ParseChords(key, chordText);
        const int bars = RowsOf(chords) / bar;
        switch (section) {
            case 'A':
                AddTheme(P(s, Lead), key, row, bar, kSeaA, Inst::Accordion, 0.95, 0);
                break;
            case 'B':
                AddTheme(P(s, Lead), key, row, bar, kSeaB, Inst::Fiddle, 0.95, 0);
                break;
            case 'H':
                AddTheme(P(s, Lead), key, row, bar, kSeaA, Inst::Whistle, 0.9, 1);
                Harmonise(key, P(s, Lead), P(s, Counter), row, bars * bar, -9, Inst::Accordion,
                          1.0);
                break;
            case 'K':
                AddInventedMelody(P(s, Lead), key, chords, row, bar,
                                  {"x.....x.....", "x...........", "x.....-.....", "x..........."},
                                  Inst::Fiddle, 0.8, 62, 76, 4242);
                break;
            case 'C':
                AddInventedMelody(P(s, Lead), key, chords, row, bar,
                                  {"x.x.x.x...x.", "x...x.x...x.", "x.x.x.x.x.x.", "x.....x.....",
                                   "x.........-."},
                                  Inst::Whistle, 0.85, 69, 86, 1717);
                break;
            default:
                break;
        }
        // The reeds of the squeezebox hold the chords on both sides. Oom-pah-pah in
        // six-eight: bass on the strong beats, the mandolin on the others; where the song
        // opens and rests the mandolin picks the chord instead.
        const bool calm = section == 'I' || section == 'K';
        AddPads(s, chords, row, calm ? "x..........." : "x.....x.....", Inst::WarmPad, 1.0, 55);
        AddBass(P(s, Bass), chords, row, bar, calm ? "R..........." : "R.....5.....",
                Inst::PluckBass, 1.0, 36);
        AddSub(s, chords, row, 1.0, 31);
        AddArpeggio(P(s, Arp), chords, row, bar, calm ? "1.3.5.4.5.3." : "--3.5.--3.5.",
                    Inst::Mandolin, 1.0, 67);
        if (!calm) {
            AddDrums(P(s, Kick), row, bars, bar, "X.....x.....", Inst::FrameDrum, 1.0);
            AddDrums(P(s, Hat), row, bars, bar, "......x...o.", Inst::Tambourine, 1.0);
            Crash(s, row, Inst::Cymbal, 0.7);
        }
        spans.push_back({section, row, bars * bar});
        row += bars * bar;
    }
    s.rows = row;
    s.loopRow = spans[1].row;
    for (const Span& span : spans) {
        // The echo comes back off the water a dotted quarter and a tick later.
        if (span.section != 'I') AddEcho(s, span.row, span.rows, 3 * s.speed + 2, 0.42, s.rows);
        Dynamics(s, span.row, span.rows, SectionLoudness(span.section));
    }
    EndWithFill(s, Hat, "x.x.x.x.xxXX", Inst::Tambourine, 1.0);
    return s;
}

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

}  // namespace

Song MenuSong() {
    const Key key{62, kDorian};
    Song s = NewSong("Salt Mariner", 99, 12);
    const int bar = 12;
    P(s, Lead).vibrato = true;
    P(s, Counter).vibrato = true;
    int row = 0;
    const std::string form = "IABHC";
    for (char section : form) {
        const char* chordText = section == 'I'   ? kSeaIntro
                                : section == 'B' ? kSeaBChords
                                : section == 'C' ? kSeaCoda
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
            case 'C':
                AddInventedMelody(P(s, Lead), key, chords, row, bar,
                                  {"x.x.x.x...x.", "x...x.x...x.", "x.x.x.x.x.x.", "x.....x.....",
                                   "x.........-."},
                                  Inst::Whistle, 0.85, 69, 86, 1717);
                break;
            default:
                break;
        }
        // Oom-pah-pah in six-eight: bass on the strong beats, the chord on the others.
        AddBass(P(s, Bass), chords, row, bar, "R.....5.....", Inst::PluckBass, 1.0, 38);
        AddChords(Pads(s), chords, row, bar, "--x.x.--x.x.", Inst::Mandolin, 1.0, 64);
        if (section != 'I') {
            AddDrums(P(s, Kick), row, bars, bar, "X.....x.....", Inst::FrameDrum, 1.0);
            AddDrums(P(s, Hat), row, bars, bar, "......x...o.", Inst::Tambourine, 1.0);
        } else {
            AddArpeggio(P(s, Arp), chords, row, bar, "1.3.5.4.5.3.", Inst::Mandolin, 1.0, 67);
        }
        row += bars * bar;
    }
    s.rows = row;
    EndWithFill(s, Hat, "x.x.x.x.xxXX", Inst::Tambourine, 1.0);
    return s;
}

/*
 * Turns text notation for chords, melodies and row patterns into NoteEvent lists on Parts, then
 * lays a Song's parts out as an S3M module. ParseChords builds a back-to-back chord progression
 * from a Key. The Add* functions then walk that progression, or a melody string, row by row. Each
 * note is pushed with length 1 and stretched by Close when the next symbol or the end arrives.
 * Arrange trims overlaps, assigns one sample per instrument and layer, and adds releases, cuts,
 * vibrato and the speed, tempo and loop commands. It then packs four-bar patterns, storing
 * identical ones once.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

// Each scale lists the semitones of its seven degrees above the tonic, and Key::Degree indexes it.
const Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
const Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
const Scale kLydian = {0, 2, 4, 6, 7, 9, 11};
const Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

namespace {

// Rounds toward negative infinity where C++ division truncates: FloorDiv(-1, 7) is -1, not 0. Mod
// always lands in 0..b-1, so Mod(-1, 12) is 11.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod(int a, int b) { return ((a % b) + b) % b; }

// Splits on any whitespace; blank text yields no tokens, so every token seen by callers is
// non-empty.
std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string token;
    while (in >> token) out.push_back(token);
    return out;
}

[[noreturn]] void Fail(const std::string& what, const std::string& token) {
    throw std::invalid_argument(what + ": \"" + token + "\"");
}

// Reads ":n" at `at` of a token, if there is one.
int LengthSuffix(const std::string& token, std::size_t at, int previous) {
    // With nothing after the note or chord, the previous length carries over, so in "1:2 3" the 3
    // also lasts 2 rows. "1:", "1:x" and "1:0" all fail. A digit string too large for int makes
    // std::stoi throw std::out_of_range.
    if (at == token.size()) return previous;
    if (token[at] != ':') Fail("unexpected text in", token);
    const std::string digits = token.substr(at + 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        Fail("bad length in", token);
    }
    const int length = std::stoi(digits);
    if (length < 1) Fail("zero length in", token);
    return length;
}

// The chord sounding `offset` rows into the progression.
const Chord& ChordAt(const std::vector<Chord>& chords, int offset) {
    // Linear search over the rows each chord covers; an offset past the progression's end throws.
    for (const Chord& c : chords) {
        if (offset >= c.row && offset < c.row + c.length) return c;
    }
    throw std::logic_error("no chord at that row");
}

// The semitones of each chord tone above the root, in order.
std::vector<int> Intervals(const Chord& c) {
    std::vector<int> out;
    // For a G chord {7, 11, 2}, this gives {0, 4, 7}. Index 1 is the third (the fourth when
    // suspended) and index 2 the fifth, in the order ParseChords builds tones.
    for (int pc : c.tones) out.push_back(Mod(pc - c.root, 12));
    return out;
}

// The lowest note of pitch class `pc` at or above `floor`.
int AtOrAbove(int pc, int floor) { return floor + Mod(pc - floor, 12); }

// Ends the note `open` at `row` (its index in `notes`, -1 for none).
void Close(std::vector<NoteEvent>& notes, int& open, int row, bool cut) {
    // Nothing open is a no-op. A cut already set stays set, and open is reset so the note is never
    // closed twice.
    if (open < 0) return;
    NoteEvent& n = notes[static_cast<std::size_t>(open)];
    n.length = row - n.row;
    n.cut = n.cut || cut;
    open = -1;
}

}  // namespace

// Degrees outside 1..7 wrap into other octaves. With tonic 60 in kMajor, Degree(9) has index 8,
// giving 60 + 12 + 2 = 74. Degree(0) has index -1, so FloorDiv is -1 and Mod is 6, giving 60 - 12
// + 11 = 59.
int Key::Degree(int degree) const {
    const int index = degree - 1;
    return tonic + 12 * FloorDiv(index, 7) + scale[static_cast<std::size_t>(Mod(index, 7))];
}

std::vector<Chord> ParseChords(const Key& key, const std::string& text) {
    // Letter case is folded away, so "V" and "v" are the same degree; a chord's quality comes only
    // from the key's scale.
    static const std::map<std::string, int> kNumerals = {{"i", 1}, {"ii", 2}, {"iii", 3}, {"iv", 4},
                                                         {"v", 5}, {"vi", 6}, {"vii", 7}};
    std::vector<Chord> chords;
    // Chords start at row 0 and, until a ":n" suffix says otherwise, last 16 rows each.
    int row = 0;
    int length = 16;
    for (const std::string& token : Tokens(text)) {
        if (token == "|") continue;
        std::size_t at = 0;
        // A leading 'b' marks a borrowed chord; 'b' is not a numeral letter, so it cannot be
        // mistaken for one.
        const bool flat = token[0] == 'b';
        if (flat) ++at;
        std::string numeral;
        while (at < token.size() && std::string("IViv").find(token[at]) != std::string::npos) {
            numeral += static_cast<char>(std::tolower(token[at++]));
        }
        const auto found = kNumerals.find(numeral);
        if (found == kNumerals.end()) Fail("unknown chord", token);
        bool seventh = false, sus = false;
        // Suffixes must come in the order 7, sus, then ":n"; "Vsus7" fails because "7" is left as
        // unexpected text.
        if (token.compare(at, 1, "7") == 0) {
            seventh = true;
            ++at;
        }
        if (token.compare(at, 3, "sus") == 0) {
            sus = true;
            at += 3;
        }
        length = LengthSuffix(token, at, length);
        Chord c;
        c.row = row;
        c.length = length;
        const int degree = found->second;
        if (flat) {
            // The major chord on the lowered degree, borrowed from the parallel minor.
            c.root = Mod(key.tonic + kMajor[static_cast<std::size_t>(degree - 1)] - 1, 12);
            // With tonic 0, "bVII" takes kMajor[6] = 11, less one, as root 10, with tones {10, 2,
            // 5}.
            c.tones = {c.root, Mod(c.root + (sus ? 5 : 4), 12), Mod(c.root + 7, 12)};
            if (seventh) c.tones.push_back(Mod(c.root + 10, 12));
        } else {
            // Stacks diatonic thirds from the degree: with tonic 0 in kMajor, "V7" gives pitch
            // classes 7, 11, 2 and 5.
            c.root = Mod(key.Degree(degree), 12);
            // A suspended chord has a perfect fourth, whatever the scale's fourth is.
            const int third = sus ? Mod(c.root + 5, 12) : Mod(key.Degree(degree + 2), 12);
            c.tones = {c.root, third, Mod(key.Degree(degree + 4), 12)};
            if (seventh) c.tones.push_back(Mod(key.Degree(degree + 6), 12));
        }
        chords.push_back(c);
        // Each chord starts where the previous one ended, so the chords tile the rows with no
        // gaps.
        row += length;
    }
    // Text made only of bar lines, or blank, is refused.
    if (chords.empty()) throw std::invalid_argument("no chords");
    return chords;
}

int RowsOf(const std::vector<Chord>& chords) {
    // The row just past the last chord, which is the progression's length since chords start at 0
    // and tile.
    return chords.empty() ? 0 : chords.back().row + chords.back().length;
}

// Returns the first part with that name and throws when there is none.
Part& Song::PartNamed(const std::string& name) {
    for (Part& p : parts) {
        if (p.name == name) return p;
    }
    throw std::invalid_argument("no part " + name);
}

// Tokens are a degree 1-7 with marks (# up a semitone, b down, ' up an octave, ',' down) and ":n",
// "r" for a rest, "_" to lengthen the last note, and "|" to check a bar line. Returns the rows
// used.
int AddMelody(Part& part, const Key& key, int row, int rowsPerBar, const std::string& text,
              Inst instrument, double velocity, int octave) {
    const int start = row;
    int length = 4;
    NoteEvent* last = nullptr;
    for (const std::string& token : Tokens(text)) {
        if (token == "|") {
            // Bar lines are checked against the melody's own start, not row 0 of the song.
            if ((row - start) % rowsPerBar != 0) Fail("bar line off the bar in", text);
            continue;
        }
        std::size_t at = 0;
        // Rests and holds read their length from index 1. After a rest there is nothing to hold,
        // so "r _" fails.
        if (token[0] == 'r' || token[0] == '_') {
            length = LengthSuffix(token, 1, length);
            if (token[0] == '_') {
                if (!last) Fail("nothing to hold in", text);
                last->length += length;
            } else {
                last = nullptr;
            }
            row += length;
            continue;
        }
        if (token[0] < '1' || token[0] > '7') Fail("bad note", token);
        const int degree = token[at++] - '0';
        // With tonic 60 in kMajor, octave 0, "5'" is 67 + 12 = 79.
        int midi = key.Degree(degree) + 12 * octave;
        while (at < token.size() && std::string("#b',").find(token[at]) != std::string::npos) {
            const char mark = token[at++];
            midi += mark == '#' ? 1 : mark == 'b' ? -1 : mark == '\'' ? 12 : -12;
        }
        length = LengthSuffix(token, at, length);
        // The metre leans on the first beat of the bar, less on the middle, least off the beat.
        const int inBar = (row - start) % rowsPerBar;
        // For 16 rows per bar, a beat is 4 rows and half a bar 8. Offsets 0, 8, 4 and 2 then get
        // 1.0, 0.93, 0.87 and 0.8. A bar of 12 rows uses beats of 2 rows.
        const int beat = rowsPerBar % 3 == 0 ? rowsPerBar / 6 : rowsPerBar / 4;
        const double accent = inBar == 0                      ? 1.0
                              : inBar % (rowsPerBar / 2) == 0 ? 0.93
                              : inBar % beat == 0             ? 0.87
                                                              : 0.8;
        part.notes.push_back({row, length, midi, velocity * accent, instrument});
        last = &part.notes.back();
        row += length;
    }
    // The melody must end on a bar line, so the returned row count is whole bars.
    if ((row - start) % rowsPerBar != 0) Fail("melody does not fill its last bar", text);
    return row - start;
}

void AddBass(Part& part, const std::vector<Chord>& chords, int row, int rowsPerBar,
             const std::string& pattern, Inst instrument, double velocity, int lowest) {
    // The pattern gives one symbol per row of a bar and repeats over the whole progression. '.'
    // holds, '-' ends the note, and R, r, 5, 3, O and L strike root, soft root, fifth, third,
    // octave and low fifth.
    if (static_cast<int>(pattern.size()) != rowsPerBar) Fail("bass pattern length", pattern);
    const int rows = RowsOf(chords);
    int open = -1;
    for (int r = 0; r < rows; ++r) {
        // r counts from the progression's start for both the pattern and ChordAt; the note lands
        // at row + r.
        const char c = pattern[static_cast<std::size_t>(r % rowsPerBar)];
        if (c == '.') continue;
        // Any symbol but '.' ends the sounding note here, marking it cut only for '-'.
        Close(part.notes, open, row + r, c == '-');
        if (c == '-') continue;
        const Chord& chord = ChordAt(chords, r);
        // The chord's root at or above `lowest`: root 7 with lowest 40 gives 40 + Mod(-33, 12) =
        // 43.
        const int root = AtOrAbove(chord.root, lowest);
        const std::vector<int> iv = Intervals(chord);
        int midi = root;
        double v = velocity;
        switch (c) {
            case 'R':
                break;
            case 'r':
                v *= 0.75;
                break;
            case '5':
                midi = root + iv[2];
                break;
            case '3':
                midi = root + iv[1];
                break;
            case 'O':
                midi = root + 12;
                break;
            case 'L':
                // Fifth 12 below the root when that stays at or above `lowest`, else the fifth
                // above: root 43 with fifth 7 and lowest 40 gives 38 < 40, so 50.
                midi = root + iv[2] - 12 >= lowest ? root + iv[2] - 12 : root + iv[2];
                break;
            default:
                Fail("bad bass pattern", pattern);
        }
        // Length 1 is provisional; Close sets the real length when the next symbol or the end
        // comes.
        part.notes.push_back({row + r, 1, midi, v, instrument});
        open = static_cast<int>(part.notes.size()) - 1;
    }
    // The last note lasts to the end of the progression.
    Close(part.notes, open, row + rows, false);
}

void AddArpeggio(Part& part, const std::vector<Chord>& chords, int row, int rowsPerBar,
                 const std::string& pattern, Inst instrument, double velocity, int centre) {
    // Digits 1-3 strike the root, third and fifth. Digits 4 and 5 strike the root and third an
    // octave higher, e.g. '4' is iv[0] + 12. The result is folded by octaves into the instrument's
    // range.
    if (static_cast<int>(pattern.size()) != rowsPerBar) Fail("arpeggio pattern length", pattern);
    const int rows = RowsOf(chords);
    int open = -1;
    for (int r = 0; r < rows; ++r) {
        const char c = pattern[static_cast<std::size_t>(r % rowsPerBar)];
        if (c == '.') continue;
        Close(part.notes, open, row + r, c == '-');
        if (c == '-') continue;
        // The check comes after '.' and '-', so only striking symbols must be digits 1-5.
        if (c < '1' || c > '5') Fail("bad arpeggio pattern", pattern);
        const Chord& chord = ChordAt(chords, r);
        const std::vector<int> iv = Intervals(chord);
        const int root = AtOrAbove(chord.root, centre - 12);
        const int k = c - '1';
        int midi = root + iv[static_cast<std::size_t>(k % 3)] + (k >= 3 ? 12 : 0);
        const InstrumentInfo& info = InfoOf(instrument);
        while (midi < info.lowest) midi += 12;
        while (midi > info.highest) midi -= 12;
        // The first tone of a bar leans a little.
        const double v = velocity * (r % rowsPerBar == 0 ? 1.0 : 0.85);
        part.notes.push_back({row + r, 1, midi, v, instrument});
        open = static_cast<int>(part.notes.size()) - 1;
    }
    Close(part.notes, open, row + rows, false);
}

namespace {

// The voicing of `chord` with one note per voice in [low, high] that moves least from
// `previous` (or sits nearest to the middle of the range when there is none).
std::vector<int> Voice(const Chord& chord, const std::vector<int>& previous, int voices, int low,
                       int high) {
    // Four tones for three voices drop index 2, the fifth, leaving root, third and seventh. Extra
    // voices repeat tones by the growing count: three tones in four voices add the root, in five
    // voices also the third.
    std::vector<int> pcs = chord.tones;
    // With more tones than voices the fifth goes first.
    while (static_cast<int>(pcs.size()) > voices) pcs.erase(pcs.begin() + 2);
    while (static_cast<int>(pcs.size()) < voices) {
        pcs.push_back(pcs[pcs.size() % chord.tones.size()]);
    }
    std::vector<std::vector<int>> options(pcs.size());
    for (std::size_t i = 0; i < pcs.size(); ++i) {
        // Candidates are every octave of the tone from low to high. A tone with none throws, which
        // the 17-semitone range AddChords passes always avoids.
        for (int n = AtOrAbove(pcs[i], low); n <= high; n += 12) options[i].push_back(n);
        if (options[i].empty()) throw std::invalid_argument("chord range too narrow");
    }
    std::vector<int> best;
    double bestCost = 1e18;
    std::vector<std::size_t> pick(pcs.size(), 0);
    // Tries every combination of candidates, odometer style, sorting each so voices match
    // `previous` by position from the bottom. Unisons cost 100 and a spread over 19 semitones 50.
    // Ties keep the first found.
    while (true) {
        std::vector<int> v;
        for (std::size_t i = 0; i < pcs.size(); ++i) v.push_back(options[i][pick[i]]);
        std::sort(v.begin(), v.end());
        double cost = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            cost += previous.empty() ? std::abs(v[i] - (low + high) / 2.0)
                                     : std::abs(v[i] - previous[i]);
            if (i > 0 && v[i] == v[i - 1]) cost += 100;  // no unisons
        }
        // Keep the voices within an octave and a half of each other.
        if (v.back() - v.front() > 19) cost += 50;
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
        std::size_t i = 0;
        while (i < pick.size() && ++pick[i] == options[i].size()) pick[i++] = 0;
        if (i == pick.size()) break;
    }
    return best;
}

}  // namespace

// Pattern symbols per row: 'X' strikes at full velocity, 'x' at 0.85, '-' silences, '.' holds.
// Voice i receives the i-th lowest note of each voicing, so voices[0] carries the bottom line.
void AddChords(std::vector<Part*> voices, const std::vector<Chord>& chords, int row, int rowsPerBar,
               const std::string& pattern, Inst instrument, double velocity, int centre) {
    if (static_cast<int>(pattern.size()) != rowsPerBar) Fail("chord pattern length", pattern);
    const int rows = RowsOf(chords);
    const int count = static_cast<int>(voices.size());
    std::vector<int> open(voices.size(), -1);
    std::vector<int> voicing;
    const Chord* sounding = nullptr;
    for (int r = 0; r < rows; ++r) {
        char c = pattern[static_cast<std::size_t>(r % rowsPerBar)];
        const Chord& chord = ChordAt(chords, r);
        // A change of chord under a held one strikes the new chord.
        if (c == '.' && sounding && sounding != &chord) c = 'x';
        if (c == '.') continue;
        for (int i = 0; i < count; ++i) {
            Close(voices[static_cast<std::size_t>(i)]->notes, open[static_cast<std::size_t>(i)],
                  row + r, c == '-');
        }
        sounding = nullptr;
        if (c == '-') continue;
        if (c != 'x' && c != 'X') Fail("bad chord pattern", pattern);
        // Passing the last voicing keeps each voice moving as little as it can. Before the first
        // strike it is empty, so notes settle near centre + 1, the middle of the range.
        voicing = Voice(chord, voicing, count, centre - 7, centre + 9);
        const double v = velocity * (c == 'X' ? 1.0 : 0.85);
        for (int i = 0; i < count; ++i) {
            Part* p = voices[static_cast<std::size_t>(i)];
            p->notes.push_back({row + r, 1, voicing[static_cast<std::size_t>(i)], v, instrument});
            open[static_cast<std::size_t>(i)] = static_cast<int>(p->notes.size()) - 1;
        }
        sounding = &chord;
    }
    for (int i = 0; i < count; ++i) {
        Close(voices[static_cast<std::size_t>(i)]->notes, open[static_cast<std::size_t>(i)],
              row + rows, false);
    }
}

// Drum hits sit at note 60 with velocity scale 1.0 for 'X', 0.8 for 'x' and 0.45 for 'o'. Each
// lasts 1 row with nothing closing or extending it.
void AddDrums(Part& part, int row, int bars, int rowsPerBar, const std::string& pattern,
              Inst instrument, double velocity) {
    if (static_cast<int>(pattern.size()) != rowsPerBar) Fail("drum pattern length", pattern);
    for (int b = 0; b < bars; ++b) {
        for (int r = 0; r < rowsPerBar; ++r) {
            const char c = pattern[static_cast<std::size_t>(r)];
            if (c == '.') continue;
            const double v = c == 'X' ? 1.0 : c == 'x' ? 0.8 : c == 'o' ? 0.45 : -1;
            if (v < 0) Fail("bad drum pattern", pattern);
            part.notes.push_back({row + b * rowsPerBar + r, 1, 60, velocity * v, instrument});
        }
    }
}

void AddInventedMelody(Part& part, const Key& key, const std::vector<Chord>& chords, int row,
                       int rowsPerBar, const std::vector<std::string>& rhythms, Inst instrument,
                       double velocity, int lowest, int highest, uint64_t seed) {
    // All randomness comes from this seeded generator, so one seed gives the same melody every
    // run.
    Rng rng(seed);
    const int rows = RowsOf(chords);
    const int bars = rows / rowsPerBar;
    // The notes of the scale in range.
    std::vector<int> scale;
    // For tonic 60 in kMajor and range 60..72, this gives 60, 62, 64, 65, 67, 69, 71, 72. Motion
    // below counts steps in this list, not semitones.
    for (int n = lowest; n <= highest; ++n) {
        for (int d = 1; d <= 7; ++d) {
            if (Mod(key.Degree(d) - n, 12) == 0) scale.push_back(n);
        }
    }
    // The in-range scale note nearest `midi`; a tie keeps the lower one.
    auto indexOf = [&](int midi) {
        std::size_t best = 0;
        for (std::size_t i = 0; i < scale.size(); ++i) {
            if (std::abs(scale[i] - midi) < std::abs(scale[best] - midi)) best = i;
        }
        return best;
    };
    std::vector<std::size_t> cells(static_cast<std::size_t>(bars));
    for (int b = 0; b < bars; ++b) {
        // Bars 1-3 of each phrase take their rhythm at random, the second phrase repeats the
        // first, and the fourth bar always takes the last (long, closing) rhythm.
        const int inPhrase = b % 4;
        // Bars 0-2 are random, 3 closing, 4-6 copy 0-2, 7 closing, then bars 8-10 random again.
        // Random picks never take the last rhythm.
        if (inPhrase == 3) {
            cells[static_cast<std::size_t>(b)] = rhythms.size() - 1;
        } else if (b >= 4 && b % 8 >= 4) {
            cells[static_cast<std::size_t>(b)] = cells[static_cast<std::size_t>(b - 4)];
        } else {
            cells[static_cast<std::size_t>(b)] = rng.Next() % (rhythms.size() - 1);
        }
    }
    // The tune starts on the scale note nearest the middle of the range.
    std::size_t at = indexOf((lowest + highest) / 2);
    int open = -1;
    for (int b = 0; b < bars; ++b) {
        const std::string& cell = rhythms[cells[static_cast<std::size_t>(b)]];
        if (static_cast<int>(cell.size()) != rowsPerBar) Fail("rhythm length", cell);
        const bool closing = b % 4 == 3;
        const bool finalBar = b == bars - 1;
        for (int r = 0; r < rowsPerBar; ++r) {
            const char c = cell[static_cast<std::size_t>(r)];
            const int offset = b * rowsPerBar + r;
            if (c == '.') continue;
            Close(part.notes, open, row + offset, c == '-');
            if (c == '-') continue;
            const Chord& chord = ChordAt(chords, offset);
            // Rows at the start and middle of a bar are strong and take chord tones; the rest move
            // by step or skip.
            const bool strong = r % (rowsPerBar / 2) == 0;
            std::size_t next = at;
            if (closing && strong) {
                // Phrase ends: the tonic at the very end where the chord holds it, else a
                // chord tone nearby.
                const bool tonicFits = std::find(chord.tones.begin(), chord.tones.end(),
                                                 Mod(key.tonic, 12)) != chord.tones.end();
                const std::vector<int> targets =
                    finalBar && tonicFits ? std::vector<int>{Mod(key.tonic, 12)} : chord.tones;
                std::size_t best = at;
                int bestDistance = 1000;
                for (std::size_t i = 0; i < scale.size(); ++i) {
                    const bool fits = std::find(targets.begin(), targets.end(),
                                                Mod(scale[i], 12)) != targets.end();
                    // Distance is in scale steps. The first, lowest match wins ties, and with no
                    // match the note stays put.
                    const int distance = std::abs(static_cast<int>(i) - static_cast<int>(at));
                    if (fits && distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
                next = best;
            } else if (strong) {
                // A chord tone within a fourth, chosen at random among the near ones.
                std::vector<std::size_t> near;
                for (std::size_t i = 0; i < scale.size(); ++i) {
                    const int distance = std::abs(static_cast<int>(i) - static_cast<int>(at));
                    const bool tone = std::find(chord.tones.begin(), chord.tones.end(),
                                                Mod(scale[i], 12)) != chord.tones.end();
                    // Up to three scale steps, a fourth, either way; with none in reach the note
                    // repeats.
                    if (tone && distance <= 3) near.push_back(i);
                }
                if (!near.empty()) next = near[rng.Next() % near.size()];
            } else {
                // A step, or now and then a skip of a third; turn back at the edges.
                const int move = (rng.Unit() < 0.75 ? 1 : 2) * (rng.Unit() < 0.5 ? -1 : 1);
                long target = static_cast<long>(at) + move;
                if (target < 0 || target >= static_cast<long>(scale.size())) {
                    target = static_cast<long>(at) - move;
                }
                next = static_cast<std::size_t>(
                    std::clamp<long>(target, 0, static_cast<long>(scale.size()) - 1));
            }
            at = next;
            const double v = velocity * (strong ? 1.0 : 0.85);
            part.notes.push_back({row + offset, 1, scale[at], v, instrument});
            open = static_cast<int>(part.notes.size()) - 1;
        }
    }
    Close(part.notes, open, row + rows, false);
}

// Copies the notes of `from` that start in [row, row + rows), moved by `shift` rows and
// `semitones`, with velocity scaled. Octave shifts happen only while they stay in range; a note
// that still falls outside makes Arrange throw.
void Double(const Part& from, Part& to, int row, int rows, int semitones, Inst instrument,
            double velocity, int shift) {
    for (const NoteEvent& n : from.notes) {
        if (n.row < row || n.row >= row + rows) continue;
        NoteEvent copy = n;
        copy.row += shift;
        copy.midi += semitones;
        // Whole octaves keep the copy in the new instrument's range.
        const InstrumentInfo& info = InfoOf(instrument);
        while (copy.midi > info.highest && copy.midi - 12 >= info.lowest) copy.midi -= 12;
        while (copy.midi < info.lowest && copy.midi + 12 <= info.highest) copy.midi += 12;
        copy.instrument = instrument;
        copy.velocity = n.velocity * velocity;
        to.notes.push_back(copy);
    }
}

namespace {

// Puts a command into a free command slot of `row`.
void PlaceCommand(S3mPattern& pattern, int row, int channels, uint8_t command, uint8_t info) {
    // Scans from the last channel down, so the first free command slot on the highest channel
    // takes it; throws when every cell in the row has a command.
    for (int c = channels - 1; c >= 0; --c) {
        S3mCell& cell = pattern.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
        if (cell.command == CmdNone) {
            cell.command = command;
            cell.info = info;
            return;
        }
    }
    throw std::logic_error("no free command slot");
}

}  // namespace

S3mModule Arrange(const Song& song, double mix) {
    if (song.parts.empty() || song.parts.size() > static_cast<std::size_t>(kS3mMaxChannels)) {
        throw std::invalid_argument(song.title + ": between 1 and 16 parts");
    }
    // Patterns are four bars long, and the song and its loop start must both fall on pattern
    // boundaries.
    const int patternRows = 4 * song.rowsPerBar;
    if (patternRows > kS3mRows || song.rows <= 0 || song.rows % patternRows != 0) {
        throw std::invalid_argument(song.title +
                                    ": the song must fill whole patterns of four bars");
    }
    if (song.loopRow < 0 || song.loopRow >= song.rows || song.loopRow % patternRows != 0) {
        throw std::invalid_argument(song.title + ": the loop must start a pattern");
    }
    S3mModule m;
    m.title = song.title;
    m.speed = static_cast<uint8_t>(song.speed);
    m.tempo = static_cast<uint8_t>(song.tempo);
    m.channels = static_cast<int>(song.parts.size());
    std::map<std::pair<Inst, int>, int> number;  // 1-based sample numbers of each take
    // One cell per row and channel, row-major; a part's channel is its index in song.parts.
    std::vector<S3mCell> cells(static_cast<std::size_t>(song.rows * m.channels));
    auto cellAt = [&](int row, int channel) -> S3mCell& {
        return cells[static_cast<std::size_t>(row * m.channels + channel)];
    };
    // Ticks of slide over `rows` rows: the first tick of each row does not slide.
    const auto slideFor = [&](int volume, int rows) {
        // With speed 6 over 2 rows, that is 10 ticks, and volume 48 gives (48 + 9) / 10 = 5.
        // Rounding up lets the slide reach silence within the ticks; the result is kept in 1..15.
        const int ticks = std::max(1, rows * (song.speed - 1));
        return static_cast<uint8_t>(std::clamp((volume + ticks - 1) / ticks, 1, 15));
    };

    for (int channel = 0; channel < m.channels; ++channel) {
        const Part& part = song.parts[static_cast<std::size_t>(channel)];
        m.pans.push_back(static_cast<uint8_t>(part.pan));
        // Sorted by row; stable sorting keeps the given order, though two notes on one row are
        // refused below anyway.
        std::vector<NoteEvent> notes = part.notes;
        std::stable_sort(notes.begin(), notes.end(),
                         [](const NoteEvent& a, const NoteEvent& b) { return a.row < b.row; });
        for (std::size_t i = 0; i < notes.size(); ++i) {
            NoteEvent& n = notes[i];
            if (n.row < 0 || n.row >= song.rows) {
                throw std::invalid_argument(song.title + "/" + part.name +
                                            ": a note outside the song");
            }
            if (n.delay < 0 || n.delay >= song.speed) {
                throw std::invalid_argument(song.title + "/" + part.name +
                                            ": a delay past its row");
            }
            const int next = i + 1 < notes.size() ? notes[i + 1].row : song.rows;
            if (next == n.row) {
                throw std::invalid_argument(song.title + "/" + part.name +
                                            ": two notes on one row");
            }
            // A note running into the next one of its part is shortened to end where that one
            // starts.
            n.length = std::min(n.length, next - n.row);
        }
        const bool strikesAtLoop = std::any_of(
            notes.begin(), notes.end(), [&](const NoteEvent& n) { return n.row == song.loopRow; });
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const NoteEvent& n = notes[i];
            const InstrumentInfo& info = InfoOf(n.instrument);
            const std::pair<Inst, int> take{n.instrument, n.layer};
            // One sample per instrument and layer, numbered from 1 in order of first use across
            // all channels.
            if (!number.count(take)) {
                number[take] = static_cast<int>(m.samples.size()) + 1;
                m.samples.push_back(InstrumentSample(n.instrument, n.layer));
            }
            if (n.midi < info.lowest || n.midi > info.highest) {
                throw std::invalid_argument(song.title + "/" + part.name + ": note " +
                                            std::to_string(n.midi) + " outside the range of " +
                                            info.name);
            }
            S3mCell& cell = cellAt(n.row, channel);
            cell.note = S3mNote(n.midi);
            cell.instrument = static_cast<uint8_t>(number[take]);
            // Velocity 0.8 with level, gain and mix at 1 gives 51.2, stored as 51. The floor of 1
            // keeps any note from having volume 0.
            const double volume = 64 * n.velocity * part.level * InstrumentGain(n.instrument) * mix;
            const int vol = static_cast<int>(std::clamp(std::lround(volume), 1L, 64L));
            cell.volume = static_cast<uint8_t>(vol);
            if (n.delay > 0) {
                cell.command = CmdSpecial;
                // The delay in ticks goes in the low nibble; the check above keeps it below the
                // speed.
                cell.info = static_cast<uint8_t>(0xD0 | n.delay);
            }
            const int end = n.row + n.length;
            const int next = i + 1 < notes.size() ? notes[i + 1].row : song.rows;
            // A note struck right at this note's end takes over the channel, so no release or cut
            // is written.
            const bool followed = next == end && end < song.rows;
            // Long held notes get vibrato from their fifth row up to the row before their last.
            if (part.vibrato && info.sustained && n.length >= 8) {
                for (int r = n.row + 4; r < end - 1; ++r) {
                    cellAt(r, channel).command = CmdVibrato;
                    cellAt(r, channel).info = 0x61;
                }
            }
            // Unsustained notes that were not cut ring on until something replaces them.
            if (followed || (!info.sustained && !n.cut)) continue;
            if (end == song.rows) {
                // Held to the end of the pass: it rings on into the loop when its part
                // strikes there, else it fades on the last row and stops at the loop.
                if (strikesAtLoop && !n.cut) continue;
                if (info.sustained && n.length >= 2) {
                    S3mCell& last = cellAt(end - 1, channel);
                    last.command = CmdVolumeSlide;
                    last.info = slideFor(vol, 1);
                }
                S3mCell& atLoop = cellAt(song.loopRow, channel);
                // A cut goes in only when this channel has no note at the loop row; a note struck
                // there silences the old one anyway.
                if (atLoop.note == kNoNote) atLoop.note = kNoteCut;
                continue;
            }
            if (!info.sustained) {
                cellAt(end, channel).note = kNoteCut;
                continue;
            }
            // A sustained note dies away over the rows after it, up to two, as in a room.
            const int release = std::min(2, next - end);
            for (int r = end; r < end + release; ++r) {
                cellAt(r, channel).command = CmdVolumeSlide;
                cellAt(r, channel).info = slideFor(vol, release);
            }
            if (end + release < next) cellAt(end + release, channel).note = kNoteCut;
        }
    }

    const int patterns = song.rows / patternRows;
    std::vector<std::vector<uint8_t>> packed;
    for (int p = 0; p < patterns; ++p) {
        S3mPattern pattern;
        for (int r = 0; r < patternRows; ++r) {
            for (int c = 0; c < m.channels; ++c) {
                pattern.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    cellAt(p * patternRows + r, c);
            }
        }
        if (p == 0) {
            // Only the first pattern sets speed and tempo, on its first row.
            PlaceCommand(pattern, 0, m.channels, CmdSpeed, m.speed);
            PlaceCommand(pattern, 0, m.channels, CmdTempo, m.tempo);
        }
        // The jump argument counts order entries. Every pass pattern gets one order entry, even
        // when its data is shared, so the loop target is unaffected. Shorter patterns end with a
        // break on their last row.
        if (p == patterns - 1 && song.loopRow > 0) {
            PlaceCommand(pattern, patternRows - 1, m.channels, CmdJump,
                         static_cast<uint8_t>(song.loopRow / patternRows));
        } else if (patternRows < kS3mRows) {
            PlaceCommand(pattern, patternRows - 1, m.channels, CmdBreak, 0);
        }
        // Patterns that repeat are stored once.
        const std::vector<uint8_t> bytes = PackPattern(pattern, m.channels);
        // Patterns are compared by their packed bytes, so identical patterns share one stored copy
        // and one index.
        const auto same = std::find(packed.begin(), packed.end(), bytes);
        if (same != packed.end()) {
            m.orders.push_back(static_cast<uint8_t>(same - packed.begin()));
        } else {
            m.orders.push_back(static_cast<uint8_t>(packed.size()));
            packed.push_back(bytes);
            m.patterns.push_back(pattern);
        }
    }
    return m;
}

// A tick lasts 2.5 / tempo seconds: 256 rows at speed 6 and tempo 125 take 256 * 6 * 2.5 / 125 =
// 30.72 s.
double SongSeconds(const Song& song) { return song.rows * song.speed * 2.5 / song.tempo; }

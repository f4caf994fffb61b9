/*
 * Serialises an S3mModule into the bytes of a ScreamTracker 3 module. WriteS3m first validates
 * every count, range and cell, throwing std::invalid_argument with a short reason. It then lays
 * out a 0x60-byte header, the order list, instrument and pattern parapointers and an optional pan
 * table, followed by 16-byte-aligned instrument headers, packed patterns and unsigned 16-bit
 * sample data. Pointer slots are reserved as zeros and filled in once the offset of each target is
 * known.
 */
#include "S3m.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Little-endian, into bytes that must already exist; only the low 16 bits of v are kept.
void Put16(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Copies at most room - 1 bytes into an area that must already be zero; room must be at least 1.
void PutText(std::vector<uint8_t>& out, std::size_t at, const std::string& text, std::size_t room) {
    // Always leaves a terminating zero.
    const std::size_t n = std::min(text.size(), room - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n),
              out.begin() + static_cast<std::ptrdiff_t>(at));
}

// Zero padding, so the next block starts on a 16-byte paragraph, the unit that parapointers count.
void AlignTo16(std::vector<uint8_t>& out) {
    while (out.size() % 16 != 0) out.push_back(0);
}

void Check(bool ok, const char* what) {
    if (!ok) throw std::invalid_argument(what);
}

constexpr std::size_t kHeaderSize = 0x60;
// The size reserved for each instrument header before its sample data is placed.
constexpr std::size_t kInstrumentSize = 0x50;
// Pattern and instrument parapointers are 16-bit counts of 16-byte paragraphs.
constexpr std::size_t kParapointerReach = 0x10000 * 16;

}  // namespace

// MIDI 69 has octave 69 / 12 - 1 = 4 and semitone 9, giving byte 0x49. Only notes 12 to 107 are
// accepted: 12 gives 0x00, 107 gives 0x7B, and 108 would be octave 8.
uint8_t S3mNote(int midiNote) {
    // MIDI 60 is middle C, ST3's C-4.
    const int octave = midiNote / 12 - 1;
    const int semitone = midiNote % 12;
    if (midiNote < 12 || octave > 7) throw std::invalid_argument("note outside C-0..B-7");
    return static_cast<uint8_t>((octave << 4) | semitone);
}

// The inverse of S3mNote: 0x49 gives (4 + 1) * 12 + 9 = 69; bytes from kNoteCut up return -1.
int MidiOfS3mNote(uint8_t note) {
    if (note >= kNoteCut) return -1;
    return ((note >> 4) + 1) * 12 + (note & 15);
}

// Each non-empty cell becomes a flag byte, with the channel in its low bits plus 0x20 for note and
// instrument, 0x40 for volume and 0x80 for command and info. Only the flagged fields follow it,
// and a zero byte ends each row. Empty cells, and channels from `channels` up, are not written.
std::vector<uint8_t> PackPattern(const S3mPattern& pattern, int channels) {
    // Two placeholder bytes for the length word, filled in once the size is known.
    std::vector<uint8_t> out(2, 0);
    for (const auto& row : pattern.rows) {
        for (int c = 0; c < channels; ++c) {
            const S3mCell& cell = row[static_cast<std::size_t>(c)];
            if (cell.Empty()) continue;
            uint8_t what = static_cast<uint8_t>(c);
            // Note and instrument travel as a pair, so a cell with only an instrument still writes
            // its note byte.
            const bool noteOrInstrument = cell.note != kNoNote || cell.instrument != 0;
            if (noteOrInstrument) what |= 0x20;
            if (cell.volume != kNoVolume) what |= 0x40;
            if (cell.command != CmdNone) what |= 0x80;
            out.push_back(what);
            if (noteOrInstrument) {
                out.push_back(cell.note);
                out.push_back(cell.instrument);
            }
            if (cell.volume != kNoVolume) out.push_back(cell.volume);
            if (cell.command != CmdNone) {
                out.push_back(cell.command);
                out.push_back(cell.info);
            }
        }
        out.push_back(0);  // end of row
    }
    // The length word counts itself, as ST3 writes it.
    Put16(out, 0, static_cast<uint32_t>(out.size()));
    return out;
}

std::vector<uint8_t> WriteS3m(const S3mModule& m) {
    Check(m.channels >= 1 && m.channels <= kS3mMaxChannels, "channel count");
    Check(!m.samples.empty() && m.samples.size() <= 99, "instrument count");
    Check(!m.patterns.empty() && m.patterns.size() <= 100, "pattern count");
    Check(!m.orders.empty() && m.orders.size() <= 254, "order count");
    Check(m.globalVolume <= 64, "global volume");
    Check(m.speed >= 1 && m.tempo >= 33, "speed or tempo");
    Check(m.masterVolume >= 16 && m.masterVolume <= 127, "master volume");
    Check(m.pans.empty() || m.pans.size() == static_cast<std::size_t>(m.channels), "pan count");
    for (uint8_t pan : m.pans) Check(pan <= 15, "pan");
    // Every order must name an existing pattern; the 255 end marker is added only after these
    // checks.
    for (uint8_t order : m.orders) Check(order < m.patterns.size(), "order names no pattern");
    for (const S3mSample& s : m.samples) {
        Check(!s.pcm.empty(), "empty sample");
        Check(s.volume <= 64, "sample volume");
        Check(!s.looped || (s.loopStart < s.loopEnd && s.loopEnd <= s.pcm.size()), "sample loop");
        Check(s.c2spd > 0 && s.c2spd < 0x10000 * 4, "sample rate");
    }
    for (const S3mPattern& p : m.patterns) {
        for (const auto& row : p.rows) {
            // All 32 cells of each row are checked, so a note on a channel at or past m.channels
            // is refused rather than silently left out by PackPattern.
            for (int c = 0; c < kS3mMaxChannels; ++c) {
                const S3mCell& cell = row[static_cast<std::size_t>(c)];
                if (cell.Empty()) continue;
                Check(c < m.channels, "note on an unused channel");
                Check(cell.note == kNoNote || cell.note == kNoteCut ||
                          ((cell.note & 15) < 12 && (cell.note >> 4) <= 7),
                      "note byte");
                // Instrument numbers count from 1, with 0 meaning none, so the sample count itself
                // is a valid number.
                Check(cell.instrument <= m.samples.size(), "instrument number");
                Check(cell.volume == kNoVolume || cell.volume <= 64, "cell volume");
                Check(cell.command <= 26, "command letter");
            }
        }
    }

    // ST3 keeps an even number of orders; 255 pads and ends the list.
    std::vector<uint8_t> orders = m.orders;
    orders.push_back(255);
    // Three orders plus the 255 make four, already even; four orders make five and then get a
    // second 255.
    if (orders.size() % 2) orders.push_back(255);

    // Starts zeroed, so that unused fields and text padding read as 0.
    std::vector<uint8_t> out(kHeaderSize, 0);
    PutText(out, 0, m.title, 28);
    out[0x1C] = 0x1A;
    out[0x1D] = 16;  // ScreamTracker 3 module
    // The count written includes the 255 padding.
    Put16(out, 0x20, static_cast<uint32_t>(orders.size()));
    Put16(out, 0x22, static_cast<uint32_t>(m.samples.size()));
    Put16(out, 0x24, static_cast<uint32_t>(m.patterns.size()));
    Put16(out, 0x26, 0);
    Put16(out, 0x28, 0x1320);  // made as by ST 3.20
    Put16(out, 0x2A, 2);       // unsigned sample data
    out[0x2C] = 'S';
    out[0x2D] = 'C';
    out[0x2E] = 'R';
    out[0x2F] = 'M';
    out[0x30] = m.globalVolume;
    out[0x31] = m.speed;
    out[0x32] = m.tempo;
    // Bit 7 asks for stereo; the low seven bits carry the master volume, checked above to lie
    // within 16-127.
    out[0x33] = static_cast<uint8_t>(0x80 | m.masterVolume);  // stereo
    out[0x34] = 0;
    out[0x35] = m.pans.empty() ? 0 : 252;  // 252: a pan table follows the pointers
    // Channel settings 0-7 are L1-L8 and 8-15 R1-R8, 255 an unused channel. Even channels go
    // left and odd ones right, so that a player that ignores the pan table still spreads them.
    for (int c = 0; c < 32; ++c) out[0x40 + static_cast<std::size_t>(c)] = 255;
    for (int c = 0; c < m.channels; ++c) {
        // Channel 0 gets 0 (L1), 1 gets 8 (R1), 2 gets 1 (L2) and 5 gets 10 (R3).
        out[0x40 + static_cast<std::size_t>(c)] = static_cast<uint8_t>((c % 2) * 8 + c / 2);
    }

    out.insert(out.end(), orders.begin(), orders.end());
    // The instrument and pattern parapointer slots are reserved as zeros and filled in as each
    // block is placed.
    const std::size_t instrumentPointers = out.size();
    out.resize(out.size() + 2 * m.samples.size(), 0);
    const std::size_t patternPointers = out.size();
    out.resize(out.size() + 2 * m.patterns.size(), 0);
    if (!m.pans.empty()) {
        for (int c = 0; c < 32; ++c) {
            // Bit 5 marks a pan that is set.
            const bool used = c < m.channels;
            // All 32 pan bytes are written; unused channels get 0, without bit 5, so their pan is
            // not set.
            out.push_back(used ? static_cast<uint8_t>(0x20 | m.pans[static_cast<std::size_t>(c)])
                               : 0);
        }
    }

    // Instrument headers first, then patterns, so their 16-bit parapointers reach them; the
    // sample data, addressed by 24-bit pointers, goes last.
    std::vector<std::size_t> instrumentAt;
    for (std::size_t i = 0; i < m.samples.size(); ++i) {
        AlignTo16(out);
        // Kept so that the sample pass below can fill in this header once its data has an offset.
        instrumentAt.push_back(out.size());
        // The offset divided by 16, which is exact because of the alignment just above.
        Put16(out, instrumentPointers + 2 * i, static_cast<uint32_t>(out.size() / 16));
        out.resize(out.size() + kInstrumentSize, 0);
    }
    for (std::size_t i = 0; i < m.patterns.size(); ++i) {
        AlignTo16(out);
        // Checked before writing: a 16-bit parapointer addresses only the first 0x10000
        // paragraphs, 1 MiB.
        Check(out.size() < kParapointerReach, "patterns beyond the reach of their pointers");
        Put16(out, patternPointers + 2 * i, static_cast<uint32_t>(out.size() / 16));
        const std::vector<uint8_t> packed = PackPattern(m.patterns[i], m.channels);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    for (std::size_t i = 0; i < m.samples.size(); ++i) {
        const S3mSample& s = m.samples[i];
        AlignTo16(out);
        const std::size_t dataAt = out.size();
        // The pointer has 24 bits, but libxmp reads only its low 16: every sample must start
        // within the first megabyte of the file.
        Check(dataAt / 16 < 0x10000, "sample data beyond the reach of its pointer");
        for (int16_t v : s.pcm) {
            // Signed to unsigned 16-bit, matching the sample format word written in the header:
            // -32768 becomes 0 and 0 becomes 32768, written low byte first.
            const uint16_t u = static_cast<uint16_t>(static_cast<int32_t>(v) + 32768);
            out.push_back(static_cast<uint8_t>(u));
            out.push_back(static_cast<uint8_t>(u >> 8));
        }
        const std::size_t h = instrumentAt[i];
        out[h] = 1;  // a sampled instrument
        // Only the first 8 characters of the name go into the file name field, with spaces turned
        // into underscores.
        std::string dosName = s.name.substr(0, 8);
        for (char& ch : dosName) {
            if (ch == ' ') ch = '_';
        }
        PutText(out, h + 0x01, dosName, 13);
        const uint32_t paragraph = static_cast<uint32_t>(dataAt / 16);
        // The 24-bit paragraph pointer is split, with its high byte at 0x0D and its low word at
        // 0x0E: data at byte 0x12340 is paragraph 0x1234, written as 0x00 and 0x1234.
        out[h + 0x0D] = static_cast<uint8_t>(paragraph >> 16);
        Put16(out, h + 0x0E, paragraph & 0xFFFF);
        // Lengths and loop points count sample frames, also for 16-bit data.
        Put32(out, h + 0x10, static_cast<uint32_t>(s.pcm.size()));
        Put32(out, h + 0x14, s.looped ? s.loopStart : 0);
        Put32(out, h + 0x18, s.looped ? s.loopEnd : 0);
        out[h + 0x1C] = s.volume;
        out[h + 0x1E] = 0;                                             // not packed
        // Flag bit 0 turns the loop on; the loop points written above are zero when it is off.
        out[h + 0x1F] = static_cast<uint8_t>((s.looped ? 1 : 0) | 4);  // 16-bit
        // The playback rate of the sample at C-4, checked above to be positive and to fit the
        // range allowed.
        Put32(out, h + 0x20, s.c2spd);
        PutText(out, h + 0x30, s.name, 28);
        out[h + 0x4C] = 'S';
        out[h + 0x4D] = 'C';
        out[h + 0x4E] = 'R';
        out[h + 0x4F] = 'S';
    }
    // Pads the file to a whole number of 16-byte paragraphs.
    AlignTo16(out);
    return out;
}

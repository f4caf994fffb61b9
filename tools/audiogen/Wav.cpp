/*
 * Encodes and decodes 16-bit PCM as RIFF/WAVE bytes, and writes output files so that one made
 * again unchanged is only touched. EncodeWav writes a fixed 44-byte header followed by the
 * samples. DecodeWav walks the chunks, needs a 16-bit PCM fmt chunk before the data, and stops at
 * the first data chunk. WriteIfChanged compares the bytes with the file on disk, then writes
 * through a temporary file and a rename.
 */
#include "Wav.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Fields are little-endian, low byte first, as every RIFF field is stored. Only the low 16 bits of
// v are written.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// p[3] is widened before the 24-bit shift, so a high byte of 0x80 or more does not shift into an
// int's sign bit.
uint32_t Get32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Pcm16& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    // The header is 44 bytes: 12 for RIFF/WAVE, 24 for the fmt chunk and 8 for the data chunk's
    // header.
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: 4 for WAVE, 24 for fmt, 8 for the data
    // header, then the samples.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint32_t>(pcm.channels));
    Put32(out, static_cast<uint32_t>(pcm.rate));
    // Byte rate and block align assume two bytes a sample. For example, 44100 Hz stereo gives
    // 176400 and 4.
    Put32(out, static_cast<uint32_t>(pcm.rate * pcm.channels * 2));
    Put16(out, static_cast<uint32_t>(pcm.channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    // The cast to uint16_t keeps the two's-complement bits, so -1 is written as the bytes FF FF.
    for (int16_t s : pcm.samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm16& pcm, std::string& error) {
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::size_t at = 12;
    // Each chunk is an 8-byte header, an id and a length, followed by its body.
    while (at + 8 <= size) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t length = Get32(chunk + 4);
        // The check is written as a subtraction so a huge length cannot wrap at + 8 + length. The
        // loop condition keeps size - at - 8 from going below zero.
        if (length > size - at - 8) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Format tag 1 means PCM. Bits per sample sit at offset 14 of the fmt body.
            if (length < 16 || Get16(body) != 1 || Get16(body + 14) != 16) {
                error = "not 16-bit PCM";
                return false;
            }
            pcm.channels = static_cast<int>(Get16(body + 2));
            pcm.rate = static_cast<int>(Get32(body + 4));
            if (pcm.channels < 1 || pcm.channels > 8 || pcm.rate < 1) {
                error = "implausible format";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data before format";
                return false;
            }
            // The data holds length / 2 samples, and an odd trailing byte is dropped. The first
            // data chunk ends the walk.
            pcm.samples.resize(length / 2);
            for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
                pcm.samples[i] = static_cast<int16_t>(Get16(body + 2 * i));
            }
            return true;
        }
        // A chunk of odd length is followed by one pad byte.
        at += 8 + length + (length & 1);
    }
    error = "no data chunk";
    return false;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    // Only a failed open returns false. An empty file gives empty bytes and true.
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> old;
    if (ReadWholeFile(path, old) && old == bytes) {
        // Made again, the same: it only gets the time of its making, for the build's sake.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
        // false means nothing was written.
        return false;
    }
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // Written beside the target and renamed, so a build stopped half-way leaves no torn file.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The inner block closes the stream before the rename.
        if (!out) throw std::runtime_error("cannot write " + temp);
    }
    // This replaces any existing file at path. The filesystem calls here and above throw on
    // failure.
    std::filesystem::rename(temp, path);
    return true;
}

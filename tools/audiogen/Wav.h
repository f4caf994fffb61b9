#pragma once
// 16-bit PCM wave files and the file helpers every generator step shares.
#include <cstdint>
#include <string>
#include <vector>

struct Pcm16 {
    int rate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved when stereo
};

// The bytes of a canonical RIFF/WAVE file: a "fmt " chunk (PCM, 16 bits) and a "data" chunk.
std::vector<uint8_t> EncodeWav(const Pcm16& pcm);
// Reads a PCM 16-bit file written by EncodeWav or any plain writer; skips chunks it does not
// know. False (and `error`) on anything else.
bool DecodeWav(const std::vector<uint8_t>& bytes, Pcm16& pcm, std::string& error);

// Writes `bytes` to `path` through a temporary file, unless the file already holds exactly
// them; then it is only touched, so the build sees it as made. Makes missing directories.
// True when the bytes changed.
bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes);
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

#pragma once
// What a listener's meter says about a song or a sound: loudness after ITU-R BS.1770 (the
// K-weighted, gated integrated loudness, momentary and short-term loudness, the loudness range
// of EBU Tech 3342 and the 4x oversampled true peak), where the energy sits in the spectrum,
// how alike the left and right channels are, and how deep the level dips around a loop point.
#include <cstdint>
#include <string>
#include <vector>

#include "Wav.h"

struct Stereo {
    int rate = 44100;
    std::vector<float> left, right;  // -1..1
    double Seconds() const { return static_cast<double>(left.size()) / rate; }
};

// A mono sound goes to both channels at full level, as SDL's mixer plays it.
Stereo ToStereo(const Pcm16& pcm);
// 16-bit PCM or 32-bit float wave files (what `openmpt123 --render` writes by default).
bool DecodeAnyWav(const std::vector<uint8_t>& bytes, Stereo& out, std::string& error);

constexpr double kSilenceLufs = -200;

double IntegratedLufs(const Stereo& s);
// The loudest 400 ms (updated every 10 ms); a sound shorter than that counts as padded with
// silence.
double MaxMomentaryLufs(const Stereo& s);
// The spread of the 3-second short-term loudness, 10th to 95th percentile, after the
// absolute (-70 LUFS) and relative (-20 LU) gates.
double LoudnessRangeLu(const Stereo& s);
// dB of full scale, from four times oversampling.
double TruePeakDb(const Stereo& s);
// Pearson correlation of the two channels (1: mono, 0: unrelated).
double Correlation(const Stereo& s);

// The long-term average spectrum of both channels (Hann windows of 8192 samples, half
// overlapping).
struct Spectrum {
    double binHz = 0;
    std::vector<double> power;      // per bin
    std::vector<double> magnitude;  // per bin
    // The energy in [low, high) Hz, in the spectrum's own units.
    double Energy(double low, double high) const;
    // The share of the energy from 20 Hz up that lies in [low, high) Hz, 0-1.
    double Share(double low, double high) const;
    // The centre of gravity of the energy from 20 Hz up, in Hz.
    double CentroidHz() const;
};
Spectrum LongTermSpectrum(const Stereo& s);

// The level in 20 ms windows (every 5 ms), in dB of full scale, both channels together.
std::vector<double> LevelEnvelopeDb(const Stereo& s);
struct LoopDip {
    double median = kSilenceLufs;  // the median window level
    double atLoop = 0;     // the deepest window within 0.3 s of the loop point, dB from the median
    double elsewhere = 0;  // the deepest window elsewhere after the first second, likewise
};
// `loopAt` seconds into `s` the song goes back to its loop start.
LoopDip MeasureLoopDip(const Stereo& s, double loopAt);

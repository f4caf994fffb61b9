#pragma once
// Building blocks for the synthesised sounds: a seeded noise source, band-limited oscillators,
// filters, envelopes and the finishing steps (DC removal, fades, loudness and peak control).
#include <cstdint>
#include <vector>

#include "Wav.h"

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;

// Deterministic noise, so that every build writes the same bytes.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t Next();
    double Unit();    // [0, 1)
    double Signed();  // [-1, 1)

private:
    uint64_t state_;
};

double MidiHz(double midi);
int SecondsToSamples(double seconds);

// A phase accumulator whose saw and square outputs are smoothed at each wrap (polyBLEP), so
// that sweeping oscillators do not alias into harsh whistles.
class Oscillator {
public:
    explicit Oscillator(double phase = 0) : phase_(phase) {}
    // Advances by one sample at `hz` and returns the phase before the step, in cycles.
    double Step(double hz);
    double Sine(double hz);
    double Triangle(double hz);
    double Saw(double hz);
    double Square(double hz, double duty = 0.5);

private:
    double phase_;
};

// RBJ biquads.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);
    static Biquad Peak(double hz, double q, double gainDb);
    static Biquad HighShelf(double hz, double gainDb);
    float Process(float x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A state-variable filter that can change its cutoff every sample (sweeps, wah, whoosh).
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out Process(float x, double hz, double q);

private:
    double low_ = 0, band_ = 0;
};

// Exponential decay to about -60 dB after `seconds`.
double Decay(double t, double seconds);
// 0 to 1 over `attack`, then 1; a raised-cosine edge, free of clicks.
double Rise(double t, double attack);
// Linear interpolation between breakpoints (time, value), held at both ends.
double Curve(double t, std::initializer_list<std::pair<double, double>> points);

// The tail of a small hall: parallel damped combs into series all-passes (after Schroeder and
// Moorer), `seconds` to -60 dB, for a signal at `rate`. Returns only the reverberation, as
// long as the input and `seconds` more; `damping` (0-1) darkens it as it dies away.
Signal Reverberation(const Signal& in, double rate, double seconds, double damping);

void RemoveDc(Signal& s);
// Raised-cosine fades at the ends; the last sample is exactly zero.
void FadeEdges(Signal& s, double fadeIn, double fadeOut);
float Peak(const Signal& s);

// The loudness of the loudest 100 ms of a sound, K-weighted as loudness meters do, in dB of
// full scale (a full-scale 1 kHz sine reads about -3).
double MomentaryLoudnessDb(const Signal& s);
// Keeps the peaks of a sound at 44.1 kHz under `ceilingDb` with a smooth look-ahead limiter
// (2 ms ahead, 60 ms release), so that it never clicks. Returns the most gain reduction (dB).
double LimitPeaks(Signal& s, double ceilingDb);

// Holds the peaks of a sound at most `crestDb` over the level of its loudest 50 ms, with a
// smooth gain (2 ms look-ahead, 40 ms release), for a signal at `rate`. A struck sound keeps
// its attack but no longer towers over its body, so that a mix of many can be loud without
// clipping.
void LimitCrest(Signal& s, double rate, double crestDb);

Pcm16 ToPcm16(const Signal& s, int rate = kRate);

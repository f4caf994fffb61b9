/*
 * Supplies the signal primitives the effect recipes are built from: a xorshift noise source,
 * oscillators sharing one phase accumulator with smoothed jumps, normalised biquads and a
 * per-sample-tunable state-variable filter, envelope shapes, a comb-and-all-pass reverberation,
 * and the finishing passes. Each filter and oscillator keeps state between calls, so one object
 * must be fed one stream in order, a sample per call. The finishing steps work in place on a whole
 * Signal; both limiters share one look-ahead gain routine, and ToPcm16 comes last.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

// Three shift-xors advance the state; the returned value is a multiplied copy, so the state
// carried to the next call stays unmultiplied.
uint64_t Rng::Next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
}

// Keeps the top 53 bits, which a double holds exactly, and scales them into [0, 1).
double Rng::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::Signed() { return Unit() * 2 - 1; }

// 440 Hz at note 69, doubling each 12 notes: 81 gives 880 Hz.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Rounds to the nearest sample at kRate: 0.02 s gives 882.
int SecondsToSamples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

namespace {

// The polyBLEP residual for a discontinuity at phase 0 with step `dt`.
double Blep(double t, double dt) {
    // Within dt after the wrap, u = t/dt runs 0 to 1 and the residual -(1-u)^2 climbs from -1 to
    // 0; within dt before it, u runs -1 to 0 and (u+1)^2 climbs from 0 to +1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

double Oscillator::Step(double hz) {
    const double before = phase_;
    phase_ += hz / kRate;
    // Wraps into [0, 1), negative hz included: 0.98 + 0.05 becomes 0.03.
    phase_ -= std::floor(phase_);
    return before;
}

double Oscillator::Sine(double hz) { return std::sin(2 * kPi * Step(hz)); }

double Oscillator::Triangle(double hz) {
    const double p = Step(hz);
    // p = 0 gives -1, 0.25 gives 0, 0.5 gives +1, falling back to -1 at 1.
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

double Oscillator::Saw(double hz) {
    // Capping dt at 0.5 keeps the residuals before and after a wrap from overlapping near or above
    // half the rate.
    const double dt = std::min(0.5, std::abs(hz) / kRate);
    const double p = Step(hz);
    // The naive saw jumps from +1 to -1 at the wrap; Blep nears +1 just before and -1 just after,
    // so both sides meet near 0.
    return 2 * p - 1 - Blep(p, dt);
}

double Oscillator::Square(double hz, double duty) {
    const double dt = std::min(0.5, std::abs(hz) / kRate);
    const double p = Step(hz);
    double v = p < duty ? 1 : -1;
    // Two edges: rising at p = 0, corrected by adding the residual, and falling at p = duty,
    // corrected by subtracting it at q, the phase measured from duty.
    v += Blep(p, dt);
    double q = p - duty;
    q -= std::floor(q);
    v -= Blep(q, dt);
    return v;
}

namespace {

struct Coefficients {
    double b0, b1, b2, a0, a1, a2;
};

}  // namespace

// Dividing by a0 lets Process omit it; each factory returns the filter built here.
#define SM_BIQUAD(c)         \
    Biquad f;                \
    f.b0_ = (c).b0 / (c).a0; \
    f.b1_ = (c).b1 / (c).a0; \
    f.b2_ = (c).b2 / (c).a0; \
    f.a1_ = (c).a1 / (c).a0; \
    f.a2_ = (c).a2 / (c).a0; \
    return f

Biquad Biquad::LowPass(double hz, double q) {
    // Clamps the design frequency to 19845 Hz at 44100, keeping w under pi.
    const double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const Coefficients k{(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    SM_BIQUAD(k);
}

Biquad Biquad::HighPass(double hz, double q) {
    const double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const Coefficients k{(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    SM_BIQUAD(k);
}

Biquad Biquad::BandPass(double hz, double q) {
    // Unit gain at the centre.
    const double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const Coefficients k{alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
    SM_BIQUAD(k);
}

Biquad Biquad::Peak(double hz, double q, double gainDb) {
    // a is the square root of the linear gain: the centre gain a*a at +6 dB is about 2.
    const double a = std::pow(10.0, gainDb / 40);
    const double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const Coefficients k{1 + alpha * a, -2 * c, 1 - alpha * a,
                         1 + alpha / a, -2 * c, 1 - alpha / a};
    SM_BIQUAD(k);
}

Biquad Biquad::HighShelf(double hz, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40);
    const double w = 2 * kPi * hz / kRate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0);
    const double r = 2 * std::sqrt(a) * alpha;
    const Coefficients k{a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c),
                         a * ((a + 1) + (a - 1) * c - r), (a + 1) - (a - 1) * c + r,
                         2 * ((a - 1) - (a + 1) * c),     (a + 1) - (a - 1) * c - r};
    SM_BIQUAD(k);
}

#undef SM_BIQUAD

float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Svf::Out Svf::Process(float x, double hz, double q) {
    // Chamberlin's form, run twice per sample for stability at high cutoffs.
    const double f = 2 * std::sin(kPi * std::min(hz, kRate * 0.2) / (2 * kRate));
    // q under 0.5 counts as 0.5, so damping never exceeds 2.
    const double damping = 1 / std::max(0.5, q);
    double high = 0;
    for (int i = 0; i < 2; ++i) {
        low_ += f * band_;
        high = x - low_ - damping * band_;
        band_ += f * high;
    }
    // All three outputs come from the second pass over the same x.
    return {static_cast<float>(low_), static_cast<float>(band_), static_cast<float>(high)};
}

// Negative t gives 0, so a decay can start late; at t = seconds/2 the value is about 0.032.
double Decay(double t, double seconds) { return t < 0 ? 0 : std::exp(-6.9 * t / seconds); }

double Rise(double t, double attack) {
    if (t <= 0) return 0;
    if (t >= attack) return 1;
    // Half at t = attack/2.
    return 0.5 - 0.5 * std::cos(kPi * t / attack);
}

double Curve(double t, std::initializer_list<std::pair<double, double>> points) {
    const auto* p = points.begin();
    if (t <= p->first) return p->second;
    for (const auto* q = p + 1; q != points.end(); ++p, ++q) {
        if (t <= q->first) {
            const double span = q->first - p->first;
            // Equal times give u = 1, a step to the later value. {{0,1},{0.1,1},{0.42,0}} at 0.26
            // gives u = 0.5, value 0.5.
            const double u = span > 0 ? (t - p->first) / span : 1;
            return p->second + (q->second - p->second) * u;
        }
    }
    return (points.end() - 1)->second;
}

Signal Reverberation(const Signal& in, double rate, double seconds, double damping) {
    // Tail of seconds*rate samples past the input.
    const std::size_t frames = in.size() + static_cast<std::size_t>(seconds * rate);
    Signal out(frames, 0.0f);
    // Comb lengths with no common factor, so their echoes do not pile up into a pitch.
    const double combMs[] = {29.7, 37.1, 41.1, 43.7, 31.3, 34.9};
    for (double ms : combMs) {
        const std::size_t delay =
            std::max<std::size_t>(1, static_cast<std::size_t>(ms * rate / 1000));
        // Round trips over `seconds` multiply to 10^-3: 29.7 ms with 1.5 s gives about 0.872.
        const double feedback = std::pow(10.0, -3 * (ms / 1000) / seconds);
        std::vector<double> line(delay, 0.0);
        double low = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            // line is a circular buffer; line[at] was written delay samples ago.
            const std::size_t at = i % delay;
            const double delayed = line[at];
            // One-pole low-pass in the loop: damping 0 passes each echo unchanged, values near 1
            // strip more highs per trip.
            low = delayed * (1 - damping) + low * damping;
            const double x = i < in.size() ? in[i] : 0.0;
            line[at] = x + feedback * low;
            // Six combs summed with weight 1/6.
            out[i] += static_cast<float>(delayed / 6);
        }
    }
    // Two all-passes in series, gain 0.7, rewrite out in place to smear the comb echoes.
    for (double ms : {5.0, 1.7}) {
        const std::size_t delay =
            std::max<std::size_t>(1, static_cast<std::size_t>(ms * rate / 1000));
        std::vector<double> line(delay, 0.0);
        for (std::size_t i = 0; i < frames; ++i) {
            const std::size_t at = i % delay;
            const double delayed = line[at];
            const double x = out[i];
            line[at] = x + 0.7 * delayed;
            out[i] = static_cast<float>(delayed - 0.7 * x);
        }
    }
    return out;
}

void RemoveDc(Signal& s) {
    // A gentle high-pass at 20 Hz keeps offsets out without thinning the sound.
    Biquad hp = Biquad::HighPass(20);
    for (float& v : s) v = hp.Process(v);
}

void FadeEdges(Signal& s, double fadeIn, double fadeOut) {
    // Both lengths are capped at the signal's; where fades overlap a sample takes both gains.
    const int in = std::min<int>(SecondsToSamples(fadeIn), static_cast<int>(s.size()));
    const int out = std::min<int>(SecondsToSamples(fadeOut), static_cast<int>(s.size()));
    // Rise(0, in) is 0, so the first sample becomes zero.
    for (int i = 0; i < in; ++i) s[static_cast<std::size_t>(i)] *= static_cast<float>(Rise(i, in));
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < out; ++i) {
        // i = 0 is the last sample, which ends at silence.
        s[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(Rise(i, out));
    }
}

float Peak(const Signal& s) {
    float peak = 0;
    // An empty signal gives 0.
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

double MomentaryLoudnessDb(const Signal& s) {
    // K-weighting: a high shelf of +4 dB from about 1.7 kHz and a high-pass at 38 Hz.
    Biquad shelf = Biquad::HighShelf(1680, 4);
    Biquad hp = Biquad::HighPass(38, 0.5);
    std::vector<double> power(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double v = hp.Process(shelf.Process(s[i]));
        power[i] = v * v;
    }
    // 100 ms windows of 4410 samples, stepped every 441.
    const std::size_t window = static_cast<std::size_t>(kRate / 10);
    const std::size_t hop = static_cast<std::size_t>(kRate / 100);
    double best = 0;
    // start == 0 forces one window even for a sound shorter than it; after that only full windows
    // count.
    for (std::size_t start = 0; start == 0 || start + window <= s.size(); start += hop) {
        double sum = 0;
        const std::size_t end = std::min(s.size(), start + window);
        for (std::size_t i = start; i < end; ++i) sum += power[i];
        // A sound shorter than the window counts as if padded with silence.
        best = std::max(best, sum / static_cast<double>(window));
        if (end == s.size()) break;
    }
    // Silence or an empty signal reads -200 instead of the log of zero.
    return best > 0 ? 10 * std::log10(best) : -200;
}

namespace {

// Applies the gain that holds every sample's magnitude under `ceiling`: each reduction starts
// `look` samples early and lets go with a time constant of `release` samples. Returns the
// smallest gain applied.
double HoldUnder(Signal& s, double ceiling, std::size_t look, double release) {
    const std::size_t n = s.size();
    std::vector<double> g(n, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::abs(s[i]);
        if (a <= ceiling) continue;
        // Sample 1.0 under ceiling 0.5 needs 0.5.
        const double need = ceiling / a;
        const std::size_t from = i >= look ? i - look : 0;
        for (std::size_t j = from; j <= i; ++j) {
            // The ramp eases back toward 1 over look samples: with look 88, sample i-88 gets 0.5 +
            // 0.5*88/89, about 0.994; min keeps the deepest demand where neighbouring peaks
            // overlap.
            const double ramp = static_cast<double>(i - j) / static_cast<double>(look + 1);
            g[j] = std::min(g[j], need + (1 - need) * ramp);
        }
    }
    const double k = std::exp(-1.0 / release);
    double current = 1, most = 1;
    for (std::size_t i = 0; i < n; ++i) {
        // Drops to a lower target at once, following the look-ahead ramp exactly, and recovers
        // with the one-pole constant k.
        current = g[i] < current ? g[i] : g[i] - (g[i] - current) * k;
        s[i] = static_cast<float>(s[i] * current);
        most = std::min(most, current);
    }
    return most;
}

}  // namespace

double LimitPeaks(Signal& s, double ceilingDb) {
    // Two passes, since the smoothed gain lets a little through at the sharpest peaks.
    double most = 1;
    for (int pass = 0; pass < 2; ++pass) {
        // 88 samples ahead, 2646-sample release.
        most = std::min(most, HoldUnder(s, std::pow(10.0, ceilingDb / 20),
                                        static_cast<std::size_t>(kRate * 0.002), kRate * 0.06));
    }
    // Positive dB: a smallest gain of 0.5 reads about 6.02.
    return -20 * std::log10(most);
}

void LimitCrest(Signal& s, double rate, double crestDb) {
    // 2205 samples at 44100, at least 1.
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(rate * 0.05));
    double sum = 0, loudest = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        // Running sum of squares over the last window; early sums cover fewer samples but are
        // still divided by the whole window.
        if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
        loudest = std::max(loudest, sum);
    }
    const double rms = std::sqrt(std::max(0.0, loudest) / static_cast<double>(window));
    // A silent signal is left unchanged.
    if (rms <= 0) return;
    // Twice, since the smoothed gain lets a little through at the sharpest peaks.
    for (int pass = 0; pass < 2; ++pass) {
        // Ceiling is rms raised by crestDb: 12 dB over rms 0.1 is about 0.398.
        HoldUnder(s, rms * std::pow(10.0, crestDb / 20), static_cast<std::size_t>(rate * 0.002),
                  rate * 0.04);
    }
}

Pcm16 ToPcm16(const Signal& s, int rate) {
    Pcm16 pcm;
    pcm.rate = rate;
    pcm.channels = 1;
    pcm.samples.reserve(s.size());
    for (float v : s) {
        // Clamping first makes overs saturate: 1.0 gives 32767, -1.0 gives -32767, 0.5 gives
        // 16384.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        pcm.samples.push_back(static_cast<int16_t>(q));
    }
    return pcm;
}

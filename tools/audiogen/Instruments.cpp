/*
 * Synthesises the instrument samples of the game's music as S3M samples. Tuned instruments are
 * sums of sine partials (RenderPartials) with band-passed noise (AddNoise) and sometimes a
 * reverberant tail (AddRoom). They either decay to silence or hold a loop of whole fundamental
 * cycles, while drums are built at 44.1 kHz from gliding sines, square-wave clusters, filtered
 * noise and short sine sets. MakeTake picks the recipe for each instrument and ends in Finish or
 * Drum, which scale the peak to 0.95 and convert to 16-bit. MakeInstrument sets the thread-local
 * take that moves phases and noise seeds, and tunes each take a few cents up; InstrumentSample and
 * InstrumentGain cache their results.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "Dsp.h"
#include "Player.h"

namespace {

// The take being made (see MakeInstrument): it moves every phase and noise seed.
thread_local int g_take = 0;

// How far the attack of a struck tone and of a drum may rise over its loudest 50 ms.
constexpr double kStruckCrestDb = 5;
// Both limits go to LimitCrest: the struck one from Finish for unlooped tones (Struck may pass its
// own), the drum one from Drum for every drum.
constexpr double kDrumCrestDb = 6;

// ---- tonal instruments: sums of partials ----

struct Partial {
    // A non-integer ratio gives an inharmonic partial; in a looped tone, ratio times loopCycles
    // must be a whole number or RenderPartials throws.
    double ratio;  // of the fundamental
    // Linear weight of the partial's sine, before the attack rise and the peak scaling in Finish.
    double amp;
    double decay = 0;        // seconds to -60 dB; 0 holds the level (looped tones)
    // The level becomes 1 + flare times FlareEnvelope, so the flare is relative to amp; in a
    // looped tone the envelope reaches zero exactly at the loop start, so a flaring partial still
    // repeats seamlessly.
    double flare = 0;        // extra level at the onset...
    double flareTime = 0.1;  // ...gone after this long
    // The start angle is 2π·phase and the partial outputs its sine, so phase 0 starts at zero
    // going up and 0.5 starts at zero going down.
    double phase = 0;        // in cycles
};

struct Shape {
    // This fixes the sample's pitch: Finish sets c2spd so that `period` frames last one cycle of
    // middle C.
    int period;          // sample frames per cycle of the fundamental
    // Only envelope times, noise centres and loop timing use it; RateFor makes it period times the
    // note's frequency, so rate/period is the fundamental the sound is designed at.
    double rate;         // the rate the envelope times refer to
    double attack;       // seconds
    double seconds = 0;  // length of a struck tone
    // With a fundamental near 262 Hz, 262 cycles make a loop of about a second; AddEnsemble counts
    // its detunes in cycles per this many.
    int loopCycles = 0;  // looped tones: the loop holds this many cycles...
    double loopAt = 0;   // ...and starts after about this many seconds
};

struct Noise {
    // Given at the sample's own rate; AddNoise converts the centre for the filter.
    double hz = 3000;
    double q = 1;
    double burst = 0;  // level at the onset...
    double burstTime = 0.05;
    // Used only when the tone loops; the burst has faded out by the loop start.
    double steady = 0;  // ...and while it sounds (looped tones)
};

// Whole cycles before the loop, so the loop starts on a cycle boundary.
int LoopStartFrame(const Shape& s) {
    // rate/period is the fundamental, so loopAt·rate/period counts cycles, and rounding up keeps
    // the loop from starting before loopAt. E.g. loopAt 0.08 with a 262 Hz fundamental gives
    // 20.96, so 21 cycles, and with period 64 the loop starts at frame 1344.
    const int cycles = static_cast<int>(std::ceil(s.loopAt * s.rate / s.period));
    return cycles * s.period;
}

int FrameCount(const Shape& s) {
    // A looped tone ends exactly at its loop end, e.g. 1344 + 262·64 = 18112 frames for the shape
    // above; a struck tone is its seconds at the rate, truncated.
    if (s.loopCycles > 0) return LoopStartFrame(s) + s.loopCycles * s.period;
    return static_cast<int>(s.seconds * s.rate);
}

// A decay that is exactly zero at `end`, so a looped tone has settled when its loop starts.
double FlareEnvelope(double t, double time, double end) {
    // Struck tones pass end 0 (their loopTime), so their flares follow the plain decay.
    if (end <= 0) return Decay(t, time);
    if (t >= end) return 0;
    // Subtracting the decay's value at `end` pins the curve to zero there; dividing by 1 − floor
    // rescales what remains.
    const double floor = Decay(end, time);
    return (Decay(t, time) - floor) / (1 - floor);
}

// Each partial is a sine made by rotating the unit vector (re, im) through a fixed angle w per
// frame, one complex multiplication instead of a sine call per sample; after i steps im is
// sin(2π·phase + i·w).
Signal RenderPartials(const Shape& s, const std::vector<Partial>& partials) {
    const int frames = FrameCount(s);
    const bool looped = s.loopCycles > 0;
    const double loopTime = looped ? LoopStartFrame(s) / s.rate : 0;
    Signal out(static_cast<std::size_t>(frames), 0.0f);
    for (const Partial& p : partials) {
        if (looped) {
            // Every partial must come back to its phase at the end of the loop.
            const double cycles = p.ratio * s.loopCycles;
            // A decaying partial would end the loop quieter than it began it, and a fractional
            // cycle count would leave a phase jump at the seam; the 1e-6 tolerance absorbs
            // rounding in ratios such as 1 + 1/262.
            if (std::abs(cycles - std::round(cycles)) > 1e-6 || p.decay != 0) {
                throw std::logic_error("a looped partial does not repeat with its loop");
            }
        }
        // Partials above the sample's own Nyquist limit would alias.
        if (p.ratio >= s.period / 2.0) continue;
        // One cycle of the fundamental spans period frames, so ratio r advances 2π·r/period per
        // frame; the skip above drops ratios at or over period/2, e.g. 12 and up for period 24.
        const double w = 2 * kPi * p.ratio / s.period;
        const double c = std::cos(w), sn = std::sin(w);
        double re = std::cos(2 * kPi * p.phase), im = std::sin(2 * kPi * p.phase);
        for (int i = 0; i < frames; ++i) {
            const double t = i / s.rate;
            // Looped partials have decay 0 (checked above), so they hold level 1 apart from their
            // flare.
            double level = p.decay > 0 ? Decay(t, p.decay) : 1;
            if (p.flare != 0) level += p.flare * FlareEnvelope(t, p.flareTime, loopTime);
            out[static_cast<std::size_t>(i)] += static_cast<float>(p.amp * level * im);
            // The rotation needs the old re and im together, hence the temporary nre.
            const double nre = re * c - im * sn;
            im = re * sn + im * c;
            re = nre;
        }
    }
    for (int i = 0; i < frames; ++i) {
        // The attack rise is the same for every partial, so it is applied once to the sum.
        out[static_cast<std::size_t>(i)] *= static_cast<float>(Rise(i / s.rate, s.attack));
    }
    return out;
}

// Adds noise band-passed around n.hz: a burst that fades after the onset and, for looped tones
// only, a steady part that repeats with the loop. With both levels zero it returns before touching
// the random stream.
void AddNoise(Signal& out, const Shape& s, const Noise& n, uint64_t seed) {
    if (n.burst == 0 && n.steady == 0) return;
    // The seed moves by 7919 per take, so doubled takes get different noise, while the same seed
    // and take always give the same sound.
    Rng rng(seed + 7919 * static_cast<uint64_t>(g_take));
    const bool looped = s.loopCycles > 0;
    const std::size_t frames = out.size();
    const double loopTime = looped ? LoopStartFrame(s) / s.rate : 0;
    // The filter is designed at kRate, so the centre is scaled by kRate/s.rate to land on n.hz at
    // the sample's own rate; e.g. for a sample made at 22050 Hz, 3000 Hz is designed as 6000 Hz.
    const double hz = n.hz * kRate / s.rate;  // the filter works at 44.1 kHz
    // The steady part repeats with the loop: filtered circularly, so it has no seam.
    Signal steady;
    if (n.steady > 0 && looped) {
        // One loop of white noise, drawn from the generator before any burst noise.
        const std::size_t loop = static_cast<std::size_t>(s.loopCycles * s.period);
        Signal white(loop);
        for (float& v : white) v = static_cast<float>(rng.Signed());
        Biquad f = Biquad::BandPass(hz, n.q);
        steady.resize(loop);
        // Filtering the loop twice and keeping the second pass starts that pass with the state
        // left at the loop's end, so the filtered noise runs across the seam as if it went round
        // forever.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < loop; ++i) steady[i] = f.Process(white[i]);
        }
    }
    // A separate filter for the burst, so its state is independent of the loop's.
    Biquad f = Biquad::BandPass(hz, n.q);
    const int loopStart = looped ? LoopStartFrame(s) : 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = i / s.rate;
        double v = 0;
        if (n.burst > 0) {
            // In a looped tone FlareEnvelope ends the burst by loopTime, so no unrepeated noise
            // remains inside the loop.
            v += n.burst * FlareEnvelope(t, n.burstTime, loopTime) *
                 f.Process(static_cast<float>(rng.Signed()));
        }
        if (!steady.empty()) {
            // k counts frames from the loop start, and the double modulo also wraps negative k, so
            // frames before the loop read the loop's tail and frame loopStart reads steady[0];
            // e.g. with a 16768-frame loop, frame loopStart − 1 reads steady[16767].
            const long k = static_cast<long>(i) - loopStart;
            const long len = static_cast<long>(steady.size());
            // The steady noise swells with the tone's attack, not with the burst.
            v += n.steady * Rise(t, s.attack) *
                 steady[static_cast<std::size_t>(((k % len) + len) % len)];
        }
        out[i] += static_cast<float>(v);
    }
}

// Turns a rendered tone into a sample: struck tones get a fade-out and a crest limit, all are
// scaled to a peak of 0.95 and converted to 16-bit, and looped ones get loop points.
S3mSample Finish(const char* name, const Shape& s, Signal signal, double crestDb = kStruckCrestDb) {
    S3mSample sample;
    sample.name = name;
    const bool looped = s.loopCycles > 0;
    // Looped tones skip the fade and the limit, which would alter the loop's repeating frames.
    if (!looped) {
        // A struck tone ends in silence, whatever its last partials were doing, and its
        // attack stays in proportion to its body.
        FadeEdges(signal, 0, std::min(0.05, s.seconds / 4));
        LimitCrest(signal, s.rate, crestDb);
    }
    const float peak = Peak(signal);
    // A silent signal (peak 0) is left unscaled instead of being divided by zero; 0.95 keeps it
    // under full scale.
    const float scale = peak > 0 ? 0.95f / peak : 1.0f;
    for (float& v : signal) v *= scale;
    sample.pcm = ToPcm16(signal).samples;
    sample.looped = looped;
    if (looped) {
        sample.loopStart = static_cast<uint32_t>(LoopStartFrame(s));
        // The loop runs from the cycle boundary of LoopStartFrame to the last frame, which
        // FrameCount placed exactly loopCycles periods later.
        sample.loopEnd = static_cast<uint32_t>(signal.size());
    }
    // Octave 4's C at its true pitch: one cycle takes `period` frames.
    sample.c2spd = static_cast<uint32_t>(std::lround(261.6255653 * s.period));
    // E.g. period 64 gives lround(16744.04) = 16744, so C-4 plays 16744 frames a second, 261.6
    // cycles of 64 frames. The render rate does not enter here: it only sets the note at which
    // envelope times and noise centres come out as written.
    return sample;
}

// A rate at which `period` frames make one cycle of `midi`.
double RateFor(int period, double midi) { return period * MidiHz(midi); }

// Fixed, scattered phases keep the peaks of a sum of partials low. (Phases growing linearly
// with the index would only shift the wave in time and keep every peak.)
double PhaseOf(int index) {
    // Each take moves the index by 37, giving a new set of phases. E.g. at take 0, index 1 gives
    // frac(0.618034 + 0.31) = 0.928034 and index 2 gives frac(2.472136 + 0.62) = 0.092136.
    const double i = index + 37 * g_take;
    return std::fmod(i * i * 0.618034 + i * 0.31, 1.0);
}

// The room the instrument is heard in: its reverberation mixed under the dry sound, `wetDb`
// under it in energy. The sound grows by the tail.
void AddRoom(Signal& sig, double rate, double seconds, double wetDb, double damping = 0.35) {
    // The gain makes the tail's energy wetDb below the dry energy: at −11 dB, 10^(−1.1) ≈ 0.079,
    // so the gain is sqrt(0.079·dry/tail). A silent tail leaves the signal as it was; otherwise
    // the signal is zero-padded to the wet length before the tail is added.
    Signal wet = Reverberation(sig, rate, seconds, damping);
    double dry = 0, tail = 0;
    for (float v : sig) dry += static_cast<double>(v) * v;
    for (float v : wet) tail += static_cast<double>(v) * v;
    if (tail <= 0) return;
    const double gain = std::sqrt(dry / tail * std::pow(10.0, wetDb / 10));
    sig.resize(wet.size(), 0.0f);
    for (std::size_t i = 0; i < wet.size(); ++i) sig[i] += static_cast<float>(gain * wet[i]);
}

// Detuned copies of a harmonic series, each a whole number of cycles off per loop.
void AddEnsemble(std::vector<Partial>& out, int harmonic, double amp, int loopCycles,
                 std::initializer_list<double> detunePerHarmonic) {
    // Each detune is rounded to a whole number of cycles per loop, so every voice passes
    // RenderPartials' loop check, and it scales with the harmonic, keeping the voices a
    // near-constant ratio apart. E.g. harmonic 5, detune 1.2, 262 cycles: offset 6, ratio 5 +
    // 6/262. Dividing by sqrt(voice count) gives all the voices together the power of one.
    int voice = 0;
    for (double d : detunePerHarmonic) {
        const double offset = std::round(d * harmonic);
        out.push_back({harmonic + offset / loopCycles,
                       amp / std::sqrt(static_cast<double>(detunePerHarmonic.size())), 0, 0, 0.1,
                       PhaseOf(harmonic * 7 + voice++)});
    }
}

// Halves the level at h = corner and falls as h^−power above it; e.g. Rolloff(16, 8) = 1/(1 + 4) =
// 0.2.
double Rolloff(double h, double corner, double power = 2) {
    return 1 / (1 + std::pow(h / corner, power));
}

// A resonance of the body or the voice: gain near `hz`.
double Formant(double hz, double centre, double width) {
    // 1 at the centre, 0.5 one width away, 0.2 two widths away.
    const double x = (hz - centre) / width;
    return 1 / (1 + x * x);
}

// A looped blown tone from the listed harmonic amplitudes. Harmonics above the first flare to up
// to 1 + 0.6h times their amp as the tone speaks. Every flute-like instrument renders at period 64
// for note 77 and loops 344 cycles from about 0.12 s.
S3mSample Flute(const char* name, double breath, std::initializer_list<double> harmonics) {
    Shape s{64, RateFor(64, 77), 0.05, 0, 344, 0.12};
    std::vector<Partial> p;
    int h = 1;
    for (double a : harmonics) {
        p.push_back({static_cast<double>(h), a, 0, h > 1 ? 0.6 * h : 0, 0.06, PhaseOf(h)});
        ++h;
    }
    Signal sig = RenderPartials(s, p);
    // The breath: a burst of 0.25·breath fading over about 0.08 s and a steady 0.03·breath under
    // the loop, both around 2500 Hz.
    AddNoise(sig, s, {2500, 1.2, 0.25 * breath, 0.08, 0.03 * breath}, 11);
    return Finish(name, s, sig);
}

// A struck or plucked tone in a room with a tail of `room` seconds (none for 0).
S3mSample Struck(const char* name, int period, double midi, double seconds, std::vector<Partial> p,
                 Noise noise, double attack = 0.002, double room = 1.4, double wetDb = -11,
                 double crestDb = kStruckCrestDb) {
    // The rate comes from the given note, so envelope times and the noise centre are true at that
    // note; the noise seed is derived from period and note.
    Shape s{period, RateFor(period, midi), attack, seconds};
    Signal sig = RenderPartials(s, p);
    AddNoise(sig, s, noise, static_cast<uint64_t>(period * 31 + midi));
    if (room > 0) {
        AddRoom(sig, s.rate, room, wetDb);
        // The room tail lengthens the signal, so seconds is updated for the length of Finish's
        // fade-out.
        s.seconds = static_cast<double>(sig.size()) / s.rate;
    }
    return Finish(name, s, sig, crestDb);
}

// A plucked string: the pluck point shapes the harmonics, higher ones die sooner.
std::vector<Partial> Plucked(int count, double pluckPoint, double tilt, double seconds,
                             double damping) {
    // amp = |sin(π·h·pluckPoint)|/h^tilt removes harmonics with a node at the pluck point; e.g.
    // pluckPoint 0.18, h = 1 gives sin(0.565) ≈ 0.536. Each harmonic decays over seconds/(1 +
    // damping·(h − 1)), e.g. 1.4/2.08 ≈ 0.67 s for the guitar's tenth.
    std::vector<Partial> p;
    for (int h = 1; h <= count; ++h) {
        const double amp = std::abs(std::sin(kPi * h * pluckPoint)) / std::pow(h, tilt);
        // Spread phases keep the attack's peak low in a busy mix.
        p.push_back(
            {static_cast<double>(h), amp, seconds / (1 + damping * (h - 1)), 0, 0.1, PhaseOf(h)});
    }
    return p;
}

// Rendered directly rather than through RenderPartials: the phase advances 2π/period per frame, so
// period frames make one cycle. The FM body decays over the note's 1.8 s, and a short tine at 14
// times the fundamental adds the strike. The modulation index has a 0.3 floor, so some brightness
// outlasts its decay.
S3mSample EPiano() {
    // Two-operator FM: the modulation index falls as the note decays, as a tine's does.
    const int period = 84;
    const double rate = RateFor(period, 60);
    const double seconds = 1.8;
    const int frames = static_cast<int>(seconds * rate);
    Signal sig(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = i / rate;
        const double phase = 2 * kPi * i / period;
        const double index = 1.6 * Decay(t, 0.7) + 0.3;
        const double body = std::sin(phase + index * std::sin(phase));
        const double tine = 0.12 * Decay(t, 0.08) * std::sin(14 * phase);
        sig[static_cast<std::size_t>(i)] =
            static_cast<float>((body * Decay(t, seconds) + tine) * Rise(t, 0.003));
    }
    AddRoom(sig, rate, 1.6, -10);
    // The shape only gives Finish the length after the room tail, for its fade-out; loopCycles
    // stays 0, so the sample is struck.
    Shape s{period, rate, 0.003, static_cast<double>(sig.size()) / rate};
    return Finish("e-piano", s, sig);
}

// ---- drums: made at 44.1 kHz and played at C-4, so at that rate ----

S3mSample Drum(const char* name, Signal sig) {
    // Every drum goes through the same chain: DC removed, crest limited to kDrumCrestDb, the end
    // faded over 30 ms or a quarter of the sound if that is shorter, peak scaled to 0.95 and
    // converted. c2spd = kRate plays the frames at the rate they were made.
    S3mSample sample;
    sample.name = name;
    RemoveDc(sig);
    LimitCrest(sig, kRate, kDrumCrestDb);
    FadeEdges(sig, 0.0005, std::min(0.03, sig.size() / 4.0 / kRate));
    const float peak = Peak(sig);
    const float scale = peak > 0 ? 0.95f / peak : 1.0f;
    for (float& v : sig) v *= scale;
    sample.pcm = ToPcm16(sig).samples;
    sample.c2spd = kRate;
    return sample;
}

// A silent buffer of the given length at kRate, for the drum recipes to add into.
Signal Frames(double seconds) {
    return Signal(static_cast<std::size_t>(SecondsToSamples(seconds)), 0.0f);
}

// A drum head: a sine gliding down from `startHz` to `endHz`.
Signal Membrane(double seconds, double startHz, double endHz, double glide, double decay,
                double drive) {
    // The pitch glides exponentially from startHz toward endHz with time constant glide: for the
    // kick, 140 Hz at t = 0 and 50 + 90·e^−1 ≈ 83 Hz after 35 ms. Dividing tanh(drive·v) by
    // tanh(drive) saturates the head while a full-scale sine still peaks at 1.
    Signal sig = Frames(seconds);
    Oscillator osc;
    for (std::size_t i = 0; i < sig.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = endHz + (startHz - endHz) * std::exp(-t / glide);
        const double v = osc.Sine(hz) * Decay(t, decay) * Rise(t, 0.001);
        sig[i] = static_cast<float>(std::tanh(drive * v) / std::tanh(drive));
    }
    return sig;
}

// The filter is taken by value, so each call runs on its own copy; the seed is offset by the take
// as in AddNoise.
void AddFilteredNoise(Signal& sig, Biquad filter, double level, double decay, uint64_t seed,
                      double attack = 0.0005) {
    Rng rng(seed + 7919 * static_cast<uint64_t>(g_take));
    for (std::size_t i = 0; i < sig.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        sig[i] += static_cast<float>(level * Decay(t, decay) * Rise(t, attack) *
                                     filter.Process(static_cast<float>(rng.Signed())));
    }
}

// Six detuned square waves through a high band: the metal of hats and cymbals.
Signal Metal(double seconds, double scale, double decay, double bandHz) {
    // The frequencies are multiplied by scale, e.g. 1.9 for the hats puts them between about 500
    // and 1606 Hz. The start phases come from PhaseOf and so move with the take. The band-pass and
    // a high-pass at 0.7 of its centre keep only the high part of the cluster.
    Signal sig = Frames(seconds);
    const double freqs[] = {263, 400, 421, 474, 587, 845};
    std::vector<Oscillator> osc(6);
    for (int k = 0; k < 6; ++k) osc[static_cast<std::size_t>(k)] = Oscillator(PhaseOf(k));
    Biquad band = Biquad::BandPass(bandHz, 0.9);
    Biquad high = Biquad::HighPass(bandHz * 0.7);
    for (std::size_t i = 0; i < sig.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        // Dividing the sum by 6 keeps it within the range of one square.
        for (int k = 0; k < 6; ++k) v += osc[static_cast<std::size_t>(k)].Square(freqs[k] * scale);
        sig[i] = static_cast<float>(high.Process(band.Process(static_cast<float>(v / 6))) *
                                    Decay(t, decay));
    }
    return sig;
}

// Each listed sine gets a fresh oscillator and amplitude level/(1 + its index), so the first is at
// level and the second at half; e.g. the snare's 180 Hz and 330 Hz tones sit at 0.6 and 0.3.
void AddSines(Signal& sig, std::initializer_list<std::pair<double, double>> hzAndDecay,
              double level) {
    int k = 0;
    for (const auto& [hz, decay] : hzAndDecay) {
        Oscillator osc(0);
        const double amp = level / (1 + k++);
        for (std::size_t i = 0; i < sig.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            sig[i] += static_cast<float>(amp * osc.Sine(hz) * Decay(t, decay) * Rise(t, 0.0005));
        }
    }
}

// InfoOf indexes this table by the value of Inst, so the rows must follow the enum's order; the
// assertion below checks only the count.
const InstrumentInfo kInfo[] = {
    {"flute", true, false, 1.00, 60, 96},
    {"ocarina", true, false, 1.00, 60, 91},
    {"marimba", false, false, 1.40, 48, 91},
    {"nylon guitar", false, false, 1.40, 40, 84},
    {"kalimba", false, false, 1.40, 55, 91},
    {"plucked bass", false, false, 1.00, 28, 60},
    {"pipe organ", true, false, 0.70, 36, 84},
    {"harpsichord", false, false, 1.40, 41, 89},
    {"strings", true, false, 0.70, 36, 91},
    {"brass", true, false, 1.00, 41, 82},
    {"choir", true, false, 0.80, 48, 81},
    {"bowed bass", true, false, 0.70, 28, 60},
    {"timpani", false, false, 1.00, 36, 55},
    {"tubular bell", false, false, 1.00, 55, 84},
    {"celesta", false, false, 1.40, 60, 96},
    {"glockenspiel", false, false, 1.40, 72, 101},
    {"e-piano", false, false, 1.40, 45, 88},
    {"glass pad", true, false, 0.70, 43, 84},
    {"sub bass", true, false, 0.60, 28, 60},
    {"crystal chime", false, false, 1.00, 72, 101},
    {"warm pad", true, false, 0.70, 40, 79},
    {"accordion", true, false, 0.90, 48, 88},
    {"fiddle", true, false, 1.00, 55, 93},
    {"mandolin", false, false, 1.40, 55, 91},
    {"tin whistle", true, false, 1.00, 62, 98},
    {"kick", false, true, 1.00, 60, 60},
    {"snare", false, true, 1.00, 60, 60},
    {"closed hat", false, true, 1.00, 60, 60},
    {"open hat", false, true, 1.00, 60, 60},
    {"shaker", false, true, 1.00, 60, 60},
    {"clap", false, true, 1.00, 60, 60},
    {"tom", false, true, 1.00, 60, 60},
    {"woodblock", false, true, 1.00, 60, 60},
    {"tambourine", false, true, 1.00, 60, 60},
    {"cymbal", false, true, 1.00, 60, 60},
    {"triangle", false, true, 1.00, 60, 60},
    {"rim", false, true, 1.00, 60, 60},
    {"frame drum", false, true, 1.00, 60, 60},
    {"soft kick", false, true, 1.00, 60, 60},
};
static_assert(sizeof kInfo / sizeof kInfo[0] == static_cast<std::size_t>(Inst::Count),
              "one entry per instrument");

}  // namespace

const InstrumentInfo& InfoOf(Inst instrument) { return kInfo[static_cast<int>(instrument)]; }

namespace {

// Builds one take of an instrument; g_take, set by MakeInstrument, reaches the recipes through
// PhaseOf and the noise seeds. Inst::Count falls through to the throw.
S3mSample MakeTake(Inst instrument) {
    const char* name = InfoOf(instrument).name;
    switch (instrument) {
        case Inst::Flute:
            return Flute(name, 1.0, {1.0, 0.32, 0.11, 0.04, 0.015});
        case Inst::Ocarina:
            return Flute(name, 0.5, {1.0, 0.05, 0.06, 0.01});
        case Inst::Whistle:
            return Flute(name, 1.3, {1.0, 0.18, 0.06, 0.02});
        case Inst::Marimba:
            // Partials are {ratio, amp, decay}: the bar's overtones at 3.93 and 9.16 die much
            // faster than the fundamental.
            return Struck(name, 42, 72, 1.2, {{1, 1, 0.9}, {3.93, 0.35, 0.22}, {9.16, 0.10, 0.07}},
                          {3000, 1, 0.15, 0.01});
        case Inst::Guitar:
            // Strummed six at a time: its attack is held closer to its body than a lead's.
            return Struck(name, 84, 60, 1.4, Plucked(24, 0.18, 0.9, 1.4, 0.12),
                          {2500, 0.8, 0.05, 0.01}, 0.003, 1.4, -11, 3);
        case Inst::Kalimba:
            return Struck(name, 42, 72, 1.3, {{1, 1, 1.2}, {2, 0.05, 0.5}, {5.95, 0.3, 0.12}},
                          {3500, 1, 0.08, 0.006});
        case Inst::PluckBass: {
            // A round fundamental for the floor and the next few harmonics for the body,
            // ringing on like a bass guitar's; the pluck itself a short bright knock.
            std::vector<Partial> p;
            const double amps[] = {1.0, 0.75, 0.45, 0.3, 0.16, 0.1, 0.06, 0.04};
            for (int h = 1; h <= 8; ++h) {
                p.push_back({static_cast<double>(h), amps[h - 1], 2.6 / (1 + 0.22 * (h - 1)), 0,
                             0.1, PhaseOf(h)});
            }
            return Struck(name, 125, 36, 2.6, p, {1400, 0.9, 0.2, 0.012}, 0.004, 0.6, -18);
        }
        case Inst::Organ: {
            Shape s{64, RateFor(64, 60), 0.025, 0, 262, 0.08};
            // The sub-octave at ratio 0.5 makes 131 cycles per 262-cycle loop and the detuned
            // ranks 263 and 526, so all repeat with the loop; the flares on harmonics 4, 6 and 8
            // give the onset a click that fades within about 0.05 s.
            std::vector<Partial> p = {{0.5, 0.45},
                                      {1, 1.0},
                                      {2, 0.55},
                                      {3, 0.22},
                                      {4, 0.35, 0, 0.6, 0.05},
                                      {6, 0.12, 0, 0.8, 0.05},
                                      {8, 0.15, 0, 0.8, 0.05},
                                      {1 + 1.0 / 262, 0.35, 0, 0, 0.1, 0.3},
                                      {2 + 2.0 / 262, 0.2, 0, 0, 0.1, 0.7}};
            Signal sig = RenderPartials(s, p);
            AddNoise(sig, s, {3000, 2, 0.12, 0.04, 0}, 21);
            return Finish(name, s, sig);
        }
        case Inst::Harpsichord: {
            std::vector<Partial> p;
            for (int h = 1; h <= 16; ++h) {
                // The 0.35 floor keeps every harmonic present while the sine term adds a comb as
                // from a pluck a tenth of the way along; higher harmonics die sooner through
                // 1.6/(1 + 0.08h).
                const double amp = (0.35 + std::abs(std::sin(kPi * h * 0.1))) / std::pow(h, 0.8);
                p.push_back(
                    {static_cast<double>(h), amp, 1.6 / (1 + 0.08 * h), 0, 0.1, PhaseOf(h)});
            }
            return Struck(name, 42, 72, 1.6, p, {4000, 1, 0.08, 0.008});
        }
        case Inst::Strings: {
            Shape s{64, RateFor(64, 60), 0.18, 0, 262, 0.25};
            std::vector<Partial> p;
            // Three voices per harmonic, detuned by about ±1.2 cycles per harmonic per loop, on a
            // 1/h slope softened further above the eighth.
            for (int h = 1; h <= 24; ++h) AddEnsemble(p, h, Rolloff(h, 8) / h, 262, {-1.2, 0, 1.2});
            return Finish(name, s, RenderPartials(s, p));
        }
        case Inst::Brass: {
            Shape s{64, RateFor(64, 60), 0.04, 0, 262, 0.15};
            std::vector<Partial> p;
            for (int h = 1; h <= 18; ++h) {
                const double amp = Rolloff(h, 6) / std::pow(h, 0.9);
                for (double d : {-1.0, 1.0}) {
                    // Each harmonic h is doubled at h ± h/262, exactly h cycles apart per loop,
                    // and flares by 0.8·h/6, so the onset is brightest in the upper harmonics.
                    p.push_back(
                        {h + d * h / 262.0, amp, 0, 0.8 * h / 6.0, 0.12, PhaseOf(h * 3 + (d > 0))});
                }
            }
            Signal sig = RenderPartials(s, p);
            AddNoise(sig, s, {1500, 1, 0.06, 0.05, 0}, 23);
            return Finish(name, s, sig);
        }
        case Inst::Choir: {
            Shape s{84, RateFor(84, 60), 0.25, 0, 262, 0.3};
            std::vector<Partial> p;
            // f0 is the fundamental in Hz at the rendered note, so the formants at 750, 1100 and
            // 2600 Hz fall there at that note and move with the pitch when the sample plays other
            // notes.
            const double f0 = s.rate / s.period;
            for (int h = 1; h <= 30; ++h) {
                const double hz = h * f0;
                const double amp = (0.15 + Formant(hz, 750, 150) + 0.6 * Formant(hz, 1100, 180) +
                                    0.25 * Formant(hz, 2600, 250)) *
                                   Rolloff(h, 8) / std::sqrt(static_cast<double>(h));
                AddEnsemble(p, h, amp, 262, {-1, 0, 1.1});
            }
            Signal sig = RenderPartials(s, p);
            AddNoise(sig, s, {2500, 1, 0, 0.05, 0.01}, 25);
            return Finish(name, s, sig);
        }
        case Inst::BowedBass: {
            Shape s{125, RateFor(125, 36), 0.06, 0, 131, 0.1};
            std::vector<Partial> p;
            for (int h = 1; h <= 24; ++h) AddEnsemble(p, h, Rolloff(h, 10) / h, 131, {-1, 1});
            return Finish(name, s, RenderPartials(s, p));
        }
        case Inst::Timpani:
            // The partial ratios 1.5, 1.98, 2.44 and 2.9 are inharmonic; the noise burst is
            // centred low, at 300 Hz.
            return Struck(name, 125, 43, 2.0,
                          {{1, 1, 2.0},
                           {1.5, 0.5, 1.2},
                           {1.98, 0.35, 0.9},
                           {2.44, 0.2, 0.6},
                           {2.9, 0.12, 0.4}},
                          {300, 0.8, 0.5, 0.06});
        case Inst::Bell:
            // The half-ratio partial an octave below the note has the longest decay, 3.5 s, so it
            // outlasts the others.
            return Struck(name, 64, 60, 2.2,
                          {{0.5, 0.4, 3.5},
                           {1, 1, 2.5},
                           {1.19, 0.45, 2.0},
                           {1.5, 0.3, 1.6},
                           {2, 0.45, 1.2},
                           {2.52, 0.2, 0.8},
                           {3, 0.15, 0.6},
                           {4.1, 0.1, 0.3}},
                          {2500, 1, 0.1, 0.01});
        case Inst::Celesta:
            return Struck(name, 32, 77, 1.6,
                          {{1, 1, 1.5}, {2, 0.12, 0.5}, {3, 0.05, 0.3}, {4.16, 0.06, 0.1}},
                          {4000, 1, 0.05, 0.005});
        case Inst::Glockenspiel:
            // At period 24 RenderPartials keeps only ratios under 12, so 8.93 is kept; the attack
            // is 1 ms.
            return Struck(name, 24, 82, 1.8,
                          {{1, 1, 1.8}, {2.76, 0.35, 0.4}, {5.4, 0.15, 0.15}, {8.93, 0.08, 0.06}},
                          {6000, 1, 0.03, 0.003}, 0.001);
        case Inst::EPiano:
            return EPiano();
        case Inst::Pad: {
            // Soft below, with a glassy shimmer of high partials and frosty air over it.
            Shape s{64, RateFor(64, 60), 0.45, 0, 393, 0.5};
            std::vector<Partial> p;
            for (int h = 1; h <= 24; ++h) {
                const double glass = h >= 8 ? 0.025 : 0;
                // The glass term adds 0.025 to every harmonic from the eighth up, on top of a
                // third-order rolloff from the fifth; five voices spread up to ±2 cycles per
                // harmonic per 393-cycle loop.
                AddEnsemble(p, h, Rolloff(h, 5, 3) / h + glass, 393, {-2, -0.75, 0, 0.75, 2});
            }
            Signal sig = RenderPartials(s, p);
            AddNoise(sig, s, {5500, 1.2, 0, 0.05, 0.05}, 17);
            return Finish(name, s, sig);
        }
        case Inst::SubBass: {
            // The floor under the bass, with a little of its octave and twelfth for body. It
            // starts downwards, against the kick and the bass that start upwards on the same
            // beat, so that their first swings do not pile up.
            Shape s{125, RateFor(125, 36), 0.008, 0, 66, 0.02};
            return Finish(name, s,
                          RenderPartials(s, {{1, 1, 0, 0, 0.1, 0.5},
                                             {2, 0.45, 0, 0, 0.1, 0.5},
                                             {3, 0.22, 0, 0, 0.1, 0.5},
                                             {4, 0.1, 0, 0, 0.1, 0.5},
                                             {5, 0.04, 0, 0, 0.1, 0.5}}));
        }
        case Inst::WarmPad: {
            // Four detuned reeds, soft above the fourth harmonic, swelling in slowly.
            Shape s{64, RateFor(64, 60), 0.35, 0, 393, 0.45};
            std::vector<Partial> p;
            for (int h = 1; h <= 16; ++h) {
                // Amplitudes fall as 1/sqrt(h) under a rolloff of power 2.5 from 3.5; four voices
                // per harmonic.
                AddEnsemble(p, h, Rolloff(h, 3.5, 2.5) / std::sqrt(static_cast<double>(h)), 393,
                            {-1.6, -0.5, 0.6, 1.7});
            }
            return Finish(name, s, RenderPartials(s, p));
        }
        case Inst::Chime:
            return Struck(name, 24, 82, 1.6,
                          {{1, 1, 2.2}, {2, 0.2, 1.2}, {3.01, 0.25, 0.8}, {5.2, 0.1, 0.3}},
                          {6000, 1, 0.02, 0.003}, 0.001);
        case Inst::Accordion: {
            Shape s{64, RateFor(64, 60), 0.03, 0, 262, 0.06};
            std::vector<Partial> p;
            const double f0 = s.rate / s.period;
            for (int h = 1; h <= 20; ++h) {
                const double amp =
                    Rolloff(h, 9) / std::pow(h, 0.7) * (1 + 0.8 * Formant(h * f0, 1500, 400));
                // One reed exact and one round(2h) cycles per loop sharp, so at harmonic h the two
                // beat 2h times per loop.
                AddEnsemble(p, h, amp, 262, {0, 2});
            }
            Signal sig = RenderPartials(s, p);
            AddNoise(sig, s, {1800, 0.8, 0.03, 0.05, 0.008}, 27);
            return Finish(name, s, sig);
        }
        case Inst::Fiddle: {
            Shape s{64, RateFor(64, 67), 0.07, 0, 262, 0.12};
            std::vector<Partial> p;
            const double f0 = s.rate / s.period;
            for (int h = 1; h <= 24; ++h) {
                const double hz = h * f0;
                // A 0.4 floor plus four body resonances, in Hz at the rendered note like the
                // choir's formants.
                const double body = 0.4 + Formant(hz, 280, 60) + 0.8 * Formant(hz, 500, 120) +
                                    0.9 * Formant(hz, 1100, 250) + 0.7 * Formant(hz, 2500, 500);
                AddEnsemble(p, h, body / h * Rolloff(h, 14), 262, {-1, 1});
            }
            Signal sig = RenderPartials(s, p);
            AddNoise(sig, s, {3000, 1, 0.05, 0.05, 0.012}, 29);
            return Finish(name, s, sig);
        }
        case Inst::Mandolin: {
            std::vector<Partial> p = Plucked(16, 0.12, 0.8, 1.0, 0.15);
            const std::size_t n = p.size();
            for (std::size_t i = 0; i < n; ++i) {
                Partial q = p[i];
                // The copies are appended after the originals, with n fixed before the loop; each
                // is 0.2% sharp and starts at phase 0.5. The tone does not loop, so the fractional
                // detune passes.
                q.ratio *= 1.002;  // the second string of the course
                q.phase = 0.5;
                p.push_back(q);
            }
            return Struck(name, 42, 72, 1.0, p, {4000, 1, 0.08, 0.005});
        }
        case Inst::Kick: {
            // A head gliding from 140 to 50 Hz with a 35 ms time constant and decaying over 0.3 s,
            // plus a 6 ms high-passed click.
            Signal sig = Membrane(0.4, 140, 50, 0.035, 0.3, 1.5);
            AddFilteredNoise(sig, Biquad::HighPass(3000), 0.3, 0.006, 31);
            return Drum(name, sig);
        }
        case Inst::SoftKick:
            // Starts lower, at 98 Hz, with a slower glide, gentler drive and no click.
            return Drum(name, Membrane(0.45, 98, 50, 0.05, 0.35, 1.1));
        case Inst::Snare: {
            Signal sig = Frames(0.35);
            AddSines(sig, {{180, 0.12}, {330, 0.08}}, 0.6);
            Biquad band = Biquad::LowPass(9000);
            AddFilteredNoise(sig, Biquad::HighPass(1500), 0.8, 0.22, 33);
            // The low-pass runs over the sines and the noise together, once both are in.
            for (float& v : sig) v = band.Process(v);
            AddRoom(sig, kRate, 0.6, -12);
            return Drum(name, sig);
        }
        case Inst::HatClosed: {
            Signal sig = Metal(0.12, 1.9, 0.06, 9000);
            AddFilteredNoise(sig, Biquad::HighPass(7000), 0.3, 0.05, 35);
            return Drum(name, sig);
        }
        case Inst::HatOpen: {
            Signal sig = Metal(0.6, 1.9, 0.45, 9000);
            AddFilteredNoise(sig, Biquad::HighPass(7000), 0.3, 0.4, 37);
            return Drum(name, sig);
        }
        case Inst::Shaker: {
            Signal sig = Frames(0.18);
            AddFilteredNoise(sig, Biquad::BandPass(6000, 1.5), 1, 0.12, 39, 0.02);
            return Drum(name, sig);
        }
        case Inst::Clap: {
            Signal sig = Frames(0.3);
            Rng rng(41);
            Biquad band = Biquad::BandPass(1100, 1.5);
            // Four 10 ms bursts 11 ms apart, then a 0.18 s tail at half level from the last, all
            // on one band-passed noise stream with a fixed seed.
            for (std::size_t i = 0; i < sig.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                double env = 0.5 * Decay(t - 0.033, 0.18) * Rise(t - 0.033, 0.001);
                for (double start : {0.0, 0.011, 0.022, 0.033}) {
                    env += Decay(t - start, 0.01) * Rise(t - start, 0.0005);
                }
                sig[i] = static_cast<float>(env * band.Process(static_cast<float>(rng.Signed())));
            }
            AddRoom(sig, kRate, 0.6, -10);
            return Drum(name, sig);
        }
        case Inst::Tom: {
            Signal sig = Membrane(0.55, 160, 95, 0.08, 0.5, 1.2);
            AddFilteredNoise(sig, Biquad::BandPass(1200, 1), 0.15, 0.02, 43);
            AddRoom(sig, kRate, 0.7, -13);
            return Drum(name, sig);
        }
        case Inst::FrameDrum: {
            Signal sig = Membrane(0.45, 100, 75, 0.05, 0.4, 1.3);
            AddFilteredNoise(sig, Biquad::LowPass(800), 0.5, 0.05, 45);
            AddRoom(sig, kRate, 0.5, -14);
            return Drum(name, sig);
        }
        case Inst::Woodblock: {
            Signal sig = Frames(0.16);
            AddSines(sig, {{1650, 0.11}, {2540, 0.06}}, 1);
            AddFilteredNoise(sig, Biquad::BandPass(2000, 2), 0.3, 0.004, 47);
            AddRoom(sig, kRate, 0.5, -13);
            return Drum(name, sig);
        }
        case Inst::Rim: {
            Signal sig = Frames(0.12);
            AddSines(sig, {{1700, 0.05}, {480, 0.08}}, 1);
            AddFilteredNoise(sig, Biquad::BandPass(3000, 1), 0.5, 0.01, 49);
            AddRoom(sig, kRate, 0.5, -12);
            return Drum(name, sig);
        }
        case Inst::Tambourine: {
            Signal sig = Frames(0.35);
            Rng rng(51);
            Biquad band = Biquad::BandPass(7500, 2);
            for (std::size_t i = 0; i < sig.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                // The jingles rattle against each other for a moment.
                const double rattle = 0.6 + 0.4 * std::sin(2 * kPi * 38 * t);
                // The 38 Hz rattle swings the level between 0.2 and 1.0.
                sig[i] = static_cast<float>(rattle * Decay(t, 0.25) * Rise(t, 0.002) *
                                            band.Process(static_cast<float>(rng.Signed())));
            }
            // Jingle tones at 5.4, 7.1 and 9 kHz, at amplitudes 0.15, 0.075 and 0.05.
            AddSines(sig, {{5400, 0.2}, {7100, 0.15}, {9000, 0.1}}, 0.15);
            return Drum(name, sig);
        }
        case Inst::Cymbal: {
            Signal sig = Metal(1.4, 2.6, 1.2, 7000);
            AddFilteredNoise(sig, Biquad::HighPass(4000), 0.5, 1.1, 53);
            return Drum(name, sig);
        }
        case Inst::Triangle: {
            Signal sig = Frames(1.2);
            // Four inharmonic sines at amplitudes 1, 1/2, 1/3 and 1/4, the higher ones decaying
            // sooner.
            AddSines(sig, {{1320, 1.2}, {3830, 0.8}, {5900, 0.5}, {8020, 0.3}}, 1);
            return Drum(name, sig);
        }
        case Inst::Count:
            // Count is not an instrument: it breaks out to the throw.
            break;
    }
    throw std::logic_error("unknown instrument");
}

}  // namespace

// Renders the take with g_take set, then sets it back to 0, so helpers called outside a take see
// take 0; thread_local keeps takes on different threads apart. Each take is 6 cents higher: a
// c2spd of 16744 at take 1 becomes lround(16744·2^(6/1200)) = lround(16802.1) = 16802.
S3mSample MakeInstrument(Inst instrument, int take) {
    g_take = take;
    S3mSample sample = MakeTake(instrument);
    g_take = 0;
    // Each further take a few cents higher: doubled parts drift slowly against each other.
    sample.c2spd =
        static_cast<uint32_t>(std::lround(sample.c2spd * std::pow(2.0, 6.0 * take / 1200)));
    return sample;
}

// Each (instrument, take) is rendered on its first request and kept for the program's life;
// references stay valid as the map grows, since std::map does not move its elements.
const S3mSample& InstrumentSample(Inst instrument, int take) {
    static std::map<std::pair<Inst, int>, S3mSample> made;
    const std::pair<Inst, int> key{instrument, take};
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, MakeInstrument(instrument, take)).first;
    return found->second;
}

// Each instrument's gain is computed once and kept.
double InstrumentGain(Inst instrument) {
    static std::map<Inst, double> gains;
    const auto found = gains.find(instrument);
    if (found != gains.end()) return found->second;
    // One note in the middle of the instrument's range at full volume, as the game's player
    // plays it; its loudest 100 ms set the gain. Drums sit a little under the tuned parts,
    // their attack makes up for it.
    const InstrumentInfo& info = InfoOf(instrument);
    S3mModule m;
    m.title = "calibration";
    m.channels = 1;
    m.samples.push_back(InstrumentSample(instrument));
    S3mPattern pattern;
    S3mCell& cell = pattern.rows[0][0];
    // Tuned instruments play the middle of their range, by integer division: (60 + 96)/2 = 78 for
    // the flute; drums play 60.
    cell.note = S3mNote(info.drum ? 60 : (info.lowest + info.highest) / 2);
    // Instrument numbers in the pattern start at 1, and the calibration sample is the only one
    // pushed.
    cell.instrument = 1;
    cell.volume = 64;
    m.patterns.push_back(pattern);
    m.orders = {0};
    RenderRequest request;
    request.seconds = 1;
    RenderResult result;
    std::string error;
    // A failed render throws with the player's message, and nothing is cached.
    if (!RenderModule(WriteS3m(m), request, result, error)) throw std::runtime_error(error);
    Signal mono;
    // Interleaved stereo frames are folded to mono as (L + R)/65536, the mean of the channels
    // scaled so full scale is 1.
    for (std::size_t i = 0; i + 1 < result.pcm.samples.size(); i += 2) {
        mono.push_back(
            static_cast<float>((result.pcm.samples[i] + result.pcm.samples[i + 1]) / 65536.0));
    }
    const double reference = info.drum ? -24 : -20;
    // E.g. a measured −14 LUFS against the −20 reference gives 10^(−6/20) ≈ 0.501, times a trim of
    // 1.4 ≈ 0.70; the min caps the result at 1, so the gain never boosts.
    const double gain =
        std::min(1.0, std::pow(10.0, (reference - MomentaryLoudnessDb(mono)) / 20) * info.trim);
    gains[instrument] = gain;
    return gain;
}

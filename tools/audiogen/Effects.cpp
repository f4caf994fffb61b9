#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "Instruments.h"
#include "Measure.h"

namespace {

double T(std::size_t i) { return static_cast<double>(i) / kRate; }

Signal Silence(double seconds) {
    return Signal(static_cast<std::size_t>(SecondsToSamples(seconds)), 0.0f);
}

// Exponential glide from `from` to `to` over `time` seconds, then held.
double Glide(double t, double from, double to, double time) {
    if (t >= time) return to;
    return from * std::pow(to / from, t / time);
}

// Adds `source` into `into` from `at` seconds on, scaled.
void MixIn(Signal& into, const Signal& source, double at, double level) {
    const std::size_t start = static_cast<std::size_t>(SecondsToSamples(at));
    for (std::size_t i = 0; i < source.size() && start + i < into.size(); ++i) {
        into[start + i] += static_cast<float>(source[i] * level);
    }
}

// A struck resonance: a decaying sine, the building block of knocks, clicks and bells.
void AddRing(Signal& s, double at, double hz, double decay, double level, double phase = 0) {
    const std::size_t start = static_cast<std::size_t>(SecondsToSamples(at));
    Oscillator osc(phase);
    for (std::size_t i = start; i < s.size(); ++i) {
        const double t = T(i - start);
        s[i] += static_cast<float>(level * osc.Sine(hz) * Decay(t, decay) * Rise(t, 0.0008));
    }
}

// Noise through a filter with an envelope, from `at` seconds on.
void AddNoise(Signal& s, double at, Biquad filter, double level, double attack, double decay,
              Rng& rng) {
    const std::size_t start = static_cast<std::size_t>(SecondsToSamples(at));
    for (std::size_t i = start; i < s.size(); ++i) {
        const double t = T(i - start);
        s[i] += static_cast<float>(level * Rise(t, attack) * Decay(t, decay) *
                                   filter.Process(static_cast<float>(rng.Signed())));
    }
}

// Drives the sound into a soft clip: denser, rougher, as loud with lower peaks.
void Saturate(Signal& s, double drive) {
    const float peak = Peak(s);
    if (peak <= 0) return;
    const double norm = std::tanh(drive);
    for (float& v : s) v = static_cast<float>(peak * std::tanh(drive * v / peak) / norm);
}

Signal FromSample(Inst instrument) {
    const S3mSample& sample = InstrumentSample(instrument);
    Signal s(sample.pcm.size());
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = sample.pcm[i] / 32768.0f;
    return s;
}

// ---- the effects ----

// The hero hurt: a short, young "ow!", a voice gliding from "ah" to "oo" as its pitch falls.
Signal Ouch() {
    Signal s = Silence(0.42);
    Rng rng(101);
    Oscillator glottis;
    Svf f1, f2, f3;
    Biquad tilt = Biquad::LowPass(1200, 0.6);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double pitch =
            Curve(t, {{0, 360}, {0.06, 430}, {0.3, 290}}) * (1 + 0.01 * rng.Signed());
        // A glottal pulse: a saw whose highs fall away as a voice's do, with breath in it.
        const double source = tilt.Process(static_cast<float>(glottis.Saw(pitch))) * 1.5 +
                              0.25 * rng.Signed() * Decay(t, 0.08);
        const double a1 = Curve(t, {{0, 820}, {0.12, 760}, {0.3, 380}});
        const double a2 = Curve(t, {{0, 1250}, {0.12, 1150}, {0.3, 850}});
        const double v = 1.0 * f1.Process(static_cast<float>(source), a1, 6).band +
                         0.7 * f2.Process(static_cast<float>(source), a2, 8).band +
                         0.45 * f3.Process(static_cast<float>(source), 2700, 10).band;
        const double env = Rise(t, 0.02) * Curve(t, {{0, 1}, {0.1, 1}, {0.42, 0}});
        s[i] = static_cast<float>(v * env);
    }
    // The blow that draws it: a short slap before the voice.
    AddNoise(s, 0, Biquad::BandPass(2200, 1.2), 0.5, 0.0005, 0.025, rng);
    return s;
}

// An enemy is stomped: a squash under the boot, then a bubble's pop rising in pitch and a
// smaller one after it.
Signal Pop() {
    Signal s = Silence(0.32);
    Rng rng(102);
    AddNoise(s, 0, Biquad::BandPass(2400, 0.8), 1.3, 0.001, 0.045, rng);
    AddNoise(s, 0, Biquad::HighPass(4000), 0.6, 0.0005, 0.015, rng);
    AddRing(s, 0, 260, 0.07, 0.35);
    for (double at : {0.02, 0.105}) {
        const double size = at < 0.05 ? 1.0 : 0.45;
        const std::size_t start = static_cast<std::size_t>(SecondsToSamples(at));
        Oscillator osc;
        for (std::size_t i = start; i < s.size(); ++i) {
            const double t = T(i - start);
            const double hz = Glide(t, size > 0.5 ? 320 : 520, size > 0.5 ? 1300 : 1900, 0.07);
            s[i] += static_cast<float>(size * osc.Sine(hz) * Rise(t, 0.002) * Decay(t, 0.12));
        }
        AddNoise(s, at, Biquad::BandPass(3000, 1.5), 0.5 * size, 0.0005, 0.008, rng);
    }
    Saturate(s, 2.0);
    return s;
}

// The shell explodes: a bright crack, a roar that darkens as it dies, a thump under it and
// crackle over it.
Signal Explosion() {
    Signal s = Silence(0.95);
    Rng rng(103);
    Svf body;
    Oscillator thump;
    Biquad middle = Biquad::BandPass(700, 0.6);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double cutoff = Glide(t, 7000, 350, 0.7);
        const double noise = rng.Signed();
        const double roar = body.Process(static_cast<float>(noise), cutoff, 0.8).low;
        const double mid = middle.Process(static_cast<float>(noise));
        const double sub = thump.Sine(Glide(t, 110, 50, 0.2)) * Decay(t, 0.3);
        // Driven into a soft clip for grit.
        const double v =
            std::tanh(2.5 * (roar + 1.2 * mid) * Decay(t, 0.85) * Rise(t, 0.002)) * 0.8 +
            0.35 * sub * Rise(t, 0.002);
        s[i] = static_cast<float>(v);
    }
    AddNoise(s, 0, Biquad::HighPass(2000), 1.2, 0.0003, 0.04, rng);
    // Crackle: short clicks, ever fewer.
    for (int k = 0; k < 60; ++k) {
        const double at = 0.02 + 0.75 * std::pow(rng.Unit(), 1.8);
        AddRing(s, at, 1800 + 4500 * rng.Unit(), 0.006, 0.35 * (1 - at), rng.Unit());
    }
    return s;
}

// A tennis ball off a racket: a hollow knock and the ping of the strings.
Signal Tennis() {
    Signal s = Silence(0.25);
    Rng rng(104);
    AddRing(s, 0, 950, 0.16, 0.8);
    AddRing(s, 0, 1420, 0.06, 0.4, 0.3);
    AddRing(s, 0, 2350, 0.24, 0.35, 0.6);
    AddRing(s, 0, 210, 0.06, 0.6, 0.2);
    AddNoise(s, 0, Biquad::BandPass(2000, 1), 0.3, 0.0003, 0.006, rng);
    Saturate(s, 1.5);
    return s;
}

// One bar of drums at 120 beats a minute, a loop of exactly two seconds.
Signal DrumLoop() {
    Signal s = Silence(2.0);
    const Signal kick = FromSample(Inst::Kick);
    const Signal snare = FromSample(Inst::Snare);
    const Signal hat = FromSample(Inst::HatClosed);
    const Signal open = FromSample(Inst::HatOpen);
    const Signal clap = FromSample(Inst::Clap);
    const Signal rim = FromSample(Inst::Rim);
    const double beat = 0.5;
    for (double at : {0.0, 2 * beat, 2.75 * beat}) MixIn(s, kick, at, at == 0 ? 0.3 : 0.22);
    for (double at : {beat, 3 * beat}) {
        MixIn(s, snare, at, 0.7);
        MixIn(s, clap, at, 0.6);
    }
    for (double at : {1.75 * beat, 2.5 * beat}) MixIn(s, rim, at, 0.6);
    for (int k = 0; k < 8; ++k) {
        // Every hat ends well before the loop does, so the seam is silent.
        if (k == 5) {
            MixIn(s, open, k * beat / 2, 0.45);
        } else {
            MixIn(s, hat, k * beat / 2, k % 2 ? 0.4 : 0.55);
        }
    }
    return s;
}

// A big cat: a rough growl rising into a short roar.
Signal Jaguar() {
    Signal s = Silence(0.9);
    Rng rng(105);
    Oscillator voice, rough;
    Svf f1, f2;
    Biquad dark = Biquad::LowPass(3500);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double pitch = Curve(t, {{0, 85}, {0.35, 150}, {0.9, 95}});
        // Fast tremble of the throat makes the growl.
        const double flutter = 0.6 + 0.4 * rough.Sine(27);
        const double source = voice.Saw(pitch) * flutter + 0.2 * rng.Signed();
        const double v =
            f1.Process(static_cast<float>(source), Curve(t, {{0, 450}, {0.4, 700}, {0.9, 500}}), 3)
                .band +
            0.6 * f2.Process(static_cast<float>(source), 1150, 4).band;
        s[i] = dark.Process(
            static_cast<float>(v * Rise(t, 0.08) * Curve(t, {{0, 1}, {0.5, 1}, {0.9, 0}})));
    }
    return s;
}

// The hero jumps: a bright square wave gliding up an octave and a half.
Signal Jump() {
    Signal s = Silence(0.28);
    Oscillator square, sine;
    Biquad soften = Biquad::LowPass(9000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = Glide(t, 330, 990, 0.16);
        const double v = 0.55 * square.Square(hz, 0.3) + 0.45 * sine.Sine(hz * 2);
        s[i] = soften.Process(static_cast<float>(v * Rise(t, 0.003) * Decay(t, 0.3)));
    }
    return s;
}

// A throw: air rushing past, its band sweeping up and back.
Signal Whoosh() {
    Signal s = Silence(0.36);
    Rng rng(106);
    Svf band, again;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = Curve(t, {{0, 350}, {0.12, 2000}, {0.36, 600}});
        // Two band-passes in a row, so the air has a pitch and no hiss above it.
        const float first = band.Process(static_cast<float>(rng.Signed()), hz, 2.2).band;
        const double v = again.Process(first, hz, 1.5).band;
        s[i] = static_cast<float>(v * Rise(t, 0.09) * Curve(t, {{0, 1}, {0.12, 1}, {0.36, 0}}));
    }
    return s;
}

// Points: two bell notes, B then E, quick as a coin.
Signal Coin() {
    Signal s = Silence(0.55);
    const struct {
        double at, hz, decay, level;
    } notes[] = {{0.0, 987.8, 0.12, 0.7}, {0.075, 1318.5, 0.4, 1.0}};
    for (const auto& n : notes) {
        AddRing(s, n.at, n.hz, n.decay, n.level);
        AddRing(s, n.at, n.hz * 2, n.decay * 0.6, 0.3 * n.level, 0.25);
        AddRing(s, n.at, n.hz * 3, n.decay * 0.4, 0.12 * n.level, 0.5);
        AddRing(s, n.at, n.hz * 4.2, n.decay * 0.2, 0.08 * n.level, 0.1);
    }
    return s;
}

// A springboard: a thump, then a boing that rises and wobbles as the spring settles, with
// the twang of the coil in it.
Signal Boing() {
    Signal s = Silence(0.6);
    Oscillator osc, wobble;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double wob = 1 + 0.12 * wobble.Sine(13) * Decay(t, 0.45);
        const double hz = Glide(t, 170, 360, 0.12) * wob;
        const double v = osc.Saw(hz) * 0.5 + 0.3 * std::sin(2 * kPi * hz * t * 2);
        s[i] = static_cast<float>(v * Rise(t, 0.004) * Decay(t, 0.55));
    }
    Biquad soften = Biquad::LowPass(3500);
    for (float& v : s) v = soften.Process(v);
    AddRing(s, 0, 150, 0.06, 0.4);
    AddRing(s, 0.002, 2100, 0.12, 0.15, 0.2);
    return s;
}

// A kick at a crate: the boards knock and ring at a few hundred hertz, the toe clicks on the
// wood and a little weight thuds under it.
Signal Kick() {
    Signal s = Silence(0.32);
    Rng rng(107);
    AddRing(s, 0, 170, 0.1, 0.45);
    AddRing(s, 0, 410, 0.14, 0.8, 0.2);
    AddRing(s, 0, 760, 0.09, 0.55, 0.5);
    AddRing(s, 0, 1340, 0.06, 0.45, 0.7);
    AddRing(s, 0, 2250, 0.03, 0.35, 0.1);
    AddNoise(s, 0, Biquad::BandPass(650, 2), 1.0, 0.0005, 0.08, rng);
    AddNoise(s, 0, Biquad::BandPass(3200, 1), 0.9, 0.0003, 0.01, rng);
    Saturate(s, 2.5);
    return s;
}

// A crate breaks: a sharp crack, the crunch of the wood giving way, splinters clattering
// down and a last thud.
Signal Break() {
    Signal s = Silence(0.62);
    Rng rng(108);
    AddNoise(s, 0, Biquad::HighPass(1500), 0.7, 0.0003, 0.03, rng);
    AddNoise(s, 0.01, Biquad::BandPass(1000, 0.9), 2.6, 0.008, 0.45, rng);
    AddRing(s, 0, 130, 0.1, 0.5);
    AddRing(s, 0, 380, 0.08, 0.5, 0.3);
    for (int k = 0; k < 12; ++k) {
        const double at = 0.015 + 0.42 * std::pow(rng.Unit(), 1.3);
        const double hz = 500 + 2500 * rng.Unit();
        AddNoise(s, at, Biquad::BandPass(hz, 8 + 8 * rng.Unit()), 2.5 * (1 - at), 0.0005, 0.04,
                 rng);
        AddRing(s, at, hz, 0.03, 0.2 * (1 - at), rng.Unit());
    }
    Saturate(s, 2.5);
    return s;
}

// An eagle's wings: three beats of air.
Signal Wings() {
    Signal s = Silence(0.92);
    Rng rng(109);
    for (int k = 0; k < 3; ++k) {
        const double at = 0.02 + 0.28 * k;
        Svf band, again;
        const std::size_t start = static_cast<std::size_t>(SecondsToSamples(at));
        for (std::size_t i = start; i < s.size(); ++i) {
            const double t = T(i - start);
            const double hz = Curve(t, {{0, 350}, {0.08, 900}, {0.2, 400}});
            const float first = band.Process(static_cast<float>(rng.Signed()), hz, 1.5).band;
            const double v = again.Process(first, hz, 1.2).band;
            s[i] += static_cast<float>(v * Rise(t, 0.06) * Decay(t - 0.06, 0.25) * (1 - 0.15 * k));
        }
    }
    Saturate(s, 1.5);
    return s;
}

// Metal struck: a spike hits the eagle.
Signal MetalHit() {
    Signal s = Silence(0.6);
    Rng rng(110);
    AddRing(s, 0, 520, 0.45, 0.5);
    AddRing(s, 0, 1370, 0.35, 0.7, 0.3);
    AddRing(s, 0, 2450, 0.25, 0.5, 0.6);
    AddRing(s, 0, 3610, 0.15, 0.35, 0.1);
    AddRing(s, 0, 160, 0.06, 0.35);
    AddNoise(s, 0, Biquad::HighPass(2500), 1.0, 0.0003, 0.03, rng);
    Saturate(s, 1.5);
    return s;
}

// A switch: click down, clack up.
Signal Switch() {
    Signal s = Silence(0.16);
    Rng rng(111);
    for (double at : {0.0, 0.065}) {
        const double pitch = at == 0 ? 1.0 : 0.8;
        AddRing(s, at, 2400 * pitch, 0.04, 0.9);
        AddRing(s, at, 620 * pitch, 0.06, 0.4, 0.3);
        AddRing(s, at, 310, 0.06, 0.25, 0.6);
        AddNoise(s, at, Biquad::BandPass(4000, 1.2), 0.8, 0.0002, 0.006, rng);
    }
    Saturate(s, 2.0);
    return s;
}

// A spike falls: a whistle sliding down through the air.
Signal Fall() {
    Signal s = Silence(0.75);
    Rng rng(112);
    Oscillator osc;
    Svf air;
    Biquad soften = Biquad::LowPass(5000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = Glide(t, 1900, 480, 0.75);
        const double swell = Curve(t, {{0, 0.3}, {0.45, 1}, {0.75, 0.8}});
        const double tone = osc.Sine(hz);
        const double breath = air.Process(static_cast<float>(rng.Signed()), hz * 1.5, 3).band;
        s[i] =
            soften.Process(static_cast<float>((0.8 * tone + 0.6 * breath) * swell * Rise(t, 0.03)));
    }
    return s;
}

// A spike lands: a heavy thud with a clank of iron and a spray of grit in it.
Signal Strike() {
    Signal s = Silence(0.6);
    Rng rng(113);
    Oscillator osc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        s[i] = static_cast<float>(0.55 * osc.Sine(Glide(t, 150, 70, 0.12)) * Rise(t, 0.001) *
                                  Decay(t, 0.22));
    }
    AddNoise(s, 0, Biquad::BandPass(500, 0.7), 1.4, 0.0005, 0.12, rng);
    AddNoise(s, 0, Biquad::HighPass(2500), 1.0, 0.0003, 0.08, rng);
    AddRing(s, 0.004, 880, 0.3, 0.45);
    AddRing(s, 0.004, 2110, 0.2, 0.35, 0.4);
    AddRing(s, 0.004, 3320, 0.12, 0.25, 0.7);
    Saturate(s, 2.0);
    return s;
}

// An eagle's last cry: a harsh screech falling away.
Signal Screech() {
    Signal s = Silence(0.62);
    Oscillator carrier, modulator;
    Biquad soften = Biquad::LowPass(6000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = Curve(t, {{0, 1500}, {0.08, 1900}, {0.62, 700}});
        const double index = 2.2 * Curve(t, {{0, 1}, {0.62, 0.4}});
        const double m = modulator.Sine(hz * 0.5);
        const double v = std::sin(2 * kPi * carrier.Step(hz) + index * m);
        s[i] = soften.Process(
            static_cast<float>(v * Rise(t, 0.015) * Curve(t, {{0, 1}, {0.2, 0.9}, {0.62, 0}})));
    }
    return s;
}

// A chameleon jumps: a quick wet blip upwards.
Signal Blip() {
    Signal s = Silence(0.24);
    Oscillator osc;
    Svf wet;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = Glide(t, 300, 900, 0.08);
        const double v = wet.Process(static_cast<float>(osc.Triangle(hz)), hz * 3, 2).low;
        s[i] = static_cast<float>(v * Rise(t, 0.003) * Decay(t, 0.24));
    }
    return s;
}

// A light begins to glow: a shimmering chord that swells and fades.
Signal Glow() {
    Signal s = Silence(0.95);
    const double notes[] = {1046.5, 1318.5, 1568.0, 1975.5, 2349.3};
    Rng rng(114);
    for (double hz : notes) {
        Oscillator osc(rng.Unit()), tremolo(rng.Unit());
        const double rate = 5 + 4 * rng.Unit();
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = T(i);
            // The whole chord glides up a semitone as it brightens.
            const double lift = Glide(t, 1.0, 1.0595, 0.9);
            const double shimmer = 0.6 + 0.4 * tremolo.Sine(rate);
            s[i] += static_cast<float>(0.3 * osc.Sine(hz * lift) * shimmer);
        }
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        s[i] *= static_cast<float>(Rise(t, 0.35) * Curve(t, {{0, 1}, {0.55, 1}, {0.95, 0}}));
    }
    return s;
}

// Lightning: a sharp crack, a sizzle, and thunder rolling off.
Signal Lightning() {
    Signal s = Silence(0.98);
    Rng rng(115);
    AddNoise(s, 0, Biquad::HighPass(1200), 1.0, 0.0002, 0.05, rng);
    AddNoise(s, 0.005, Biquad::BandPass(3500, 0.6), 1.3, 0.002, 0.55, rng);
    for (int k = 0; k < 40; ++k) {
        const double at = 0.01 + 0.3 * rng.Unit();
        AddRing(s, at, 2500 + 5000 * rng.Unit(), 0.004, 0.35, rng.Unit());
    }
    Svf rumble;
    Oscillator roll;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double low = rumble.Process(static_cast<float>(rng.Signed()), 450, 0.7).low;
        const double rolling = 0.7 + 0.3 * roll.Sine(3.5);
        s[i] += static_cast<float>(2.2 * low * rolling * Rise(t - 0.02, 0.08) * Decay(t, 1.2));
    }
    Saturate(s, 1.5);
    return s;
}

// A chameleon's end: a squishy bloop sinking with a wobble.
Signal Sink() {
    Signal s = Silence(0.5);
    Oscillator osc, wobble;
    Svf wet;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = Glide(t, 620, 140, 0.45) * (1 + 0.06 * wobble.Sine(9));
        const double v = wet.Process(static_cast<float>(osc.Saw(hz)), hz * 3, 4).low;
        s[i] = static_cast<float>(v * Rise(t, 0.004) * Curve(t, {{0, 1}, {0.3, 0.8}, {0.5, 0}}));
    }
    return s;
}

struct Recipe {
    EffectInfo info;
    std::function<Signal()> make;
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {{"enemyouch.wav", false, Importance::Medium}, Ouch},
        {{"enemydie.wav", false, Importance::Medium}, Pop},
        {{"weaponexplode.wav", false, Importance::Big}, Explosion},
        {{"jbtennis.wav", false, Importance::Small}, Tennis},
        {{"drumloop.wav", true, Importance::Small}, DrumLoop},
        {{"jaguar.wav", false, Importance::Medium}, Jaguar},
        {{"jackjump.wav", false, Importance::Small}, Jump},
        {{"weaponlaunch.wav", false, Importance::Small}, Whoosh},
        {{"pointsscored.wav", false, Importance::Small}, Coin},
        {{"trampoline.wav", false, Importance::Medium}, Boing},
        {{"boxkick.wav", false, Importance::Medium}, Kick},
        {{"boxbreak.wav", false, Importance::Big}, Break},
        {{"eaglefly.wav", false, Importance::Small}, Wings},
        {{"eaglespikehit.wav", false, Importance::Medium}, MetalHit},
        {{"switchpress.wav", false, Importance::Small}, Switch},
        {{"spikefall.wav", false, Importance::Small}, Fall},
        {{"spikestrikeground.wav", false, Importance::Medium}, Strike},
        {{"eagledie.wav", false, Importance::Medium}, Screech},
        {{"chameleonjump.wav", false, Importance::Small}, Blip},
        {{"lightglow.wav", false, Importance::Small}, Glow},
        {{"lightningstrike.wav", false, Importance::Big}, Lightning},
        {{"chameleondie.wav", false, Importance::Medium}, Sink},
    };
    return recipes;
}

}  // namespace

const std::vector<EffectInfo>& Effects() {
    static const std::vector<EffectInfo> effects = [] {
        std::vector<EffectInfo> out;
        for (const Recipe& r : Recipes()) out.push_back(r.info);
        return out;
    }();
    return effects;
}

double EffectLoudness(Importance importance) {
    switch (importance) {
        case Importance::Small:
            return -16;
        case Importance::Medium:
            return -12.5;
        default:
            return -9;
    }
}

namespace {

// The loudest 400 ms of the sound as the game plays it, the mono file on both channels.
double Loudness(const Signal& s) {
    Pcm16 pcm = ToPcm16(s);
    return MaxMomentaryLufs(ToStereo(pcm));
}

}  // namespace

Pcm16 MakeEffect(const std::string& file) {
    for (const Recipe& r : Recipes()) {
        if (file != r.info.file) continue;
        Signal s = r.make();
        RemoveDc(s);
        // A loop keeps its own edges, which are silent by design; a one-shot gets short fades.
        if (!r.info.loop) FadeEdges(s, 0.001, 0.02);
        // To the loudness of its importance, the peaks held under the ceiling. The limiter
        // takes some loudness with it, which the next round gives back; it may take at most
        // 6 dB off a peak, as more would dull the attack that makes a short sound read, so
        // such a sound stays a little quieter. The noise of the big events takes 10. The
        // peaks between the samples must stay under the ceiling too: where they rise over
        // it, the samples are held that much lower and the sound made again.
        const double target = EffectLoudness(r.info.importance);
        const double limit = r.info.importance == Importance::Big ? 10 : 6;
        const Signal made = s;
        double ceiling = kEffectCeilingDb;
        for (int attempt = 0; attempt < 4; ++attempt) {
            s = made;
            const double most = std::pow(10.0, (ceiling + limit) / 20);
            for (int round = 0; round < 12; ++round) {
                double gain = std::pow(10.0, (target - Loudness(s)) / 20);
                gain = std::min(gain, most / std::max(1e-9f, Peak(s)));
                for (float& v : s) v = static_cast<float>(v * gain);
                LimitPeaks(s, ceiling);
            }
            const double over = TruePeakDb(ToStereo(ToPcm16(s))) - kEffectCeilingDb;
            if (over <= 0) break;
            ceiling -= over + 0.05;
        }
        // What is left of the room of a loop's last hits fades out, so that the seam is silent.
        if (r.info.loop) FadeEdges(s, 0.0005, 0.05);
        return ToPcm16(s);
    }
    throw std::invalid_argument("no effect " + file);
}

#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "Instruments.h"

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
                         0.6 * f2.Process(static_cast<float>(source), a2, 8).band +
                         0.25 * f3.Process(static_cast<float>(source), 2700, 10).band;
        const double env = Rise(t, 0.02) * Curve(t, {{0, 1}, {0.1, 1}, {0.42, 0}});
        s[i] = static_cast<float>(v * env);
    }
    return s;
}

// An enemy bursts: a bubble's pop rising in pitch, and a smaller one after it.
Signal Pop() {
    Signal s = Silence(0.32);
    Rng rng(102);
    for (double at : {0.0, 0.085}) {
        const double size = at == 0 ? 1.0 : 0.45;
        const std::size_t start = static_cast<std::size_t>(SecondsToSamples(at));
        Oscillator osc;
        for (std::size_t i = start; i < s.size(); ++i) {
            const double t = T(i - start);
            const double hz = Glide(t, at == 0 ? 320 : 520, at == 0 ? 1300 : 1900, 0.07);
            s[i] += static_cast<float>(size * osc.Sine(hz) * Rise(t, 0.002) * Decay(t, 0.12));
        }
        AddNoise(s, at, Biquad::BandPass(3000, 1.5), 0.5 * size, 0.0005, 0.008, rng);
    }
    return s;
}

// The shell explodes: a crack, a roar that darkens as it dies, a thump under it and crackle.
Signal Explosion() {
    Signal s = Silence(0.95);
    Rng rng(103);
    Svf body;
    Oscillator thump;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double cutoff = Glide(t, 5000, 180, 0.6);
        const double roar = body.Process(static_cast<float>(rng.Signed()), cutoff, 0.8).low;
        const double sub = thump.Sine(Glide(t, 90, 38, 0.25)) * Decay(t, 0.45);
        // Driven into a soft clip for grit.
        const double v = std::tanh(2.5 * roar * Decay(t, 0.8) * Rise(t, 0.003)) * 0.7 +
                         0.8 * sub * Rise(t, 0.002);
        s[i] = static_cast<float>(v);
    }
    AddNoise(s, 0, Biquad::HighPass(1500), 0.9, 0.0003, 0.02, rng);
    // Crackle: short clicks, ever fewer.
    for (int k = 0; k < 40; ++k) {
        const double at = 0.02 + 0.7 * std::pow(rng.Unit(), 1.8);
        AddRing(s, at, 1800 + 3500 * rng.Unit(), 0.006, 0.25 * (1 - at), rng.Unit());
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
    return s;
}

// One bar of drums at 120 beats a minute, a loop of exactly two seconds.
Signal DrumLoop() {
    Signal s = Silence(2.0);
    const Signal kick = FromSample(Inst::Kick);
    const Signal snare = FromSample(Inst::Snare);
    const Signal hat = FromSample(Inst::HatClosed);
    const Signal open = FromSample(Inst::HatOpen);
    const double beat = 0.5;
    for (double at : {0.0, 2 * beat, 2.75 * beat}) MixIn(s, kick, at, at == 0 ? 0.9 : 0.75);
    for (double at : {beat, 3 * beat}) MixIn(s, snare, at, 0.6);
    for (int k = 0; k < 8; ++k) {
        // Every hat ends well before the loop does, so the seam is silent.
        if (k == 5) {
            MixIn(s, open, k * beat / 2, 0.25);
        } else {
            MixIn(s, hat, k * beat / 2, k % 2 ? 0.2 : 0.3);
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
    Biquad soften = Biquad::LowPass(7000);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = Glide(t, 290, 850, 0.16);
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
        const double hz = Curve(t, {{0, 500}, {0.12, 2800}, {0.36, 900}});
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

// A springboard: a thump, then a boing that rises and wobbles as the spring settles.
Signal Boing() {
    Signal s = Silence(0.6);
    Oscillator osc, wobble;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double wob = 1 + 0.12 * wobble.Sine(13) * Decay(t, 0.45);
        const double hz = Glide(t, 170, 360, 0.12) * wob;
        const double v = osc.Triangle(hz) * 0.7 + 0.3 * std::sin(2 * kPi * hz * t * 2);
        s[i] = static_cast<float>(v * Rise(t, 0.004) * Decay(t, 0.55));
    }
    AddRing(s, 0, 85, 0.06, 0.8);
    return s;
}

// A kick at a crate: a dull thud on wood.
Signal Kick() {
    Signal s = Silence(0.25);
    Rng rng(107);
    Oscillator osc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        s[i] = static_cast<float>(0.9 * osc.Sine(Glide(t, 150, 90, 0.05)) * Rise(t, 0.001) *
                                  Decay(t, 0.12));
    }
    AddNoise(s, 0, Biquad::BandPass(520, 3), 1.2, 0.0005, 0.06, rng);
    AddNoise(s, 0, Biquad::BandPass(1300, 4), 0.5, 0.0005, 0.03, rng);
    return s;
}

// A crate breaks: a crack, then splinters clattering down and a last thud.
Signal Break() {
    Signal s = Silence(0.62);
    Rng rng(108);
    AddNoise(s, 0, Biquad::HighPass(900), 0.7, 0.0003, 0.025, rng);
    // The crunch of the wood giving way under the splinters.
    AddNoise(s, 0.01, Biquad::BandPass(900, 1.5), 2.0, 0.01, 0.35, rng);
    AddRing(s, 0, 110, 0.12, 0.8);
    for (int k = 0; k < 9; ++k) {
        const double at = 0.015 + 0.42 * std::pow(rng.Unit(), 1.3);
        const double hz = 400 + 1500 * rng.Unit();
        AddNoise(s, at, Biquad::BandPass(hz, 8 + 8 * rng.Unit()), 2.5 * (1 - at), 0.0005, 0.04,
                 rng);
        AddRing(s, at, hz, 0.03, 0.2 * (1 - at), rng.Unit());
    }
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
    return s;
}

// Metal struck: a spike hits the eagle.
Signal MetalHit() {
    Signal s = Silence(0.6);
    Rng rng(110);
    AddRing(s, 0, 520, 0.5, 0.8);
    AddRing(s, 0, 1370, 0.3, 0.5, 0.3);
    AddRing(s, 0, 2450, 0.2, 0.35, 0.6);
    AddRing(s, 0, 3610, 0.1, 0.25, 0.1);
    AddRing(s, 0, 120, 0.08, 0.6);
    AddNoise(s, 0, Biquad::HighPass(2500), 0.6, 0.0003, 0.015, rng);
    return s;
}

// A switch: click down, clack up.
Signal Switch() {
    Signal s = Silence(0.16);
    Rng rng(111);
    for (double at : {0.0, 0.065}) {
        const double pitch = at == 0 ? 1.0 : 0.8;
        AddRing(s, at, 2400 * pitch, 0.02, 0.6);
        AddRing(s, at, 620 * pitch, 0.09, 0.8, 0.3);
        AddRing(s, at, 190, 0.09, 0.6, 0.6);
        AddNoise(s, at, Biquad::BandPass(4000, 1.2), 0.4, 0.0002, 0.004, rng);
    }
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

// A spike lands: a heavy thud with a clank of iron in it.
Signal Strike() {
    Signal s = Silence(0.6);
    Rng rng(113);
    Oscillator osc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        s[i] =
            static_cast<float>(osc.Sine(Glide(t, 75, 40, 0.2)) * Rise(t, 0.001) * Decay(t, 0.38));
    }
    AddNoise(s, 0, Biquad::LowPass(1500), 1.2, 0.0005, 0.1, rng);
    AddRing(s, 0.004, 880, 0.25, 0.35);
    AddRing(s, 0.004, 2110, 0.18, 0.25, 0.4);
    AddRing(s, 0.004, 3320, 0.1, 0.15, 0.7);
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
        const double hz = Glide(t, 240, 720, 0.08);
        const double v = wet.Process(static_cast<float>(osc.Triangle(hz)), hz * 2.5, 2).low;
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
    AddNoise(s, 0, Biquad::HighPass(800), 0.8, 0.0002, 0.03, rng);
    AddNoise(s, 0.005, Biquad::BandPass(5000, 0.8), 0.6, 0.002, 0.15, rng);
    for (int k = 0; k < 25; ++k) {
        const double at = 0.01 + 0.2 * rng.Unit();
        AddRing(s, at, 2500 + 4000 * rng.Unit(), 0.004, 0.3, rng.Unit());
    }
    Svf rumble;
    Oscillator roll;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double low = rumble.Process(static_cast<float>(rng.Signed()), 160, 0.7).low;
        const double rolling = 0.7 + 0.3 * roll.Sine(3.5);
        s[i] += static_cast<float>(4.0 * low * rolling * Rise(t - 0.02, 0.08) * Decay(t, 1.2));
    }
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
        {{"enemyouch.wav", false}, Ouch},
        {{"enemydie.wav", false}, Pop},
        {{"weaponexplode.wav", false}, Explosion},
        {{"jbtennis.wav", false}, Tennis},
        {{"drumloop.wav", true}, DrumLoop},
        {{"jaguar.wav", false}, Jaguar},
        {{"jackjump.wav", false}, Jump},
        {{"weaponlaunch.wav", false}, Whoosh},
        {{"pointsscored.wav", false}, Coin},
        {{"trampoline.wav", false}, Boing},
        {{"boxkick.wav", false}, Kick},
        {{"boxbreak.wav", false}, Break},
        {{"eaglefly.wav", false}, Wings},
        {{"eaglespikehit.wav", false}, MetalHit},
        {{"switchpress.wav", false}, Switch},
        {{"spikefall.wav", false}, Fall},
        {{"spikestrikeground.wav", false}, Strike},
        {{"eagledie.wav", false}, Screech},
        {{"chameleonjump.wav", false}, Blip},
        {{"lightglow.wav", false}, Glow},
        {{"lightningstrike.wav", false}, Lightning},
        {{"chameleondie.wav", false}, Sink},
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

Pcm16 MakeEffect(const std::string& file) {
    for (const Recipe& r : Recipes()) {
        if (file != r.info.file) continue;
        Signal s = r.make();
        RemoveDc(s);
        // A loop keeps its own edges, which are silent by design; a one-shot gets short fades.
        if (!r.info.loop) FadeEdges(s, 0.001, 0.02);
        NormaliseLoudness(s, kEffectLoudnessDb, kEffectCeilingDb);
        if (r.info.loop) FadeEdges(s, 0.0005, 0.005);
        return ToPcm16(s);
    }
    throw std::invalid_argument("no effect " + file);
}

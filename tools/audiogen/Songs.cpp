#include "Songs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Measure.h"
#include "Player.h"
#include "SongKit.h"

Song ComposeSong(int which) {
    if (which == 0) return MenuSong();
    if (which >= 1 && which <= 5) return ForestSong(which);
    if (which >= 6 && which <= 10) return CastleSong(which);
    if (which >= 11 && which <= 15) return IceSong(which);
    throw std::invalid_argument("no song " + std::to_string(which));
}

std::string SongFileName(int which) {
    return which == 0 ? "music_menu.s3m" : "music" + std::to_string(which) + ".s3m";
}

namespace {

// Where the energy of every song lies, as in the well-liked soundtracks we measured ours
// against: about half of it in the body (100-500 Hz), a quarter in the middle (500 Hz-2 kHz),
// a fifth under 100 Hz (no more: a small speaker leaves it out) and the rest over 2 kHz.
constexpr double kLowShare = 0.2;
constexpr double kBodyShare = 0.475;
constexpr double kMiddleShare = 0.25;

// The parts mixed together: the sub, the floor (bass and kick), the pads, the voices (melody,
// echo, counter-melody, arpeggio) and the percussion over them.
enum Group { Low, Floor, Pads, Voices, Percussion, kGroups };

Group GroupOf(int channel) {
    switch (channel) {
        case Sub:
            return Low;
        case Bass:
        case Kick:
            return Floor;
        case Lead:
        case Echo:
        case Counter:
        case Arp:
            return Voices;
        case Snare:
        case Hat:
        case Perc:
            return Percussion;
        default:
            return Pads;
    }
}

// The loudest note of the parts of `group` (all parts for -1): velocity, level and the
// instrument's gain together, where 1 is a note volume of 64.
double LoudestNote(const Song& song, int group) {
    double most = 0;
    for (std::size_t c = 0; c < song.parts.size(); ++c) {
        if (group >= 0 && GroupOf(static_cast<int>(c)) != group) continue;
        for (const NoteEvent& n : song.parts[c].notes) {
            most = std::max(most, n.velocity * song.parts[c].level * InstrumentGain(n.instrument));
        }
    }
    return most;
}

// Sets the groups' levels against the pads, up to 4.5 dB either way, where the song's energy
// comes closest to the shares above while it can still reach its loudness: each group is
// rendered alone once, and their spectra and loudness add up (the parts are unrelated enough
// for that). A group whose loudest note is already near a volume of 64 cannot be raised far,
// and the song can only grow until one of them gets there.
void Balance(Song& song, double target) {
    const std::vector<uint8_t> bytes = WriteS3m(Arrange(song));
    const double bands[] = {20, 100, 500, 2000, 1e9};
    double energy[kGroups][4] = {};
    double power[kGroups] = {};  // K-weighted, from the group's integrated loudness
    double loudest[kGroups] = {};
    for (int g = 0; g < kGroups; ++g) {
        RenderRequest request;
        request.rate = 22050;  // plenty for where the energy lies, and half the work
        for (std::size_t c = 0; c < song.parts.size(); ++c) {
            if (GroupOf(static_cast<int>(c)) == g) request.only |= 1u << c;
        }
        RenderResult result;
        std::string error;
        if (!RenderModule(bytes, request, result, error)) throw std::runtime_error(error);
        const Stereo stereo = ToStereo(result.pcm);
        const Spectrum spectrum = LongTermSpectrum(stereo);
        for (int b = 0; b < 4; ++b) energy[g][b] = spectrum.Energy(bands[b], bands[b + 1]);
        power[g] = std::pow(10.0, (IntegratedLufs(stereo) + 0.691) / 10);
        loudest[g] = LoudestNote(song, g);
    }
    // Every setting of the other groups in half decibels: a few hundred thousand sums.
    double best = 1e9;
    double bestDb[kGroups] = {};
    const int steps = 9;
    const int span = 2 * steps + 1;
    for (int k = 0; k < span * span * span * span; ++k) {
        double db[kGroups] = {};
        int rest = k;
        for (int g : {Low, Floor, Voices, Percussion}) {
            db[g] = (rest % span - steps) * 0.5;
            rest /= span;
        }
        double band[4] = {}, total = 0, weighted = 0, mix = 1e9;
        for (int g = 0; g < kGroups; ++g) {
            const double gain = std::pow(10.0, db[g] / 10);
            for (int b = 0; b < 4; ++b) band[b] += gain * energy[g][b];
            weighted += gain * power[g];
            if (loudest[g] > 0) mix = std::min(mix, 1 / (loudest[g] * std::sqrt(gain)));
        }
        for (double e : band) total += e;
        if (total <= 0 || weighted <= 0) continue;
        const double low = band[0] / total - kLowShare;
        const double body = band[1] / total - kBodyShare;
        const double middle = band[2] / total - kMiddleShare;
        const double reach = 10 * std::log10(weighted * mix * mix) - 0.691;
        const double missing = std::max(0.0, target - reach);
        // A small price on every decibel keeps the balance near the one composed; a decibel
        // of loudness out of reach weighs as much as a share 10 % off.
        double cost = low * low + body * body + middle * middle + 0.01 * missing * missing;
        for (double d : db) cost += 2e-6 * d * d;
        if (cost < best) {
            best = cost;
            std::copy(std::begin(db), std::end(db), std::begin(bestDb));
        }
    }
    for (std::size_t c = 0; c < song.parts.size(); ++c) {
        song.parts[c].level *= std::pow(10.0, bestDb[GroupOf(static_cast<int>(c))] / 20);
    }
}

// The song's notes scaled so that one pass reaches `target` (LUFS at full volume) in the
// game's player, and further down while its loudest sample would come closer to full scale
// than the ceiling. (The global volume would be simpler, but libxmp applies it squared and
// other players do not.)
struct Calibrated {
    S3mModule module;
    double missing = 0;       // dB of loudness it still lacks
    bool peaked = false;      // held back by its loudest sample
    std::size_t loudest = 0;  // where that sample is, in the interleaved render
};

Calibrated Calibrate(const Song& song, double target) {
    const double ceiling = kSongCeiling * 32767;
    // A note's volume cannot pass 64: past the mix that takes the loudest note there, the
    // loudest parts would stop growing with the rest and the balance would shift.
    const double most = 1.0 / LoudestNote(song, -1);
    double mix = std::min(1.0, most);
    for (int attempt = 0; attempt < 8; ++attempt) {
        Calibrated c;
        c.module = Arrange(song, mix);
        RenderRequest request;
        RenderResult result;
        std::string error;
        if (!RenderModule(WriteS3m(c.module), request, result, error)) {
            throw std::runtime_error(error);
        }
        const double lufs = IntegratedLufs(ToStereo(result.pcm));
        const double louder = std::pow(10.0, (target - lufs) / 20);  // the factor to the target
        const double room = ceiling / std::max(1, result.peak);      // and to the ceiling
        // Done when the peaks fit and the loudness is reached, or cannot be reached because
        // the loudest notes are at full volume or the peaks are at the ceiling.
        c.peaked = room < 1.03;
        if (room >= 1 && louder > 0.97 && (louder < 1.03 || c.peaked || mix >= most * 0.999)) {
            c.missing = std::max(0.0, 20 * std::log10(louder));
            const std::vector<int16_t>& pcm = result.pcm.samples;
            for (std::size_t i = 0; i < pcm.size(); ++i) {
                if (std::abs(pcm[i]) > std::abs(pcm[c.loudest])) c.loudest = i;
            }
            return c;
        }
        // Note volumes are whole numbers: a step down to the ceiling overshoots a little, so
        // that rounding cannot hold the peak where it was.
        mix = std::min(most, mix * std::min(louder, room < 1 ? room * 0.99 : room));
    }
    throw std::runtime_error(song.title + ": its volume does not settle");
}

// The group that adds most to the song's loudest sample for what it adds to its loudness
// (the groups rendered alone add up to the song, sample by sample and nearly so in power), or
// -1 when turning any down would cost more loudness than peak.
int PeakGroup(const Song& song, const Calibrated& c) {
    const std::vector<uint8_t> bytes = WriteS3m(c.module);
    double value[kGroups] = {}, power[kGroups] = {};
    double sum = 0, total = 0;
    for (int g = 0; g < kGroups; ++g) {
        RenderRequest request;
        for (std::size_t ch = 0; ch < song.parts.size(); ++ch) {
            if (GroupOf(static_cast<int>(ch)) == g) request.only |= 1u << ch;
        }
        RenderResult result;
        std::string error;
        if (!RenderModule(bytes, request, result, error)) throw std::runtime_error(error);
        if (c.loudest < result.pcm.samples.size()) value[g] = result.pcm.samples[c.loudest];
        power[g] = std::pow(10.0, IntegratedLufs(ToStereo(result.pcm)) / 10);
        sum += value[g];
        total += power[g];
    }
    int best = -1;
    double bestRatio = 1;
    for (int g = 0; g < kGroups; ++g) {
        if (power[g] <= 0 || sum == 0) continue;
        const double ratio = (value[g] / sum) / (power[g] / total);
        if (ratio > bestRatio) {
            bestRatio = ratio;
            best = g;
        }
    }
    return best;
}

}  // namespace

S3mModule SongModule(int which) {
    Song song = ComposeSong(which);
    const double target = kSongLoudnessLufs - 20 * std::log10(kGameSongVolume / 256.0);
    Balance(song, target);
    // A song whose loudest sample holds it back from its loudness gives up a decibel of the
    // group that piles up most there, and is measured again.
    for (int round = 0;; ++round) {
        const Calibrated c = Calibrate(song, target);
        const int group = c.missing > 0.4 && c.peaked && round < 4 ? PeakGroup(song, c) : -1;
        if (group < 0) {
            if (c.missing > 1) {
                throw std::runtime_error(song.title + ": quieter than the others by " +
                                         std::to_string(c.missing) + " dB");
            }
            return c.module;
        }
        for (std::size_t ch = 0; ch < song.parts.size(); ++ch) {
            if (GroupOf(static_cast<int>(ch)) == group) {
                song.parts[ch].level *= std::pow(10.0, -1.0 / 20);
            }
        }
    }
}

/*
 * Measures stereo float audio decoded from WAV bytes or converted from 16-bit PCM. The K-weighted
 * power of each sample from WeightedPower is averaged into windows by Windows. It is then gated to
 * give integrated loudness, the loudest momentary loudness and the loudness range in the manner of
 * ITU-R BS.1770 and EBU R128. Beside these come a 4-times oversampled true peak, the inter-channel
 * correlation, and a long-term spectrum built with a radix-2 FFT. A 20 ms level envelope is used
 * to find a dip around a song's loop point. The functions share no state: each builds its own
 * filters and buffers.
 */
#include "Measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

namespace {

constexpr double kPiM = 3.14159265358979323846;

// Little-endian reads, so p must have 2 or 4 readable bytes. p[3] is widened before the shift so
// that the top byte does not shift into the sign bit of an int.
uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One second-order section, direct form I in double precision.
struct Section {
    // The b terms weigh the input history and the a terms the output history. The coefficients are
    // normalised so that a0 is 1, and the a terms are subtracted.
    double b0, b1, b2, a1, a2;
    // The history starts at zero, as if silence came before the first sample, so one Section must
    // filter a single channel only.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of BS.1770's K-weighting (a shelf for the head, a high-pass for the ear),
// from their analogue prototypes, so that any sample rate gets the same curve.
std::pair<Section, Section> KWeighting(int rate) {
    double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    // Bilinear transform with prewarping: k maps the prototype frequency f0 onto this sample rate.
    double k = std::tan(kPiM * f0 / rate);
    // The gain is in dB, so vh, the linear shelf gain, is about 1.585.
    const double vh = std::pow(10.0, gain / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    const Section shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                        (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
                        (1 - k / q + k * k) / a0};
    f0 = 38.13547087602444;
    q = 0.5003270373238773;
    k = std::tan(kPiM * f0 / rate);
    a0 = 1 + k / q + k * k;
    // The numerator is left at 1, -2, 1, whose sum is 0, so a constant input filters to zero.
    const Section highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    return {shelf, highPass};
}

// K-weighted power of each sample, both channels summed.
std::vector<double> WeightedPower(const Stereo& s) {
    std::vector<double> power(s.left.size(), 0.0);
    for (const std::vector<float>* channel : {&s.left, &s.right}) {
        // New filters for each channel, so the right channel does not inherit the left's filter
        // state. The two channels' powers are added with equal weight.
        auto [shelf, highPass] = KWeighting(s.rate);
        for (std::size_t i = 0; i < channel->size(); ++i) {
            const double v = highPass.Process(shelf.Process((*channel)[i]));
            power[i] += v * v;
        }
    }
    return power;
}

double Lufs(double meanPower) {
    // Zero or negative power reports kSilenceLufs. A mean power of 1 gives -0.691 LUFS.
    return meanPower > 0 ? -0.691 + 10 * std::log10(meanPower) : kSilenceLufs;
}

// Mean power of windows of `window` samples every `hop` samples.
std::vector<double> Windows(const std::vector<double>& power, std::size_t window, std::size_t hop) {
    std::vector<double> out;
    if (power.size() < window) return out;
    std::vector<double> sum(power.size() + 1, 0.0);
    for (std::size_t i = 0; i < power.size(); ++i) sum[i + 1] = sum[i] + power[i];
    for (std::size_t start = 0; start + window <= power.size(); start += hop) {
        out.push_back((sum[start + window] - sum[start]) / static_cast<double>(window));
    }
    return out;
}

// The mean power of the blocks that pass both gates.
double GatedMean(const std::vector<double>& blocks, double relativeGate) {
    // The absolute gate is the power whose Lufs is exactly -70, since -0.691 + 10·log10 of it
    // gives -70.
    const double absolute = std::pow(10.0, (-70 + 0.691) / 10);
    double sum = 0;
    int count = 0;
    for (double b : blocks) {
        if (b > absolute) {
            sum += b;
            ++count;
        }
    }
    // With no block above -70, the result is 0, which Lufs turns into kSilenceLufs.
    if (count == 0) return 0;
    // The relative gate lies relativeGate dB under the mean of the blocks that passed the absolute
    // gate; -10 means a tenth of that mean power.
    const double relative = sum / count * std::pow(10.0, relativeGate / 10);
    sum = 0;
    count = 0;
    for (double b : blocks) {
        if (b > absolute && b > relative) {
            sum += b;
            ++count;
        }
    }
    return count ? sum / count : 0;
}

// In-place iterative radix-2 transform, forward and unscaled. The size must be a power of two;
// here it is 8192.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // j follows the bit reversal of i by a carry that runs from the top bit down. Swapping only
    // when i < j exchanges each pair once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Butterflies of doubling length. The twiddle w starts at 1 and is multiplied by e^(-2πi/len)
    // at each step.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * kPiM / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t j = 0; j < len / 2; ++j) {
                const std::complex<double> u = a[i + j], v = a[i + j + len / 2] * w;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

// Splits the interleaved samples into two channels scaled by 1/32768, so -32768 becomes -1.0. Mono
// input is copied to both sides, and a trailing partial frame is dropped by the integer division.
Stereo ToStereo(const Pcm16& pcm) {
    Stereo s;
    s.rate = pcm.rate;
    const std::size_t frames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    s.left.resize(frames);
    s.right.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = i * static_cast<std::size_t>(pcm.channels);
        s.left[i] = pcm.samples[at] / 32768.0f;
        s.right[i] = pcm.samples[pcm.channels > 1 ? at + 1 : at] / 32768.0f;
    }
    return s;
}

// Walks the RIFF chunks from offset 12, keeps the fields of the fmt chunk, and decodes the first
// data chunk. A data chunk met before any fmt still sees format 0 and is turned down.
bool DecodeAnyWav(const std::vector<uint8_t>& bytes, Stereo& out, std::string& error) {
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = bytes.data() + at;
        const std::size_t length = Get32(chunk + 4);
        // The loop guarantees at + 8 ≤ size, so the subtraction cannot wrap, and comparing against
        // it keeps a huge length from overflowing a sum.
        if (length > size - at - 8) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            format = static_cast<int>(Get16(body));
            channels = static_cast<int>(Get16(body + 2));
            out.rate = static_cast<int>(Get32(body + 4));
            bits = static_cast<int>(Get16(body + 14));
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
            if (format == 0xFFFE && length >= 26) format = static_cast<int>(Get16(body + 24));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            const bool pcm16 = format == 1 && bits == 16;
            const bool float32 = format == 3 && bits == 32;
            if ((!pcm16 && !float32) || channels < 1 || channels > 8 || out.rate < 1) {
                error = "neither 16-bit PCM nor 32-bit float";
                return false;
            }
            // The frame width in bytes is 4 for 16-bit stereo. Any bytes past the last whole frame
            // are ignored.
            const std::size_t width = static_cast<std::size_t>(bits / 8 * channels);
            const std::size_t frames = length / width;
            out.left.resize(frames);
            out.right.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                for (int c = 0; c < 2; ++c) {
                    // Channels past the second are skipped, and a mono file is read twice into
                    // both sides.
                    const int from = std::min(c, channels - 1);
                    const uint8_t* p = body + i * width + static_cast<std::size_t>(from * bits / 8);
                    float v;
                    if (pcm16) {
                        v = static_cast<int16_t>(Get16(p)) / 32768.0f;
                    } else {
                        const uint32_t word = Get32(p);
                        // Copies the bits of the little-endian word into the float rather than
                        // reading through a cast pointer.
                        std::memcpy(&v, &word, sizeof v);
                    }
                    (c == 0 ? out.left : out.right)[i] = v;
                }
            }
            return true;
        }
        // Chunk bodies are padded to an even length, so a 5-byte body takes 6 bytes. At offset 12
        // with length 16, the next chunk starts at 36.
        at += 8 + length + (length & 1);
    }
    error = "no sound data";
    return false;
}

double IntegratedLufs(const Stereo& s) {
    const std::vector<double> power = WeightedPower(s);
    // 400 ms blocks every 100 ms (75% overlap) with a -10 LU relative gate. At 48000 Hz these are
    // 19200 samples every 4800.
    const std::size_t block = static_cast<std::size_t>(s.rate * 0.4);
    return Lufs(GatedMean(Windows(power, block, block / 4), -10));
}

// The loudest of the ungated 400 ms windows taken every 10 ms.
double MaxMomentaryLufs(const Stereo& s) {
    // Padded with silence on both sides, so that a short sound fits into a whole window.
    Stereo padded;
    padded.rate = s.rate;
    const std::size_t block = static_cast<std::size_t>(s.rate * 0.4);
    for (auto [from, to] : {std::pair{&s.left, &padded.left}, std::pair{&s.right, &padded.right}}) {
        // With a full block of silence on each side, even a 50 ms click lies wholly inside some
        // window, averaged over 400 ms.
        to->assign(block, 0.0f);
        to->insert(to->end(), from->begin(), from->end());
        to->insert(to->end(), block, 0.0f);
    }
    const std::vector<double> windows =
        Windows(WeightedPower(padded), block, static_cast<std::size_t>(s.rate / 100));
    // Starting from 0, all-silent input reports kSilenceLufs.
    double best = 0;
    for (double w : windows) best = std::max(best, w);
    return Lufs(best);
}

double LoudnessRangeLu(const Stereo& s) {
    // 3 s windows every 100 ms, so a sound shorter than 3 s has no windows and a range of 0.
    const std::size_t block = static_cast<std::size_t>(s.rate * 3);
    const std::vector<double> windows =
        Windows(WeightedPower(s), block, static_cast<std::size_t>(s.rate / 10));
    // The relative gate of the range is 20 LU under the absolute-gated mean.
    const double absolute = std::pow(10.0, (-70 + 0.691) / 10);
    double sum = 0;
    int count = 0;
    for (double w : windows) {
        if (w > absolute) {
            sum += w;
            ++count;
        }
    }
    if (count == 0) return 0;
    const double relative = sum / count * std::pow(10.0, -20.0 / 10);
    std::vector<double> kept;
    for (double w : windows) {
        if (w > absolute && w > relative) kept.push_back(Lufs(w));
    }
    if (kept.size() < 2) return 0;
    std::sort(kept.begin(), kept.end());
    // Linear interpolation between the sorted values. With 21 kept windows, 0.95 lands exactly on
    // kept[19] and 0.10 on kept[2].
    auto percentile = [&](double p) {
        const double at = p * static_cast<double>(kept.size() - 1);
        const std::size_t i = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(i);
        return i + 1 < kept.size() ? kept[i] * (1 - f) + kept[i + 1] * f : kept[i];
    };
    return percentile(0.95) - percentile(0.10);
}

double TruePeakDb(const Stereo& s) {
    // Four phases of a windowed sinc of 12 taps each: the values between the samples.
    constexpr int kPhases = 4, kTaps = 12;
    double taps[kPhases][kTaps];
    for (int p = 0; p < kPhases; ++p) {
        for (int t = 0; t < kTaps; ++t) {
            // x is the distance from the interpolated point i + p/4 to sample i + t - 5; at p = 0
            // and t = 5 it is 0. The raised-cosine window reaches zero at ±6.5 samples.
            const double x = (t - kTaps / 2 + 1) - static_cast<double>(p) / kPhases;
            const double sinc = x == 0 ? 1 : std::sin(kPiM * x) / (kPiM * x);
            const double w = 0.5 + 0.5 * std::cos(kPiM * x / (kTaps / 2 + 0.5));
            taps[p][t] = sinc * w;
        }
    }
    double peak = 0;
    for (const std::vector<float>* channel : {&s.left, &s.right}) {
        const std::vector<float>& c = *channel;
        const long n = static_cast<long>(c.size());
        for (long i = 0; i < n; ++i) {
            peak = std::max(peak, static_cast<double>(std::abs(c[static_cast<std::size_t>(i)])));
            // Phase 0 is the sample itself, measured just above, so only the three in-between
            // phases are interpolated.
            for (int p = 1; p < kPhases; ++p) {
                double v = 0;
                for (int t = 0; t < kTaps; ++t) {
                    const long at = i + t - kTaps / 2 + 1;
                    // Samples beyond either end count as silence.
                    if (at >= 0 && at < n) v += taps[p][t] * c[static_cast<std::size_t>(at)];
                }
                peak = std::max(peak, std::abs(v));
            }
        }
    }
    // In dB against a full scale of 1.0; silence reports kSilenceLufs.
    return peak > 0 ? 20 * std::log10(peak) : kSilenceLufs;
}

// The means are not removed. Identical channels give 1, one channel inverted gives -1, and either
// channel silent also reports 1. The loop reads right by left's length.
double Correlation(const Stereo& s) {
    double lr = 0, ll = 0, rr = 0;
    for (std::size_t i = 0; i < s.left.size(); ++i) {
        lr += static_cast<double>(s.left[i]) * s.right[i];
        ll += static_cast<double>(s.left[i]) * s.left[i];
        rr += static_cast<double>(s.right[i]) * s.right[i];
    }
    return ll > 0 && rr > 0 ? lr / std::sqrt(ll * rr) : 1;
}

Spectrum LongTermSpectrum(const Stereo& s) {
    // Hann-windowed 8192-point frames with 50% overlap on both channels, adding power and
    // magnitude per bin from 0 up to just under Nyquist. The sums are not averaged, so only ratios
    // between bins compare across lengths; at 48000 Hz a bin is about 5.86 Hz.
    constexpr std::size_t kSize = 8192;
    Spectrum out;
    out.binHz = static_cast<double>(s.rate) / kSize;
    out.power.assign(kSize / 2, 0.0);
    out.magnitude.assign(kSize / 2, 0.0);
    std::vector<double> window(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * kPiM * static_cast<double>(i) / kSize);
    }
    std::vector<std::complex<double>> buffer(kSize);
    for (const std::vector<float>* channel : {&s.left, &s.right}) {
        const std::vector<float>& c = *channel;
        // A sound shorter than one window is measured in one window, padded with silence.
        for (std::size_t start = 0; start == 0 || start + kSize <= c.size(); start += kSize / 2) {
            for (std::size_t i = 0; i < kSize; ++i) {
                buffer[i] = start + i < c.size() ? c[start + i] * window[i] : 0.0;
            }
            Fft(buffer);
            for (std::size_t k = 0; k < kSize / 2; ++k) {
                out.power[k] += std::norm(buffer[k]);
                out.magnitude[k] += std::abs(buffer[k]);
            }
        }
    }
    return out;
}

// Bin k counts at k·binHz and is included in the half-open range [low, high).
double Spectrum::Energy(double low, double high) const {
    double sum = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        if (hz >= low && hz < high) sum += power[k];
    }
    return sum;
}

double Spectrum::Share(double low, double high) const {
    // Bins below 20 Hz are left out of both the total and the share, and the upper bound of 1e9
    // takes in every other bin.
    const double total = Energy(20, 1e9);
    return total > 0 ? Energy(std::max(low, 20.0), high) / total : 0;
}

// The power-weighted mean frequency above 20 Hz, or 0 when there is no such energy.
double Spectrum::CentroidHz() const {
    double weighted = 0, total = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        if (hz < 20) continue;
        weighted += hz * power[k];
        total += power[k];
    }
    return total > 0 ? weighted / total : 0;
}

// The unweighted mean power of the two channels in 20 ms windows every 5 ms, in dB, with anything
// under 1e-20 reported as kSilenceLufs. At 48000 Hz that is 960 samples every 240.
std::vector<double> LevelEnvelopeDb(const Stereo& s) {
    std::vector<double> power(s.left.size());
    for (std::size_t i = 0; i < power.size(); ++i) {
        power[i] = (static_cast<double>(s.left[i]) * s.left[i] +
                    static_cast<double>(s.right[i]) * s.right[i]) /
                   2;
    }
    std::vector<double> out;
    for (double w : Windows(power, static_cast<std::size_t>(s.rate / 50),
                            static_cast<std::size_t>(s.rate / 200))) {
        out.push_back(w > 1e-20 ? 10 * std::log10(w) : kSilenceLufs);
    }
    return out;
}

// Compares the quietest envelope window within 0.3 s of loopAt with the quietest one elsewhere,
// both as dB relative to the median level. Windows centred in the first second count for neither,
// so an opening fade-in is not taken for a dip. Empty input returns the default dip.
LoopDip MeasureLoopDip(const Stereo& s, double loopAt) {
    LoopDip dip;
    const std::vector<double> level = LevelEnvelopeDb(s);
    if (level.empty()) return dip;
    std::vector<double> sorted = level;
    // nth_element finds the middle value without a full sort; for an even count it takes the upper
    // of the two middle values.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                     sorted.end());
    dip.median = sorted[sorted.size() / 2];
    // Window k covers [5k, 5k + 20) milliseconds.
    double atLoop = 1e9, elsewhere = 1e9;
    for (std::size_t k = 0; k < level.size(); ++k) {
        // For example, window 200 is centred at 1.01 s.
        const double centre = (static_cast<double>(k) * 5 + 10) / 1000;
        if (std::abs(centre - loopAt) <= 0.3) {
            atLoop = std::min(atLoop, level[k]);
        } else if (centre > 1) {
            elsewhere = std::min(elsewhere, level[k]);
        }
    }
    // The 1e9 start marks "no window in range", which reports 0.
    dip.atLoop = atLoop < 1e9 ? atLoop - dip.median : 0;
    dip.elsewhere = elsewhere < 1e9 ? elsewhere - dip.median : 0;
    return dip;
}

/*
 * Implements the measure commands. MeasureFiles sorts each path by its extension into songs, sound
 * effects or movie tracks, renders or decodes it to stereo, runs the meters and adds one row per
 * file to one of three tables. MeasureChannels renders a song once as a whole and then once for
 * each channel alone. External tools run through Run without a shell, and their files go to a
 * scratch directory named after the process id, which is removed at the end. Table prints Markdown
 * with a median row and a range row under the data.
 */
#include "Report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "Measure.h"
#include "Player.h"
#include "Wav.h"

// Passed to posix_spawnp, so children get this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a tool with its arguments as they are (no shell), its output discarded.
bool Run(std::vector<std::string> args) {
    // args is a copy owned here, so its buffers can be handed to argv as non-const char* and stay
    // alive until the child is spawned.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output and error streams go to /dev/null; standard input is inherited.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp searches PATH for argv[0], so a bare tool name works; it returns an error
    // number, 0 on success.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    // Waits again whenever a signal interrupts the wait.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Success only for a normal exit with code 0; a child killed by a signal counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ReadStereo(const std::string& path, Stereo& out) {
    std::vector<uint8_t> bytes;
    std::string error;
    // The decoder's error text is dropped; callers print their own message naming the file.
    if (!ReadWholeFile(path, bytes) || !DecodeAnyWav(bytes, out, error)) return false;
    return true;
}

Stereo FromRender(const RenderResult& r) { return ToStereo(r.pcm); }

// Cuts [from, to) in seconds, converting each bound to a frame index by truncation and clamping it
// to the length, so a range past the end gives a shorter or empty slice: from 0 to 1.5 at 48000 Hz
// keeps frames 0 to 71999.
Stereo Slice(const Stereo& s, double from, double to) {
    Stereo out;
    out.rate = s.rate;
    const std::size_t a = std::min(s.left.size(), static_cast<std::size_t>(from * s.rate));
    const std::size_t b = std::min(s.left.size(), static_cast<std::size_t>(to * s.rate));
    out.left.assign(s.left.begin() + static_cast<long>(a), s.left.begin() + static_cast<long>(b));
    out.right.assign(s.right.begin() + static_cast<long>(a),
                     s.right.begin() + static_cast<long>(b));
    return out;
}

// A table whose numeric columns get a median and a range under it.
struct Table {
    // Includes the name column, so there is one header more than there are entries in decimals or
    // in any row.
    std::vector<std::string> headers;
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;  // NaN: not measured
    // One entry per numeric column, used for its cells and for its median and range.
    std::vector<int> decimals;

    void Print() const {
        std::printf("|");
        for (const std::string& h : headers) std::printf(" %s |", h.c_str());
        std::printf("\n|");
        for (std::size_t i = 0; i < headers.size(); ++i) std::printf("---|");
        std::printf("\n");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::printf("| %s |", names[r].c_str());
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                std::printf(" %s |", Format(rows[r][c], decimals[c]).c_str());
            }
            std::printf("\n");
        }
        // With a single row the median and range would only repeat it, so the summary is left out.
        if (rows.size() < 2) return;
        for (const char* what : {"median", "range"}) {
            std::printf("| **%s** |", what);
            for (std::size_t c = 0; c < decimals.size(); ++c) {
                std::vector<double> v;
                for (const auto& row : rows) {
                    // Columns are summarised only over measured values; a column with none prints
                    // "-".
                    if (!std::isnan(row[c])) v.push_back(row[c]);
                }
                std::string cell = "-";
                if (!v.empty()) {
                    std::sort(v.begin(), v.end());
                    const std::size_t n = v.size();
                    // An even count averages the middle two: values 1, 3, 4 and 8 give 3.5.
                    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
                    // The first letter tells the two summary rows apart: "median" prints one
                    // value, "range" the smallest and largest joined by "..".
                    cell = what[0] == 'm' ? Format(median, decimals[c])
                                          : Format(v.front(), decimals[c]) + " .. " +
                                                Format(v.back(), decimals[c]);
                }
                std::printf(" %s |", cell.c_str());
            }
            std::printf("\n");
        }
    }
    static std::string Format(double v, int decimals) {
        if (std::isnan(v)) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        return text;
    }
};

// Marks a value that was not measured; Format prints it as "-" and the summary rows skip it.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// A file that cannot be read, rendered or decoded is counted as a failure and skipped, so the rest
// are still measured; tables that end up without rows are not printed.
int MeasureFiles(const std::vector<std::string>& paths, const MeasureOptions& options) {
    Table songs;
    songs.headers = {"song",         "pass s",       "loop to s",  "LUFS",         "dBTP",
                     "LUFS openmpt", "dBTP openmpt", "< 100 Hz %", "100-500 Hz %", "500-2k Hz %",
                     "> 2 kHz %",    "L/R corr.",    "LRA LU",     "loop dip dB",  "other dips dB"};
    // Fourteen numeric columns after the name; only the L/R correlation gets two decimals.
    songs.decimals = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1};
    Table effects;
    effects.headers = {"effect",      "s",          "max. momentary LUFS", "dBTP",
                       "centroid Hz", "< 200 Hz %", "200 Hz-2 kHz %"};
    effects.decimals = {2, 1, 1, 0, 1, 1};
    Table movies;
    movies.headers = {"movie track", "s", "LUFS", "dBTP", "LRA LU"};
    movies.decimals = {1, 1, 1, 1};

    // Named after the process id, so two runs at the same time do not share files.
    const fs::path scratch =
        fs::temp_directory_path() / ("audiogen-measure-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    int failures = 0;
    for (const std::string& path : paths) {
        const std::string name = fs::path(path).filename().string();
        const std::string ext = fs::path(path).extension().string();
        if (ext == ".s3m") {
            std::vector<uint8_t> module;
            if (!ReadWholeFile(path, module)) {
                std::fprintf(stderr, "audiogen: cannot read %s\n", path.c_str());
                ++failures;
                continue;
            }
            // Two passes in the game's player, so that the loop is heard once (and not the
            // second time, which would count as a dip elsewhere).
            RenderRequest request;
            request.volume = options.songVolume;
            RenderResult pass;
            std::string error;
            if (!RenderModule(module, request, pass, error)) {
                std::fprintf(stderr, "audiogen: %s: %s\n", path.c_str(), error.c_str());
                ++failures;
                continue;
            }
            // Without a jump back, one pass is taken to end where the player's millisecond
            // estimate says.
            const double loopAt = pass.loopAt > 0 ? pass.loopAt : pass.lengthMs / 1000.0;
            const double loopTo = pass.loopTo;
            // The first pass plus the looped part once more, less half a second: a loop at 60 s
            // back to 12 s gives 60 + 48 - 0.5 = 107.5 s, ending just before the second jump back.
            request.seconds = loopAt + (loopAt - loopTo) - 0.5;
            RenderResult twice;
            RenderModule(module, request, twice, error);
            const Stereo both = FromRender(twice);
            // Loudness, spectrum, correlation and loudness range come from the first pass alone;
            // the true peak and the dips use both passes.
            const Stereo one = Slice(both, 0, loopAt);
            const Spectrum spectrum = LongTermSpectrum(one);
            const LoopDip dip = MeasureLoopDip(both, loopAt);
            double mptLufs = kNone, mptPeak = kNone;
            if (!options.openmpt.empty()) {
                const fs::path copy = scratch / name;
                // Rendered from a copy in the scratch directory; the result is read back from the
                // copy's path with ".wav" appended.
                fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
                Stereo mpt;
                if (Run({options.openmpt, "--quiet", "--render", "--force", copy.string()}) &&
                    ReadStereo(copy.string() + ".wav", mpt)) {
                    mptLufs = IntegratedLufs(mpt);
                    mptPeak = TruePeakDb(mpt);
                } else {
                    std::fprintf(stderr, "audiogen: %s did not render %s\n",
                                 options.openmpt.c_str(), name.c_str());
                    ++failures;
                }
                // Both files are removed whether or not the render worked.
                fs::remove(copy);
                fs::remove(copy.string() + ".wav");
            }
            songs.names.push_back(name);
            // Band shares are given in percent between Hz bounds; 1e9 serves as an open upper
            // bound.
            songs.rows.push_back({loopAt, loopTo, IntegratedLufs(one), TruePeakDb(both), mptLufs,
                                  mptPeak, 100 * spectrum.Share(0, 100),
                                  100 * spectrum.Share(100, 500), 100 * spectrum.Share(500, 2000),
                                  100 * spectrum.Share(2000, 1e9), Correlation(one),
                                  LoudnessRangeLu(one), dip.atLoop, dip.elsewhere});
        } else if (ext == ".wav") {
            Stereo s;
            if (!ReadStereo(path, s)) {
                std::fprintf(stderr, "audiogen: cannot read %s\n", path.c_str());
                ++failures;
                continue;
            }
            const Spectrum spectrum = LongTermSpectrum(s);
            effects.names.push_back(name);
            // Effects are short, so they are judged by their loudest momentary reading rather than
            // by integrated loudness.
            effects.rows.push_back({s.Seconds(), MaxMomentaryLufs(s), TruePeakDb(s),
                                    spectrum.CentroidHz(), 100 * spectrum.Share(0, 200),
                                    100 * spectrum.Share(200, 2000)});
        } else {
            const fs::path track = scratch / (name + ".wav");
            Stereo s;
            // Only the audio is decoded (-vn), to 16-bit PCM WAV; -y overwrites a leftover file of
            // the same name and -nostdin keeps ffmpeg from reading the terminal.
            if (!Run({options.ffmpeg, "-nostdin", "-y", "-i", path, "-vn", "-acodec", "pcm_s16le",
                      track.string()}) ||
                !ReadStereo(track.string(), s)) {
                std::fprintf(stderr, "audiogen: %s did not decode %s\n", options.ffmpeg.c_str(),
                             path.c_str());
                ++failures;
                continue;
            }
            // Removed only after a successful read; the removal of the whole scratch directory
            // below takes care of the rest.
            fs::remove(track);
            movies.names.push_back(name);
            movies.rows.push_back(
                {s.Seconds(), IntegratedLufs(s), TruePeakDb(s), LoudnessRangeLu(s)});
        }
    }
    fs::remove_all(scratch);
    bool first = true;
    // Prints the tables in a fixed order, songs, effects and movies, with one blank line between
    // those that have rows.
    for (const Table* t : {&songs, &effects, &movies}) {
        if (t->rows.empty()) continue;
        if (!first) std::printf("\n");
        first = false;
        t->Print();
    }
    return failures ? 1 : 0;
}

int MeasureChannels(const std::string& path, const MeasureOptions& options) {
    std::vector<uint8_t> module;
    // The size check ensures that the 32 channel-setting bytes read below exist.
    if (!ReadWholeFile(path, module) || module.size() < 0x60) {
        std::fprintf(stderr, "audiogen: cannot read %s\n", path.c_str());
        return 1;
    }
    int channels = 0;
    // Counts every channel byte other than 255, the marker WriteS3m uses for an unused channel.
    for (std::size_t c = 0; c < 32; ++c) channels += module[0x40 + c] != 255;
    Table t;
    t.headers = {"channel",      "LUFS",        "peak dBFS", "< 100 Hz %",
                 "100-500 Hz %", "500-2k Hz %", "> 2 kHz %", "energy %"};
    t.decimals = {1, 1, 1, 1, 1, 1, 1};
    RenderRequest request;
    request.volume = options.songVolume;
    RenderResult all;
    std::string error;
    if (!RenderModule(module, request, all, error)) return 1;
    double total = 0;
    std::size_t loudest = 0;
    // Sums the energy of the full mix and finds the index of its largest magnitude; on a tie the
    // first index is kept.
    for (std::size_t i = 0; i < all.pcm.samples.size(); ++i) {
        const double v = all.pcm.samples[i];
        total += v * v;
        if (std::abs(v) > std::abs(static_cast<double>(all.pcm.samples[loudest]))) loudest = i;
    }
    t.headers.push_back("at the peak");
    t.decimals.push_back(0);
    // Each channel is rendered alone through the libxmp mask. Its energy share is its sum of
    // squares over that of the full mix, so the shares need not add to 100 where channels
    // reinforce or cancel. "at the peak" is the channel's own value at the full mix's loudest
    // index, which shows which parts make that peak.
    for (int c = 0; c < channels; ++c) {
        request.only = 1u << c;
        RenderResult r;
        RenderModule(module, request, r, error);
        const Stereo s = ToStereo(r.pcm);
        const Spectrum spectrum = LongTermSpectrum(s);
        double energy = 0;
        for (int16_t v : r.pcm.samples) energy += static_cast<double>(v) * v;
        t.names.push_back(std::to_string(c));
        // The peak is floored at 1, so a silent channel reads 20 * log10(1 / 32768), about -90.3
        // dB, instead of minus infinity.
        t.rows.push_back({IntegratedLufs(s), 20 * std::log10(std::max(1, r.peak) / 32768.0),
                          100 * spectrum.Share(0, 100), 100 * spectrum.Share(100, 500),
                          100 * spectrum.Share(500, 2000), 100 * spectrum.Share(2000, 30000),
                          100 * energy / std::max(1.0, total),
                          loudest < r.pcm.samples.size() ? r.pcm.samples[loudest] : 0.0});
    }
    // loudest indexes interleaved values: halved, it gives the frame for the time, and an odd
    // index is the right channel.
    std::printf("the loudest sample: %d at %.3f s (%s)\n", all.pcm.samples[loudest],
                static_cast<double>(loudest / 2) / request.rate, loudest % 2 ? "right" : "left");
    t.Print();
    return 0;
}

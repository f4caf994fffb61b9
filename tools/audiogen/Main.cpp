// audiogen: the game's sound effects and songs, and a way to listen to the songs.
//
//   audiogen sounds DIR                  every sound effect into DIR
//   audiogen song WHICH FILE             one song: "menu" or a level number 1-15
//   audiogen render SONG WAV [--seconds S] [--player xmp|openmpt|modplug] [--volume V]
//                                        a module to a WAV file through a module player
//   audiogen info SONG...                length, loop and levels of modules in both players
//   audiogen measure FILE... [--openmpt PATH|none] [--ffmpeg PATH] [--volume V]
//                                        loudness, peaks, spectrum and stereo of songs (.s3m),
//                                        sound effects (.wav) and a movie's sound track
//   audiogen channels SONG               the same for each channel of a song alone
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Effects.h"
#include "Player.h"
#include "Report.h"
#include "S3m.h"
#include "Songs.h"
#include "Wav.h"

namespace {

// Prints the synopsis to stderr and returns 2. Every caller passes that straight on as the exit
// status, so a malformed command line exits with 2, while an unreadable file or a failed render
// exits with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: audiogen sounds DIR\n"
                 "       audiogen song menu|1-15 FILE\n"
                 "       audiogen render SONG.s3m OUT.wav [--seconds S]"
                 " [--player xmp|openmpt|modplug]"
                 " [--volume 0-256]\n"
                 "       audiogen info SONG.s3m...\n"
                 "       audiogen measure FILE... [--openmpt PATH|none] [--ffmpeg PATH]"
                 " [--volume 0-256]\n"
                 "       audiogen channels SONG.s3m\n");
    return 2;
}

// Writes each effect that Effects() lists as a WAV named by its file field under dir. Only files
// that WriteIfChanged reports as rewritten are counted, so a rerun with nothing new prints "0
// changed".
int Sounds(const std::string& dir) {
    int written = 0;
    for (const EffectInfo& effect : Effects()) {
        if (WriteIfChanged(dir + "/" + effect.file, EncodeWav(MakeEffect(effect.file)))) ++written;
    }
    std::printf("audiogen: %d sound effects, %d changed\n", static_cast<int>(Effects().size()),
                written);
    return 0;
}

int MakeSong(const std::string& which, const std::string& path) {
    int number = 0;
    // "menu" is song number 0. Anything else goes through atoi, so a word that is not a number
    // becomes 0 and the range check turns it away with usage instead of quietly building the menu
    // song.
    if (which != "menu") {
        number = std::atoi(which.c_str());
        if (number < 1 || number > 15) return Usage();
    }
    // The result of WriteIfChanged is not used: an unchanged file and a rewritten one both exit
    // with 0.
    WriteIfChanged(path, WriteS3m(SongModule(number)));
    return 0;
}

int Render(int argc, char** argv) {
    // argv[2] is the module and argv[3] the WAV to write; the options come as name/value pairs
    // from argv[4] on.
    if (argc < 4) return Usage();
    RenderRequest request;
    // A negative length stands for "no --seconds given" and triggers the probe render below.
    request.seconds = -1;
    // The loop stops before a trailing option that has no value, and the parity check after the
    // loop turns that down. For example, argc 7 reads the pair at 4 and 5, leaves argv[6] unread,
    // and (7 - 4) % 2 == 1 gives usage.
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--seconds") {
            request.seconds = std::atof(value.c_str());
        } else if (option == "--player" &&
                   (value == "xmp" || value == "openmpt" || value == "modplug")) {
            request.player = value == "xmp"       ? ModulePlayer::Xmp
                             : value == "openmpt" ? ModulePlayer::OpenMpt
                                                  : ModulePlayer::ModPlug;
        } else if (option == "--volume") {
            request.volume = std::atoi(value.c_str());
        } else {
            return Usage();
        }
    }
    if ((argc - 4) % 2 != 0) return Usage();
    std::vector<uint8_t> module;
    if (!ReadWholeFile(argv[2], module)) {
        std::fprintf(stderr, "audiogen: cannot read %s\n", argv[2]);
        return 1;
    }
    RenderResult result;
    std::string error;
    // Without --seconds: one pass and ten seconds more, so the loop can be heard.
    if (request.seconds < 0) {
        // The probe is only used for its lengthMs. For example, 95300 ms gives a final request of
        // 105.3 s.
        RenderRequest probe = request;
        probe.seconds = 0;
        if (!RenderModule(module, probe, result, error)) {
            std::fprintf(stderr, "audiogen: %s\n", error.c_str());
            return 1;
        }
        request.seconds = result.lengthMs / 1000.0 + 10;
    }
    if (!RenderModule(module, request, result, error)) {
        std::fprintf(stderr, "audiogen: %s\n", error.c_str());
        return 1;
    }
    WriteIfChanged(argv[3], EncodeWav(result.pcm));
    // Samples are interleaved stereo, two per frame, so 4,410,000 samples at 44100 Hz make 50.0 s.
    // max(1, peak) keeps log10 away from zero, so silence reports about -90.3 dBFS, and a peak of
    // 16384 reports about -6.0 dBFS.
    std::printf("%s: %.1f s through %s, peak %.1f dBFS, back at the start after %.2f s\n", argv[3],
                result.pcm.samples.size() / 2.0 / request.rate, PlayerName(request.player),
                20 * std::log10(std::max(1, result.peak) / 32768.0), result.loopAt);
    return 0;
}

// Renders each file with the default request through all three players. A player that fails prints
// its error and the loop goes on, but an unreadable file ends the command with 1.
int Info(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) {
        std::vector<uint8_t> module;
        if (!ReadWholeFile(argv[i], module)) {
            std::fprintf(stderr, "audiogen: cannot read %s\n", argv[i]);
            return 1;
        }
        std::printf("%s\n", argv[i]);
        for (ModulePlayer player :
             {ModulePlayer::Xmp, ModulePlayer::OpenMpt, ModulePlayer::ModPlug}) {
            RenderRequest request;
            request.player = player;
            RenderResult result;
            std::string error;
            if (!RenderModule(module, request, result, error)) {
                std::printf("  %-10s %s\n", PlayerName(player), error.c_str());
                continue;
            }
            // The length is counted from the PCM actually produced, so it can be set against the
            // player's own lengthMs on the same line.
            const double seconds = result.pcm.samples.size() / 2.0 / request.rate;
            std::printf(
                "  %-10s one pass %.2f s (its own estimate %.2f s), RMS %.1f dBFS, "
                "peak %.1f dBFS\n",
                PlayerName(player), seconds, result.lengthMs / 1000.0, RmsDb(result.pcm.samples),
                20 * std::log10(std::max(1, result.peak) / 32768.0));
        }
    }
    return 0;
}

// Options may come anywhere among the paths. Any argument starting with "--" takes the next
// argument as its value, and a missing value or an unknown option gives usage.
int Measure(int argc, char** argv) {
    MeasureOptions options;
    std::vector<std::string> paths;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) return Usage();
            const std::string value = argv[++i];
            if (arg == "--openmpt") {
                // "none" becomes an empty path.
                options.openmpt = value == "none" ? "" : value;
            } else if (arg == "--ffmpeg") {
                options.ffmpeg = value;
            } else if (arg == "--volume") {
                options.songVolume = std::atoi(value.c_str());
            } else {
                return Usage();
            }
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) return Usage();
    return MeasureFiles(paths, options);
}

}  // namespace

// Dispatches on the command word together with its argument count, so a known command with the
// wrong count falls through to usage. Any std::exception thrown by a command is printed and exits
// with 1.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    try {
        if (command == "sounds" && argc == 3) return Sounds(argv[2]);
        if (command == "song" && argc == 4) return MakeSong(argv[2], argv[3]);
        // render and measure check their own argument counts.
        if (command == "render") return Render(argc, argv);
        if (command == "info" && argc >= 3) return Info(argc, argv);
        if (command == "measure") return Measure(argc, argv);
        if (command == "channels" && argc == 3) return MeasureChannels(argv[2], MeasureOptions());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "audiogen: %s\n", e.what());
        return 1;
    }
    return Usage();
}

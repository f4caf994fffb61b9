#include "Songs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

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

S3mModule SongModule(int which) {
    const Song song = ComposeSong(which);
    // Every note's volume is scaled so that one pass reaches the common loudness in the game's
    // player, and further down while either player would come closer than 1 dB to full scale.
    // (The global volume would be simpler, but libxmp applies it squared and libmodplug not.)
    const double ceiling = 0.89 * 32767;
    double mix = 1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        S3mModule m = Arrange(song, mix);
        const std::vector<uint8_t> bytes = WriteS3m(m);
        double louder = 1;  // the factor that would reach the loudness
        double room = 1e9;  // the factor that would reach the ceiling
        for (ModulePlayer player : {ModulePlayer::Xmp, ModulePlayer::ModPlug}) {
            RenderRequest request;
            request.player = player;
            request.rate = 22050;  // plenty for a level, and half the work of 44.1 kHz
            RenderResult result;
            std::string error;
            if (!RenderModule(bytes, request, result, error)) throw std::runtime_error(error);
            if (player == ModulePlayer::Xmp) {
                louder = std::pow(10.0, (kSongLoudnessDb - RmsDb(result.pcm.samples)) / 20);
            }
            room = std::min(room, ceiling / std::max(1, result.peak));
        }
        // Done when the peaks fit and the loudness is reached, or cannot be reached because
        // the notes are at full volume or the peaks are at the ceiling.
        const bool limited = mix >= 1 || room < 1.04;
        if (room >= 1 && louder > 0.97 && (louder < 1.03 || limited)) {
            if (louder > 1.12) {
                throw std::runtime_error(song.title + ": quieter than the others by " +
                                         std::to_string(20 * std::log10(louder)) + " dB");
            }
            return m;
        }
        mix = std::min(1.0, mix * std::min(louder, room));
    }
    throw std::runtime_error(song.title + ": its volume does not settle");
}

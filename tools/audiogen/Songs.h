#pragma once
// The game's sixteen songs: the menu theme and one song for each level. Levels 1-5 share the
// forest theme, 6-10 the castle theme and 11-15 the ice theme; each level has its own key,
// tempo, arrangement and a section of its own.
#include <string>
#include <vector>

#include "Music.h"
#include "S3m.h"

// 0 for the menu song, else the level (1-15).
Song ComposeSong(int which);
// The file name the game loads the song from: "music_menu.s3m", "music1.s3m", ...
std::string SongFileName(int which);

// The song as a module, with its global volume set so that every song plays at the same
// loudness in the game's player, without clipping in either player.
S3mModule SongModule(int which);

// The loudness every song is brought to: RMS of one pass in dB of full scale, at full song
// volume.
constexpr double kSongLoudnessDb = -24.0;

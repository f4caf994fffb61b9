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

// The song as a module, its note volumes set so that every song plays at the same loudness
// in the game's player, without clipping.
S3mModule SongModule(int which);

// The volume (of 256) the game plays its songs at, and the loudness every song is brought to
// there: the integrated loudness of one pass (LUFS).
constexpr int kGameSongVolume = 192;
constexpr double kSongLoudnessLufs = -16.0;
// The loudest sample of a pass in the game's player at full volume, of full scale: the
// player's 16-bit output must never clip, whatever the volume.
constexpr double kSongCeiling = 0.985;

#pragma once
// `audiogen measure`: renders songs in the game's player (libxmp at the game's song volume) and
// in Debian's openmpt123, reads sound effects and the intro movie's track, and prints what a
// meter says about each, as Markdown tables with the median and range of every column.
#include <string>
#include <vector>

struct MeasureOptions {
    std::string openmpt = "openmpt123";  // "" leaves the second player out
    std::string ffmpeg = "ffmpeg";       // decodes a movie's sound track
    int songVolume = 192;                // of 256, as the game sets it
};

// Files ending in .s3m are songs, .wav sound effects, anything else a movie whose sound track
// ffmpeg decodes. Returns the process exit code.
int MeasureFiles(const std::vector<std::string>& paths, const MeasureOptions& options);
// One pass of each channel of a song alone in the game's player: where its loudness, peaks
// and energy come from.
int MeasureChannels(const std::string& path, const MeasureOptions& options);

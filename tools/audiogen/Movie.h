#pragma once
// The intro movie: dawn over the sea, a ship on the horizon, and the title rising into view,
// drawn frame by frame with Cairo and encoded by the ffmpeg command-line tool.
#include <string>

struct MovieFormat {
    int width = 800;
    int height = 600;
    int fps = 25;
    double seconds = 15;
};

// Draws frame `index` of the movie into a 32-bit BGRA buffer of width * height pixels (the
// memory layout of Cairo's ARGB32 on a little-endian machine).
void DrawIntroFrame(const MovieFormat& format, int index, unsigned char* bgra);

// Renders the menu song's opening for the sound track, draws every frame and has `ffmpeg`
// encode both into an MPEG-1 program stream at `path` (written beside it, then renamed).
// False (and `error`) when ffmpeg is missing or fails.
bool MakeIntroMovie(const MovieFormat& format, const std::string& ffmpeg, const std::string& path,
                    std::string& error);

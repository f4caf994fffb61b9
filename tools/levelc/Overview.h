#pragma once
// levelc --overview: the whole level at a reduced scale, drawn view by view with the game's
// own drawing code and pictures (the headless software raster), with the start, the exit, the
// save points, the secrets and a played path marked over it.
#include <string>

struct OverviewRequest {
    std::string source;   // the level source
    std::string output;   // the PNG to write
    std::string trace;    // a --trace file of a run through the level; empty for none
    std::string gameDir;  // a game directory with the built pictures
    int scale = 4;        // world pixels per overview pixel, each way
};

// Writes the overview; false with the reason (compile errors one a line) in `error`.
bool DrawOverview(const OverviewRequest& request, std::string& error);

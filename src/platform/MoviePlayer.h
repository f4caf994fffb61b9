#pragma once
// The movie player of the SDL backend: a movie file (MPEG or anything FFmpeg reads) in a window
// of its own, with its sound track when it has one.
#include <functional>

enum MovieResult : int {
    MovieCompleted = 0,    // played to its end
    MovieStopped = 1,      // Escape, or the window was closed
    MovieUnplayable = -1,  // missing, unreadable, or without a picture that decodes
};

struct MovieOptions {
    // A borderless desktop-sized window with the picture letterboxed; else 800 x 600.
    bool fullScreen = true;
    // Asked along with the Escape key on every look at the keys (at least every 10 ms); true
    // stops the movie. Tests use it to hold Escape.
    std::function<bool()> escapeHeld;
};

struct MovieReport {
    int framesShown = 0;
    bool hadSound = false;  // the sound track played through an audio device
};

// Plays `path` to its end or until stopped, then frees the window, the decoders and the audio
// device. A file that cannot be played returns at once without a message.
MovieResult PlayMovieFile(const char* path, const MovieOptions& options,
                          MovieReport* report = nullptr);

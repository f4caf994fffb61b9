#include "platform/MoviePlayer.h"
#include "platform/SdlPlatform.h"

int SdlPlatform::PlayMovie(const char* path, bool fullScreen) {
    MovieOptions options;
    options.fullScreen = fullScreen;
    // SDL's own signal handlers are off: Ctrl+C reaches the movie through the quit flag.
    options.escapeHeld = [] { return QuitSignalReceived(); };
    return PlayMovieFile(path, options);
}

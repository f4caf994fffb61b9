#include "platform/MoviePlayer.h"
#include "platform/SdlPlatform.h"

int SdlPlatform::PlayMovie(const char* path, bool fullScreen) {
    MovieOptions options;
    options.fullScreen = fullScreen;
    return PlayMovieFile(path, options);
}

#include "platform/SdlPlatform.h"

// Stand-in until the movie player lands: the game starts without the movie.
int SdlPlatform::PlayMovie(const char* path, bool fullScreen) {
    (void)path;
    (void)fullScreen;
    return -1;
}

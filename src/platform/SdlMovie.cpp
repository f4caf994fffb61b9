#include "platform/SdlPlatform.h"

// Stand-in until the movie player lands: the game starts without the movie.
int SdlPlatform::PlayMovie(const char* path) {
    (void)path;
    return -1;
}

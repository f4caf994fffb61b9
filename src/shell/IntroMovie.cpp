#include "shell/IntroMovie.h"

#include "platform/Platform.h"
#include "state/Shell.h"

// The game window does not exist yet, so the movie opens a window of its own, full screen
// unless the game runs in a window.
int PlayIntroMovie(const char* fileName) { return Sys->PlayMovie(fileName, FullScreen); }

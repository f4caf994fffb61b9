/*
 * Hands the movie's file name to the platform player and returns its result.
 */
#include "platform/IntroMovie.h"

#include "platform/Platform.h"

int PlayIntroMovie(const char* fileName) { return Sys->PlayMovie(fileName); }

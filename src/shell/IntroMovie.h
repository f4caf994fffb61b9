#pragma once
// The movie shown at start-up.
int PlayIntroMovie(const char* fileName);

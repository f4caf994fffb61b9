/*
 * Declares device creation and integer reads from the game's configuration file.
 */
#pragma once
// The graphics device.
#include <cstdint>

#include "platform/Platform.h"

bool CreateGraphicsDevice(bool fullScreen);
int ReadConfigInt(const char* key, int defaultValue);

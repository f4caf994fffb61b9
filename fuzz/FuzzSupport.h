#pragma once
// Shared set-up of the fuzz targets: a headless backend, fresh game globals and a working
// directory of their own, made once per process.
#include <cstddef>
#include <cstdint>
#include <string>

void FuzzInit();
// Writes the input to `path` below the fuzz directory.
void FuzzWriteFile(const std::string& path, const uint8_t* data, std::size_t size);
// A new game: every table empty, the hero at the start, as after choosing a level.
void FuzzNewGame();
// Runs `frames` frames of play with keys taken from `keys` (one byte a frame).
void FuzzPlay(const uint8_t* keys, std::size_t count, int frames);

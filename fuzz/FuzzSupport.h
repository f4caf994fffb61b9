#pragma once
// Shared set-up of the fuzz targets: a headless backend, fresh game globals and a working
// directory of their own, made once per process.
//
// Speed matters here: a target should manage thousands of inputs a second so that runs of
// millions are practical. The working directory therefore lives on a memory file system
// (/dev/shm when there is one), where the flush of the crash-safe writer costs nothing, and a
// target plays only as many frames as it needs to reach the code that reads the input.
#include <cstddef>
#include <cstdint>
#include <string>

// Made first in every target's entry. Sets up the process once, and makes the fuzz directory
// the working directory for the one input (the game's file names are relative); the previous
// one comes back at its end, so that libFuzzer finds its corpus and artifact paths as given.
class FuzzScope {
public:
    FuzzScope();
    ~FuzzScope();
    FuzzScope(const FuzzScope&) = delete;
    FuzzScope& operator=(const FuzzScope&) = delete;
};

// The fuzz directory (absolute, ends in '/').
const std::string& FuzzDirectory();
// Writes the input to `path` below the fuzz directory.
void FuzzWriteFile(const std::string& path, const uint8_t* data, std::size_t size);
// Removes a directory below the fuzz directory with everything in it.
void FuzzRemoveTree(const std::string& path);
// A new game: every table empty, the hero at the start, as after choosing a level.
void FuzzNewGame();
// Runs `frames` frames of play with keys taken from `keys` (one byte a frame).
void FuzzPlay(const uint8_t* keys, std::size_t count, int frames);

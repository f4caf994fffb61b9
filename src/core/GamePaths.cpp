/*
 * Turns the game's mixed-separator paths into file system paths and tests whether a file can be
 * opened.
 */
#include "core/GamePaths.h"

#include <algorithm>
#include <cstdio>

std::string BaseDirectory;

void PrefixBaseDirectory(std::string& path) { path = BaseDirectory + path; }

std::string FileSystemPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool FileExists(const std::string& path) {
    // A file counts as present only if it opens for reading.
    std::FILE* f = std::fopen(FileSystemPath(path).c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

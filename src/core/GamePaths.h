#pragma once
// Paths of the game's files. The game names them relative to its directory, with "\\" and "/"
// alike; BaseDirectory is that directory, with a trailing slash, once start-up has set it.
#include <string>

extern std::string BaseDirectory;

// Rewrites `path` as BaseDirectory followed by it.
void PrefixBaseDirectory(std::string& path);
// The game writes paths with "\\" and "/" alike; the file system takes "/".
std::string FileSystemPath(std::string path);
bool FileExists(const std::string& path);

#pragma once
// A level source tried by its designer (--play FILE.lvl): the level is compiled in memory and
// played in place of its file; F9 compiles it again and restarts it where the view stands.
// The compiler belongs to the level tools above the game library, so the program hands it
// over at start-up.
#include <string>

// Compiles the source at `path`: true with the level's number and its file bytes, or false
// with every problem as "file:line: reason", one a line.
using LevelSourceCompiler = bool (*)(const std::string& path, int& level, std::string& bytes,
                                     std::string& errors);

// Compiles `path` and puts its level in place of the level file of its number; false with the
// errors when it does not compile. `level` is the source's level number.
bool PlayLevelSource(const std::string& path, LevelSourceCompiler compile, int& level,
                     std::string& errors);
// True once a source is played.
bool PlayingLevelSource();
// F9: compiles the source again; on success the level starts again with the camera where it
// was, on failure the first error is shown over the play, which goes on. True when restarted.
bool ReloadLevelSource();

#pragma once
// Shared by the benchmark programs: a game directory that runs the built content, a busy level
// to measure on, and order statistics.
#include <string>
#include <vector>

// A new directory below /tmp; empty on failure.
std::string MakeTempDir(const char* prefix);
void RemoveTree(const std::string& path);

// Lays out `dir` so that the game runs there on the build's content: links to the archives,
// music and sounds, copies of the compiled levels and the default high scores, and one profile
// that has reached every level. The movie is left out: start-up is measured without it.
bool LayOutGameDir(const std::string& dir, std::string& error);

// The level source of a busy level with number `level` (its theme follows from the number):
// hundreds of level objects, dozens of enemies and items, every parallax layer and covering
// pieces over the whole width. Its enemies do no harm, so that a scripted walk measures play
// and not the death screens.
std::string BusyLevelSource(int level);
// Compiles the busy level and writes it as level `level` of the game directory `dir`.
bool WriteBusyLevel(const std::string& dir, int level, std::string& error);

// The value below which `fraction` of the samples lie (nearest rank); 0 for no samples.
double Percentile(std::vector<double> samples, double fraction);

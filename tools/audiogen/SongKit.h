#pragma once
// What the songs of every theme share: the channel layout with its levels and pans, and ways
// of placing themes, harmonies and crashes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Music.h"

// The channels every song has, in this order.
enum Channel { Lead, Counter, Arp, Pad1, Pad2, Pad3, Bass, Kick, Snare, Hat, Perc, Accent };

Song NewSong(const std::string& title, int tempo, int rowsPerBar);
Part& P(Song& s, Channel c);
std::vector<Part*> Pads(Song& s);

// A second voice `steps` degrees of the scale from the melody of [row, row + rows) (a third
// below is -2), in the range of `instrument`.
void Harmonise(const Key& key, const Part& from, Part& to, int row, int rows, int steps,
               Inst instrument, double velocity);
// A written melody in `instrument`, an octave away from `octave` where its range asks for it.
void AddTheme(Part& part, const Key& key, int row, int bar, const char* text, Inst instrument,
              double velocity, int octave);
// The range of an invented melody: `low`-`high`, moved by octaves into what the instrument
// plays.
std::pair<int, int> InventedRange(Inst instrument, int low, int high);
// Which octave puts the tonic of a melody near `target`.
int OctaveFor(const Key& key, int target);
// A crash on the first beat of a section.
void Crash(Song& s, int row, Inst instrument, double velocity);
// Replaces the last bar of `channel` by a drum fill, which carries the song over its loop into
// its first bar again.
void EndWithFill(Song& s, Channel channel, const std::string& pattern, Inst instrument,
                 double velocity);

// The songs of each theme.
Song ForestSong(int level);
Song CastleSong(int level);
Song IceSong(int level);
Song MenuSong();

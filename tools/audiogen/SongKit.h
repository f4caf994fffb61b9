#pragma once
// What the songs of every theme share: the channel layout with its levels and pans, and ways
// of placing themes, harmonies, pads doubled left and right, the lead's echo, crashes and the
// rise and fall of a song's sections.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Music.h"

// The channels every song has, in this order. The pads are one chord of three voices on the
// left and the same chord again, in another take of the instrument, on the right.
enum Channel {
    Lead, Echo, Counter, Arp, PadL1, PadL2, PadL3, PadR1, PadR2, PadR3, Bass, Sub, Kick, Snare,
    Hat, Perc
};

Song NewSong(const std::string& title, int tempo, int rowsPerBar);
Part& P(Song& s, Channel c);

// Block chords on both sides of the pads. A plucked instrument is strummed: each voice
// `strum` ticks after the one below, and the right side a tick after the left, so that the
// two sound like two players rather than one louder one.
void AddPads(Song& s, const std::vector<Chord>& chords, int row, const std::string& pattern,
             Inst instrument, double velocity, int centre, int strum = 0);
// The lead's notes of [row, row + rows) again on the echo channel, `ticks` later and at
// `level` of their volume. Echoes that would fall past `end` are left out.
void AddEcho(Song& s, int row, int rows, int ticks, double level, int end);
// Scales the volume of every note that starts in [row, row + rows): a section's dynamics.
void Dynamics(Song& s, int row, int rows, double factor);
// How loud each kind of section is played: I the intro and K the break quiet, B the second
// tune a little under A and C, H (the first tune with its harmony) the fullest.
double SectionLoudness(char section);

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
// A crash on the first beat of a section, on the percussion channel unless another is named.
void Crash(Song& s, int row, Inst instrument, double velocity, Channel channel = Perc);
// The floor under the bass: the root of every chord held as a sine, for the weight a small
// speaker leaves out and a large one gives.
void AddSub(Song& s, const std::vector<Chord>& chords, int row, double velocity, int lowest);
// Replaces the last bar of `channel` by a drum fill, which carries the song over its loop into
// its first bar again.
void EndWithFill(Song& s, Channel channel, const std::string& pattern, Inst instrument,
                 double velocity);

// The songs of each theme.
Song ForestSong(int level);
Song CastleSong(int level);
Song IceSong(int level);
Song MenuSong();

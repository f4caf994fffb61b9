#pragma once
// The game's sound effects: the 22 distinct wave files of its sound table, synthesised.
#include <string>
#include <vector>

#include "Dsp.h"
#include "Wav.h"

// How much a sound matters to the player, which sets how loud it is against the music (songs
// play at -16 LUFS): the ticks and steps of play under it, the hits and cries of creatures
// over it, and the events that change the scene well over it.
enum class Importance { Small, Medium, Big };

struct EffectInfo {
    const char* file;  // the file name under data/sounds
    bool loop;         // a loop may run past a second
    Importance importance;
};

// Every effect the game loads, in no particular order (the game loads one file twice).
const std::vector<EffectInfo>& Effects();

// The finished sound: DC removed, silent at both ends, at the loudness of its importance, peaks
// under the ceiling. Throws for an unknown name.
Pcm16 MakeEffect(const std::string& file);

// The loudness of each importance: the loudest 400 ms of the sound as the game plays it (the
// mono file on both channels), in LUFS. Big events stand 7 LU over the small ones.
double EffectLoudness(Importance importance);
constexpr double kEffectCeilingDb = -1.0;

#pragma once
// The game's sound effects: the 22 distinct wave files of its sound table, synthesised.
#include <string>
#include <vector>

#include "Dsp.h"
#include "Wav.h"

struct EffectInfo {
    const char* file;  // the file name under data/sounds
    bool loop;         // a loop may run past a second
};

// Every effect the game loads, in no particular order (the game loads one file twice).
const std::vector<EffectInfo>& Effects();

// The finished sound: DC removed, silent at both ends, at the common loudness, peaks under
// the ceiling. Throws for an unknown name.
Pcm16 MakeEffect(const std::string& file);

// The loudness all effects share (momentary, K-weighted, dB of full scale) and their ceiling.
constexpr double kEffectLoudnessDb = -14.0;
constexpr double kEffectCeilingDb = -1.0;

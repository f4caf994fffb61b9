#pragma once
// The game's one random generator: the classic C library linear congruential generator
// (values 0..32767), kept apart from the C library so that no library call can disturb the
// order of draws. Seeded once at start-up.
#include <cstdint>

constexpr int kRandMax = 32767;

void SeedRandom(uint32_t seed);
int GameRand();

/*
 * Holds the sample table and the current song; PlaySample ignores ids outside the table and always
 * returns 0.
 */
#include "core/Audio.h"

PlatformSample* SoundSamples[SoundCount];
PlatformSong* CurrentSong = nullptr;

int PlaySample(SoundId id) {
    if (id >= 0 && id < SoundCount) Sys->PlaySample(SoundSamples[id]);
    return 0;
}

void StopCurrentSong() { Sys->StopSong(CurrentSong); }

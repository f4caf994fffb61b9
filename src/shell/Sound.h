#pragma once
// The sound system, its samples and the looping level music.
#include "core/Audio.h"
#include "platform/Platform.h"

int InitSound();
int PlaySong(PlatformSong* song);
int LoadMusic(int level);
void ShutdownSound();
const char* SoundErrorText(int code);

// The song volume of the player's music setting: 192 of 256 scaled by music / 100.
int SongVolume();
// The sample volume of the effects setting: 256 scaled by effects / 100.
int SampleVolume();
// Hands both volumes to the mixer: every sample, and the song now loaded.
void ApplyVolumes();

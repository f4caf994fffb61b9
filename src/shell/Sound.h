#pragma once
// The sound system, its samples and the looping level music.
#include "core/Audio.h"
#include "platform/Platform.h"

int InitSound();
int PlaySong(PlatformSong* song);
int LoadMusic(int level);
void ShutdownSound();
const char* SoundErrorText(int code);

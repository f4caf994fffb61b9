#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/SdlPlatform.h"

int SdlPlatform::SoundDriverCount() { return SDL_GetNumAudioDrivers(); }

bool SdlPlatform::SoundInit(int rate, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        soundError_ = 3;
        return false;
    }
    Mix_Init(MIX_INIT_MOD);
    if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        soundError_ = 3;
        return false;
    }
    Mix_AllocateChannels(channels);
    soundOpen_ = true;
    return true;
}

PlatformSample* SdlPlatform::LoadSample(const char* path) {
    if (!soundOpen_) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (!chunk) return nullptr;
    auto* sample = new PlatformSample();
    sample->name = path;
    sample->native = chunk;
    samples_.push_back(sample);
    return sample;
}

void SdlPlatform::PlaySample(PlatformSample* sample) {
    if (sample && sample->native) Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(sample->native), 0);
}

PlatformSong* SdlPlatform::LoadSong(const char* path) {
    Mix_Music* music = Mix_LoadMUS(path);
    if (!music) return nullptr;
    auto* song = new PlatformSong();
    song->name = path;
    song->native = music;
    return song;
}

void SdlPlatform::SetSongVolume(PlatformSong* song, int volume) {
    (void)song;
    songVolume_ = volume * MIX_MAX_VOLUME / 256;
    Mix_VolumeMusic(songVolume_);
}

void SdlPlatform::SetSongLooping(PlatformSong* song, bool loop) {
    (void)song;
    songLooping_ = loop;
}

void SdlPlatform::PlaySong(PlatformSong* song) {
    if (!song || !song->native) return;
    Mix_PlayMusic(static_cast<Mix_Music*>(song->native), songLooping_ ? -1 : 0);
    Mix_VolumeMusic(songVolume_);
}

bool SdlPlatform::SongPlaying(PlatformSong* song) { return song && Mix_PlayingMusic(); }

void SdlPlatform::StopSong(PlatformSong* song) {
    if (song) Mix_HaltMusic();
}

void SdlPlatform::FreeSong(PlatformSong* song) {
    if (!song) return;
    Mix_FreeMusic(static_cast<Mix_Music*>(song->native));
    delete song;
}

void SdlPlatform::SoundClose() {
    if (!soundOpen_) return;
    Mix_HaltChannel(-1);
    for (PlatformSample* sample : samples_) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(sample->native));
        delete sample;
    }
    samples_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    soundOpen_ = false;
}

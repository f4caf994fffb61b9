// Sound effects through SDL_mixer's channels; songs through libxmp in the mixer's music hook.
//
// SDL_mixer's own module support (libmodplug on Debian) hands the music volume to the module
// player's master volume, which it bends by the module's channel count: a song set to 192/256
// came out between 72% and 83% of its full level. In the hook the volume is a plain factor, and
// libxmp follows the module's own jumps when it loops.
#include <SDL.h>
#include <SDL_mixer.h>
#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/SdlAudio.h"
#include "platform/SdlPlatform.h"

namespace {

// The error code of the sound table for a device that cannot be opened.
constexpr int kOutputDeviceError = 3;

struct SdlSong {
    xmp_context player = nullptr;
    int volume = 256;      // of 256
    bool looping = false;
    bool started = false;  // the player has been started at least once
};

// SDL_mixer is one per process, and so is this.
struct AudioState {
    bool subsystem = false;  // SDL's audio subsystem runs
    bool open = false;       // the mixer has its device
    int error = 0;
    int rate = 44100;
    int sampleVolume = MIX_MAX_VOLUME;  // of MIX_MAX_VOLUME, for every channel
    std::vector<PlatformSample*> samples;
    // The hook runs on the audio thread: `playing` and the fields of every song are changed
    // only under this lock.
    std::mutex lock;
    SdlSong* playing = nullptr;
    std::atomic<long long> frames{0};
    std::atomic<long long> audibleFrames{0};
    std::atomic<int> peak{0};
};

AudioState g_audio;

SdlSong* SongOf(PlatformSong* song) { return song ? static_cast<SdlSong*>(song->native) : nullptr; }

void SDLCALL MixSong(void* unused, Uint8* stream, int len) {
    (void)unused;
    std::lock_guard<std::mutex> guard(g_audio.lock);
    SdlSong* song = g_audio.playing;
    // The mixer hands us silence; without a song it stays that way.
    if (!song) return;
    if (xmp_play_buffer(song->player, stream, len, song->looping ? 0 : 1) != 0) {
        g_audio.playing = nullptr;  // a song without looping has ended
        return;
    }
    auto* pcm = reinterpret_cast<int16_t*>(stream);
    const int count = len / static_cast<int>(sizeof(int16_t));
    long long audible = 0;
    int peak = 0;
    for (int i = 0; i + 1 < count; i += 2) {
        const int left = pcm[i] * song->volume / 256;
        const int right = pcm[i + 1] * song->volume / 256;
        pcm[i] = static_cast<int16_t>(left);
        pcm[i + 1] = static_cast<int16_t>(right);
        if (left != 0 || right != 0) ++audible;
        peak = std::max(peak, std::max(std::abs(left), std::abs(right)));
    }
    g_audio.frames += count / 2;
    g_audio.audibleFrames += audible;
    if (peak > g_audio.peak) g_audio.peak = peak;
}

}  // namespace

int SdlSamplesPlaying() { return g_audio.open ? Mix_Playing(-1) : 0; }

MusicMeter SdlMusicMeter() {
    MusicMeter meter;
    meter.frames = g_audio.frames;
    meter.audibleFrames = g_audio.audibleFrames;
    meter.peak = g_audio.peak;
    return meter;
}

void ResetSdlMusicMeter() {
    std::lock_guard<std::mutex> guard(g_audio.lock);
    g_audio.frames = 0;
    g_audio.audibleFrames = 0;
    g_audio.peak = 0;
}

// There is a usable driver when SDL's audio subsystem starts with one of its back-ends.
int SdlPlatform::SoundDriverCount() {
    if (!g_audio.subsystem) g_audio.subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!g_audio.subsystem) std::fprintf(stderr, "sound: %s\n", SDL_GetError());
    return g_audio.subsystem ? 1 : 0;
}

int SdlPlatform::SoundError() { return g_audio.error; }

bool SdlPlatform::SoundInit(int rate, int channels) {
    if (g_audio.open) return true;
    if (SoundDriverCount() < 1) {
        g_audio.error = kOutputDeviceError;
        return false;
    }
    // 16-bit stereo exactly, so that the song player's buffers can go straight to the mixer;
    // SDL converts to whatever the device wants.
    if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::fprintf(stderr, "sound: %s\n", Mix_GetError());
        g_audio.error = kOutputDeviceError;
        return false;
    }
    Mix_AllocateChannels(channels);
    Mix_Volume(-1, g_audio.sampleVolume);
    g_audio.rate = rate;
    g_audio.error = 0;
    g_audio.open = true;
    Mix_HookMusic(MixSong, nullptr);
    return true;
}

PlatformSample* SdlPlatform::LoadSample(const char* path) {
    if (!g_audio.open) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (!chunk) return nullptr;
    auto* sample = new PlatformSample();
    sample->name = path;
    sample->native = chunk;
    g_audio.samples.push_back(sample);
    return sample;
}

// Channel -1 takes a free channel; when all are busy the sample is dropped rather than cutting
// another one off.
void SdlPlatform::PlaySample(PlatformSample* sample) {
    if (!g_audio.open || !sample || !sample->native) return;
    Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(sample->native), 0);
}

void SdlPlatform::SetSampleVolume(int volume) {
    g_audio.sampleVolume = std::clamp(volume, 0, 256) * MIX_MAX_VOLUME / 256;
    if (g_audio.open) Mix_Volume(-1, g_audio.sampleVolume);
}

PlatformSong* SdlPlatform::LoadSong(const char* path) {
    xmp_context player = xmp_create_context();
    if (!player) return nullptr;
    if (xmp_load_module(player, path) != 0) {
        xmp_free_context(player);
        return nullptr;
    }
    auto* native = new SdlSong();
    native->player = player;
    auto* song = new PlatformSong();
    song->name = path;
    song->native = native;
    return song;
}

void SdlPlatform::SetSongVolume(PlatformSong* song, int volume) {
    SdlSong* native = SongOf(song);
    if (!native) return;
    std::lock_guard<std::mutex> guard(g_audio.lock);
    native->volume = std::clamp(volume, 0, 256);
}

void SdlPlatform::SetSongLooping(PlatformSong* song, bool loop) {
    SdlSong* native = SongOf(song);
    if (!native) return;
    std::lock_guard<std::mutex> guard(g_audio.lock);
    native->looping = loop;
}

void SdlPlatform::PlaySong(PlatformSong* song) {
    SdlSong* native = SongOf(song);
    if (!native || !g_audio.open) return;
    std::lock_guard<std::mutex> guard(g_audio.lock);
    // A fresh start of the player rewinds the song and its speed, tempo and volumes.
    if (native->started) xmp_end_player(native->player);
    native->started = xmp_start_player(native->player, g_audio.rate, 0) == 0;
    g_audio.playing = native->started ? native : nullptr;
}

bool SdlPlatform::SongPlaying(PlatformSong* song) {
    SdlSong* native = SongOf(song);
    std::lock_guard<std::mutex> guard(g_audio.lock);
    return native && g_audio.playing == native;
}

void SdlPlatform::StopSong(PlatformSong* song) {
    SdlSong* native = SongOf(song);
    if (!native) return;
    std::lock_guard<std::mutex> guard(g_audio.lock);
    if (g_audio.playing == native) g_audio.playing = nullptr;
}

void SdlPlatform::FreeSong(PlatformSong* song) {
    SdlSong* native = SongOf(song);
    if (!native) return;
    {
        std::lock_guard<std::mutex> guard(g_audio.lock);
        if (g_audio.playing == native) g_audio.playing = nullptr;
    }
    if (native->started) xmp_end_player(native->player);
    xmp_release_module(native->player);
    xmp_free_context(native->player);
    delete native;
    delete song;
}

void SdlPlatform::SoundClose() {
    if (g_audio.open) {
        Mix_HookMusic(nullptr, nullptr);
        {
            std::lock_guard<std::mutex> guard(g_audio.lock);
            g_audio.playing = nullptr;
        }
        Mix_HaltChannel(-1);
        for (PlatformSample* sample : g_audio.samples) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(sample->native));
            delete sample;
        }
        g_audio.samples.clear();
        Mix_CloseAudio();
        g_audio.open = false;
    }
    if (g_audio.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_audio.subsystem = false;
}

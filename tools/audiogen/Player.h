#pragma once
// Plays our modules back through module players: libxmp (the game's own song player),
// libopenmpt (OpenMPT's engine, an independent one) and libmodplug (what Debian's SDL2_mixer
// plays modules with), so that a song can be listened to as a WAV file, measured, and checked
// to play alike in each.
#include <cstdint>
#include <string>
#include <vector>

#include "Wav.h"

enum class ModulePlayer { Xmp, OpenMpt, ModPlug };

const char* PlayerName(ModulePlayer player);

struct RenderRequest {
    ModulePlayer player = ModulePlayer::Xmp;
    int rate = 44100;
    // How much to render: one pass up to the song's loop when 0 (the first jump back to an
    // earlier order, or the end of the order list); else this many seconds, looping as the
    // game does.
    double seconds = 0;
    // The song's volume as the game sets it, of 256.
    int volume = 256;
    // Only the channels of this mask sound (libxmp only), for hearing some parts of a song
    // alone; 0 for all.
    uint32_t only = 0;
};

struct RenderResult {
    Pcm16 pcm;           // 16-bit stereo
    int lengthMs = 0;    // the player's own estimate of one pass
    int loops = 0;       // how often playback went back to the loop start
    double loopAt = -1;  // seconds into the render of the first jump back; -1: none
    double loopTo = 0;   // where in the first pass that jump lands, in seconds
    int peak = 0;        // largest sample magnitude
    int clipped = 0;     // samples at full scale
};

// False (and `error`) when the player refuses the module.
bool RenderModule(const std::vector<uint8_t>& module, const RenderRequest& request,
                  RenderResult& result, std::string& error);

// RMS level of 16-bit samples in dB below full scale.
double RmsDb(const std::vector<int16_t>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX);

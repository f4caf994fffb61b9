#pragma once
// Read-outs of the live mixer, for diagnostics and tests. SDL_mixer is one per process, so
// these need no backend object.

// How many sample channels are sounding at this moment.
int SdlSamplesPlaying();

// What the song player has handed to the mixer since the last reset.
struct MusicMeter {
    long long frames = 0;         // stereo frames of music mixed
    long long audibleFrames = 0;  // of those, frames that were not silent
    int peak = 0;                 // largest sample magnitude, after the song's volume
};
MusicMeter SdlMusicMeter();
void ResetSdlMusicMeter();

/*
 * Declares the sound effects by index, the loaded samples and current song, and the calls that
 * start, load, stop and shut down sound.
 */
#pragma once
// Sound effects and the looping level music.
#include "platform/Platform.h"

enum SoundId : int {
    SoundEnemyOuch = 0,
    SoundEnemyDie,
    SoundWeaponExplode,
    SoundJbTennis,
    SoundDrumLoop,
    SoundJaguar,
    SoundJackJump,
    SoundWeaponLaunch,
    SoundPointsScored,
    SoundTrampoline,
    SoundBoxKick,
    SoundBoxBreak,
    SoundEagleFly,
    SoundEagleSpikeHit,
    SoundSwitchPress,
    SoundSpikeFall,
    SoundSpikeStrikeGround,
    SoundEagleDie,
    SoundChameleonJump,
    SoundSwitchPress2,
    SoundLightGlow,
    SoundLightningStrike,
    SoundChameleonDie,
    // Stays last: it counts the ids above and sizes SoundSamples, which each SoundId indexes from
    // 0.
    SoundCount,
};

extern PlatformSample* SoundSamples[SoundCount];
extern PlatformSong* CurrentSong;

int InitSound();
int PlaySample(SoundId id);
int PlaySong(PlatformSong* song);
int LoadMusic(int level);
// Stops the current song (the hero's death).
void StopCurrentSong();
void ShutdownSound();
const char* SoundErrorText(int code);

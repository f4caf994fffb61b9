#pragma once
// Playing a sample and stopping the song: thin calls into the platform that play does during
// the frame. Loading them is the sound system's (shell/Sound).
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
    SoundCount,
};

extern PlatformSample* SoundSamples[SoundCount];
extern PlatformSong* CurrentSong;

int PlaySample(SoundId id);
// Stops the current song (the hero's death).
void StopCurrentSong();

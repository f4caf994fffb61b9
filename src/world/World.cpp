/*
 * Kills the hero: energy zero, one life fewer, timer and song stopped.
 */
#include "world/World.h"

#include "core/Audio.h"
#include "state/Hero.h"

void KillHero() {
    Energy = 0;
    HeroAlive = 0;
    Lives -= 1;
    TimerActive = false;
    StopCurrentSong();
}

/*
 * Brings up the mixer, loads the fixed sample set and plays one looping song at a time, all
 * through the platform object Sys. InitSound must run first: it checks for a sound driver, opens
 * the mixer and fills SoundSamples from kSoundFiles by index. LoadMusic then swaps CurrentSong
 * between the menu song and the level songs. SongVolume, SampleVolume and ApplyVolumes turn the
 * player's percentage settings into mixer volumes. A failure along the way ends the process with
 * exit code 1 after logging or showing a message box, and ShutdownSound releases the song and the
 * mixer.
 */
#include "shell/Sound.h"

#include <cstdio>
#include <string>

#include "assets/TextureStore.h"
#include "core/Audio.h"
#include "core/GameLog.h"
#include "core/GamePaths.h"
#include "shell/Window.h"
#include "state/Settings.h"
#include "state/Shell.h"


namespace {

// Entry i is loaded into SoundSamples[i], so the order here must follow the sound ids that index
// SoundSamples. Moving a line changes which sound an id plays.
const char* const kSoundFiles[SoundCount] = {
    "data/sounds/enemyouch.wav",     "data/sounds/enemydie.wav",
    "data/sounds/weaponexplode.wav", "data/sounds/jbtennis.wav",
    "data/sounds/drumloop.wav",      "data/sounds/jaguar.wav",
    "data/sounds/jackjump.wav",      "data/sounds/weaponlaunch.wav",
    "data/sounds/pointsscored.wav",  "data/sounds/trampoline.wav",
    "data/sounds/boxkick.wav",       "data/sounds/boxbreak.wav",
    "data/sounds/eaglefly.wav",      "data/sounds/eaglespikehit.wav",
    "data/sounds/switchpress.wav",   "data/sounds/spikefall.wav",
    "data/sounds/spikestrikeground.wav", "data/sounds/eagledie.wav",
    "data/sounds/chameleonjump.wav", "data/sounds/switchpress.wav",
    "data/sounds/lightglow.wav",     "data/sounds/lightningstrike.wav",
    "data/sounds/chameleondie.wav",
};

}  // namespace

// Codes 0 to 18 each have a fixed text. Any other value, negative ones included, gives "Unknown
// error".
const char* SoundErrorText(int code) {
    switch (code) {
        case 0: return "No errors";
        case 1: return "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.";
        case 2: return "This command failed because FSOUND_Init was not called";
        case 3: return "Error initializing output device.";
        case 4: return "The output device is already in use and cannot be reused.";
        case 5: return "Playing the sound failed.";
        case 6:
            return "Soundcard does not support the features needed for this soundsystem "
                   "(16bit stereo output)";
        case 7: return "Error setting cooperative level for hardware.";
        case 8: return "Error creating hardware sound buffer.";
        case 9: return "File not found";
        case 10: return "Unknown file format";
        case 11: return "Error loading file";
        case 12: return "Not enough memory ";
        case 13: return "The version number of this file format is not supported";
        case 14: return "An invalid parameter was passed to this function";
        case 15: return "Tried to use an EAX command on a non EAX enabled channel or output.";
        case 16: return "Failed to allocate a new channel";
        case 17: return "Recording not supported on this device";
        case 18: return "Required Mediaplayer codec is not installed";
        default: return "Unknown error";
    }
}

int InitSound() {
    GameLog << "----------Sound Initialization--------------\n";
    GameLog << "Setting Sound output FMOD_DIRECTSOUND....";
    GameLog << "DONE.\n";
    // The mixer manages its own memory, so there is no memory block to hand over and no
    // failure of that kind: InitSound returns 0 or ends the game.
    if (Sys->SoundDriverCount() < 1) {
        // ExitGame does not return, so the code after this block runs only when at least one
        // driver exists.
        GameLog << "Error. NO Sound Driver available. ABORT.\n";
        GameLog.Close();
        ExitGame(1);
    }
    GameLog << "Initializing FSound.....";
    if (!Sys->SoundInit(44100, 32)) {
        char text[128];
        // The text is at most 127 characters, because snprintf cuts anything longer. The longest
        // message here fits.
        std::snprintf(text, sizeof text, "%s\n", SoundErrorText(Sys->SoundError()));
        Sys->MessageBox("Error", text, false);
        GameLog.Close();
        ExitGame(1);
    }
    GameLog << "SUCCESS.\n";
    // The samples are loaded only after SoundInit has succeeded, one file per sound id.
    for (int i = 0; i < SoundCount; ++i) SoundSamples[i] = Sys->LoadSample(kSoundFiles[i]);
    return 0;
}

int PlaySong(PlatformSong* song) {
    Sys->PlaySong(song);
    return 0;
}

// Level 0 is the menu song and is always reloaded. Any other level equal to LastLoadedLevel only
// restarts CurrentSong, without reading the file again. LoadMusic itself never writes
// LastLoadedLevel.
int LoadMusic(int level) {
    if (level != 0 && level == LastLoadedLevel) {
        GameLog << "Same as currently loaded level, now checking if playing already...\n";
        if (Sys->SongPlaying(CurrentSong)) {
            GameLog << "Is playing, now stopping music..\n";
            Sys->StopSong(CurrentSong);
        }
        GameLog << "Now starting the music... and exitting...\n";
        PlaySong(CurrentSong);
        return 0;
    }
    GameLog << "Currently loaded level different.\n";
    char name[256];
    if (level != 0) {
        // Level 3 gives data/music/music3.s3m, and level 0 gives data/music/music_menu.s3m.
        std::snprintf(name, sizeof name, "data/music/music%d.s3m", level);
    } else {
        std::snprintf(name, sizeof name, "data/music/music%s.s3m", "_menu");
    }
    std::string path = name;
    PrefixBaseDirectory(path);

    GameLog << "Loading music file from:" << path << "\n";
    GameLog << "Stopping Music...\n";
    Sys->StopSong(CurrentSong);
    // The pause lets the old song die away; at start-up there is none, and waiting would only
    // delay the first picture by two seconds.
    if (CurrentSong) Sys->Sleep(2000);
    GameLog << "Free Music.\n";
    Sys->FreeSong(CurrentSong);
    CurrentSong = nullptr;

    GameLog << "Loading Music file \"" << path << "\".....";
    CurrentSong = Sys->LoadSong(path.c_str());
    if (!CurrentSong) {
        Sys->MessageBox(path.c_str(), "Error loading music file.", false);
        GameLog << "FAIL! ABORT.\n";
        GameLog.Close();
        ExitGame(1);
    }
    GameLog << "SUCCESS.\n";
    // Volume and looping are set before the first play, so the song starts at the player's level
    // and repeats.
    Sys->SetSongVolume(CurrentSong, SongVolume());
    Sys->SetSongLooping(CurrentSong, true);
    GameLog << "Starting level music now...\n";
    PlaySong(CurrentSong);
    return 0;
}

// The math is integer and multiplies first: music 50 gives 192 * 50 / 100 = 96, music 1 gives 1,
// and music 100 gives 192.
int SongVolume() { return 192 * Settings.music / 100; }

// Effects 75 gives 256 * 75 / 100 = 192, and effects 100 gives the full 256.
int SampleVolume() { return 256 * Settings.effects / 100; }

void ApplyVolumes() {
    Sys->SetSampleVolume(SampleVolume());
    if (CurrentSong) Sys->SetSongVolume(CurrentSong, SongVolume());
}

// The song is stopped and freed before the mixer closes. The sample slots are then only set to
// nullptr, with no release of each sample here.
void ShutdownSound() {
    Sys->StopSong(CurrentSong);
    Sys->FreeSong(CurrentSong);
    CurrentSong = nullptr;
    Sys->SoundClose();
    for (PlatformSample*& sample : SoundSamples) sample = nullptr;
}

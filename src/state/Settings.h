#pragma once
// The player's settings: volumes, the screen and the keys of the hero's actions. They start at
// the defaults; settings.ini (assets/SettingsFile) and the options page change them.
#include <cstdint>

// The actions a player may move to other keys, in the order of settings.ini and the page.
enum BoundAction : int {
    ActionLeft,
    ActionRight,
    ActionUp,
    ActionDown,
    ActionThrow,
    ActionKick,
    ActionPause,
    ActionCount,
};

struct PlayerSettings {
    int music;          // 0..100: the song volume is 192 scaled by music / 100
    int effects;        // 0..100: the sample volume, full scaled the same way
    bool fullScreen;    // the window mode at start; -WINDOWMODE still wins
    bool smoothScaling; // the scaled full-screen picture: smooth, or sharp (nearest)
    uint8_t keys[ActionCount];  // key codes of the actions
};

extern PlayerSettings Settings;

// The key of each action when nothing else is chosen: the keys the game has always used.
extern const uint8_t DefaultActionKeys[ActionCount];
// The names of the actions in settings.ini ("left", ..., "pause").
extern const char* const ActionNames[ActionCount];

// A settings record with every default.
PlayerSettings DefaultSettings();
// The action bound to `code`, or -1.
int ActionOfKey(const PlayerSettings& settings, int code);
// Keys that keep their meaning whatever the settings say: Return, Q, F5 and F6.
bool IsFixedKey(int code);

// Settings back to the defaults (program start).
void ResetSettings();

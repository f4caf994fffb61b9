/*
 * Holds the one live settings record and the defaults it starts from: DefaultSettings builds full
 * volumes, full screen, sharp scaling and the default keys, and ResetSettings copies that record
 * into Settings.
 */
#include "state/Settings.h"

#include "platform/KeyCodes.h"

PlayerSettings Settings = DefaultSettings();

const uint8_t DefaultActionKeys[ActionCount] = {DIK_LEFT,     DIK_RIGHT, DIK_UP,    DIK_DOWN,
                                                DIK_LCONTROL, DIK_Z,     DIK_ESCAPE};

const char* const ActionNames[ActionCount] = {"left",  "right", "up",   "down",
                                              "throw", "kick",  "pause"};

PlayerSettings DefaultSettings() {
    PlayerSettings s;
    s.music = 100;
    s.effects = 100;
    s.fullScreen = true;
    s.smoothScaling = false;
    for (int a = 0; a < ActionCount; ++a) s.keys[a] = DefaultActionKeys[a];
    return s;
}

// The actions are scanned in order, so if two actions share a key the lower index wins, e.g. left
// before throw.
int ActionOfKey(const PlayerSettings& settings, int code) {
    for (int a = 0; a < ActionCount; ++a) {
        if (settings.keys[a] == code) return a;
    }
    return -1;
}

bool IsFixedKey(int code) {
    return code == DIK_RETURN || code == DIK_Q || code == DIK_F5 || code == DIK_F6;
}

void ResetSettings() { Settings = DefaultSettings(); }

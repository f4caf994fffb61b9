/*
 * Converts between key codes and their names without the prefix, using one table that both lookups
 * search from the start.
 */
#include "platform/KeyCodes.h"

#include <cstring>

namespace {

struct KeyName {
    const char* name;
    uint8_t code;
};

const KeyName kKeyNames[] = {
    {"ESCAPE", DIK_ESCAPE}, {"1", DIK_1}, {"2", DIK_2}, {"3", DIK_3}, {"4", DIK_4},
    {"5", DIK_5}, {"6", DIK_6}, {"7", DIK_7}, {"8", DIK_8}, {"9", DIK_9}, {"0", DIK_0},
    {"BACK", DIK_BACK}, {"Q", DIK_Q}, {"W", DIK_W}, {"E", DIK_E}, {"R", DIK_R},
    {"T", DIK_T}, {"Y", DIK_Y}, {"U", DIK_U}, {"I", DIK_I}, {"O", DIK_O}, {"P", DIK_P},
    {"RETURN", DIK_RETURN}, {"LCONTROL", DIK_LCONTROL}, {"A", DIK_A}, {"S", DIK_S},
    {"D", DIK_D}, {"F", DIK_F}, {"G", DIK_G}, {"H", DIK_H}, {"J", DIK_J}, {"K", DIK_K},
    {"L", DIK_L}, {"Z", DIK_Z}, {"X", DIK_X}, {"C", DIK_C}, {"V", DIK_V}, {"B", DIK_B},
    {"N", DIK_N}, {"M", DIK_M}, {"F3", DIK_F3}, {"F5", DIK_F5}, {"F6", DIK_F6}, {"F9", DIK_F9},
    {"UP", DIK_UP}, {"LEFT", DIK_LEFT}, {"RIGHT", DIK_RIGHT}, {"DOWN", DIK_DOWN},
};

}  // namespace

// The match is exact and case-sensitive, and name must not be null, since strcmp reads it.
int KeyCodeFromName(const char* name) {
    for (const KeyName& k : kKeyNames) {
        if (std::strcmp(k.name, name) == 0) return k.code;
    }
    return -1;
}

// Each code appears once in the table, so the first match is the only one; a code outside the
// table gives null.
const char* KeyNameFromCode(int code) {
    for (const KeyName& k : kKeyNames) {
        if (k.code == code) return k.name;
    }
    return nullptr;
}

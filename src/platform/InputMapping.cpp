/*
 * Turns SDL input into the state the game reads. One table pairs each scancode the game uses with
 * its key code; it serves both single lookups and the rebuilding of the whole 256-byte key array.
 * The joystick helpers build a neutral state, rescale SDL axes and fold a direction pad into the
 * stick axes and the first hat.
 */
#include "platform/InputMapping.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cstring>

#include "platform/KeyCodes.h"

namespace {

// SDL scancodes of the keys the game reads, with their key codes.
struct ScanMap {
    SDL_Scancode scancode;
    uint8_t code;
};

// Return and keypad Enter both map to DIK_RETURN, so a code can have two scancodes while each
// scancode has only one code.
const ScanMap kScanMap[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_1, DIK_1}, {SDL_SCANCODE_2, DIK_2},
    {SDL_SCANCODE_3, DIK_3}, {SDL_SCANCODE_4, DIK_4}, {SDL_SCANCODE_5, DIK_5},
    {SDL_SCANCODE_6, DIK_6}, {SDL_SCANCODE_7, DIK_7}, {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9}, {SDL_SCANCODE_0, DIK_0}, {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_Q, DIK_Q}, {SDL_SCANCODE_W, DIK_W}, {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_R, DIK_R}, {SDL_SCANCODE_T, DIK_T}, {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_U, DIK_U}, {SDL_SCANCODE_I, DIK_I}, {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P}, {SDL_SCANCODE_RETURN, DIK_RETURN},
    // The keypad's Enter continues like Return.
    {SDL_SCANCODE_KP_ENTER, DIK_RETURN}, {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_A, DIK_A}, {SDL_SCANCODE_S, DIK_S}, {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_F, DIK_F}, {SDL_SCANCODE_G, DIK_G}, {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_J, DIK_J}, {SDL_SCANCODE_K, DIK_K}, {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_Z, DIK_Z}, {SDL_SCANCODE_X, DIK_X}, {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_V, DIK_V}, {SDL_SCANCODE_B, DIK_B}, {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_M, DIK_M}, {SDL_SCANCODE_F3, DIK_F3}, {SDL_SCANCODE_F5, DIK_F5},
    {SDL_SCANCODE_F6, DIK_F6}, {SDL_SCANCODE_UP, DIK_UP}, {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT}, {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_F9, DIK_F9},
};

// These are the centre and the extreme of the 0..65535 axis scale; kHatCentred marks a hat
// pointing nowhere.
constexpr int32_t kAxisCentre = 32767;
constexpr int32_t kAxisMax = 65535;
constexpr uint32_t kHatCentred = 0xFFFFFFFFu;

}  // namespace

// Searches the table linearly; a scancode that is not listed gives -1.
int KeyCodeFromScancode(int scancode) {
    for (const ScanMap& m : kScanMap) {
        if (m.scancode == scancode) return m.code;
    }
    return -1;
}

// Every byte is cleared first, and scancodes at or past count are skipped; either Return key sets
// DIK_RETURN.
void KeyStateFromScancodes(const uint8_t* scanState, int count, uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    for (const ScanMap& m : kScanMap) {
        if (m.scancode < count && scanState[m.scancode]) keys[m.code] = 0x80;
    }
}

JoyState NeutralJoyState() {
    JoyState state;
    // Zeroing the whole state first leaves every button and every field not set below at 0.
    std::memset(&state, 0, sizeof state);
    state.lX = state.lY = state.lZ = kAxisCentre;
    state.lRx = state.lRy = state.lRz = kAxisCentre;
    for (uint32_t& hat : state.rgdwPOV) hat = kHatCentred;
    return state;
}

// Both halves are stretched separately so that SDL's centre lands exactly on 32767 and its
// extremes on 0 and 65535.
int32_t JoyAxisFromSdl(int value) {
    // Worked values: -32768 gives 32767 - 32767 = 0, 0 gives 32767, and 32767 gives 32767 + 32768
    // = 65535; input out of range is clamped first.
    value = std::clamp(value, -32768, 32767);
    if (value <= 0) return kAxisCentre + value * 32767 / 32768;
    return kAxisCentre + value * 32768 / 32767;
}

// An axis with no pressed direction keeps the value it already had, so a stick reading made before
// still counts.
void ApplyDirectionPad(JoyState& state, bool up, bool down, bool left, bool right) {
    // Opposite directions together cancel out, as on the stick.
    const int dx = (right ? 1 : 0) - (left ? 1 : 0);
    const int dy = (down ? 1 : 0) - (up ? 1 : 0);
    if (dx < 0) state.lX = 0;
    if (dx > 0) state.lX = kAxisMax;
    if (dy < 0) state.lY = 0;
    if (dy > 0) state.lY = kAxisMax;
    if (dx == 0 && dy == 0) {
        state.rgdwPOV[0] = kHatCentred;
        return;
    }
    // Eight directions, clockwise from up, 45 degrees apart.
    static const uint32_t kAngles[3][3] = {
        {31500, 0, 4500},       // up-left, up, up-right
        {27000, 0, 9000},       // left, (none), right
        {22500, 18000, 13500},  // down-left, down, down-right
    };
    // Rows are picked by dy and columns by dx, each shifted by one. Up with right is dy -1 and dx
    // 1, so row 0, column 2, giving 4500. The centre entry is never read, because that case
    // returned above.
    state.rgdwPOV[0] = kAngles[dy + 1][dx + 1];
}

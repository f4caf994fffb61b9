#include "world/Movement.h"

#include "platform/InputDevices.h"
#include "platform/KeyCodes.h"
#include "shell/GameMain.h"
#include "world/World.h"

// Stand-in until the movement lands: the hero stands still.

namespace {
bool JoyAxis(int32_t value, bool positive) {
    const int32_t d = value - 32767;
    return positive ? d > 10000 : d < -10000;
}
}  // namespace

bool ControlRight() {
    return InputReady && (KeyDown(DIK_RIGHT) || (JoystickPresent && JoyAxis(JoystickState.lX, true)));
}
bool ControlLeft() {
    return InputReady && (KeyDown(DIK_LEFT) || (JoystickPresent && JoyAxis(JoystickState.lX, false)));
}
bool ControlUp() {
    return InputReady && (KeyDown(DIK_UP) || (JoystickPresent && JoyAxis(JoystickState.lY, false)));
}
bool ControlDown() {
    return InputReady && (KeyDown(DIK_DOWN) || (JoystickPresent && JoyAxis(JoystickState.lY, true)));
}

void MoveHero(double dx, double dy) {
    (void)dx;
    (void)dy;
}

void BounceHero(int v) { (void)v; }

void HeroPhysicsStep() {}

bool HeroControls() { return false; }

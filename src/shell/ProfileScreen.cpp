#include "shell/ProfileScreen.h"

ScreenRect OkButtonRect = {0, 0, 0, 0};
ScreenRect NewButtonRect = {0, 0, 0, 0};
ScreenRect DeleteButtonRect = {0, 0, 0, 0};
char LastTypedChar = ' ';
bool BackspaceLatch = false;
float CaretPhase = 0;

void ResetProfileButtons() {
    OkButtonRect = {600, 300, 700, 330};
    NewButtonRect = {600, 350, 700, 380};
    DeleteButtonRect = {600, 400, 700, 430};
}

// Stand-ins until the profile screen lands.
void DrawProfileScreen() {}

void ProfileScreenClick() {}

void ProfileNameKeys() {}

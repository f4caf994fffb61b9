#include "shell/Hud.h"

double HudAnimFrame = 0;
double HudAnimStep = 0;

void ResetHud() {
    HudAnimFrame = 0;
    HudAnimStep = 0.1;
}

// Stand-in until the HUD lands.
void DrawHud() {}

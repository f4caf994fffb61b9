#pragma once
// The head-up display over the level.
#include "state/Shell.h"

void DrawHud();

/*
 * Shows error boxes through the platform, owned by the game window once GameWindowExists is set.
 */
#include "core/Errors.h"

#include "platform/Platform.h"

bool GameWindowExists = false;

int ShowError(const char* text) {
    Sys->MessageBox("Error", text, GameWindowExists);
    return 1;
}

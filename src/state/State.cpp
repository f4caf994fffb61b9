/*
 * Calls each state area's reset in turn, the shell first and the settings last.
 */
#include "state/State.h"

#include "state/Hero.h"
#include "state/Input.h"
#include "state/Records.h"
#include "state/Settings.h"
#include "state/Shell.h"

void ResetAllState() {
    ResetShellState();
    ResetHeroState();
    ResetObjectTables();
    ResetInputState();
    ResetSettings();
}

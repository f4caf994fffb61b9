#include "world/Contacts.h"

// Stand-in until the contacts land.
bool HeroContactStep() { return true; }

bool ActionControl() { return false; }

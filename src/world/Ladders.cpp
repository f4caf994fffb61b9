#include "world/Ladders.h"

// Stand-in until the ladders land.
void LadderPresenceTest() {}

bool ClimbUp() { return false; }

void DownControl() {}

void DownReleased() {}

#pragma once
// Ladders, ducking and the look-down view: steps of HeroControls.

// The ladder presence test (every input pass).
void LadderPresenceTest();
// The up control's ladder part; true when the hero climbs or took hold of a ladder (no jump).
bool ClimbUp();
// The down control while it is held.
void DownControl();
// The down control while it is not held.
void DownReleased();

#pragma once
// The hero's contacts with enemies, items and containers.

// The contact part of the frame step; false when a stomp ended the frame step.
bool HeroContactStep();
// The action control (Z) of HeroControls; true when it was handled.
bool ActionControl();

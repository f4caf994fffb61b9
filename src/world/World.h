#pragma once
// The hero's death.

// The one way the hero dies.
void KillHero();

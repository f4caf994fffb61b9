#pragma once
// Moving the hero: support, walls, jumps, gravity, falls, and the view that follows.

// The hero's controls for this input pass (keyboard, and the joystick when present); each
// acts only while InputReady.
bool ControlRight();
bool ControlLeft();
bool ControlUp();
bool ControlDown();

void MoveHero(double dx, double dy);
void BounceHero(int v);
void HeroPhysicsStep();
bool HeroControls();

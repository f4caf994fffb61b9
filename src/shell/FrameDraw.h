#pragma once
// The drawing half of every frame: the device check and rebuild, the render sequence, and
// DrawFrame, which draws the screen of the current game state.
#include <cstdint>

// Runs the render half of GameFrame. A fatal device error ends the program (exit code 5)
// after the shutdown, so it returns only true.
bool RenderFrame();
// Draws the screen of the current GameState (between the sprite batch's begin and end).
void DrawFrame();
// The screens of play, the story and the loading view: every state that shows the world or
// leads into it.
void DrawPlayScreens();
// Shows `text` at (x, y) in the next `frames` drawn frames.
void ShowTimedMessage(int x, int y, const char* text, int frames);
// One fade-in step of SequenceAlpha.
void SequenceFadeStep();
// The items sheet's backdrop tile over the whole screen: opaque behind the title, at half
// alpha as the dimming layer.
void DrawBackdropTiles(uint32_t colour);
// The half-transparent layer drawn under the pause picture and the offer popup.
void DrawDimmingLayer();

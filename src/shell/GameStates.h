#pragma once
// One row of handlers for each game state: what the frame draws, what a fresh Return press
// does, and what a left-button release does. The main loop, the frame drawing and the window
// look the state up here instead of asking it in every place.
#include <cstdint>

struct GameStateRow {
    // The screen of the state, inside the frame's scene.
    void (*draw)();
    // A fresh Return press; true when it ended the turn. `acted` as for the other keys.
    bool (*returnKey)(bool& acted);
    // A left-button release at picture coordinates (x, y).
    void (*click)(int x, int y);
};

// The row of `state`; a state outside the table gets one that does nothing.
const GameStateRow& GameStateRowOf(int32_t state);

// Every left-button release: the row of the current state at the mouse position.
void ClickHandler();

// The story before level 1: the next picture, or level 1 after the last one, once the picture
// has faded fully in.
void StepStory();
// The end pictures: the next one, once the current one has faded fully in.
void NextSequencePicture();

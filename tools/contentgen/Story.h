#pragma once
// The story told before level 1 and after level 15, and the ten postcards of the voyage.
#include "Output.h"

// storyline00-01 and storyend00-01 of texessentials.
void DrawStoryPictures(Output& out);
// offer00-09 of texessentials.
void DrawOfferPictures(Output& out);

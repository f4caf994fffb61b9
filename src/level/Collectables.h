#pragma once
// Items: flight, pickup effects, release, random drops, and the level-complete tally.
// One frame of every item; DrawCollectables draws those present, with their sparkles.
void StepCollectables();
void DrawCollectables();
bool ApplyPickup(int i);
void ReleaseItems(int n, double px, double py);
void DropScoringItems(double px, double py);
void DrawTally();

#pragma once
// Items: flight, pickup effects, release, random drops, and the level-complete tally.
void UpdateCollectables();
bool ApplyPickup(int i);
void ReleaseItems(int n, double px, double py);
void DropScoringItems(double px, double py);
void DrawTally();

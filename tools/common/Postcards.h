#pragma once
// The ten postcards of the voyage: the offer pictures offer00 - offer09, which a level's offer
// item shows with `offer` 1 to 10. Each card is drawn for one level, in that level's land,
// with a tip for what lies there.
struct PostcardPlace {
    const char* theme;  // forest, castle or ice
    int level;          // the level whose offer item shows the card
};

constexpr int kPostcardCount = 10;
constexpr PostcardPlace kPostcardPlaces[kPostcardCount] = {
    {"forest", 2}, {"forest", 3},  {"forest", 5},  {"castle", 7}, {"castle", 8},
    {"castle", 9}, {"castle", 10}, {"ice", 12},    {"ice", 13},   {"ice", 15},
};

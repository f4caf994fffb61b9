#pragma once
// The ten best scores: the file "data/hiscores.dat" and the table shown on the menu page.
#include <cstdint>

struct HighScoreEntry {
    char name[52];
    int32_t score;
    int32_t reserved;
};
static_assert(sizeof(HighScoreEntry) == 60, "a high-score entry is 60 bytes");

constexpr const char* kHighScorePath = "data/hiscores.dat";

extern HighScoreEntry HighScoreTable[10];

int LoadHighScores(const char* path, HighScoreEntry* table);
void WriteDefaultHighScores(const char* path, const char* name);
int HighScoreRank(const char* path, int score);
int InsertHighScore(const char* path, int rank, int score, const char* name);

#include "assets/HighScores.h"

HighScoreEntry HighScoreTable[10];

// Stand-ins until the high scores land.
int LoadHighScores(const char* path, HighScoreEntry* table) {
    (void)path;
    (void)table;
    return -1;
}

void WriteDefaultHighScores(const char* path, const char* name) {
    (void)path;
    (void)name;
}

int HighScoreRank(const char* path, int score) {
    (void)path;
    (void)score;
    return -1;
}

int InsertHighScore(const char* path, int rank, int score, const char* name) {
    (void)path;
    (void)rank;
    (void)score;
    (void)name;
    return -1;
}

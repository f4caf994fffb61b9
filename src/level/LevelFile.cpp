#include "level/LevelFile.h"

#include "shell/GameLog.h"

SavePointSnapshotData SavePointSnapshot;

// Stand-in until the level files land.
int LoadLevel(int n) {
    GameLog << "Loading level : " << n << "....\n";
    return 0;
}

int WriteSavePoint(const char* path) {
    (void)path;
    return 0;
}

void RestoreSavePointSnapshot() {}

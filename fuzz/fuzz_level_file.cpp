// Level and save point files: read, played for a while, written and read back.
#include "FuzzSupport.h"
#include "level/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInit();
    FuzzWriteFile("data/Levels/level1.dat", data, size);
    FuzzNewGame();
    LoadLevel(1);
    // The tail of the input steers the hero.
    const size_t keys = size < 64 ? size : 64;
    FuzzPlay(data + size - keys, keys, 48);
    WriteSavePoint(kSavePointPath);
    // A save point file as it comes, too.
    FuzzWriteFile(kSavePointPath, data, size);
    LoadLevel(-1);
    FuzzPlay(data, keys, 8);
    return 0;
}

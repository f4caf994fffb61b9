// Level and save point files: read, played for a few frames, written and read back.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "level/LevelFile.h"
#include "state/Records.h"

namespace {

// A few frames reach every update of every record kind; more only repeat them.
constexpr int kFramesAfterLoad = 12;
constexpr int kFramesAfterRestart = 4;

template <typename Record>
std::vector<Record> Copy(const Record* table, int count) {
    return std::vector<Record>(table, table + count);
}

template <typename Record>
bool Same(const std::vector<Record>& before, const Record* table, int count) {
    return static_cast<int>(before.size()) == count &&
           (count == 0 || std::memcmp(before.data(), table, sizeof(Record) * count) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScope scope;
    FuzzWriteFile("data/Levels/level1.dat", data, size);
    FuzzNewGame();
    LoadLevel(1);
    // The tail of the input steers the hero.
    const size_t keys = size < 16 ? size : 16;
    FuzzPlay(data + size - keys, keys, kFramesAfterLoad);

    // A save point read straight after it was written gives back every record as it was.
    WriteSavePoint(kSavePointPath);
    const auto objects = Copy(LevelObjects, LevelObjectCount);
    const auto enemies = Copy(EnemyObjects, EnemyObjectCount);
    const auto parallax = Copy(ParallaxObjects, ParallaxObjectCount);
    const auto coverings = Copy(CoveringObjects, CoveringObjectCount);
    LoadLevel(-1);
    if (!Same(objects, LevelObjects, LevelObjectCount) ||
        !Same(enemies, EnemyObjects, EnemyObjectCount) ||
        !Same(parallax, ParallaxObjects, ParallaxObjectCount) ||
        !Same(coverings, CoveringObjects, CoveringObjectCount)) {
        std::abort();
    }

    // A save point file as it comes, too.
    FuzzWriteFile(kSavePointPath, data, size);
    LoadLevel(-1);
    FuzzPlay(data, keys, kFramesAfterRestart);
    return 0;
}

// Archives: a plain cabinet from the fuzzer is scrambled as the packer scrambles it, written as
// a .pbx and unpacked by the game. Then the same file is read back through the game's read
// callback in pieces of every size and after seeks: what arrives must be the plain cabinet.
#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "assets/Archive.h"
#include "assets/ArchiveKey.h"

namespace {

constexpr const char* kArchive = "data/fuzz.pbx";
constexpr std::size_t kKeyLength = sizeof kArchiveKey - 1;

// Reads the archive through the extraction's own file calls, in steps chosen by `data`.
void CheckReadBack(const uint8_t* data, size_t size) {
    const CabinetFileCalls& calls = ArchiveFileCalls();
    PrepareArchiveRead(kArchive, kArchiveKey);
    const int handle = calls.open(kArchive, O_RDONLY, 0);
    if (handle < 0) std::abort();
    std::vector<uint8_t> buffer(4096);
    std::size_t position = 0;
    for (std::size_t step = 0; step < 24; ++step) {
        const uint8_t choice = size ? data[(step * 7) % size] : 0;
        if (choice % 5 == 0 && size) {
            position = (static_cast<std::size_t>(choice) * 131 + step) % (size + 1);
            if (calls.seek(handle, static_cast<long>(position), SEEK_SET) !=
                static_cast<long>(position)) {
                std::abort();
            }
            continue;
        }
        const unsigned want = 1 + (choice * 37u + static_cast<unsigned>(step)) % 4096u;
        const int got = calls.read(handle, buffer.data(), want);
        const std::size_t expected = position >= size ? 0 : std::min<std::size_t>(want, size - position);
        if (got != static_cast<int>(expected)) std::abort();
        for (int i = 0; i < got; ++i) {
            const std::size_t o = position + static_cast<std::size_t>(i);
            const uint8_t plain = position == 0 && o < 4 ? "MSCF"[o] : data[o];
            if (buffer[static_cast<std::size_t>(i)] != plain) std::abort();
        }
        position += static_cast<std::size_t>(got);
    }
    calls.close(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScope scope;
    std::vector<uint8_t> stored(data, data + size);
    ScrambleArchiveBytes(stored.data(), stored.size(), 0, kArchiveKey, kKeyLength);
    FuzzWriteFile(kArchive, stored.data(), stored.size());
    ExtractArchive(kArchive, "data/out", kArchiveKey);
    FuzzRemoveTree("data/out");
    CheckReadBack(data, size);
    return 0;
}

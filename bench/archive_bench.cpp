// archive_bench: how fast the game unpacks a 20 MB archive through its own file callbacks,
// compared with cabextract on the same cabinet without the scrambling.
//
//   archive_bench [RUNS]
//
// Makes the content in a temporary directory, packs it twice with pbxpack (scrambled and
// plain), then times each way of unpacking RUNS times (7 by default) and prints the medians
// and their ratios. Output directories are removed between runs, outside the timing.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assets/Archive.h"
#include "assets/ArchiveKey.h"

namespace fs = std::filesystem;

namespace {

int Run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Content like the game's: pictures that compress well and some that hardly do.
void MakeContent(const fs::path& dir) {
    uint32_t x = 2463534242u;
    for (int i = 0; i < 48; ++i) {
        const fs::path sub = dir / (i % 3 == 0   ? "enemy"
                                    : i % 3 == 1 ? "levelobject"
                                                 : "collectable");
        fs::create_directories(sub);
        std::string bytes(640 * 1024, '\0');
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // Two files in three are noisy, the rest are runs of a few colours.
            bytes[k] = static_cast<char>(i % 3 == 2 ? (k / 4096) * 37 % 7 : x & 0xFF);
        }
        char name[32];
        std::snprintf(name, sizeof name, "tex%05d.vmg", 50 + i);
        std::ofstream(sub / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<double> Time(int runs, const fs::path& out, const std::function<bool()>& body) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        fs::remove_all(out);
        fs::create_directories(out);
        const auto start = std::chrono::steady_clock::now();
        if (!body()) {
            std::fprintf(stderr, "archive_bench: a run failed\n");
            std::exit(1);
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    fs::remove_all(out);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef SM_PBXPACK
    std::fputs("archive_bench: built without pbxpack\n", stderr);
    return 1;
#else
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    char pattern[] = "/tmp/archive-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path root = pattern;
    MakeContent(root / "content");
    const std::string scrambled = (root / "bench.pbx").string();
    const std::string plain = (root / "bench.cab").string();
    if (Run(std::string("'") + SM_PBXPACK + "' '" + (root / "content").string() + "' '" +
            scrambled + "'") != 0 ||
        Run(std::string("'") + SM_PBXPACK + "' --plain '" + (root / "content").string() + "' '" +
            plain + "'") != 0) {
        std::fputs("archive_bench: packing failed\n", stderr);
        return 1;
    }
    const fs::path out = root / "out";
    std::printf("archive: %.1f MB (%.1f MB unpacked), %d runs each\n",
                fs::file_size(scrambled) / 1e6, 48 * 640 * 1024 / 1e6, runs);

    const double game = Median(Time(runs, out, [&] {
        return ExtractArchive(scrambled.c_str(), out.c_str(), kArchiveKey) == 1;
    }));
    const double gamePlain = Median(
        Time(runs, out, [&] { return ExtractArchive(plain.c_str(), out.c_str(), "") == 1; }));
    const double reference = Median(Time(runs, out, [&] {
        return Run("cabextract -q -d '" + out.string() + "' '" + plain + "' >/dev/null 2>&1") == 0;
    }));
    std::printf("game, scrambled .pbx   median %.3f s\n", game);
    std::printf("game, plain cabinet    median %.3f s\n", gamePlain);
    std::printf("cabextract, plain      median %.3f s\n", reference);
    std::printf("ratio game/cabextract  %.2f (scrambled)  %.2f (plain)\n", game / reference,
                gamePlain / reference);
    fs::remove_all(root);
    return 0;
#endif
}

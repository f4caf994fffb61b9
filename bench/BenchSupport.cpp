/*
 * Prepares what the benchmarks run on and sums up their timings. LayOutGameDir builds a game
 * directory from the build's content. WriteBusyLevel then compiles the text from BusyLevelSource
 * and overwrites one of the level files that the layout copied in, so it must run after
 * LayOutGameDir on the same directory. MakeTempDir and RemoveTree give a scratch place below /tmp,
 * and Percentile reduces the collected timings to single figures.
 */
#include "BenchSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/Profiles.h"

#ifdef SM_HAVE_LEVELC
#include "LevelSource.h"
#endif

namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
// NUL-terminated buffer; on failure the empty string comes back and no directory exists.
std::string MakeTempDir(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

// Errors are swallowed through ec, and the empty path, / and /tmp are refused outright, so passing
// the empty result of a failed MakeTempDir deletes nothing.
void RemoveTree(const std::string& path) {
    std::error_code ec;
    if (!path.empty() && path != "/" && path != "/tmp") fs::remove_all(path, ec);
}

bool LayOutGameDir(const std::string& dir, std::string& error) {
    const std::string built = SM_GAME_DIR;
    std::error_code ec;
    // The stock archive stands for the whole built content: without it nothing is laid out and the
    // caller gets the reason.
    if (!fs::exists(built + "/data/stockdata/images.pbx")) {
        error = "the build has no content in " + built + " (build with SM_BUILD_CONTENT)";
        return false;
    }
    fs::create_directories(dir + "/data/Levels", ec);
    fs::create_directories(dir + "/data/textures", ec);
    // Archives, music and sounds are linked, not copied, so every benchmark directory shares the
    // build's files; a link that already exists makes create_symlink fail and ends the layout.
    for (const char* shared : {"data/stockdata", "data/music", "data/sounds"}) {
        fs::create_symlink(built + "/" + shared, dir + "/" + shared, ec);
        if (ec) {
            error = "cannot link " + std::string(shared) + ": " + ec.message();
            return false;
        }
    }
    if (fs::exists(built + "/data/Levels")) {
        for (const auto& entry : fs::directory_iterator(built + "/data/Levels", ec)) {
            const std::string name = entry.path().filename().string();
            // Only files whose names begin with "level" are copied, and overwrite_existing lets
            // the layout run again over the same directory.
            if (name.rfind("level", 0) != 0) continue;
            fs::copy_file(entry.path(), dir + "/data/Levels/" + name,
                          fs::copy_options::overwrite_existing, ec);
        }
    }
    if (fs::exists(built + "/data/hiscores.dat")) {
        fs::copy_file(built + "/data/hiscores.dat", dir + "/data/hiscores.dat",
                      fs::copy_options::overwrite_existing, ec);
    }
    // One player who may choose any level on the map.
    PlayerProfile profile;
    // Zeroing first gives every byte of the record a fixed value, padding and the rest of the name
    // included, since the whole struct goes to disk as raw bytes; snprintf keeps the name inside
    // its field.
    std::memset(&profile, 0, sizeof profile);
    std::snprintf(profile.name, sizeof profile.name, "%s", "BENCH");
    profile.reachedLevel = 15;
    std::ofstream(dir + "/" + kProfilePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(&profile), sizeof profile);
    return true;
}

namespace {

const char* ThemeOf(int level) {
    if (level <= 5) return "forest";
    if (level <= 10) return "castle";
    return "ice";
}

}  // namespace

std::string BusyLevelSource(int level) {
    const std::string t = ThemeOf(level);
    std::ostringstream s;
    s << "level " << level << "\n";
    // The world is 25 views wide. Along the ground the hero walks unhindered; everything else
    // lies above its head or is harmless, so a walk there lasts as long as the benchmark needs.
    constexpr int kSections = 25;
    // Section k covers x from k × 800 to k × 800 + 800, so the 25 sections span x 0 to 20000, and
    // pieces are placed by offsets into their section: the mover of section 3 starts at 2960 and
    // runs between 2940 and 3080.
    for (int k = 0; k < kSections; ++k) {
        const int x = k * 800;
        s << "ground " << t << ".ground.long x=" << x << " y=2745 width=800\n";
        s << "ground " << t << ".ground.fill x=" << x << " y=2825 width=800\n";
        s << "ground " << t << ".platform.medium x=" << x + 80 << " y=2580\n";
        s << "ground " << t << ".platform.small x=" << x + 420 << " y=2480\n";
        s << "ground " << t << ".platform.long x=" << x + 250 << " y=2380\n";
        s << "deco " << t << ".deco.lamp x=" << x + 600 << " y=2665\n";
        s << "deco " << t << ".deco.plant x=" << x + 200 << " y=2625\n";
        s << "deco " << t << ".deco.sign x=" << x + 720 << " y=2665\n";
        s << "crumble " << t << ".ledge.crumbly x=" << x + 640 << " y=2420\n";
        s << "pulse " << t << ".platform.pulsing x=" << x + 20 << " y=2440 alpha=254 step=2\n";
        s << "mover " << t << ".platform.moving x=" << x + 560 << " y=2280 minX=" << x + 540
          << " maxX=" << x + 680 << " speed=1\n";
        s << "ladder " << t << ".ladder.tall x=" << x + 700 << " y=2180\n";
        // The modulo tests spread the rarer pieces: springboards on the 12 odd sections, save
        // points on sections 2, 6, …, 22, attackers on every third section from 0, energy on even
        // sections and lives on 4, 9, …, 24.
        if (k % 2 == 1) s << "springboard " << t << ".springboard x=" << x + 260 << " y=2320\n";
        if (k % 4 == 2) s << "savepoint " << t << ".savepoint x=" << x + 500 << " y=2625\n";

        s << "enemy " << t << ".enemy.flyer x=" << x + 300 << " y=2100 patrol=150 damage=0\n";
        s << "enemy " << t << ".enemy.walker x=" << x + 300 << " y=2300 damage=0\n";
        s << "enemy " << t << ".enemy.hider x=" << x + 430 << " y=2400 damage=0\n";
        if (k % 3 == 0) s << "enemy " << t << ".enemy.attacker x=" << x + 100 << " y=2480 damage=0\n";

        for (int c = 0; c < 4; ++c) {
            s << "item " << t << ".item.coin x=" << x + 270 + 60 * c << " y=2320\n";
        }
        s << "item " << t << ".item.gem x=" << x + 120 << " y=2520\n";
        s << "item " << t << ".item.pearl x=" << x + 450 << " y=2420 score=50\n";
        if (k % 2 == 0) s << "item " << t << ".item.energy x=" << x + 600 << " y=2200\n";
        if (k % 5 == 4) s << "item " << t << ".item.life x=" << x + 650 << " y=2360\n";

        s << "cover " << t << ".cover.bush x=" << x + 100 << " y=2640\n";
        s << "cover " << t << ".cover.fence x=" << x + 480 << " y=2680\n";
    }
    s << "item " << t << ".item.exit x=19600 y=2100\n";

    // Layers: a piece on layer L moves by (L - 4) * 0.2 + 1 of the camera's way (0 for the sky),
    // so each layer is tiled over the width it travels and placed where the start view sees it.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            s << "parallax " << t << ".sky.light x=" << 200 * col << " y=" << 200 * row
              << " layer=0\n";
        }
    }
    // y adds the truncated product moves × 2390 to screenY, so layers that follow the camera less
    // sit higher: about 956 is added on layer 1 and about 2868 on layer 5. count × step is the
    // width a row covers, for example 16 × 800 = 12800 on layer 2.
    auto tile = [&](const char* piece, int layer, int step, int screenY, int count,
                    const char* extra) {
        const double moves = (layer - 4) * 0.2 + 1.0;
        const int y = screenY + static_cast<int>(moves * 2390);
        for (int i = 0; i < count; ++i) {
            s << "parallax " << t << "." << piece << " x=" << step * i << " y=" << y
              << " layer=" << layer << extra << "\n";
        }
    };
    tile("far", 1, 800, 150, 11, "");
    tile("sky.cloud", 1, 900, 40, 10, " drift=400 speed=1");
    tile("middle", 2, 800, 250, 16, "");
    tile("drift", 2, 1500, 100, 8, " drift=300 speed=2");
    tile("near.row", 3, 800, 400, 21, "");
    tile("near.tree", 3, 800, 260, 20, " sway=20 speed=1");
    tile("front.grass", 5, 600, 480, 40, " sway=10 speed=1");
    tile("front.frame", 6, 1600, 300, 17, "");
    return s.str();
}

bool WriteBusyLevel(const std::string& dir, int level, std::string& error) {
#ifdef SM_HAVE_LEVELC
    CompiledLevel compiled;
    std::vector<std::string> errors;
    if (!CompileLevelSource(BusyLevelSource(level), "busy.lvl", compiled, errors)) {
        error = errors.empty() ? "the busy level does not compile" : errors.front();
        return false;
    }
    // This file replaces the level of the same number that LayOutGameDir copied in.
    const std::string path = dir + "/data/Levels/level" + std::to_string(level) + ".dat";
    const std::string bytes = compiled.FileBytes();
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
#else
    (void)dir;
    (void)level;
    error = "built without the level compiler";
    return false;
#endif
}

// samples comes by value, so sorting leaves the caller's vector alone. The rank is floor(fraction
// × n), clamped to the last index: with 10 samples, 0.99 gives rank 9 (the largest), 0.5 gives
// rank 5 (the higher of the two middle values) and 1.0 gives 10, clamped to 9.
double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    std::size_t rank = static_cast<std::size_t>(fraction * static_cast<double>(samples.size()));
    if (rank >= samples.size()) rank = samples.size() - 1;
    return samples[rank];
}

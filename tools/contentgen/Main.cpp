// contentgen: draws every picture the game shows into the staging directory of an archive.
//
//   contentgen GROUP DIR [--only TEXT] [--list FILE] [--depfile FILE --archive FILE]
//              [--stamp FILE]
//   contentgen hiscores FILE
//   contentgen icons DIR
//
// GROUP is images, texessentials, loadtex, forest, castle or ice.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Content.h"
#include "Output.h"

namespace {

// The default table: ten entries named DEFAULT from 10000 down to 1000. A table that is already
// there is the player's and stays.
int MakeHighScores(const std::string& path) {
    std::ifstream existing(path, std::ios::binary);
    if (existing) return 0;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 10; ++i) {
        uint8_t entry[60] = {};
        std::memcpy(entry, "DEFAULT", 7);
        const int32_t score = 10000 - 1000 * i;
        for (int b = 0; b < 4; ++b) entry[52 + b] = static_cast<uint8_t>(score >> (8 * b));
        bytes.insert(bytes.end(), entry, entry + 60);
    }
    WriteIfChanged(path, bytes);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: contentgen GROUP DIR [--only TEXT] [--list FILE] [--depfile FILE "
                 "--archive FILE] [--stamp FILE]\n"
                 "       contentgen hiscores FILE\n"
                 "       contentgen icons DIR\n"
                 "GROUP: images, texessentials, loadtex, forest, castle, ice\n");
    return 2;
}

}  // namespace

// The desktop icons, 48, 128 and 256 pixels (Icon.cpp).
int MakeIcons(const std::string& dir);

namespace {
int Run(int argc, char** argv);
}  // namespace

int main(int argc, char** argv) {
    const int result = Run(argc, argv);
    // Hand back the font caches, so a leak checker sees only our own allocations.
    cairo_debug_reset_static_data();
    FcFini();
    return result;
}

namespace {

int Run(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string group = argv[1];
    const std::string dir = argv[2];
    if (group == "hiscores") return MakeHighScores(dir);
    if (group == "icons") return MakeIcons(dir);
    std::string only, list, depfile, archive, stamp;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--only") {
            only = value;
        } else if (arg == "--list") {
            list = value;
        } else if (arg == "--depfile") {
            depfile = value;
        } else if (arg == "--archive") {
            archive = value;
        } else if (arg == "--stamp") {
            stamp = value;
        } else {
            return Usage();
        }
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        Output out(dir, only);
        if (group == "images") {
            MakeImages(out);
        } else if (group == "texessentials") {
            MakeEssentials(out);
        } else if (group == "loadtex") {
            MakeLoadingScreens(out);
        } else if (group == "forest" || group == "castle" || group == "ice") {
            MakeTheme(out, group);
        } else {
            return Usage();
        }
        out.Finish(list, depfile, archive);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("contentgen %s: %d written, %d unchanged, %.1f s\n", group.c_str(),
                    out.written(), out.unchanged(), seconds);
        if (!stamp.empty()) {
            std::ofstream(stamp, std::ios::trunc) << group << "\n";
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen %s: %s\n", group.c_str(), e.what());
        return 1;
    }
    return 0;
}

}  // namespace

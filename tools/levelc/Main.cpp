// levelc: compiles a level source to a level file, or dumps a level file as source text.
//   levelc SOURCE OUTPUT.dat
//   levelc --dump LEVEL.dat [--level N]
//   levelc --overview SOURCE OUT.png [--trace TRACE.jsonl] [--scale N] [--game-dir DIR]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "LevelSource.h"
#include "Overview.h"

namespace {

// The file is read in binary, so its bytes arrive unchanged. The function returns false only when
// the file cannot be opened, and out is left untouched in that case.
bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// "level7.dat" -> 7
int NumberFromName(const std::string& path) {
    // Only the name after the last '/' is looked at, so "maps/level7.dat" gives 7. A name that
    // does not start with "level" gives 0, and atoi stops at the first non-digit, so "levelx.dat"
    // also gives 0.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.compare(0, 5, "level") != 0) return 0;
    return std::atoi(name.c_str() + 5);
}

int Usage() {
    std::fputs("usage: levelc SOURCE OUTPUT.dat\n"
               "       levelc --dump LEVEL.dat [--level N]\n"
               "       levelc --overview SOURCE OUT.png [--trace TRACE.jsonl] [--scale N] [--game-dir DIR]\n",
               stderr);
    // Bad usage exits with 2, while failures to read, compile or write exit with 1.
    return 2;
}

int Overview(int argc, char** argv) {
    if (argc < 4) return Usage();
    OverviewRequest request;
    request.source = argv[2];
    request.output = argv[3];
    request.gameDir = SM_GAME_DIR;
    // The options after the source and output come in name–value pairs. An option with no value,
    // or a name that is not known, ends in the usage message.
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (option == "--trace") {
            request.trace = value;
        } else if (option == "--game-dir") {
            request.gameDir = value;
        } else if (option == "--scale") {
            // A value that is not a number makes atoi return 0, and the range test then rejects
            // it.
            request.scale = std::atoi(value);
            if (request.scale < 1 || request.scale > 64) return Usage();
        } else {
            return Usage();
        }
    }
    std::string error;
    if (!DrawOverview(request, error)) {
        // Compile errors already end each line with a break, so a break is added only when the
        // message lacks one.
        if (error.back() != '\n') error += "\n";
        std::fputs(error.c_str(), stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--overview") == 0) return Overview(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--dump") == 0) {
        std::string bytes, error;
        if (!ReadAll(argv[2], bytes)) {
            std::fprintf(stderr, "levelc: cannot read %s\n", argv[2]);
            return 1;
        }
        CompiledLevel level;
        // --level N must come right after the file name, and it overrides the number taken from
        // the name.
        level.number = argc >= 5 && std::strcmp(argv[3], "--level") == 0 ? std::atoi(argv[4])
                                                                          : NumberFromName(argv[2]);
        level.theme = ThemeOfLevel(level.number);
        // A level number with no theme falls back to number 0.
        if (level.theme.empty()) level.number = 0;
        if (!ReadLevelFile(bytes, level, error)) {
            std::fprintf(stderr, "levelc: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        std::fputs(DumpLevel(level).c_str(), stdout);
        return 0;
    }
    // Compile mode takes exactly a source and an output.
    if (argc != 3) return Usage();
    std::string text;
    if (!ReadAll(argv[1], text)) {
        std::fprintf(stderr, "levelc: cannot read %s\n", argv[1]);
        return 1;
    }
    CompiledLevel level;
    std::vector<std::string> errors;
    if (!CompileLevelSource(text, argv[1], level, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    const std::string bytes = level.FileBytes();
    // Write only when the bytes change, so that the build does not redo what depends on it.
    std::string old;
    if (ReadAll(argv[2], old) && old == bytes) return 0;
    // The bytes go to OUTPUT.tmp first and are then renamed over the target, so the real name
    // never holds a half-written file.
    const std::string temp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The stream state is checked after the write, inside the block, so the file is closed
        // before the rename.
        if (!out) {
            std::fprintf(stderr, "levelc: cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "levelc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// pbxpack: packs a directory into a scrambled cabinet (.pbx) the game unpacks, and unpacks one
// again through the game's own extraction.
//
//   pbxpack [--plain] DIR ARCHIVE     pack DIR (members keep their paths below it)
//   pbxpack --unpack ARCHIVE DIR      unpack ARCHIVE into DIR
//
// --plain writes an ordinary cabinet (no scrambling), and with --unpack reads one.
#include <libgcab.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/Archive.h"
#include "assets/ArchiveKey.h"

namespace fs = std::filesystem;

namespace {

// The stored first four bytes: anything but the cabinet signature, so that ordinary cabinet
// tools leave the archives alone.
constexpr char kPbxMagic[4] = {'S', 'M', 'P', 'X'};

int Usage() {
    std::fputs(
        "usage: pbxpack [--plain] DIR ARCHIVE\n"
        "       pbxpack [--plain] --unpack ARCHIVE DIR\n",
        stderr);
    return 2;
}

struct Member {
    std::string name;  // relative path with "\" separators, as cabinets store it
    fs::path file;
};

// Walks root recursively and keeps regular files only, so directories and other entries never
// become members. The first iterator error stops the walk and returns false, which can leave
// members partly filled. For example, root/maps/a.dat is stored as "maps\a.dat".
bool CollectMembers(const fs::path& root, std::vector<Member>& members) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, ec), end;
    if (ec) {
        std::fprintf(stderr, "pbxpack: cannot read %s: %s\n", root.c_str(), ec.message().c_str());
        return false;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            std::fprintf(stderr, "pbxpack: %s\n", ec.message().c_str());
            return false;
        }
        if (!it->is_regular_file()) continue;
        std::string name = fs::relative(it->path(), root).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        members.push_back({name, it->path()});
    }
    // A stable order makes the same directory give the same archive.
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.name < b.name; });
    return true;
}

// Reads the file in binary in one pass. An empty file gives empty bytes and true; only a failed
// open or a bad stream returns false.
bool ReadWhole(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool AddMember(GCabFolder* folder, const Member& member, GError** error) {
    std::string bytes;
    if (!ReadWhole(member.file, bytes)) {
        std::fprintf(stderr, "pbxpack: cannot read %s\n", member.file.c_str());
        return false;
    }
    struct stat st;
    // The stat result supplies the modification time and the owner write bit, which are applied
    // once the file is in the folder.
    if (stat(member.file.c_str(), &st) != 0) return false;
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    GCabFile* file = gcab_file_new_with_bytes(member.name.c_str(), data);
    g_bytes_unref(data);
    const gboolean added = gcab_folder_add_file(folder, file, FALSE, nullptr, error);
    if (added) {
        // Cabinets keep local time. libgcab resets attributes when a file is added, so they
        // are set afterwards.
        GDateTime* when = g_date_time_new_from_unix_local(st.st_mtime);
        gcab_file_set_date_time(file, when);
        g_date_time_unref(when);
        // Every member carries the archive attribute. Read-only is added only when the owner lacks
        // write permission; for example, mode 0444 gives ARCH|RDONLY.
        guint32 attributes = GCAB_FILE_ATTRIBUTE_ARCH;
        if ((st.st_mode & S_IWUSR) == 0) attributes |= GCAB_FILE_ATTRIBUTE_RDONLY;
        gcab_file_set_attributes(file, attributes);
    }
    g_object_unref(file);
    return added;
}

// Puts all members into one MSZIP folder and writes the cabinet into memory before anything
// touches disk. The first failing step clears ok, which skips every later step, and the GError
// from that step is printed.
int Pack(const std::string& dir, const std::string& archive, bool plain) {
    std::vector<Member> members;
    if (!CollectMembers(dir, members)) return 1;
    GError* error = nullptr;
    GCabCabinet* cabinet = gcab_cabinet_new();
    GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    bool ok = true;
    for (const Member& m : members) {
        if (!AddMember(folder, m, &error)) {
            ok = false;
            break;
        }
    }
    // The folder is attached only after every member was added, so a partly filled folder is never
    // written.
    if (ok) ok = gcab_cabinet_add_folder(cabinet, folder, &error);
    GOutputStream* out = g_memory_output_stream_new_resizable();
    if (ok) ok = gcab_cabinet_write_simple(cabinet, out, nullptr, nullptr, nullptr, &error);
    if (ok) ok = g_output_stream_close(out, nullptr, &error);
    if (!ok && error) std::fprintf(stderr, "pbxpack: %s\n", error->message);
    if (error) g_error_free(error);

    int result = ok ? 0 : 1;
    if (ok) {
        // Takes the written buffer out of the stream, so its header can be changed before the
        // bytes are saved.
        GBytes* written = g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(out));
        gsize size = 0;
        const auto* data = static_cast<const uint8_t*>(g_bytes_get_data(written, &size));
        std::vector<uint8_t> bytes(data, data + size);
        g_bytes_unref(written);
        // Outside --plain, the first four bytes are overwritten with kPbxMagic. Then the whole
        // buffer, header included, is passed to ScrambleArchiveBytes from offset 0, with the key
        // length excluding its terminating null.
        if (!plain && bytes.size() >= 4) {
            std::memcpy(bytes.data(), kPbxMagic, 4);
            ScrambleArchiveBytes(bytes.data(), bytes.size(), 0, kArchiveKey,
                                 sizeof kArchiveKey - 1);
        }
        // The trunc flag replaces any existing archive. A failed open or write shows up only as a
        // stream failure after close, and that sets result to 1.
        std::ofstream file(archive, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::fprintf(stderr, "pbxpack: cannot write %s\n", archive.c_str());
            result = 1;
        }
    }
    // The stream, the folder and the cabinet are released on success and on failure alike.
    g_object_unref(out);
    g_object_unref(folder);
    g_object_unref(cabinet);
    return result;
}

// Creates the target directory first and ignores any error from that. With --plain, an empty
// string is passed in place of kArchiveKey.
int Unpack(const std::string& archive, const std::string& dir, bool plain) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ExtractArchive(archive.c_str(), dir.c_str(), plain ? "" : kArchiveKey)) {
        std::fprintf(stderr, "pbxpack: could not unpack %s completely\n", archive.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Options may appear anywhere and in any order. The two remaining words are taken as source then
// target for the chosen direction: "--unpack a.pbx out" unpacks a.pbx into out. Any other count,
// or --help, returns usage status 2; command failures return 1.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool plain = false;
    bool unpack = false;
    std::vector<std::string> paths;
    for (const std::string& a : args) {
        if (a == "--plain") {
            plain = true;
        } else if (a == "--unpack") {
            unpack = true;
        } else if (a == "--help" || a == "-h") {
            return Usage();
        } else {
            paths.push_back(a);
        }
    }
    if (paths.size() != 2) return Usage();
    return unpack ? Unpack(paths[0], paths[1], plain) : Pack(paths[0], paths[1], plain);
}

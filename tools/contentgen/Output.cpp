/*
 * Stages the members of one archive under a root directory. Emit checks Wants before drawing, so
 * unwanted members cost nothing, draws on a fresh canvas, and hands the result to Write, which
 * encodes it as PNG and passes it to WriteBytes. WriteBytes refuses a name drawn twice and writes
 * each file only when its bytes differ, counting written and unchanged files. Finish runs after
 * all drawing: it deletes staged files this run did not draw and writes the member list and
 * depfile.
 */
#include "Output.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Paint.h"

namespace fs = std::filesystem;

// The whole old file is read and compared, so a matching file keeps its timestamp.
bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            if (old == bytes) return false;
        }
    }
    // A bare file name has no parent directory to create.
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
    // Through a temporary name, so an interrupted build never leaves half a picture.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temp);
    }
    fs::rename(temp, path);
    return true;
}

Output::Output(std::string root, std::string only)
    : root_(std::move(root)), only_(std::move(only)) {
    fs::create_directories(root_);
}

// Plain substring test: "option" selects both options_eng.vmg and optionparts.vmg.
bool Output::Wants(const std::string& member) const {
    return only_.empty() || member.find(only_) != std::string::npos;
}

void Output::Write(const std::string& member, Canvas& canvas) {
    if (!Wants(member)) return;
    WriteBytes(member, canvas.Png());
}

void Output::WriteBytes(const std::string& member, const std::vector<uint8_t>& bytes) {
    // The set's insert reports a duplicate, which throws even when the bytes match.
    if (!members_.insert(member).second) throw std::runtime_error("drawn twice: " + member);
    if (WriteIfChanged(root_ + "/" + member, bytes)) {
        ++written_;
    } else {
        ++unchanged_;
    }
}

void Output::Finish(const std::string& listPath, const std::string& depfilePath,
                    const std::string& archivePath) {
    if (!only_.empty()) return;  // a partial run knows only part of the list
    std::vector<fs::path> stale;
    // Relative generic paths use '/' and so compare equal to member names in subdirectories;
    // removal waits until the walk ends.
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), root_).generic_string();
        if (!members_.count(rel)) stale.push_back(entry.path());
    }
    for (const fs::path& p : stale) fs::remove(p);
    std::string list;
    // members_ is a std::set, so the list is sorted and has no repeats.
    for (const std::string& m : members_) list += m + "\n";
    if (!listPath.empty()) WriteIfChanged(listPath, std::vector<uint8_t>(list.begin(), list.end()));
    if (!depfilePath.empty()) {
        auto escape = [](const std::string& s) {
            std::string out;
            for (char c : s) {
                if (c == ' ' || c == '#' || c == '\\') out += '\\';
                out += c;
            }
            return out;
        };
        std::string dep = escape(archivePath) + ":";
        if (!listPath.empty()) dep += " \\\n  " + escape(listPath);
        for (const std::string& m : members_) dep += " \\\n  " + escape(root_ + "/" + m);
        dep += "\n";
        WriteIfChanged(depfilePath, std::vector<uint8_t>(dep.begin(), dep.end()));
    }
}

void Emit(Output& out, const std::string& name, int w, int h,
          const std::function<void(Canvas&)>& draw) {
    if (!out.Wants(name)) return;
    Canvas c(w, h);
    draw(c);
    out.Write(name, c);
}

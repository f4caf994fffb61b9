#pragma once
// Where the pictures of one archive are staged. A file is written only when its bytes change,
// so the pack step of an archive runs only when one of its pictures did.
#include <functional>
#include <set>
#include <string>
#include <vector>

class Canvas;

class Output {
public:
    // `root`: the staging directory of one archive. `only`: when not empty, only members
    // whose path contains it are drawn (for working on one picture).
    Output(std::string root, std::string only);
    // Whether the member is wanted in this run; drawing can be skipped when it is not.
    bool Wants(const std::string& member) const;
    void Write(const std::string& member, Canvas& canvas);
    void WriteBytes(const std::string& member, const std::vector<uint8_t>& bytes);
    // Removes staged files that are no longer made, then writes the member list and, when
    // asked, a depfile naming every member for the archive's pack step. Both only change
    // when their text does.
    void Finish(const std::string& listPath, const std::string& depfilePath,
                const std::string& archivePath);
    int written() const { return written_; }
    int unchanged() const { return unchanged_; }

private:
    std::string root_;
    std::string only_;
    std::set<std::string> members_;
    int written_ = 0;
    int unchanged_ = 0;
};

// Draws the member on a fresh w x h canvas and writes it, when the run wants it.
void Emit(Output& out, const std::string& name, int w, int h,
          const std::function<void(Canvas&)>& draw);

// Writes `bytes` to `path` unless the file already holds exactly them; makes the directories.
// True when the file was written.
bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes);

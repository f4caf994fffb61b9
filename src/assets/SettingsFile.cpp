/*
 * Turns the text of settings.ini into PlayerSettings and back again. SettingsParser walks the text
 * line by line and keeps track of the current section and of the names already given. It logs
 * every line it rejects, with the file name and line number, and leaves that setting at its
 * default. Key bindings are collected first and settled by ResolveKeys only once the whole text
 * has been read. LoadSettings reads the file and hands it to the parser, and SaveSettings writes
 * SettingsText through WriteFileSafely.
 */
#include "assets/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "assets/SafeFile.h"
#include "core/GameLog.h"
#include "platform/InputMapping.h"

namespace {

// A settings file is a few hundred bytes; anything past this is not read.
constexpr std::size_t kMostBytes = 64 * 1024;

// Unknown keeps entries that follow an unrecognised header apart from entries that come before any
// header, so each case gets its own message.
enum class Section { None, Audio, Video, Keys, Unknown };

// Only spaces and tabs are removed; Parse has already taken off any trailing '\r'.
std::string Trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// A piece of a damaged line fit for the log: printable ASCII, cut short.
std::string Shown(const std::string& s) {
    // Control bytes and anything outside ASCII become '?', and after 40 characters the rest is
    // replaced by "...".
    std::string out;
    for (char c : s) {
        if (out.size() >= 40) {
            out += "...";
            break;
        }
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}

// 0 to 100, digits only.
bool ParseVolume(const std::string& text, int& out) {
    // At most three digits and no sign are allowed: "100" is taken, while "101", "0100" and "-5"
    // are refused. out is written only on success, so the caller can report the value it kept.
    if (text.empty() || text.size() > 3) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > 100) return false;
    out = v;
    return true;
}

std::string KeyName(int code) {
    const std::string name = KeyNameOfCode(code);
    // A code with no name is shown as "key 42".
    return name.empty() ? "key " + std::to_string(code) : name;
}

class SettingsParser {
public:
    SettingsParser(const std::string& shownName) : file_(shownName) {
        // -1 marks an action whose key the file did not ask for.
        for (int a = 0; a < ActionCount; ++a) requested_[a] = -1;
    }

    PlayerSettings Parse(const std::string& text) {
        std::size_t at = 0;
        // A byte-order mark from an editor is not part of the first line.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
        while (at <= text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ++lineNumber_;
            Line(Trim(line));
            at = end + 1;
        }
        ResolveKeys();
        return settings_;
    }

private:
    void Bad(const std::string& why) {
        GameLog << file_ << " line " << lineNumber_ << ": " << why << "\n";
    }

    void Line(const std::string& line) {
        if (line.empty() || line[0] == ';' || line[0] == '#') return;
        if (line[0] == '[') {
            // A header must end in ']' and is matched without regard to case or inner blanks, so
            // "[ Keys ]" opens the keys section and "[audio" opens an unknown section.
            const std::string name = line.back() == ']' ? Lower(Trim(line.substr(1, line.size() - 2))) : "";
            if (name == "audio") {
                section_ = Section::Audio;
            } else if (name == "video") {
                section_ = Section::Video;
            } else if (name == "keys") {
                section_ = Section::Keys;
            } else {
                section_ = Section::Unknown;
                Bad("unknown section " + Shown(line) + " is ignored with its entries");
            }
            // sectionName_ is stored in lower case, so a section that appears again later shares
            // its names in seen_ with its first appearance.
            sectionName_ = name;
            return;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            Bad("\"" + Shown(line) + "\" is not a name = value line; it is ignored");
            return;
        }
        // Names are lower-cased but values are not: scaling lowers its own value, and fullscreen
        // must be exactly 1 or 0.
        const std::string name = Lower(Trim(line.substr(0, eq)));
        const std::string value = Trim(line.substr(eq + 1));
        const std::string entry = Shown(name) + " = " + Shown(value);
        if (section_ == Section::None) {
            Bad(entry + " stands before any section; it is ignored");
            return;
        }
        if (section_ == Section::Unknown) {
            Bad(entry + " is in an unknown section; it is ignored");
            return;
        }
        // The name is recorded before its value is checked. So once "music = loud" has been
        // refused, a later "music = 50" in [audio] is refused too, as a repeat.
        if (!seen_.insert(sectionName_ + "." + name).second) {
            Bad(entry + ": " + Shown(name) + " was given before; the first value counts");
            return;
        }
        switch (section_) {
            case Section::Audio: Audio(name, value, entry); break;
            case Section::Video: Video(name, value, entry); break;
            case Section::Keys: Key(name, value, entry); break;
            default: break;
        }
    }

    void Unknown(const std::string& name) {
        Bad("unknown setting " + Shown(name) + " in [" + sectionName_ + "] is ignored");
    }

    void Audio(const std::string& name, const std::string& value, const std::string& entry) {
        // ParseVolume leaves the field untouched on failure. Since each name is parsed at most
        // once, the message always reports the default.
        int* target = name == "music" ? &settings_.music : name == "effects" ? &settings_.effects : nullptr;
        if (!target) return Unknown(name);
        if (!ParseVolume(value, *target)) {
            Bad(entry + " is not a whole number from 0 to 100; " + name + " stays at " +
                std::to_string(*target));
        }
    }

    void Video(const std::string& name, const std::string& value, const std::string& entry) {
        if (name == "fullscreen") {
            if (value == "1" || value == "0") {
                settings_.fullScreen = value == "1";
            } else {
                Bad(entry + " is neither 1 nor 0; fullscreen stays at 1");
            }
        } else if (name == "scaling") {
            const std::string v = Lower(value);
            if (v == "sharp" || v == "smooth") {
                settings_.smoothScaling = v == "smooth";
            } else {
                Bad(entry + " is neither sharp nor smooth; scaling stays sharp");
            }
        } else {
            Unknown(name);
        }
    }

    void Key(const std::string& name, const std::string& value, const std::string& entry) {
        int action = -1;
        for (int a = 0; a < ActionCount; ++a) {
            if (name == ActionNames[a]) action = a;
        }
        if (action < 0) return Unknown(name);
        const std::string keeps = "; " + name + " stays on " + KeyName(DefaultActionKeys[action]);
        // A negative code is a name that KeyCodeFromKeyName cannot read. The fixed keys are
        // refused as well, and in both cases the action keeps its default.
        const int code = KeyCodeFromKeyName(value);
        if (code < 0) {
            Bad(entry + " is not a key the game can read" + keeps);
        } else if (IsFixedKey(code)) {
            Bad(entry + ": Return, Q, F5 and F6 cannot be bound" + keeps);
        } else {
            requested_[action] = code;
            // The line is kept so that ResolveKeys can tell which of two requests came first and
            // can report the losing request at its own line.
            requestLine_[action] = lineNumber_;
        }
    }

    // A key asked for by two actions goes to the one that asked first in the file; the other
    // keeps its default. An action's default key is taken only once that action moved away,
    // and a default that another action asked for is refused in turn.
    void ResolveKeys() {
        for (int a = 0; a < ActionCount; ++a) {
            settings_.keys[a] = static_cast<uint8_t>(requested_[a] >= 0 ? requested_[a] : DefaultActionKeys[a]);
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (int a = 0; a < ActionCount && !changed; ++a) {
                for (int b = 0; b < ActionCount && !changed; ++b) {
                    if (b == a || settings_.keys[b] != settings_.keys[a]) continue;
                    // `loser` asked for the key later, or asked for it where b keeps its default.
                    int loser = -1;
                    // Only a is ever judged here; the same pair met the other way round judges b.
                    // Two actions that both keep their defaults are never demoted.
                    if (requested_[a] >= 0 && (requested_[b] < 0 || requestLine_[a] > requestLine_[b])) loser = a;
                    if (loser < 0) continue;
                    const int winner = loser == a ? b : a;
                    // lineNumber_ is moved to the losing request's line so that Bad reports that
                    // line; parsing has already finished at this point.
                    lineNumber_ = requestLine_[loser];
                    Bad(std::string(ActionNames[loser]) + " = " + KeyName(requested_[loser]) +
                        ": the key is bound to " + ActionNames[winner] + " already; " +
                        ActionNames[loser] + " stays on " + KeyName(DefaultActionKeys[loser]));
                    settings_.keys[loser] = DefaultActionKeys[loser];
                    requested_[loser] = -1;
                    changed = true;
                }
            }
        }
    }

    std::string file_;
    // Because parsing starts from the defaults, any setting the file leaves out or gets wrong
    // keeps its default.
    PlayerSettings settings_ = DefaultSettings();
    Section section_ = Section::None;
    std::string sectionName_;
    int lineNumber_ = 0;
    std::set<std::string> seen_;
    int requested_[ActionCount];
    int requestLine_[ActionCount] = {};
};

}  // namespace

PlayerSettings ParseSettings(const std::string& text, const std::string& shownName) {
    return SettingsParser(shownName).Parse(text);
}

PlayerSettings LoadSettings(const std::string& path) {
    // A missing file and an unreadable file both give the defaults; only the log line differs.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            GameLog << "No settings in " << path << " yet: the defaults apply.\n";
        } else {
            GameLog << "Cannot read the settings in " << path << " (" << std::strerror(errno)
                    << "): the defaults apply.\n";
        }
        return DefaultSettings();
    }
    std::string text;
    char buffer[4096];
    int error = 0;
    // Reading stops after the first chunk that takes the text past 64 KiB. A 70000-byte file stops
    // at 69632 bytes after 17 reads and is then cut to 65536 bytes. A file of exactly 65536 bytes
    // is read whole and is not reported.
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMostBytes) break;
    }
    close(fd);
    if (error != 0) {
        GameLog << "Cannot read the settings in " << path << " (" << std::strerror(error)
                << "): the defaults apply.\n";
        return DefaultSettings();
    }
    if (text.size() > kMostBytes) {
        GameLog << "The settings in " << path << " go on past " << static_cast<unsigned long>(kMostBytes)
                << " bytes; the rest is not read.\n";
        text.resize(kMostBytes);
    }
    return ParseSettings(text, std::filesystem::path(path).filename().string());
}

std::string SettingsText(const PlayerSettings& settings) {
    std::ostringstream s;
    s << "; Salt Mariner settings, written by the game when its options page is left.\n"
      << "[audio]\n"
      << "music = " << settings.music << "\n"
      << "effects = " << settings.effects << "\n"
      << "\n[video]\n"
      << "fullscreen = " << (settings.fullScreen ? 1 : 0) << "\n"
      << "scaling = " << (settings.smoothScaling ? "smooth" : "sharp") << "\n"
      << "\n[keys]\n";
    for (int a = 0; a < ActionCount; ++a) s << ActionNames[a] << " = " << KeyName(settings.keys[a]) << "\n";
    return s.str();
}

bool SaveSettings(const std::string& path, const PlayerSettings& settings) {
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // The directory is made first, for example ~/.config/saltmariner on the first save. A failure
    // here is not reported at this point; it makes the safe write fail to create its temporary
    // file, and that failure is logged.
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    const std::string text = SettingsText(settings);
    return WriteFileSafely(path.c_str(), text.data(), text.size());
}

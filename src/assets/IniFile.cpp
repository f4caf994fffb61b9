/*
 * Looks up single values in an INI file. ReadIniString reads at most 1 MiB of the file, scans it
 * line by line for the named section and key, and returns the first match. ReadIniInt turns that
 * string into a clamped int. Each call opens and reads the file again.
 */
#include "assets/IniFile.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

namespace {

// A settings file is a few lines; anything beyond this is not read.
constexpr std::streamsize kMaxIniBytes = 1 << 20;

std::string Trim(const std::string& s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

bool ReadIniString(const std::string& path, const char* section, const char* key,
                   std::string& value) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read in pieces: a buffer of the whole limit would be cleared on every call for a file of
    // a few lines.
    std::string text;
    char piece[4096];
    // Each read asks for at most 4096 bytes, and never more than the room left under the limit;
    // the loop ends once a read returns nothing.
    while (static_cast<std::streamsize>(text.size()) < kMaxIniBytes) {
        const std::streamsize room = kMaxIniBytes - static_cast<std::streamsize>(text.size());
        in.read(piece, room < static_cast<std::streamsize>(sizeof piece) ? room : sizeof piece);
        if (in.gcount() <= 0) break;
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    }

    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Trim also removes a '\r', so lines ending in "\r\n" compare like any others.
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            // A header runs to its first ']', so "[ Audio ]" matches "audio". A header with no ']'
            // ends the current section without opening a new one.
            inSection =
                close != std::string::npos && SameName(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || !SameName(Trim(line.substr(0, equals)), key)) continue;
        value = Trim(line.substr(equals + 1));
        // Only a pair of quotes standing at both ends is removed, and everything inside them is
        // kept: name = " a " gives " a ".
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return true;
    }
    return false;
}

int ReadIniInt(const std::string& path, const char* section, const char* key, int defaultValue) {
    std::string value;
    if (!ReadIniString(path, section, key, value)) return defaultValue;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 10);
    // strtoll skips leading blanks and stops at the first non-digit, so "12px" gives 12 and "px"
    // gives 0. A value beyond the long long range arrives as that type's limit and is then clamped
    // below like any other.
    if (end == value.c_str()) return 0;
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

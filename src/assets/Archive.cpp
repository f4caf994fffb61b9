#include "assets/Archive.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/GameLog.h"
#include "core/GamePaths.h"

namespace {

// The extraction state. Extractions never overlap, so one set serves the whole program; the
// key and the archive path outlive a call, everything else is set up again by each one.
char g_key[kMaxArchiveKeyLength - 1];
std::size_t g_keyLength = 0;
std::string g_archivePath;
// Read positions of the handles opened on the archive itself, and only those: member files
// written during the extraction must never be descrambled.
std::map<int, int32_t> g_positions;
std::string g_destination;  // ends in a separator

constexpr char kSignature[4] = {'M', 'S', 'C', 'F'};
constexpr uint16_t kKeptAttributes = 0x27;  // read-only, hidden, system, archive
constexpr uint16_t kReadOnly = 0x01;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Byte o (from offset 60) is stored as ((b ^ x) + k): k the key byte at o mod the key's
// length, x = (K[0] + o) mod 2^32 mod 101, K[0] signed. Both repeat with the period
// lcm(length, 101), so the two streams are laid out once per key and a read is a plain,
// vectorisable loop over them instead of a serial loop of remainders.
struct KeyStreams {
    std::string key;
    std::size_t period = 0;
    std::vector<uint8_t> k;     // k of period phase j, for j < period + kRun
    std::vector<uint8_t> x[2];  // x of phase j before and after K[0] + o passes 2^32
    static constexpr std::size_t kRun = 16384;
};

const KeyStreams& StreamsFor(const char* key, std::size_t keyLength) {
    thread_local KeyStreams s;
    if (s.period != 0 && s.key.size() == keyLength &&
        std::memcmp(s.key.data(), key, keyLength) == 0) {
        return s;
    }
    s.key.assign(key, keyLength);
    std::size_t a = keyLength, b = 101;
    while (b != 0) {
        const std::size_t r = a % b;
        a = b;
        b = r;
    }
    s.period = keyLength / a * 101;
    const std::size_t size = s.period + KeyStreams::kRun;
    const uint32_t k0 = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(key[0])));
    // Residues of K[0] + o for o = 0 without and with the wrap of 2^32.
    const uint64_t wrap = uint64_t{1} << 32;
    const uint32_t c[2] = {static_cast<uint32_t>(k0 % 101),
                           static_cast<uint32_t>((k0 + (wrap / 101 + 1) * 101 - wrap) % 101)};
    s.k.resize(size);
    for (int w = 0; w < 2; ++w) s.x[w].resize(size);
    for (std::size_t j = 0; j < size; ++j) {
        s.k[j] = static_cast<uint8_t>(key[j % keyLength]);
        for (int w = 0; w < 2; ++w) s.x[w][j] = static_cast<uint8_t>((c[w] + j % 101) % 101);
    }
    return s;
}

void Transform(uint8_t* bytes, std::size_t count, uint32_t offset, const char* key,
               std::size_t keyLength, bool scramble) {
    if (keyLength == 0 || count == 0) return;
    std::size_t i = 0;
    if (offset < kFirstScrambledOffset) {
        if (count <= kFirstScrambledOffset - offset) return;
        i = kFirstScrambledOffset - offset;
    }
    const KeyStreams& s = StreamsFor(key, keyLength);
    const uint64_t k0 = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(key[0])));
    const uint64_t wrap = uint64_t{1} << 32;
    while (i < count) {
        const uint64_t o = static_cast<uint32_t>(offset + static_cast<uint32_t>(i));
        // A run stops where K[0] + o passes 2^32 and where o itself would.
        const uint64_t end = k0 + o < wrap ? wrap - k0 : wrap;
        std::size_t run = std::min<std::size_t>(count - i, KeyStreams::kRun);
        if (end - o < run) run = static_cast<std::size_t>(end - o);
        const std::size_t j = static_cast<std::size_t>(o % s.period);
        const uint8_t* k = s.k.data() + j;
        const uint8_t* x = s.x[k0 + o < wrap ? 0 : 1].data() + j;
        uint8_t* b = bytes + i;
        if (scramble) {
            for (std::size_t t = 0; t < run; ++t) b[t] = static_cast<uint8_t>((b[t] ^ x[t]) + k[t]);
        } else {
            for (std::size_t t = 0; t < run; ++t) b[t] = static_cast<uint8_t>((b[t] - k[t]) ^ x[t]);
        }
        i += run;
    }
}

int ArchiveOpen(const char* path, int flags, int mode) {
    const std::string fsPath = FileSystemPath(path);
    const int handle = ::open(fsPath.c_str(), flags | O_CLOEXEC, mode);
    if (handle != 0 && handle != -1 && strcasecmp(path, g_archivePath.c_str()) == 0) {
        g_positions[handle] = 0;
    }
    return handle;
}

int ArchiveRead(int handle, void* buffer, unsigned count) {
    ssize_t n;
    do {
        n = ::read(handle, buffer, count);
    } while (n < 0 && errno == EINTR);
    const auto it = g_positions.find(handle);
    if (it == g_positions.end() || n < 0) return static_cast<int>(n);
    const uint32_t position = static_cast<uint32_t>(it->second);
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (g_keyLength > 0) {
        if (position == 0) std::memcpy(bytes, kSignature, n < 4 ? static_cast<std::size_t>(n) : 4);
        Transform(bytes, static_cast<std::size_t>(n), position, g_key, g_keyLength, false);
    }
    it->second = static_cast<int32_t>(position + static_cast<uint32_t>(n));
    return static_cast<int>(n);
}

int ArchiveWrite(int handle, const void* buffer, unsigned count) {
    ssize_t n;
    do {
        n = ::write(handle, buffer, count);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

int ArchiveClose(int handle) {
    g_positions.erase(handle);
    return ::close(handle);
}

long ArchiveSeek(int handle, long distance, int origin) {
    const off_t result = ::lseek(handle, distance, origin);
    const auto it = g_positions.find(handle);
    if (it != g_positions.end() && result >= 0) it->second = static_cast<int32_t>(result);
    return static_cast<long>(result);
}

const CabinetFileCalls kFileCalls = {ArchiveOpen, ArchiveRead, ArchiveWrite, ArchiveClose,
                                     ArchiveSeek};

// A member may only name a path below the destination: not absolute, no ".." component, and
// a file name at the end.
bool MemberNameAllowed(const std::string& name) {
    if (name.empty() || IsSeparator(name[0]) || IsSeparator(name.back())) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

void RefuseMember(const char* name, const char* why) {
    GameLog << "Refused archive member " << name << ": " << why << "\n";
}

// Creates every directory on the way to `dirPath` (which ends in a separator). Those below
// the destination must be real directories: a symbolic link there could lead the member
// anywhere. Creation failures (an existing directory) are ignored, as the open reports them.
bool MakeMemberDirectories(const std::string& dirPath) {
    for (std::size_t i = 0; i < dirPath.size(); ++i) {
        if (!IsSeparator(dirPath[i]) || i == 0) continue;
        const std::string prefix = FileSystemPath(dirPath.substr(0, i));
        mkdir(prefix.c_str(), 0777);
        if (i >= g_destination.size()) {
            struct stat st;
            if (lstat(prefix.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return false;
        }
    }
    return true;
}

intptr_t CopyMember(CabinetNotification& note) {
    const std::string name = note.name ? note.name : "";
    if (!MemberNameAllowed(name)) {
        RefuseMember(name.c_str(), "it would land outside the destination");
        return 0;
    }
    std::size_t cut = name.size();
    while (cut > 0 && !IsSeparator(name[cut - 1])) --cut;
    const std::string dirPath = g_destination + name.substr(0, cut);
    const std::string filePath = dirPath + name.substr(cut);
    if (filePath.size() >= PATH_MAX) {
        RefuseMember(name.c_str(), "its path is too long");
        return 0;
    }
    if (!MakeMemberDirectories(dirPath)) {
        RefuseMember(name.c_str(), "a directory on its way is a symbolic link");
        return 0;
    }
    const std::string fsPath = FileSystemPath(filePath);
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    int handle = ::open(fsPath.c_str(), flags, 0666);
    if (handle == -1 && errno == ELOOP) {
        RefuseMember(name.c_str(), "a symbolic link stands in its place");
        return 0;
    }
    if (handle == -1 && (errno == EACCES || errno == EPERM)) {
        // A read-only member of an earlier extraction: every level load unpacks its theme
        // again, so the old copy is replaced rather than ending the extraction.
        struct stat st;
        if (lstat(fsPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(fsPath.c_str()) == 0) {
            handle = ::open(fsPath.c_str(), flags, 0666);
        }
    }
    return handle;
}

// The cabinet's packed local date and time as a calendar time; false when they are no date.
bool MemberTime(uint16_t date, uint16_t time, std::time_t& out) {
    std::tm tm = {};
    tm.tm_year = ((date >> 9) & 0x7F) + 80;
    tm.tm_mon = ((date >> 5) & 0x0F) - 1;
    tm.tm_mday = date & 0x1F;
    tm.tm_hour = (time >> 11) & 0x1F;
    tm.tm_min = (time >> 5) & 0x3F;
    tm.tm_sec = (time & 0x1F) * 2;
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59) {
        return false;
    }
    tm.tm_isdst = -1;
    out = std::mktime(&tm);
    return out != static_cast<std::time_t>(-1);
}

intptr_t FinishMember(CabinetNotification& note) {
    std::time_t when;
    if (MemberTime(note.date, note.time, when)) {
        // There is no creation time to set here; the last-access time is left alone.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
        futimens(note.handle, times);
    }
    if ((note.attributes & kKeptAttributes & kReadOnly) != 0) {
        // Hidden, system and archive have no counterpart on this file system.
        struct stat st;
        if (fstat(note.handle, &st) == 0) fchmod(note.handle, st.st_mode & ~0222 & 07777);
    }
    ArchiveClose(note.handle);
    return 1;
}

intptr_t Notify(CabinetNotificationType type, CabinetNotification& note) {
    switch (type) {
        case CabinetCopyFile: return CopyMember(note);
        case CabinetCloseFileInfo: return FinishMember(note);
        default: return 0;
    }
}

void SetKey(const char* key) {
    const std::size_t length = key ? std::strlen(key) : 0;
    if (length >= kMaxArchiveKeyLength) return;
    std::memcpy(g_key, key, length);
    g_keyLength = length;
}

}  // namespace

void ScrambleArchiveBytes(uint8_t* bytes, std::size_t count, uint32_t offset, const char* key,
                          std::size_t keyLength) {
    Transform(bytes, count, offset, key, keyLength, true);
}

void DescrambleArchiveBytes(uint8_t* bytes, std::size_t count, uint32_t offset, const char* key,
                            std::size_t keyLength) {
    Transform(bytes, count, offset, key, keyLength, false);
}

const CabinetFileCalls& ArchiveFileCalls() { return kFileCalls; }

void PrepareArchiveRead(const char* archivePath, const char* key) {
    SetKey(key);
    g_positions.clear();
    g_archivePath = archivePath ? archivePath : "";
}

int ExtractArchive(const char* archivePath, const char* destination, const char* key) {
    SetKey(key);
    CabinetError error;
    CabinetContext* context = CabinetCreate(kFileCalls, &error);
    if (!context) return 0;
    bool ok = false;
    if (archivePath && *archivePath) {
        g_positions.clear();
        g_archivePath = archivePath;
        g_destination = destination ? destination : "";
        if (!g_destination.empty() && !IsSeparator(g_destination.back())) g_destination += '\\';
        const std::string path = g_archivePath;
        std::size_t cut = path.size();
        while (cut > 0 && !IsSeparator(path[cut - 1])) --cut;
        ok = CabinetCopy(context, path.c_str() + cut, path.substr(0, cut).c_str(), Notify, nullptr);
    }
    CabinetDestroy(context);
    return ok ? 1 : 0;
}

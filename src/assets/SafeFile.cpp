#include "assets/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/GameLog.h"

bool (*SafeWriteBeforeRename)(const char* tempPath) = nullptr;

namespace {

bool Fail(const char* path, const char* step, int error) {
    GameLog << "Could not save " << path << " (" << step << ": " << std::strerror(error)
            << "); the old file is kept.\n";
    return false;
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename itself lives in the directory; flushing it makes the new name survive a power cut.
void SyncDirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool WriteFileSafely(const char* path, const void* data, std::size_t size) {
    const std::string temp = std::string(path) + kSafeWriteTempSuffix;

    // A temporary file left by an earlier crash, or anything else under its name, goes first;
    // O_EXCL then makes sure a fresh regular file is written and no link is followed.
    if (unlink(temp.c_str()) != 0 && errno != ENOENT) {
        return Fail(path, "remove old temporary", errno);
    }
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(path, "create temporary", errno);

    const char* step = nullptr;
    int error = 0;
    if (!WriteAll(fd, static_cast<const unsigned char*>(data), size)) {
        step = "write";
        error = errno;
    } else if (fsync(fd) != 0) {
        step = "flush";
        error = errno;
    }
    if (close(fd) != 0 && !step) {
        step = "close";
        error = errno;
    }
    if (step) {
        unlink(temp.c_str());
        return Fail(path, step, error);
    }

    if (SafeWriteBeforeRename && !SafeWriteBeforeRename(temp.c_str())) return false;

    if (rename(temp.c_str(), path) != 0) {
        const int renameError = errno;
        unlink(temp.c_str());
        return Fail(path, "rename", renameError);
    }
    SyncDirectoryOf(path);
    return true;
}

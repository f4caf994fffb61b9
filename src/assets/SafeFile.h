#pragma once
// Crash-safe replacement of a small file. The profiles and the high scores are the player's only
// saved data, so they are never rewritten in place: the new contents go to a temporary file in
// the same directory, are flushed to the disk and then renamed over the old file. A crash or a
// full disk at any moment leaves either the old file or the new one, never a truncated mix.
#include <cstddef>

// The temporary file of a write of "x" is "x.tmp", beside it.
constexpr const char* kSafeWriteTempSuffix = ".tmp";

// Replaces the file at `path` by `size` bytes from `data`. On any failure the old file is left
// as it was, the temporary file is removed, a line goes to the game log and false is returned.
bool WriteFileSafely(const char* path, const void* data, std::size_t size);

// Test seam: when set, called once the temporary file is complete and flushed, just before the
// rename. Returning false stops the write there as a crash at that moment would: the temporary
// file stays behind, the old file is untouched, and WriteFileSafely returns false.
extern bool (*SafeWriteBeforeRename)(const char* tempPath);

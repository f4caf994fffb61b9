#pragma once
// Unpacking the scrambled cabinet archives (.pbx) into directories.
//
// A .pbx file is a cabinet whose first four bytes are anything (the reader puts "MSCF" back)
// and whose bytes from offset 60 on are scrambled with the archive key; bytes 4 to 59 are
// stored as they are. The reader undoes the scrambling as the decompressor reads, so no
// plain copy of an archive is ever written.
#include <cstddef>
#include <cstdint>

#include "platform/Cabinet.h"

// Unpacks `archivePath` into `destination` with `key` (an empty key reads a plain cabinet).
// Members keep their relative paths, dates and read-only attribute; a member whose name would
// land outside the destination is refused and logged. Returns 1 when the whole archive was
// read, 0 otherwise; callers ignore it.
int ExtractArchive(const char* archivePath, const char* destination, const char* key);

// The first offset that is scrambled.
constexpr uint32_t kFirstScrambledOffset = 60;
// Keys of this length or longer are not taken.
constexpr std::size_t kMaxArchiveKeyLength = 5000;

// Scrambles or unscrambles `count` bytes that lie at file offset `offset` of an archive (bytes
// before offset 60 are left alone; the signature is the reader's business).
void ScrambleArchiveBytes(uint8_t* bytes, std::size_t count, uint32_t offset, const char* key,
                          std::size_t keyLength);
void DescrambleArchiveBytes(uint8_t* bytes, std::size_t count, uint32_t offset, const char* key,
                            std::size_t keyLength);

// The extraction's file calls, and the set-up an extraction makes before it opens the archive
// (key and archive path), so that tests and tools can read an archive exactly as the
// decompressor does.
const CabinetFileCalls& ArchiveFileCalls();
void PrepareArchiveRead(const char* archivePath, const char* key);

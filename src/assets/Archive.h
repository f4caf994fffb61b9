#pragma once
// Unpacking the scrambled cabinet archives (.pbx) into directories.

// Unpacks `archivePath` into `destination` with `key` (an empty key reads a plain cabinet).
// Returns true when the whole archive was extracted; callers ignore it.
int ExtractArchive(const char* archivePath, const char* destination, const char* key);

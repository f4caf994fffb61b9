#pragma once
// A small reader for the INI files the game's settings live in. Section and key names match
// without regard to case, the first matching key counts, lines starting with ';' or '#' are
// comments, and a value may stand in double quotes.
#include <string>

// The value of `key` in `section`; false when the file, the section or the key is missing.
bool ReadIniString(const std::string& path, const char* section, const char* key,
                   std::string& value);
// The value's leading decimal number (0 when it starts with none, saturated to the int range);
// `defaultValue` when the file, the section or the key is missing.
int ReadIniInt(const std::string& path, const char* section, const char* key, int defaultValue);

// The settings file: the key the game reads, and keys and sections named by the input itself.
#include <string>

#include "FuzzSupport.h"
#include "assets/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzScope scope;
    FuzzWriteFile("Dada.ini", data, size);
    ReadIniInt("Dada.ini", "Dada", "D3D", 0);
    // The first line names a section and a key ("section=key") to look for.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string first = text.substr(0, text.find('\n'));
    const std::size_t equals = first.find('=');
    const std::string section = first.substr(0, equals);
    const std::string key = equals == std::string::npos ? "" : first.substr(equals + 1);
    std::string value;
    ReadIniString("Dada.ini", section.c_str(), key.c_str(), value);
    ReadIniInt("Dada.ini", section.c_str(), key.c_str(), -1);
    return 0;
}

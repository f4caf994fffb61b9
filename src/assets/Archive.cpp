#include "assets/Archive.h"

// Stand-in until the archive extraction lands.
int ExtractArchive(const char* archivePath, const char* destination, const char* key) {
    (void)archivePath;
    (void)destination;
    (void)key;
    return 0;
}

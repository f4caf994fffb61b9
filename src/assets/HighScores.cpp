#include "assets/HighScores.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "assets/SafeFile.h"
#include "core/GameLog.h"

HighScoreEntry HighScoreTable[10];

namespace {

constexpr int kEntries = 10;
using EntryTable = HighScoreEntry[kEntries];

// A name without a terminator inside its field ends at the field's end.
void TerminateName(HighScoreEntry& entry) { entry.name[sizeof entry.name - 1] = '\0'; }

// An entry as it is written: the bytes after the name and the reserved field are zeros.
HighScoreEntry MakeEntry(const char* name, int32_t score) {
    HighScoreEntry entry;
    std::memset(&entry, 0, sizeof entry);
    const std::size_t length = strnlen(name, sizeof entry.name - 1);
    std::memcpy(entry.name, name, length);
    entry.score = score;
    return entry;
}

void MakeDefaultTable(EntryTable& entries, const char* name) {
    for (int i = 0; i < kEntries; ++i) entries[i] = MakeEntry(name, 10000 - 1000 * i);
}

bool WriteTable(const char* path, const EntryTable& entries) {
    EntryTable clean;
    for (int i = 0; i < kEntries; ++i) clean[i] = MakeEntry(entries[i].name, entries[i].score);
    return WriteFileSafely(path, clean, sizeof clean);
}

enum class TableRead { Read, Missing, Unreadable };

// Reads up to ten entries; `complete` counts the whole ones.
TableRead ReadTable(const char* path, EntryTable& entries, int& complete) {
    complete = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return errno == ENOENT ? TableRead::Missing : TableRead::Unreadable;
    std::memset(entries, 0, sizeof entries);
    while (complete < kEntries && std::fread(&entries[complete], 1, sizeof(HighScoreEntry),
                                             file) == sizeof(HighScoreEntry)) {
        TerminateName(entries[complete]);
        ++complete;
    }
    std::fclose(file);
    return TableRead::Read;
}

// One pass of the loader: the number of reads made, counting the one that met the end of the
// file, or -1 when the file cannot be opened.
int LoadOnce(const char* path, HighScoreEntry* table) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    int reads = 0;
    while (reads < kEntries) {
        // A last, short record is kept as far as it was read.
        const std::size_t got = std::fread(&table[reads], 1, sizeof(HighScoreEntry), file);
        if (got > 0) TerminateName(table[reads]);
        ++reads;
        if (got < sizeof(HighScoreEntry)) break;
    }
    std::fclose(file);
    return reads;
}

}  // namespace

int LoadHighScores(const char* path, HighScoreEntry* table) {
    const int reads = LoadOnce(path, table);
    if (reads < 0) {
        // No file yet: the rank search and the insertion count it as the default table, so
        // that is the table the player sees; nothing is written until a score enters.
        if (errno == ENOENT) {
            EntryTable defaults;
            MakeDefaultTable(defaults, "DEFAULT");
            std::memcpy(table, defaults, sizeof defaults);
        }
        return reads;
    }
    // Five reads: four complete entries and the read that met the end.
    if (reads >= 5) return reads;

    GameLog << "Could not load the proper highscores file. Creating the default file..\n";
    WriteDefaultHighScores(path, "DEFAULT");
    const int again = LoadOnce(path, table);
    if (again >= 5) return again;
    // The default file could not be written; show the default table all the same rather than
    // the remains of the short file, and do not try again and again.
    EntryTable defaults;
    MakeDefaultTable(defaults, "DEFAULT");
    std::memcpy(table, defaults, sizeof defaults);
    return again;
}

void WriteDefaultHighScores(const char* path, const char* name) {
    EntryTable entries;
    MakeDefaultTable(entries, name);
    WriteTable(path, entries);
}

int HighScoreRank(const char* path, int score) {
    EntryTable entries;
    int complete = 0;
    switch (ReadTable(path, entries, complete)) {
        case TableRead::Missing:
            // No file yet: rank against the default table, which the insertion then writes.
            MakeDefaultTable(entries, "DEFAULT");
            complete = kEntries;
            break;
        case TableRead::Unreadable:
            return -1;
        case TableRead::Read:
            break;
    }
    // Only whole entries count; a score equal to a stored one ranks below it.
    for (int i = 0; i < complete; ++i) {
        if (score > entries[i].score) return i;
    }
    return -1;
}

int InsertHighScore(const char* path, int rank, int score, const char* name) {
    if (rank < 0 || rank >= kEntries) return -1;
    EntryTable entries;
    int complete = 0;
    switch (ReadTable(path, entries, complete)) {
        case TableRead::Missing:
            MakeDefaultTable(entries, "DEFAULT");
            complete = kEntries;
            break;
        case TableRead::Unreadable:
            return -1;
        case TableRead::Read:
            break;
    }
    // The rank search only ever places a score among the whole entries.
    if (rank > complete) return -1;
    if (complete < kEntries) {
        // A file the loader took (four to nine whole entries) would otherwise refuse every new
        // score while the page told the player it was stored: it is written whole again, the
        // places it lacked left empty.
        GameLog << path << " held " << complete
                << " whole entries; it is written again with ten.\n";
        for (int i = complete; i < kEntries; ++i) entries[i] = MakeEntry("", 0);
    }

    for (int i = kEntries - 2; i >= rank; --i) entries[i + 1] = entries[i];
    entries[rank] = MakeEntry(name, score);
    return WriteTable(path, entries) ? 1 : -1;
}

/*
 * Writes the log through a C stdio file opened in "w" mode, so each Open truncates any earlier
 * log. Every operator prints its piece only while the file is open and returns the stream, so
 * pieces chain in one statement.
 */
#include "core/GameLog.h"

GameLogStream GameLog;

bool GameLogStream::Open(const char* path) {
    // Closing any file already open first lets Open be called again without leaking the earlier
    // handle.
    Close();
    file_ = std::fopen(path, "w");
    // Line buffering hands each finished line to the file at its newline rather than when a
    // 4096-byte buffer fills.
    if (file_) std::setvbuf(file_, nullptr, _IOLBF, 4096);
    return file_ != nullptr;
}

void GameLogStream::Close() {
    if (file_) std::fclose(file_);
    // Reset so IsOpen turns false and later writes are dropped; a second Close does nothing.
    file_ = nullptr;
}

GameLogStream& GameLogStream::operator<<(const char* text) {
    // A null text is skipped rather than handed to fputs.
    if (file_ && text) std::fputs(text, file_);
    return *this;
}

GameLogStream& GameLogStream::operator<<(int value) {
    if (file_) std::fprintf(file_, "%d", value);
    return *this;
}

GameLogStream& GameLogStream::operator<<(long value) {
    if (file_) std::fprintf(file_, "%ld", value);
    return *this;
}

GameLogStream& GameLogStream::operator<<(long long value) {
    if (file_) std::fprintf(file_, "%lld", value);
    return *this;
}

GameLogStream& GameLogStream::operator<<(unsigned value) {
    if (file_) std::fprintf(file_, "%u", value);
    return *this;
}

GameLogStream& GameLogStream::operator<<(unsigned long value) {
    if (file_) std::fprintf(file_, "%lu", value);
    return *this;
}

GameLogStream& GameLogStream::operator<<(unsigned long long value) {
    if (file_) std::fprintf(file_, "%llu", value);
    return *this;
}

GameLogStream& GameLogStream::operator<<(double value) {
    if (file_) std::fprintf(file_, "%g", value);
    return *this;
}

#pragma once
// The game's text log: messages are streamed as pieces (text, numbers), integers in plain
// decimal and reals in the general format with six significant digits. Writes made while the
// log is closed are dropped.
#include <cstdint>
#include <cstdio>
#include <string>

class GameLogStream {
public:
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    GameLogStream& operator<<(const char* text);
    GameLogStream& operator<<(const std::string& text) { return *this << text.c_str(); }
    GameLogStream& operator<<(int value);
    GameLogStream& operator<<(long value);
    GameLogStream& operator<<(long long value);
    GameLogStream& operator<<(unsigned value);
    GameLogStream& operator<<(unsigned long value);
    GameLogStream& operator<<(unsigned long long value);
    GameLogStream& operator<<(double value);

private:
    std::FILE* file_ = nullptr;
};

extern GameLogStream GameLog;

// The log file in the working directory.
constexpr const char* kGameLogPath = "log_engine.txt";

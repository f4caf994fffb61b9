#pragma once
// Helpers for the asset and platform tests: image files of every kind the loader reads,
// cabinets written byte by byte (for member names no packer would write), the packer itself,
// and a tiny tracker song that SDL_mixer accepts.
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/GameLog.h"
#include "state/Shell.h"

std::vector<uint32_t> SolidPixels(int w, int h, uint32_t argb);

// Image files from ARGB pixels (row by row).
bool WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& argb);
bool WriteJpeg(const std::string& path, int w, int h, const std::vector<uint32_t>& argb);
bool WriteBmp(const std::string& path, int w, int h, const std::vector<uint32_t>& argb);

enum class DdsKind { Argb32, Rgb24, Rgb565, Dxt1, Dxt3, Dxt5 };
std::string DdsBytes(DdsKind kind, int w, int h, const std::vector<uint32_t>& argb);

struct CabMember {
    std::string name;  // as stored, "\" separated
    std::string data;
    uint16_t date = (2019 - 1980) << 9 | 3 << 5 | 4;  // 4 March 2019
    uint16_t time = 5 << 11 | 6 << 5 | 4;             // 05:06:08
    uint16_t attributes = 0x20;
};
// A cabinet with one uncompressed folder holding `members`.
std::string StoredCabinet(const std::vector<CabMember>& members);
// The .pbx form of a cabinet: the signature replaced and the bytes from 60 on scrambled.
std::string ScrambledArchive(std::string cabinet, const char* key);

// Runs the packer with `args`; its exit code, or -1 when the tests were built without it.
int RunPbxpack(const std::vector<std::string>& args);

// A one-pattern S3M song with one silent sample.
std::string MinimalModule();

// A game test whose GameLog is open, for tests that check the log lines.
class LoggedGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameLog.Open(kGameLogPath);
    }
    void TearDown() override {
        GameLog.Close();
        GameTest::TearDown();
    }
    // The log since the last look; later lines go to a new file.
    std::string Log() {
        GameLog.Close();
        const std::string text = ReadFile(logFile_);
        logFile_ = "log_engine_" + std::to_string(++logCount_) + ".txt";
        GameLog.Open(logFile_.c_str());
        return text;
    }

private:
    std::string logFile_ = kGameLogPath;
    int logCount_ = 0;
};

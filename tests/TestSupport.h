#pragma once
// Shared fixtures for the tests: a headless backend behind `Sys`, fresh game globals,
// temporary directories, level files built in code, and runs of the real game binary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GamePaths.h"
#include "platform/HeadlessPlatform.h"
#include "state/Records.h"

// Puts every game global back to its program-start value (as far as the tests rely on it)
// and runs the new-game reset and the hit-box set-up like start-up does.
void ResetGlobalsForTest();

// A temporary directory, removed with everything in it when the object goes.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// A fixture with a headless backend installed as `Sys`, fresh globals, and a game directory
// of its own as the working directory (BaseDirectory points at it).
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<HeadlessPlatform> headless;
    std::unique_ptr<TempDir> gameDir;

private:
    std::string previousDir_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool PathExists(const std::string& path);
void MakeDirs(const std::string& path);

// Builders for level files.
LevelObject MakePlatform(double x, double y, int width, int height, int texId = 500);
EnemyObject MakeEnemy(double x, double y, int width, int height, int texId = 50);
CollectableObject MakeItem(double x, double y, int texId = 3000);
// A level file: each record behind its tag.
class LevelFileBuilder {
public:
    LevelFileBuilder& Add(const LevelObject& o);
    LevelFileBuilder& Add(const EnemyObject& o);
    LevelFileBuilder& AddParallax(const ParallaxObject& o);
    LevelFileBuilder& AddCovering(const CoveringObject& o);
    LevelFileBuilder& Add(const CollectableObject& o);
    LevelFileBuilder& AddRaw(int32_t tag, const void* bytes, std::size_t size);
    const std::string& Bytes() const { return bytes_; }
    void Write(const std::string& path) const { WriteFile(path, bytes_); }

private:
    std::string bytes_;
};

// Puts a texture of w x h pixels, all of colour `argb`, into slot `id` of the texture table and
// records its size like the texture store does. Returns it.
PlatformTexture* MakeTexture(int id, int w, int h, uint32_t argb = 0xFFFFFFFFu);
// Opaque hero sheets (ids 2-12, 20-24) so that pixel tests with the hero find pixels.
void MakeHeroSheets();

// A directory the headless game can start in: the music and sound files it loads (empty
// stand-ins unless the built content is there) and an empty data/Levels.
void MakeGameDir(const std::string& dir);

// A directory that runs the built game: links to the built archives, music and sounds, and
// copies of the built level files and default high scores, so that runs in parallel do not
// share what the game writes.
void MakeGameDirFromBuild(const std::string& dir);
// True when the build made the game's content (pictures, sounds, music, levels).
bool BuiltContentPresent();

struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
    std::string dump;    // the --dump-state JSON, when asked for
};
// Runs the game binary in `workDir` with `args`; adds --headless and, when `dumpState` is
// set, --dump-state.
GameRun RunGame(const std::string& workDir, const std::vector<std::string>& args, bool dumpState = true);

// Reads a number field of a flat JSON object; NaN when missing.
double JsonNumber(const std::string& json, const std::string& key);

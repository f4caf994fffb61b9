/*
 * Backs the shared test fixtures. GameTest::SetUp makes a temporary game directory, enters it,
 * installs a headless platform as Sys and resets the game globals; TearDown undoes these steps in
 * reverse, so each test starts from the same point. The Make* builders return zeroed records with
 * just enough fields set for a visible, solid or active object. LevelFileBuilder appends each
 * record behind its int32 tag. MakeGameDir and MakeGameDirFromBuild prepare directories for
 * in-process and out-of-process runs, and RunGame launches the built binary through the shell,
 * capturing its output and optional state dump.
 */
#include "TestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/Profiles.h"
#include "assets/TextureStore.h"
#include "core/Audio.h"
#include "core/GamePaths.h"
#include "level/LevelFile.h"
#include "shell/GameMain.h"
#include "shell/Menus.h"
#include "shell/Options.h"
#include "state/Hero.h"
#include "state/Input.h"
#include "state/State.h"

namespace fs = std::filesystem;

void ResetGlobalsForTest() {
    GameOptions = GameOptionSet();
    ResetAllState();
    // What the loaders filled: no profiles, no save point, no pictures, no sounds.
    ProfileCount = 0;
    std::memset(ProfileTable, 0, sizeof ProfileTable);
    std::memset(&SavePointSnapshot, 0, sizeof SavePointSnapshot);
    // Textures are released through the platform before the table is emptied, so they are freed
    // rather than dropped. The release is skipped when no platform is installed.
    if (Sys) ReleaseAllTextures();
    EmptyTextureTable();
    for (TextureInfo& info : TextureInfoTable) info = TextureInfo();
    ScreenImages = ScreenImageSet();
    for (PlatformSample*& s : SoundSamples) s = nullptr;
    CurrentSong = nullptr;
    // The new-game reset and hit-box set-up run last, after options and loaded data are cleared,
    // as at start-up.
    ResetGame();
    SetHeroHitBoxes();
}

void GameTest::SetUp() {
    char cwd[4096];
    // The directory is saved before anything changes it so TearDown can return there; if getcwd
    // fails, /tmp is used.
    previousDir_ = getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
    gameDir = std::make_unique<TempDir>();
    MakeGameDir(gameDir->path);
    // FAIL returns from SetUp at once, so after a failed chdir no platform is installed and no
    // globals are reset.
    if (chdir(gameDir->path.c_str()) != 0) FAIL() << "cannot enter " << gameDir->path;
    BaseDirectory = gameDir->path + "/";
    headless = std::make_unique<HeadlessPlatform>();
    Sys = headless.get();
    Sys->CreateDevice(false);
    // Globals are reset only after Sys exists, so the texture release inside can go through it.
    ResetGlobalsForTest();
}

void GameTest::TearDown() {
    // Game reset and texture release happen while Sys still points at the headless platform, which
    // is destroyed only after Sys is cleared.
    ResetGame();
    ReleaseAllTextures();
    // A song a level load left behind would leak once the next test resets the globals.
    if (CurrentSong) Sys->FreeSong(CurrentSong);
    CurrentSong = nullptr;
    Sys = nullptr;
    headless.reset();
    // ADD_FAILURE does not return, so the temporary directory is still removed after a failed
    // chdir.
    if (chdir(previousDir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previousDir_;
    gameDir.reset();
}

TempDir::TempDir() {
    char pattern[] = "/tmp/smtest-XXXXXX";
    // mkdtemp replaces the six X's with a unique suffix and creates the directory; on failure path
    // falls back to /tmp, which the destructor then leaves alone.
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ec;
    // Errors land in ec and are ignored, so a failed removal never throws from the destructor.
    if (path != "/tmp") fs::remove_all(path, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Parent directories are created first, so a nested path such as src/deep/er/bottom.bin needs
    // one call; existing files are truncated.
    MakeDirs(fs::path(path).parent_path().string());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened streams nothing, giving an empty string.
    s << in.rdbuf();
    return s.str();
}

bool PathExists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a symlink counts as existing even when its target is
    // missing.
    return lstat(path.c_str(), &st) == 0;
}

void MakeDirs(const std::string& path) {
    // A bare file name has an empty parent path, which WriteFile passes here.
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(path, ec);
}

LevelObject MakePlatform(double x, double y, int width, int height, int texId) {
    LevelObject o;
    // Fields not set below stay zero. The platform is one frame covering width x height from the
    // sheet's top-left, on layer 4, visible and solid.
    std::memset(&o, 0, sizeof o);
    o.TexId = texId;
    o.frameRect = {0, 0, width, height};
    o.x = x;
    o.y = y;
    o.frameCount = 1;
    o.framesPerRow = 1;
    o.layer = 4;
    o.visible = 1;
    o.solid = 1;
    return o;
}

EnemyObject MakeEnemy(double x, double y, int width, int height, int texId) {
    EnemyObject e;
    std::memset(&e, 0, sizeof e);
    e.TexId = texId;
    e.frameRect = {0, 0, width, height};
    e.x = x;
    e.y = y;
    // Ten frames five to a row fit the 250-wide enemy test sheet of 50 x 50 cells. groundIndex and
    // bobPhase are set to -1 rather than left at zero.
    e.frameCount = 10;
    e.framesPerRow = 5;
    e.frameStep = 0.3f;
    e.animated = 1;
    e.visible = 1;
    e.active = 1;
    e.emerged = 1;
    e.facing = 1;
    e.health = 60;
    e.damage = 10;
    e.groundIndex = -1;
    e.bobPhase = -1;
    return e;
}

CollectableObject MakeItem(double x, double y, int texId) {
    CollectableObject c;
    std::memset(&c, 0, sizeof c);
    c.TexId = texId;
    c.frameRect = {0, 0, 50, 50};
    c.x = x;
    c.y = y;
    // Taken row by row with ten to a row, frame 80 would be row 8. With 50 x 50 cells that is (0,
    // 400), inside the 500 x 500 item sheet.
    c.startFrame = 80;
    c.frameCount = 10;
    c.framesPerRow = 10;
    c.frameStep = 0.2f;
    c.animated = 1;
    c.present = 1;
    c.visible = 1;
    c.score = 10;
    return c;
}

LevelFileBuilder& LevelFileBuilder::AddRaw(int32_t tag, const void* bytes, std::size_t size) {
    // Each record is its tag's four bytes in host order followed by the raw struct bytes, padding
    // included. There is no count or length field between records.
    bytes_.append(reinterpret_cast<const char*>(&tag), sizeof tag);
    bytes_.append(static_cast<const char*>(bytes), size);
    return *this;
}
LevelFileBuilder& LevelFileBuilder::Add(const LevelObject& o) { return AddRaw(TagLevelObject, &o, sizeof o); }
LevelFileBuilder& LevelFileBuilder::Add(const EnemyObject& o) { return AddRaw(TagEnemyObject, &o, sizeof o); }
LevelFileBuilder& LevelFileBuilder::AddParallax(const ParallaxObject& o) {
    return AddRaw(TagParallaxObject, &o, sizeof o);
}
LevelFileBuilder& LevelFileBuilder::AddCovering(const CoveringObject& o) {
    return AddRaw(TagCoveringObject, &o, sizeof o);
}
LevelFileBuilder& LevelFileBuilder::Add(const CollectableObject& o) {
    return AddRaw(TagCollectableObject, &o, sizeof o);
}

PlatformTexture* MakeTexture(int id, int w, int h, uint32_t argb) {
    Image image;
    image.width = w;
    image.height = h;
    image.argb.assign(static_cast<std::size_t>(w) * h, argb);
    // A texture already in the slot is released, so a test can remake a slot.
    if (TextureTable[id]) Sys->ReleaseTexture(TextureTable[id]);
    PlatformTexture mask;
    mask.width = w;
    mask.height = h;
    // The solid mask is built before the image is moved into CreateTexture. If creation returns
    // null, the mask is dropped.
    BuildSolidMask(mask, image);
    TextureTable[id] = Sys->CreateTexture(std::move(image), "test texture " + std::to_string(id));
    if (TextureTable[id]) TextureTable[id]->solid = std::move(mask.solid);
    TextureInfoTable[id].width = static_cast<uint32_t>(w);
    TextureInfoTable[id].height = static_cast<uint32_t>(h);
    return TextureTable[id];
}

void MakeHeroSheets() {
    // Sheet 8 is 300 x 480 and the other ids from 2 to 12 are 300 x 320.
    for (int id = 2; id <= 12; ++id) MakeTexture(id, 300, id == 8 ? 480 : 320);
    for (int id = 20; id <= 24; ++id) MakeTexture(id, 300, 160);
}

void MakeGameDir(const std::string& dir) {
    const std::string built = SM_GAME_DIR;
    MakeDirs(dir + "/data/Levels");
    MakeDirs(dir + "/data/music");
    MakeDirs(dir + "/data/sounds");
    MakeDirs(dir + "/data/textures");
    // Copies the built file when it exists and otherwise writes an empty one, so the menu song and
    // songs 1 to 15 always have a file. Copy errors are caught in ec.
    auto place = [&](const std::string& rel) {
        const std::string from = built + "/" + rel;
        std::error_code ec;
        if (PathExists(from)) {
            fs::copy_file(from, dir + "/" + rel, fs::copy_options::overwrite_existing, ec);
        } else {
            WriteFile(dir + "/" + rel, "");
        }
    };
    place("data/music/music_menu.s3m");
    for (int level = 1; level <= 15; ++level) place("data/music/music" + std::to_string(level) + ".s3m");
}

bool BuiltContentPresent() {
    const std::string built = SM_GAME_DIR;
    // Both the picture archive and the menu song must exist.
    return PathExists(built + "/data/stockdata/images.pbx") &&
           PathExists(built + "/data/music/music_menu.s3m");
}

void MakeGameDirFromBuild(const std::string& dir) {
    const std::string built = SM_GAME_DIR;
    MakeDirs(dir + "/data/Levels");
    MakeDirs(dir + "/data/textures");
    std::error_code ec;
    // Shared content is linked rather than copied; link errors are ignored through ec.
    for (const char* shared : {"data/stockdata", "data/music", "data/sounds", "intro.mpg"}) {
        if (PathExists(built + "/" + shared)) fs::create_symlink(built + "/" + shared, dir + "/" + shared, ec);
    }
    if (PathExists(built + "/data/Levels")) {
        for (const auto& entry : fs::directory_iterator(built + "/data/Levels", ec)) {
            const std::string name = entry.path().filename().string();
            // This is a prefix test: only names starting with "level" are copied, so each run
            // writes its own level files.
            if (name.rfind("level", 0) == 0) {
                fs::copy_file(entry.path(), dir + "/data/Levels/" + name, fs::copy_options::overwrite_existing, ec);
            }
        }
    }
    if (PathExists(built + "/data/hiscores.dat")) {
        fs::copy_file(built + "/data/hiscores.dat", dir + "/data/hiscores.dat", ec);
    }
}

GameRun RunGame(const std::string& workDir, const std::vector<std::string>& args, bool dumpState) {
    GameRun run;
    const std::string dumpPath = workDir + "/state.json";
    const std::string outPath = workDir + "/output.txt";
    // The old dump is removed first, so a run that writes none leaves run.dump empty instead of
    // stale.
    std::remove(dumpPath.c_str());
    std::string command = "cd '" + workDir + "' && '" SM_GAME_BINARY "' --headless";
    if (dumpState) command += " --dump-state '" + dumpPath + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >'" + outPath + "' 2>&1";
    const int status = std::system(command.c_str());
    // A run ended by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadFile(outPath);
    if (dumpState) run.dump = ReadFile(dumpPath);
    return run;
}

double JsonNumber(const std::string& json, const std::string& key) {
    // The key must be followed by a colon and exactly one space. The first match anywhere in the
    // text wins, and strtod gives 0 for a value that is not a number.
    const std::string needle = "\"" + key + "\": ";
    const std::size_t at = json.find(needle);
    if (at == std::string::npos) return std::nan("");
    return std::strtod(json.c_str() + at + needle.size(), nullptr);
}

#include "assets/TextureStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "assets/Archive.h"
#include "assets/ArchiveKey.h"
#include "core/Errors.h"
#include "core/GameLog.h"
#include "core/GamePaths.h"
#include "platform/ImageDecode.h"
#include "state/Records.h"
#include "state/Shell.h"

PlatformTexture* TextureTable[kTextureSlots];
TextureInfo TextureInfoTable[kTextureSlots];
ScreenImageSet ScreenImages;

const char* const LevelThemeNames[16] = {
    "",       "forest", "forest", "forest", "forest", "forest", "castle", "castle",
    "castle", "castle", "castle", "ice",    "ice",    "ice",    "ice",    "ice",
};

namespace {

constexpr int kFirstLevelTexture = 50;
constexpr int kEssentialCount = 50;

const char* ThemeOf(int level) { return level >= 0 && level < 16 ? LevelThemeNames[level] : ""; }

void ReleaseSlot(PlatformTexture*& slot) {
    if (slot) Sys->ReleaseTexture(slot);
    slot = nullptr;
}

void ReleaseTableSlot(int id) {
    ReleaseSlot(TextureTable[id]);
    TextureInfoTable[id].width = 0;
    TextureInfoTable[id].height = 0;
}

// The message boxes of the loaders hold at most 127 characters.
void ShowDidNotLoad(const std::string& path) {
    char message[128];
    std::snprintf(message, sizeof message, "Did not load %s", path.c_str());
    ShowError(message);
}

// Decoding leaves megabytes of freed pixels in the allocator (on the worker's own arena too);
// they go back to the system once the pictures are encoded.
void GiveBackDecodingMemory() { malloc_trim(0); }

// A named screen image: released, then loaded from its path as it stands.
bool LoadNamed(PlatformTexture*& slot, const char* path, const char* failure) {
    ReleaseSlot(slot);
    if (CreateTextureFromFile(path, &slot, nullptr) < 0) {
        ShowError(failure);
        return false;
    }
    return true;
}

void ReleaseLevelRange(bool log) {
    for (int id = kFirstLevelTexture; id < kTextureSlots; ++id) {
        if (!TextureTable[id]) continue;
        if (log) GameLog << "Releasing texture : " << id << ".\n";
        ReleaseTableSlot(id);
    }
}

// Removes the directory `name` (relative to `parent`) with everything in it. Entries are
// examined without following symbolic links, so a link is removed itself and what it points
// to is never touched.
bool DeleteTreeAt(int parent, const char* name, const std::string& shownPath) {
    GameLog << "Deleting directory : " << shownPath << "\n";
    const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    bool ok = true;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            ok = errno == 0;
            break;
        }
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        struct stat st;
        if (fstatat(fd, entryName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            if (!DeleteTreeAt(fd, entryName.c_str(), shownPath + "\\" + entryName)) {
                ok = false;
                break;
            }
        } else if (unlinkat(fd, entryName.c_str(), 0) != 0) {
            ok = false;
            break;
        }
    }
    closedir(dir);
    return ok && unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

}  // namespace

PlatformTexture* TextureById(int id) {
    if (id < 0 || id >= kTextureSlots) return nullptr;
    return TextureTable[id];
}

namespace {

// A picture decoded from its file, not yet handed to the device.
struct DecodedPicture {
    bool ok = false;
    Image image;
    ImageSource source;
    std::vector<uint64_t> solid;  // the collision mask of a table texture
};

DecodedPicture DecodePicture(const std::string& path, bool tableTexture) {
    DecodedPicture out;
    if (!DecodeImageFile(FileSystemPath(path), out.image, &out.source)) return out;
    // Only the table's textures take part in the pixel collision test; they keep its mask.
    if (tableTexture) {
        PlatformTexture mask;
        mask.width = out.image.width;
        mask.height = out.image.height;
        BuildSolidMask(mask, out.image);
        out.solid = std::move(mask.solid);
    }
    out.ok = true;
    return out;
}

int InstallPicture(DecodedPicture&& picture, const std::string& path, PlatformTexture** slot,
                   TextureInfo* description) {
    if (!picture.ok) return -1;
    const ImageSource source = picture.source;
    PlatformTexture* texture = Sys->CreateTexture(std::move(picture.image), path);
    if (!texture) return -2;
    texture->solid = std::move(picture.solid);
    *slot = texture;
    if (description) {
        description->width = source.width;
        description->height = source.height;
        description->depth = source.depth;
        description->mipLevels = source.mipLevels;
        description->format = source.format;
    }
    return 0;
}

}  // namespace

int CreateTextureFromFile(const std::string& path, PlatformTexture** slot,
                          TextureInfo* description) {
    if (!slot) return -1;
    return InstallPicture(DecodePicture(path, description != nullptr), path, slot, description);
}

void LoadTexture(int id, const std::string& path) {
    if (id < 0 || id >= kTextureSlots) return;
    std::string full = path;
    PrefixBaseDirectory(full);
    ReleaseTableSlot(id);
    if (CreateTextureFromFile(full, &TextureTable[id], &TextureInfoTable[id]) < 0) {
        ShowDidNotLoad(full);
    }
}

namespace {

// The pictures the title screen does not show are decoded on a worker thread while it plays,
// so that the first frame comes at once; a page that needs them waits for the rest. Every
// file is still looked for at start-up, in the order and with the messages of a full load.
struct PictureJob {
    enum Kind { Named, Optional, Table } kind;
    PlatformTexture** slot;
    int tableId;
    std::string path;     // as the loader names it
    const char* failure;  // the message of a named picture that fails
    DecodedPicture decoded;
};

// Never destroyed: a game ending through exit() must not tear them down under the worker.
std::vector<PictureJob>& g_jobs = *new std::vector<PictureJob>();
std::thread* g_decoder = nullptr;
std::atomic<std::size_t> g_jobsDecoded{0};
std::size_t g_jobsInstalled = 0;

// The full-screen pictures shown now and then, and where each one's file is.
std::vector<std::pair<PlatformTexture**, std::string>>& g_oneOffPaths =
    *new std::vector<std::pair<PlatformTexture**, std::string>>();

void InstallJobPicture(PictureJob& job) {
    if (job.kind == PictureJob::Table) {
        ReleaseTableSlot(job.tableId);
        if (InstallPicture(std::move(job.decoded), job.path, &TextureTable[job.tableId],
                           &TextureInfoTable[job.tableId]) < 0) {
            ShowDidNotLoad(job.path);
        }
        return;
    }
    ReleaseSlot(*job.slot);
    if (InstallPicture(std::move(job.decoded), job.path, job.slot, nullptr) < 0) {
        if (job.kind == PictureJob::Named) {
            ShowError(job.failure);
        } else {
            ShowDidNotLoad(job.path);
        }
    }
}

void InstallJob(PictureJob& job) {
    InstallJobPicture(job);
    job.decoded = DecodedPicture();  // its pixels live in the texture now
}

void DecodeJobs() {
    for (PictureJob& job : g_jobs) {
        job.decoded = DecodePicture(job.path, job.kind == PictureJob::Table);
        g_jobsDecoded.fetch_add(1, std::memory_order_release);
    }
}

// The queue is decoded on a worker in the window, at once headless, where a run must not
// depend on threads.
void StartDecoding() {
    if (g_jobs.empty()) return;
    if (Sys->IsHeadless()) {
        DecodeJobs();
        InstallDecodedScreenImages();
    } else {
        g_decoder = new std::thread(DecodeJobs);
    }
}

// The pictures only the menus draw, and where they were loaded from: they are given back
// while a level is played and decoded again when a menu page comes back.
struct MenuPicture {
    PlatformTexture** slot;
    std::string path;
};
std::vector<MenuPicture>& g_menuPictures = *new std::vector<MenuPicture>();
bool g_menuPicturesOut = false;

bool IsMenuPicture(PlatformTexture** slot) {
    const ScreenImageSet& s = ScreenImages;
    for (PlatformTexture* const* menu :
         {&s.mainMenu, &s.profileScreen, &s.credits, &s.helpMenu, &s.highScores,
          &s.newHighScore, &s.levelChoice, &s.optionsPage, &s.optionsParts}) {
        if (slot == menu) return true;
    }
    return slot >= s.splash && slot < s.splash + 4;
}

void NoteMenuPicture(PlatformTexture** slot, const std::string& path) {
    if (IsMenuPicture(slot)) g_menuPictures.push_back({slot, path});
}

// The level whose textures fill the table's level range; 0 when it is empty.
int g_texturesLevel = 0;

}  // namespace

void InstallDecodedScreenImages() {
    const std::size_t decoded = g_jobsDecoded.load(std::memory_order_acquire);
    while (g_jobsInstalled < decoded && g_jobsInstalled < g_jobs.size()) {
        InstallJob(g_jobs[g_jobsInstalled++]);
    }
}

PlatformTexture* OneOffPicture(PlatformTexture*& slot) {
    if (slot) return slot;
    for (auto it = g_oneOffPaths.begin(); it != g_oneOffPaths.end(); ++it) {
        if (it->first != &slot) continue;
        if (CreateTextureFromFile(it->second, &slot, nullptr) < 0) {
            // Said once; the page goes on without it.
            ShowDidNotLoad(it->second);
            g_oneOffPaths.erase(it);
        }
        break;
    }
    return slot;
}

void ReleaseOneOffPictures() {
    for (const auto& entry : g_oneOffPaths) ReleaseSlot(*entry.first);
}

void FinishScreenImages() {
    // Each picture is handed over as soon as it is decoded, so that never more than a few
    // wait in memory twice, as pixels and as a texture.
    while (g_decoder && g_jobsDecoded.load(std::memory_order_acquire) < g_jobs.size()) {
        InstallDecodedScreenImages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (g_decoder) {
        g_decoder->join();
        delete g_decoder;
        g_decoder = nullptr;
    }
    InstallDecodedScreenImages();
    if (!g_jobs.empty()) GiveBackDecodingMemory();
    g_jobs.clear();
    g_jobsDecoded = 0;
    g_jobsInstalled = 0;
}

void ReleaseMenuPictures() {
    if (g_menuPicturesOut) return;
    FinishScreenImages();
    for (const MenuPicture& picture : g_menuPictures) ReleaseSlot(*picture.slot);
    g_menuPicturesOut = true;
    GiveBackDecodingMemory();
}

bool RestoreMenuPictures() {
    if (!g_menuPicturesOut) return false;
    g_menuPicturesOut = false;
    FinishScreenImages();
    // The files were looked for at start-up; one gone since is said and left out.
    for (const MenuPicture& picture : g_menuPictures) {
        g_jobs.push_back({PictureJob::Optional, picture.slot, 0, picture.path, nullptr, {}});
    }
    StartDecoding();
    return true;
}

int LevelTexturesLoaded() { return g_texturesLevel; }

void LoadScreenImages() {
    FinishScreenImages();
    g_menuPictures.clear();
    g_menuPicturesOut = false;
    ScreenImageSet& s = ScreenImages;
    const bool german = GermanImages != 0;
    // What the title screen draws is loaded at once; the rest joins the queue.
    auto title = [&s](PlatformTexture** slot) {
        return slot == &s.font || slot == &s.items || slot == &s.splash[0];
    };
    auto named = [&](PlatformTexture** slot, const char* path, const char* failure) {
        if (title(slot)) {
            if (!LoadNamed(*slot, path, failure)) return false;
            NoteMenuPicture(slot, path);
            return true;
        }
        if (!FileExists(path)) {
            ReleaseSlot(*slot);
            ShowError(failure);
            return false;
        }
        NoteMenuPicture(slot, path);
        g_jobs.push_back({PictureJob::Named, slot, 0, path, failure, {}});
        return true;
    };
    struct Named {
        PlatformTexture** slot;
        const char* path;
        const char* failure;
    };
    const Named singles[] = {
        {&s.font, "data/images/font.vmg", "Could not Load data/images/font.vmg"},
        {&s.items, "data/images/items.vmg", "Could not Load data/images/items.vmg"},
        {&s.itemsAnim, "data/images/items_anim.vmg", "Could not Load data/images/items_anim.vmg"},
        {&s.gameOver, "data/images/gameover.vmg", "Could not Load data/images/gameover.vmg"},
        {&s.levelComplete, "data/images/levelcomplete.vmg",
         "Could not Load data/images/levelcomplete.vmg"},
        {&s.gameComplete, "data/images/gamecomplete.vmg",
         "Could not Load data/images/gamecomplete.vmg"},
        {&s.mainMenu, german ? "data/images/mainmenu_ger.vmg" : "data/images/mainmenu_eng.vmg",
         "Could not Load data/images/mainmenu_lang.vmg"},
        {&s.profileScreen, "data/images/profilescreen.vmg",
         "Could not Load data/images/profilescreen.vmg"},
        {&s.credits, "data/images/credits.vmg", "Could not Load data/images/credits.vmg"},
        {&s.helpMenu, "data/images/helpmenu.vmg", "Could not Load data/images/helpmenu.vmg"},
        {&s.highScores, "data/images/highscores.vmg", "Could not Load data/images/highscores.vmg"},
        {&s.newHighScore, "data/images/newhighscore.vmg",
         "Could not Load data/images/newhighscore.vmg"},
        {&s.invincible, "data/images/invincible.vmg", "Could not Load data/images/invincible.vmg"},
        {&s.screenAnims1, "data/images/screenanims.vmg",
         "Could not Load data/images/screenanims.vmg"},
        {&s.screenAnims2, "data/images/screenanims2.vmg",
         "Could not Load data/images/screenanims2.vmg"},
        {&s.levelChoice, "data/images/levelchoose.vmg",
         "Could not Load data/images/levelchoose.vmg"},
    };
    // Whatever happens below, the queue is decoded. The title's later pictures go first.
    struct DecodeOnReturn {
        ~DecodeOnReturn() {
            std::stable_partition(g_jobs.begin(), g_jobs.end(), [](const PictureJob& job) {
                return job.slot >= ScreenImages.splash && job.slot < ScreenImages.splash + 4;
            });
            StartDecoding();
        }
    } decodeOnReturn;

    for (const Named& n : singles) {
        if (!named(n.slot, n.path, n.failure)) return;
    }

    char path[64];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(path, sizeof path, "data/images/splash%02d.vmg", i);
        if (!FileExists(path)) continue;
        GameLog << "Loading splash : " << i << " from file " << path << "...\n";
        if (!named(&s.splash[i], path, "Could not Load data/images/splashxx.vmg")) return;
    }

    if (!named(&s.background,
               german ? "data/images/backgnd_sger.vmg" : "data/images/backgnd_eng.vmg",
               "Could not Load data/images/backgnd_lang.vmg")) {
        return;
    }

    for (int id = 0; id < kEssentialCount; ++id) {
        std::snprintf(path, sizeof path, "data/textures/texessentials/tex%05d.vmg", id);
        if (!FileExists(path)) continue;
        GameLog << "Loading essential : " << id << " from file " << path << "...\n";
        std::string full = path;
        PrefixBaseDirectory(full);
        g_jobs.push_back({PictureJob::Table, nullptr, id, full, nullptr, {}});
    }

    // The story, the end and the postcards are decoded when shown (OneOffPicture).
    g_oneOffPaths.clear();
    auto optional = [](PlatformTexture** slot, const char* relative) {
        ReleaseSlot(*slot);
        if (!FileExists(relative)) return;
        std::string full = relative;
        PrefixBaseDirectory(full);
        g_oneOffPaths.push_back({slot, full});
    };
    for (int i = 0; i < 2; ++i) {
        std::snprintf(path, sizeof path, "data/textures/texessentials/storyline%02d.vmg", i);
        optional(&s.storyLine[i], path);
    }
    for (int i = 0; i < 2; ++i) {
        std::snprintf(path, sizeof path, "data/textures/texessentials/storyend%02d.vmg", i);
        optional(&s.storyEnd[i], path);
    }
    for (int i = 0; i < 10; ++i) {
        std::snprintf(path, sizeof path, "data/textures/texessentials/offer%02d.vmg", i);
        optional(&s.offer[i], path);
    }
    auto queued = [](PlatformTexture** slot, const char* relative) {
        if (!FileExists(relative)) return;
        std::string full = relative;
        PrefixBaseDirectory(full);
        NoteMenuPicture(slot, full);
        g_jobs.push_back({PictureJob::Optional, slot, 0, full, nullptr, {}});
    };
    queued(&s.optionsPage, german ? "data/images/options_ger.vmg" : "data/images/options_eng.vmg");
    queued(&s.optionsParts, "data/images/optionparts.vmg");
}

int LoadLoadingScreen(int level) {
    char path[64];
    std::snprintf(path, sizeof path, "data\\textures\\loadtex\\level%d%s.vmg", level,
                  GermanImages ? "g" : "e");
    GameLog << "Loading a loading screen from file : " << path << "\n";
    ReleaseSlot(ScreenImages.loadingScreen);
    if (CreateTextureFromFile(path, &ScreenImages.loadingScreen, nullptr) < 0) {
        ShowError("Could not Load Loading Screen");
        return -1;
    }
    return 0;
}

std::string LevelTexturePath(int level, int id) {
    std::string out = std::string("data\\textures\\") + ThemeOf(level);
    if (id >= 3000) {
        out += "\\collectable\\";
    } else if (id >= 2800) {
        out += "\\parallax\\";
    } else if (id >= 500) {
        out += "\\levelobject\\";
    } else if (id >= kFirstLevelTexture) {
        out += "\\enemy\\";
    } else {
        out += "\\";
    }
    if (id < kFirstLevelTexture) {
        out += id == 1 ? "bg.vmg" : "enemyweapon.vmg";
    } else {
        char name[32];
        std::snprintf(name, sizeof name, "tex%05d.vmg", id);
        out += name;
    }
    return out;
}

int LoadLevelTextures(int level) {
    GameLog << "Releasing all textures now....\n";
    ReleaseLevelRange(true);
    GameLog << "Done.\n";

    GameLog << "Unraring the texture directory corresponding to the level...\n";
    const std::string theme = ThemeOf(level);
    std::string archive = "data/stockdata/" + theme + ".pbx";
    std::string destination = "data/textures/" + theme;
    PrefixBaseDirectory(archive);
    PrefixBaseDirectory(destination);
    ExtractArchive(archive.c_str(), destination.c_str(), kArchiveKey);

    static bool needed[kTextureSlots];
    std::fill(std::begin(needed), std::end(needed), false);
    auto flag = [](int32_t id) {
        if (id >= kFirstLevelTexture && id < kTextureSlots) needed[id] = true;
    };
    for (int i = 0; i < std::min(LevelObjectCount, kMaxLevelObjects); ++i) {
        flag(LevelObjects[i].TexId);
        // A crumbling ledge changes to its crumble sheet when it gives way; no other record
        // need name that sheet, so it is loaded with the ledge.
        if (LevelObjects[i].crumbles) flag(LevelObjects[i].crumbleTexId);
    }
    for (int i = 0; i < std::min(EnemyObjectCount, kMaxEnemyObjects); ++i) {
        flag(EnemyObjects[i].TexId);
        // Enemy sheet 400 faces left; its partner 401 faces right.
        if (EnemyObjects[i].TexId == 400) flag(401);
    }
    for (int i = 0; i < std::min(ParallaxObjectCount, kMaxParallaxObjects); ++i) {
        flag(ParallaxObjects[i].TexId);
    }
    for (int i = 0; i < std::min(CoveringObjectCount, kMaxCoveringObjects); ++i) {
        flag(CoveringObjects[i].TexId);
    }
    for (int i = 0; i < std::min(CollectableObjectCount, kMaxCollectableObjects); ++i) {
        flag(CollectableObjects[i].TexId);
    }

    int count = 0;
    for (int id = kFirstLevelTexture; id < kTextureSlots; ++id) {
        if (!needed[id]) continue;
        const std::string path = LevelTexturePath(level, id);
        GameLog << "Loading texture " << id << " from file : " << path << "...\n";
        LoadTexture(id, path);
        ++count;
    }
    LoadTexture(1, LevelTexturePath(level, 1));
    LoadTexture(27, LevelTexturePath(level, 27));
    GameLog << "Loaded " << count << " textures.\n";

    int total = 0;
    for (PlatformTexture* t : TextureTable) {
        if (t) ++total;
    }
    GameLog << "Now have a total loaded texture count : " << total << ".\n";
    g_texturesLevel = level;
    GiveBackDecodingMemory();
    return 0;
}

void ReleaseLevelTextures() {
    ReleaseLevelRange(false);
    g_texturesLevel = 0;
    GiveBackDecodingMemory();
}

void ReleaseAllTextures() {
    FinishScreenImages();
    for (int id = 0; id < kTextureSlots; ++id) ReleaseTableSlot(id);
    for (PlatformTexture** slot : ScreenImageSlots()) ReleaseSlot(*slot);
    g_texturesLevel = 0;
}

std::vector<PlatformTexture**> ScreenImageSlots() {
    ScreenImageSet& s = ScreenImages;
    std::vector<PlatformTexture**> slots = {
        &s.font, &s.items, &s.itemsAnim, &s.gameOver, &s.levelComplete, &s.gameComplete,
        &s.mainMenu, &s.profileScreen, &s.credits, &s.helpMenu, &s.highScores, &s.newHighScore,
        &s.invincible, &s.screenAnims1, &s.screenAnims2, &s.levelChoice, &s.background,
        &s.loadingScreen, &s.optionsPage, &s.optionsParts,
    };
    for (PlatformTexture*& t : s.splash) slots.push_back(&t);
    for (PlatformTexture*& t : s.storyLine) slots.push_back(&t);
    for (PlatformTexture*& t : s.storyEnd) slots.push_back(&t);
    for (PlatformTexture*& t : s.offer) slots.push_back(&t);
    return slots;
}

void EmptyTextureTable() {
    for (PlatformTexture*& slot : TextureTable) slot = nullptr;
}

bool DeleteDirectoryTree(const std::string& path) {
    const std::string fsPath = FileSystemPath(path);
    struct stat st;
    if (lstat(fsPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // A link standing in for the directory goes; its target stays untouched.
        GameLog << "Deleting directory : " << path << "\n";
        return unlink(fsPath.c_str()) == 0;
    }
    return DeleteTreeAt(AT_FDCWD, fsPath.c_str(), path);
}

#include "assets/TextureStore.h"

#include <cstdio>

PlatformTexture* TextureTable[kTextureSlots];
TextureInfo TextureInfoTable[kTextureSlots];
ScreenImageSet ScreenImages;
std::string BaseDirectory;

const char* const LevelThemeNames[16] = {
    "",       "forest", "forest", "forest", "forest", "forest", "castle", "castle",
    "castle", "castle", "castle", "ice",    "ice",    "ice",    "ice",    "ice",
};

PlatformTexture* TextureById(int id) {
    if (id < 0 || id >= kTextureSlots) return nullptr;
    return TextureTable[id];
}

void PrefixBaseDirectory(std::string& path) { path = BaseDirectory + path; }

bool FileExists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Stand-ins until the texture store lands.
int CreateTextureFromFile(const std::string& path, PlatformTexture** slot, TextureInfo* description) {
    (void)path;
    (void)slot;
    (void)description;
    return -1;
}

void LoadTexture(int id, const std::string& path) {
    (void)id;
    (void)path;
}

void LoadScreenImages() {}

int LoadLoadingScreen(int level) {
    (void)level;
    return -1;
}

std::string LevelTexturePath(int id) {
    (void)id;
    return std::string();
}

int LoadLevelTextures(int level) {
    (void)level;
    return 0;
}

void ReleaseLevelTextures() {}

void ReleaseAllTextures() {
    for (int id = 0; id < kTextureSlots; ++id) {
        if (TextureTable[id]) Sys->ReleaseTexture(TextureTable[id]);
        TextureTable[id] = nullptr;
        TextureInfoTable[id].width = 0;
        TextureInfoTable[id].height = 0;
    }
    for (PlatformTexture** slot : ScreenImageSlots()) {
        if (*slot) Sys->ReleaseTexture(*slot);
        *slot = nullptr;
    }
}

std::vector<PlatformTexture**> ScreenImageSlots() {
    ScreenImageSet& s = ScreenImages;
    std::vector<PlatformTexture**> slots = {
        &s.font, &s.items, &s.itemsAnim, &s.gameOver, &s.levelComplete, &s.gameComplete,
        &s.mainMenu, &s.profileScreen, &s.credits, &s.helpMenu, &s.highScores, &s.newHighScore,
        &s.invincible, &s.screenAnims1, &s.screenAnims2, &s.levelChoice, &s.background,
        &s.loadingScreen,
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
    (void)path;
    return false;
}

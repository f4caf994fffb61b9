#pragma once
// Every image the game draws: the texture table addressed by id, and the named screen images.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GamePaths.h"
#include "core/Numbers.h"
#include "platform/Platform.h"

struct TextureInfo {
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    uint32_t mipLevels;
    uint32_t format;
};

extern PlatformTexture* TextureTable[kTextureSlots];
extern TextureInfo TextureInfoTable[kTextureSlots];

// The named picture slots outside the table.
struct ScreenImageSet {
    PlatformTexture* font = nullptr;
    PlatformTexture* items = nullptr;
    PlatformTexture* itemsAnim = nullptr;
    PlatformTexture* gameOver = nullptr;
    PlatformTexture* levelComplete = nullptr;
    PlatformTexture* gameComplete = nullptr;
    PlatformTexture* mainMenu = nullptr;
    PlatformTexture* profileScreen = nullptr;
    PlatformTexture* credits = nullptr;
    PlatformTexture* helpMenu = nullptr;
    PlatformTexture* highScores = nullptr;
    PlatformTexture* newHighScore = nullptr;
    PlatformTexture* invincible = nullptr;
    PlatformTexture* screenAnims1 = nullptr;
    PlatformTexture* screenAnims2 = nullptr;
    PlatformTexture* levelChoice = nullptr;
    PlatformTexture* splash[4] = {};
    PlatformTexture* background = nullptr;
    PlatformTexture* storyLine[2] = {};
    PlatformTexture* storyEnd[2] = {};
    PlatformTexture* offer[10] = {};
    PlatformTexture* loadingScreen = nullptr;
    // The options page (English or German) and the sheet of its sliders and highlights.
    PlatformTexture* optionsPage = nullptr;
    PlatformTexture* optionsParts = nullptr;
};
extern ScreenImageSet ScreenImages;
// Every slot of ScreenImages, for releasing them all.
std::vector<PlatformTexture**> ScreenImageSlots();

extern const char* const LevelThemeNames[16];

// The texture of an id, or null when the id is out of range or the slot is empty.
PlatformTexture* TextureById(int id);

// Loads an image file into `*slot` (released first by the caller). Negative on failure. A
// texture of the table (`description` given) keeps the mask of its opaque pixels.
int CreateTextureFromFile(const std::string& path, PlatformTexture** slot,
                          TextureInfo* description);
void LoadTexture(int id, const std::string& path);
// Loads the screen images and the essential textures. In the window only what the title
// screen shows is ready on return; the rest is decoded on a worker meanwhile.
void LoadScreenImages();
// Hands the pictures the worker has decoded so far to the device; cheap, once a frame.
void InstallDecodedScreenImages();
// Waits for the worker and hands over the rest: every screen image is loaded after it.
void FinishScreenImages();
// The story, the end and the postcard pictures take 2 MB each and are seldom shown: a slot of
// theirs is filled when first drawn and emptied again when its page is left.
PlatformTexture* OneOffPicture(PlatformTexture*& slot);
void ReleaseOneOffPictures();
// The pictures only the menus draw (the title, the main menu, the level map, high scores,
// help, credits, options and the profile page) take 20 MB and are never drawn in play: they
// are given back while a level is loaded, and RestoreMenuPictures decodes them again (on the
// worker in the window; ready after FinishScreenImages). True when they had been given back.
void ReleaseMenuPictures();
bool RestoreMenuPictures();
// The level whose textures are in the table; 0 after ReleaseLevelTextures.
int LevelTexturesLoaded();
int LoadLoadingScreen(int level);
// Where texture `id` of `level`'s theme lies once the theme's archive is unpacked.
std::string LevelTexturePath(int level, int id);
int LoadLevelTextures(int level);
void ReleaseLevelTextures();
// Releases and empties every table slot (0-9999) and every screen image.
void ReleaseAllTextures();
void EmptyTextureTable();
bool DeleteDirectoryTree(const std::string& path);

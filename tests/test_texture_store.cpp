// The texture store: paths by id, the level texture set, screen images and their early stop,
// the image decoder's formats and refusals, and the removal of unpacked directories.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "AssetTestSupport.h"
#include "TestSupport.h"
#include "assets/Archive.h"
#include "assets/ArchiveKey.h"
#include "assets/TextureStore.h"
#include "core/GameLog.h"
#include "core/GamePaths.h"
#include "level/Collision.h"
#include "platform/ImageDecode.h"
#include "state/Records.h"
#include "state/Shell.h"

namespace {

class TextureStoreTest : public LoggedGameTest {
protected:
    // Writes PNG data under any extension, including .vmg; the decoder is expected to recognise
    // the content, not the name.
    static void Picture(const std::string& path, int w = 8, int h = 8,
                        uint32_t argb = 0xFF336699u) {
        ASSERT_TRUE(WritePng(path, w, h, SolidPixels(w, h, argb))) << path;
    }
    // Every named screen image, both languages.
    static void ScreenImageFiles() {
        // These are the names LoadScreenImages needs, both English and German variants.
        for (const char* name :
             {"font", "items", "items_anim", "gameover", "levelcomplete", "gamecomplete",
              "mainmenu_eng", "mainmenu_ger", "profilescreen", "credits", "helpmenu", "highscores",
              "newhighscore", "invincible", "screenanims", "screenanims2", "levelchoose",
              "backgnd_eng", "backgnd_sger"}) {
            Picture(std::string("data/images/") + name + ".vmg");
        }
    }
    // The headless backend's recorded message boxes, each with the "Error: " prefix.
    std::vector<std::string> Boxes() const { return headless->MessageBoxes(); }
};

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// Ids map to folders by range: 1 is bg, 27 to 49 share enemyweapon, then 50 to 499 enemy, 500 to
// 2799 levelobject, 2800 to 2999 parallax, and 3000 to 9999 collectable. Ids are zero-padded to
// five digits.
TEST_F(TextureStoreTest, LevelTexturePathFollowsTheIdRanges) {
    const struct {
        int level;
        int id;
        const char* path;
    } cases[] = {
        {3, 1, "data\\textures\\forest\\bg.vmg"},
        {3, 27, "data\\textures\\forest\\enemyweapon.vmg"},
        {3, 49, "data\\textures\\forest\\enemyweapon.vmg"},
        {3, 50, "data\\textures\\forest\\enemy\\tex00050.vmg"},
        {3, 499, "data\\textures\\forest\\enemy\\tex00499.vmg"},
        {3, 500, "data\\textures\\forest\\levelobject\\tex00500.vmg"},
        {3, 2799, "data\\textures\\forest\\levelobject\\tex02799.vmg"},
        {3, 2800, "data\\textures\\forest\\parallax\\tex02800.vmg"},
        {3, 3000, "data\\textures\\forest\\collectable\\tex03000.vmg"},
        {3, 9999, "data\\textures\\forest\\collectable\\tex09999.vmg"},
        {6, 2999, "data\\textures\\castle\\parallax\\tex02999.vmg"},
        {15, 1, "data\\textures\\ice\\bg.vmg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelTexturePath(c.level, c.id), c.path) << "level " << c.level << " id " << c.id;
    }
}

TEST_F(TextureStoreTest, LevelTexturesAreTheOnesTheRecordsName) {
    const std::string theme = "data/textures/forest/";
    Picture(theme + "bg.vmg", 800, 600);
    Picture(theme + "enemyweapon.vmg", 250, 200);
    Picture(theme + "enemy/tex00400.vmg", 300, 100);
    Picture(theme + "enemy/tex00401.vmg", 300, 101);
    Picture(theme + "levelobject/tex00500.vmg", 64, 32);
    Picture(theme + "levelobject/tex00777.vmg", 250, 50);
    Picture(theme + "parallax/tex02800.vmg");
    Picture(theme + "collectable/tex03000.vmg", 500, 500);
    // Id 12 is below the level range, so it is kept across the level load; id 60 is not named by
    // any record, so it is released.
    PlatformTexture* essential = MakeTexture(12, 10, 10);
    MakeTexture(60, 10, 10);  // left over from the last level

    LevelObject ledge = MakePlatform(0, 0, 64, 32, 500);
    // A crumbling ledge also names its crumble texture, 777, which is loaded alongside its own
    // 500.
    ledge.crumbles = 1;
    ledge.crumbleTexId = 777;
    LevelObjects[0] = ledge;
    LevelObjects[1] = MakePlatform(0, 0, 10, 10, 12);
    // Id 10000 lies beyond the last range and is skipped without a load or a message box.
    LevelObjects[2] = MakePlatform(0, 0, 10, 10, 10000);  // out of range: ignored
    LevelObjectCount = 3;
    EnemyObjects[0] = MakeEnemy(0, 0, 60, 50, 400);
    EnemyObjectCount = 1;
    ParallaxObjects[0].TexId = 2800;
    ParallaxObjectCount = 1;
    // Parallax and covering objects share 2800; the expected log shows it loaded once.
    CoveringObjects[0].TexId = 2800;
    CoveringObjectCount = 1;
    CollectableObjects[0] = MakeItem(0, 0, 3000);
    CollectableObjectCount = 1;
    CurrentLevel = 2;

    EXPECT_EQ(LoadLevelTextures(2), 0);
    // Enemy texture 401 is loaded as well, though the enemy names only 400, as the expected log
    // shows.
    for (int id : {1, 27, 400, 401, 500, 777, 2800, 3000}) {
        EXPECT_NE(TextureTable[id], nullptr) << id;
    }
    EXPECT_EQ(TextureTable[12], essential);
    EXPECT_EQ(TextureTable[60], nullptr);
    EXPECT_EQ(TextureInfoTable[401].width, 300u);
    EXPECT_EQ(TextureInfoTable[401].height, 101u);
    EXPECT_EQ(TextureInfoTable[1].width, 800u);
    EXPECT_TRUE(Boxes().empty());

    const std::string log = Log();
    const char* lines[] = {
        "Releasing all textures now....\n",
        "Releasing texture : 60.\n",
        "Done.\n",
        "Unraring the texture directory corresponding to the level...\n",
        "Loading texture 400 from file : data\\textures\\forest\\enemy\\tex00400.vmg...\n",
        "Loading texture 401 from file : data\\textures\\forest\\enemy\\tex00401.vmg...\n",
        "Loading texture 500 from file : data\\textures\\forest\\levelobject\\tex00500.vmg...\n",
        "Loading texture 777 from file : data\\textures\\forest\\levelobject\\tex00777.vmg...\n",
        "Loading texture 2800 from file : data\\textures\\forest\\parallax\\tex02800.vmg...\n",
        "Loading texture 3000 from file : data\\textures\\forest\\collectable\\tex03000.vmg...\n",
        "Loaded 6 textures.\n",
        "Now have a total loaded texture count : 9.\n",
    };
    // Each line is searched from the previous match, so the lines must appear in this order.
    std::size_t at = 0;
    for (const char* line : lines) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "in\n" << log;
        at = found;
    }
    // Essential 12 is not reloaded, and bg (1) is not logged as a "Loading texture" line.
    EXPECT_FALSE(Contains(log, "Loading texture 12 "));
    EXPECT_FALSE(Contains(log, "Loading texture 1 "));
}

TEST_F(TextureStoreTest, ALevelWithoutRecordsStillReloadsBackgroundAndWeapon) {
    // The theme comes from its archive on every level load.
    std::string bg, weapon;
    Picture("pictures/bg.vmg", 20, 10);
    Picture("pictures/weapon.vmg", 25, 20);
    const std::vector<CabMember> members = {{"bg.vmg", ReadFile("pictures/bg.vmg")},
                                            {"enemyweapon.vmg", ReadFile("pictures/weapon.vmg")}};
    // Level 11 uses the ice theme. Its scrambled archive is unpacked into data/textures/ice/
    // before the textures load.
    WriteFile("data/stockdata/ice.pbx", ScrambledArchive(StoredCabinet(members), kArchiveKey));
    CurrentLevel = 11;
    EXPECT_EQ(LoadLevelTextures(11), 0);
    EXPECT_TRUE(PathExists("data/textures/ice/bg.vmg"));
    ASSERT_NE(TextureTable[1], nullptr);
    // The stored name is the backslash path prefixed with BaseDirectory.
    EXPECT_EQ(TextureTable[1]->name, BaseDirectory + "data\\textures\\ice\\bg.vmg");
    EXPECT_EQ(TextureInfoTable[27].width, 25u);
    const std::string log = Log();
    EXPECT_TRUE(Contains(log, "Loaded 0 textures.\n"));
    // No records means no logged loads, but bg and weapon still bring the total to 2.
    EXPECT_TRUE(Contains(log, "Now have a total loaded texture count : 2.\n"));
}

TEST_F(TextureStoreTest, ScreenImagesFollowTheLanguage) {
    ScreenImageFiles();
    Picture("data/textures/loadtex/level11e.vmg");
    Picture("data/textures/loadtex/level11g.vmg");
    const struct {
        int german;
        const char* menu;
        const char* background;
        const char* loading;
    } cases[] = {
        {0, "data/images/mainmenu_eng.vmg", "data/images/backgnd_eng.vmg",
         "data\\textures\\loadtex\\level11e.vmg"},
        {1, "data/images/mainmenu_ger.vmg", "data/images/backgnd_sger.vmg",
         "data\\textures\\loadtex\\level11g.vmg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.german);
        // GermanImages chooses between the _eng and _ger menu, the backgnd_eng and backgnd_sger
        // background, and the e or g loading screen.
        GermanImages = c.german;
        LoadScreenImages();
        ASSERT_NE(ScreenImages.mainMenu, nullptr);
        // Screen image names use forward slashes with no BaseDirectory, while the loading screen
        // keeps the backslash form.
        EXPECT_EQ(ScreenImages.mainMenu->name, c.menu);
        ASSERT_NE(ScreenImages.background, nullptr);
        EXPECT_EQ(ScreenImages.background->name, c.background);
        EXPECT_EQ(LoadLoadingScreen(11), 0);
        ASSERT_NE(ScreenImages.loadingScreen, nullptr);
        EXPECT_EQ(ScreenImages.loadingScreen->name, c.loading);
        EXPECT_TRUE(Contains(
            Log(), std::string("Loading a loading screen from file : ") + c.loading + "\n"));
    }
    EXPECT_TRUE(Boxes().empty());
    // Level 12 has no loading screen file: the call returns -1, leaves the slot null, and shows
    // one message box.
    EXPECT_EQ(LoadLoadingScreen(12), -1);
    EXPECT_EQ(ScreenImages.loadingScreen, nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error: Could not Load Loading Screen"});
}

TEST_F(TextureStoreTest, MissingSplashIsSkippedAndLaterOnesLoad) {
    ScreenImageFiles();
    // splash02 is missing, while splash03 after it exists.
    for (int i : {0, 1, 3}) Picture("data/images/splash0" + std::to_string(i) + ".vmg");
    LoadScreenImages();
    EXPECT_NE(ScreenImages.splash[0], nullptr);
    EXPECT_NE(ScreenImages.splash[1], nullptr);
    // A missing splash is skipped silently, with no box and no log line, and later splashes still
    // load.
    EXPECT_EQ(ScreenImages.splash[2], nullptr);
    EXPECT_NE(ScreenImages.splash[3], nullptr);
    EXPECT_NE(ScreenImages.background, nullptr);
    EXPECT_TRUE(Boxes().empty());
    const std::string log = Log();
    EXPECT_TRUE(Contains(log, "Loading splash : 3 from file data/images/splash03.vmg...\n"));
    EXPECT_FALSE(Contains(log, "Loading splash : 2"));
}

TEST_F(TextureStoreTest, AFailedNamedImageEndsTheRun) {
    ScreenImageFiles();
    // The loss of items makes LoadScreenImages stop. The font before it is loaded; items_anim,
    // background and the essentials after it are not.
    std::remove("data/images/items.vmg");
    Picture("data/textures/texessentials/tex00000.vmg");
    LoadScreenImages();
    EXPECT_NE(ScreenImages.font, nullptr);
    EXPECT_EQ(ScreenImages.items, nullptr);
    EXPECT_EQ(ScreenImages.itemsAnim, nullptr);
    EXPECT_EQ(ScreenImages.background, nullptr);
    EXPECT_EQ(TextureTable[0], nullptr);
    // Only the failing image gets a box; nothing after it is attempted.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error: Could not Load data/images/items.vmg"});
}

TEST_F(TextureStoreTest, EssentialsAndOptionalPicturesGoOnAfterFailures) {
    ScreenImageFiles();
    Picture("data/textures/texessentials/tex00000.vmg");
    // A broken essential gets a box, but the ones after it still load.
    WriteFile("data/textures/texessentials/tex00005.vmg", "not a picture");
    Picture("data/textures/texessentials/tex00006.vmg");
    Picture("data/textures/texessentials/tex00049.vmg", 30, 40);
    Picture("data/textures/texessentials/storyline00.vmg");
    WriteFile("data/textures/texessentials/offer03.vmg", "broken");
    Picture("data/textures/texessentials/offer04.vmg");
    LoadScreenImages();
    EXPECT_NE(TextureTable[0], nullptr);
    EXPECT_EQ(TextureTable[5], nullptr);
    EXPECT_NE(TextureTable[6], nullptr);
    ASSERT_NE(TextureTable[49], nullptr);
    EXPECT_EQ(TextureTable[49]->name, BaseDirectory + "data/textures/texessentials/tex00049.vmg");
    EXPECT_EQ(TextureInfoTable[49].height, 40u);
    // The story and the postcards wait until they are shown, and go again after.
    for (PlatformTexture* picture : ScreenImages.offer) EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(ScreenImages.storyLine[0], nullptr);
    ASSERT_NE(OneOffPicture(ScreenImages.storyLine[0]), nullptr);
    EXPECT_EQ(ScreenImages.storyLine[0]->name,
              BaseDirectory + "data/textures/texessentials/storyline00.vmg");
    // storyline01 does not exist; that gives null without a message box, since the expected boxes
    // list none for it.
    EXPECT_EQ(OneOffPicture(ScreenImages.storyLine[1]), nullptr);
    EXPECT_EQ(OneOffPicture(ScreenImages.offer[3]), nullptr);
    // The second request for the broken offer03 returns null again without a second box.
    EXPECT_EQ(OneOffPicture(ScreenImages.offer[3]), nullptr);  // said once
    EXPECT_NE(OneOffPicture(ScreenImages.offer[4]), nullptr);
    // Releasing empties the slots, and the next request loads the picture again.
    ReleaseOneOffPictures();
    EXPECT_EQ(ScreenImages.storyLine[0], nullptr);
    EXPECT_EQ(ScreenImages.offer[4], nullptr);
    EXPECT_NE(OneOffPicture(ScreenImages.offer[4]), nullptr);
    // The message boxes hold 127 characters at most.
    auto cut = [](std::string s) { return s.substr(0, 127); };
    const std::vector<std::string> expected = {
        "Error: " +
            cut("Did not load " + BaseDirectory + "data/textures/texessentials/tex00005.vmg"),
        "Error: " +
            cut("Did not load " + BaseDirectory + "data/textures/texessentials/offer03.vmg"),
    };
    EXPECT_EQ(Boxes(), expected);
    EXPECT_TRUE(Contains(
        Log(), "Loading essential : 49 from file data/textures/texessentials/tex00049.vmg...\n"));
}

TEST_F(TextureStoreTest, ColourKeyBecomesTransparentBlackAndTheSourceSizeIsKept) {
    std::vector<uint32_t> pixels = SolidPixels(5, 3, 0xFF102030u);
    // Only exactly opaque 0xFF00FF64 is the key; an alpha of 0xFE or a blue one step away is kept.
    pixels[1 * 5 + 1] = 0xFF00FF64u;  // the key
    pixels[1 * 5 + 2] = 0xFE00FF64u;  // the key's colour, not opaque: kept
    pixels[1 * 5 + 3] = 0xFF00FF65u;  // next to the key: kept
    ASSERT_TRUE(WritePng("key.vmg", 5, 3, pixels));
    Image image;
    ASSERT_TRUE(DecodeImageFile("key.vmg", image));
    // The key pixel becomes 0, transparent black.
    EXPECT_EQ(image.argb[1 * 5 + 1], 0u);
    EXPECT_EQ(image.argb[1 * 5 + 2], 0xFE00FF64u);
    EXPECT_EQ(image.argb[1 * 5 + 3], 0xFF00FF65u);
    EXPECT_EQ(image.argb[0], 0xFF102030u);

    LoadTexture(600, "key.vmg");
    ASSERT_NE(TextureTable[600], nullptr);
    EXPECT_EQ(TextureInfoTable[600].width, 5u);
    EXPECT_EQ(TextureInfoTable[600].height, 3u);
    // The keyed pixel is not solid for pixel collision; the opaque corner is.
    EXPECT_FALSE(TextureTable[600]->Solid(1, 1));
    EXPECT_TRUE(TextureTable[600]->Solid(0, 0));
    // Loading again empties the slot first; a failure leaves it empty with its size cleared.
    LoadTexture(600, "nothing.vmg");
    EXPECT_EQ(TextureTable[600], nullptr);
    EXPECT_EQ(TextureInfoTable[600].width, 0u);
}

TEST_F(TextureStoreTest, EveryDdsKindDecodes) {
    // Colours a 5-6-5 format holds exactly, so that the block formats give them back.
    std::vector<uint32_t> pixels(8 * 4);
    // The left four columns are red and the right four blue, both exact in 5-6-5, so the lossy
    // block formats give them back unchanged.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) pixels[y * 8 + x] = x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    }
    const struct {
        DdsKind kind;
        const char* name;
        uint32_t format;
    } kinds[] = {
        {DdsKind::Argb32, "A8R8G8B8", FormatA8R8G8B8}, {DdsKind::Rgb24, "R8G8B8", FormatR8G8B8},
        {DdsKind::Rgb565, "R5G6B5", FormatR5G6B5},     {DdsKind::Dxt1, "DXT1", FormatDxt1},
        {DdsKind::Dxt3, "DXT3", FormatDxt3},           {DdsKind::Dxt5, "DXT5", FormatDxt5},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string bytes = DdsBytes(k.kind, 8, 4, pixels);
        Image image;
        ImageSource source;
        ASSERT_TRUE(DecodeImageBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     image, &source));
        ASSERT_EQ(image.width, 8);
        ASSERT_EQ(image.height, 4);
        EXPECT_EQ(image.argb[0], 0xFFFF0000u);
        // Index 7 is the last pixel of row 0, in the blue half.
        EXPECT_EQ(image.argb[7], 0xFF0000FFu);
        EXPECT_EQ(source.format, k.format);
        // Sizes that are no multiple of the 4 x 4 block.
        const std::string odd = DdsBytes(k.kind, 6, 5, SolidPixels(6, 5, 0xFF00FF00u));
        ASSERT_TRUE(
            DecodeImageBytes(reinterpret_cast<const uint8_t*>(odd.data()), odd.size(), image));
        EXPECT_EQ(image.width, 6);
        EXPECT_EQ(image.height, 5);
        // For 6 x 5, the last pixel is index 29; partial blocks at the edges must still decode.
        EXPECT_EQ(image.argb[6 * 5 - 1], 0xFF00FF00u);
    }
    // The key applies to DDS pictures too.
    const std::string keyed = DdsBytes(DdsKind::Argb32, 2, 1, {0xFF00FF64u, 0x80FFFFFFu});
    Image image;
    ASSERT_TRUE(
        DecodeImageBytes(reinterpret_cast<const uint8_t*>(keyed.data()), keyed.size(), image));
    EXPECT_EQ(image.argb[0], 0u);
    EXPECT_EQ(image.argb[1], 0x80FFFFFFu);
}

TEST_F(TextureStoreTest, DamagedOrAbsurdImagesAreRefused) {
    const std::vector<uint32_t> pixels = SolidPixels(64, 64, 0xFF808080u);
    ASSERT_TRUE(WritePng("ok.png", 64, 64, pixels));
    ASSERT_TRUE(WriteJpeg("ok.jpg", 64, 64, pixels));
    ASSERT_TRUE(WriteBmp("ok.bmp", 64, 64, pixels));
    WriteFile("ok.dds", DdsBytes(DdsKind::Dxt1, 64, 64, pixels));
    for (const char* good : {"ok.png", "ok.jpg", "ok.bmp", "ok.dds"}) {
        Image image;
        EXPECT_TRUE(DecodeImageFile(good, image)) << good;
        EXPECT_EQ(image.width, 64) << good;
    }
    const std::string png = ReadFile("ok.png");
    const std::string jpeg = ReadFile("ok.jpg");
    const std::string bmp = ReadFile("ok.bmp");
    const std::string dds = ReadFile("ok.dds");
    // Overwrites bytes in a copy starting at `at`; the original file data is left untouched.
    auto patched = [](std::string s, std::size_t at, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) s[at++] = static_cast<char>(b);
        return s;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"png claiming 100000 pixels across", patched(png, 16, {0x00, 0x01, 0x86, 0xA0})},
        {"png cut short", png.substr(0, png.size() / 2)},
        {"jpeg cut short", jpeg.substr(0, jpeg.size() - 200)},
        {"jpeg header only", jpeg.substr(0, 40)},
        {"bmp cut short", bmp.substr(0, bmp.size() - 500)},
        {"bmp claiming 50000 pixels across", patched(bmp, 18, {0x50, 0xC3, 0x00, 0x00})},
        {"bmp of zero width", patched(bmp, 18, {0, 0, 0, 0})},
        {"dds blocks cut short", dds.substr(0, 128 + 100)},
        {"dds claiming 100000 rows", patched(dds, 12, {0xA0, 0x86, 0x01, 0x00})},
        {"dds of an unknown block kind", patched(dds, 84, {'D', 'X', 'T', '2'})},
        {"dds with a broken colour mask",
         patched(DdsBytes(DdsKind::Argb32, 4, 4, SolidPixels(4, 4, 0xFFFFFFFFu)), 92,
                 {0x0F, 0xF0, 0x0F, 0x00})},
        {"text", "just some words"},
        {"empty", ""},
    };
    // Each case uses its own id, starting at 700, so a slot left over from an earlier case cannot
    // hide a failure.
    int id = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("bad.vmg", c.bytes);
        Image image;
        EXPECT_FALSE(DecodeImageFile("bad.vmg", image));
        // A refused image leaves no partial pixels behind.
        EXPECT_TRUE(image.argb.empty());
        LoadTexture(id, "bad.vmg");
        EXPECT_EQ(TextureTable[id], nullptr);
        ASSERT_FALSE(Boxes().empty());
        // Each refusal adds one box, with the message cut to 127 characters.
        EXPECT_EQ(Boxes().back(),
                  "Error: " + ("Did not load " + BaseDirectory + "bad.vmg").substr(0, 127));
        ++id;
    }
}

TEST_F(TextureStoreTest, RectangleBeyondTheImageLogsTheMismatch) {
    Picture("wide.vmg", 128, 20, 0xFFFFFFFFu);
    LoadTexture(600, "wide.vmg");
    MakeTexture(601, 10, 10);
    const Rect beyond = {0, 0, 130, 20};
    const Rect small = {0, 0, 10, 10};
    // The 130-wide rectangle reaches past the 128-pixel texture. The overlap still reports a hit
    // and logs the mismatch instead of reading outside the image.
    EXPECT_NE(PixelOverlap(0, 0, beyond, 600, 5, 5, small, 601, 1), 0);
    EXPECT_TRUE(Contains(
        Log(), "Texture Id 600Mismatch, crash avoided, returning NON-PixelLevel data...\n"));
}

TEST_F(TextureStoreTest, DeleteDirectoryTreeRemovesLinksNotTheirTargets) {
    WriteFile("outside/precious.txt", "keep");
    WriteFile("tree/a.txt", "a");
    WriteFile("tree/sub/deeper/b.txt", "b");
    WriteFile("tree/sub/back\\slash.txt", "a name with a backslash");
    MakeDirs("tree/empty");
    // Links to a directory, to a file, and to nowhere are placed inside the tree; only the links
    // may go.
    ASSERT_EQ(symlink((BaseDirectory + "outside").c_str(), "tree/sub/dirlink"), 0);
    ASSERT_EQ(symlink((BaseDirectory + "outside/precious.txt").c_str(), "tree/filelink"), 0);
    ASSERT_EQ(symlink("/nonexistent/nowhere", "tree/dangling"), 0);

    EXPECT_TRUE(DeleteDirectoryTree("tree"));
    EXPECT_FALSE(PathExists("tree"));
    EXPECT_EQ(ReadFile("outside/precious.txt"), "keep");
    // A tree that no longer exists gives false.
    EXPECT_FALSE(DeleteDirectoryTree("tree"));

    // A link standing in for the directory itself goes; its target stays.
    ASSERT_EQ(symlink((BaseDirectory + "outside").c_str(), "linked"), 0);
    EXPECT_TRUE(DeleteDirectoryTree("linked"));
    EXPECT_FALSE(PathExists("linked"));
    EXPECT_EQ(ReadFile("outside/precious.txt"), "keep");

    // The game's own "\" paths.
    WriteFile("data/images/x/y.vmg", "y");
    // Backslash separators in the argument are accepted and reach the same directory as
    // data/images.
    EXPECT_TRUE(DeleteDirectoryTree("data\\images"));
    EXPECT_FALSE(PathExists("data/images"));
    const std::string log = Log();
    EXPECT_TRUE(Contains(log, "Deleting directory : tree\n"));
    // The log names each deleted directory in the game's backslash form.
    EXPECT_TRUE(Contains(log, "Deleting directory : tree\\sub\\deeper\n"));
    EXPECT_TRUE(Contains(log, "Deleting directory : data\\images\\x\n"));
}

}  // namespace

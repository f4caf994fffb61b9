// Where the game runs: a build's own directory, or the player's directory of an installed game.
#include <unistd.h>

#include <filesystem>

#include "TestSupport.h"
#include "assets/GameDirectory.h"

namespace {

namespace fs = std::filesystem;

// An installation under dir/prefix and a player's home under dir/home.
struct FakeInstall {
    TempDir dir;
    std::string prefix = dir / "prefix";
    std::string share = prefix + "/share/saltmariner";
    std::string exe = prefix + "/bin/saltmariner";
    FakeInstall() {
        WriteFile(exe, "#!/bin/sh\n");
        WriteFile(share + "/data/stockdata/images.pbx", "pbx");
        WriteFile(share + "/data/music/music1.s3m", "song");
        WriteFile(share + "/data/Levels/level1.dat", "level one");
        WriteFile(share + "/data/hiscores.dat", "defaults");
        WriteFile(share + "/intro.mpg", "movie");
    }
};

TEST(GameDirectory, AnInstalledGameRunsInThePlayersDirectory) {
    FakeInstall install;
    GameDirectoryChoice choice = ChooseGameDirectory(install.exe, "/", install.dir / "xdg", "/nohome");
    EXPECT_TRUE(choice.perUser);
    EXPECT_EQ(choice.directory, install.dir / "xdg/saltmariner");

    choice = ChooseGameDirectory(install.exe, "/", "", install.dir / "home");
    EXPECT_EQ(choice.directory, install.dir / "home/.local/share/saltmariner");

    // A relative XDG_DATA_HOME is not valid and falls back to the home directory.
    choice = ChooseGameDirectory(install.exe, "/", "relative", install.dir / "home");
    EXPECT_EQ(choice.directory, install.dir / "home/.local/share/saltmariner");
}

TEST(GameDirectory, ABuildRunsWhereItsContentIs) {
    TempDir build;
    WriteFile(build / "game/saltmariner", "");
    MakeDirs(build / "game/data");
    // Started elsewhere, it moves to its own directory.
    GameDirectoryChoice choice = ChooseGameDirectory(build / "game/saltmariner", "/", "", "");
    EXPECT_FALSE(choice.perUser);
    EXPECT_EQ(choice.directory, fs::weakly_canonical(build / "game").string());
    // Started in a directory with content (a test's game directory), it stays there.
    TempDir other;
    MakeDirs(other / "data");
    choice = ChooseGameDirectory(build / "game/saltmariner", other.path, "", "");
    EXPECT_TRUE(choice.directory.empty());
}

TEST(GameDirectory, LayOutLinksTheContentAndKeepsThePlayersFiles) {
    FakeInstall install;
    const std::string user = install.dir / "user";
    std::string error;
    ASSERT_TRUE(LayOutUserDirectory(install.share, user, error)) << error;
    EXPECT_EQ(ReadFile(user + "/data/Levels/level1.dat"), "level one");
    EXPECT_EQ(ReadFile(user + "/data/stockdata/images.pbx"), "pbx");
    EXPECT_EQ(ReadFile(user + "/intro.mpg"), "movie");
    EXPECT_TRUE(fs::is_directory(user + "/data/textures"));
    EXPECT_FALSE(fs::is_symlink(user + "/data/Levels"));
    EXPECT_FALSE(fs::is_symlink(user + "/data/hiscores.dat"));

    // The player's own files survive an upgrade that brings new content.
    WriteFile(user + "/data/hiscores.dat", "my scores");
    WriteFile(user + "/data/profiles.dat", "my profiles");
    WriteFile(user + "/data/Levels/savept.dat", "my save");
    WriteFile(install.share + "/data/Levels/level2.dat", "level two");
    ASSERT_TRUE(LayOutUserDirectory(install.share, user, error)) << error;
    EXPECT_EQ(ReadFile(user + "/data/hiscores.dat"), "my scores");
    EXPECT_EQ(ReadFile(user + "/data/profiles.dat"), "my profiles");
    EXPECT_EQ(ReadFile(user + "/data/Levels/savept.dat"), "my save");
    EXPECT_EQ(ReadFile(user + "/data/Levels/level2.dat"), "level two");

    // Removing the installation leaves the player's data in place.
    fs::remove_all(install.prefix);
    EXPECT_EQ(ReadFile(user + "/data/profiles.dat"), "my profiles");
}

}  // namespace

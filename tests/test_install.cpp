// The installed game: `cmake --install` into a prefix, played headless by a player whose data
// lives in their own directory, with nothing written under the prefix.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Every file below `root` with its size and modification time.
std::map<std::string, std::pair<uintmax_t, long>> Snapshot(const std::string& root) {
    std::map<std::string, std::pair<uintmax_t, long>> files;
    std::error_code ec;
    // The error_code overload leaves the loop empty instead of throwing when the root cannot be
    // opened, so a missing prefix snapshots as an empty map.
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        struct stat st;
        // lstat records a symbolic link by its own size and time rather than its target's; entries
        // that fail to stat are left out of the map.
        if (lstat(entry.path().c_str(), &st) != 0) continue;
        // The time is folded into one nanosecond count so a rewrite within the same second still
        // changes the value, e.g. 5 s and 7 ns give 5000000007.
        files[entry.path().string()] = {static_cast<uintmax_t>(st.st_size), st.st_mtim.tv_nsec + st.st_mtime * 1000000000L};
    }
    return files;
}

TEST(Install, ThePlayersDataLivesInTheirOwnDirectoryAndOutlivesTheInstallation) {
    if (!BuiltContentPresent()) GTEST_SKIP() << "the game's content was not built";
    TempDir dir;
    const std::string prefix = dir / "prefix";
    // The install output goes to install.txt so a failing exit status can print it in the
    // assertion message.
    const std::string install = "cmake --install '" SM_BINARY_DIR "' --prefix '" + prefix + "' >'" +
                                (dir / "install.txt") + "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadFile(dir / "install.txt");
    ASSERT_TRUE(PathExists(prefix + "/bin/saltmariner"));
    ASSERT_TRUE(PathExists(prefix + "/share/saltmariner/data/stockdata/images.pbx"));
    ASSERT_TRUE(PathExists(prefix + "/share/applications/saltmariner.desktop"));
    for (const char* size : {"48x48", "128x128", "256x256"}) {
        EXPECT_TRUE(PathExists(prefix + "/share/icons/hicolor/" + size + "/apps/saltmariner.png")) << size;
    }
    // Taken after installing and before playing, so any later difference can only come from the
    // game run.
    const auto before = Snapshot(prefix);

    // A player creates the profile ANNA and leaves through the exit item.
    WriteFile(dir / "play.txt",
              "545 click 20 20\n"
              "550 click 650 365\n"
              "555 tap A\n557 tap N\n559 tap N\n561 tap A\n"
              "565 click 650 365\n"
              "570 click 200 300\n"
              "575 click 650 315\n"
              "585 move 300 450\n590 click 300 450\n");
    const std::string home = dir / "home";
    MakeDirs(home);
    // HOME and XDG_DATA_HOME both point into the temporary directory, and the cd makes the
    // relative play.txt and state.json resolve there too.
    const std::string run = "cd '" + dir.path + "' && HOME='" + home + "' XDG_DATA_HOME='" +
                            (dir / "xdg") + "' '" + prefix + "/bin/saltmariner' --headless --input play.txt"
                            " --frames 2000 --dump-state state.json >'" + (dir / "run.txt") + "' 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << ReadFile(dir / "run.txt");
    // A final frame below the 2000-frame limit shows the run ended on its own before the limit.
    EXPECT_LT(JsonNumber(ReadFile(dir / "state.json"), "frame"), 2000) << "left through the exit item";

    // The player's directory sits under XDG_DATA_HOME, not under the prefix or HOME.
    const std::string own = dir / "xdg/saltmariner";
    const std::string profiles = ReadFile(own + "/data/profiles.dat");
    // The expected size is written as two blocks of 136 bytes.
    EXPECT_EQ(profiles.size(), 2u * 136u);
    EXPECT_NE(profiles.find("ANNA"), std::string::npos);
    EXPECT_TRUE(PathExists(own + "/log_engine.txt"));
    // Sizes and times of every file must match, so a rewrite that keeps a file's size still fails.
    EXPECT_EQ(Snapshot(prefix), before) << "the game wrote below the prefix";

    // Uninstalling leaves the player's data in place.
    fs::remove_all(prefix);
    EXPECT_EQ(ReadFile(own + "/data/profiles.dat"), profiles);
}

}  // namespace

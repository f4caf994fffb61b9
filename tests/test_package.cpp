// The Debian package: built from this build, unpacked into a scratch root, and played headless
// from there by a player with a home of their own; its desktop entry and metainfo validated.
#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Asks the shell's `command -v` whether the name resolves to a program, with all output discarded;
// only a zero status from std::system counts as found.
bool HaveProgram(const char* name) {
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The version the package gets: the project's, as CMake read it.
std::string ProjectVersion() {
    // Reads the build's CMakeCache.txt and takes the text after the key up to the next newline.
    // For example, "CMAKE_PROJECT_VERSION:STATIC=2.3\n" gives "2.3". Without the key it falls back
    // to "1.0". When no newline follows the key, the count wraps to a huge value, substr clamps
    // it, and the rest of the file is taken.
    const std::string cache = ReadFile(SM_BINARY_DIR "/CMakeCache.txt");
    const std::string key = "CMAKE_PROJECT_VERSION:STATIC=";
    const std::size_t at = cache.find(key);
    if (at == std::string::npos) return "1.0";
    return cache.substr(at + key.size(), cache.find('\n', at) - at - key.size());
}

// Runs `command`, its output into `log`; true on exit code 0.
bool RunCommand(const std::string& command, const std::string& log) {
    // Both stdout and stderr go to `log`, which the failing assertions print. The log path is
    // wrapped in single quotes so spaces in it survive the shell.
    return std::system((command + " >'" + log + "' 2>&1").c_str()) == 0;
}

// Missing built content or missing packaging tools make the test skip instead of fail.
TEST(Package, InstallsAndRunsFromItsOwnRootAndValidates) {
    if (!BuiltContentPresent()) GTEST_SKIP() << "the game's content was not built";
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "strip"}) {
        if (!HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed (scripts_common.sh installs it)";
    }
    TempDir dir;
    // make-deb.sh gets the build directory, the version and the output directory.
    // SM_DEB_COMPRESSION=none is set only in the script's environment.
    ASSERT_TRUE(RunCommand("SM_DEB_COMPRESSION=none '" SM_SOURCE_DIR "/packaging/make-deb.sh' '" SM_BINARY_DIR "' " + ProjectVersion() + " '" + dir.path + "'",
                    dir / "make.txt"))
        << ReadFile(dir / "make.txt");
    // The expected package name follows the version, so a version of 1.0 means
    // saltmariner_1.0_amd64.deb.
    const std::string deb = dir / ("saltmariner_" + ProjectVersion() + "_amd64.deb");
    ASSERT_TRUE(PathExists(deb)) << ReadFile(dir / "make.txt");

    // Each library is found by substring in the Depends field, so a name like libsdl2-mixer
    // matches whatever suffix the real package name carries.
    ASSERT_TRUE(RunCommand("dpkg-deb -f '" + deb + "' Depends", dir / "depends.txt"));
    const std::string depends = ReadFile(dir / "depends.txt");
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-mixer", "libxmp4", "libavcodec", "libswresample", "libc6"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    }

    const std::string root = dir / "root";
    // dpkg-deb -x unpacks only the data tree into `root`, so nothing is installed on the machine
    // running the test.
    ASSERT_TRUE(RunCommand("dpkg-deb -x '" + deb + "' '" + root + "'", dir / "extract.txt")) << ReadFile(dir / "extract.txt");
    const std::string id = "invalid.saltmariner.SaltMariner";
    for (const std::string& path : std::vector<std::string>{"/usr/games/saltmariner", "/usr/share/games/saltmariner/data/stockdata/images.pbx",
          "/usr/share/games/saltmariner/data/Levels/level15.dat", "/usr/share/games/saltmariner/data/hiscores.dat",
          "/usr/share/applications/saltmariner.desktop", "/usr/share/icons/hicolor/256x256/apps/saltmariner.png",
          "/usr/share/metainfo/" + id + ".metainfo.xml", "/usr/share/doc/saltmariner/copyright",
          "/usr/share/man/man6/saltmariner.6.gz"}) {
        EXPECT_TRUE(PathExists(root + path)) << path;
    }
    // Debian keeps games in /usr/games, so the package must not also create /usr/bin.
    EXPECT_FALSE(PathExists(root + "/usr/bin")) << "Debian keeps games in /usr/games";

    // A player whose settings turn the music off: the installed program finds its content and
    // the settings in the player's config directory.
    const std::string home = dir / "home";
    MakeDirs(home + "/.config/saltmariner");
    WriteFile(home + "/.config/saltmariner/settings.ini", "[audio]\nmusic = 0\n");
    // XDG_DATA_HOME and XDG_CONFIG_HOME are unset so the program can only find its directories
    // through HOME, which points at the scratch home. The run is 120 headless frames, and the
    // state is dumped into the test directory.
    const std::string play = "cd '" + dir.path + "' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home +
                             "' '" + root + "/usr/games/saltmariner' --headless --frames 120 --dump-state '" +
                             (dir / "state.json") + "'";
    ASSERT_TRUE(RunCommand(play, dir / "play.txt")) << ReadFile(dir / "play.txt");
    const std::string state = ReadFile(dir / "state.json");
    // The settings file's music = 0 must reach the audio code, which shows up in the dump as this
    // call.
    EXPECT_NE(state.find("\"SetSongVolume 0\""), std::string::npos) << state;
    EXPECT_TRUE(PathExists(home + "/.local/share/saltmariner/log_engine.txt"));
    EXPECT_TRUE(fs::is_symlink(home + "/.local/share/saltmariner/data/stockdata"));

    // The validators are optional: when one is absent a note is printed and the test still passes.
    if (HaveProgram("desktop-file-validate")) {
        EXPECT_TRUE(RunCommand("desktop-file-validate '" + root + "/usr/share/applications/saltmariner.desktop'",
                        dir / "desktop.txt"))
            << ReadFile(dir / "desktop.txt");
    } else {
        std::printf("desktop-file-validate is not installed: the desktop entry was not validated\n");
    }
    if (HaveProgram("appstreamcli")) {
        EXPECT_TRUE(RunCommand("appstreamcli validate --no-net '" + root + "/usr/share/metainfo/" + id + ".metainfo.xml'",
                        dir / "metainfo.txt"))
            << ReadFile(dir / "metainfo.txt");
    } else {
        std::printf("appstreamcli is not installed: the metainfo was not validated\n");
    }
}

}  // namespace

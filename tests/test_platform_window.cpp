// Start-up, the window's messages, the settings file, fatal errors and shutdown.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TestSupport.h"
#include "assets/IniFile.h"
#include "assets/TextureStore.h"
#include "core/GamePaths.h"
#include "shell/GraphicsDevice.h"
#include "shell/Menus.h"
#include "shell/Window.h"
#include "state/Input.h"
#include "state/Shell.h"

namespace {

using PlatformWindowTest = GameTest;

// Rules the table pins down: section and key names match in any case, and spaces and CRs are
// trimmed. The key counts only inside [Dada]. The value is its leading integer, with quotes
// allowed; a non-number gives 0 and an overflow clamps to 2147483647. The first occurrence wins,
// and ';' lines are skipped. A missing file or key gives the default.
TEST_F(PlatformWindowTest, ConfigKeyIsReadFromDadaIni) {
    const struct {
        const char* name;
        const char* file;  // null: no file
        int expected;
    } cases[] = {
        {"no file", nullptr, -7},
        {"the key", "[Dada]\nD3D=3\n", 3},
        {"names in any case, spaces", "[dada]\r\n  d3d = 16 \r\n", 16},
        {"another section", "[Other]\nD3D=3\n[Dada]\nX=1\n", -7},
        {"key before any section", "D3D=3\n[Dada]\n", -7},
        {"not a number", "[Dada]\nD3D=abc\n", 0},
        {"leading number", "[Dada]\nD3D=12abc\n", 12},
        {"negative", "[Dada]\nD3D=-4\n", -4},
        {"quoted", "[Dada]\nD3D=\"5\"\n", 5},
        {"first one counts", "[Dada]\n; D3D=9\nD3D=1\nD3D=2\n", 1},
        {"too large", "[Dada]\nD3D=99999999999\n", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed before every case, so one case's file cannot leak into the next, and
        // "no file" really has none.
        std::remove("Dada.ini");
        if (c.file) WriteFile("Dada.ini", c.file);
        EXPECT_EQ(ReadConfigInt("D3D", -7), c.expected);
    }
    // The file is looked for in BaseDirectory, not wherever the process stands.
    WriteFile("Dada.ini", "[Dada]\nD3D=3\n");
    MakeDirs("elsewhere");
    // The file sits in the game directory and the process moves one level down, so the read must
    // go through BaseDirectory to find it.
    ASSERT_EQ(chdir("elsewhere"), 0);
    EXPECT_EQ(ReadConfigInt("D3D", 0), 3);
    ASSERT_EQ(chdir(".."), 0);
}

TEST_F(PlatformWindowTest, BaseDirectoryGetsOneSlash) {
    // BaseDirectory is the working directory plus exactly one slash; at "/" no second slash is
    // added.
    ASSERT_TRUE(InitPlatform());
    EXPECT_EQ(BaseDirectory, gameDir->path + "/");
    // The root already ends in its separator.
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_TRUE(InitPlatform());
    EXPECT_EQ(BaseDirectory, "/");
    // The fixture's later steps expect to stand in the game directory again.
    ASSERT_EQ(chdir(gameDir->path.c_str()), 0);
}

TEST_F(PlatformWindowTest, WindowMessages) {
    GameWindowProc({EventKind::MouseMove, 120, 340});
    EXPECT_EQ(MouseX, 120.0f);
    EXPECT_EQ(MouseY, 340.0f);
    // Left of the client area the coordinate is a large unsigned number.
    GameWindowProc({EventKind::MouseMove, -5, 10});
    EXPECT_EQ(MouseX, 65531.0f);

    // With TitleCycles at 1 the button release is ignored; at 2 it moves the game on to profile
    // selection.
    GameState = TitleScreen;
    TitleCycles = 1;
    GameWindowProc({EventKind::LeftButtonUp, 10, 10});
    EXPECT_EQ(GameState, TitleScreen);
    TitleCycles = 2;
    GameWindowProc({EventKind::LeftButtonUp, 10, 10});
    EXPECT_EQ(GameState, ProfileSelect);

    // The close command leaves the game running; a quit signal ends it the normal way.
    GameWindowProc({EventKind::Close, 0, 0});
    EXPECT_FALSE(QuitRequested);
    GameWindowProc({EventKind::Quit, 0, 0});
    EXPECT_TRUE(QuitRequested);

    // The event's first value sets the mode rather than flipping it: 0 gives windowed and 1 gives
    // full screen.
    GameWindowProc({EventKind::ToggleFullScreen, 0, 0});
    EXPECT_FALSE(FullScreen);
    GameWindowProc({EventKind::ToggleFullScreen, 1, 0});
    EXPECT_TRUE(FullScreen);
}

// Shutdown returns 1. It removes data/images entirely, empties data/textures including its
// subdirectories but keeps the directory itself, and clears texture slot 5.
TEST_F(PlatformWindowTest, ShutdownLeavesAnEmptyTexturesDirectory) {
    WriteFile("data/images/font.vmg", "x");
    WriteFile("data/textures/forest/enemy/tex00050.vmg", "x");
    WriteFile("data/textures/texessentials/tex00001.vmg", "x");
    MakeTexture(5, 4, 4);
    EXPECT_EQ(ShutdownGame(), 1);
    EXPECT_FALSE(PathExists("data/images"));
    ASSERT_TRUE(PathExists("data/textures"));
    EXPECT_TRUE(std::filesystem::is_empty("data/textures"));
    EXPECT_EQ(TextureTable[5], nullptr);
}

TEST_F(PlatformWindowTest, FatalErrorsEndWithCodeFiveAfterCleaningUp) {
    WriteFile("data/images/font.vmg", "x");
    // Each call runs in a death-test child and its stderr is matched as a regex, hence the escaped
    // parentheses. The code 0x88760868 is reported by name, while an unrecognised code gives
    // "Unknown error".
    EXPECT_EXIT(FatalErrorCode(static_cast<int>(0x88760868u),
                               "GetAdapterDisplayMode():Error getting display mode"),
                ::testing::ExitedWithCode(5),
                "Salt Mariner v1.0: D3DERR_DEVICELOST\nGetAdapterDisplayMode\\(\\):Error getting "
                "display mode");
    EXPECT_EXIT(FatalErrorCode(12345, "odd"), ::testing::ExitedWithCode(5), "Unknown error\nodd");
    EXPECT_EXIT(FatalError("Error opening window"), ::testing::ExitedWithCode(5),
                "Error opening window");
    // The empty regex accepts any output; only the exit code 5 is checked.
    EXPECT_EXIT(EndWithoutDevices(), ::testing::ExitedWithCode(5), "");
    // The children cleaned up in this very directory.
    EXPECT_FALSE(PathExists("data/images"));
}

}  // namespace

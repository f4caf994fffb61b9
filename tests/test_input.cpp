// Input devices: the key table against the scancodes, the joystick scale and D-pad, the
// start-up of the devices with its log lines and messages, and pads plugged in and pulled out
// (scripted, and live through SDL's virtual pads).
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "TestSupport.h"
#include "core/GameLog.h"
#include "platform/InputMapping.h"
#include "platform/KeyCodes.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlVirtualPad.h"
#include "shell/InputDevices.h"
#include "shell/Window.h"
#include "state/Shell.h"

namespace {

// Every key the game reads: its script name, its USB HID usage (SDL's scancode) and the
// DirectInput key code the game looks it up by.
struct KeyCase {
    // The name KeyCodeFromName looks up.
    const char* name;
    int usage;
    int code;
};

// Each key is given as a USB HID usage and the DirectInput code it must map to; for example,
// Escape is usage 41 and code 0x01.
const KeyCase kKeys[] = {
    {"ESCAPE", 41, 0x01}, {"1", 30, 0x02}, {"2", 31, 0x03}, {"3", 32, 0x04}, {"4", 33, 0x05},
    {"5", 34, 0x06}, {"6", 35, 0x07}, {"7", 36, 0x08}, {"8", 37, 0x09}, {"9", 38, 0x0A},
    {"0", 39, 0x0B}, {"BACK", 42, 0x0E}, {"Q", 20, 0x10}, {"W", 26, 0x11}, {"E", 8, 0x12},
    {"R", 21, 0x13}, {"T", 23, 0x14}, {"Y", 28, 0x15}, {"U", 24, 0x16}, {"I", 12, 0x17},
    {"O", 18, 0x18}, {"P", 19, 0x19}, {"RETURN", 40, 0x1C}, {"LCONTROL", 224, 0x1D},
    {"A", 4, 0x1E}, {"S", 22, 0x1F}, {"D", 7, 0x20}, {"F", 9, 0x21}, {"G", 10, 0x22},
    {"H", 11, 0x23}, {"J", 13, 0x24}, {"K", 14, 0x25}, {"L", 15, 0x26}, {"Z", 29, 0x2C},
    {"X", 27, 0x2D}, {"C", 6, 0x2E}, {"V", 25, 0x2F}, {"B", 5, 0x30}, {"N", 17, 0x31},
    {"M", 16, 0x32}, {"F3", 60, 0x3D}, {"F5", 62, 0x3F}, {"F6", 63, 0x40}, {"UP", 82, 0xC8},
    {"LEFT", 80, 0xCB}, {"RIGHT", 79, 0xCD}, {"DOWN", 81, 0xD0},
};

// The length of the scancode state array handed to the mapping.
constexpr int kScancodes = 512;

// The key buffer is pre-filled with 0xEE, so any byte the mapping fails to write shows up. Codes
// reading 0x80 are collected in ascending order, and every other byte must read 0.
std::vector<int> KeysDown(const std::vector<int>& usages) {
    uint8_t scan[kScancodes] = {};
    for (int u : usages) scan[u] = 1;
    uint8_t keys[256];
    std::memset(keys, 0xEE, sizeof keys);
    KeyStateFromScancodes(scan, kScancodes, keys);
    std::vector<int> down;
    for (int code = 0; code < 256; ++code) {
        if (keys[code] == 0x80) {
            down.push_back(code);
        } else {
            EXPECT_EQ(keys[code], 0) << "code " << code;
        }
    }
    return down;
}

TEST(KeyMapping, EveryKeyTheGameReadsHasItsCode) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(KeyCodeFromName(k.name), k.code);
        EXPECT_EQ(KeyCodeFromScancode(k.usage), k.code);
        // The key pressed alone must yield exactly its own code and no other.
        EXPECT_EQ(KeysDown({k.usage}), std::vector<int>{k.code});
    }
}

TEST(KeyMapping, AllKeysTogetherAndKeysTheGameIgnores) {
    std::vector<int> usages;
    std::vector<int> codes;
    for (const KeyCase& k : kKeys) {
        usages.push_back(k.usage);
        codes.push_back(k.code);
    }
    // The codes are sorted because KeysDown reports them in ascending order.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(KeysDown(usages), codes);
    // The keypad's Enter is Return; F1, Space and the right Ctrl are read for the actions a
    // player puts on them; Caps Lock, Print Screen and the left Windows key are not read.
    EXPECT_EQ(KeysDown({88}), std::vector<int>{0x1C});
    // Usages 58, 44 and 228 map to 0x3B, 0x39 and 0x9D, listed here in ascending order.
    EXPECT_EQ(KeysDown({58, 44, 228}), (std::vector<int>{0x39, 0x3B, 0x9D}));
    EXPECT_EQ(KeysDown({57, 70, 227}), std::vector<int>{});
    // A short state array is read no further than it goes.
    uint8_t scan[50] = {};
    scan[41] = 1;
    uint8_t keys[256];
    KeyStateFromScancodes(scan, 50, keys);
    EXPECT_EQ(keys[0x01], 0x80);
    EXPECT_EQ(keys[0xC8], 0);
}

TEST(JoystickMapping, AxisScale) {
    const struct {
        int sdl;
        int32_t game;
    } cases[] = {
        {-32768, 0}, {-16384, 16384}, {-1, 32767}, {0, 32767}, {1, 32768}, {16384, 49151},
        {32767, 65535},
    };
    for (const auto& c : cases) EXPECT_EQ(JoyAxisFromSdl(c.sdl), c.game) << c.sdl;
}

// A pressed direction drives its axis to 0 or 65535 and leaves the other axis at the stick's
// value. The POV is in hundredths of a degree clockwise from up (4500 is up-right), and 0xFFFFFFFF
// means centred. Left and right together cancel out.
TEST(JoystickMapping, DirectionPadActsLikeTheStickAtItsExtreme) {
    const struct {
        const char* name;
        bool up, down, left, right;
        int32_t x, y;
        uint32_t pov;
    } cases[] = {
        {"none", false, false, false, false, 20000, 40000, 0xFFFFFFFFu},
        {"up", true, false, false, false, 20000, 0, 0},
        {"up right", true, false, false, true, 65535, 0, 4500},
        {"right", false, false, false, true, 65535, 40000, 9000},
        {"down right", false, true, false, true, 65535, 65535, 13500},
        {"down", false, true, false, false, 20000, 65535, 18000},
        {"down left", false, true, true, false, 0, 65535, 22500},
        {"left", false, false, true, false, 0, 40000, 27000},
        {"up left", true, false, true, false, 0, 0, 31500},
        {"left and right", false, false, true, true, 20000, 40000, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JoyState state = NeutralJoyState();
        // The stick is set off centre so that an untouched axis can be told apart from one that
        // was reset.
        state.lX = 20000;  // the stick, off centre
        state.lY = 40000;
        ApplyDirectionPad(state, c.up, c.down, c.left, c.right);
        EXPECT_EQ(state.lX, c.x);
        EXPECT_EQ(state.lY, c.y);
        EXPECT_EQ(state.rgdwPOV[0], c.pov);
    }
}

// ---- the devices at start-up and later, scripted ----

class InputTest : public LoggedGameTest {};

TEST_F(InputTest, StartUpFindsThePadOrGoesOnWithout) {
    const struct {
        const char* name;
        bool attached;
        bool acquirable;
        bool present;
        const char* log;
    } cases[] = {
        {"no pad", false, true, false, "NOT Using joystick now...\n"},
        {"a pad", true, true, true, "Using Joystick....\n"},
        {"a pad that cannot be acquired", true, false, false,
         "Using Joystick....\nCouldnt acquire joystick.... NOT using joystick now.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from cleared globals, so the joystick flags come only from this
        // start-up.
        ResetGlobalsForTest();
        headless->SetJoystick(c.attached, c.acquirable);
        EXPECT_TRUE(CreateInputDevices());
        EXPECT_EQ(JoystickPresent, c.present);
        // A pad that cannot be acquired is still created but is not in use.
        EXPECT_EQ(JoystickCreated, c.attached);
        EXPECT_EQ(Log(), c.log);
    }
    // No case may show a message box.
    EXPECT_TRUE(headless->MessageBoxes().empty());
}

TEST_F(InputTest, KeyboardAndMouseFailuresAreShownAndEndTheStart) {
    const struct {
        int step;
        const char* message;
    } cases[] = {
        {1, "Error: CreateDevice (SysKeyboard) failed!"},
        {2, "Error: CreateDevice (SysMouse) fehlgeschlagen!"},
        {3, "Error: Acquire (SysKeyboard) failed!"},
        {4, "Error: Acquire (SysMouse) failed!"},
    };
    // Message boxes are not reset between cases, so each case adds exactly one more, and the last
    // one carries its text.
    std::size_t boxes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        headless->SetJoystick(true);
        headless->FailInputStep(c.step);
        EXPECT_FALSE(CreateInputDevices());
        ASSERT_EQ(headless->MessageBoxes().size(), ++boxes);
        EXPECT_EQ(headless->MessageBoxes().back(), c.message);
        // A keyboard or mouse failure leaves the joystick unused even though a pad is attached.
        EXPECT_FALSE(JoystickPresent);
    }
}

TEST_F(InputTest, PadsPluggedInAndPulledOutDuringTheGame) {
    struct Case {
        const char* name;
        int32_t state;
        bool padInUse;            // a pad was in use before the event
        bool ourPadStays;         // after the event, the backend still has a pad attached
        EventKind event;
        int32_t expectState;
        bool expectPresent;
        const char* log;
    };
    const Case cases[] = {
        {"ours pulled out in play", Playing, true, false, EventKind::JoystickRemoved, Paused, false,
         "Joystick removed.... NOT using joystick now.\n"},
        {"ours pulled out in the menu", MainMenu, true, false, EventKind::JoystickRemoved, MainMenu,
         false, "Joystick removed.... NOT using joystick now.\n"},
        {"another one pulled out", Playing, true, true, EventKind::JoystickRemoved, Playing, true,
         ""},
        {"pulled out with none in use", Playing, false, false, EventKind::JoystickRemoved, Playing,
         false, ""},
        {"plugged in with none in use", Playing, false, true, EventKind::JoystickAdded, Playing,
         true, "Using Joystick....\n"},
        {"another one plugged in", Playing, true, true, EventKind::JoystickAdded, Playing, true,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGlobalsForTest();
        headless->SetJoystick(c.padInUse);
        CreateInputDevices();
        // The log is read once here so that only the lines the event writes are compared below.
        Log();
        GameState = c.state;
        // This sets what the backend reports when the event arrives, which separates our pad
        // leaving from another pad leaving.
        headless->SetJoystick(c.ourPadStays);
        GameWindowProc({c.event, 0, 0});
        // Losing the pad in use pauses play but leaves the menu as it is.
        EXPECT_EQ(GameState, c.expectState);
        EXPECT_EQ(JoystickPresent, c.expectPresent);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(InputTest, APadPulledOutLeavesNoStaleButtonsBehind) {
    headless->SetJoystick(true);
    CreateInputDevices();
    // Button 1 is pressed and the stick is hard left, and this is read into JoystickState before
    // the pad is pulled out.
    headless->ScriptedJoystick().rgbButtons[1] = 0x80;
    headless->ScriptedJoystick().lX = 0;
    ReadJoystickState();
    headless->SetJoystick(false);
    GameWindowProc({EventKind::JoystickRemoved, 0, 0});
    EXPECT_EQ(JoystickState.rgbButtons[1], 0);
    // After removal the button is released and X is back at the centre, 32767, so nothing stays
    // held.
    EXPECT_EQ(JoystickState.lX, 32767);
}

// ---- live, through SDL's virtual pads ----

class LiveInputTest : public ::testing::Test {
protected:
    // The dummy video driver lets SDL start without a display. The test then moves into a fresh
    // temporary directory and falls back to /tmp as the return path if getcwd fails. The SDL
    // platform is installed as Sys before the globals are reset.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        char cwd[4096];
        previousDir_ = getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
        dir_ = std::make_unique<TempDir>();
        ASSERT_EQ(chdir(dir_->path.c_str()), 0);
        sdl_ = std::make_unique<SdlPlatform>();
        Sys = sdl_.get();
        ResetGlobalsForTest();
    }
    // Virtual pads are detached before input is released. Sys is cleared before the platform is
    // destroyed, and the test leaves the temporary directory before deleting it.
    void TearDown() override {
        for (int pad : pads_) DetachVirtualPad(pad);
        Sys->ReleaseInput();
        Sys = nullptr;
        sdl_.reset();
        if (chdir(previousDir_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previousDir_;
        dir_.reset();
    }
    // The pad id is recorded so that TearDown detaches it even when the test fails part-way.
    int Attach(bool controller) {
        const int pad = AttachVirtualPad(controller);
        EXPECT_GE(pad, 0);
        pads_.push_back(pad);
        return pad;
    }
    // The pad is removed from the list so that TearDown does not detach it a second time.
    void Detach(int pad) {
        DetachVirtualPad(pad);
        pads_.erase(std::remove(pads_.begin(), pads_.end(), pad), pads_.end());
    }
    // The message drain of the main loop, then the joystick read.
    void Turn() {
        // Pending events, such as plug and pull events, are handled before the read, so the read
        // sees the current device.
        PlatformEvent event;
        while (Sys->PollEvent(event)) GameWindowProc(event);
        if (JoystickPresent) ReadJoystickState();
    }

    std::vector<int> pads_;

private:
    std::unique_ptr<TempDir> dir_;
    std::unique_ptr<SdlPlatform> sdl_;
    std::string previousDir_;
};

TEST_F(LiveInputTest, AGameControllerReadsAsTheDescribedJoystick) {
    const int pad = Attach(true);
    ASSERT_TRUE(CreateInputDevices());
    ASSERT_TRUE(JoystickPresent);
    Turn();
    // At rest both axes read the centre, 32767, and the POV reads centred.
    EXPECT_EQ(JoystickState.lX, 32767);
    EXPECT_EQ(JoystickState.lY, 32767);
    EXPECT_EQ(JoystickState.rgdwPOV[0], 0xFFFFFFFFu);

    SetVirtualPadAxis(pad, 0, -32768);  // left stick fully left
    SetVirtualPadAxis(pad, 1, 32767);   // and fully down
    SetVirtualPadButton(pad, 1, true);  // B
    Turn();
    EXPECT_EQ(JoystickState.lX, 0);
    EXPECT_EQ(JoystickState.lY, 65535);
    EXPECT_EQ(JoystickState.rgbButtons[0], 0);
    EXPECT_EQ(JoystickState.rgbButtons[1], 0x80);

    SetVirtualPadAxis(pad, 0, 0);
    SetVirtualPadAxis(pad, 1, 0);
    SetVirtualPadButton(pad, 1, false);
    SetVirtualPadButton(pad, 0, true);   // A
    SetVirtualPadButton(pad, 11, true);  // D-pad up
    SetVirtualPadButton(pad, 14, true);  // D-pad right
    Turn();
    // The stick is centred, so these extremes come from the D-pad buttons alone (11 is up, 14 is
    // right), and the POV reads 4500, up-right.
    EXPECT_EQ(JoystickState.lX, 65535);
    EXPECT_EQ(JoystickState.lY, 0);
    EXPECT_EQ(JoystickState.rgdwPOV[0], 4500u);
    EXPECT_EQ(JoystickState.rgbButtons[0], 0x80);
}

TEST_F(LiveInputTest, PullingThePadOutPausesAndAnotherOneTakesOver) {
    const int pad = Attach(true);
    ASSERT_TRUE(CreateInputDevices());
    Turn();
    GameState = Playing;
    Detach(pad);
    // After detaching, the device poll already reports the pad gone, before the removal event is
    // handled.
    EXPECT_FALSE(PollJoystickDevice());
    Turn();
    EXPECT_EQ(GameState, Paused);
    EXPECT_FALSE(JoystickPresent);

    // A plain joystick plugged in now is taken, hat and all.
    const int stick = Attach(false);
    // Handling the plug-in event picks up the new stick with no further start-up call.
    Turn();
    ASSERT_TRUE(JoystickPresent);
    SetVirtualPadHat(stick, 8);  // left
    SetVirtualPadButton(stick, 0, true);
    Turn();
    EXPECT_EQ(JoystickState.lX, 0);
    // The hat drives X to 0 and leaves Y at the centre, 32767, and the POV reads 27000, left.
    EXPECT_EQ(JoystickState.lY, 32767);
    EXPECT_EQ(JoystickState.rgdwPOV[0], 27000u);
    EXPECT_EQ(JoystickState.rgbButtons[0], 0x80);
    // Plugging in a new stick does not end the pause.
    EXPECT_EQ(GameState, Paused);
}

}  // namespace

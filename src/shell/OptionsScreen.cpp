#include "shell/OptionsScreen.h"

#include <cstring>
#include <string>

#include "assets/Font.h"
#include "assets/SettingsFile.h"
#include "assets/TextureStore.h"
#include "core/Audio.h"
#include "core/Colour.h"
#include "core/GameLog.h"
#include "core/Numbers.h"
#include "core/Sprites.h"
#include "platform/InputMapping.h"
#include "platform/KeyCodes.h"
#include "shell/Menus.h"
#include "shell/Options.h"
#include "shell/Sound.h"
#include "state/Input.h"
#include "state/Shell.h"

const ScreenRect OptionsButtonRect = {595, 550, 750, 600};

namespace {

// Cells of optionparts.vmg.
const Rect kRowFrame = {0, 0, 340, 44};     // the selected row
const Rect kRowLit = {0, 50, 340, 94};      // the row waiting for a key
const Rect kBackFrame = {350, 0, 500, 46};  // the Back button selected
const Rect kSliderFill = {0, 100, 140, 112};
const Rect kKnob = {150, 96, 174, 120};

// The slider's track in every slider row; the page picture has its groove there.
constexpr int kTrackLeft = 170;
constexpr int kTrackWidth = 140;
constexpr int kVolumeStep = 5;
// Where the page picture leaves a box for the value the game writes: left edge and width.
constexpr int kVolumeTextLeft = 334;
constexpr int kToggleBoxLeft = 200, kToggleBoxWidth = 180;
constexpr int kKeyBoxLeft = 548, kKeyBoxWidth = 194;
constexpr int kGlyphWidth = 17;
// A held direction acts at once, then after kRepeatAfter frames every kRepeatEvery frames.
constexpr int kRepeatAfter = 16;
constexpr int kRepeatEvery = 4;
// How long a refused key's reason shows in its row.
constexpr int kRefusalFrames = 96;
// The sample that lets the player hear the new effects volume.
constexpr SoundId kVolumeSample = SoundPointsScored;

// What the keys and the pad did in the last turn, for fresh presses and repeats.
struct KeyMemory {
    uint8_t raw[256] = {};
    bool escape = false;  // the pause key or Escape itself
    bool padButtons[3] = {};
    int heldUp = 0, heldDown = 0, heldLeft = 0, heldRight = 0;
};
KeyMemory g_last;
int g_refusedRow = -1;
int g_refusedFrames = 0;
const char* g_refusedText = "";

bool German() { return GermanImages != 0; }

bool Raw(int code) { return (RawKeyboardState[code & 0xFF] & 0x80) != 0; }
bool FreshRaw(int code) { return Raw(code) && !(g_last.raw[code & 0xFF] & 0x80); }

bool Pad(bool (*test)(const JoyState&)) { return JoystickPresent && test(JoystickState); }
bool StickUp(const JoyState& s) { return s.lY - 32767 < -10000; }
bool StickDown(const JoyState& s) { return s.lY - 32767 > 10000; }
bool StickLeft(const JoyState& s) { return s.lX - 32767 < -10000; }
bool StickRight(const JoyState& s) { return s.lX - 32767 > 10000; }
bool PadButton(int b) { return JoystickPresent && (JoystickState.rgbButtons[b] & 0x80) != 0; }

// Counts the frames a direction is held; true on the frames it acts.
bool Repeats(bool down, int& held) {
    if (!down) {
        held = 0;
        return false;
    }
    ++held;
    return held == 1 || (held > kRepeatAfter && (held - kRepeatAfter) % kRepeatEvery == 0);
}

bool IsSlider(int row) { return row == RowMusic || row == RowEffects; }
bool IsKeyRow(int row) { return row >= RowFirstKey && row < RowFirstKey + ActionCount; }

// The name of a key in the bitmap font's letters: SDL's name in capitals, or the script name
// when SDL's has a sign the font lacks.
std::string ShownKeyName(int code) {
    std::string name = KeyNameOfCode(code);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const bool drawable = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
        if (!drawable) {
            const char* script = KeyNameFromCode(code);
            return script ? script : "?";
        }
    }
    return name;
}

std::string LogKeyName(int code) {
    const std::string name = KeyNameOfCode(code);
    return name.empty() ? "key " + std::to_string(code) : name;
}

void DrawCentred(int left, int width, int top, const std::string& text) {
    const int most = width / kGlyphWidth;
    const std::string shown = static_cast<int>(text.size()) > most ? text.substr(0, most) : text;
    const int x = left + (width - kGlyphWidth * static_cast<int>(shown.size())) / 2;
    DrawText(x, top, shown.c_str(), kOpaque);
}

// ---- changing the settings ----

void SetVolume(int row, int value) {
    value = value < 0 ? 0 : value > 100 ? 100 : value;
    if (row == RowMusic) {
        Settings.music = value;
    } else {
        Settings.effects = value;
    }
    ApplyVolumes();
}

int VolumeOf(int row) { return row == RowMusic ? Settings.music : Settings.effects; }

// The player hears the effects at their new volume.
void PlayVolumeSample() { PlaySample(kVolumeSample); }

void StepVolume(int row, int direction) {
    const int before = VolumeOf(row);
    SetVolume(row, before + direction * kVolumeStep);
    if (row == RowEffects && VolumeOf(row) != before) PlayVolumeSample();
}

void VolumeAt(int row, int x) {
    SetVolume(row, ((x - kTrackLeft) * 100 + kTrackWidth / 2) / kTrackWidth);
}

void SetFullScreenMode(bool fullScreen) {
    FullScreen = fullScreen;
    Settings.fullScreen = fullScreen;
    Sys->SetFullScreen(fullScreen);
}

void SetSmoothScaling(bool smooth) {
    Settings.smoothScaling = smooth;
    Sys->SetSmoothScaling(smooth);
}

void Refuse(int row, const char* text) {
    g_refusedRow = row;
    g_refusedFrames = kRefusalFrames;
    g_refusedText = text;
}

// The action waiting for a key takes `code`, unless the key is fixed or another action's.
void Bind(int code) {
    const int action = OptionsCapture;
    OptionsCapture = -1;
    const int row = RowFirstKey + action;
    if (code == Settings.keys[action]) return;
    const std::string keeps =
        std::string("; ") + ActionNames[action] + " stays on " + LogKeyName(Settings.keys[action]) + ".\n";
    if (IsFixedKey(code)) {
        GameLog << "Options: " << LogKeyName(code) << " cannot be bound" << keeps;
        Refuse(row, German() ? "FEST" : "FIXED");
        return;
    }
    const int other = ActionOfKey(Settings, code);
    if (other >= 0) {
        GameLog << "Options: " << LogKeyName(code) << " is bound to " << ActionNames[other] << keeps;
        Refuse(row, German() ? "BELEGT" : "IN USE");
        return;
    }
    Settings.keys[action] = static_cast<uint8_t>(code);
    GameLog << "Options: " << ActionNames[action] << " is now on " << LogKeyName(code) << ".\n";
}

void StartCapture(int row) {
    OptionsCapture = row - RowFirstKey;
    g_refusedRow = -1;
}

// Return, a click or a pad button on the row.
void Activate(int row) {
    if (row == RowFullScreen) {
        SetFullScreenMode(!FullScreen);
    } else if (row == RowScaling) {
        SetSmoothScaling(!Settings.smoothScaling);
    } else if (IsKeyRow(row)) {
        StartCapture(row);
    } else if (row == RowBack) {
        LeaveOptionsScreen();
    }
}

// Left or right on the row.
void Adjust(int row, int direction) {
    if (IsSlider(row)) {
        StepVolume(row, direction);
    } else if (row == RowFullScreen || row == RowScaling) {
        Activate(row);
    }
}

int RowAt(int x, int y) {
    for (int row = 0; row < OptionsRowCount; ++row) {
        if (PointInRect(x, y, OptionsRowRect(row))) return row;
    }
    return -1;
}

void Remember() {
    std::memcpy(g_last.raw, RawKeyboardState, sizeof g_last.raw);
    g_last.escape = KeyDown(DIK_ESCAPE) || Raw(DIK_ESCAPE);
    for (int b = 0; b < 3; ++b) g_last.padButtons[b] = PadButton(b);
}

// The first key that went down since the last turn, of those the game reads.
int FreshKey() {
    for (int code = 1; code < 256; ++code) {
        if (FreshRaw(code) && KeyNameFromCode(code)) return code;
    }
    return -1;
}

void CaptureKeys() {
    if (FreshRaw(DIK_ESCAPE)) {
        // Escape cancels, except that it takes the pause back to its own key: no other way
        // would lead there.
        if (OptionsCapture == ActionPause && Settings.keys[ActionPause] != DIK_ESCAPE) {
            Bind(DIK_ESCAPE);
        } else {
            OptionsCapture = -1;
        }
        return;
    }
    // The pad cannot give a key; any of its buttons gives up waiting.
    for (int b = 0; b < 3; ++b) {
        if (PadButton(b) && !g_last.padButtons[b]) {
            OptionsCapture = -1;
            return;
        }
    }
    const int code = FreshKey();
    if (code >= 0) Bind(code);
}

// ---- drawing ----

void DrawSlider(int row) {
    const ScreenRect r = OptionsRowRect(row);
    const int value = VolumeOf(row);
    const int width = value * kTrackWidth / 100;
    const int centre = (r.top + r.bottom) / 2;
    const Rect fill = {kSliderFill.left, kSliderFill.top, kSliderFill.left + width, kSliderFill.bottom};
    if (width > 0) {
        SpriteDraw(ScreenImages.optionsParts, &fill, static_cast<float>(kTrackLeft),
                   static_cast<float>(centre - 6), kOpaque);
    }
    SpriteDraw(ScreenImages.optionsParts, &kKnob, static_cast<float>(kTrackLeft + width - 12),
               static_cast<float>(centre - 12), kOpaque);
    const std::string number = std::to_string(value);
    DrawText(kVolumeTextLeft + kGlyphWidth * (3 - static_cast<int>(number.size())), r.top + 12,
             number.c_str(), kOpaque);
}

void DrawToggle(int row, const char* text) {
    DrawCentred(kToggleBoxLeft, kToggleBoxWidth, OptionsRowRect(row).top + 12, text);
}

void DrawKeyRow(int row) {
    const int action = row - RowFirstKey;
    const int top = OptionsRowRect(row).top + 12;
    if (OptionsCapture == action) {
        // The prompt blinks while the game waits.
        if ((FrameCount / 16) % 2 == 0) {
            DrawCentred(kKeyBoxLeft, kKeyBoxWidth, top, German() ? "NEUE TASTE?" : "PRESS A KEY");
        }
    } else if (g_refusedRow == row && g_refusedFrames > 0) {
        DrawCentred(kKeyBoxLeft, kKeyBoxWidth, top, g_refusedText);
    } else {
        DrawCentred(kKeyBoxLeft, kKeyBoxWidth, top, ShownKeyName(Settings.keys[action]));
    }
}

}  // namespace

ScreenRect OptionsRowRect(int row) {
    switch (row) {
        case RowMusic: return {50, 130, 390, 174};
        case RowEffects: return {50, 182, 390, 226};
        case RowFullScreen: return {50, 280, 390, 324};
        case RowScaling: return {50, 332, 390, 376};
        case RowBack: return {325, 510, 475, 556};
        default: break;
    }
    if (IsKeyRow(row)) {
        const int k = row - RowFirstKey;
        return {410, 130 + 52 * k, 750, 174 + 52 * k};
    }
    return {0, 0, -1, -1};
}

ScreenRect SliderTrackRect(int row) {
    const ScreenRect r = OptionsRowRect(row);
    return {kTrackLeft - 12, r.top, kTrackLeft + kTrackWidth + 12, r.bottom};
}

void LoadPlayerSettings() {
    if (GameOptions.settingsFile.empty()) return;
    Settings = LoadSettings(GameOptions.settingsFile);
}

void SavePlayerSettings() {
    if (GameOptions.settingsFile.empty()) return;
    if (SaveSettings(GameOptions.settingsFile, Settings)) {
        GameLog << "Settings saved in " << GameOptions.settingsFile << ".\n";
    }
}

void EnterOptionsScreen() {
    OptionsSelection = RowMusic;
    OptionsCapture = -1;
    OptionsDrag = -1;
    g_refusedRow = -1;
    g_last = KeyMemory();
    // Keys held on the way in do not act here.
    Remember();
    g_last.heldUp = KeyDown(DIK_UP) || Pad(StickUp) ? 1 : 0;
    g_last.heldDown = KeyDown(DIK_DOWN) || Pad(StickDown) ? 1 : 0;
    g_last.heldLeft = KeyDown(DIK_LEFT) || Pad(StickLeft) ? 1 : 0;
    g_last.heldRight = KeyDown(DIK_RIGHT) || Pad(StickRight) ? 1 : 0;
    SetGameState(OptionsScreen);
}

void LeaveOptionsScreen() {
    OptionsCapture = -1;
    OptionsDrag = -1;
    SavePlayerSettings();
    SetGameState(MainMenu);
    MenuPage = MainItems;
}

void DrawOptionsScreen() {
    DrawFullScreen(ScreenImages.optionsPage ? ScreenImages.optionsPage : ScreenImages.background,
                   kOpaque);
    if (g_refusedFrames > 0) --g_refusedFrames;
    DrawSlider(RowMusic);
    DrawSlider(RowEffects);
    if (German()) {
        DrawToggle(RowFullScreen, FullScreen ? "AN" : "AUS");
        DrawToggle(RowScaling, Settings.smoothScaling ? "WEICH" : "SCHARF");
    } else {
        DrawToggle(RowFullScreen, FullScreen ? "ON" : "OFF");
        DrawToggle(RowScaling, Settings.smoothScaling ? "SMOOTH" : "SHARP");
    }
    for (int a = 0; a < ActionCount; ++a) DrawKeyRow(RowFirstKey + a);

    const ScreenRect r = OptionsRowRect(OptionsSelection);
    if (OptionsCapture >= 0) {
        const ScreenRect lit = OptionsRowRect(RowFirstKey + OptionsCapture);
        SpriteDraw(ScreenImages.optionsParts, &kRowLit, static_cast<float>(lit.left),
                   static_cast<float>(lit.top), kOpaque);
    } else if (OptionsSelection == RowBack) {
        SpriteDraw(ScreenImages.optionsParts, &kBackFrame, static_cast<float>(r.left),
                   static_cast<float>(r.top), kOpaque);
    } else {
        SpriteDraw(ScreenImages.optionsParts, &kRowFrame, static_cast<float>(r.left),
                   static_cast<float>(r.top), kOpaque);
    }
    DrawCursor();
}

void OptionsPress(int x, int y) {
    for (int row : {RowMusic, RowEffects}) {
        if (PointInRect(x, y, SliderTrackRect(row))) {
            OptionsCapture = -1;
            OptionsSelection = row;
            OptionsDrag = row;
            VolumeAt(row, x);
            return;
        }
    }
}

void OptionsMouseMoved() {
    const int x = TruncInt(MouseX);
    const int y = TruncInt(MouseY);
    if (OptionsDrag >= 0) {
        VolumeAt(OptionsDrag, x);
        return;
    }
    // The mouse picks the row under it, as long as no key is awaited.
    const int row = RowAt(x, y);
    if (row >= 0 && OptionsCapture < 0) OptionsSelection = row;
}

void OptionsClick(int x, int y) {
    if (OptionsDrag >= 0) {
        // The end of a drag: the value where the button came up.
        const int row = OptionsDrag;
        OptionsDrag = -1;
        VolumeAt(row, x);
        if (row == RowEffects) PlayVolumeSample();
        return;
    }
    const int row = RowAt(x, y);
    // A click anywhere gives up waiting for a key; on another row it acts there as well.
    const bool wasCapturing = OptionsCapture >= 0;
    const int capturedRow = RowFirstKey + OptionsCapture;
    OptionsCapture = -1;
    if (row < 0 || (wasCapturing && row == capturedRow)) return;
    OptionsSelection = row;
    if (IsSlider(row)) {
        if (!PointInRect(x, y, SliderTrackRect(row))) return;
        VolumeAt(row, x);
        if (row == RowEffects) PlayVolumeSample();
        return;
    }
    Activate(row);
}

void OptionsKeys() {
    if (OptionsCapture >= 0) {
        CaptureKeys();
        Remember();
        return;
    }
    // Up, down, left and right are the player's keys (KeyboardState has them in the default
    // keys' places), Return, Q and Escape are fixed; the pad's stick and D-pad move as well.
    const bool up = Repeats(KeyDown(DIK_UP) || Pad(StickUp), g_last.heldUp);
    const bool down = Repeats(KeyDown(DIK_DOWN) || Pad(StickDown), g_last.heldDown);
    const bool left = Repeats(KeyDown(DIK_LEFT) || Pad(StickLeft), g_last.heldLeft);
    const bool right = Repeats(KeyDown(DIK_RIGHT) || Pad(StickRight), g_last.heldRight);
    const bool escape = KeyDown(DIK_ESCAPE) || Raw(DIK_ESCAPE);
    bool activate = FreshRaw(DIK_RETURN);
    for (int b = 0; b < 2; ++b) activate = activate || (PadButton(b) && !g_last.padButtons[b]);

    if ((escape && !g_last.escape) || FreshRaw(DIK_Q)) {
        LeaveOptionsScreen();
    } else if (activate) {
        Activate(OptionsSelection);
    } else if (up || down) {
        OptionsSelection = (OptionsSelection + (down ? 1 : OptionsRowCount - 1)) % OptionsRowCount;
    } else if (left || right) {
        Adjust(OptionsSelection, right ? 1 : -1);
    }
    Remember();
}

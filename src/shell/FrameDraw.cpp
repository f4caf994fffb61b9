/*
 * Draws each frame and keeps the graphics device usable. RenderFrame pauses play while the device
 * is lost. When DeviceActive is false it rebuilds the device, screen images, input and level
 * pictures; it then draws inside a scene and presents. DrawFrame swaps menu and level pictures by
 * state and calls the state's draw function. DrawPlayScreens chooses among the loading view, the
 * story pictures, the world and the end overlay. One timed message is drawn over each following
 * frame.
 */
#include "shell/FrameDraw.h"

#include <cstdio>
#include <cstring>

#include "assets/Font.h"
#include "assets/TextureStore.h"
#include "core/Colour.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/Sprites.h"
#include "level/Collectables.h"
#include "level/Enemies.h"
#include "level/Layers.h"
#include "shell/GameStates.h"
#include "shell/GraphicsDevice.h"
#include "shell/Hud.h"
#include "shell/InputDevices.h"
#include "shell/Menus.h"
#include "shell/ProfileScreen.h"
#include "shell/Window.h"
#include "state/Hero.h"
#include "state/Shell.h"
#include "world/HeroDraw.h"
#include "world/LevelObjects.h"
#include "world/Projectiles.h"

namespace {

// Only one message exists at a time: each ShowTimedMessage replaces the text, place and count.
struct TimedMessage {
    int x = 0;
    int y = 0;
    char text[512] = "";
    int framesLeft = 0;
};
TimedMessage g_message;

// Cells of ScreenImages.items, used for the backdrop tile, the pause picture and the game-over and
// time-up pictures.
const Rect kBackdropTile = {0, 300, 250, 320};
const Rect kPausePicture = {0, 320, 250, 400};
const Rect kGameOverCell = {500, 200, 800, 350};
const Rect kTimeUpCell = {560, 420, 800, 600};

// Picture `SequenceImage` of a two-picture sequence; none outside it.
PlatformTexture* SequencePicture(PlatformTexture* (&pictures)[2]) {
    // An index outside 0..1 gives null rather than reading past the array.
    return SequenceImage >= 0 && SequenceImage < 2 ? OneOffPicture(pictures[SequenceImage]) : nullptr;
}

// The offer picture revealed around its own centre as the popup grows.
void DrawOfferPopup() {
    // Grows by 25 each drawn frame and stops at 400.
    if (PopupSize < 400) PopupSize += 25;
    const int p = PopupSize;
    PlatformTexture* picture =
        (PopupImage >= 0 && PopupImage < 10) ? OneOffPicture(ScreenImages.offer[PopupImage]) : nullptr;
    // Below 150, a strip 10 columns wide at the picture's centre grows vertically; from 150 it
    // widens at full height. Example: p = 200 shows columns 200 to 300 at x 350, keeping column
    // 250 at x 400.
    if (p < 150) {
        const Rect src = {245, 150 - p, 255, 150 + p};
        SpriteDraw(picture, &src, 395, static_cast<float>(300 - p), kOpaque);
    } else if (p < 400) {
        const Rect src = {400 - p, 0, p + 100, 300};
        SpriteDraw(picture, &src, static_cast<float>(550 - p), 150, kOpaque);
    } else {
        const Rect src = {0, 0, 500, 300};
        SpriteDraw(picture, &src, 150, 150, kOpaque);
    }
}

void DrawLoadingView() {
    // Nothing is drawn until the loading screen picture exists.
    if (!ScreenImages.loadingScreen) return;
    DrawFullScreen(ScreenImages.background, kOpaque);
    DrawText(50, 550,
             GameState == LevelReady ? "press return to continue" : "please wait while loading",
             kOpaque);
    SpriteDraw(ScreenImages.loadingScreen, &kFullScreen, 85, 170, kOpaque);
}

void DrawLevelWorld() {
    // Texture 1 is drawn full screen first, under every later layer.
    SpriteDraw(TextureById(1), &kFullScreen, 0, 0, kOpaque);
    // The hero's frame advances only in play and not while climbing, and wraps to 0 at
    // HeroAnimFrames.
    if (GameState == Playing && HeroMotion != Climbing) HeroAnimFrame += HeroAnimStep;
    if (HeroAnimFrame >= HeroAnimFrames) HeroAnimFrame = 0;
    // Each part steps its things, then draws them as they now stand.
    StepParallax(1);
    DrawParallax(1);
    StepLevelObjects();
    DrawLevelObjects();
    StepEnemies();
    DrawEnemies();
    StepCollectables();
    DrawCollectables();
    DrawHero(TruncInt(HeroScreenX), TruncInt(HeroFeetY), TruncInt(HeroAnimFrame));
    // A projectile is drawn only while its step reports it still exists.
    if (StepHeroProjectile()) DrawHeroProjectile();
    if (StepEnemyProjectile()) DrawEnemyProjectile();
    StepCoverings();
    DrawCoverings();
    StepParallax(2);
    DrawParallax(2);
    HudAnimFrame += HudAnimStep;
    if (HudAnimFrame >= 10) HudAnimFrame = 0;
    DrawHud();
    // The dimming layer covers the world before the pause picture goes on top.
    if (GameState == Paused) {
        DrawDimmingLayer();
        SpriteDraw(ScreenImages.items, &kPausePicture, 300, 260, kOpaque);
    }
    if (GameState == OfferPopup) {
        DrawDimmingLayer();
        DrawOfferPopup();
    }
}

void DrawOverlay() {
    // Rises 5 per drawn frame and caps at 225, 45 frames from 0; reaching it sets the load state
    // to idle.
    OverlayFade += 5.0f;
    if (OverlayFade >= 225.0f) {
        OverlayFade = 225.0f;
        LevelLoadState = LoadIdle;
    }
    const uint32_t overlay = FadeColour(static_cast<int>(OverlayFade));
    // The cases go in this order: level complete shows the tally, game complete the end pictures,
    // no lives the game-over cell, time up its cell, and otherwise the gameOver picture with the
    // lives number.
    if (LevelCompleted && !GameCompleted) {
        DrawFullScreen(ScreenImages.levelComplete, overlay);
        DrawTally();
        return;
    }
    if (GameCompleted) {
        const uint32_t colour = FadeColour(SequenceAlpha);
        SequenceFadeStep();
        // Pictures 0 and 1 come from storyEnd; from 2 on the game-complete picture shows.
        PlatformTexture* picture = SequenceImage < 2 ? SequencePicture(ScreenImages.storyEnd)
                                                     : ScreenImages.gameComplete;
        DrawFullScreen(picture, colour);
        return;
    }
    if (Lives <= 0) {
        DrawFullScreen(ScreenImages.background, overlay);
        SpriteDraw(ScreenImages.items, &kGameOverCell, 250, 210, overlay);
    } else if (TimeLeft <= 0) {
        DrawFullScreen(ScreenImages.background, overlay);
        SpriteDraw(ScreenImages.items, &kTimeUpCell, 250, 210, overlay);
    } else {
        DrawFullScreen(ScreenImages.gameOver, overlay);
        char lives[16];
        std::snprintf(lives, sizeof lives, "%d", Lives);
        // Keeps at most four digits, e.g. 12345 shows as 1234.
        lives[4] = '\0';
        DrawBigNumber(590, 465, lives, overlay);
    }
}

bool DrawsMenuPage(int32_t state) {
    return state == MainMenu || state == TitleScreen || state == OptionsScreen ||
           state == ProfileSelect || state == ProfileNameEntry;
}

// The release before a rebuild emptied every picture, the level's too. They come back whenever
// a level is loaded, not only while paused: F6 during play, on the death or level-complete
// screen, or a rebuild on the level-ready screen must not leave the world without its pictures.
void ReloadLevelPictures() {
    // Paused uses CurrentLevel, other states the last loaded level; 0 or below loads nothing.
    const int level = GameState == Paused ? CurrentLevel : LastLoadedLevel;
    if (level > 0) LoadLevelTextures(level);
    // The loading screen comes back too whenever the loading view would be drawn.
    if (LevelLoadState == LoadPending || GameState == LevelReady) LoadLoadingScreen(CurrentLevel);
}

}  // namespace

void ShowTimedMessage(int x, int y, const char* text, int frames) {
    // Null text becomes empty; text past 511 characters is cut.
    std::snprintf(g_message.text, sizeof g_message.text, "%s", text ? text : "");
    g_message.x = x;
    g_message.y = y;
    g_message.framesLeft = frames;
}

void SequenceFadeStep() {
    if (SequenceAlpha == 255) return;
    // Closes a tenth of the gap to 255 each step, and jumps to 255 once past 240. Example: 0, 25,
    // 48, 68.
    const int next = SequenceAlpha + (255 - SequenceAlpha) / 10;
    SequenceAlpha = static_cast<uint8_t>(next > 240 ? 255 : next);
}

void DrawBackdropTiles(uint32_t colour) {
    // Four columns by thirty rows, 120 draws of the tile.
    for (int x = 0; x < 800; x += 250) {
        for (int y = 0; y < 600; y += 20) {
            SpriteDraw(ScreenImages.items, &kBackdropTile, static_cast<float>(x),
                       static_cast<float>(y), colour);
        }
    }
}

// Alpha 0x80 with white RGB draws the tiles at about half strength.
void DrawDimmingLayer() { DrawBackdropTiles(0x80FFFFFFu); }

bool RenderFrame() {
    // While lost, nothing is drawn; the frame waits 50 ms and still returns true, so the check
    // repeats next frame.
    if (Sys->DeviceLost()) {
        DeviceActive = false;
        if (GameState == Playing || GameState == OfferPopup) SetGameState(Paused);
        Sys->Sleep(50);
        return true;
    }
    if (!DeviceActive) {
        Sys->ResetDevice();
        // ReleaseDevices also closes the game log and releases every texture, which is why screen
        // images and level pictures are loaded again below.
        ReleaseDevices();
        Sys->Sleep(1000);
        const bool device = CreateGraphicsDevice(FullScreen);
        LoadScreenImages();
        const bool input = CreateInputDevices();
        if (!device || !input) EndWithoutDevices();
        ReloadLevelPictures();
        if (JoystickCreated) Sys->AcquireJoystick();
        // Without the keyboard or the mouse the game cannot go on; returning to the loop would
        // only run the rebuild again every frame, so it ends here after shutting down.
        if (!Sys->AcquireKeyboard()) {
            ShowError("Acquire (SysKeyboard) failed!");
            EndWithoutDevices();
        }
        if (!Sys->AcquireMouse()) {
            ShowError("Acquire (SysMouse) failed!");
            EndWithoutDevices();
        }
        // Reached only when every step above succeeded; each failure ends the program first.
        DeviceActive = true;
    }
    // If the scene cannot begin nothing is drawn, yet Present still runs.
    if (Sys->BeginScene()) {
        DrawFrame();
        if (g_message.framesLeft > 0) {
            DrawText(g_message.x, g_message.y, g_message.text, kOpaque);
            // The message counts down only on frames that were drawn.
            g_message.framesLeft -= 1;
        }
        Sys->EndScene();
    }
    Sys->Present();
    return true;
}

void DrawFrame() {
    // Back from play, the menus get their pictures again and the level's go until it is
    // played again, so that the two sets are never held at once.
    if (DrawsMenuPage(GameState) && RestoreMenuPictures()) ReleaseLevelTextures();
    // The title's first picture shows while the others load; everything after needs them.
    if (GameState == TitleScreen && TitleCycles <= 0) {
        InstallDecodedScreenImages();
    } else {
        FinishScreenImages();
    }
    // Story, offer popup and game-complete screens draw one-off pictures, so they keep them; every
    // other state lets them go.
    if (GameState != Storyline && GameState != OfferPopup && !GameCompleted) ReleaseOneOffPictures();
    // These counters fall once per drawn frame in every state, not only during play.
    if (SpeedFrames > 0) SpeedFrames -= 1;
    if (InvincibleFrames > 0) InvincibleFrames -= 1;
    GameStateRowOf(GameState).draw();
}

void DrawPlayScreens() {
    // The loading view takes precedence over every other play screen while a load is pending or
    // the level waits for Return.
    if (LevelLoadState == LoadPending || GameState == LevelReady) {
        DrawLoadingView();
        return;
    }
    if (GameState == Storyline) {
        const uint32_t colour = FadeColour(SequenceAlpha);
        SequenceFadeStep();
        DrawFullScreen(SequencePicture(ScreenImages.storyLine), colour);
        return;
    }
    // The world is skipped once the overlay is almost opaque and once the game is completed.
    if (WorldVisible && OverlayFade < 254 && !GameCompleted) DrawLevelWorld();
    // The overlay is drawn while the level timer is not running, and after a level or the game is
    // completed.
    if (!TimerActive || LevelCompleted || GameCompleted) DrawOverlay();
}

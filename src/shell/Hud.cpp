#include "shell/Hud.h"

#include <cstdint>
#include <cstdio>

#include "assets/Font.h"
#include "assets/TextureStore.h"
#include "core/Colour.h"
#include "core/Numbers.h"
#include "core/Sprites.h"
#include "state/Hero.h"
#include "state/Records.h"

namespace {

void DrawItems(int left, int top, int right, int bottom, int x, int y) {
    const Rect src = {left, top, right, bottom};
    SpriteDraw(ScreenImages.items, &src, static_cast<float>(x), static_cast<float>(y), kOpaque);
}

// Icon cell n of the strip at `row` of the items animation sheet (ten 50 x 50 cells a row).
void DrawIcon(int n, int row, int x, int y) {
    const Rect src = {50 * n, row, 50 * n + 50, row + 50};
    SpriteDraw(ScreenImages.itemsAnim, &src, static_cast<float>(x), static_cast<float>(y),
               kOpaque);
}

// Right edge of a power-up fill in the sheet: 200 pixels for a whole pickup, shrinking as its
// frames run out.
int PowerBarRight(int framesLeft, int framesTotal) {
    // A total of 0 would divide by zero: show such a bar full while it runs.
    if (framesTotal <= 0) return 800;
    return SaturateInt(600 + 200 * static_cast<int64_t>(framesLeft) / framesTotal);
}

// Moves a shown count a quarter of the way to its target, or onto it once within `near`
// (inclusive when `inclusive`). Wide arithmetic: the targets come from pickups in files.
int RunTowards(int shown, int target, int near, bool inclusive) {
    const int64_t gap = static_cast<int64_t>(target) - shown;
    const int64_t distance = gap < 0 ? -gap : gap;
    if (inclusive ? distance <= near : distance < near) return target;
    return SaturateInt(shown + gap / 4);
}

}  // namespace

void DrawHud() {
    int n = TruncInt(HudAnimFrame);
    if (n < 0 || n > 9) n = 0;
    char text[128];

    // Energy: 300 pixels at full energy; small changes show at once, big ones glide. A zero
    // maximum would make the shown width NaN for good, so it counts as empty.
    const double target = MaxEnergy > 0 ? Energy / MaxEnergy * 100.0 * 3.0 : 0.0;
    const double gap = target - ShownEnergyWidth;
    if (gap > -3 && gap < 3) {
        ShownEnergyWidth = static_cast<float>(target);
    } else {
        ShownEnergyWidth = static_cast<float>(ShownEnergyWidth + gap * 0.125);
    }
    DrawItems(375, 30, SaturateInt(375 + static_cast<int64_t>(TruncInt(ShownEnergyWidth))), 60,
              471, 40);
    DrawItems(0, 0, 370, 60, 400, 10);
    DrawIcon(n, 100, 458, 15);

    ShownAmmo = RunTowards(ShownAmmo, Ammo, 4, true);
    DrawItems(0, 91, 160, 152, 636, 515);
    DrawIcon(n, 200, 734, 524);
    std::snprintf(text, sizeof text, "%d", ShownAmmo);
    DrawNumber(660, 535, text);

    DrawItems(160, 91, 280, 152, 1, 515);
    DrawIcon(n, 50, 10, 515);
    std::snprintf(text, sizeof text, "%02d", Lives);
    DrawNumber(70, 535, text);

    DrawItems(280, 91, 520, 152, 1, 10);
    DrawIcon(n, 0, 10, 20);
    if (AnyKeyHeld) DrawIcon(n, 150, 1, 60);
    ShownScore = RunTowards(ShownScore, Score, 5, false);
    std::snprintf(text, sizeof text, "%010ld", static_cast<long>(ShownScore));
    DrawNumber(70, 35, text);

    if (SpeedFrames > 0) {
        DrawItems(600, 120, PowerBarRight(SpeedFrames, SpeedFramesTotal), 140, 600, 100);
        DrawItems(600, 100, 800, 120, 600, 100);
    }
    if (InvincibleFrames > 0) {
        DrawItems(600, 80, PowerBarRight(InvincibleFrames, InvincibleFramesTotal), 100, 600, 130);
        DrawItems(600, 60, 800, 80, 600, 130);
    }

    DrawItems(500, 350, 650, 410, 300, 524);
    DrawIcon(n, 250, 300, 529);
    const int seconds = TimeLeft;
    std::snprintf(text, sizeof text, "%02d %02d", seconds / 60, seconds % 60);
    DrawNumber(340, 537, text);
}

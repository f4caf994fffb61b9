#pragma once
// A fixture for the mouse-driven screens: small stand-in pictures in the screen image slots so
// that the draw-call recorder shows what each screen draws, and mouse events sent through the
// window procedure as the platform sends them.
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "assets/Profiles.h"
#include "assets/TextureStore.h"
#include "shell/Window.h"

class ScreenTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ScreenImageSet& s = ScreenImages;
        Picture(s.items, "items");
        Picture(s.font, "font");
        Picture(s.background, "background");
        Picture(s.mainMenu, "mainmenu");
        Picture(s.levelChoice, "levelchoose");
        Picture(s.helpMenu, "helpmenu");
        Picture(s.credits, "credits");
        Picture(s.highScores, "highscores");
        Picture(s.newHighScore, "newhighscore");
        Picture(s.profileScreen, "profilescreen");
        Picture(s.splash[0], "splash0");
        Picture(s.splash[1], "splash1");
        Picture(s.splash[2], "splash2");
        Picture(s.storyLine[0], "storyline0");
        Picture(s.storyLine[1], "storyline1");
        MakeTexture(30, 250, 100);
    }

    // The pictures are tiny: the recorder keeps the source rectangles it was given.
    static void Picture(PlatformTexture*& slot, const char* name) {
        Image image;
        image.width = 8;
        image.height = 8;
        image.argb.assign(64, 0xFFFFFFFFu);
        slot = Sys->CreateTexture(std::move(image), name);
    }

    static void MoveMouse(int x, int y) { GameWindowProc({EventKind::MouseMove, x, y}); }
    static void Click(int x, int y) {
        MoveMouse(x, y);
        GameWindowProc({EventKind::LeftButtonUp, x, y});
    }

    // The draw calls one screen function makes.
    template <typename F>
    std::vector<DrawCall> DrawsOf(F draw) {
        headless->ClearDraws();
        draw();
        return headless->CurrentDraws();
    }

    static int CountDraws(const std::vector<DrawCall>& draws, const PlatformTexture* texture,
                          const Rect& src) {
        int n = 0;
        for (const DrawCall& d : draws) {
            if (d.texture == texture && SameRect(d.src, src)) ++n;
        }
        return n;
    }
    static bool HasDrawAt(const std::vector<DrawCall>& draws, const PlatformTexture* texture,
                          const Rect& src, float x, float y) {
        for (const DrawCall& d : draws) {
            if (d.texture == texture && SameRect(d.src, src) && d.x == x && d.y == y) return true;
        }
        return false;
    }
    static bool SameRect(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }

    // The text drawn with the font at row y from x on, read back from the glyph cells.
    static std::string TextAt(const std::vector<DrawCall>& draws, float x, float y) {
        static const char kGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :?=,";
        std::string text;
        for (const DrawCall& d : draws) {
            if (d.texture != ScreenImages.font || d.y != y) continue;
            if (d.x != x + 17.0f * static_cast<float>(text.size())) continue;
            const int n = d.src.left / 17 + 13 * (d.src.top / 20);
            text += (n >= 0 && n < 41) ? kGlyphs[n] : '#';
        }
        return text;
    }

    static void SetProfiles(const std::vector<std::pair<const char*, int>>& profiles) {
        std::memset(ProfileTable, 0, sizeof ProfileTable);
        ProfileCount = static_cast<int>(profiles.size());
        for (std::size_t i = 0; i < profiles.size(); ++i) {
            std::strcpy(ProfileTable[i].name, profiles[i].first);
            ProfileTable[i].reachedLevel = profiles[i].second;
        }
    }
};

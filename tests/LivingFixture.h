#pragma once
// A fixture for the living level: opaque sheets for the hero, enemies, items and objects so
// that pixel contacts are found, named sound samples so that the sound calls can be read
// back, and empty object tables with the game in play.
#include <string>
#include <vector>

#include "TestSupport.h"
#include "assets/TextureStore.h"
#include "core/Audio.h"
#include "state/Hero.h"
#include "state/Records.h"
#include "state/Shell.h"

constexpr int kEnemySheet = 50;       // 250 x 400: 50 x 50 cells, five to a row
constexpr int kPlatformSheet = 500;   // 1000 x 200
constexpr int kContainerSheet = 600;  // 200 x 50: four 50 x 50 cells
constexpr int kItemSheet = 3000;      // 500 x 500

class LivingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeHeroSheets();
        HeroTexture = 3;
        HeroFrameRect = {0, 0, 60, 80};
        MakeTexture(kEnemySheet, 250, 400);
        MakeTexture(400, 250, 400);
        MakeTexture(401, 250, 400);
        MakeTexture(26, 750, 1800);
        MakeTexture(kPlatformSheet, 1000, 200);
        MakeTexture(kContainerSheet, 200, 50);
        MakeTexture(kItemSheet, 500, 500);
        Image items;
        items.width = 800;
        items.height = 600;
        items.argb.assign(800 * 600, 0xFFFFFFFFu);
        ScreenImages.items = Sys->CreateTexture(std::move(items), "items");
        Image font;
        font.width = 221;
        font.height = 80;
        font.argb.assign(221 * 80, 0xFFFFFFFFu);
        ScreenImages.font = Sys->CreateTexture(std::move(font), "font");
        for (int i = 0; i < SoundCount; ++i) {
            samples_[i].name = "sound" + std::to_string(i);
            SoundSamples[i] = &samples_[i];
        }
        ClearObjectTables();
        ScoringEntryCount = 0;
        GameState = Playing;
        LevelLoadState = LoadDone;
    }

    void TearDown() override {
        for (PlatformSample*& s : SoundSamples) s = nullptr;
        GameTest::TearDown();
    }

    // The samples played since the last call, by their ids.
    std::vector<int> TakeSounds() {
        std::vector<int> ids;
        for (const std::string& call : headless->SoundCalls()) {
            const std::string prefix = "PlaySample sound";
            if (call.compare(0, prefix.size(), prefix) == 0) {
                ids.push_back(std::stoi(call.substr(prefix.size())));
            }
        }
        headless->ClearSoundCalls();
        return ids;
    }
    int CountSound(const std::vector<int>& ids, int id) {
        int n = 0;
        for (int s : ids) n += s == id;
        return n;
    }

    static int AddObject(const LevelObject& o) {
        LevelObjects[LevelObjectCount] = o;
        return LevelObjectCount++;
    }
    static int AddEnemy(const EnemyObject& e) {
        EnemyObjects[EnemyObjectCount] = e;
        return EnemyObjectCount++;
    }
    static int AddItem(const CollectableObject& c) {
        CollectableObjects[CollectableObjectCount] = c;
        return CollectableObjectCount++;
    }
    static int AddKind(int texId, int startFrame, int frameCount, int score) {
        ScoringTable[ScoringEntryCount] = {texId, startFrame, frameCount, score, 0, 0};
        return ScoringEntryCount++;
    }

    // An enemy of the test sheet whose top-left corner lies (dx, dy) from the hero cell's.
    static EnemyObject EnemyNearHero(double dx, double dy) {
        EnemyObject e = MakeEnemy(HeroWorldX() + dx, HeroWorldY() + dy, 50, 50, kEnemySheet);
        e.speed = 2;
        return e;
    }
    // A plain scoring item over the hero's middle.
    static CollectableObject ItemOnHero() {
        CollectableObject c = MakeItem(HeroWorldX() + 5, HeroWorldY() + 15, kItemSheet);
        return c;
    }

private:
    PlatformSample samples_[SoundCount];
};

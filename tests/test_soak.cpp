// Soak: the real game binary, headless, played with random keys and clicks from a fixed seed
// over every level and through the menus, in runs of a few thousand frames. Every run must end
// normally with no sanitizer report (in a sanitizer build: no memory error, no undefined
// behaviour, no leak at exit), and the play must have gone through deaths, pauses and level
// completions.
//
// The suite runs a short soak, and test.sh the same on a sanitizer build of the game. The long
// one is this test with more frames on a sanitizer build; bench/soak.sh runs it in chunks:
//   SM_SOAK_FRAMES=50000 SM_SOAK_BINARY=build-asan/game/saltmariner
//       build/tests/unit_tests --gtest_filter='Soak.*'    (one command)
// SM_SOAK_SEED picks another random sequence, SM_SOAK_RUN_FRAMES the frames of one run, and
// SM_SOAK_BINARY another game binary (a sanitizer build's: build-asan or build-fuzz), and
// SM_SOAK_KEEP_TRACES a directory that keeps each run's trace (bench/record_traces.sh).
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "TestSupport.h"
#include "assets/Profiles.h"
#include "shell/Menus.h"
#include "shell/ProfileScreen.h"
#include "state/Shell.h"

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

const char* ThemeOf(int level) { return level <= 5 ? "forest" : level <= 10 ? "castle" : "ice"; }

// A level for random play: a save point, items of every kind, a pit, a key and its door, a
// crate, a ladder, enemies of every kind, and the exit at `exitX`. A short course puts the exit
// a few steps from the start, so that random walking finishes the level now and then.
std::string SoakLevelSource(int level, int exitX) {
    const std::string t = ThemeOf(level);
    std::ostringstream s;
    s << "level " << level << "\n"
      << "ground " << t << ".ground.long x=0 y=2745 width=1600\n"
      << "ground " << t << ".ground.long x=1760 y=2745 width=2800\n"
      << "ground " << t << ".platform.medium x=500 y=2600\n"
      << "ground " << t << ".platform.long x=1300 y=2560\n"
      << "savepoint " << t << ".savepoint x=650 y=2625\n"
      << "springboard " << t << ".springboard x=560 y=2540\n"
      << "ladder " << t << ".ladder.tall x=2250 y=2545\n"
      << "crumble " << t << ".ledge.crumbly x=1620 y=2700\n"
      << "door " << t << ".door.gold x=3000 y=2585 key=1\n"
      << "container " << t << ".container.crate x=2000 y=2665 id=2\n"
      << "item " << t << ".item.coin x=450 y=2700\n"
      << "item " << t << ".item.gem x=520 y=2540\n"
      << "item " << t << ".item.energy x=820 y=2700\n"
      << "item " << t << ".item.ammo x=880 y=2700\n"
      << "item " << t << ".item.key.gold x=1100 y=2700 key=1\n"
      << "item " << t << ".item.time x=1200 y=2700\n"
      << "item " << t << ".item.speed x=1900 y=2700\n"
      << "item " << t << ".item.invincibility x=2400 y=2700\n"
      << "item " << t << ".item.life x=2500 y=2700\n"
      << "item " << t << ".item.offer x=2600 y=2700 offer=3\n"
      << "item " << t << ".item.teleporter x=2700 y=2700 teleporter=7\n"
      << "item " << t << ".item.teleporter.exit x=1400 y=2500 teleporter=93\n"
      << "item " << t << ".item.pearl x=2000 y=2500 releasedBy=2\n"
      << "item " << t << ".item.exit x=" << exitX << " y=2700\n"
      << "enemy " << t << ".enemy.walker x=1300 y=2665\n"
      << "enemy " << t << ".enemy.flyer x=2100 y=2450 patrol=150\n"
      << "enemy " << t << ".enemy.hider x=2800 y=2665\n"
      << "enemy " << t << ".enemy.attacker x=3300 y=2645\n"
      << "enemy " << t << ".enemy.brute.left x=3700 y=2625 drop=1\n"
      << "enemy " << t << ".enemy.walker x=2050 y=2465 releasedBy=2\n"
      << "parallax " << t << ".far x=0 y=1100 layer=1\n"
      << "parallax " << t << ".near.tree x=300 y=2200 layer=3 sway=20\n"
      << "parallax " << t << ".front.grass x=200 y=3300 layer=5\n"
      << "cover " << t << ".cover.bush x=900 y=2640\n";
    return s.str();
}

bool WriteSoakLevel(const std::string& dir, int level, int exitX, std::string& error) {
    CompiledLevel compiled;
    std::vector<std::string> errors;
    if (!CompileLevelSource(SoakLevelSource(level, exitX), "soak.lvl", compiled, errors)) {
        error = errors.empty() ? "the soak level does not compile" : errors.front();
        return false;
    }
    WriteFile(dir + "/data/Levels/level" + std::to_string(level) + ".dat", compiled.FileBytes());
    return true;
}

// Where clicks go now and then: on the things the menus and screens react to.
std::vector<ScreenRect> ClickTargets() {
    ResetMenus();
    ResetProfileButtons();
    std::vector<ScreenRect> targets = {GoButtonRect, NewHighScoreOkRect, OkButtonRect,
                                       NewButtonRect, DeleteButtonRect};
    for (int i = 0; i < 6; ++i) {
        if (i != 4) targets.push_back(MainMenuItems[i]);  // 4 ends the program
    }
    for (int i = 0; i < 15; ++i) {
        targets.push_back({LevelIcons[i][0], LevelIcons[i][1], LevelIcons[i][0] + 50,
                           LevelIcons[i][1] + 50});
    }
    for (int i = 0; i < 3; ++i) targets.push_back(ProfileRowRect(i));
    return targets;
}

// Random keys held and released and random clicks for `frames` frames. The odds lean towards
// walking right, so that play moves on; Return comes often enough to leave every screen.
std::string RandomScript(std::mt19937& rng, long frames) {
    struct HeldKey {
        const char* name;
        double press;    // chance a frame to go down while up
        double release;  // chance a frame to come up while down
    };
    static const HeldKey kHeld[] = {
        {"RIGHT", 1 / 30.0, 1 / 90.0}, {"LEFT", 1 / 200.0, 1 / 40.0},
        {"UP", 1 / 60.0, 1 / 20.0},    {"DOWN", 1 / 300.0, 1 / 30.0},
        {"Z", 1 / 100.0, 1 / 5.0},     {"LCONTROL", 1 / 80.0, 1 / 5.0},
    };
    static const std::vector<ScreenRect> targets = ClickTargets();
    const ScreenRect exitItem = MainMenuItems[4];
    std::uniform_real_distribution<double> chance(0, 1);
    bool down[6] = {};
    std::ostringstream s;
    for (long f = 1; f <= frames; ++f) {
        for (int k = 0; k < 6; ++k) {
            if (chance(rng) < (down[k] ? kHeld[k].release : kHeld[k].press)) {
                down[k] = !down[k];
                s << f << (down[k] ? " down " : " up ") << kHeld[k].name << "\n";
            }
        }
        if (chance(rng) < 1 / 60.0) s << f << " tap RETURN\n";
        if (chance(rng) < 1 / 1500.0) s << f << " tap ESCAPE\n";
        if (chance(rng) < 1 / 3000.0) s << f << " tap Q\n";
        if (chance(rng) < 1 / 40.0) {
            int x, y;
            do {
                if (chance(rng) < 0.4) {
                    const ScreenRect& r = targets[rng() % targets.size()];
                    x = r.left + static_cast<int>(rng() % (r.right - r.left + 1));
                    y = r.top + static_cast<int>(rng() % (r.bottom - r.top + 1));
                } else {
                    x = static_cast<int>(rng() % 800);
                    y = static_cast<int>(rng() % 600);
                }
            } while (PointInRect(x, y, exitItem));
            s << f << " click " << x << " " << y << "\n";
        }
    }
    return s.str();
}

struct Tally {
    long runs = 0;
    long frames = 0;
    long deaths = 0;
    long restarts = 0;
    long pauses = 0;
    long completions = 0;
    long gameOvers = 0;
    long levelLoads = 0;
    std::set<int> states;
    std::set<int> levelsPlayed;
};

// Counts what happened from the trace of one run.
void CountTrace(const std::string& path, Tally& tally) {
    std::ifstream in(path);
    std::string line;
    int lastState = -1, lastAlive = 1, lastLives = -1, lastLoaded = -1;
    bool lastCompleted = false;
    while (std::getline(in, line)) {
        const int state = static_cast<int>(JsonNumber(line, "GameState"));
        const int alive = static_cast<int>(JsonNumber(line, "HeroAlive"));
        const int lives = static_cast<int>(JsonNumber(line, "Lives"));
        const int loaded = static_cast<int>(JsonNumber(line, "LastLoadedLevel"));
        const int level = static_cast<int>(JsonNumber(line, "CurrentLevel"));
        const bool completed = JsonNumber(line, "LevelCompleted") == 1;
        tally.states.insert(state);
        if (state == Playing && alive) tally.levelsPlayed.insert(level);
        if (state == Paused && lastState != Paused) ++tally.pauses;
        if (!alive && lastAlive) ++tally.deaths;
        if (lives == 0 && lastLives > 0) ++tally.gameOvers;
        if (completed && !lastCompleted) ++tally.completions;
        if (loaded != lastLoaded && loaded > 0) ++tally.levelLoads;
        // The hero back alive in the level it died in: the restart from the save point.
        if (alive && !lastAlive && loaded > 0 && loaded == lastLoaded) ++tally.restarts;
        lastState = state;
        lastAlive = alive;
        lastLives = lives;
        lastLoaded = loaded;
        lastCompleted = completed;
    }
}

bool SanitizerReport(const std::string& output) {
    for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
                             "runtime error:", "ThreadSanitizer"}) {
        if (output.find(mark) != std::string::npos) return true;
    }
    return false;
}

TEST(Soak, RandomPlayOverEveryLevelEndsCleanly) {
    if (!BuiltContentPresent()) GTEST_SKIP() << "the game's content was not built";
    const long total = EnvNumber("SM_SOAK_FRAMES", 16000);
    const long perRun = EnvNumber("SM_SOAK_RUN_FRAMES", 4000);
    const unsigned seed = static_cast<unsigned>(EnvNumber("SM_SOAK_SEED", 1));
    const char* binaryOverride = std::getenv("SM_SOAK_BINARY");
    const std::string binary = binaryOverride && *binaryOverride ? binaryOverride : SM_GAME_BINARY;
    ASSERT_GT(total, 0);
    ASSERT_GT(perRun, 0);

    std::mt19937 rng(seed);
    Tally tally;
    for (long done = 0, run = 0; done < total; ++run) {
        const long frames = std::min(perRun, total - done);
        TempDir dir;
        MakeGameDirFromBuild(dir.path);
        // A player who may choose every level on the map, beside the default one.
        PlayerProfile profiles[2];
        std::memset(profiles, 0, sizeof profiles);
        std::strcpy(profiles[0].name, "SOAK");
        profiles[0].reachedLevel = 15;
        std::strcpy(profiles[1].name, "default");
        profiles[1].reachedLevel = 1;
        WriteFile(dir / "data/profiles.dat",
                  std::string(reinterpret_cast<const char*>(profiles), sizeof profiles));
        // The build's levels where it has them, ours for the rest; every third run enters a
        // short course whose exit lies close to the start.
        const int level = static_cast<int>((run * 7) % 15) + 1;
        std::string error;
        for (int n = 1; n <= 15; ++n) {
            const bool course = n == level && run % 3 == 0;
            if (course || !PathExists(dir / ("data/Levels/level" + std::to_string(n) + ".dat"))) {
                ASSERT_TRUE(WriteSoakLevel(dir.path, n, course ? 1000 : 4200, error)) << error;
            }
        }
        WriteFile(dir / "input.txt", RandomScript(rng, frames));

        // Every fourth run starts at the title and finds its way through the menus.
        std::string command = "cd '" + dir.path + "' && '" + binary +
                              "' --headless --input input.txt --trace trace.jsonl" +
                              " --dump-state state.json --seed " + std::to_string(seed + run) +
                              " --frames " + std::to_string(frames);
        if (run % 4 != 3) command += " --start-level " + std::to_string(level);
        command += " >output.txt 2>&1";
        const int status = std::system(command.c_str());
        const std::string output = ReadFile(dir / "output.txt");
        const std::string where = "run " + std::to_string(run) + " (seed " +
                                  std::to_string(seed) + "), level " + std::to_string(level);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << where << " ended with status " << status << "\n" << output;
        ASSERT_FALSE(SanitizerReport(output)) << where << "\n" << output;
        const std::string dump = ReadFile(dir / "state.json");
        ASSERT_EQ(JsonNumber(dump, "frame"), frames) << where << " stopped early\n" << dump;
        CountTrace(dir / "trace.jsonl", tally);
        const char* keep = std::getenv("SM_SOAK_KEEP_TRACES");
        if (keep && *keep) {
            WriteFile(std::string(keep) + "/soak-run" + std::to_string(run) + ".jsonl",
                      ReadFile(dir / "trace.jsonl"));
        }
        tally.runs += 1;
        tally.frames += frames;
        done += frames;
    }

    std::string states, levels;
    for (int s : tally.states) states += " " + std::to_string(s);
    for (int l : tally.levelsPlayed) levels += " " + std::to_string(l);
    std::printf("soak: %ld frames in %ld runs (seed %u): %ld deaths, %ld restarts from the save "
                "point, %ld pauses, %ld level completions, %ld games over, %ld level loads\n"
                "soak: game states seen:%s; levels played:%s\n",
                tally.frames, tally.runs, seed, tally.deaths, tally.restarts, tally.pauses,
                tally.completions, tally.gameOvers, tally.levelLoads, states.c_str(),
                levels.c_str());
    EXPECT_GT(tally.deaths, 0);
    EXPECT_GT(tally.restarts, 0);
    EXPECT_GT(tally.pauses, 0);
    EXPECT_GT(tally.completions, 0);
}

}  // namespace

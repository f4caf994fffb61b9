// game_bench: what a frame, a level load and the start-up cost, measured on the real game.
//
//   game_bench frames [--raster] [--level N] [--real] [--frames COUNT]
//       Runs the game headless in this process on level N (1 by default) and times every
//       turn of the main loop during play: simulation, drawing and the input pass. The draw
//       calls go to the recorder; --raster also draws them into SDL's software renderer.
//       Without --real the level is the busy one of bench/BenchSupport.cpp; with it, the
//       compiled level of the build. Prints the median and 99th percentile over COUNT frames
//       (10,000 by default).
//   game_bench busiest [--frames COUNT]
//       The same with the recorder on every compiled level of the build; prints each level's
//       median and its table sizes, so the busiest one can be picked.
//   game_bench load [--raster] [--real] [--runs R]
//       From the click on Go to the level-ready screen, for levels 2 to 15 R times
//       (3 by default). The game's sleeps run on the headless virtual clock, so the two-second
//       pause before a new song costs nothing here; the total slept is printed.
//   game_bench startup [--runs R]
//       Process start to the end of the first drawn title frame of the headless game binary
//       (R runs, 20 by default); live figures come from live_bench.
//   game_bench layout DIR [--busy N]
//       Lays out DIR as a game directory on the build's content (with the busy level as level
//       N), for runs by hand.
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "StartupTimer.h"
#include "platform/HeadlessPlatform.h"
#include "platform/KeyCodes.h"
#include "shell/GameMain.h"
#include "shell/Menus.h"
#include "shell/Options.h"
#include "state/Hero.h"
#include "state/Records.h"

namespace {

using Clock = std::chrono::steady_clock;

// The game prints while it reads levels and writes save points; the figures go here instead.
std::FILE* g_out = stdout;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this thread in ms. On a shared machine the wall time of a frame grows with the
// other processes' load; its CPU time is what the frame itself costs.
double ThreadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The headless backend with a hook at the top of every main-loop turn, where the previous
// turn has ended and the next has not begun; and a tally of the virtual sleeps.
class TimedHeadless : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    std::function<void(uint64_t nextFrame)> beforeTurn;
    std::function<void(uint64_t nextFrame)> afterTurnStart;
    uint64_t sleptMs = 0;

    void BeginTurn(uint64_t nextFrame, uint32_t lastFrameTick) override {
        if (beforeTurn) beforeTurn(nextFrame);
        HeadlessPlatform::BeginTurn(nextFrame, lastFrameTick);
        if (afterTurnStart) afterTurnStart(nextFrame);
    }
    void Sleep(uint32_t ms) override {
        sleptMs += ms;
        HeadlessPlatform::Sleep(ms);
    }
};

struct Args {
    std::string mode;
    std::string dir;
    bool raster = false;
    bool real = false;
    int level = 1;
    int busy = 0;
    int frames = 10000;
    int runs = 0;
};

bool ParseArgs(int argc, char** argv, Args& a) {
    if (argc < 2) return false;
    a.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string w = argv[i];
        auto number = [&](int& out) {
            if (i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return true;
        };
        if (w == "--raster") {
            a.raster = true;
        } else if (w == "--real") {
            a.real = true;
        } else if (w == "--level") {
            if (!number(a.level) || a.level < 1 || a.level > 15) return false;
        } else if (w == "--busy") {
            if (!number(a.busy) || a.busy < 1 || a.busy > 15) return false;
        } else if (w == "--frames") {
            if (!number(a.frames) || a.frames < 1) return false;
        } else if (w == "--runs") {
            if (!number(a.runs) || a.runs < 1) return false;
        } else if (a.mode == "layout" && a.dir.empty()) {
            a.dir = w;
        } else {
            return false;
        }
    }
    return true;
}

int Usage() {
    std::fputs(
        "usage: game_bench frames [--raster] [--level N] [--real] [--frames COUNT]\n"
        "       game_bench busiest [--frames COUNT]\n"
        "       game_bench load [--raster] [--real] [--runs R]\n"
        "       game_bench startup [--runs R]\n"
        "       game_bench layout DIR [--busy N]\n",
        stderr);
    return 2;
}

// A game directory of its own, entered as the working directory; removed when it goes.
class BenchDir {
public:
    bool Make(std::string& error) {
        path_ = MakeTempDir("game-bench");
        if (path_.empty()) {
            error = "cannot make a temporary directory";
            return false;
        }
        char cwd[4096];
        previous_ = getcwd(cwd, sizeof cwd) ? cwd : "/tmp";
        if (!LayOutGameDir(path_, error)) return false;
        if (chdir(path_.c_str()) != 0) {
            error = "cannot enter " + path_;
            return false;
        }
        return true;
    }
    ~BenchDir() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("chdir");
        RemoveTree(path_);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Runs the game headless in this process, as main does, until it ends.
int RunGame(TimedHeadless& backend) {
    Sys = &backend;
    const int code = GameMain(GameOptions.commandLine.c_str());
    Sys = nullptr;
    return code;
}

// A walk to and fro over the level with a jump now and then, after Return on the ready screen.
std::vector<ScriptEvent> WalkScript(int frames) {
    std::vector<ScriptEvent> script;
    auto add = [&](uint64_t frame, ScriptEvent::Kind kind, int key) {
        ScriptEvent e;
        e.frame = frame;
        e.kind = kind;
        e.key = key;
        script.push_back(e);
    };
    add(5, ScriptEvent::Tap, DIK_RETURN);
    int key = DIK_RIGHT;
    for (int start = 10; start < frames; start += 3000) {
        add(start, ScriptEvent::Down, key);
        add(start + 3000, ScriptEvent::Up, key);
        key = key == DIK_RIGHT ? DIK_LEFT : DIK_RIGHT;
    }
    for (int f = 60; f < frames; f += 150) add(f, ScriptEvent::Tap, DIK_UP);
    std::stable_sort(script.begin(), script.end(),
                     [](const ScriptEvent& l, const ScriptEvent& r) { return l.frame < r.frame; });
    return script;
}

// Pixels the draw calls of a frame cover on the 800 x 600 screen, counted once per call; and
// of those, the ones drawn from pictures without a single transparent pixel.
bool Opaque(const PlatformTexture* texture) { return texture->opaque; }

double CoveredPixels(const std::vector<DrawCall>& draws, double* opaquePixels = nullptr) {
    double total = 0;
    for (const DrawCall& d : draws) {
        const double left = std::max(0.0, static_cast<double>(d.x));
        const double top = std::max(0.0, static_cast<double>(d.y));
        const double right = std::min(800.0, static_cast<double>(d.x) + (d.src.right - d.src.left));
        const double bottom = std::min(600.0, static_cast<double>(d.y) + (d.src.bottom - d.src.top));
        if (right <= left || bottom <= top) continue;
        total += (right - left) * (bottom - top);
        if (opaquePixels && (d.colour >> 24) == 255 && Opaque(d.texture)) {
            *opaquePixels += (right - left) * (bottom - top);
        }
    }
    return total;
}

struct FrameResult {
    std::vector<double> ms;     // wall time
    std::vector<double> cpuMs;  // CPU time of the game's thread
    std::vector<double> draws;
    std::vector<double> pixels;
    std::vector<double> opaquePixels;
    double cameraMin = 1e18;
    double cameraMax = -1e18;
    int skipped = 0;
    int counts[5] = {};
    int livesLost = 0;
};

// Times every turn that starts and ends in steady play: no level load or restart inside it.
bool MeasureFrames(int level, bool raster, int frames, FrameResult& result) {
    HeadlessConfig config;
    config.raster = raster;
    constexpr int kWarmUp = 100;
    config.script = WalkScript(frames + kWarmUp + 20);
    TimedHeadless backend(config);

    GameOptions = GameOptionSet();
    GameOptions.headless = true;
    GameOptions.startLevel = level;
    int playStart = -1;
    bool steadyAtStart = false;
    int livesAtStart = 0;
    Clock::time_point turnStart;
    double cpuStart = 0;
    auto steady = [&] {
        return GameState == Playing && LevelLoadState != LoadPending && HeroAlive &&
               CurrentLevel == LastLoadedLevel;
    };
    backend.beforeTurn = [&](uint64_t nextFrame) {
        const auto now = Clock::now();
        if (playStart >= 0 && nextFrame > static_cast<uint64_t>(playStart + kWarmUp)) {
            if (steadyAtStart && steady() && Lives == livesAtStart) {
                result.ms.push_back(Ms(now - turnStart));
                result.cpuMs.push_back(ThreadCpuMs() - cpuStart);
                result.draws.push_back(static_cast<double>(backend.LastFrameDraws().size()));
                double opaque = 0;
                result.pixels.push_back(CoveredPixels(backend.LastFrameDraws(), &opaque));
                result.opaquePixels.push_back(opaque);
                result.cameraMin = std::min(result.cameraMin, CameraX);
                result.cameraMax = std::max(result.cameraMax, CameraX);
            } else {
                result.skipped += 1;
            }
        }
        if (playStart < 0 && GameState == Playing && LevelLoadState == LoadDone) {
            playStart = static_cast<int>(nextFrame);
        }
        if (playStart >= 0 && result.ms.size() + result.skipped >= static_cast<std::size_t>(frames)) {
            QuitRequested = true;
        }
        if (Lives < livesAtStart) result.livesLost += 1;
    };
    backend.afterTurnStart = [&](uint64_t) {
        steadyAtStart = steady();
        livesAtStart = Lives;
        cpuStart = ThreadCpuMs();
        turnStart = Clock::now();
    };
    GameOptions.frames = 2 * frames + 1000;  // a bound should play never settle
    const int code = RunGame(backend);
    result.counts[0] = LevelObjectCount;
    result.counts[1] = EnemyObjectCount;
    result.counts[2] = ParallaxObjectCount;
    result.counts[3] = CoveringObjectCount;
    result.counts[4] = CollectableObjectCount;
    return code == 0 && !result.ms.empty();
}

void PrintFrames(const char* what, const FrameResult& r) {
    double sum = 0;
    for (double v : r.ms) sum += v;
    std::fprintf(g_out, "%s: %zu frames measured (%d skipped: loads, deaths)\n", what, r.ms.size(),
                r.skipped);
    std::fprintf(g_out, "  wall: median %.4f ms   p99 %.4f ms   mean %.4f ms   max %.3f ms\n",
                Percentile(r.ms, 0.5), Percentile(r.ms, 0.99), sum / r.ms.size(),
                Percentile(r.ms, 1.0));
    std::fprintf(g_out, "  CPU:  median %.4f ms   p99 %.4f ms\n", Percentile(r.cpuMs, 0.5),
                 Percentile(r.cpuMs, 0.99));
    std::fprintf(g_out, "  draw calls a frame: median %.0f, max %.0f; pixels covered: median %.2f "
                        "million (%.1f screens)\n",
                 Percentile(r.draws, 0.5), Percentile(r.draws, 1.0), Percentile(r.pixels, 0.5) / 1e6,
                 Percentile(r.pixels, 0.5) / 480000.0);
    std::fprintf(g_out, "  of them from pictures without transparent pixels: median %.2f million\n",
                 Percentile(r.opaquePixels, 0.5) / 1e6);
    std::fprintf(g_out, "  the view went from x %.0f to %.0f; %d lives lost\n", r.cameraMin,
                 r.cameraMax, r.livesLost);
    std::fprintf(g_out, "  tables: %d level objects, %d enemies, %d parallax, %d covering, %d items\n",
                r.counts[0], r.counts[1], r.counts[2], r.counts[3], r.counts[4]);
}

int Frames(const Args& a) {
    BenchDir dir;
    std::string error;
    if (!dir.Make(error) || (!a.real && !WriteBusyLevel(dir.Path(), a.level, error))) {
        std::fprintf(stderr, "game_bench: %s\n", error.c_str());
        return 1;
    }
    FrameResult result;
    if (!MeasureFrames(a.level, a.raster, a.frames, result)) {
        std::fputs("game_bench: the run measured nothing\n", stderr);
        return 1;
    }
    const std::string what = std::string(a.real ? "level " : "busy level ") +
                             std::to_string(a.level) +
                             (a.raster ? ", software raster" : ", draw-call recorder");
    PrintFrames(what.c_str(), result);
    return 0;
}

// Each level in a process of its own: the game's globals start fresh only once per process.
int Busiest(const Args& a) {
    int measured = 0;
    for (int level = 1; level <= 15; ++level) {
        const std::string file =
            std::string(SM_GAME_DIR) + "/data/Levels/level" + std::to_string(level) + ".dat";
        struct stat st;
        if (stat(file.c_str(), &st) != 0) continue;
        std::fflush(g_out);
        // The path of this program: "/proc/self/exe" in the command would name the shell.
        char self[4096];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0) return 1;
        self[length] = '\0';
        const std::string command = "'" + std::string(self) + "' frames --real --level " +
                                    std::to_string(level) + " --frames " +
                                    std::to_string(a.frames) +
                                    // Its standard output is /dev/null, as ours is now.
                                    " 1>&" + std::to_string(fileno(g_out));
        if (std::system(command.c_str()) == 0) ++measured;
    }
    if (measured == 0) std::fputs("no compiled levels in the build\n", g_out);
    return 0;
}

int Load(const Args& a) {
    const int runs = a.runs > 0 ? a.runs : 3;
    BenchDir dir;
    std::string error;
    if (!dir.Make(error)) {
        std::fprintf(stderr, "game_bench: %s\n", error.c_str());
        return 1;
    }
    for (int level = 1; level <= 15 && !a.real; ++level) {
        if (!WriteBusyLevel(dir.Path(), level, error)) {
            std::fprintf(stderr, "game_bench: %s\n", error.c_str());
            return 1;
        }
    }
    HeadlessConfig config;
    config.raster = a.raster;
    TimedHeadless backend(config);
    GameOptions = GameOptionSet();
    GameOptions.headless = true;

    // The player stands on the level choice page with the pointer on Go; the next turn clicks.
    std::vector<double> ms;
    std::vector<double> cpuMs;
    std::vector<double> perTheme[3];
    int next = 0;  // loads made
    bool clicked = false;
    Clock::time_point t0;
    double cpu0 = 0;
    uint64_t sleptBefore = 0;
    uint64_t sleptInLoads = 0;
    backend.beforeTurn = [&](uint64_t nextFrame) {
        if (clicked && GameState == LevelReady) {
            const double took = Ms(Clock::now() - t0);
            ms.push_back(took);
            cpuMs.push_back(ThreadCpuMs() - cpu0);
            perTheme[(CurrentLevel - 1) / 5].push_back(took);
            sleptInLoads += backend.sleptMs - sleptBefore;
            clicked = false;
            ++next;
        }
        if (next >= 14 * runs) {
            QuitRequested = true;
            return;
        }
        if (nextFrame < 3 || clicked) return;
        CurrentProfile = 0;
        ResetGame();
        GameState = MainMenu;
        MenuPage = LevelChoicePage;
        HoveredMenuItem = 0;  // as after choosing "new game"
        // Go on level 1 opens the story first, so the loads are those of levels 2 to 15.
        LevelChoiceSelection = 1 + next % 14;
        backend.PushEvent({EventKind::MouseMove, 740, 570});
        backend.PushEvent({EventKind::LeftButtonUp, 740, 570});
        clicked = true;
        sleptBefore = backend.sleptMs;
        cpu0 = ThreadCpuMs();
        t0 = Clock::now();
    };
    GameOptions.frames = 100000;
    if (RunGame(backend) != 0 || ms.empty()) {
        std::fputs("game_bench: no level was loaded\n", stderr);
        return 1;
    }
    std::fprintf(g_out, "level load, Go to level ready, %s levels, %s: %zu loads\n",
                a.real ? "compiled" : "busy", a.raster ? "software raster" : "recorder",
                ms.size());
    std::fprintf(g_out, "  wall: median %.1f ms   p90 %.1f ms   max %.1f ms\n", Percentile(ms, 0.5),
                Percentile(ms, 0.9), Percentile(ms, 1.0));
    std::fprintf(g_out, "  CPU:  median %.1f ms   p90 %.1f ms\n", Percentile(cpuMs, 0.5),
                 Percentile(cpuMs, 0.9));
    const char* themes[3] = {"forest", "castle", "ice"};
    for (int t = 0; t < 3; ++t) {
        std::fprintf(g_out, "  %-6s median %.1f ms\n", themes[t], Percentile(perTheme[t], 0.5));
    }
    std::fprintf(g_out, "  virtual sleeps inside the loads: %.0f ms each (not waited for)\n",
                static_cast<double>(sleptInLoads) / ms.size());
    return 0;
}

int Startup(const Args& a) {
    const int runs = a.runs > 0 ? a.runs : 20;
    BenchDir dir;
    std::string error;
    if (!dir.Make(error)) {
        std::fprintf(stderr, "game_bench: %s\n", error.c_str());
        return 1;
    }
    std::vector<double> ms;
    std::vector<double> cpuMs;
    for (int i = 0; i < runs; ++i) {
        double took = 0;
        double cpu = 0;
        if (!TimeToFirstFrame(dir.Path(), {"--headless"}, {}, took, error, &cpu)) {
            std::fprintf(stderr, "game_bench: %s\n", error.c_str());
            return 1;
        }
        ms.push_back(took);
        cpuMs.push_back(cpu);
    }
    std::fprintf(g_out, "start-up to the first title frame, headless: %d runs\n", runs);
    std::fprintf(g_out, "  wall: median %.1f ms   min %.1f ms   max %.1f ms\n", Percentile(ms, 0.5),
                Percentile(ms, 0.0), Percentile(ms, 1.0));
    std::fprintf(g_out, "  CPU of the whole run (to its exit): median %.1f ms\n",
                 Percentile(cpuMs, 0.5));
    return 0;
}

int Layout(const Args& a) {
    std::string error;
    if (a.dir.empty()) return Usage();
    mkdir(a.dir.c_str(), 0755);
    if (!LayOutGameDir(a.dir, error) || (a.busy && !WriteBusyLevel(a.dir, a.busy, error))) {
        std::fprintf(stderr, "game_bench: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!ParseArgs(argc, argv, a)) return Usage();
    // The level reader and the save point writer talk on standard output.
    const int figures = dup(1);
    if (figures < 0 || !std::freopen("/dev/null", "w", stdout)) return 1;
    g_out = fdopen(figures, "w");
    if (!g_out) return 1;
    int code = 2;
    if (a.mode == "frames") code = Frames(a);
    else if (a.mode == "busiest") code = Busiest(a);
    else if (a.mode == "load") code = Load(a);
    else if (a.mode == "startup") code = Startup(a);
    else if (a.mode == "layout") code = Layout(a);
    else return Usage();
    return code;
}

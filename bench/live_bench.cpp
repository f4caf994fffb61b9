// live_bench: the real game with its SDL backend on a virtual X server (Xvfb, no GPU), measured
// beside bench/floor, a plain SDL program that does what a frame of the game must do.
//
//   live_bench [--level N] [--real] [--software] [--full-screen] [--geometry WxH]
//              [--seconds S] [--runs R]
//
// Each of the R runs (3 by default) measures, on the busy level N (1 by default; --real: the
// build's compiled level N):
//   - start-up: process start to the end of the first drawn title frame, without the movie;
//   - level load: process start to the level-ready screen with --start-level, less the
//     start-up and the two-second pause that lets the menu song die away;
//   - play: frames a second over S seconds (10 by default) while the hero walks and jumps, the
//     CPU a frame and the peak resident memory;
//   - the main menu: CPU over S seconds while it shows (the loop must wait, not spin);
// and the floor's start-up, frames a second, CPU a frame and peak memory the same way. It
// prints each figure's minimum and median over the runs, game / floor, and the load average.
// --software sets SDL_RENDER_DRIVER=software; --full-screen leaves out -WINDOWMODE (the floor
// then scales too); --geometry sets the Xvfb screen (1280x1024 by default). The bench fails
// unless the game drew with SDL's X11 video driver. Keys reach the game as X key events.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "StartupTimer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Env = std::vector<std::pair<std::string, std::string>>;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// An Xvfb of our own on the first free display; ended when the object goes.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const char* geometry) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, 0);
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            // -noreset: the server would otherwise reset when the last game of the start-up
            // runs leaves, and refuse the next connection while it does.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                   "-screen", "0", geometry, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // The server writes its display number, then a newline, once it accepts clients. The
        // pipe stays open until the newline came: closed earlier, the server's second write
        // fails and it exits, and SDL would quietly fall back to its offscreen driver.
        std::string number;
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (number.find('\n') == std::string::npos && Clock::now() < until) {
            pollfd p = {fds[0], POLLIN, 0};
            if (poll(&p, 1, 500) != 1) continue;
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<std::size_t>(n));
        }
        if (number.find('\n') != std::string::npos) {
            name_ = std::string(":") + std::to_string(std::atoi(number.c_str()));
        }
        close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Key presses for the game's window: through the XTEST extension when its library is there
// (the same path as a real keyboard), otherwise as events sent to the window.
class Keyboard {
public:
    explicit Keyboard(const std::string& display) {
        display_ = XOpenDisplay(display.c_str());
        if (void* xtst = dlopen("libXtst.so.6", RTLD_NOW)) {
            fake_ = reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
        }
    }
    ~Keyboard() {
        if (display_) XCloseDisplay(display_);
    }
    bool Open() const { return display_ != nullptr; }
    const char* Way() const { return fake_ ? "XTEST" : "XSendEvent"; }

    // The game's window, found by its caption.
    bool FindWindow(const char* caption) {
        window_ = Search(DefaultRootWindow(display_), caption);
        if (window_) XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
        return window_ != 0;
    }

    void Key(KeySym sym, bool press) {
        const KeyCode code = XKeysymToKeycode(display_, sym);
        if (fake_) {
            fake_(display_, code, press ? True : False, 0);
        } else {
            XKeyEvent e;
            std::memset(&e, 0, sizeof e);
            e.type = press ? KeyPress : KeyRelease;
            e.display = display_;
            e.window = window_;
            e.root = DefaultRootWindow(display_);
            e.time = CurrentTime;
            e.same_screen = True;
            e.keycode = code;
            XSendEvent(display_, window_, True, press ? KeyPressMask : KeyReleaseMask,
                       reinterpret_cast<XEvent*>(&e));
        }
        XFlush(display_);
    }

private:
    using FakeKey = int (*)(Display*, unsigned, int, unsigned long);

    Window Search(Window w, const char* caption) {
        char* name = nullptr;
        if (XFetchName(display_, w, &name) && name) {
            const bool match = std::strcmp(name, caption) == 0;
            XFree(name);
            if (match) return w;
        }
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) found = Search(children[i], caption);
        if (children) XFree(children);
        return found;
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    FakeKey fake_ = nullptr;
};

// CPU seconds (user and system) a process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) {
            stime = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status, in kB ("VmHWM", "VmRSS").
long StatusKb(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, std::strlen(key), key) == 0 && line[std::strlen(key)] == ':') {
            return std::atol(line.c_str() + std::strlen(key) + 1);
        }
    }
    return -1;
}

// The running game: its trace lines arrive through a FIFO and are read as they come.
class LiveGame {
public:
    bool Start(const std::string& dir, const std::vector<std::string>& args, const Env& env,
               const std::string& binary = SM_GAME_BINARY) {
        fifo_ = dir + "/trace.fifo";
        unlink(fifo_.c_str());
        if (mkfifo(fifo_.c_str(), 0600) != 0) return false;
        in_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (in_ < 0) return false;
        std::vector<std::string> words = {binary};
        words.insert(words.end(), args.begin(), args.end());
        words.push_back("--trace");
        words.push_back(fifo_);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(&w[0]);
        argv.push_back(nullptr);
        started_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            const int out = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid_ > 0;
    }
    ~LiveGame() { Stop(); }

    // Reads what has arrived, waiting at most `ms`. False once the game has ended.
    bool Pump(int ms) {
        pollfd p = {in_, POLLIN, 0};
        if (poll(&p, 1, ms) == 1 && (p.revents & POLLIN)) {
            char buffer[65536];
            const ssize_t n = read(in_, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != '\n') {
                    line_ += buffer[i];
                    continue;
                }
                frames_ += 1;
                state_ = Field("GameState");
                if (state_ == 4 && readyAt_ < 0) readyAt_ = Seconds(Clock::now() - started_);
                if (frames_ == 1) firstAt_ = Seconds(Clock::now() - started_);
                line_.clear();
            }
        }
        int status = 0;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
    }
    // Pumps until the game state is `state` or `seconds` pass.
    bool WaitState(int state, double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            if (!Pump(10)) return false;
            if (state_ == state) return true;
        }
        return false;
    }
    void PumpFor(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until && Pump(10)) {
        }
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            while (waitpid(pid_, nullptr, WNOHANG) == 0) Pump(10);
            pid_ = -1;
        }
        if (in_ >= 0) close(in_);
        in_ = -1;
        if (!fifo_.empty()) unlink(fifo_.c_str());
    }
    pid_t Pid() const { return pid_; }
    long Frames() const { return frames_; }
    int State() const { return state_; }
    double FirstFrameAt() const { return firstAt_; }
    double ReadyAt() const { return readyAt_; }

private:
    int Field(const char* key) const {
        const std::string needle = std::string("\"") + key + "\": ";
        const std::size_t at = line_.find(needle);
        return at == std::string::npos ? -1 : std::atoi(line_.c_str() + at + needle.size());
    }

    std::string fifo_;
    int in_ = -1;
    pid_t pid_ = -1;
    Clock::time_point started_;
    std::string line_;
    long frames_ = 0;
    int state_ = -1;
    double firstAt_ = -1;
    double readyAt_ = -1;
};

struct Args {
    int level = 1;
    bool real = false;
    bool software = false;
    bool fullScreen = false;
    std::string geometry = "1280x1024";
    double seconds = 10;
    int runs = 3;
};

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        const bool more = i + 1 < argc;
        if (w == "--level" && more) {
            a.level = std::atoi(argv[++i]);
            if (a.level < 1 || a.level > 15) return false;
        } else if (w == "--real") {
            a.real = true;
        } else if (w == "--software") {
            a.software = true;
        } else if (w == "--full-screen") {
            a.fullScreen = true;
        } else if (w == "--geometry" && more) {
            a.geometry = argv[++i];
        } else if (w == "--seconds" && more) {
            a.seconds = std::atof(argv[++i]);
            if (a.seconds <= 0) return false;
        } else if (w == "--runs" && more) {
            a.runs = std::atoi(argv[++i]);
            if (a.runs < 1) return false;
        } else {
            return false;
        }
    }
    return true;
}

constexpr int kMainMenu = 0;
constexpr int kPlaying = 1;
constexpr int kPaused = 2;
constexpr int kLevelReady = 4;

// The figures of one run.
struct Figures {
    double startupMs = 0;
    double loadMs = 0;
    double fps = 0;
    double cpuMsPerFrame = 0;
    double cpuPercent = 0;
    double peakMb = 0;
    double menuCpuPercent = 0;
};

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one + " " + five;
}

// Play on the busy level: walk right, jump now and then.
bool MeasureGame(const Args& a, const std::string& dir, const std::string& display,
                 const Env& env, const std::vector<std::string>& mode, Figures& f,
                 std::string& error) {
    if (!TimeToFirstFrame(dir, mode, env, f.startupMs, error)) return false;
    const std::string log = [&] {
        std::ifstream in(dir + "/log_engine.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    const std::size_t device = log.find("Graphics device: ");
    if (log.find("video driver x11") == std::string::npos) {
        error = "the game did not draw with SDL's X11 driver (" +
                (device == std::string::npos ? std::string("no device line in the log")
                                             : log.substr(device, log.find('\n', device) - device)) +
                ")";
        return false;
    }
    LiveGame game;
    std::vector<std::string> args = mode;
    args.push_back("--start-level");
    args.push_back(std::to_string(a.level));
    Keyboard keys(display);
    if (!keys.Open()) return error = "cannot open the display " + display, false;
    if (!game.Start(dir, args, env)) return error = "cannot start the game", false;
    if (!game.WaitState(kLevelReady, 60)) return error = "the level did not become ready", false;
    if (!keys.FindWindow("Salt Mariner v1.0")) return error = "no game window", false;
    // With --start-level the load completes inside the first frame: the load is the time to
    // the ready screen less the start-up and the two-second pause for the menu song.
    f.loadMs = game.ReadyAt() * 1000 - f.startupMs - 2000;
    game.PumpFor(0.5);
    // A key is held until the game has seen it: on a loaded machine a frame can take longer
    // than a short tap.
    auto press = [&](KeySym key, int state) {
        keys.Key(key, true);
        const bool reached = game.WaitState(state, 10);
        keys.Key(key, false);
        return reached;
    };
    if (!press(XK_Return, kPlaying)) {
        return error = std::string("play did not start (keys by ") + keys.Way() + ")", false;
    }
    keys.Key(XK_Right, true);
    game.PumpFor(1.0);
    const long frames0 = game.Frames();
    const double cpu0 = CpuSeconds(game.Pid());
    const auto t0 = Clock::now();
    double next = 0.7;
    while (Seconds(Clock::now() - t0) < a.seconds) {
        game.PumpFor(0.05);
        if (Seconds(Clock::now() - t0) >= next) {
            keys.Key(XK_Up, true);
            game.PumpFor(0.2);
            keys.Key(XK_Up, false);
            next += 1.3;
        }
    }
    const double took = Seconds(Clock::now() - t0);
    const long frames = game.Frames() - frames0;
    const double cpu = CpuSeconds(game.Pid()) - cpu0;
    keys.Key(XK_Right, false);
    if (game.State() != kPlaying) return error = "play was interrupted", false;
    f.fps = frames / took;
    f.cpuMsPerFrame = frames > 0 ? 1000 * cpu / frames : 0;
    f.cpuPercent = 100 * cpu / took;
    f.peakMb = StatusKb(game.Pid(), "VmHWM") / 1024.0;

    press(XK_Escape, kPaused);
    if (!press(XK_q, kMainMenu)) return error = "the main menu did not come", false;
    game.PumpFor(2.0);
    const double menuCpu0 = CpuSeconds(game.Pid());
    const auto m0 = Clock::now();
    game.PumpFor(a.seconds);
    f.menuCpuPercent = 100 * (CpuSeconds(game.Pid()) - menuCpu0) / Seconds(Clock::now() - m0);
    game.Stop();
    return true;
}

bool MeasureFloor(const Args& a, const std::string& dir, const Env& env, Figures& f,
                  std::string& error) {
    std::vector<std::string> args = {"--rle"};
    if (!a.fullScreen) args.push_back("-WINDOWMODE");
    const std::string song = dir + "/data/music/music1.s3m";
    if (!TimeToFirstFrameOf(SM_FLOOR_BINARY, dir, args, env, f.startupMs, error)) return false;
    args.push_back("--music");
    args.push_back(song);
    LiveGame floor;
    if (!floor.Start(dir, args, env, SM_FLOOR_BINARY)) return error = "cannot start the floor", false;
    floor.PumpFor(1.5);
    const long frames0 = floor.Frames();
    const double cpu0 = CpuSeconds(floor.Pid());
    const auto t0 = Clock::now();
    floor.PumpFor(a.seconds);
    const double took = Seconds(Clock::now() - t0);
    const long frames = floor.Frames() - frames0;
    const double cpu = CpuSeconds(floor.Pid()) - cpu0;
    f.fps = frames / took;
    f.cpuMsPerFrame = frames > 0 ? 1000 * cpu / frames : 0;
    f.cpuPercent = 100 * cpu / took;
    f.peakMb = StatusKb(floor.Pid(), "VmHWM") / 1024.0;
    floor.Stop();
    return true;
}

void Report(const char* what, const char* unit, const std::vector<double>& game,
            const std::vector<double>& floor) {
    const double gMin = Percentile(game, 0.0), gMed = Percentile(game, 0.5);
    if (floor.empty()) {
        std::printf("%-34s game min %8.2f  median %8.2f %s\n", what, gMin, gMed, unit);
        return;
    }
    const double fMin = Percentile(floor, 0.0), fMed = Percentile(floor, 0.5);
    std::printf("%-34s game min %8.2f  median %8.2f | floor min %8.2f  median %8.2f %s | "
                "game / floor: min %.2f, median %.2f\n",
                what, gMin, gMed, fMin, fMed, unit, fMin > 0 ? gMin / fMin : 0,
                fMed > 0 ? gMed / fMed : 0);
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!ParseArgs(argc, argv, a)) {
        std::fputs("usage: live_bench [--level N] [--real] [--software] [--full-screen] "
                   "[--geometry WxH] [--seconds S] [--runs R]\n",
                   stderr);
        return 2;
    }
    const std::string dir = MakeTempDir("live-bench");
    std::string error;
    if (dir.empty() || !LayOutGameDir(dir, error) ||
        (!a.real && !WriteBusyLevel(dir, a.level, error))) {
        std::fprintf(stderr, "live_bench: %s\n", error.c_str());
        RemoveTree(dir);
        return 1;
    }
    VirtualDisplay display((a.geometry + "x24").c_str());
    if (display.Name().empty()) {
        std::fputs("live_bench: Xvfb did not start\n", stderr);
        RemoveTree(dir);
        return 1;
    }
    Env env = {{"DISPLAY", display.Name()}, {"SDL_AUDIODRIVER", "dummy"}};
    if (a.software) env.push_back({"SDL_RENDER_DRIVER", "software"});
    std::vector<std::string> mode;
    if (!a.fullScreen) mode.push_back("-WINDOWMODE");
    std::printf("Xvfb %s, %s, renderer %s, %s level %d, %d runs of %.0f s; load before: %s\n",
                a.geometry.c_str(), a.fullScreen ? "full screen" : "-WINDOWMODE",
                a.software ? "software" : "the game's choice", a.real ? "real" : "busy", a.level,
                a.runs, a.seconds, LoadAverage().c_str());

    std::vector<Figures> game(a.runs), floor(a.runs);
    for (int r = 0; r < a.runs; ++r) {
        if (!MeasureGame(a, dir, display.Name(), env, mode, game[r], error) ||
            !MeasureFloor(a, dir, env, floor[r], error)) {
            std::fprintf(stderr, "live_bench: run %d: %s\n", r + 1, error.c_str());
            RemoveTree(dir);
            return 1;
        }
    }
    auto pick = [](const std::vector<Figures>& runs, double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : runs) v.push_back(f.*field);
        return v;
    };
    Report("start-up to the first frame", "ms", pick(game, &Figures::startupMs),
           pick(floor, &Figures::startupMs));
    Report("play, frames a second", "fps", pick(game, &Figures::fps), pick(floor, &Figures::fps));
    Report("play, CPU a frame", "ms", pick(game, &Figures::cpuMsPerFrame),
           pick(floor, &Figures::cpuMsPerFrame));
    Report("play, CPU", "% of a core", pick(game, &Figures::cpuPercent),
           pick(floor, &Figures::cpuPercent));
    Report("peak resident memory", "MB", pick(game, &Figures::peakMb),
           pick(floor, &Figures::peakMb));
    Report("level load (less start-up, 2 s pause)", "ms", pick(game, &Figures::loadMs), {});
    Report("main menu, CPU", "% of a core", pick(game, &Figures::menuCpuPercent), {});
    std::printf("load after: %s\n", LoadAverage().c_str());
    RemoveTree(dir);
    return 0;
}

/*
 * Measures how long a child process takes to draw its first frame. TimeToFirstFrameOf makes a FIFO
 * in the game directory, opens its read end and starts the program with the FIFO as its trace
 * file. It watches for the first newline, then drains the FIFO until the child exits and takes the
 * CPU time from the child's resource usage. TimeToFirstFrame runs the same thing on the built game
 * binary.
 */
#include "StartupTimer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

bool TimeToFirstFrame(const std::string& dir, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env, double& ms,
                      std::string& error, double* cpuMs) {
    return TimeToFirstFrameOf(SM_GAME_BINARY, dir, args, env, ms, error, cpuMs);
}

bool TimeToFirstFrameOf(const std::string& binary, const std::string& dir,
                        const std::vector<std::string>& args,
                        const std::vector<std::pair<std::string, std::string>>& env, double& ms,
                        std::string& error, double* cpuMs) {
    const std::string fifo = dir + "/first-frame.fifo";
    // A FIFO left by an earlier run is removed first, since mkfifo fails on an existing path.
    unlink(fifo.c_str());
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        error = "cannot make " + fifo;
        return false;
    }
    // The read end is opened first and without waiting, so the game never blocks on it.
    const int in = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        error = "cannot open " + fifo;
        return false;
    }
    std::vector<std::string> words = {binary};
    words.insert(words.end(), args.begin(), args.end());
    for (const char* w : {"--frames", "1", "--trace"}) words.push_back(w);
    words.push_back(fifo);
    std::vector<char*> argv;
    // argv points into the strings of words, so they must stay unchanged until execv; the child
    // gets its own copy of them at fork.
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    // The clock starts before fork, so process creation and exec count toward the start-up time.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // In the child, a directory it cannot enter ends it with 126 and a failed exec with 127;
        // env changes only the child's environment.
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        close(in);
        error = "cannot start the game";
        return false;
    }
    bool seen = false;
    int status = 0;
    rusage usage = {};
    bool ended = false;
    char buffer[4096];
    // Up to 12000 polls of at most 5 ms each wait for the newline that ends the first trace line,
    // and the time is taken at the read that finds it; a child that ends first stops the loop.
    for (int waited = 0; !seen && waited < 60000; waited += 5) {
        pollfd p = {in, POLLIN, 0};
        if (poll(&p, 1, 5) == 1 && (p.revents & POLLIN)) {
            const ssize_t n = read(in, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n && !seen; ++i) seen = buffer[i] == '\n';
            if (seen) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               start)
                         .count();
            }
        }
        if (!seen && wait4(pid, &status, WNOHANG, &usage) == pid) {
            ended = true;
            break;
        }
    }
    // Drain the rest so the game never waits on a full FIFO while it shuts down.
    for (int waited = 0; !ended; waited += 10) {
        pollfd p = {in, POLLIN, 0};
        if (poll(&p, 1, 10) == 1 && (p.revents & POLLIN) && read(in, buffer, sizeof buffer) > 0) {
            continue;
        }
        // The writer closed its end: poll answers at once from now on.
        if (p.revents & POLLHUP) usleep(10000);
        if (wait4(pid, &status, WNOHANG, &usage) == pid) ended = true;
        // After about 6000 passes without an end the child is killed and reaped, and the run
        // counts as failed.
        if (!ended && waited > 60000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            error = "the game did not end after its first frame";
            close(in);
            return false;
        }
    }
    close(in);
    unlink(fifo.c_str());
    if (cpuMs) {
        auto toMs = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        *cpuMs = toMs(usage.ru_utime) + toMs(usage.ru_stime);
    }
    if (!seen) {
        error = "the game drew no frame";
        return false;
    }
    // The reported status is the raw wait status, not the exit code; a child that failed to start
    // lands in the earlier branch instead, because it drew no frame.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the game ended with status " + std::to_string(status);
        return false;
    }
    return true;
}

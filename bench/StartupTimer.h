#pragma once
// Start-up time of the game binary: from just before the process is made to the moment the
// first frame's trace line arrives. The game writes that line after the frame is drawn and
// presented; the trace goes into a FIFO, so the line is seen the moment it is written.
#include <string>
#include <utility>
#include <vector>

// Runs the game in `dir` with `args` plus "--frames 1 --trace FIFO", with `env` added to the
// environment, and waits for it to end. False with a reason when it did not draw a frame.
// `cpuMs`, when given, gets the CPU time of the whole run (to its exit, so a little more than
// the start-up): on a shared machine the wall time grows with the others' load, this does not.
bool TimeToFirstFrame(const std::string& dir, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env, double& ms,
                      std::string& error, double* cpuMs = nullptr);
// The same for another program that takes "--frames 1 --trace FILE" (bench/floor).
bool TimeToFirstFrameOf(const std::string& binary, const std::string& dir,
                        const std::vector<std::string>& args,
                        const std::vector<std::pair<std::string, std::string>>& env, double& ms,
                        std::string& error, double* cpuMs = nullptr);

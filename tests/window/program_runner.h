// Starting the real program (or another) as a process and collecting what it prints.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace windowtest {

struct ProgramRun {
    bool started = false;
    bool timedOut = false;  // killed after the bound
    int exitCode = -1;      // -1 unless it exited normally
    std::string output;     // standard output
    std::string errors;     // standard error
};

// Runs program in folder cwd with the environment of this process plus extra ("NAME=value")
// and waits for it to end, at most for bound (then it is killed).
ProgramRun RunProgram(const std::string& program, const std::string& cwd,
                      const std::vector<std::string>& extra,
                      std::chrono::milliseconds bound = std::chrono::seconds(30));

// Parsed from the first-frame line of K7M24_SCREENSHOT: false when there is none.
struct FirstFrame {
    long long ms = -1;
    long residentKb = -1;
    int language = -1;
};
bool ParseFirstFrame(const std::string& output, FirstFrame* frame);

}  // namespace windowtest

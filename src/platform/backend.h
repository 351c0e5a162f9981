// How a program entry chooses and configures the platform backend before the game runs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct RunOptions {
    // The folder that plays the part of the program's folder; empty: the executable's.
    std::string programFolder;
    // The headless backend (virtual clock, scripted input, no window or audio device)
    // instead of the window backend.
    bool headless = false;
    std::string inputFile;                        // scripted input events; empty: none
    std::string traceFile;                        // JSON Lines trace; empty: none
    std::vector<std::string> traceOps;            // operations kept; empty: all
    std::vector<std::pair<int, std::string>> shots; // frame -> PNG file of the back screen
    int frames = -1;                              // stop after this many frames; -1: never
    uint64_t seed = 0;                            // the random generator's seed
};

// Chooses the backend; called once before the game's entry runs. False when an option
// cannot be honoured (an input file that does not parse, a trace file that cannot open);
// error then says why.
bool ConfigureBackend(const RunOptions& options, std::string* error);

// True when the run was ended by RunOptions::frames rather than by the program.
bool StoppedByFrameLimit();

} // namespace platform

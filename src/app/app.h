// The program entry shared by the game and the scripted runner.
#pragma once

#include <functional>

struct DiceRoll;

// Where the program starts. Without a warp it starts at the opening notice; with one it
// skips the notice and the title and starts the in-game scene at a story position with
// a new play-through.
struct StartOptions {
    bool warp = false;
    int chapter = 0;
    int turn = 0;
    int act = 0;
    int diceOption = 0;
    int viewpointOption = 0;
    int autosaveOption = 0;
    int slot = 0;
    // For a writer's run: asked which candidate each roll gives (SetDiceChooser); empty:
    // the rolls decide as the game does.
    std::function<int(const DiceRoll& roll)> diceChooser;
    // For a writer's run: draws over every frame before it is presented; empty: nothing.
    std::function<void()> drawOver;
};

// Puts every subsystem back as a fresh process has it; start-up runs it first, so that a
// run never sees what an earlier run in the same process left.
void ResetSubsystems();

// Start-up, the frame loop and shutdown; returns the program's exit code (0, or -1 when
// the platform cannot start).
int GameMain(const StartOptions& options);

// Start-up and the warp, when asked for; false when the platform cannot start.
bool StartGame(const StartOptions& options);
// Shutdown: the window's settings and the read marks kept, music and scripts closed, the
// platform ended.
void EndGame();

// One pass of the frame loop: the scene ticks, the shared timers, pacing and presenting.
// False when the loop is left (window closed, Escape, or the quit scene) before any tick.
bool RunFrame();

// One logic tick: the current scene, then the timers every scene shares. The in-game
// scene draws only in the frame's last tick, when TicksLeft is 1.
void RunTick();

// The roulette: a hand that spins over eight coloured sectors, slows down and comes to
// rest over the colour the act script names.
#pragma once

struct InputState;

// From this tick on the hand stands still over its sector.
inline constexpr int kRouletteRestTick = 1025;

// The one roulette.
struct Roulette {
    bool active = false; // the roulette is shown
    int counter = 0;     // ticks since the start
    int stop = 0;        // sector 0..7 where the hand comes to rest
    double angle = 0.0;  // spin of the hand in radians, clockwise on the screen
    int board = -1;      // pictures
    int hand = -1;
    int top = -1;
    int dark = -1;
};

// Starts the roulette that comes to rest over sector stop (0 orange, 1 navy, 2 black,
// 3 yellow, 4 purple, 5 dark green, 6 white, 7 yellow-green).
void StartRoulette(int stop);
// One in-game tick: the spin, the click sound, and the end at tick 1500 or on a click or
// Enter (after tick 50) in the in-game scene's input.
void UpdateRoulette(const InputState& input);
// Ends a shown roulette at once and releases its pictures (entering the in-game scene).
void CloseRoulette();
// The board, the hand, and the fade-in over the first 255 ticks.
void DrawRoulette();
// True while the roulette is shown: cut-in waits hold and the in-game hotkeys open nothing.
bool RouletteActive();
// The angle at which the hand is drawn: the stop's sector plus the spin.
double RouletteHandAngle();
// The roulette as it stands, for reading.
const Roulette& GetRoulette();

// A fresh run's state: no roulette shown.
void ResetRoulette();

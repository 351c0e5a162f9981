// The dice roll: one of up to three candidate results comes out (at random, by the moment
// of a button press, or by the player's pick of a way of throwing), is shown rolling and
// is written into the play-through.
#pragma once

#include "persistence/game_state.h" // kDiceCandidates

#include <functional>

struct InputState;

// How the candidate is decided.
inline constexpr int kDiceRandom = 0;        // at random, at the start
inline constexpr int kDiceButton = 1;        // by the tick at which the button's menu closes
inline constexpr int kDiceChoice = 2;        // the player picks a way of throwing
inline constexpr int kDiceButtonHidden = 11; // as the button, the result never shown

// Phases of a roll.
inline constexpr int kDicePhaseButton = 100;
inline constexpr int kDicePhaseChoice = 110;
inline constexpr int kDicePhaseRolling = 500;

// The result fades in from this tick of rolling, two alpha steps a tick, and is fully
// shown from the second.
inline constexpr int kDiceResultFromTick = 200;
inline constexpr int kDiceResultShownTick = kDiceResultFromTick + 128;

inline constexpr int kDiceRollPictures = 4;

// The one dice roll.
struct DiceRoll {
    bool active = false;                       // a roll is running
    int phase = 0;                             // kDicePhase*
    int counter = 0;                           // ticks in the phase
    int mode = 0;                              // kDice* mode
    int faces[kDiceCandidates] = {-1, -1, -1}; // candidate results
    int chosen = 0;                            // index of the candidate that comes out
    int count = 0;                             // number of candidates, 1..3
    int rollPictures[kDiceRollPictures] = {-1, -1, -1, -1};
    int facePictures[kDiceCandidates] = {-1, -1, -1};
    int largeFont = -1;
    int smallFont = -1;
};

// Starts a roll of the candidates num1, num2, num3 (-1: no such candidate; num2 -1 leaves
// one candidate, num3 -1 two) decided by mode. Opens the choice menu for the button and
// choice modes.
void StartDiceRoll(int num3, int num2, int mode, int num1);
// The number of candidates a roll of num1, num2, num3 has: 1 when num2 is -1, 2 when num3
// is, else 3.
int DiceCandidateCount(int num2, int num3);
// One in-game tick: the menu's outcome, the rolling sound, the end (tick 800, or a click,
// Enter or Ctrl in the in-game scene's input from tick 200) and the writing of the result.
void UpdateDiceRoll(const InputState& input);
// Ends a running roll at once without writing a result, releasing its pictures and fonts
// (entering the in-game scene).
void CloseDiceRoll();
// The button, the ways of throwing, or the rolling pictures and the result.
void DrawDiceRoll();
// True while a roll runs: dice and cut-in waits hold and the in-game hotkeys open nothing.
bool DiceRollActive();
// The roll as it stands, for reading.
const DiceRoll& GetDiceRoll();

// For a writer's run that wants to see a branch: when set, each roll that starts asks it
// which candidate (0 to count - 1) comes out, and then rolls that one without a menu
// whatever its way of deciding; -1 decides as the roll would. Cleared by ResetDiceRoll.
void SetDiceChooser(std::function<int(const DiceRoll& roll)> chooser);

// A fresh run's state: no roll running, no chooser.
void ResetDiceRoll();

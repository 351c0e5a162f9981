// Cut-ins: the rule book, coin, card and hourglass moments of the board game, each a
// sound and, for the rule book and the cards, a picture held for a fixed time.
#pragma once

// Cut-in kinds, numbered as the act script's cut-in words.
inline constexpr int kCutInRuleBook = 1;
inline constexpr int kCutInRoulette = 2;
inline constexpr int kCutInHourglassSmall = 3;
inline constexpr int kCutInHourglassLarge = 4;
inline constexpr int kCutInCoinGained = 5;
inline constexpr int kCutInCoinLost = 6;
inline constexpr int kCutInWhiteCardDrawn = 7;
inline constexpr int kCutInWhiteCardFulfilled = 8;
inline constexpr int kCutInBlackCardDrawn = 9;
inline constexpr int kCutInBlackCardFulfilled = 10;

inline constexpr int kCutInPictureSlots = 5;

// The one cut-in.
struct CutIn {
    bool active = false;                                     // a cut-in is running
    int counter = 0;                                         // ticks since the start, from 0
    int kind = 0;                                            // kCutIn* kind
    int pictures[kCutInPictureSlots] = {-1, -1, -1, -1, -1}; // -1 when empty
};

// Starts a cut-in of the kind, replacing (and releasing) one that runs. The sound-only
// kinds, the roulette kind and unknown kinds end at once.
void StartCutIn(int kind);
// One in-game tick: the delayed sound, the torn-card count and the end.
void UpdateCutIn();
// Ends a running cut-in at once and releases its pictures (entering the in-game scene).
void CloseCutIn();
// The picture on a black band across the middle of the screen, fading in and out.
void DrawCutIn();
// True while a cut-in runs: cut-in waits hold and the in-game hotkeys open nothing.
bool CutInActive();
// The cut-in as it stands, for reading.
const CutIn& GetCutIn();

// A fresh run's state: no cut-in shown.
void ResetCutIn();

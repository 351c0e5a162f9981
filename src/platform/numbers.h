// Numbers read from outside the program (scripts, maps, saves, input scripts) as the game
// holds them: kept in a range within which the game's sums and products cannot overflow.
#pragma once

#include <algorithm>

// No story needs a number this large: a wait of four and a half hours, a position a
// million tiles away, a million coins. Within it a value can be added to another, scaled
// by a tile or screen size or counted in ticks without leaving int.
inline constexpr int kMaxReadNumber = 1'000'000;

// value as the game holds it: saturated to -kMaxReadNumber..kMaxReadNumber.
constexpr int CheckedNumber(long long value) {
    return static_cast<int>(std::clamp<long long>(value, -kMaxReadNumber, kMaxReadNumber));
}

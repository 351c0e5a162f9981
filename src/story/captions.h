// The texts that name a story position and the players' standing: the caption of a
// round and turn, the counts of cards and points, and the players' colours.
#pragma once

#include <string>

#include "persistence/game_state.h"

// A colour as red, green and blue 0..255.
struct PlayerColour {
    int r;
    int g;
    int b;
};

// Each player's colour, by PlayerIndex.
extern const PlayerColour PlayerColours[kPlayerCount];

// The chapter's caption word followed, for the rounds (chapters 2..15), by a full-width
// space and the name of the player whose turn it is; code page 932, at most 255 bytes.
// Empty for a chapter without a caption word. Heads the status overlay and labels
// bookmarks.
std::string CaptionText(int chapter, int turn);

// A card count or a score in full-width digits (code page 932): 0..9 behind a full-width
// space so that one and two digits line up, 10..19 as two digits, anything else written
// out in full with a full-width minus before a negative value.
std::string CountText(int value);

// The name placeholder of player i ("&SENIOR_N" ... "&HERO_N"); empty outside 0..7.
const char* PlayerPlaceholder(int i);

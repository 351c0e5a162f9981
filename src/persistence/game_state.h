// The play-through record, its copy taken at each act's start, and the bookmark files
// that hold it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kPlayerCount = 8; // PlayerIndex 0..7
inline constexpr int kDiceRounds = 10; // diceRecord rows (rounds 0..9)
inline constexpr int kDiceTurns = 8;   // diceRecord columns (turns 0..7)
inline constexpr int kRuleLineCount = 23;
inline constexpr int kBookmarkSlotCount = 8;
inline constexpr int kDiceCandidates = 3;     // a roll offers up to three ways of throwing
inline constexpr size_t kGameStateSize = 444; // bytes of a bookmark file

// One play-through. On disk these fields are stored in this order, little-endian, with
// no gaps: the offsets are asserted below and the file is written field by field.
struct GameState {
    int32_t chapter;                             // story position: chapter id 0..26
    int32_t turn;                                // turn 0..7 (player t's turn)
    int32_t act;                                 // act 0..19
    int32_t diceRecord[kDiceRounds][kDiceTurns]; // candidate 0..2 chosen per turn; -1 none
    int32_t lastDiceResult;                      // face value of the last roll; -1 none
    int32_t lastDiceChoice;                      // candidate index 0..2 of the last roll
    int32_t cardsTorn;                           // cards torn so far
    int32_t interlude;                           // interlude chapter 16..19; 0 before
    int32_t score[kPlayerCount];                 // points by PlayerIndex
    int32_t whiteCards[kPlayerCount];            // white cards by PlayerIndex
    uint8_t reserved;
    uint8_t scoreScreenUnlocked;          // 1: the status overlay may open
    uint8_t rulesUnlocked;                // 1: the rules overlay may open
    uint8_t ruleRevealed[kRuleLineCount]; // 1: rule line k is shown
    uint8_t diceOption;                   // 0 random dice, 1 chosen dice
    uint8_t viewpointOption;              // 1: other viewpoints' acts are played
    uint8_t autosaveOption;               // 1: the bookmark is written at each act change
    uint8_t padding[3];                   // kept as read; the new-game routine leaves it
};

static_assert(sizeof(GameState) == kGameStateSize);
static_assert(offsetof(GameState, chapter) == 0);
static_assert(offsetof(GameState, turn) == 4);
static_assert(offsetof(GameState, act) == 8);
static_assert(offsetof(GameState, diceRecord) == 12);
static_assert(offsetof(GameState, lastDiceResult) == 332);
static_assert(offsetof(GameState, lastDiceChoice) == 336);
static_assert(offsetof(GameState, cardsTorn) == 340);
static_assert(offsetof(GameState, interlude) == 344);
static_assert(offsetof(GameState, score) == 348);
static_assert(offsetof(GameState, whiteCards) == 380);
static_assert(offsetof(GameState, reserved) == 412);
static_assert(offsetof(GameState, scoreScreenUnlocked) == 413);
static_assert(offsetof(GameState, rulesUnlocked) == 414);
static_assert(offsetof(GameState, ruleRevealed) == 415);
static_assert(offsetof(GameState, diceOption) == 438);
static_assert(offsetof(GameState, viewpointOption) == 439);
static_assert(offsetof(GameState, autosaveOption) == 440);
static_assert(offsetof(GameState, padding) == 441);

// The live record the in-game scene plays.
extern GameState gameState;
// The copy of gameState taken when the current act was loaded; saves write this one.
extern GameState ActSnapshot;

// Fills record for a new play-through; lastDiceChoice and the padding are left as they are.
void InitGameState(GameState& record, int viewpointOption, int diceOption, int autosaveOption,
                   int skipPrologue);
// Writes record to the slot's file (0..7); false when it cannot be written. The old file
// stays whole on failure.
bool WriteBookmark(const GameState& record, int slot);
// Reads the slot's file into record. False, record untouched, when there is no file or it
// is damaged: unreadable, not 444 bytes long, or holding what no saved game can (see
// BookmarkDamaged).
bool ReadBookmark(GameState& record, int slot);
// True when ReadBookmark found the slot's file damaged, or found no file but the copy a
// damaged one was kept aside as (bookmarkNN.sav.bad, in this run or an earlier one), and no
// bookmark has been written there since. The line on standard error is said once, when the
// file goes aside; the slot is never resumed, and a new game there asks before writing.
bool BookmarkDamaged(int slot);
// Removes the temporary files that bookmark saves cut short by a kill left in the save
// folder; the bookmarks themselves are never touched.
void RemoveLeftoverBookmarkTemporaries();

// The record as its 444 bytes on disk.
void GameStateToBytes(const GameState& record, uint8_t bytes[kGameStateSize]);
// The first size bytes (at most 444) replace the same bytes of record.
void GameStateFromBytes(const uint8_t* bytes, size_t size, GameState& record);
// True when every field holds what a play-through saved by the game can: a story
// position, dice choices of -1..2, counts of 0 or more, no interlude or one of the four,
// and flags of 0 or 1. The reserved byte and the padding may hold anything.
bool HoldsSavedGame(const GameState& record);

// A fresh run's state: the live record and the act snapshot all zero, no slot damaged.
void ResetGameState();

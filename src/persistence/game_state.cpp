// The play-through record: new-game values, and the bookmark files written and read
// field by field in little-endian order.
#include "persistence/game_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "core/story_position.h"
#include "persistence/records.h"
#include "platform/platform.h"
#include "platform/save_folder.h"

GameState gameState;
GameState ActSnapshot;

namespace {

bool damagedSlots[kBookmarkSlotCount]; // found damaged in this run, not written since

// Walks the record's fields in file order, handing each to a visitor that either
// stores or loads it; one list of fields serves both directions.
template <typename Visit> void VisitFields(GameState& record, Visit&& visit) {
    visit(record.chapter);
    visit(record.turn);
    visit(record.act);
    for (auto& round : record.diceRecord) {
        for (int32_t& choice : round) {
            visit(choice);
        }
    }
    visit(record.lastDiceResult);
    visit(record.lastDiceChoice);
    visit(record.cardsTorn);
    visit(record.interlude);
    for (int32_t& points : record.score) {
        visit(points);
    }
    for (int32_t& cards : record.whiteCards) {
        visit(cards);
    }
    visit(record.reserved);
    visit(record.scoreScreenUnlocked);
    visit(record.rulesUnlocked);
    for (uint8_t& line : record.ruleRevealed) {
        visit(line);
    }
    visit(record.diceOption);
    visit(record.viewpointOption);
    visit(record.autosaveOption);
    for (uint8_t& pad : record.padding) {
        visit(pad);
    }
}

void BookmarkPath(int slot, char (&path)[260]) {
    std::snprintf(path, sizeof path, ".\\save\\bookmark0%d.sav", slot);
}

bool ValidSlot(int slot) {
    return slot >= 0 && slot < kBookmarkSlotCount;
}

// A damaged bookmark is moved out of the slot's way, so that nothing written there later
// destroys what it held, and said once a run.
void KeepDamagedBookmark(int slot, const char* path) {
    if (damagedSlots[slot]) {
        return;
    }
    damagedSlots[slot] = true;
    std::string aside;
    if (MoveFileAside(path, &aside)) {
        std::fprintf(stderr, "karunera: %s is damaged; kept as %s, not resumed\n", path,
                     aside.c_str());
    } else {
        std::fprintf(stderr, "karunera: %s is damaged; not resumed\n", path);
    }
}

} // namespace

void GameStateToBytes(const GameState& record, uint8_t bytes[kGameStateSize]) {
    GameState copy = record;
    size_t at = 0;
    VisitFields(copy, [&](auto& field) {
        const auto value = static_cast<uint32_t>(field);
        for (size_t i = 0; i < sizeof field; ++i) {
            bytes[at++] = static_cast<uint8_t>(value >> (8 * i));
        }
    });
}

void GameStateFromBytes(const uint8_t* bytes, size_t size, GameState& record) {
    // Overlay the bytes on the record's own image, so that a short file leaves the
    // rest of the record exactly as it was.
    uint8_t image[kGameStateSize];
    GameStateToBytes(record, image);
    if (size > 0) {
        std::memcpy(image, bytes, size < kGameStateSize ? size : kGameStateSize);
    }
    size_t at = 0;
    VisitFields(record, [&](auto& field) {
        uint32_t value = 0;
        for (size_t i = 0; i < sizeof field; ++i) {
            value |= static_cast<uint32_t>(image[at++]) << (8 * i);
        }
        field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    });
}

bool HoldsSavedGame(const GameState& record) {
    // Chapter 0 is no position: the game never saves it.
    const bool inStory = record.chapter > kChapterNone && record.chapter < kChapterCount &&
                         record.turn >= 0 && record.turn < kTurnCount && record.act >= 0 &&
                         record.act < kActCount;
    const auto isChoice = [](int32_t choice) { return choice >= 0 && choice < kDiceCandidates; };
    const auto isCount = [](int32_t count) { return count >= 0; };
    const auto isDiceRow = [&](const int32_t(&row)[kDiceTurns]) {
        return std::all_of(std::begin(row), std::end(row),
                           [&](int32_t choice) { return choice == -1 || isChoice(choice); });
    };
    const bool dice =
        std::all_of(std::begin(record.diceRecord), std::end(record.diceRecord), isDiceRow) &&
        isChoice(record.lastDiceChoice);
    const bool counts =
        isCount(record.cardsTorn) &&
        std::all_of(std::begin(record.score), std::end(record.score), isCount) &&
        std::all_of(std::begin(record.whiteCards), std::end(record.whiteCards), isCount);
    const bool interlude = record.interlude == 0 || (record.interlude >= kChapterInterludeA &&
                                                     record.interlude < kChapterEpilogueA);
    const bool flags =
        IsSavedFlag(record.scoreScreenUnlocked) && IsSavedFlag(record.rulesUnlocked) &&
        std::all_of(std::begin(record.ruleRevealed), std::end(record.ruleRevealed), IsSavedFlag) &&
        IsSavedFlag(record.diceOption) && IsSavedFlag(record.viewpointOption) &&
        IsSavedFlag(record.autosaveOption);
    return inStory && dice && counts && interlude && flags;
}

void InitGameState(GameState& record, int viewpointOption, int diceOption, int autosaveOption,
                   int skipPrologue) {
    record.chapter = skipPrologue == 1 ? 2 : 1;
    record.turn = 0;
    record.act = 0;
    std::memset(record.diceRecord, 0xFF, sizeof record.diceRecord);
    record.lastDiceResult = -1;
    record.cardsTorn = 0;
    record.interlude = 0;
    std::memset(record.score, 0, sizeof record.score);
    std::memset(record.whiteCards, 0, sizeof record.whiteCards);
    record.reserved = 0;
    record.scoreScreenUnlocked = 0;
    record.rulesUnlocked = 0;
    std::memset(record.ruleRevealed, 0, sizeof record.ruleRevealed);
    record.diceOption = static_cast<uint8_t>(diceOption);
    record.viewpointOption = static_cast<uint8_t>(viewpointOption);
    record.autosaveOption = static_cast<uint8_t>(autosaveOption);
}

bool WriteBookmark(const GameState& record, int slot) {
    // Slot -1 is a replay, which never saves.
    if (!ValidSlot(slot)) {
        return false;
    }
    char path[260];
    BookmarkPath(slot, path);
    uint8_t bytes[kGameStateSize];
    GameStateToBytes(record, bytes);
    if (!WriteRecordFile(path, bytes, sizeof bytes)) {
        return false;
    }
    damagedSlots[slot] = false;
    return true;
}

void RemoveLeftoverBookmarkTemporaries() {
    for (int slot = 0; slot < kBookmarkSlotCount; ++slot) {
        char path[260];
        BookmarkPath(slot, path);
        RemoveLeftoverTemporaries(path);
    }
}

bool ReadBookmark(GameState& record, int slot) {
    if (!ValidSlot(slot)) {
        return false;
    }
    char path[260];
    BookmarkPath(slot, path);
    std::vector<unsigned char> bytes;
    const bool read = ReadWholeFile(path, &bytes);
    if (!read && LooseFileSize(path) < 0) {
        // No file: an empty slot, or one whose damaged file went aside in this run or an
        // earlier one, which stays damaged (not empty) until something is saved there.
        const std::string aside = std::string(path) + ".bad";
        damagedSlots[slot] = damagedSlots[slot] || LooseFileSize(aside.c_str()) >= 0;
        return false;
    }
    GameState saved = record;
    if (read && bytes.size() == kGameStateSize) {
        GameStateFromBytes(bytes.data(), bytes.size(), saved);
    }
    // A file cut short or grown, or one holding what the game never saves, would resume
    // a play-through that never was.
    if (!read || bytes.size() != kGameStateSize || !HoldsSavedGame(saved)) {
        KeepDamagedBookmark(slot, path);
        return false;
    }
    damagedSlots[slot] = false;
    record = saved;
    return true;
}

bool BookmarkDamaged(int slot) {
    return ValidSlot(slot) && damagedSlots[slot];
}

void ResetGameState() {
    gameState = GameState{};
    ActSnapshot = GameState{};
    std::fill(std::begin(damagedSlots), std::end(damagedSlots), false);
}

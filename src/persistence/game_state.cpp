// The play-through record: new-game values, and the bookmark files written and read
// field by field in little-endian order.
#include "persistence/game_state.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/story_position.h"
#include "persistence/records.h"
#include "platform/platform.h"
#include "platform/save_folder.h"

GameState gameState;
GameState ActSnapshot;

namespace {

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

// A story position that the scenario table can look up.
bool CursorInTable(const GameState& record) {
    return record.chapter >= 0 && record.chapter < kChapterCount && record.turn >= 0 &&
           record.turn < kTurnCount && record.act >= 0 && record.act < kActCount;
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
    return WriteRecordFile(path, bytes, sizeof bytes);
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
    if (!ReadWholeFile(path, &bytes)) {
        return false;
    }
    GameState read = record;
    GameStateFromBytes(bytes.data(), bytes.size(), read);
    // The story position indexes the scenario table; a position outside it is no
    // play-through that can be resumed.
    if (!CursorInTable(read)) {
        return false;
    }
    record = read;
    return true;
}

void ResetGameState() {
    gameState = GameState{};
    ActSnapshot = GameState{};
}

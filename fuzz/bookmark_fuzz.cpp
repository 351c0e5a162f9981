// Bookmark files on any bytes: read as the game state, and a state that is taken used the
// way resuming uses it (scenario lookups by the story position).
#include "fuzz_support.h"

#include "persistence/game_state.h"
#include "story/scenario_table.h"

#include <algorithm>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        FuzzRoot();
        BuildScenarioTable();
        return true;
    }();
    (void)ready;
    WriteFuzzFile("save/bookmark00.sav", FuzzBytes(data, size));
    GameState record{};
    if (ReadBookmark(record, 0)) {
        FuzzCheck(HoldsSavedGame(record), "a bookmark taken holds a saved game");
        ActExists(record.chapter, record.turn, record.act);
        ScenarioAt(record.chapter, record.turn, record.act);
        ChapterCaptionWord(record.chapter);
        RoundOf(record.chapter);
        // What was read is written back the same.
        uint8_t bytes[kGameStateSize];
        GameStateToBytes(record, bytes);
        GameState again{};
        GameStateFromBytes(bytes, sizeof bytes, again);
        uint8_t twice[kGameStateSize];
        GameStateToBytes(again, twice);
        FuzzCheck(std::equal(bytes, bytes + kGameStateSize, twice), "a bookmark round-trips");
    }
    // A damaged file was kept aside; one name is enough for the next input.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(FuzzRoot()) / "save/bookmark00.sav.bad", ignored);
    return 0;
}

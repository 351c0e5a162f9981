// The save files on arbitrary bytes: a bookmark, the configuration and the global record
// are read, and what they hold is then used the way the game uses it (scenario lookups by
// the story position, the music volume table by the music level).
#include "fuzz_root.h"

#include "audio/bgm.h"
#include "persistence/game_state.h"
#include "persistence/records.h"
#include "platform/platform.h"
#include "story/scenario_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        FuzzRoot();
        CreateDirectoryA(".\\save");
        BuildScenarioTable();
        return true;
    }();
    (void)ready;
    WriteFuzzFile("save/bookmark00.sav", data, size);
    WriteFuzzFile("save/config.sav", data, size);
    WriteFuzzFile("save/global.sav", data, size);

    GameState record{};
    if (ReadBookmark(record, 0)) {
        ActExists(record.chapter, record.turn, record.act);
        ScenarioAt(record.chapter, record.turn, record.act);
        ChapterCaptionWord(record.chapter);
        RoundOf(record.chapter);
    }
    ClearRecords();
    LoadGlobal();
    LoadConfig();
    bgmPlayer.handle = 1; // any handle: the volume is worked out before it is applied
    ApplyBgmVolume();
    bgmPlayer.handle = -1;
    return 0;
}

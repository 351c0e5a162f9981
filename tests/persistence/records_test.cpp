// The global and configuration records: first start, short and odd files, and writes
// that fail without harming what is on disk.
#include "persistence/records.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "../app/headless_run.h"
#include "persistence/game_state.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Start-up's order for the two records.
void LoadAtStartUp() {
    ClearRecords();
    LoadGlobal();
    if (!LoadConfig()) {
        SetConfigDefaults();
    }
    SaveConfig();
}

TEST(PersistenceRecords, FirstStartWritesBothFilesWithTheirDefaults) {
    HeadlessRun run;
    LoadAtStartUp();
    Bytes global = {0, 0, 1, 1, 1, 1};
    global.resize(23, 0);
    EXPECT_EQ(run.Read("save/global.sav"), global);
    EXPECT_EQ(run.Read("save/config.sav"), (Bytes{0, 1, 1, 0, 7, 7, 0}));
}

TEST(PersistenceRecords, ShortConfigFillsOnlyItsLengthOverZeros) {
    struct Case {
        Bytes file;
        Bytes rewritten;
    };
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0, 0, 0}},
        {{9, 9, 9, 9, 3}, {9, 9, 9, 9, 3, 0, 0}},
        {{0, 1, 1, 0, 10, 0, 1, 0xFF, 0xFF}, {0, 1, 1, 0, 10, 0, 1}},
    };
    for (const Case& c : cases) {
        HeadlessRun run;
        run.Write("save/config.sav", c.file);
        LoadAtStartUp();
        EXPECT_EQ(run.Read("save/config.sav"), c.rewritten);
    }
}

TEST(PersistenceRecords, ExistingGlobalIsReadAndNotRewritten) {
    HeadlessRun run;
    Bytes global(23, 0);
    global[6 + 16] = 1;
    global[4] = 0;
    run.Write("save/global.sav", {global.begin(), global.begin() + 10}); // short
    LoadAtStartUp();
    EXPECT_EQ(globalRecord.askPrologueSkip, 0);
    EXPECT_EQ(globalRecord.askSaveMethod, 0); // zeros from program start, not defaults
    EXPECT_EQ(run.Read("save/global.sav").size(), 10u);

    // Unlocking a scene saves the whole record, even when it was already unlocked.
    globalRecord.recollectionUnlocked[3] = 1;
    ASSERT_TRUE(SaveGlobal());
    Bytes expected(23, 0);
    expected[6 + 3] = 1;
    EXPECT_EQ(run.Read("save/global.sav"), expected);
}

TEST(PersistenceRecords, ReadOnlySaveFolderFailsWithoutTouchingTheFiles) {
    namespace fs = std::filesystem;
    HeadlessRun run;
    LoadAtStartUp();
    const Bytes config = run.Read("save/config.sav");
    const Bytes global = run.Read("save/global.sav");
    fs::permissions(run.Folder() / "save", fs::perms::owner_read | fs::perms::owner_exec);
    const bool folderWritable = static_cast<bool>(std::ofstream(run.Folder() / "save/probe"));
    if (folderWritable) {
        fs::permissions(run.Folder() / "save", fs::perms::owner_all);
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    configRecord.bgmVolume = 2;
    globalRecord.recollectionUnlocked[1] = 1;
    SaveConfig();
    EXPECT_FALSE(SaveGlobal());
    fs::permissions(run.Folder() / "save", fs::perms::owner_all);
    EXPECT_EQ(run.Read("save/config.sav"), config);
    EXPECT_EQ(run.Read("save/global.sav"), global);
}

TEST(PersistenceRecords, SaveFolderThatCannotBeCreatedStillStarts) {
    HeadlessRun run;
    std::filesystem::remove_all(run.Folder() / "save");
    run.Write("save", {'x'}); // a file where the folder should be
    LoadAtStartUp();
    EXPECT_EQ(configRecord.bgmVolume, 7);
    EXPECT_EQ(globalRecord.askSaveMethod, 1);
    EXPECT_FALSE(SaveGlobal());
    EXPECT_EQ(run.Read("save"), Bytes{'x'});
}

#ifndef _WIN32 // FIFOs
// FIFOs in place of the save files (an open to read one would wait for a writer for
// ever): the records take the path of files that cannot be read, and a bookmark reads
// as an empty slot.
TEST(PersistenceRecords, FifosInPlaceOfSaveFilesAreUnreadableFiles) {
    alarm(60); // a reader stuck on a FIFO ends the test binary rather than hanging it
    HeadlessRun run;
    for (const char* name : {"config.sav", "global.sav", "bookmark02.sav"}) {
        ASSERT_EQ(mkfifo((run.Folder() / "save" / name).c_str(), 0644), 0) << name;
    }
    LoadAtStartUp();
    EXPECT_EQ(configRecord.bgmVolume, 7);
    EXPECT_EQ(globalRecord.askSaveMethod, 1);
    EXPECT_EQ(run.Read("save/config.sav"), (Bytes{0, 1, 1, 0, 7, 7, 0}));
    EXPECT_EQ(run.Read("save/global.sav").size(), 23u);
    EXPECT_TRUE(std::filesystem::is_fifo(run.Folder() / "save/config.sav.bad"));
    GameState record{};
    EXPECT_FALSE(ReadBookmark(record, 2));
    alarm(0);
}
#endif

} // namespace

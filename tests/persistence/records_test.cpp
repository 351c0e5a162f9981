// The global and configuration records: first start, damaged and odd files, and writes
// that fail without harming what is on disk.
#include "persistence/records.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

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

Bytes DefaultGlobal() {
    Bytes global = {0, 0, 1, 1, 1, 1};
    global.resize(23, 0);
    return global;
}

TEST(PersistenceRecords, FirstStartWritesBothFilesWithTheirDefaults) {
    HeadlessRun run;
    LoadAtStartUp();
    EXPECT_EQ(run.Read("save/global.sav"), DefaultGlobal());
    EXPECT_EQ(run.Read("save/config.sav"), (Bytes{0, 1, 1, 0, 7, 7, 0}));
}

// A record file of another length, or with a level or flag the game never saves, is kept
// aside whole and the defaults are used and written in its place; one that the game could
// have saved is read as it is.
TEST(PersistenceRecords, ARecordOfAnotherLengthOrOutsideItsRangesIsKeptAside) {
    const Bytes defaultConfig = {0, 1, 1, 0, 7, 7, 0};
    Bytes global(23, 0);
    global[6 + 16] = 1;
    Bytes longGlobal = global;
    longGlobal.push_back(0);
    auto globalWith = [&](size_t at, uint8_t value) {
        Bytes changed = global;
        changed[at] = value;
        return changed;
    };
    struct Case {
        const char* file;
        Bytes bytes;
        bool damaged;
    };
    const Case cases[] = {
        {"config.sav", {}, true},
        {"config.sav", {9, 9, 9, 9, 3}, true},
        {"config.sav", {0, 1, 1, 0, 10, 0, 1, 0xFF}, true},
        {"config.sav", {0, 1, 1, 0, 11, 7, 0}, true},
        {"config.sav", {0, 1, 1, 0, 7, 0xFF, 0}, true},
        {"config.sav", {0, 1, 1, 0, 7, 7, 2}, true},
        {"config.sav", {0xFF, 0x80, 9, 9, 10, 0, 1}, false},
        {"global.sav", {global.begin(), global.begin() + 10}, true},
        {"global.sav", longGlobal, true},
        {"global.sav", globalWith(1, 2), true},
        {"global.sav", globalWith(5, 2), true},
        {"global.sav", globalWith(6 + 3, 0xFF), true},
        {"global.sav", globalWith(0, 0xFF), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.bytes.size()) + " bytes");
        HeadlessRun run;
        const std::string path = std::string("save/") + c.file;
        run.Write(path, c.bytes);
        testing::internal::CaptureStderr();
        LoadAtStartUp();
        const std::string said = testing::internal::GetCapturedStderr();
        const bool config = std::string(c.file) == "config.sav";
        if (!c.damaged) {
            EXPECT_EQ(run.Read(path), c.bytes);
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(run.Read(path + ".bad"), c.bytes);
        EXPECT_EQ(run.Read(path), config ? defaultConfig : DefaultGlobal());
        EXPECT_EQ(said, "karunera: .\\save\\" + std::string(c.file) +
                            " is damaged; kept as .\\save\\" + c.file + ".bad, defaults used\n");
    }
}

TEST(PersistenceRecords, ExistingGlobalIsReadAndNotRewritten) {
    HeadlessRun run;
    Bytes global(23, 0);
    global[6 + 16] = 1;
    run.Write("save/global.sav", global);
    LoadAtStartUp();
    EXPECT_EQ(globalRecord.askPrologueSkip, 0);
    EXPECT_EQ(globalRecord.recollectionUnlocked[16], 1);
    EXPECT_EQ(run.Read("save/global.sav"), global);

    // Unlocking a scene saves the whole record, even when it was already unlocked.
    globalRecord.recollectionUnlocked[3] = 1;
    ASSERT_TRUE(SaveGlobal());
    Bytes expected(23, 0);
    expected[6 + 3] = 1;
    expected[6 + 16] = 1;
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
    EXPECT_TRUE(BookmarkDamaged(2));
    EXPECT_TRUE(std::filesystem::is_fifo(run.Folder() / "save/bookmark02.sav.bad"));
    alarm(0);
}
#endif

} // namespace

// Saving that is cut short: the program is killed or exits in the middle of writing a
// bookmark, the global record or the configuration, or the write fails part-way. The
// file saved before must still be whole and load through the game's own reader.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "../app/headless_run.h"
#include "persistence/game_state.h"
#include "persistence/records.h"
#include "platform/backend.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

constexpr int kSlot = 2;
constexpr int kStoppedExitCode = 42;

// A record kind as the game saves and loads it: the file, how it is saved from memory,
// how the saved state is put in memory, and whether the game's reader loads the file
// back as that state.
struct Saver {
    const char* name;
    const char* file; // under the program folder
    size_t size;
    std::function<void(uint8_t fill)> set; // puts a recognisable state in memory
    std::function<bool()> save;            // false when the save reports failure
    std::function<bool(uint8_t fill)> loadsAs;
};

// Records the game could have saved, told apart by fill.
GameState Bookmark(uint8_t fill) {
    GameState record;
    std::memset(&record, fill, sizeof record);
    InitGameState(record, 0, 1, 1, 0);
    record.chapter = 3;
    record.turn = 2;
    record.act = fill % 10;
    record.lastDiceChoice = fill % 3;
    for (int i = 0; i < kPlayerCount; ++i) {
        record.score[i] = fill + i;
    }
    return record;
}

GlobalRecord Global(uint8_t fill) {
    GlobalRecord record{};
    record.reserved0 = fill;
    record.reserved2 = fill;
    for (int k = 0; k < kRecollectionCount; ++k) {
        record.recollectionUnlocked[k] = (fill >> (k % 8)) & 1;
    }
    return record;
}

ConfigRecord Config(uint8_t fill) {
    ConfigRecord record{};
    record.reserved0 = static_cast<int8_t>(fill);
    record.reserved3 = static_cast<int8_t>(fill);
    record.bgmVolume = static_cast<int8_t>(fill % 11);
    record.seVolume = static_cast<int8_t>(fill % 7);
    record.instantText = static_cast<int8_t>(fill & 1);
    return record;
}

bool SameBytes(const void* a, const void* b, size_t size) {
    return std::memcmp(a, b, size) == 0;
}

std::vector<Saver> Savers() {
    static GameState bookmark;
    return {
        {"bookmark", "save/bookmark02.sav", kGameStateSize,
         [](uint8_t fill) { bookmark = Bookmark(fill); },
         [] { return WriteBookmark(bookmark, kSlot); },
         [](uint8_t fill) {
             GameState read{};
             const GameState expected = Bookmark(fill);
             return ReadBookmark(read, kSlot) && SameBytes(&read, &expected, sizeof read);
         }},
        {"global record", "save/global.sav", sizeof(GlobalRecord),
         [](uint8_t fill) { globalRecord = Global(fill); }, [] { return SaveGlobal(); },
         [](uint8_t fill) {
             ClearRecords();
             LoadGlobal();
             const GlobalRecord expected = Global(fill);
             return SameBytes(&globalRecord, &expected, sizeof expected);
         }},
        {"configuration", "save/config.sav", sizeof(ConfigRecord),
         [](uint8_t fill) { configRecord = Config(fill); },
         [] {
             SaveConfig();
             return true; // the game does not hear of a failed configuration save
         },
         [](uint8_t fill) {
             ClearRecords();
             const ConfigRecord expected = Config(fill);
             return LoadConfig() && SameBytes(&configRecord, &expected, sizeof expected);
         }},
    };
}

enum class Stop { Kill, Exit, Fail };

// The write of the file lets `after` bytes in, then the process is killed (as by a
// crash), exits at once (as by a power cut, for the file's sake), or the write fails.
void StopWritesAfter(size_t after, Stop stop) {
    platform::SetWriteFaultHook([after, stop](size_t written, size_t left) -> size_t {
        if (written < after) {
            return std::min(after - written, left);
        }
        if (stop == Stop::Kill) {
            raise(SIGKILL);
        } else if (stop == Stop::Exit) {
            _exit(kStoppedExitCode);
        }
        return 0;
    });
}

std::vector<size_t> StopPoints(size_t size) {
    return {0, 1, size / 2, size - 1};
}

TEST(PersistenceCrashSafe, AStoppedSaveLeavesThePreviousFileWholeAndLoadable) {
    for (const Saver& saver : Savers()) {
        for (const Stop stop : {Stop::Kill, Stop::Exit}) {
            for (const size_t after : StopPoints(saver.size)) {
                SCOPED_TRACE(std::string(saver.name) +
                             (stop == Stop::Kill ? " killed" : " exited") + " after " +
                             std::to_string(after) + " bytes");
                HeadlessRun run;
                saver.set(0x11);
                ASSERT_TRUE(saver.save());
                const Bytes before = run.Read(saver.file);
                ASSERT_EQ(before.size(), saver.size);

                const pid_t child = fork();
                ASSERT_NE(child, -1);
                if (child == 0) {
                    StopWritesAfter(after, stop);
                    saver.set(0x22);
                    saver.save();
                    _exit(0); // the save went through: the parent sees a clean exit
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                if (stop == Stop::Kill) {
                    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
                } else {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kStoppedExitCode);
                }
                EXPECT_EQ(run.Read(saver.file), before);
                EXPECT_TRUE(saver.loadsAs(0x11));

                // What the stopped save left behind does not get in the next one's way.
                saver.set(0x33);
                EXPECT_TRUE(saver.save());
                EXPECT_TRUE(saver.loadsAs(0x33));
            }
        }
    }
}

TEST(PersistenceCrashSafe, AWriteThatFailsPartWayKeepsThePreviousFileAndLeavesNoDebris) {
    for (const Saver& saver : Savers()) {
        for (const size_t after : StopPoints(saver.size)) {
            SCOPED_TRACE(std::string(saver.name) + " failing after " + std::to_string(after) +
                         " bytes");
            HeadlessRun run;
            saver.set(0x11);
            ASSERT_TRUE(saver.save());
            const Bytes before = run.Read(saver.file);

            StopWritesAfter(after, Stop::Fail);
            saver.set(0x22);
            const int failures = FailedSaveCount();
            testing::internal::CaptureStderr();
            const bool saved = saver.save();
            const std::string said = testing::internal::GetCapturedStderr();
            platform::SetWriteFaultHook(nullptr);
            if (std::string(saver.name) != "configuration") {
                EXPECT_FALSE(saved);
            }
            // Said once, with the file and why; counted for the notice the player sees.
            EXPECT_EQ(said, "karunera: cannot save " + std::string(saver.file) +
                                ": No space left on device\n");
            EXPECT_EQ(FailedSaveCount(), failures + 1);
            EXPECT_EQ(run.Read(saver.file), before);
            EXPECT_TRUE(saver.loadsAs(0x11));
            size_t files = 0;
            for (const auto& entry : fs::directory_iterator(run.Folder() / "save")) {
                EXPECT_EQ(entry.path(), run.Folder() / saver.file);
                ++files;
            }
            EXPECT_EQ(files, 1u);
        }
    }
}

// The game started on the folder, as a player starts it again after the kill.
void StartGameOn(const fs::path& folder) {
    const std::string command = std::string(KARUNERA_TOOL) + " run --root " + folder.string() +
                                " --frames 1 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(PersistenceCrashSafe, TemporaryFilesLeftByKilledSavesAreRemovedAtStartAndNothingElse) {
    HeadlessRun run;
    const fs::path save = run.Folder() / "save";
    std::vector<std::pair<fs::path, Bytes>> finished;
    for (const Saver& saver : Savers()) {
        SCOPED_TRACE(saver.name);
        saver.set(0x11);
        ASSERT_TRUE(saver.save());
        // Two kills between writing the temporary file and renaming it.
        for (int kill = 0; kill < 2; ++kill) {
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                StopWritesAfter(saver.size / 2, Stop::Kill);
                saver.set(0x22);
                saver.save();
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
        }
        finished.emplace_back(run.Folder() / saver.file, run.Read(saver.file));
    }
    size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(save)) {
        leftovers += entry.path().extension() != ".sav" ? 1 : 0;
    }
    ASSERT_EQ(leftovers, 6u); // the kills did leave their files
    // The settings and read-marks files are written the same way.
    run.Write("save/settings.ini.karunera-tmp-Q1w2E3", {1});
    run.Write("save/read.dat.karunera-tmp-Z9y8X7", {1});

    // Copies a player keeps beside the saves, the game's own hundredth kept-aside file,
    // temporaries of older versions (which look just like such copies), and names close
    // to ours that the game never writes.
    const char* const strangers[] = {
        "bookmark00.sav.backup",
        "bookmark03.sav.202701",
        "global.sav.backup",
        "config.sav.before",
        "read.dat.backup",
        "settings.ini.bad100",
        "bookmark02.sav.Ab12Cd",
        "bookmark02.sav.bad",
        "bookmark02.sav.ABCDE",
        "bookmark08.sav.ABCDEF",
        "notes.txt.karunera-tmp-ABCDEF",
        "Global.sav.karunera-tmp-ABCDEF",
        "settings.ini.bad",
        "bookmark02.sav.karunera-tmp-ABCDE",
        "bookmark02.sav.karunera-tmp-ABCDEFG",
        "bookmark02.sav.karunera-tmp-ABC-EF",
        "config.sav.karunera-tmp-ABCDEF.bad",
    };
    for (const char* name : strangers) {
        run.Write(std::string("save/") + name, {7});
    }
    fs::create_directories(save / "global.sav.karunera-tmp-QWERTY" / "inside");
    fs::create_symlink(save / "global.sav", save / "config.sav.karunera-tmp-LINKED");

    StartGameOn(run.Folder());
    for (const auto& [file, bytes] : finished) {
        EXPECT_EQ(run.Read(fs::relative(file, run.Folder()).string()), bytes) << file;
    }
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(save)) {
        left.insert(entry.path().filename().string());
    }
    std::set<std::string> expected = {"bookmark02.sav", "global.sav", "config.sav",
                                      "global.sav.karunera-tmp-QWERTY",
                                      "config.sav.karunera-tmp-LINKED"};
    expected.insert(std::begin(strangers), std::end(strangers));
    EXPECT_EQ(left, expected);
}

// Start-up's order for the two records.
void LoadRecordsAtStartUp() {
    ClearRecords();
    LoadGlobal();
    if (!LoadConfig()) {
        SetConfigDefaults();
    }
    SaveConfig();
}

// Makes the record file at relative unreadable while keeping what it holds; returns how
// to tell that a path still holds it.
using Unreadable = std::function<std::function<bool(const fs::path&)>(const fs::path&)>;

TEST(PersistenceCrashSafe, AnUnreadableRecordIsKeptAsideBeforeTheDefaultsReplaceIt) {
    const std::pair<const char*, Unreadable> kinds[] = {
        {"larger than a file is read",
         [](const fs::path& file) {
             fs::resize_file(file, (uintmax_t{1} << 30) + 1); // sparse: costs no disk
             return [](const fs::path& p) {
                 return fs::is_regular_file(p) && fs::file_size(p) == (uintmax_t{1} << 30) + 1;
             };
         }},
        {"a folder in its place",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directories(file / "inside");
             return [](const fs::path& p) { return fs::is_directory(p / "inside"); };
         }},
    };
    for (const auto& [what, makeUnreadable] : kinds) {
        SCOPED_TRACE(what);
        HeadlessRun run;
        LoadRecordsAtStartUp(); // a first start writes the defaults
        const fs::path save = run.Folder() / "save";
        const auto globalHeld = makeUnreadable(save / "global.sav");
        const auto configHeld = makeUnreadable(save / "config.sav");
        // An earlier file kept aside is not replaced either.
        run.Write("save/global.sav.bad", {1, 2, 3});

        LoadRecordsAtStartUp();
        EXPECT_EQ(globalRecord.askSaveMethod, 1);
        EXPECT_EQ(configRecord.bgmVolume, 7);
        EXPECT_TRUE(globalHeld(save / "global.sav.bad2"));
        EXPECT_TRUE(configHeld(save / "config.sav.bad"));
        EXPECT_EQ(run.Read("save/global.sav.bad"), (Bytes{1, 2, 3}));
        EXPECT_EQ(run.Read("save/global.sav").size(), sizeof(GlobalRecord));
        EXPECT_EQ(run.Read("save/config.sav"), (Bytes{0, 1, 1, 0, 7, 7, 0}));
    }
}

} // namespace

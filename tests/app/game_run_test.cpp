// The whole program through `karunera-tool run` on an empty content folder: the files it
// writes at start-up, its frame loop as the trace shows it, and how it quits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "headless_run.h"
#include "persistence/game_state.h"
#include "persistence/records.h"
#include "persistence/settings.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Each test gets its own folder under a random name, so tests running side by side don't meet.
// Within one test the folder outlives each Run: input and trace are replaced, while the save
// folder carries over to the next start.
class AppGameRun : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("karunera-app-run-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        // With an error code given, a folder that cannot be removed doesn't throw out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Runs the program; returns its exit code.
    int Run(const std::string& input, const std::string& extra) {
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the tool starts.
        std::ofstream(root_ / "input.txt") << input;
        const std::string command = std::string(KARUNERA_TOOL) + " run --root " + root_.string() +
                                    " --input " + (root_ / "input.txt").string() + " --trace " +
                                    (root_ / "trace.jsonl").string() + " " + extra +
                                    " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        // The status is in wait format, so an exit code shows only its low eight bits; -1 here
        // means there was no normal exit.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<nlohmann::json> Trace() const { return ReadTraceFile(root_ / "trace.jsonl"); }
    // A missing file reads as empty, just as an empty one does; tests that must tell them apart
    // ask fs::exists.
    Bytes Read(const std::string& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path root_;
};

TEST_F(AppGameRun, FirstStartWritesBothRecordsAndEscapeQuitsWithoutSaving) {
    EXPECT_EQ(Run("5 key 1\n", ""), 0);
    Bytes global = {0, 0, 1, 1, 1, 1};
    // The six bytes above are the start of the record and the rest is zero. Comparing whole
    // vectors checks the length of 23 as well.
    global.resize(23, 0);
    EXPECT_EQ(Read("save/global.sav"), global);
    EXPECT_EQ(Read("save/config.sav"), (Bytes{0, 1, 1, 0, 7, 7, 0}));
    int flips = 0;
    for (const auto& call : Trace()) {
        flips += call["op"] == "ScreenFlip" ? 1 : 0;
    }
    EXPECT_EQ(flips, 5); // frames 0..4; Escape is seen at the top of frame 5
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_FALSE(fs::exists(root_ / ("save/bookmark0" + std::to_string(slot) + ".sav")));
    }
}

TEST_F(AppGameRun, ClosingTheWindowQuitsAndAnEmptyConfigIsKeptAsideAtStart) {
    fs::create_directories(root_ / "save");
    // Writing an empty string still creates the file, with length zero, so the program meets an
    // empty config and not a missing one.
    std::ofstream(root_ / "save/config.sav", std::ios::binary) << "";
    EXPECT_EQ(Run("3 close\n", ""), 0);
    EXPECT_EQ(Read("save/config.sav"), (Bytes{0, 1, 1, 0, 7, 7, 0}));
    EXPECT_TRUE(fs::exists(root_ / "save/config.sav.bad"));
}

TEST_F(AppGameRun, SetUpAndEveryFrameFollowTheirOrder) {
    ASSERT_EQ(Run("", "--frames 3"), 0);
    const auto trace = Trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0]["op"], "SetMainWindowText");
    EXPECT_EQ(trace[0]["a"][0], "カルネラ ver1.0");
    EXPECT_EQ(trace[1]["op"], "SetGraphMode");
    EXPECT_EQ(trace[1]["a"], nlohmann::json::parse("[800, 600, 32, 60]"));
    // Each frame ends with the wait to 16 ms, the rate overlay outside the screen and
    // the flip.
    std::vector<std::string> frameEnd;
    // Only these three operations are gathered, so other calls may come between them. For 3 frames
    // the list must be exactly 9 entries long, so one extra flip or wait anywhere in the run,
    // set-up included, fails the test.
    for (const auto& call : trace) {
        const std::string op = call["op"];
        if (op == "WaitTimer" || op == "DrawFormatString" || op == "ScreenFlip") {
            frameEnd.push_back(op);
        }
        if (op == "WaitTimer") {
            EXPECT_EQ(call["a"][0], 16);
        }
        if (op == "DrawFormatString") {
            EXPECT_EQ(call["a"][0], 800);
            EXPECT_EQ(call["a"][1], 650);
            EXPECT_EQ(call["a"][2], 0xFFFFFF);
            // A search backwards from position 0 can match only at position 0, which makes this a
            // test of the prefix.
            EXPECT_EQ(call["a"][3].get<std::string>().rfind("fps:", 0), 0u);
        }
    }
    const std::vector<std::string> oneFrame = {"WaitTimer", "DrawFormatString", "ScreenFlip"};
    std::vector<std::string> expected;
    for (int frame = 0; frame < 3; ++frame) {
        expected.insert(expected.end(), oneFrame.begin(), oneFrame.end());
    }
    EXPECT_EQ(frameEnd, expected);
}

// Every file of the save folder: its bytes and when it was last written.
std::map<std::string, std::pair<Bytes, fs::file_time_type>> SaveFolderFiles(const fs::path& root) {
    // Keyed by name, so two listings compare equal whatever order the folder is walked in. The
    // write time shows a file rewritten with the same bytes. The save folder must exist, or the
    // iterator throws.
    std::map<std::string, std::pair<Bytes, fs::file_time_type>> files;
    for (const auto& entry : fs::directory_iterator(root / "save")) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {
            Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            fs::last_write_time(entry.path())};
    }
    return files;
}

// Starts `karunera-tool run` on root with its standard error added to errors; its exit code.
int StartCopy(const fs::path& root, const fs::path& errors) {
    // These two strings own the characters the argument array points to, so they must live until
    // posix_spawn has returned.
    const std::string rootText = root.string();
    const std::string tool = KARUNERA_TOOL;
    char* const arguments[] = {const_cast<char*>(tool.c_str()),
                               const_cast<char*>("run"),
                               const_cast<char*>("--root"),
                               const_cast<char*>(rootText.c_str()),
                               const_cast<char*>("--frames"),
                               const_cast<char*>("1"),
                               nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // Appending keeps the lines of earlier copies, so a test can start many copies and count their
    // messages afterwards.
    posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, tool.c_str(), &files, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    // The child's id is valid only after a successful spawn, so the wait comes second. -1000 lies
    // outside what an exit code or the -1 for an abnormal end can give.
    if (spawned != 0 || waitpid(child, &status, 0) != child) {
        return -1000;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The second copy stops at the lock: the first one's half-written temporary, a settings
// file it would set aside, a short record it would rewrite and a missing one it would
// create all stay as they are, and it says why in one line.
TEST_F(AppGameRun, SecondCopyEndsWithMinusOneTouchingNothingInTheSaveFolder) {
    fs::create_directories(root_ / "save");
    std::ofstream(root_ / "save/bookmark00.sav.karunera-tmp-AbC123") << "half";
    std::ofstream(root_ / "save/settings.ini") << "not settings";
    std::ofstream(root_ / "save/config.sav") << "ab";
    // This process plays the first copy: it holds the save folder.
    platform::RunOptions first;
    first.headless = true;
    first.programFolder = root_.string();
    std::string error;
    ASSERT_TRUE(platform::ConfigureBackend(first, &error)) << error;
    ASSERT_EQ(SetDoubleStartValidFlag(FALSE), 0);
    // Listed once this process holds the folder and before the copy starts, so a difference can
    // only come from the copy's run.
    const auto before = SaveFolderFiles(root_);
    const int code = StartCopy(root_, root_ / "errors.txt");
    const auto after = SaveFolderFiles(root_);
    // The first copy lets go only after the second listing; released earlier, the folder would be
    // free for the second copy to start on.
    platform::FinishRun();
    EXPECT_EQ(code, 255); // -1
    EXPECT_TRUE(after == before);
    // Equal listings alone would also pass if both held an extra file or both lacked a planted
    // one; the count excludes that.
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(Read("errors.txt"),
              Bytes(Text("cannot start: another copy of the game is running on the save folder " +
                         (root_ / "save").string() + "\n")));
}

// A second copy started over and over while the first saves, each save slowed down so
// that a temporary file is nearly always there: every save goes through and every file
// holds what was saved last.
TEST_F(AppGameRun, SecondCopiesStartedDuringSavesLeaveEverySaveWhole) {
    constexpr int kStarts = 200;
    platform::RunOptions first;
    first.headless = true;
    first.programFolder = root_.string();
    std::string error;
    ASSERT_TRUE(platform::ConfigureBackend(first, &error)) << error;
    ASSERT_TRUE(StartGame(StartOptions{}));
    platform::SetWriteFaultHook([](size_t written, size_t left) {
        // The delay comes once per write, before its first byte, and not again for later pieces.
        // Returning left unchanged asks for no shortened write.
        if (written == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return left;
    });
    std::atomic<int> starts = 0;
    std::atomic<int> refused = 0;
    std::thread seconds([&] {
        // The count goes up only after a copy has ended, so the saving loop below, which watches
        // it, keeps going until the last of the 200 is done.
        for (; starts < kStarts; ++starts) {
            refused += StartCopy(root_, root_ / "errors.txt") == 255 ? 1 : 0;
        }
    });
    std::map<std::string, Bytes> saved;
    int failed = 0;
    // Each round changes every record and notes the bytes expected on disk. Later rounds overwrite
    // the note under the same file name, so only the last save of each file is compared.
    for (int i = 0; starts < kStarts; ++i) {
        RunFrame();
        GameState record{};
        InitGameState(record, 0, 0, 1, 0);
        // The round number makes each bookmark differ from the one saved earlier in that slot, so
        // a stale file would be noticed.
        record.score[0] = i;
        const int slot = i % kBookmarkSlotCount;
        failed += WriteBookmark(record, slot) ? 0 : 1;
        uint8_t bytes[kGameStateSize];
        GameStateToBytes(record, bytes);
        saved["bookmark0" + std::to_string(slot) + ".sav"] = Bytes(bytes, bytes + sizeof bytes);
        // The index runs from 1 to 16 and starts over: round 0 sets 1, round 15 sets 16, round 16
        // sets 1 again.
        globalRecord.recollectionUnlocked[1 + i % 16] = 1;
        failed += SaveGlobal() ? 0 : 1;
        const auto* global = reinterpret_cast<const uint8_t*>(&globalRecord);
        saved["global.sav"] = Bytes(global, global + sizeof globalRecord);
        // Keeps the volume within 0 to 10; round 25 gives 3.
        configRecord.bgmVolume = static_cast<int8_t>(i % 11);
        SaveConfig();
        const auto* config = reinterpret_cast<const uint8_t*>(&configRecord);
        saved["config.sav"] = Bytes(config, config + sizeof configRecord);
        playerSettings.windowWidth = 800 + i;
        failed += SavePlayerSettings() ? 0 : 1;
        saved["settings.ini"] = Text(FormatPlayerSettings(playerSettings));
    }
    // The thread uses the counters and the folder, so it must end before they are checked.
    seconds.join();
    // The hook belongs to the whole process and would slow the writes of later tests too.
    platform::SetWriteFaultHook(nullptr);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(FailedSaveCount(), 0);
    EXPECT_EQ(refused, kStarts);
    const auto files = SaveFolderFiles(root_);
    // Walks the expected files and not the folder, so other files there are allowed.
    for (const auto& [name, bytes] : saved) {
        EXPECT_TRUE(files.count(name) == 1 && files.at(name).first == bytes) << name;
    }
    EndGame();
    platform::FinishRun();
    const Bytes errors = Read("errors.txt");
    // One line per refused start: 200 copies leave 200 line ends.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), kStarts);
}

TEST_F(AppGameRun, FullScreenIsKeptForTheNextRunAndADamagedSettingsFileIsSetAside) {
    // Reads the file anew at each call, as every run may rewrite it. The searches below include
    // the line ends on both sides, so they match a whole line and not part of a longer one.
    auto settingsText = [this] {
        const Bytes bytes = Read("save/settings.ini");
        return std::string(bytes.begin(), bytes.end());
    };
    // Nothing changed: no settings file is written.
    EXPECT_EQ(Run("5 key 1\n", ""), 0);
    EXPECT_FALSE(fs::exists(root_ / "save/settings.ini"));
    EXPECT_EQ(Run("2 fullscreen 1\n5 key 1\n", ""), 0);
    EXPECT_NE(settingsText().find("\nfullscreen=1\n"), std::string::npos) << settingsText();
    // F11 toggles it off again; the run after that starts windowed.
    EXPECT_EQ(Run("2 key 87\n5 key 1\n", ""), 0);
    EXPECT_NE(settingsText().find("\nfullscreen=0\n"), std::string::npos) << settingsText();
    // The length is given because the text holds zero bytes; without it the string would stop
    // after PNG, at 4 bytes instead of 6.
    std::ofstream(root_ / "save/settings.ini", std::ios::binary) << std::string("\x89PNG\0\0", 6);
    EXPECT_EQ(Run("2 fullscreen 1\n5 key 1\n", ""), 0);
    EXPECT_EQ(Read("save/settings.ini.bad"), (Bytes{0x89, 'P', 'N', 'G', 0, 0}));
    EXPECT_NE(settingsText().find("\nfullscreen=1\n"), std::string::npos) << settingsText();
}

} // namespace

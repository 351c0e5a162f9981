// The whole program through `karunera-tool run` on an empty content folder: the files it
// writes at start-up, its frame loop as the trace shows it, and how it quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "headless_run.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Runs the tool as a child process on a fresh temporary folder and judges it from outside: by its
// exit code, the files it leaves under save/ and the trace it writes. A test calls Run with an
// input script and extra flags, then reads the results through Trace and Read, which find nothing
// useful until Run has returned. A second Run in the same test starts on the save folder the first
// one left, so settings can be followed from run to run. One test also starts the platform inside
// the test process, so that the child meets a copy that is already running.
class AppGameRun : public testing::Test {
  protected:
    void SetUp() override {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() /
                ("karunera-app-run-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Runs the program; returns its exit code.
    int Run(const std::string& input, const std::string& extra) {
        // The unnamed stream is destroyed at the end of this statement, so the script is flushed
        // and closed before the child opens it.
        std::ofstream(root_ / "input.txt") << input;
        const std::string command = std::string(KARUNERA_TOOL) + " run --root " + root_.string() +
                                    " --input " + (root_ / "input.txt").string() + " --trace " +
                                    (root_ / "trace.jsonl").string() + " " + extra +
                                    " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        // std::system gives a wait status that has to be unpacked. Anything but a normal exit
        // becomes -1, which no real exit code can equal, since those are 0 to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<nlohmann::json> Trace() const { return ReadTraceFile(root_ / "trace.jsonl"); }
    Bytes Read(const std::string& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        // A file that cannot be opened gives an empty vector, just as an empty file does.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path root_;
};

TEST_F(AppGameRun, FirstStartWritesBothRecordsAndEscapeQuitsWithoutSaving) {
    EXPECT_EQ(Run("5 key 1\n", ""), 0);
    Bytes global = {0, 0, 1, 1, 1, 1};
    // The record is 23 bytes long: the six above and 17 zeros added here.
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

TEST_F(AppGameRun, ClosingTheWindowQuitsAndAnOddConfigIsRewrittenAtStart) {
    fs::create_directories(root_ / "save");
    std::ofstream(root_ / "save/config.sav", std::ios::binary) << "";
    EXPECT_EQ(Run("3 close\n", ""), 0);
    // Round brackets make seven zero bytes; braces would make the two bytes 7 and 0. An empty file
    // thus ends as all zeros, not as the 0, 1, 1, 0, 7, 7, 0 that a first start writes.
    EXPECT_EQ(Read("save/config.sav"), Bytes(7, 0));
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
    // Keeps just the three calls that close a frame, so the scene's own drawing in between does
    // not matter. Three frames must give exactly nine entries in order.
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
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix and leaves the measured rate open.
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

TEST_F(AppGameRun, SecondCopyEndsWithMinusOneAfterWritingTheRecords) {
    // This process plays the first copy: it holds the program folder.
    platform::RunOptions first;
    first.headless = true;
    first.programFolder = root_.string();
    std::string error;
    ASSERT_TRUE(platform::ConfigureBackend(first, &error)) << error;
    SetDoubleStartValidFlag(FALSE);
    ASSERT_EQ(PlatformInit(), 0);
    // The child has to run while this process still holds the platform. After PlatformEnd it would
    // be the first copy itself and would draw its three frames.
    const int code = Run("", "--frames 3");
    PlatformEnd();
    platform::FinishRun();
    EXPECT_EQ(code, 255); // -1
    EXPECT_EQ(Read("save/config.sav"), (Bytes{0, 1, 1, 0, 7, 7, 0}));
    EXPECT_EQ(Read("save/global.sav").size(), 23u);
    for (const auto& call : Trace()) {
        EXPECT_NE(call["op"], "ScreenFlip"); // no frame ran
    }
}

TEST_F(AppGameRun, FullScreenIsKeptForTheNextRunAndADamagedSettingsFileIsSetAside) {
    // Reads the file anew at each call, because the runs below rewrite it. A missing file gives an
    // empty text, in which no search succeeds.
    auto settingsText = [this] {
        const Bytes bytes = Read("save/settings.ini");
        return std::string(bytes.begin(), bytes.end());
    };
    // Nothing changed: no settings file is written.
    EXPECT_EQ(Run("5 key 1\n", ""), 0);
    EXPECT_FALSE(fs::exists(root_ / "save/settings.ini"));
    EXPECT_EQ(Run("2 fullscreen 1\n5 key 1\n", ""), 0);
    // The line breaks on both sides make this match a whole line, so a value such as 10 would not
    // pass.
    EXPECT_NE(settingsText().find("\nfullscreen=1\n"), std::string::npos) << settingsText();
    // F11 toggles it off again; the run after that starts windowed.
    EXPECT_EQ(Run("2 key 87\n5 key 1\n", ""), 0);
    EXPECT_NE(settingsText().find("\nfullscreen=0\n"), std::string::npos) << settingsText();
    // The explicit length keeps the two zero bytes. Built from the literal alone, the string would
    // stop after four bytes.
    std::ofstream(root_ / "save/settings.ini", std::ios::binary) << std::string("\x89PNG\0\0", 6);
    // The screen mode is changed again so that this run has something to save; a run without a
    // change writes no settings file, as the first check shows.
    EXPECT_EQ(Run("2 fullscreen 1\n5 key 1\n", ""), 0);
    EXPECT_EQ(Read("save/settings.ini.bad"), (Bytes{0x89, 'P', 'N', 'G', 0, 0}));
    EXPECT_NE(settingsText().find("\nfullscreen=1\n"), std::string::npos) << settingsText();
}

} // namespace

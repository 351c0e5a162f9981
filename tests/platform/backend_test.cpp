// The headless backend: the virtual clock, the frame limit, screenshots, the seeded
// random source, and the lock that keeps a second copy from starting; the window
// backend's start.
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "temp_root.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <cmath>

namespace {

class PlatformBackend : public ::testing::Test {
  protected:
    void TearDown() override {
        PlatformEnd();
        platform::FinishRun();
    }

    void Configure(platform::RunOptions options) {
        options.headless = true;
        options.programFolder = root_.path();
        std::string error;
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        ASSERT_EQ(PlatformInit(), 0);
    }

    TempRoot root_;
};

TEST_F(PlatformBackend, OnlyWaitingMovesTheVirtualClock) {
    platform::RunOptions options;
    options.traceFile = root_.path() + "/trace.jsonl";
    options.traceOps = {"WaitTimer"};
    Configure(options);
    EXPECT_EQ(GetNowCount(), 0);
    WaitTimer(16);
    EXPECT_EQ(GetNowCount(), 16);
    ScreenFlip();
    ProcessMessage();
    WaitTimer(0);
    WaitTimer(-5);
    EXPECT_EQ(GetNowCount(), 16);
    WaitTimer(1000);
    EXPECT_EQ(GetNowCount(), 1016);
    platform::FinishRun();
    EXPECT_EQ(root_.Read("trace.jsonl"), "{\"f\":0,\"op\":\"WaitTimer\",\"a\":[16]}\n"
                                         "{\"f\":1,\"op\":\"WaitTimer\",\"a\":[0]}\n"
                                         "{\"f\":1,\"op\":\"WaitTimer\",\"a\":[-5]}\n"
                                         "{\"f\":1,\"op\":\"WaitTimer\",\"a\":[1000]}\n");
}

TEST_F(PlatformBackend, TheFrameLimitEndsTheRunAfterThatManyFrames) {
    platform::RunOptions options;
    options.frames = 3;
    Configure(options);
    int frames = 0;
    while (ProcessMessage() == 0 && frames < 100) {
        ScreenFlip();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(platform::StoppedByFrameLimit());
    EXPECT_NE(ProcessMessage(), 0);
    // A new run starts counting again.
    Configure(platform::RunOptions{});
    EXPECT_EQ(platform::CurrentFrame(), 0);
    EXPECT_FALSE(platform::StoppedByFrameLimit());
    EXPECT_EQ(ProcessMessage(), 0);
}

TEST_F(PlatformBackend, AShotIsTheBackScreenAsItsFramePresentsIt) {
    platform::RunOptions options;
    options.shots = {{1, root_.path() + "/one.png"}, {2, root_.path() + "/two.png"}};
    Configure(options);
    const unsigned colours[] = {0x102030, 0xC0FFEE, 0x405060};
    for (const unsigned colour : colours) {
        DrawBox(0, 0, 800, 600, colour, TRUE);
        ScreenFlip();
    }
    for (const auto& [file, colour] : {std::pair{"one.png", colours[1]}, {"two.png", colours[2]}}) {
        SCOPED_TRACE(file);
        const int shot = LoadGraph(file);
        ASSERT_NE(shot, -1);
        int width = 0;
        int height = 0;
        GetGraphSize(shot, &width, &height);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
        DrawBox(0, 0, 800, 600, 0, TRUE);
        DrawGraph(0, 0, shot, FALSE);
        EXPECT_EQ(platform::BackScreen().pixels[600 * 800 - 1] & 0xFFFFFF, colour);
    }
}

TEST_F(PlatformBackend, ADriverSeesEachFrameAndItsQueuedInputArrivesOnTheNextFrame) {
    platform::RunOptions options;
    options.inputFile = root_.path() + "/input.txt";
    root_.Write("input.txt", "3 keydown 46\n");
    std::vector<int> seen;
    options.onFrame = [&seen](int frame) {
        seen.push_back(frame);
        std::string error;
        if (frame == 0) {
            // Queued behind the file's event, and in frame order among themselves.
            EXPECT_TRUE(platform::QueueInput("2 keyup 28\n1 keydown 28\n", &error)) << error;
        }
        EXPECT_FALSE(platform::QueueInput("5 jump\n", &error));
        EXPECT_EQ(error, "line 1: unknown event jump");
    };
    Configure(options);
    std::vector<std::pair<int, int>> keys; // Enter, C as each frame polls them
    for (int frame = 0; frame < 4; ++frame) {
        keys.emplace_back(CheckHitKey(kKeyEnter), CheckHitKey(kKeyC));
        ScreenFlip();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 0}, {0, 1}}));
}

TEST_F(PlatformBackend, GetRandIsUniformOverItsWholeRangeAndFollowsTheSeed) {
    platform::RunOptions options;
    options.seed = 42;
    Configure(options);
    constexpr int kDraws = 70000;
    std::array<int, 7> counts{};
    std::vector<int> first;
    for (int i = 0; i < kDraws; ++i) {
        const int value = GetRand(6);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 6);
        ++counts[value];
        if (i < 20) {
            first.push_back(value);
        }
    }
    // Chi-square with 6 degrees of freedom: above 22.5 happens once in a thousand runs.
    double chiSquare = 0;
    for (const int count : counts) {
        chiSquare += std::pow(count - kDraws / 7.0, 2) / (kDraws / 7.0);
    }
    EXPECT_LT(chiSquare, 22.5);
    EXPECT_EQ(GetRand(0), 0);
    EXPECT_EQ(GetRand(-4), 0);
    const int big = GetRand(2147483647);
    EXPECT_GE(big, 0);

    // The same seed gives the same numbers; another seed, others.
    Configure(options);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) {
        again.push_back(GetRand(6));
    }
    EXPECT_EQ(again, first);
    options.seed = 43;
    Configure(options);
    std::vector<int> other;
    for (int i = 0; i < 20; ++i) {
        other.push_back(GetRand(6));
    }
    EXPECT_NE(other, first);
}

TEST_F(PlatformBackend, GetRandIsTraced) {
    platform::RunOptions options;
    options.traceFile = root_.path() + "/trace.jsonl";
    options.traceOps = {"GetRand"};
    Configure(options);
    const int value = GetRand(5);
    platform::FinishRun();
    EXPECT_EQ(root_.Read("trace.jsonl"),
              "{\"f\":0,\"op\":\"GetRand\",\"a\":[5],\"r\":" + std::to_string(value) + "}\n");
}

int ExitCode(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

// The lock is on the save folder itself: a copy from another folder whose saves are the
// same folder (an installed copy beside another one, a link) is the second copy too.
TEST_F(PlatformBackend, ASecondCopyOnTheSameSaveFolderEndsAtOnce) {
    const std::string run = std::string(KARUNERA_TOOL) + " run --frames 2 --root ";
    TempRoot otherRoot;
    TempRoot linkedRoot;
    TempRoot data;
    TempRoot installed[2];
    std::filesystem::create_directories(root_.path() + "/save");
    std::filesystem::create_directory_symlink(root_.path() + "/save", linkedRoot.path() + "/save");
    for (const TempRoot& root : installed) {
        std::ofstream(root.path() + "/karunera.installed") << "installed\n";
    }
    const std::string dataHome = "XDG_DATA_HOME=" + data.path() + " ";
    ASSERT_EQ(ExitCode(dataHome + run + installed[0].path()), 0); // makes its save folder

    // This process plays the first copy, from root_ and from an installed folder.
    const char* const oldDataHome = std::getenv("XDG_DATA_HOME");
    const std::string kept = oldDataHome == nullptr ? "" : oldDataHome;
    for (const std::string& first : {root_.path(), installed[0].path()}) {
        SCOPED_TRACE(first);
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = first;
        std::string error;
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        if (oldDataHome == nullptr) {
            unsetenv("XDG_DATA_HOME");
        } else {
            setenv("XDG_DATA_HOME", kept.c_str(), 1);
        }
        ASSERT_EQ(SetDoubleStartValidFlag(FALSE), 0);
        ASSERT_EQ(PlatformInit(), 0);
        const std::string sameSaves =
            first == root_.path() ? run + linkedRoot.path() : dataHome + run + installed[1].path();
        for (const std::string& second : {run + first, sameSaves}) {
            EXPECT_EQ(ExitCode(dataHome + second + " 2>/dev/null"), 255) << second; // -1
        }
        EXPECT_EQ(ExitCode(run + otherRoot.path()), 0);
        PlatformEnd();
        EXPECT_EQ(ExitCode(dataHome + run + first), 0);
    }
}

// An input file that is a FIFO nobody writes to is refused at once, not waited on.
TEST_F(PlatformBackend, AnInputFileThatIsAFifoIsRefused) {
    alarm(60); // a reader stuck on the FIFO ends the test binary rather than hanging it
    const std::string fifo = root_.path() + "/input.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    platform::RunOptions options;
    options.headless = true;
    options.inputFile = fifo;
    std::string error;
    EXPECT_FALSE(platform::ConfigureBackend(options, &error));
    EXPECT_EQ(error, "cannot read the input file " + fifo);
    alarm(0);
}

// Without a display SDL would fall back on a video driver that shows nothing: the game
// ends at once with -1 and says so, before it writes a record or takes the lock. The
// headless backend needs no display, and a driver asked for by name is used.
TEST_F(PlatformBackend, WithoutADisplayOnlyTheWindowBackendRefusesToStart) {
    struct Case {
        const char* environment;
        const char* backend;
        int exitCode;
    };
    const Case cases[] = {
        {"", "--window", 255},
        {"", "", 0},
        // SDL's own libraries, loaded while it runs, leave allocations behind at exit.
        {"SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", "--window", 0},
    };
    const std::string refusal = "cannot start: no display to open the window on (SDL fell "
                                "back on its offscreen video driver)\n";
    for (const Case& c : cases) {
        TempRoot root;
        const std::string command =
            std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + c.environment +
            " " + KARUNERA_TOOL + " run " + c.backend + " --frames 2 --root " + root.path() +
            " 2> " + root.path() + "/stderr.txt";
        EXPECT_EQ(ExitCode(command), c.exitCode) << command;
        const bool refused = c.exitCode != 0;
        EXPECT_EQ(std::filesystem::exists(root.path() + "/save/config.sav"), !refused) << command;
        // Libraries SDL tries on the way may add lines of their own.
        const std::string said = root.Read("stderr.txt");
        const size_t at = said.find(refusal);
        EXPECT_EQ(at != std::string::npos, refused) << said;
        EXPECT_EQ(at, said.rfind(refusal)) << said;
    }
}

TEST_F(PlatformBackend, TheWindowBackendFailsToStartWithoutADisplay) {
    TempRoot root;
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " +
                                std::string(KARUNERA_TOOL) + " run --window --frames 2 --root " +
                                root.path() + " 2>/dev/null";
    EXPECT_EQ(ExitCode(command), 255); // PlatformInit gave -1, and so did the program
}

} // namespace

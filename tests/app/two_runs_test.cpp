// The game played twice in one process, with the same start, input and seed: every call
// the second run makes to the platform is the same as the first's, byte for byte. Nothing
// of one run may leak into the next (a handle, a cache, a font, a scene's state).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../content/demo_copy.h"
#include "app/app.h"
#include "platform/backend.h"
#include "platform/held_memory.h"

namespace {

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A click every fourth frame at the middle of the screen, and two at the title's menu.
std::string Clicks(int frames) {
    std::ostringstream input;
    for (int frame = 8; frame < frames; frame += 4) {
        const int y = frame % 40 == 0 ? 380 : 300;
        input << frame << " mouse 400 " << y << "\n" << frame << " click left\n";
    }
    return input.str();
}

// Plays the demo copy from a fresh save folder and returns the run's trace.
std::string Play(const DemoCopy& demo, const StartOptions& start, int frames) {
    std::filesystem::remove_all(demo.Game() / "save");
    const std::filesystem::path trace = demo.Root() / "trace.jsonl";
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = demo.Game().string();
    options.traceFile = trace.string();
    options.frames = frames;
    options.seed = 7;
    std::string error;
    EXPECT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    // Every picture, sound and font of the run before has given back what it held.
    EXPECT_EQ(platform::HeldMemoryTotal(), 0u);
    EXPECT_TRUE(platform::QueueInput(Clicks(frames), &error)) << error;
    GameMain(start);
    platform::FinishRun();
    return ReadWhole(trace);
}

TEST(AppTwoRuns, TheSecondRunInOneProcessCallsThePlatformAsTheFirstDid) {
    const DemoCopy demo;
    if (!demo.Made()) {
        GTEST_SKIP() << "the demo's game folder has not been built";
    }
    StartOptions warped;
    warped.warp = true;
    warped.chapter = 2;
    const std::vector<std::pair<const char*, StartOptions>> starts = {{"from the notice", {}},
                                                                      {"warped", warped}};
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        const std::string first = Play(demo, start, 600);
        ASSERT_FALSE(first.empty());
        const std::string second = Play(demo, start, 600);
        if (first == second) {
            continue;
        }
        // Name the first call that differs, as a line of each trace.
        size_t at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at]) {
            ++at;
        }
        const size_t line = first.rfind('\n', at) + 1;
        ADD_FAILURE() << "first:  " << first.substr(line, first.find('\n', at) - line)
                      << "\nsecond: " << second.substr(line, second.find('\n', at) - line);
    }
}

} // namespace

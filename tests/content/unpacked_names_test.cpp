// A game folder whose Japanese names were changed by the tool that unpacked it (a zip read
// in the wrong code page) has none of its pictures: the start says which file it misses,
// once, and a folder that has the file says nothing of it.
#include "app/app.h"
#include "demo_copy.h"
#include "platform/backend.h"
#include "platform/host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// What the demo copy's start says on standard error, played headless for a few frames.
std::string StartSays(const DemoCopy& demo) {
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = platform::HostPathOf(demo.Game());
    options.frames = 3;
    std::string error;
    EXPECT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameMain(StartOptions{}), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    platform::FinishRun();
    return said;
}

TEST(UnpackedNames, TheStartNamesTheFirstPictureItMisses) {
    const std::string line = "karunera: graphic/会話/会話ウィンドウ.bmp is missing";
    struct Case {
        const char* what;
        std::function<void(const std::string& game)> change; // the game's host path (UTF-8)
        bool said;
    };
    const Case cases[] = {
        {"as built", [](const std::string&) {}, false},
        {"its names read in code page 437, as by a reader that ignores the UTF-8 flag",
         [](const std::string& game) {
             fs::rename(platform::FsPath(game + "/graphic/会話"),
                        platform::FsPath(game + "/graphic/Σ╝ÜΦ⌐▒"));
         },
         true},
        {"the folder empty",
         [](const std::string& game) {
             fs::remove_all(platform::FsPath(game));
             fs::create_directory(platform::FsPath(game));
         },
         true},
        // Damaged is not missing: the picture decoder has its own say.
        {"the picture there but damaged",
         [](const std::string& game) {
             std::ofstream(platform::FsPath(game + "/graphic/会話/会話ウィンドウ.bmp"),
                           std::ios::binary)
                 << "BM not a picture";
         },
         false},
    };
    for (const Case& c : cases) {
        DemoCopy demo;
        if (!demo.Made()) {
            GTEST_SKIP() << "the demo's game folder has not been built";
        }
        c.change(platform::HostPathOf(demo.Game()));
        const std::string said = StartSays(demo);
        const size_t at = said.find(line);
        EXPECT_EQ(at != std::string::npos, c.said) << c.what << ":\n" << said;
        EXPECT_EQ(at, said.rfind(line)) << c.what << ": said more than once:\n" << said;
    }
}

} // namespace

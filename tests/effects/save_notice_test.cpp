// The notice of a failed save, over the whole program: shown for its frames when a save
// fails (here every save, for "save" is a file where the folder should be) or when the
// system's storage refuses saves afterwards (as a browser's may), never drawn when saving
// works.
#include "effects/save_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "../app/headless_run.h"
#include "app/app.h"
#include "platform/backend.h"
#include "platform/host.h"

namespace {

namespace fs = std::filesystem;

// The frames whose trace draws the notice's text in a run of the program on an empty
// folder; with refusedAtFrame, the storage refuses the saves once, after that frame.
std::vector<int> NoticeFrames(bool savesFail, int refusedAtFrame = -1) {
    const fs::path folder =
        fs::temp_directory_path() / ("karunera-notice-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    if (savesFail) {
        std::ofstream(folder / "save") << "not a folder";
    }
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = folder.string();
    options.traceFile = (folder / "trace.jsonl").string();
    options.traceOps = {"DrawStringToHandle"};
    options.frames = kSaveNoticeFrames + 20;
    options.onFrame = [refusedAtFrame](int frame) {
        if (frame == refusedAtFrame) {
            platform::NoteStorageFailure();
        }
    };
    std::string error;
    EXPECT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    GameMain(StartOptions{});
    platform::FinishRun();
    std::vector<int> frames;
    for (const auto& call : ReadTraceFile(folder / "trace.jsonl")) {
        if (call["a"][2] == "保存できませんでした") {
            frames.push_back(call["f"].get<int>());
        }
    }
    fs::remove_all(folder);
    return frames;
}

TEST(SaveNotice, AFailedSaveIsShownForItsFramesAndOnlyThen) {
    // The records written at start-up fail before the first frame.
    std::vector<int> shown(kSaveNoticeFrames);
    for (int frame = 0; frame < kSaveNoticeFrames; ++frame) {
        shown[static_cast<size_t>(frame)] = frame;
    }
    EXPECT_EQ(NoticeFrames(true), shown);
    EXPECT_FALSE(SaveNoticeActive());
    EXPECT_TRUE(NoticeFrames(false).empty());
}

TEST(SaveNotice, SavesTheStorageRefusesLaterAreShownAsFailed) {
    const std::vector<int> frames = NoticeFrames(false, 10);
    // From the frame after the refusal, for the notice's frames.
    ASSERT_EQ(frames.size(), static_cast<size_t>(kSaveNoticeFrames));
    EXPECT_EQ(frames.front(), 11);
    EXPECT_EQ(frames.back(), 11 + kSaveNoticeFrames - 1);
}

} // namespace

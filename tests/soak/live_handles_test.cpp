// The live-handle count: every kind of handle counts up when made and down when freed,
// failures and double frees leave it alone, and a new run starts from nothing.
#include "../platform/temp_root.h"
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Each test runs against a throwaway program folder holding one sound, one text file and one
// picture, with a headless backend configured on it before the platform starts. The tests then
// make and free handles through the game-facing calls and compare platform::GetLiveHandles with
// the counts expected at that point. TearDown ends the platform and then the run, whatever handles
// a test left open.
class LiveHandles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream tone(std::string(KARUNERA_FIXTURES) + "/platform/sound/tone.wav",
                           std::ios::binary);
        root_.Write("sound/tone.wav", std::string(std::istreambuf_iterator<char>(tone), {}));
        root_.Write("data/lines.txt", "one\r\ntwo\r\n");
        // Four opaque pixels are enough for a picture that loads; a failed assertion here or below
        // keeps the test body from running.
        ASSERT_TRUE(platform::SavePng(platform::Image{2, 2, std::vector<uint32_t>(4, 0xFF102030)},
                                      root_.path() + "/pic.png"));
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = root_.path();
        std::string error;
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        ASSERT_EQ(PlatformInit(), 0);
    }
    void TearDown() override {
        PlatformEnd();
        platform::FinishRun();
    }

    // Destroyed only after TearDown, so the folder outlasts the platform that reads from it.
    TempRoot root_;
};

TEST_F(LiveHandles, EachKindCountsWhatIsMadeAndNotYetFreed) {
    const platform::LiveHandles none;
    EXPECT_EQ(platform::GetLiveHandles(), none);

    const int picture = LoadGraph("pic.png");
    const int screen = MakeScreen(8, 8, TRUE);
    const int font = CreateFontToHandle("IPAexGothic", 16, 1, kFontAntialiased);
    const int sound = LoadSoundMem(".\\sound\\tone.wav");
    const int file = FileRead_open(".\\data\\lines.txt");
    ASSERT_NE(picture, -1);
    ASSERT_NE(screen, -1);
    ASSERT_NE(font, -1);
    ASSERT_NE(sound, -1);
    // A file handle signals failure with 0, where the other four kinds use -1.
    ASSERT_NE(file, 0);
    // Failed loads make nothing.
    EXPECT_EQ(LoadGraph("missing.png"), -1);
    EXPECT_EQ(MakeScreen(0, 8, FALSE), -1);
    EXPECT_EQ(LoadSoundMem("missing.wav"), -1);
    EXPECT_EQ(FileRead_open("missing.txt"), 0);
    // The platform's own font for DrawFormatString is not the game's to free.
    DrawFormatString(0, 0, 0xFFFFFF, "%d", 1);
    EXPECT_EQ(platform::GetLiveHandles(), (platform::LiveHandles{1, 1, 1, 1, 1}));

    EXPECT_EQ(DeleteGraph(picture), 0);
    // DeleteGraph frees pictures and screens alike, yet only the first count falls here, from 1 to
    // 0; the screen keeps its own count until the next call.
    EXPECT_EQ(platform::GetLiveHandles(), (platform::LiveHandles{0, 1, 1, 1, 1}));
    EXPECT_EQ(DeleteGraph(screen), 0);
    EXPECT_EQ(DeleteFontToHandle(font), 0);
    EXPECT_EQ(DeleteSoundMem(sound), 0);
    EXPECT_EQ(FileRead_close(file), 0);
    EXPECT_EQ(platform::GetLiveHandles(), none);

    // Freeing twice, or freeing what never was, does not count down again.
    EXPECT_EQ(DeleteGraph(picture), -1);
    EXPECT_EQ(DeleteGraph(screen), -1);
    EXPECT_EQ(DeleteFontToHandle(font), -1);
    EXPECT_EQ(DeleteSoundMem(sound), -1);
    EXPECT_EQ(FileRead_close(file), -1);
    // A second count down would show here as a difference from the empty count.
    EXPECT_EQ(platform::GetLiveHandles(), none);
}

TEST_F(LiveHandles, ANewRunStartsFromNothing) {
    LoadGraph("pic.png");
    MakeScreen(8, 8, FALSE);
    CreateFontToHandle("IPAexMincho", 20, 1, kFontAntialiasedEdge);
    LoadSoundMem("sound\\tone.wav");
    FileRead_open("data\\lines.txt");
    // The handles above are dropped on purpose; this check proves that all five were made, so the
    // empty count at the end means something.
    EXPECT_EQ(platform::GetLiveHandles(), (platform::LiveHandles{1, 1, 1, 1, 1}));
    PlatformEnd();
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = root_.path();
    std::string error;
    ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    // Read before any new PlatformInit: ending the platform and configuring again must be enough
    // to clear what was never freed.
    EXPECT_EQ(platform::GetLiveHandles(), platform::LiveHandles{});
}

} // namespace

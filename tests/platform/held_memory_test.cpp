// The one memory budget of pictures, sounds and fonts: loads past it are refused with one
// line naming the file, what is deleted is given back, a picture whose tinted copy has no
// room is drawn the same without one, and fonts are counted but never refused.
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/held_memory.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"
#include "temp_root.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::HeldMemory;
using platform::HeldMemoryTotal;
using platform::kHeldMemoryBudget;

const char kRefusal[] = " refused: over the limit of 536870912 bytes held by pictures, sounds "
                        "and fonts\n";

class PlatformHeldMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ResetGraphics();
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = root_.path();
        std::string error;
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        // A 10 x 10 picture holds 500 bytes; an effect of 1000 samples 2000.
        platform::Image image{10, 10, std::vector<uint32_t>(100, 0xFF336699)};
        ASSERT_TRUE(platform::SavePng(image, root_.path() + "/a.png"));
        root_.Write("a.wav", WavFile(std::vector<int16_t>(1000, 300), 8000));
    }
    void TearDown() override {
        filler_.Release();
        platform::ReleaseAllSounds();
        platform::ResetGraphics();
        platform::FinishRun();
    }
    // Takes all of the budget but room bytes.
    void LeaveRoom(size_t room) {
        filler_.Release();
        ASSERT_TRUE(filler_.Take(kHeldMemoryBudget - HeldMemoryTotal() - room));
    }

    TempRoot root_;
    HeldMemory filler_;
};

TEST_F(PlatformHeldMemory, PicturesAndSoundsPastTheBudgetAreRefusedWithALineNamingTheFile) {
    const size_t before = HeldMemoryTotal();
    const int picture = LoadGraph("a.png");
    ASSERT_NE(picture, -1);
    EXPECT_EQ(HeldMemoryTotal(), before + 500);
    const int sound = LoadSoundMem("a.wav");
    ASSERT_NE(sound, -1);
    EXPECT_EQ(HeldMemoryTotal(), before + 2500);

    LeaveRoom(499);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGraph("a.png"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("karunera: a.png") + kRefusal);
    // The effect is decoded afresh for a second handle only when it is no longer kept.
    DeleteSoundMem(sound);
    platform::ReleaseAllSounds();
    LeaveRoom(1999);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSoundMem("a.wav"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("karunera: a.wav") + kRefusal);

    // What is deleted is given back, and the room it leaves is taken again.
    DeleteGraph(picture);
    EXPECT_NE(LoadGraph("a.png"), -1);
    filler_.Release();
    EXPECT_NE(LoadSoundMem("a.wav"), -1);
    platform::ReleaseAllSounds();
    platform::ResetGraphics();
    EXPECT_EQ(HeldMemoryTotal(), before);
}

TEST_F(PlatformHeldMemory, APictureWithoutRoomForItsTintedCopyIsTintedAsItIsDrawn) {
    const int picture = LoadGraph("a.png");
    ASSERT_NE(picture, -1);
    const auto drawTinted = [picture] {
        SetDrawBright(128, 200, 64);
        for (int i = 0; i < 4; ++i) {
            DrawGraph(0, 0, picture, TRUE);
        }
        SetDrawBright(255, 255, 255);
        return platform::BackScreen().pixels;
    };
    LeaveRoom(399);
    const std::vector<uint32_t> tintedAsDrawn = drawTinted();
    EXPECT_TRUE(platform::FindPicture(picture)->tinted.image.pixels.empty());
    filler_.Release();
    EXPECT_EQ(drawTinted(), tintedAsDrawn);
    EXPECT_EQ(platform::FindPicture(picture)->tinted.held.Bytes(), 400u);
}

TEST_F(PlatformHeldMemory, FontsAreMadeWithTheBudgetSpentAndTheirGlyphsCounted) {
    LeaveRoom(0);
    const size_t before = HeldMemoryTotal();
    const int font =
        CreateFontToHandle(Utf8ToCp932("ＭＳゴシック").c_str(), 24, 1, kFontAntialiasedEdge);
    ASSERT_NE(font, -1);
    DrawStringToHandle(0, 0, Utf8ToCp932("文字").c_str(), 0xFFFFFF, font, 0);
    EXPECT_GT(HeldMemoryTotal(), before);
    DeleteFontToHandle(font);
    EXPECT_EQ(HeldMemoryTotal(), before);
}

} // namespace

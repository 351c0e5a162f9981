// Drawing kept for the frame's end: the pixels are those of drawing each call at once, a
// frame that repeats the last one's drawing is left as it is only where that gives the
// same pixels, and whatever reads pixels or deletes a picture or font sees the calls made
// before it.
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "temp_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kFrames = 6;

// The handles a frame draws with, made before its first frame.
struct Handles {
    int picture = -1;    // 4 x 4, opaque
    int keyed = -1;      // 4 x 4, its left half colour-keyed
    int screen = -1;     // 20 x 20 screen
    int copy = -1;       // 20 x 20 picture that the back screen is copied into
    int cover = -1;      // 800 x 800, opaque: drawn at (0, 0) it covers the back screen
    int keyedCover = -1; // the same with its left half colour-keyed
    int font = -1;
};

constexpr char kGothic[] = "\x82\x6C\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4E"; // ＭＳゴシック

int MakePicture(int side, uint32_t colour, bool keyLeftHalf) {
    Picture picture;
    picture.image = Image{side, side, std::vector<uint32_t>(size_t(side) * side, colour)};
    for (int y = 0; keyLeftHalf && y < side; ++y) {
        std::fill_n(picture.image.pixels.begin() + y * side, side / 2, 0x00408080);
    }
    ClassifyAlpha(&picture);
    return AddPicture(std::move(picture));
}

struct FrameCase {
    const char* name;
    std::function<void(const Handles&, int frame)> draw;
    int reused; // frames of kFrames left as they were
};

const FrameCase kCases[] = {
    {"a waiting page: cleared, pictures, a box, text and an overlay off the screen",
     [](const Handles& h, int frame) {
         ClearDrawScreen();
         DrawGraph(3, 4, h.picture, FALSE);
         DrawRotaGraph(40, 40, 2.0, 0.5, h.keyed, TRUE, FALSE);
         SetDrawBlendMode(kBlendAlpha, 128);
         DrawBox(0, 0, 30, 30, 0x204060, TRUE);
         SetDrawBlendMode(kBlendNone, 0);
         DrawStringToHandle(5, 50, "Ab", 0xFFFFFF, h.font, 0x000000);
         // Its text changes, but it lies beyond the screen's edge.
         DrawFormatString(800, 650, 0xFFFFFF, "fps:%d", frame);
     },
     kFrames - 1},
    {"the cursor bobs every other frame",
     [](const Handles& h, int frame) {
         ClearDrawScreen();
         DrawLine(0, 0, 50, 30, 0xFF0000, 3);
         DrawGraph(10, frame % 2 == 0 ? 10 : 12, h.keyed, TRUE);
     },
     0},
    {"the cursor bobs every third frame",
     [](const Handles& h, int frame) {
         ClearDrawScreen();
         DrawGraph(10, frame / 3 % 2 == 0 ? 10 : 12, h.keyed, TRUE);
     },
     4},
    {"a screen cleared whole, drawn on and drawn",
     [](const Handles& h, int) {
         ClearDrawScreen();
         SetDrawScreen(h.screen);
         ClearDrawScreen();
         DrawGraph(2, 2, h.picture, FALSE);
         SetDrawScreen(kScreenBack);
         DrawGraph(100, 100, h.screen, FALSE);
     },
     kFrames - 1},
    {"the back screen copied whole into a picture, which is drawn",
     [](const Handles& h, int) {
         ClearDrawScreen();
         DrawGraph(0, 0, h.picture, FALSE);
         GetDrawScreenGraph(0, 0, 20, 20, h.copy);
         DrawGraph(50, 0, h.copy, FALSE);
     },
     kFrames - 1},
    // Calls whose pixels a later call overwrites, and calls that only seem so.
    {"a clear covered by a picture, which a copy reads before another covers it",
     [](const Handles& h, int) {
         ClearDrawScreen();
         DrawGraph(0, 0, h.cover, FALSE);
         GetDrawScreenGraph(0, 0, 20, 20, h.copy);
         DrawTurnGraph(0, 0, h.keyedCover, FALSE);
         DrawGraph(50, 50, h.copy, FALSE);
     },
     kFrames - 1},
    {"a clear of another colour each frame under a keyed picture over all the screen",
     [](const Handles& h, int frame) {
         SetBackgroundColor(40 * frame, 0, 0);
         ClearDrawScreen();
         DrawGraph(0, 0, h.keyedCover, TRUE);
     },
     0},
    {"a picture over all of a screen but the draw area's last column",
     [](const Handles& h, int frame) {
         SetDrawScreen(h.screen);
         SetBackgroundColor(0, 40 * frame, 0);
         ClearDrawScreen();
         SetDrawArea(0, 0, 19, 20);
         DrawGraph(0, 0, h.cover, FALSE);
         SetDrawScreen(kScreenBack);
         DrawGraph(0, 0, h.screen, FALSE);
     },
     0},
    // Below, each frame's pixels depend on what the frame before left.
    {"a translucent box drawn over the last frame, never cleared",
     [](const Handles&, int) {
         SetDrawBlendMode(kBlendAlpha, 100);
         DrawBox(0, 0, 40, 40, 0xFFFFFF, TRUE);
         SetDrawBlendMode(kBlendNone, 0);
     },
     0},
    {"a clear of part of the screen, then a blend",
     [](const Handles&, int) {
         SetDrawArea(0, 0, 400, 600);
         ClearDrawScreen();
         SetDrawArea(0, 0, 800, 600);
         SetDrawBlendMode(kBlendAlpha, 100);
         DrawBox(380, 0, 420, 40, 0xFFFFFF, TRUE);
         SetDrawBlendMode(kBlendNone, 0);
     },
     0},
    {"a picture drawn on a screen never cleared",
     [](const Handles& h, int) {
         ClearDrawScreen();
         SetDrawScreen(h.screen);
         SetDrawBlendMode(kBlendAlpha, 100);
         DrawGraph(0, 0, h.picture, FALSE);
         SetDrawBlendMode(kBlendNone, 0);
         SetDrawScreen(kScreenBack);
         DrawGraph(0, 0, h.screen, FALSE);
     },
     0},
    {"a copy that covers a screen from its fifth column on, then a blend over the screen",
     [](const Handles& h, int) {
         ClearDrawScreen();
         DrawGraph(0, 0, h.picture, FALSE);
         GetDrawScreenGraph(-4, 0, 16, 20, h.screen);
         SetDrawScreen(h.screen);
         SetDrawBlendMode(kBlendAlpha, 100);
         DrawBox(0, 0, 20, 20, 0xFFFFFF, TRUE);
         SetDrawBlendMode(kBlendNone, 0);
         SetDrawScreen(kScreenBack);
         DrawGraph(0, 0, h.screen, FALSE);
     },
     0},
};

class GraphicsFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        RunOptions options;
        options.headless = true;
        options.programFolder = root_.path();
        std::string error;
        ASSERT_TRUE(ConfigureBackend(options, &error)) << error;
        ASSERT_EQ(PlatformInit(), 0);
    }
    void TearDown() override {
        SetDrawingShortcuts(true);
        PlatformEnd();
        FinishRun();
    }

    Handles Make() {
        ResetGraphics();
        ResetText();
        Handles h;
        h.picture = MakePicture(4, 0xFF30C050, false);
        h.keyed = MakePicture(4, 0xFFE0A010, true);
        h.screen = MakeScreen(20, 20);
        h.copy = MakePicture(20, 0xFF0000FF, false);
        h.cover = MakePicture(800, 0xFF806040, false);
        h.keyedCover = MakePicture(800, 0xFF406080, true);
        h.font = CreateFontToHandle(kGothic, 16, 1, kFontAntialiasedEdge);
        return h;
    }

    // The back screen after each frame of a case, with the shortcuts taken or not.
    std::vector<std::vector<uint32_t>> Play(const FrameCase& c, bool shortcuts, int* reused,
                                            std::vector<bool>* asBefore) {
        SetDrawingShortcuts(shortcuts);
        const Handles h = Make();
        std::vector<std::vector<uint32_t>> frames;
        for (int frame = 0; frame < kFrames; ++frame) {
            c.draw(h, frame);
            ScreenFlip();
            asBefore->push_back(BackScreenAsBefore());
            frames.push_back(BackScreen().pixels);
        }
        int composed = 0;
        CountFrames(&composed, reused);
        return frames;
    }

    TempRoot root_;
};

TEST_F(GraphicsFrame, ARepeatedFrameIsLeftAsItIsOnlyWhereThatGivesItsPixels) {
    for (const FrameCase& c : kCases) {
        SCOPED_TRACE(c.name);
        int reused = 0;
        int drawnReused = 0;
        std::vector<bool> asBefore;
        std::vector<bool> drawnAsBefore;
        const auto kept = Play(c, true, &reused, &asBefore);
        const auto drawn = Play(c, false, &drawnReused, &drawnAsBefore);
        EXPECT_EQ(reused, c.reused);
        EXPECT_EQ(drawnReused, 0);
        for (int frame = 0; frame < kFrames; ++frame) {
            ASSERT_EQ(kept[frame], drawn[frame]) << "frame " << frame;
            // Said to be as before only where it is.
            if (asBefore[frame]) {
                ASSERT_GT(frame, 0);
                ASSERT_EQ(drawn[frame], drawn[frame - 1]) << "frame " << frame;
            }
        }
        EXPECT_FALSE(asBefore[0]);
    }
}

// Whatever reads pixels, deletes what a kept call draws with, or draws at once comes
// after the calls made before it.
TEST_F(GraphicsFrame, ReadersAndDeletionsSeeTheCallsMadeBeforeThem) {
    const Handles h = Make();
    ClearDrawScreen();
    DrawBox(0, 0, 2, 1, 0xFF0000, TRUE);
    ASSERT_EQ(SaveDrawScreenToBMP(0, 0, 2, 1, "shot.bmp"), 0);
    std::ifstream file(root_.path() + "/shot.bmp", std::ios::binary);
    const std::vector<char> bmp((std::istreambuf_iterator<char>(file)), {});
    ASSERT_GE(bmp.size(), 57u);
    EXPECT_EQ(uint8_t(bmp[54]), 0x00); // blue, green, red of the first pixel
    EXPECT_EQ(uint8_t(bmp[56]), 0xFF);

    DrawGraph(10, 0, h.picture, FALSE);
    ASSERT_EQ(DeleteGraph(h.picture), 0);
    DrawStringToHandle(20, 0, "W", 0xFFFFFF, h.font, 0);
    ASSERT_EQ(DeleteFontToHandle(h.font), 0);
    const uint8_t full = 255;
    DrawCoverage(0, 0, 1, 1, &full, 0x0000FF);
    ScreenFlip();
    const std::vector<uint32_t>& back = BackScreen().pixels;
    EXPECT_EQ(back[0], 0xFF0000FFu) << "drawn at once over the kept box";
    EXPECT_EQ(back[1], 0xFFFF0000u);
    EXPECT_EQ(back[10], 0xFF30C050u);
    uint32_t text = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x) {
            text |= back[size_t(y) * 800 + x] & 0xFFFFFF;
        }
    }
    EXPECT_NE(text, 0u) << "the string drawn before its font was deleted";
    // A frame drawn at once in part is composed, and the next is not taken as the same.
    ClearDrawScreen();
    ScreenFlip();
    EXPECT_FALSE(BackScreenAsBefore());
}

} // namespace

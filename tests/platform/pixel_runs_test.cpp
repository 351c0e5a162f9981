// The compositor's fast paths give the pixels of its plain ones: rows blended eight pixels
// at a time against the same pixels drawn one column at a time, coverage masks likewise,
// and unscaled, unturned rotated drawing against a plain copy.
#include "platform/graphics.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>

using namespace platform;

namespace {

constexpr int kWidth = 37; // four runs of eight and a tail, in every row
constexpr int kHeight = 5;

// A picture of random colours whose alpha is, in runs, keyed, opaque or anything between
// (as PNG transparency gives), so every kind of run of eight comes up.
int MakeRandomPicture(std::mt19937* random) {
    Picture picture;
    picture.image = Image{kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight)};
    picture.opaque = false;
    for (size_t i = 0; i < picture.image.pixels.size(); ++i) {
        const uint32_t run = (i / 9) % 3;
        const uint32_t alpha = run == 0 ? 0 : run == 1 ? 255 : (*random)() & 0xFF;
        picture.image.pixels[i] = alpha << 24 | ((*random)() & 0xFFFFFF);
    }
    return AddPicture(std::move(picture));
}

// The back screen filled with random opaque pixels, the same for each seed.
void FillBack(uint32_t seed) {
    std::mt19937 random(seed);
    SetDrawBlendMode(kBlendNone, 255);
    SetDrawBright(255, 255, 255);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            DrawBox(x, y, x + 1, y + 1, random() & 0xFFFFFF, TRUE);
        }
    }
}

struct Settings {
    const char* name;
    int blend, param, r, g, b;
    bool trans, turn;
};

constexpr Settings kSettings[] = {
    {"plain copy", kBlendNone, 255, 255, 255, 255, false, false},
    {"keyed", kBlendNone, 255, 255, 255, 255, true, false},
    {"keyed, warm tone", kBlendNone, 255, 250, 225, 200, true, false},
    {"keyed, alpha 100, dimmed, mirrored", kBlendAlpha, 100, 128, 200, 60, true, true},
    {"alpha 153", kBlendAlpha, 153, 255, 255, 255, false, false},
    {"alpha 77, warm tone, mirrored", kBlendAlpha, 77, 255, 225, 192, false, true},
};

void Apply(const Settings& s) {
    SetDrawBlendMode(s.blend, s.param);
    SetDrawBright(s.r, s.g, s.b);
}

class PixelRunsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGraphics(); }
    void TearDown() override { ResetGraphics(); }
};

TEST_F(PixelRunsTest, RowsBlendAsTheirPixelsOneByOne) {
    std::mt19937 random(7);
    const int picture = MakeRandomPicture(&random);
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.name);
        // Whole rows, partly cut by the draw area on the left.
        FillBack(1);
        SetDrawArea(6, 0, 800, 600);
        Apply(s);
        DrawRectGraph(3, 2, 0, 0, kWidth, kHeight, picture, s.trans, s.turn);
        const std::vector<uint32_t> rows = BackScreen().pixels;
        // One column at a time: runs of one pixel take the one-by-one path.
        FillBack(1);
        SetDrawArea(6, 0, 800, 600);
        Apply(s);
        for (int column = 0; column < kWidth; ++column) {
            const int x = 3 + (s.turn ? kWidth - 1 - column : column);
            DrawRectGraph(x, 2, column, 0, 1, kHeight, picture, s.trans, FALSE);
        }
        ASSERT_EQ(rows, BackScreen().pixels);
        SetDrawArea(0, 0, 800, 600);
    }
}

TEST_F(PixelRunsTest, CoverageMasksBlendAsTheirPixelsOneByOne) {
    std::mt19937 random(11);
    std::vector<uint8_t> mask(kWidth * kHeight);
    for (size_t i = 0; i < mask.size(); ++i) {
        const int run = int(i / 10) % 3;
        mask[i] = run == 0 ? 0 : run == 1 ? 255 : uint8_t(random());
    }
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.name);
        FillBack(2);
        Apply(s);
        DrawCoverage(4, 3, kWidth, kHeight, mask.data(), 0xC86432);
        const std::vector<uint32_t> whole = BackScreen().pixels;
        FillBack(2);
        Apply(s);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                DrawCoverage(4 + x, 3 + y, 1, 1, &mask[size_t(y) * kWidth + x], 0xC86432);
            }
        }
        ASSERT_EQ(whole, BackScreen().pixels);
    }
}

// Drawn again and again at one brightness, a picture is drawn from a tinted copy of it: the
// pixels must be those of tinting while drawing, and a picture that the screen is taken
// into must be tinted anew.
TEST_F(PixelRunsTest, TintedCopyGivesThePixelsOfTintingWhileDrawing) {
    std::mt19937 random(17);
    const int scratch = MakeScreen(kWidth, kHeight, FALSE);
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.name);
        const int picture = MakeRandomPicture(&random);
        // Eight columns: too few pixels for a copy to be made.
        FillBack(4);
        Apply(s);
        DrawRectGraph(3, 2, 5, 0, 8, kHeight, picture, s.trans, s.turn);
        const std::vector<uint32_t> tintedWhileDrawn = BackScreen().pixels;
        SetDrawScreen(scratch);
        for (int i = 0; i < 3; ++i) {
            DrawGraph(0, 0, picture, s.trans);
        }
        SetDrawScreen(kScreenBack);
        FillBack(4);
        Apply(s);
        DrawRectGraph(3, 2, 5, 0, 8, kHeight, picture, s.trans, s.turn);
        ASSERT_EQ(tintedWhileDrawn, BackScreen().pixels);

        // New pixels taken from the screen, against a fresh picture made of them.
        FillBack(5);
        GetDrawScreenGraph(10, 10, 10 + kWidth, 10 + kHeight, picture);
        Picture same = *FindPicture(picture);
        same.tinted = {};
        const int fresh = AddPicture(std::move(same));
        FillBack(6);
        Apply(s);
        DrawGraph(3, 2, fresh, s.trans);
        const std::vector<uint32_t> expected = BackScreen().pixels;
        FillBack(6);
        Apply(s);
        DrawGraph(3, 2, picture, s.trans);
        ASSERT_EQ(expected, BackScreen().pixels);
    }
}

// A picture keyed round an uneven shape, with empty rows at the top and the bottom and
// keyed holes inside; with shades of alpha or only a colour key. Registered twice: with
// its shown area worked out, and without, when every pixel is visited.
std::pair<int, int> MakeShapedPicture(std::mt19937* random, bool shades) {
    constexpr int kShapeWidth = 24;
    constexpr int kShapeHeight = 16;
    Picture picture;
    picture.image =
        Image{kShapeWidth, kShapeHeight, std::vector<uint32_t>(kShapeWidth * kShapeHeight)};
    for (int y = 1; y < kShapeHeight - 1; ++y) {
        for (int x = y / 2 + 1; x < kShapeWidth - y; ++x) {
            const uint32_t draw = (*random)() % 8;
            const uint32_t alpha = draw == 0 ? 0 : draw == 1 && shades ? (*random)() & 0xFF : 255;
            picture.image.pixels[size_t(y) * kShapeWidth + x] =
                alpha << 24 | ((*random)() & 0xFFFFFF);
        }
    }
    ClassifyAlpha(&picture);
    Picture unknown = picture;
    unknown.shown = {};
    return {AddPicture(std::move(picture)), AddPicture(std::move(unknown))};
}

TEST_F(PixelRunsTest, KeyedDrawingVisitsOnlyTheShownAreaWithTheSamePixels) {
    std::mt19937 random(19);
    const auto draws = std::to_array<std::pair<const char*, void (*)(int, bool, bool)>>({
        {"whole", [](int p, bool t, bool) { DrawGraph(4, 2, p, t); }},
        {"mirrored", [](int p, bool t, bool) { DrawTurnGraph(3, 22, p, t); }},
        {"part", [](int p, bool t, bool turn) { DrawRectGraph(30, 5, 3, 2, 17, 11, p, t, turn); }},
        {"turned", [](int p, bool t, bool turn) { DrawRotaGraph(30, 20, 1.3, 0.7, p, t, turn); }},
        {"about a corner",
         [](int p, bool t, bool turn) { DrawRotaGraph2(20, 20, 3, 14, 0.8, -2.2, p, t, turn); }},
    });
    for (const bool shades : {false, true}) {
        const auto [shaped, unknown] = MakeShapedPicture(&random, shades);
        for (const int mode : {kDrawModeNearest, kDrawModeBilinear}) {
            SetDrawMode(mode);
            for (const Settings& s : kSettings) {
                for (const auto& [name, draw] : draws) {
                    SCOPED_TRACE(std::string(s.name) + ", " + name + (shades ? ", shades" : "") +
                                 (mode == kDrawModeBilinear ? ", bilinear" : ""));
                    FillBack(8);
                    SetDrawArea(6, 3, 55, 37);
                    Apply(s);
                    draw(shaped, s.trans, s.turn);
                    const std::vector<uint32_t> visited = BackScreen().pixels;
                    FillBack(8);
                    SetDrawArea(6, 3, 55, 37);
                    Apply(s);
                    draw(unknown, s.trans, s.turn);
                    ASSERT_EQ(visited, BackScreen().pixels);
                    SetDrawArea(0, 0, 800, 600);
                }
            }
        }
    }
}

TEST_F(PixelRunsTest, UnscaledUnturnedRotatedDrawingIsACopy) {
    std::mt19937 random(13);
    const int picture = MakeRandomPicture(&random);
    for (const int mode : {kDrawModeNearest, kDrawModeBilinear}) {
        SetDrawMode(mode);
        for (const Settings& s : kSettings) {
            SCOPED_TRACE(s.name);
            // Centred (37 / 2 = 18 columns left of x), and about a given corner point.
            FillBack(3);
            Apply(s);
            DrawRotaGraph(30, 20, 1.0, 0.0, picture, s.trans, s.turn);
            DrawRotaGraph2(2, 30, 9, 4, 1.0, 0.0, picture, s.trans, s.turn);
            const std::vector<uint32_t> rotated = BackScreen().pixels;
            FillBack(3);
            Apply(s);
            const int left = s.turn ? 30 + kWidth / 2 - kWidth : 30 - kWidth / 2;
            const int cornerLeft = s.turn ? 2 + 9 - kWidth : 2 - 9;
            if (s.turn) {
                DrawTurnGraph(left, 20 - kHeight / 2, picture, s.trans);
                DrawTurnGraph(cornerLeft, 30 - 4, picture, s.trans);
            } else {
                DrawGraph(left, 20 - kHeight / 2, picture, s.trans);
                DrawGraph(cornerLeft, 30 - 4, picture, s.trans);
            }
            ASSERT_EQ(rotated, BackScreen().pixels);
        }
    }
}

} // namespace

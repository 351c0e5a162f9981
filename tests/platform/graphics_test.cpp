// The compositor's arithmetic and geometry: colour key, blending, brightness, draw area,
// mirrored, rotated and scaled drawing, off-screen screens and handles.
#include "platform/graphics.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

constexpr uint32_t kKeyed = 0x00408080; // a colour-keyed pixel: alpha 0
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Registers a picture straight from pixels, as LoadGraph would after decoding.
int MakePicture(int width, int height, std::vector<uint32_t> pixels) {
    Picture picture;
    picture.image = Image{width, height, std::move(pixels)};
    for (const uint32_t pixel : picture.image.pixels) {
        picture.opaque = picture.opaque && (pixel >> 24) == 0xFF;
    }
    return AddPicture(std::move(picture));
}

uint32_t Back(int x, int y) {
    return BackScreen().pixels[size_t(y) * BackScreen().width + x];
}

uint32_t ExactMix(uint32_t s, uint32_t d, uint32_t a) {
    return uint32_t(std::lround((s * a + d * (255.0 - a)) / 255.0));
}

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGraphics(); }
    void TearDown() override { ResetGraphics(); }
};

TEST_F(GraphicsTest, MixMatchesExactRoundedBlendForEveryAlpha) {
    for (uint32_t a = 0; a <= 255; ++a) {
        for (uint32_t s = 0; s <= 255; s += 5) {
            for (uint32_t d = 0; d <= 255; d += 17) {
                const uint32_t mixed =
                    Mix(s << 16 | (255 - s) << 8 | s, 0xFF000000 | d << 16 | d, a);
                ASSERT_EQ((mixed >> 16) & 0xFF, ExactMix(s, d, a)) << s << " " << d << " " << a;
                ASSERT_EQ((mixed >> 8) & 0xFF, ExactMix(255 - s, 0, a));
                ASSERT_EQ(mixed & 0xFF, ExactMix(s, d, a));
                ASSERT_EQ(mixed >> 24, 255u) << "an opaque target stays opaque";
            }
        }
    }
}

// Blending leaves alone the target pixels that equal what is drawn over them: that gives
// the same pixels only because a colour mixed with itself over an opaque pixel comes back
// unchanged, at every weight (the channels are mixed apart, so each value in each channel
// covers every colour).
TEST_F(GraphicsTest, MixOfAnOpaquePixelWithItsOwnColourLeavesIt) {
    for (uint32_t a = 0; a <= 255; ++a) {
        for (uint32_t v = 0; v <= 255; ++v) {
            const uint32_t colour = v << 16 | (255 - v) << 8 | v;
            ASSERT_EQ(Mix(colour, colour | 0xFF000000, a), colour | 0xFF000000) << v << " " << a;
        }
    }
}

TEST_F(GraphicsTest, ColourKeyIsSkippedOnlyWhenDrawingWithIt) {
    const int picture = MakePicture(2, 2, {kKeyed, kRed, kRed, kKeyed});
    struct Case {
        const char* name;
        int (*draw)(int picture, int trans);
    };
    const Case cases[] = {
        {"DrawGraph", [](int p, int t) { return DrawGraph(10, 10, p, t); }},
        {"DrawTurnGraph", [](int p, int t) { return DrawTurnGraph(10, 10, p, t); }},
        {"DrawRectGraph", [](int p, int t) { return DrawRectGraph(10, 10, 0, 0, 2, 2, p, t, 0); }},
        {"DrawRotaGraph", [](int p, int t) { return DrawRotaGraph(11, 11, 1.0, 0.0, p, t); }},
        {"DrawRotaGraph2",
         [](int p, int t) { return DrawRotaGraph2(10, 10, 0, 0, 1.0, 0.0, p, t); }},
    };
    for (const Case& c : cases) {
        for (const int drawMode : {kDrawModeNearest, kDrawModeBilinear}) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(drawMode));
            SetDrawMode(drawMode);
            SetBackgroundColor(0, 0, 255);
            ClearDrawScreen();
            ASSERT_EQ(c.draw(picture, TRUE), 0);
            // Mirrored or not, this picture has one keyed pixel on each diagonal corner.
            const bool turned = std::string(c.name) == "DrawTurnGraph";
            EXPECT_EQ(Back(10, 10), turned ? kRed : kBlue);
            EXPECT_EQ(Back(11, 10), turned ? kBlue : kRed);
            EXPECT_EQ(Back(11, 11), turned ? kRed : kBlue);
            ClearDrawScreen();
            ASSERT_EQ(c.draw(picture, FALSE), 0);
            EXPECT_EQ(Back(turned ? 11 : 10, 10), 0xFF408080u);
            EXPECT_EQ(Back(turned ? 10 : 11, 10), kRed);
        }
    }
}

TEST_F(GraphicsTest, AlphaBlendAndBrightnessApplyToPicturesBoxesAndMasks) {
    const int picture = MakePicture(1, 1, {0xFFC86432});
    const uint8_t coverage[1] = {255};
    const uint8_t halfCoverage[1] = {128};
    struct Case {
        const char* name;
        int blend, param, r, g, b;
        void (*draw)(int picture, const uint8_t* half, const uint8_t* full);
        bool half; // drawn with coverage 128
    };
    const Case cases[] = {
        {"picture, no blend, dimmed", kBlendNone, 10, 128, 255, 0,
         [](int p, const uint8_t*, const uint8_t*) { DrawGraph(5, 5, p, TRUE); }, false},
        {"picture, alpha 100", kBlendAlpha, 100, 255, 255, 255,
         [](int p, const uint8_t*, const uint8_t*) { DrawGraph(5, 5, p, FALSE); }, false},
        {"picture, alpha 77, warm tone", kBlendAlpha, 77, 250, 225, 200,
         [](int p, const uint8_t*, const uint8_t*) { DrawGraph(5, 5, p, TRUE); }, false},
        {"rotated picture, alpha 200", kBlendAlpha, 200, 255, 255, 255,
         [](int p, const uint8_t*, const uint8_t*) { DrawRotaGraph(5, 5, 1.0, 0.0, p, TRUE); },
         false},
        {"box, alpha 144, dimmed", kBlendAlpha, 144, 100, 50, 200,
         [](int, const uint8_t*, const uint8_t*) { DrawBox(5, 5, 6, 6, 0xC86432, TRUE); }, false},
        {"mask at full coverage, alpha 60", kBlendAlpha, 60, 255, 255, 255,
         [](int, const uint8_t*, const uint8_t* full) { DrawCoverage(5, 5, 1, 1, full, 0xC86432); },
         false},
        {"mask at half coverage, dimmed", kBlendNone, 255, 200, 200, 200,
         [](int, const uint8_t* half, const uint8_t*) { DrawCoverage(5, 5, 1, 1, half, 0xC86432); },
         true},
        {"mask at half coverage, alpha 128", kBlendAlpha, 128, 255, 255, 255,
         [](int, const uint8_t* half, const uint8_t*) { DrawCoverage(5, 5, 1, 1, half, 0xC86432); },
         true},
    };
    const uint32_t dst[3] = {0x10, 0x80, 0xF0};
    const uint32_t src[3] = {0xC8, 0x64, 0x32};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDrawBlendMode(kBlendNone, 255);
        SetDrawBright(255, 255, 255);
        DrawBox(5, 5, 6, 6, 0x1080F0, TRUE);
        SetDrawBlendMode(c.blend, c.param);
        SetDrawBright(c.r, c.g, c.b);
        c.draw(picture, halfCoverage, coverage);
        const int bright[3] = {c.r, c.g, c.b};
        uint32_t alpha = c.blend == kBlendAlpha ? uint32_t(c.param) : 255;
        if (c.half) {
            alpha = ExactMix(128, 0, alpha);
        }
        for (int channel = 0; channel < 3; ++channel) {
            const uint32_t tinted = ExactMix(src[channel], 0, uint32_t(bright[channel]));
            const uint32_t expected = ExactMix(tinted, dst[channel], alpha);
            const uint32_t got = (Back(5, 5) >> (16 - 8 * channel)) & 0xFF;
            EXPECT_EQ(got, expected) << "channel " << channel;
        }
    }
}

TEST_F(GraphicsTest, AlphaZeroDrawsNothingAndAlpha255DrawsSolid) {
    const int picture = MakePicture(1, 1, {kRed});
    SetDrawBlendMode(kBlendAlpha, 0);
    DrawGraph(0, 0, picture, FALSE);
    DrawBox(1, 0, 2, 1, 0xFFFFFF, TRUE);
    EXPECT_EQ(Back(0, 0), kBlack);
    EXPECT_EQ(Back(1, 0), kBlack);
    SetDrawBlendMode(kBlendAlpha, 255);
    DrawGraph(0, 0, picture, FALSE);
    EXPECT_EQ(Back(0, 0), kRed);
}

TEST_F(GraphicsTest, DrawAreaClipsEveryOperation) {
    const int picture = MakePicture(4, 4, std::vector<uint32_t>(16, kRed));
    const uint8_t mask[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                              255, 255, 255, 255, 255, 255, 255, 255};
    struct Case {
        const char* name;
        void (*draw)(int picture, const uint8_t* mask);
    };
    const Case cases[] = {
        {"DrawBox", [](int, const uint8_t*) { DrawBox(-100, -100, 900, 700, 0xFF0000, TRUE); }},
        {"DrawBox frame", [](int, const uint8_t*) { DrawBox(11, 11, 14, 14, 0xFF0000, FALSE); }},
        {"DrawLine", [](int, const uint8_t*) { DrawLine(0, 10, 800, 10, 0xFF0000, 1); }},
        {"thick DrawLine", [](int, const uint8_t*) { DrawLine(0, 10, 800, 10, 0xFF0000, 5); }},
        {"DrawGraph", [](int p, const uint8_t*) { DrawGraph(8, 8, p, TRUE); }},
        {"DrawTurnGraph", [](int p, const uint8_t*) { DrawTurnGraph(8, 8, p, TRUE); }},
        {"DrawRectGraph", [](int p, const uint8_t*) { DrawRectGraph(8, 8, 0, 0, 4, 4, p, 0, 1); }},
        {"DrawRotaGraph", [](int p, const uint8_t*) { DrawRotaGraph(10, 10, 3.0, 0.7, p, TRUE); }},
        {"DrawCoverage", [](int, const uint8_t* m) { DrawCoverage(8, 8, 4, 4, m, 0xFF0000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDrawScreen();
        SetDrawArea(10, 10, 12, 12);
        c.draw(picture, mask);
        SetDrawArea(0, 0, 800, 600);
        int inside = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const bool inArea = x >= 10 && x < 12 && y >= 10 && y < 12;
                if (!inArea) {
                    ASSERT_EQ(Back(x, y), kBlack) << x << "," << y;
                } else if (Back(x, y) == kRed) {
                    ++inside;
                }
            }
        }
        EXPECT_GT(inside, 0) << "something is drawn inside the area";
    }
}

TEST_F(GraphicsTest, DrawingFarOutsideTheScreenIsSafe) {
    const int picture = MakePicture(4, 4, std::vector<uint32_t>(16, kRed));
    SetDrawArea(-50, -50, 5000, 5000); // larger than the screen: clipped to it
    DrawGraph(-2, -2, picture, TRUE);
    DrawGraph(798, 598, picture, TRUE);
    DrawGraph(-100000, 100000, picture, TRUE);
    DrawRectGraph(0, 0, -10, -10, 100, 100, picture, FALSE, TRUE);
    EXPECT_EQ(Back(0, 0), kRed);
    EXPECT_EQ(Back(799, 599), kRed);
    EXPECT_EQ(Back(797, 599), kBlack);
    DrawRotaGraph(400, 300, 0.0, 0.3, picture, TRUE);
    DrawRotaGraph(400, 300, std::nan(""), 0.3, picture, TRUE);
    DrawRotaGraph(400, 300, 1.0, INFINITY, picture, TRUE);
    EXPECT_EQ(Back(400, 300), kBlack);
    DrawRotaGraph(400, 300, 1e9, 0.3, picture, TRUE);
    EXPECT_EQ(Back(400, 300), kRed);
    EXPECT_EQ(Back(797, 599), kRed);
    DrawLine(-5000, -5000, 5000, 5000, 0xFFFFFF, 9);
    EXPECT_EQ(Back(0, 0), kWhite);
    EXPECT_EQ(Back(300, 300), kWhite);

    // Coordinates at the ends of the int range neither overflow nor take long to draw.
    constexpr int kFar = 2147483647;
    ClearDrawScreen();
    DrawLine(-kFar, 100, kFar, 100, 0x00FF00, 1);
    DrawLine(-kFar, -kFar, kFar, kFar, 0x00FF00, 1);
    DrawLine(-kFar, 200, kFar, 200, 0x00FF00, kFar);
    EXPECT_EQ(Back(0, 100), kGreen);
    EXPECT_EQ(Back(799, 100), kGreen);
    EXPECT_EQ(Back(300, 300), kGreen);
    EXPECT_EQ(Back(400, 599), kGreen);
    ClearDrawScreen();
    DrawLine(-kFar, 50, -kFar + 10, 50, 0x00FF00, 1);
    DrawGraph(kFar, kFar, picture, TRUE);
    DrawRectGraph(kFar, 0, kFar, 0, kFar, kFar, picture, TRUE, TRUE);
    DrawRectGraph(0, 0, -kFar - 1, -kFar - 1, kFar, kFar, picture, TRUE, FALSE);
    DrawRotaGraph2(kFar, -kFar - 1, kFar, kFar, 1.0, 0.0, picture, TRUE);
    const uint8_t mask[1] = {255};
    DrawCoverage(kFar, kFar, kFar, kFar, mask, 0x00FF00);
    DrawBox(kFar - 1, kFar - 1, kFar, kFar, 0x00FF00, FALSE);
    const int copy = MakeScreen(4, 4);
    EXPECT_EQ(GetDrawScreenGraph(kFar, kFar, -kFar, -kFar, copy), 0);
    EXPECT_EQ(GetDrawScreenGraph(-kFar, -kFar, kFar, kFar, copy), 0);
    for (const uint32_t pixel : BackScreen().pixels) {
        ASSERT_EQ(pixel, kBlack);
    }
}

TEST_F(GraphicsTest, MirroredAndPartialDrawing) {
    const int picture = MakePicture(3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kRed});
    SetBackgroundColor(9, 9, 9);
    ClearDrawScreen();
    DrawTurnGraph(0, 0, picture, FALSE);
    EXPECT_EQ(Back(0, 0), kBlue);
    EXPECT_EQ(Back(1, 0), kGreen);
    EXPECT_EQ(Back(2, 0), kRed);
    EXPECT_EQ(Back(0, 1), kRed);
    EXPECT_EQ(Back(2, 1), kWhite);
    // The right two columns of the bottom row, mirrored.
    DrawRectGraph(10, 0, 1, 1, 2, 1, picture, FALSE, TRUE);
    EXPECT_EQ(Back(10, 0), kRed);
    EXPECT_EQ(Back(11, 0), kBlack);
    EXPECT_EQ(Back(12, 0), 0xFF090909u);
    // A source rectangle hanging off the picture keeps only its part inside, in place.
    DrawRectGraph(20, 0, 2, 0, 3, 1, picture, FALSE, FALSE);
    EXPECT_EQ(Back(20, 0), kBlue);
    EXPECT_EQ(Back(21, 0), 0xFF090909u);
    // Mirrored, the part inside lands where it would in the mirrored rectangle.
    DrawRectGraph(30, 0, 2, 0, 3, 1, picture, FALSE, TRUE);
    EXPECT_EQ(Back(30, 0), 0xFF090909u);
    EXPECT_EQ(Back(31, 0), 0xFF090909u);
    EXPECT_EQ(Back(32, 0), kBlue);
}

TEST_F(GraphicsTest, RotatedAndScaledDrawing) {
    const int picture = MakePicture(2, 2, {kRed, kGreen, kBlue, kWhite});
    // A quarter turn clockwise around the centre: the bottom-left pixel comes to the top.
    DrawRotaGraph(10, 10, 1.0, std::numbers::pi / 2, picture, FALSE);
    EXPECT_EQ(Back(9, 9), kBlue);
    EXPECT_EQ(Back(10, 9), kRed);
    EXPECT_EQ(Back(10, 10), kGreen);
    EXPECT_EQ(Back(9, 10), kWhite);
    // Mirrored, then turned.
    DrawRotaGraph(20, 10, 1.0, std::numbers::pi / 2, picture, FALSE, TRUE);
    EXPECT_EQ(Back(19, 9), kWhite);
    EXPECT_EQ(Back(20, 9), kGreen);
    // Doubled, each pixel covers 2 x 2, centred on (30, 30).
    DrawRotaGraph(30, 30, 2.0, 0.0, picture, FALSE);
    EXPECT_EQ(Back(28, 28), kRed);
    EXPECT_EQ(Back(29, 29), kRed);
    EXPECT_EQ(Back(30, 28), kGreen);
    EXPECT_EQ(Back(31, 31), kWhite);
    EXPECT_EQ(Back(27, 28), kBlack);
    EXPECT_EQ(Back(32, 28), kBlack);
    // Around a given centre: the picture's (0, 0) lands on (50, 50), then turns about it.
    DrawRotaGraph2(50, 50, 0, 0, 1.0, std::numbers::pi, picture, FALSE);
    EXPECT_EQ(Back(49, 49), kRed);
    EXPECT_EQ(Back(48, 49), kGreen);
    EXPECT_EQ(Back(49, 48), kBlue);
    EXPECT_EQ(Back(50, 50), kBlack);
}

TEST_F(GraphicsTest, BilinearSamplingBlendsNeighboursButNotTheColourKey) {
    const int ramp = MakePicture(2, 2, {kBlack, kWhite, kBlack, kWhite});
    SetDrawMode(kDrawModeBilinear);
    // Unscaled and unturned, bilinear sampling hits pixel centres: an exact copy.
    DrawRotaGraph(10, 10, 1.0, 0.0, ramp, FALSE);
    EXPECT_EQ(Back(9, 9), kBlack);
    EXPECT_EQ(Back(10, 9), kWhite);
    // Doubled, the middle columns fall a quarter and three quarters of the way across.
    DrawRotaGraph(30, 30, 2.0, 0.0, ramp, FALSE);
    EXPECT_EQ(Back(28, 28), kBlack);
    EXPECT_NEAR(int(Back(29, 28) & 0xFF), 64, 1);
    EXPECT_NEAR(int(Back(30, 28) & 0xFF), 191, 1);
    EXPECT_EQ(Back(31, 28), kWhite);
    SetDrawMode(kDrawModeNearest);
    DrawRotaGraph(50, 50, 2.0, 0.0, ramp, FALSE);
    EXPECT_EQ(Back(49, 48), kBlack);
    EXPECT_EQ(Back(50, 48), kWhite);

    // Beside a keyed pixel the colour stays pure red; only its coverage falls.
    const int keyed = MakePicture(2, 2, {kKeyed, kRed, kKeyed, kRed});
    SetDrawMode(kDrawModeBilinear);
    SetBackgroundColor(0, 0, 0);
    ClearDrawScreen();
    DrawRotaGraph(30, 30, 2.0, 0.0, keyed, TRUE);
    EXPECT_EQ(Back(28, 28), kBlack);
    EXPECT_EQ(Back(29, 28) & 0xFFFF, 0u);
    EXPECT_NEAR(int((Back(29, 28) >> 16) & 0xFF), 64, 1);
    EXPECT_NEAR(int((Back(30, 28) >> 16) & 0xFF), 191, 1);
    EXPECT_EQ(Back(30, 28) & 0xFFFF, 0u);
}

TEST_F(GraphicsTest, LinesAndFrames) {
    // A line leaves out its end point; thickness spreads it evenly across.
    DrawLine(0, 5, 10, 5, 0xFFFFFF, 1);
    EXPECT_EQ(Back(0, 5), kWhite);
    EXPECT_EQ(Back(9, 5), kWhite);
    EXPECT_EQ(Back(10, 5), kBlack);
    EXPECT_EQ(Back(5, 4), kBlack);
    DrawLine(20, 20, 30, 20, 0xFF0000, 3);
    for (int y = 18; y <= 22; ++y) {
        EXPECT_EQ(Back(25, y), y >= 19 && y <= 21 ? kRed : kBlack) << y;
    }
    DrawLine(40, 40, 44, 44, 0x00FF00, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Back(40 + i, 40 + i), kGreen);
    }
    EXPECT_EQ(Back(44, 44), kBlack);
    // A blended frame touches each of its pixels once, corners included.
    SetDrawBlendMode(kBlendAlpha, 128);
    DrawBox(100, 100, 104, 103, 0xFFFFFF, FALSE);
    const uint32_t once = 0xFF000000 | ExactMix(255, 0, 128) * 0x010101;
    for (int x = 100; x < 104; ++x) {
        EXPECT_EQ(Back(x, 100), once);
        EXPECT_EQ(Back(x, 102), once);
    }
    EXPECT_EQ(Back(100, 101), once);
    EXPECT_EQ(Back(103, 101), once);
    EXPECT_EQ(Back(101, 101), kBlack);
    EXPECT_EQ(Back(104, 101), kBlack);
    // Boxes are exclusive of x2 and y2; an empty one draws nothing.
    SetDrawBlendMode(kBlendNone, 0);
    DrawBox(200, 200, 202, 201, 0xFFFFFF, TRUE);
    DrawBox(210, 210, 210, 220, 0xFFFFFF, TRUE);
    EXPECT_EQ(Back(201, 200), kWhite);
    EXPECT_EQ(Back(202, 200), kBlack);
    EXPECT_EQ(Back(200, 201), kBlack);
    EXPECT_EQ(Back(210, 212), kBlack);
}

TEST_F(GraphicsTest, OffScreenTargetsAndScreenCopies) {
    const int screen = MakeScreen(800, 600);
    ASSERT_NE(screen, -1);
    SetBackgroundColor(0, 0, 255);
    ClearDrawScreen();
    DrawBox(0, 0, 10, 10, 0xFF0000, TRUE);

    // Drawing on the screen leaves the back screen alone.
    ASSERT_EQ(SetDrawScreen(screen), 0);
    SetBackgroundColor(0, 255, 0);
    ClearDrawScreen();
    DrawBox(20, 20, 30, 30, 0xFFFFFF, TRUE);
    EXPECT_EQ(Back(25, 25), kBlue);

    // The back screen copied into the screen, then the screen drawn back like a picture.
    ASSERT_EQ(SetDrawScreen(kScreenBack), 0);
    ASSERT_EQ(GetDrawScreenGraph(0, 0, 800, 600, screen), 0);
    DrawBox(0, 0, 800, 600, 0x000000, TRUE);
    ASSERT_EQ(DrawGraph(0, 0, screen, FALSE), 0);
    EXPECT_EQ(Back(5, 5), kRed);
    EXPECT_EQ(Back(25, 25), kBlue);

    // A part of the target lands at the picture's corner.
    const int part = MakeScreen(4, 4);
    ASSERT_EQ(GetDrawScreenGraph(8, 8, 12, 12, part), 0);
    DrawGraph(100, 100, part, TRUE);
    EXPECT_EQ(Back(101, 101), kRed);
    EXPECT_EQ(Back(102, 102), kBlue);
    int width = 0;
    int height = 0;
    EXPECT_EQ(GetGraphSize(part, &width, &height), 0);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);

    // A screen's own size bounds the draw area it starts with.
    ASSERT_EQ(SetDrawScreen(part), 0);
    DrawBox(-10, -10, 100, 100, 0xFFFFFF, TRUE);
    SetDrawScreen(kScreenBack);
    DrawGraph(200, 200, part, FALSE);
    EXPECT_EQ(Back(203, 203), kWhite);
    EXPECT_EQ(Back(204, 204), kBlue);
}

TEST_F(GraphicsTest, CopiesIntoPicturesKeepTheirTransparencyRight) {
    // An opaque picture takes the clear pixels of an alpha screen: drawn with the key,
    // they must now be skipped.
    const int picture = MakePicture(2, 1, {kRed, kRed});
    const int layer = MakeScreen(2, 1, TRUE);
    SetBackgroundColor(255, 255, 255); // an alpha screen clears to this colour, transparent
    SetDrawScreen(layer);
    ClearDrawScreen();
    DrawBox(1, 0, 2, 1, 0x00FF00, TRUE);
    GetDrawScreenGraph(0, 0, 2, 1, picture);
    SetDrawScreen(kScreenBack);
    SetBackgroundColor(0, 0, 255);
    ClearDrawScreen();
    DrawGraph(0, 0, picture, TRUE);
    EXPECT_EQ(Back(0, 0), kBlue);
    EXPECT_EQ(Back(1, 0), kGreen);
    // The alpha screen itself draws the same way.
    DrawGraph(10, 0, layer, TRUE);
    EXPECT_EQ(Back(10, 0), kBlue);
    EXPECT_EQ(Back(11, 0), kGreen);
    // A plain screen taking them stays opaque: taken on into a picture, its clear pixel
    // shows in its colour.
    const int plain = MakeScreen(2, 1);
    SetDrawScreen(layer);
    GetDrawScreenGraph(0, 0, 2, 1, plain);
    SetDrawScreen(plain);
    GetDrawScreenGraph(0, 0, 2, 1, picture);
    SetDrawScreen(kScreenBack);
    DrawGraph(20, 0, picture, TRUE);
    EXPECT_EQ(Back(20, 0), kWhite);
    EXPECT_EQ(Back(21, 0), kGreen);
}

TEST_F(GraphicsTest, NoneAndDeletedHandlesDoNothing) {
    const int picture = MakePicture(1, 1, {kRed});
    const int screen = MakeScreen(8, 8);
    EXPECT_EQ(DeleteGraph(picture), 0);
    EXPECT_EQ(DeleteGraph(screen), 0);
    EXPECT_EQ(DeleteGraph(picture), -1);
    for (const int handle : {-1, 0, picture, screen, 12345}) {
        SCOPED_TRACE(handle);
        int width = 7;
        EXPECT_EQ(GetGraphSize(handle, &width, nullptr), -1);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(DrawGraph(0, 0, handle, TRUE), -1);
        EXPECT_EQ(DrawTurnGraph(0, 0, handle, TRUE), -1);
        EXPECT_EQ(DrawRectGraph(0, 0, 0, 0, 1, 1, handle, TRUE, FALSE), -1);
        EXPECT_EQ(DrawRotaGraph(0, 0, 1.0, 0.0, handle, TRUE), -1);
        EXPECT_EQ(DrawRotaGraph2(0, 0, 0, 0, 1.0, 0.0, handle, TRUE), -1);
        EXPECT_EQ(GetDrawScreenGraph(0, 0, 1, 1, handle), -1);
        EXPECT_EQ(SetDrawScreen(handle), -1);
    }
    EXPECT_EQ(Back(0, 0), kBlack);
    // Numbers are never given out again, so a stale handle cannot reach a new picture.
    EXPECT_GT(MakeScreen(8, 8), screen);
    // A loaded picture is not a draw target.
    EXPECT_EQ(SetDrawScreen(MakePicture(1, 1, {kRed})), -1);
    EXPECT_EQ(MakeScreen(0, 10), -1);
    EXPECT_EQ(MakeScreen(100000, 100000), -1);
}

TEST_F(GraphicsTest, DeletingTheCurrentTargetStopsDrawingUntilAnotherIsSet) {
    const int screen = MakeScreen(8, 8);
    SetDrawScreen(screen);
    DeleteGraph(screen);
    DrawBox(0, 0, 800, 600, 0xFFFFFF, TRUE);
    EXPECT_EQ(ClearDrawScreen(), -1);
    SetDrawScreen(kScreenBack);
    EXPECT_EQ(Back(0, 0), kBlack);
    DrawBox(0, 0, 1, 1, 0xFFFFFF, TRUE);
    EXPECT_EQ(Back(0, 0), kWhite);
}

TEST_F(GraphicsTest, ClearFillsOnlyTheDrawAreaAndIgnoresBlending) {
    SetBackgroundColor(10, 20, 30);
    SetDrawBlendMode(kBlendAlpha, 0);
    SetDrawBright(0, 0, 0);
    SetDrawArea(5, 5, 10, 10);
    ClearDrawScreen();
    EXPECT_EQ(Back(5, 5), 0xFF0A141Eu);
    EXPECT_EQ(Back(9, 9), 0xFF0A141Eu);
    EXPECT_EQ(Back(10, 10), kBlack);
    EXPECT_EQ(Back(4, 4), kBlack);
}

TEST_F(GraphicsTest, GetColorPacksAndClamps) {
    EXPECT_EQ(GetColor(255, 255, 255), 0xFFFFFFu);
    EXPECT_EQ(GetColor(213, 51, 52), 0xD53334u);
    EXPECT_EQ(GetColor(300, -4, 128), 0xFF0080u);
}

} // namespace

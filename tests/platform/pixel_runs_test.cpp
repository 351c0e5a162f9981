// The compositor's fast paths give the pixels of its plain ones: rows blended eight pixels
// at a time against the same pixels drawn one column at a time, coverage masks likewise,
// unscaled, unturned rotated drawing against a plain copy, what loading works out of a
// picture's alpha against a reading pixel by pixel, colour-keyed pictures drawn by
// their runs and opaque ones blended only where they differ against the same pixels
// blended everywhere, and fills against the pixels they should set.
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

// The back screen's top-left corner filled with random opaque pixels, the same for each
// seed.
void FillBack(uint32_t seed, int width = 60, int height = 40) {
    std::mt19937 random(seed);
    SetDrawBlendMode(kBlendNone, 255);
    SetDrawBright(255, 255, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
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
    {"keyed, mirrored", kBlendNone, 255, 255, 255, 255, true, true},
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
        FlushDrawing(); // the copy is kept until its pixels are needed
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

// What loading works out of a picture's alpha (opaque, colour key only, the span each
// row shows, the runs) against a reading of it pixel by pixel: rows narrower and wider than
// a run of eight and than the longest run, long keyed or opaque stretches that start and
// end anywhere.
TEST_F(PixelRunsTest, AlphaFactsMatchAReadingPixelByPixel) {
    std::mt19937 random(23);
    for (const int width : {1, 2, 7, 8, 9, 15, 16, 17, 24, 31, 33, 40, 127, 128, 300}) {
        for (const int kind : {0, 1, 2}) { // opaque, colour key only, shades of alpha
            Picture picture;
            picture.image = Image{width, 6, std::vector<uint32_t>(size_t(width) * 6)};
            for (int y = 0; y < 6; ++y) {
                // Long stretches: a row keyed up to a point, then opaque, then keyed again.
                const int from = y == 0 ? width : int(random() % (width + 1));
                const int to = from + int(random() % (width - from + 1));
                for (int x = 0; x < width; ++x) {
                    uint32_t alpha = x >= from && x < to ? 255 : 0;
                    if (kind == 0) {
                        alpha = 255;
                    } else if (y > 1 && random() % 7 == 0) { // rows 0 and 1 keep whole stretches
                        alpha = kind == 2 ? random() & 0xFF : 255 - alpha;
                    }
                    picture.image.pixels[size_t(y) * width + x] =
                        alpha << 24 | (random() & 0xFFFFFF);
                }
            }
            ClassifyAlpha(&picture);
            SCOPED_TRACE("width " + std::to_string(width) + ", kind " + std::to_string(kind));
            bool opaque = true;
            bool keyMask = true;
            for (const uint32_t pixel : picture.image.pixels) {
                opaque = opaque && pixel >> 24 == 255;
                keyMask = keyMask && (pixel >> 24 == 0 || pixel >> 24 == 255);
            }
            ASSERT_EQ(picture.opaque, opaque);
            ASSERT_EQ(picture.keyMask, keyMask);
            if (opaque) {
                continue;
            }
            int rowsRuns = 0; // the runs of all the rows
            for (int y = 0; y < 6; ++y) {
                const uint32_t* row = picture.image.pixels.data() + size_t(y) * width;
                Span span;
                for (int x = 0; x < width; ++x) {
                    if (row[x] >> 24 != 0) {
                        span.first = span.end == 0 ? x : span.first;
                        span.end = x + 1;
                    }
                }
                ASSERT_EQ(picture.shown.rows[size_t(y)].first, span.first) << y;
                ASSERT_EQ(picture.shown.rows[size_t(y)].end, span.end) << y;
                if (!keyMask) {
                    continue;
                }
                int runs = 1;
                for (int x = 0; x + 1 < width; ++x) {
                    runs += (row[x] >> 24 != 0) != (row[x + 1] >> 24 != 0);
                }
                rowsRuns += runs;
                if (picture.runs.empty()) {
                    continue;
                }
                for (int x = 0; x < width; ++x) {
                    const bool shown = row[x] >> 24 != 0;
                    int end = x;
                    while (end < width && (row[end] >> 24 != 0) == shown) {
                        ++end;
                    }
                    const int run = std::min(end - x, kMaxRun);
                    ASSERT_EQ(picture.runs[size_t(y) * width + x], shown ? run : -run)
                        << x << ", " << y;
                }
            }
            // Runs are worked out where they are long enough on average to pay.
            if (keyMask) {
                EXPECT_EQ(picture.runs.empty(), rowsRuns * kShortestRunsKept > width * 6)
                    << rowsRuns << " runs";
            }
        }
    }
}

// Runs longer than a picture's runs give at once are drawn a piece at a time, with the
// pixels of drawing them whole.
TEST_F(PixelRunsTest, RunsLongerThanTheLongestGiveThePixelsOfBlending) {
    std::mt19937 random(29);
    constexpr int kWide = 300;
    Picture picture;
    picture.image = Image{kWide, 2, std::vector<uint32_t>(kWide * 2)};
    for (int x = 0; x < kWide; ++x) {
        const bool first = x >= 140;        // keyed, then opaque to the row's end
        const bool second = x < kWide - 10; // opaque, then keyed
        picture.image.pixels[size_t(x)] = (first ? 0xFF000000u : 0) | (random() & 0xFFFFFF);
        picture.image.pixels[size_t(kWide + x)] =
            (second ? 0xFF000000u : 0) | (random() & 0xFFFFFF);
    }
    ClassifyAlpha(&picture);
    ASSERT_FALSE(picture.runs.empty());
    Picture plain = picture;
    plain.runs.clear();
    const int byRuns = AddPicture(std::move(picture));
    const int blended = AddPicture(std::move(plain));
    for (const int x : {0, -3, 5}) {
        FillBack(4, 320, 4);
        DrawGraph(x, 1, byRuns, TRUE);
        const std::vector<uint32_t> drawn = BackScreen().pixels;
        FillBack(4, 320, 4);
        DrawGraph(x, 1, blended, TRUE);
        ASSERT_EQ(drawn, BackScreen().pixels) << x;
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

// The target's pixels made random, the same for each seed: the back screen's top-left
// corner opaque, an alpha screen's all with any alpha.
void FillTarget(int target, uint32_t seed) {
    if (target == kScreenBack) {
        FillBack(seed, 160, 40);
        return;
    }
    std::mt19937 random(seed);
    for (uint32_t& pixel : FindPicture(target)->image.pixels) {
        pixel = random();
    }
}

std::vector<uint32_t> TargetPixels(int target) {
    return target == kScreenBack ? BackScreen().pixels : FindPicture(target)->image.pixels;
}

// A picture with only a colour key, in runs of 1 to 20 pixels that start and end anywhere
// in a group of eight, and a row all keyed and one all opaque. Registered as loaded, with
// its runs, and plain: not known to have only a key, so blended pixel by pixel.
std::pair<int, int> MakeKeyedPicture(std::mt19937* random) {
    Picture picture;
    picture.image = Image{kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight)};
    for (int y = 0; y < kHeight; ++y) {
        bool shown = (*random)() % 2 == 0;
        int left = 0;
        for (int x = 0; x < kWidth; ++x) {
            if (left-- == 0) {
                shown = !shown;
                left = int((*random)() % 20);
            }
            const bool opaque = y == 1 || (y != 2 && shown);
            picture.image.pixels[size_t(y) * kWidth + x] =
                (opaque ? 0xFF000000 : 0) | ((*random)() & 0xFFFFFF);
        }
    }
    ClassifyAlpha(&picture);
    Picture plain;
    plain.image = picture.image;
    plain.opaque = false;
    return {AddPicture(std::move(picture)), AddPicture(std::move(plain))};
}

TEST_F(PixelRunsTest, KeyedPicturesDrawnByRunsGiveThePixelsOfBlending) {
    std::mt19937 random(23);
    const auto [byRuns, plain] = MakeKeyedPicture(&random);
    ASSERT_FALSE(FindPicture(byRuns)->runs.empty());
    const int alphaScreen = MakeScreen(60, 40, TRUE);
    // Parts of the picture (source column, width, screen column) under the draw area
    // [6, 55): whole rows, parts beginning and ending inside runs, rows shorter than eight,
    // and parts cut by the area on the left or the right.
    struct Part {
        int sx, width, x;
    };
    constexpr Part kParts[] = {{0, kWidth, 8}, {3, 29, 9}, {11, 5, 20},
                               {17, 1, 30},    {5, 32, 0}, {0, kWidth, 20}};
    for (const int target : {kScreenBack, alphaScreen}) {
        for (const Settings& s : kSettings) {
            for (const Part& part : kParts) {
                SCOPED_TRACE(std::string(s.name) + (target == kScreenBack ? "" : ", alpha screen") +
                             ", part from " + std::to_string(part.sx));
                const auto draw = [&](int picture) {
                    FillTarget(target, 12);
                    SetDrawScreen(target);
                    SetDrawArea(6, 0, 55, 40);
                    Apply(s);
                    DrawRectGraph(part.x, 3, part.sx, 0, part.width, kHeight, picture, s.trans,
                                  s.turn);
                    return TargetPixels(target);
                };
                ASSERT_EQ(draw(byRuns), draw(plain));
            }
        }
    }
}

// A picture's runs follow pixels taken into it from the screen.
TEST_F(PixelRunsTest, RunsFollowPixelsTakenIntoAPicture) {
    std::mt19937 random(29);
    const auto [byRuns, plain] = MakeKeyedPicture(&random);
    const auto [taken, unused] = MakeKeyedPicture(&random);
    const int layer = MakeScreen(kWidth, kHeight, TRUE);
    SetDrawScreen(layer);
    DrawGraph(0, 0, taken, TRUE);
    GetDrawScreenGraph(0, 0, 20, kHeight, byRuns);
    GetDrawScreenGraph(0, 0, 20, kHeight, plain);
    FindPicture(plain)->runs.clear();
    FindPicture(plain)->keyMask = false;
    SetDrawScreen(kScreenBack);
    FillBack(13);
    DrawGraph(4, 2, byRuns, TRUE);
    const std::vector<uint32_t> drawn = BackScreen().pixels;
    FillBack(13);
    DrawGraph(4, 2, plain, TRUE);
    ASSERT_EQ(drawn, BackScreen().pixels);
}

// Opaque pictures and screens blended over a target that holds their own pixels in
// stretches beginning and ending anywhere (on an alpha screen, some of them with another
// alpha), against the same pixels not known to be opaque, which are blended everywhere.
TEST_F(PixelRunsTest, BlendingOverEqualPixelsGivesThePixelsOfBlendingThem) {
    constexpr int kWide = 150; // two stretches compared at once and part of a third
    constexpr int kRows = 4;
    std::mt19937 random(31);
    Picture picture;
    picture.image = Image{kWide, kRows, std::vector<uint32_t>(kWide * kRows)};
    for (uint32_t& pixel : picture.image.pixels) {
        pixel = 0xFF000000 | random();
    }
    Picture unknown = picture;
    unknown.opaque = false;
    const std::vector<uint32_t> pixels = picture.image.pixels;
    const int opaque = AddPicture(std::move(picture));
    const int plain = AddPicture(std::move(unknown));
    const int screen = MakeScreen(kWide, kRows, FALSE);
    FindPicture(screen)->image.pixels = pixels;
    const int alphaScreen = MakeScreen(kWide + 10, kRows + 4, TRUE);
    // Where the target holds the picture's pixels: the first row but for one pixel at the
    // end or the start of each stretch compared at once, and stretches of the other rows.
    std::vector<std::pair<int, int>> same = {{0, 63}, {65, 128}, {128, kWide - 1}};
    for (int y = 1; y < kRows; ++y) {
        for (int x = int(random() % 9); x < kWide; x += int(random() % 90)) {
            const int end = std::min(kWide, x + 1 + int(random() % 80));
            same.emplace_back(y * kWide + x, y * kWide + end);
            x = end;
        }
    }
    const auto prepare = [&](int target) {
        FillTarget(target, 14);
        SetDrawScreen(target);
        for (const auto& [first, end] : same) {
            SetDrawBlendMode(kBlendNone, 255);
            SetDrawBright(255, 255, 255);
            const int x = first % kWide;
            const int y = first / kWide;
            DrawRectGraph(2 + x, 3 + y, x, y, end - first, 1, opaque, FALSE, FALSE);
        }
        if (target == alphaScreen) {
            // Every third stretch keeps the colour with another alpha.
            std::mt19937 alphas(16);
            std::vector<uint32_t>& out = FindPicture(target)->image.pixels;
            for (size_t i = 0; i < same.size(); i += 3) {
                for (int at = same[i].first; at < same[i].second; ++at) {
                    const size_t onTarget = size_t(3 + at / kWide) * (kWide + 10) + 2 + at % kWide;
                    out[onTarget] = (out[onTarget] & 0xFFFFFF) | (alphas() & 0xFF000000);
                }
            }
        }
    };
    for (const int target : {kScreenBack, alphaScreen}) {
        for (const Settings& s : kSettings) {
            if (s.trans) {
                continue;
            }
            for (const int drawn : {opaque, screen}) {
                SCOPED_TRACE(std::string(s.name) + (drawn == screen ? ", a screen" : "") +
                             (target == kScreenBack ? "" : ", onto an alpha screen"));
                const auto draw = [&](int source) {
                    prepare(target);
                    SetDrawArea(0, 0, 100, 600);
                    Apply(s);
                    DrawGraph(2, 3, source, FALSE);
                    DrawRectGraph(2 + 9, 3 + 1, 9, 1, 70, 2, source, FALSE, s.turn);
                    return TargetPixels(target);
                };
                ASSERT_EQ(draw(drawn), draw(plain));
            }
        }
    }
}

TEST_F(PixelRunsTest, BoxesAndClearsSetExactlyTheirPixels) {
    for (const int width : {1, 7, 8, 31, 32, 33, 63, 64, 65, 100}) {
        SCOPED_TRACE(width);
        FillBack(15);
        std::vector<uint32_t> expected = BackScreen().pixels;
        for (int y = 2; y < 5; ++y) {
            std::fill_n(expected.begin() + y * 800 + 3, width, 0xFF123456);
        }
        DrawBox(3, 2, 3 + width, 5, 0x123456, TRUE);
        ASSERT_EQ(expected, BackScreen().pixels);
        FillBack(15);
        SetBackgroundColor(0x12, 0x34, 0x56);
        SetDrawArea(3, 2, 3 + width, 5);
        ClearDrawScreen();
        SetDrawArea(0, 0, 800, 600);
        ASSERT_EQ(expected, BackScreen().pixels);
    }
}

} // namespace

// Scaling the back screen into its box in the window: a part drawn after a change gives
// the box exactly what drawing the whole changed picture gives, at any size.
#include "platform/window_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using platform::BoxScale;
using platform::PixelRect;

constexpr uint32_t kRgb = 0xFFFFFF; // what the window shows of a pixel

std::vector<uint32_t> Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (uint32_t& pixel : pixels) {
        pixel = random();
    }
    return pixels;
}

std::vector<uint32_t> DrawWhole(const BoxScale& scale, const std::vector<uint32_t>& picture,
                                int pictureWidth, int boxWidth, int boxHeight) {
    std::vector<uint32_t> box(static_cast<size_t>(boxWidth) * boxHeight);
    scale.Draw(picture.data(), pictureWidth, {0, 0, boxWidth, boxHeight}, box.data(), boxWidth);
    return box;
}

TEST(WindowScale, APartDrawnAfterAChangeMatchesTheWholeChangedPicture) {
    struct Case {
        int boxWidth;
        int boxHeight;
        bool smooth;
    };
    // A 40 x 30 picture unscaled, in whole multiples, smooth at odd sizes, and shrunk.
    const Case cases[] = {{40, 30, false}, {40, 30, true},  {80, 60, false}, {120, 90, false},
                          {80, 60, true},  {55, 41, true},  {55, 41, false}, {97, 73, true},
                          {24, 18, true},  {24, 18, false}, {40, 31, true}};
    // Changes at the corners and edges, where the smooth taps are clamped, and inside.
    const PixelRect changes[] = {{0, 0, 1, 1},   {39, 29, 1, 1}, {0, 12, 40, 1}, {0, 29, 40, 1},
                                 {17, 0, 1, 30}, {9, 7, 13, 11}, {0, 0, 40, 30}};
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    const std::vector<uint32_t> before = Noise(kWidth, kHeight, 1);
    for (const Case& c : cases) {
        BoxScale scale(kWidth, kHeight, c.boxWidth, c.boxHeight, c.smooth);
        for (const PixelRect& change : changes) {
            std::vector<uint32_t> after = before;
            const std::vector<uint32_t> paint = Noise(change.width, change.height, 2);
            for (int y = 0; y < change.height; ++y) {
                for (int x = 0; x < change.width; ++x) {
                    after[(change.y + y) * kWidth + change.x + x] = paint[y * change.width + x];
                }
            }
            std::vector<uint32_t> box = DrawWhole(scale, before, kWidth, c.boxWidth, c.boxHeight);
            const PixelRect part = scale.Covering(change);
            ASSERT_GE(part.x, 0);
            ASSERT_GE(part.y, 0);
            ASSERT_LE(part.x + part.width, c.boxWidth);
            ASSERT_LE(part.y + part.height, c.boxHeight);
            scale.Draw(after.data(), kWidth, part, box.data(), c.boxWidth);
            // Drawn afresh, by a scale that never saw the picture before.
            BoxScale fresh(kWidth, kHeight, c.boxWidth, c.boxHeight, c.smooth);
            const std::vector<uint32_t> whole =
                DrawWhole(fresh, after, kWidth, c.boxWidth, c.boxHeight);
            int wrong = 0;
            for (size_t i = 0; i < box.size(); ++i) {
                wrong += (box[i] & kRgb) != (whole[i] & kRgb) ? 1 : 0;
            }
            const std::vector<uint32_t> again =
                DrawWhole(scale, after, kWidth, c.boxWidth, c.boxHeight);
            for (size_t i = 0; i < box.size(); ++i) {
                wrong += (again[i] & kRgb) != (whole[i] & kRgb) ? 1 : 0;
            }
            EXPECT_EQ(wrong, 0) << "box " << c.boxWidth << " x " << c.boxHeight
                                << (c.smooth ? " smooth" : " nearest") << ", change at " << change.x
                                << ", " << change.y << " of " << change.width << " x "
                                << change.height;
        }
    }
}

TEST(WindowScale, APartSharedOutAmongThreadsIsDrawnAsOneThreadDrawsIt) {
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    const std::vector<uint32_t> picture = Noise(kWidth, kHeight, 4);
    for (const bool smooth : {false, true}) {
        const BoxScale scale(kWidth, kHeight, 1000, 750, smooth);
        const std::vector<uint32_t> alone = DrawWhole(scale, picture, kWidth, 1000, 750);
        // A part not at the box's corner, drawn into a box already holding something else.
        const PixelRect part = {3, 5, 990, 740};
        std::vector<uint32_t> shared = Noise(1000, 750, 5);
        scale.DrawInBands(picture.data(), kWidth, part, shared.data(), 1000);
        int wrong = 0;
        for (int y = part.y; y < part.y + part.height; ++y) {
            for (int x = part.x; x < part.x + part.width; ++x) {
                wrong += (shared[y * 1000 + x] & kRgb) != (alone[y * 1000 + x] & kRgb) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << (smooth ? "smooth" : "nearest");
        // Outside the part nothing was touched.
        EXPECT_EQ(shared[0], Noise(1000, 750, 5)[0]);
    }
}

TEST(WindowScale, NearestShowsBlocksAndSmoothBlendsNeighboursUpToTheEdges) {
    // Unscaled, both ways show the picture as it is.
    const std::vector<uint32_t> picture = Noise(7, 5, 3);
    for (const bool smooth : {false, true}) {
        BoxScale unscaled(7, 5, 7, 5, smooth);
        const std::vector<uint32_t> box = DrawWhole(unscaled, picture, 7, 7, 5);
        for (size_t i = 0; i < box.size(); ++i) {
            ASSERT_EQ(box[i] & kRgb, picture[i] & kRgb) << i << (smooth ? " smooth" : "");
        }
    }
    // Three times as large, nearest: each pixel a 3 x 3 block.
    BoxScale thrice(7, 5, 21, 15, false);
    const std::vector<uint32_t> blocks = DrawWhole(thrice, picture, 7, 21, 15);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 21; ++x) {
            ASSERT_EQ(blocks[y * 21 + x], picture[(y / 3) * 7 + x / 3]) << x << ", " << y;
        }
    }
    // Black then white, twice as wide, smooth: the edge pixels are the picture's, the two
    // between sample a quarter and three quarters of the way.
    const std::vector<uint32_t> step = {0xFF000000, 0xFFFFFFFF};
    BoxScale twice(2, 1, 4, 1, true);
    const std::vector<uint32_t> ramp = DrawWhole(twice, step, 2, 4, 1);
    const std::vector<uint32_t> expected = {0x000000, 0x3F3F3F, 0xBFBFBF, 0xFFFFFF};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ramp[i] & kRgb, expected[i]) << i;
    }
}

} // namespace

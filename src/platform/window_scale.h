// The back screen scaled into the box it fills in a window of another size, a rectangle at
// a time: each pixel of the box is worked out the same way whether the whole picture is
// drawn or only a part that changed, so parts drawn at different frames meet seamlessly.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Columns x .. x + width - 1 of rows y .. y + height - 1; empty when a size is 0 or less.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A picture drawn into a box: each box pixel takes the picture pixel under its centre
// (nearest), or when smooth blends the four around that point (bilinear, as a GPU samples a
// texture). Pixels are 0xAARRGGBB words; the window is opaque and what is drawn there
// carries no meaningful alpha byte.
class BoxScale {
  public:
    BoxScale() = default;
    BoxScale(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, bool smooth);

    bool Is(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, bool smooth) const;
    // The part of the box (in box coordinates) whose pixels depend on a part of the picture.
    PixelRect Covering(PixelRect picture) const;
    // Draws a part of the box (in box coordinates, inside it) from the picture; box points
    // at the box's top left pixel, both pitches count pixels.
    void Draw(const uint32_t* picture, int picturePitch, PixelRect part, uint32_t* box,
              int boxPitch) const;
    // The same, a large part shared out in bands of rows among threads started for it while
    // the calling thread waits: a frame scaled whole into a large window is milliseconds of
    // work that would otherwise hold up the game's own thread.
    void DrawInBands(const uint32_t* picture, int picturePitch, PixelRect part, uint32_t* box,
                     int boxPitch) const;

  private:
    // Where a box column (or row) samples the picture: the picture column it starts from,
    // the next one and, smooth, how much of the next it takes (0 to 255 of 256).
    struct Tap {
        int from = 0;
        int next = 0;
        int weight = 0;
    };
    static std::vector<Tap> Taps(int picture, int box, bool smooth);
    // The box columns (rows) first .. last - 1 whose taps touch picture columns begin .. end - 1.
    static void Touching(const std::vector<Tap>& taps, int begin, int end, int* first, int* last);
    void DrawNearestRow(const uint32_t* from, int x, int width, uint32_t* to) const;
    // Smooth, a picture row is first scaled across (kept for the box rows after that also
    // take it), then two of those are mixed down each box row.
    struct Widened {
        int row = -1;
        std::vector<uint32_t> pixels;
    };
    struct WidenedRows {
        Widened kept[2];
        int last = 0; // the one scaled last
        // The two picture pixels each box column takes, gathered to be mixed.
        std::vector<uint32_t> left;
        std::vector<uint32_t> right;
    };
    const uint32_t* WidenedRow(const uint32_t* picture, int picturePitch, int row, int x, int width,
                               WidenedRows* widened) const;
    void DrawSmoothRow(const uint32_t* picture, int picturePitch, const Tap& tap, int x, int width,
                       WidenedRows* widened, uint32_t* to) const;

    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool smooth_ = false;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    // Each box column's weight once for each byte of its pixel, smooth.
    std::vector<uint16_t> byteWeights_;
};

} // namespace platform

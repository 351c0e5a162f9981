// The back screen scaled into its box in the window, a rectangle at a time.
#include "platform/window_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// Parts of the box drawn by threads of their own: at most this many, each of at least this
// many pixels (fewer are quicker drawn than a thread is started).
constexpr unsigned kMostBands = 4;
constexpr int64_t kBandPixels = 8 * 1024;

} // namespace

BoxScale::BoxScale(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, bool smooth)
    // Unscaled, smooth and nearest are the same picture; nearest copies it faster.
    : pictureWidth_(pictureWidth), pictureHeight_(pictureHeight),
      smooth_(smooth && (boxWidth != pictureWidth || boxHeight != pictureHeight)),
      columns_(Taps(pictureWidth, boxWidth, smooth)),
      rows_(Taps(pictureHeight, boxHeight, smooth)) {
    if (smooth_) {
        byteWeights_.reserve(columns_.size() * sizeof(uint32_t));
        for (const Tap& tap : columns_) {
            byteWeights_.insert(byteWeights_.end(), sizeof(uint32_t),
                                static_cast<uint16_t>(tap.weight));
        }
    }
}

bool BoxScale::Is(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight,
                  bool smooth) const {
    return pictureWidth_ == pictureWidth && pictureHeight_ == pictureHeight &&
           static_cast<int>(columns_.size()) == boxWidth &&
           static_cast<int>(rows_.size()) == boxHeight &&
           smooth_ == (smooth && (boxWidth != pictureWidth || boxHeight != pictureHeight));
}

std::vector<BoxScale::Tap> BoxScale::Taps(int picture, int box, bool smooth) {
    std::vector<Tap> taps(static_cast<size_t>(std::max(0, box)));
    for (int i = 0; i < box; ++i) {
        Tap& tap = taps[static_cast<size_t>(i)];
        if (!smooth) {
            // The picture column under the box column's centre, (i + 1/2) * picture / box.
            tap.from =
                std::min(static_cast<int>((2 * int64_t{i} + 1) * picture / (2 * box)), picture - 1);
            tap.next = tap.from;
            continue;
        }
        // The same point in 256ths of a picture column, counted from the first column's
        // centre; before the first centre or past the last one the edge column is taken.
        const int64_t at = (2 * int64_t{i} + 1) * picture * 128 / box - 128;
        if (at <= 0) {
            continue;
        }
        tap.from = static_cast<int>(at >> 8);
        if (tap.from >= picture - 1) {
            tap.from = picture - 1;
            tap.next = picture - 1;
            continue;
        }
        tap.next = tap.from + 1;
        tap.weight = static_cast<int>(at & 255);
    }
    return taps;
}

void BoxScale::Touching(const std::vector<Tap>& taps, int begin, int end, int* first, int* last) {
    // Both columns a tap reads only grow along the box, so the box columns touching a span
    // of the picture are one span too.
    const auto start = std::partition_point(taps.begin(), taps.end(), [&](const Tap& tap) {
        return (tap.weight > 0 ? tap.next : tap.from) < begin;
    });
    const auto stop =
        std::partition_point(start, taps.end(), [&](const Tap& tap) { return tap.from < end; });
    *first = static_cast<int>(start - taps.begin());
    *last = static_cast<int>(stop - taps.begin());
}

PixelRect BoxScale::Covering(PixelRect picture) const {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    Touching(columns_, picture.x, picture.x + picture.width, &left, &right);
    Touching(rows_, picture.y, picture.y + picture.height, &top, &bottom);
    return {left, top, right - left, bottom - top};
}

void BoxScale::DrawNearestRow(const uint32_t* from, int x, int width, uint32_t* to) const {
    if (static_cast<int>(columns_.size()) == pictureWidth_) {
        std::memcpy(to + x, from + x, static_cast<size_t>(width) * sizeof(uint32_t));
        return;
    }
    for (int i = x; i < x + width; ++i) {
        to[i] = from[columns_[static_cast<size_t>(i)].from];
    }
}

const uint32_t* BoxScale::WidenedRow(const uint32_t* picture, int picturePitch, int row, int x,
                                     int width, WidenedRows* widened) const {
    for (const Widened& kept : widened->kept) {
        if (kept.row == row) {
            return kept.pixels.data();
        }
    }
    // The older of the two gives way.
    widened->last = 1 - widened->last;
    Widened& kept = widened->kept[widened->last];
    kept.row = row;
    const size_t count = static_cast<size_t>(width);
    kept.pixels.resize(count);
    widened->left.resize(count);
    widened->right.resize(count);
    const uint32_t* from = picture + static_cast<ptrdiff_t>(row) * picturePitch;
    for (size_t i = 0; i < count; ++i) {
        const Tap& tap = columns_[static_cast<size_t>(x) + i];
        widened->left[i] = from[tap.from];
        widened->right[i] = from[tap.next];
    }
    // Byte by byte, which the compiler turns into wide vector steps; in 16 bits, as the
    // two shares of a byte add up to at most 255 * 256.
    const auto* left = reinterpret_cast<const uint8_t*>(widened->left.data());
    const auto* right = reinterpret_cast<const uint8_t*>(widened->right.data());
    const uint16_t* weights = byteWeights_.data() + static_cast<size_t>(x) * sizeof(uint32_t);
    auto* mixed = reinterpret_cast<uint8_t*>(kept.pixels.data());
    for (size_t i = 0; i < count * sizeof(uint32_t); ++i) {
        const uint16_t share = static_cast<uint16_t>(left[i] * (256 - weights[i])) +
                               static_cast<uint16_t>(right[i] * weights[i]);
        mixed[i] = static_cast<uint8_t>(share >> 8);
    }
    return kept.pixels.data();
}

void BoxScale::DrawSmoothRow(const uint32_t* picture, int picturePitch, const Tap& tap, int x,
                             int width, WidenedRows* widened, uint32_t* to) const {
    const uint32_t* upper = WidenedRow(picture, picturePitch, tap.from, x, width, widened);
    if (tap.weight == 0) {
        std::memcpy(to + x, upper, static_cast<size_t>(width) * sizeof(uint32_t));
        return;
    }
    const uint32_t* lower = WidenedRow(picture, picturePitch, tap.next, x, width, widened);
    // Byte by byte, which the compiler turns into wide vector steps.
    const auto* top = reinterpret_cast<const uint8_t*>(upper);
    const auto* bottom = reinterpret_cast<const uint8_t*>(lower);
    auto* mixed = reinterpret_cast<uint8_t*>(to + x);
    const unsigned weight = static_cast<unsigned>(tap.weight);
    const unsigned keep = 256 - weight;
    for (size_t i = 0; i < static_cast<size_t>(width) * sizeof(uint32_t); ++i) {
        mixed[i] = static_cast<uint8_t>((top[i] * keep + bottom[i] * weight) >> 8);
    }
}

void BoxScale::Draw(const uint32_t* picture, int picturePitch, PixelRect part, uint32_t* box,
                    int boxPitch) const {
    WidenedRows widened;
    const auto row = [](auto* pixels, int pitch, int y) {
        return pixels + static_cast<ptrdiff_t>(y) * pitch;
    };
    for (int y = part.y; y < part.y + part.height; ++y) {
        const Tap& tap = rows_[static_cast<size_t>(y)];
        uint32_t* to = row(box, boxPitch, y);
        // A box row that samples just what the one above did is that row again (each
        // picture row shown twice or more when the box is larger).
        if (y > part.y) {
            const Tap& above = rows_[static_cast<size_t>(y - 1)];
            if (above.from == tap.from && above.weight == tap.weight &&
                (tap.weight == 0 || above.next == tap.next)) {
                std::memcpy(to + part.x, row(box, boxPitch, y - 1) + part.x,
                            static_cast<size_t>(part.width) * sizeof(uint32_t));
                continue;
            }
        }
        if (smooth_) {
            DrawSmoothRow(picture, picturePitch, tap, part.x, part.width, &widened, to);
        } else {
            DrawNearestRow(row(picture, picturePitch, tap.from), part.x, part.width, to);
        }
    }
}

void BoxScale::DrawInBands(const uint32_t* picture, int picturePitch, PixelRect part, uint32_t* box,
                           int boxPitch) const {
    const int most = static_cast<int>(std::min(kMostBands, std::thread::hardware_concurrency()));
    const int64_t pixels = int64_t{part.width} * part.height;
    const int bands = static_cast<int>(std::min<int64_t>(most, pixels / kBandPixels));
    // Unscaled it is a copy, which more threads do not make quicker.
    const bool copy = static_cast<int>(columns_.size()) == pictureWidth_ &&
                      static_cast<int>(rows_.size()) == pictureHeight_;
    if (bands < 2 || copy) {
        Draw(picture, picturePitch, part, box, boxPitch);
        return;
    }
    std::vector<std::thread> threads;
    int drawn = part.y;
    try {
        for (int band = 0; band < bands; ++band) {
            const int end = part.y + static_cast<int>(int64_t{part.height} * (band + 1) / bands);
            const PixelRect rows = {part.x, drawn, part.width, end - drawn};
            threads.emplace_back([=, this] { Draw(picture, picturePitch, rows, box, boxPitch); });
            drawn = end;
        }
    } catch (const std::system_error&) {
        // No thread to be had: the rest is drawn here.
        Draw(picture, picturePitch, {part.x, drawn, part.width, part.y + part.height - drawn}, box,
             boxPitch);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace platform

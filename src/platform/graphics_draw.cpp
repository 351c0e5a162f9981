// The compositor's drawing operations: boxes, lines, pictures (plain, mirrored, partial,
// rotated and scaled) and coverage masks, each through the blend mode, the brightness and
// the draw area.
#include "platform/graphics.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// A screen coordinate computed in floating point, brought into [low, high] before it
// becomes an int, so that far-off or undefined positions cannot overflow.
int ClampToInt(double value, int low, int high) {
    return std::isnan(value) ? low : int(std::clamp(value, double(low), double(high)));
}

uint32_t* Row(const Paint& paint, int y) {
    return paint.target->pixels.data() + size_t(y) * paint.target->width;
}

// Fills [x1, x2) x [y1, y2), already inside the draw area, with one colour.
PIXEL_LOOPS void FillRect(const Paint& paint, int x1, int y1, int x2, int y2, uint32_t colour) {
    const uint32_t alpha = paint.alpha;
    for (int y = y1; y < y2; ++y) {
        uint32_t* row = Row(paint, y);
        if (alpha == 255) {
            FillPixels(row + x1, x2 - x1, colour | 0xFF000000);
        } else {
            for (int x = x1; x < x2; ++x) {
                row[x] = Mix(colour, row[x], alpha);
            }
        }
    }
}

// Fills a rectangle given in any position, clipped to the draw area.
void FillClipped(const Paint& paint, int x1, int y1, int x2, int y2, uint32_t colour) {
    x1 = std::max(x1, paint.x1);
    y1 = std::max(y1, paint.y1);
    x2 = std::min(x2, paint.x2);
    y2 = std::min(y2, paint.y2);
    if (x1 < x2 && y1 < y2) {
        FillRect(paint, x1, y1, x2, y2, colour);
    }
}

void PlotClipped(const Paint& paint, int x, int y, uint32_t colour) {
    if (x >= paint.x1 && x < paint.x2 && y >= paint.y1 && y < paint.y2) {
        Put(Row(paint, y) + x, colour, paint.alpha);
    }
}

// Cuts a segment down to a rectangle a little larger than the draw area, so that a line
// with far-off end points costs only the pixels near it. End points already inside are
// kept as they are. False when no part of the segment comes near the area.
bool ClipSegment(const Paint& paint, int* x1, int* y1, int* x2, int* y2) {
    const double low[2] = {paint.x1 - 2.0, paint.y1 - 2.0};
    const double high[2] = {paint.x2 + 1.0, paint.y2 + 1.0};
    const double start[2] = {double(*x1), double(*y1)};
    const double delta[2] = {double(*x2) - *x1, double(*y2) - *y1};
    double enter = 0;
    double leave = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0) {
            if (start[axis] < low[axis] || start[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        const double a = (low[axis] - start[axis]) / delta[axis];
        const double b = (high[axis] - start[axis]) / delta[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    if (enter > leave) {
        return false;
    }
    if (enter > 0) {
        *x1 = int(std::lround(start[0] + enter * delta[0]));
        *y1 = int(std::lround(start[1] + enter * delta[1]));
    }
    if (leave < 1) {
        *x2 = int(std::lround(start[0] + leave * delta[0]));
        *y2 = int(std::lround(start[1] + leave * delta[1]));
    }
    return true;
}

// A one-pixel line by Bresenham's rule; the end point itself is not drawn.
void ThinLine(const Paint& paint, int x1, int y1, int x2, int y2, uint32_t colour) {
    if (!ClipSegment(paint, &x1, &y1, &x2, &y2)) {
        return;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    while (x1 != x2 || y1 != y2) {
        PlotClipped(paint, x1, y1, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

// A line of some thickness: the rectangle of that width around the segment between the
// two pixel centres, each pixel whose centre lies inside drawn once.
void ThickLine(const Paint& paint, int x1, int y1, int x2, int y2, int thickness, uint32_t colour) {
    const double ax = x1 + 0.5;
    const double ay = y1 + 0.5;
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    const double length = std::hypot(dx, dy);
    if (length == 0) {
        return;
    }
    const double nx = -dy / length * thickness / 2;
    const double ny = dx / length * thickness / 2;
    const double cornersX[4] = {ax + nx, ax + dx + nx, ax + dx - nx, ax - nx};
    const double cornersY[4] = {ay + ny, ay + dy + ny, ay + dy - ny, ay - ny};
    const double top = *std::min_element(cornersY, cornersY + 4);
    const double bottom = *std::max_element(cornersY, cornersY + 4);
    const int rowFirst = ClampToInt(std::ceil(top - 0.5), paint.y1, paint.y2);
    const int rowEnd = ClampToInt(std::ceil(bottom - 0.5), paint.y1, paint.y2);
    for (int y = rowFirst; y < rowEnd; ++y) {
        // The span of the convex quadrilateral on this row's centre line.
        const double cy = y + 0.5;
        double left = INFINITY;
        double right = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            const double px = cornersX[i];
            const double py = cornersY[i];
            const double qx = cornersX[(i + 1) % 4];
            const double qy = cornersY[(i + 1) % 4];
            if ((py <= cy && cy < qy) || (qy <= cy && cy < py)) {
                const double x = px + (cy - py) / (qy - py) * (qx - px);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (left < right) {
            const int first = ClampToInt(std::ceil(left - 0.5), paint.x1, paint.x2);
            const int end = ClampToInt(std::ceil(right - 0.5), paint.x1, paint.x2);
            if (first < end) {
                FillRect(paint, first, y, end, y + 1, colour);
            }
        }
    }
}

// Tint of eight pixels (0xRRGGBB in each lane) by the draw brightness.
[[gnu::always_inline]] inline Pixels8 Tint8(const Paint& paint, Pixels8 colour) {
    return Div255x8(((colour >> 16) & 0xFF) * paint.brightR) << 16 |
           Div255x8(((colour >> 8) & 0xFF) * paint.brightG) << 8 |
           Div255x8((colour & 0xFF) * paint.brightB);
}

// Tints n pixels by the draw brightness, keeping their alpha. Inlined, so that it is
// compiled into each processor copy of its caller.
[[gnu::always_inline]] inline void TintPixels(const Paint& paint, uint32_t* out, const uint32_t* in,
                                              size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Pixels8 pixel;
        std::memcpy(&pixel, in + i, sizeof pixel);
        pixel = Tint8(paint, pixel & 0xFFFFFF) | (pixel & 0xFF000000);
        std::memcpy(out + i, &pixel, sizeof pixel);
    }
    for (; i < n; ++i) {
        out[i] = Tint(paint, in[i]) | (in[i] & 0xFF000000);
    }
}

// The picture's copy tinted by the draw brightness, or null when this draw should tint as
// it goes. The copy is made once the pixels drawn at one brightness without it add up to
// the picture's size, so making it never costs more than the tinting it spares, and a
// brightness that changes from draw to draw never remakes it.
PIXEL_LOOPS const Image* TintedSource(const Paint& paint, Picture& picture, int64_t drawn) {
    if (!paint.bright || picture.screen) {
        return nullptr;
    }
    const uint32_t bright = paint.brightR << 16 | paint.brightG << 8 | paint.brightB;
    TintedCopy& copy = picture.tinted;
    if (copy.bright == bright) {
        return &copy.image;
    }
    if (copy.asked != bright) {
        copy.asked = bright;
        copy.askedPixels = 0;
    }
    copy.askedPixels += uint64_t(drawn);
    const Image& image = picture.image;
    // With the budget spent, the picture is tinted as it is drawn.
    if (copy.askedPixels < image.pixels.size() ||
        (copy.held.Bytes() == 0 && !copy.held.Take(image.pixels.size() * sizeof(uint32_t)))) {
        return nullptr;
    }
    copy.image.width = image.width;
    copy.image.height = image.height;
    copy.image.pixels.resize(image.pixels.size());
    TintPixels(paint, copy.image.pixels.data(), image.pixels.data(), image.pixels.size());
    copy.bright = bright;
    return &copy.image;
}

// How a row's pixels are weighed: all alike (drawn without the key), each by its alpha,
// or, for pictures whose alpha is only 0 or 255 drawn at full weight, shown or not.
enum class Weight { Uniform, Alpha, KeyMask };

// Draws n source pixels (stepping by kStep, -1 for mirrored) onto a row, eight at a time
// as vectors and the rest one by one. Eight keyed pixels in a row, as keyed pixels come
// in runs, are skipped. Mix gives the pixel unchanged at weight 0 and the colour at 255,
// as Put does, so every path gives the same pixels. Inlined, so that it is compiled into
// each processor copy of Blit.
template <Weight kWeight, bool kBright, int kStep>
[[gnu::always_inline]] inline void BlendRow(const Paint& paint, uint32_t* dst, const uint32_t* src,
                                            int n) {
    constexpr bool kKeyed = kWeight != Weight::Uniform;
    // Copied out of paint, which the stores to dst could otherwise alias.
    const Paint settings = paint;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Pixels8 pixel;
        if constexpr (kStep == 1) {
            std::memcpy(&pixel, src + i, sizeof pixel);
        } else {
            for (int k = 0; k < 8; ++k) {
                pixel[k] = src[(i + k) * kStep];
            }
        }
        Pixels8 alpha = pixel >> 24;
        if constexpr (kKeyed) {
            uint32_t any = 0;
            for (int k = 0; k < 8; ++k) {
                any |= alpha[k];
            }
            if (any == 0) {
                continue;
            }
        }
        const Pixels8 colour = kBright ? Tint8(settings, pixel & 0xFFFFFF) : pixel & 0xFFFFFF;
        Pixels8 out;
        std::memcpy(&out, dst + i, sizeof out);
        if constexpr (kWeight == Weight::KeyMask) {
            // Alpha 255 or 0 spread over the whole pixel: the picture's pixel or the target's.
            const Pixels8 shown = alpha | alpha << 8 | alpha << 16 | alpha << 24;
            out = ((colour | 0xFF000000) & shown) | (out & ~shown);
        } else {
            if constexpr (kWeight == Weight::Uniform) {
                alpha = Pixels8{} + settings.alpha;
            } else if (settings.alpha != 255) {
                alpha = Div255x8(alpha * settings.alpha);
            }
            out = Mix8(colour, out, alpha);
        }
        std::memcpy(dst + i, &out, sizeof out);
    }
    for (; i < n; ++i) {
        const uint32_t pixel = src[i * kStep];
        const uint32_t colour = kBright ? Tint(settings, pixel) : pixel & 0xFFFFFF;
        if constexpr (kKeyed) {
            const uint32_t alpha = pixel >> 24;
            Put(dst + i, colour, settings.alpha == 255 ? alpha : Div255(alpha * settings.alpha));
        } else {
            dst[i] = Mix(colour, dst[i], settings.alpha);
        }
    }
}

template <Weight kWeight>
[[gnu::always_inline]] inline void BlendRow(const Paint& paint, uint32_t* dst, const uint32_t* src,
                                            int n, bool turn) {
    if (paint.bright) {
        turn ? BlendRow<kWeight, true, -1>(paint, dst, src, n)
             : BlendRow<kWeight, true, 1>(paint, dst, src, n);
    } else {
        turn ? BlendRow<kWeight, false, -1>(paint, dst, src, n)
             : BlendRow<kWeight, false, 1>(paint, dst, src, n);
    }
}

// Copies n pixels, made opaque, eight at a time. The last eight of a count that is not a
// multiple of eight are copied over the ones before them, which copies some pixels twice
// to the same values (source and target never overlap) and spares a loop over the rest.
[[gnu::always_inline]] inline void CopyOpaque(uint32_t* dst, const uint32_t* src, int n) {
    if (n < 8) {
        for (int i = 0; i < n; ++i) {
            dst[i] = src[i] | 0xFF000000;
        }
        return;
    }
    Pixels8 pixel;
    for (int i = 0; i + 8 < n; i += 8) {
        std::memcpy(&pixel, src + i, sizeof pixel);
        pixel |= 0xFF000000;
        std::memcpy(dst + i, &pixel, sizeof pixel);
    }
    std::memcpy(&pixel, src + n - 8, sizeof pixel);
    pixel |= 0xFF000000;
    std::memcpy(dst + n - 8, &pixel, sizeof pixel);
}

// Draws n pixels of a picture with runs (see Picture::runs) at full weight, untinted: the
// opaque runs are copied and the keyed ones passed over.
[[gnu::always_inline]] inline void CopyRuns(uint32_t* dst, const uint32_t* src, const int8_t* runs,
                                            int n) {
    for (int i = 0; i < n;) {
        const int run = runs[i];
        if (run < 0) {
            i -= run;
            continue;
        }
        const int length = std::min(run, n - i);
        CopyOpaque(dst + i, src + i, length);
        i += length;
    }
}

// Blends n pixels of an opaque picture, untinted, at the draw's weight. Mix of a colour
// with itself gives that colour, and over an opaque pixel an opaque one, so where picture
// and target hold the same pixels the target stays as it is: a cross-fade between two
// screens of one scene blends only where they differ. Whole stretches are compared at once.
[[gnu::always_inline]] inline void BlendChanged(const Paint& paint, uint32_t* dst,
                                                const uint32_t* src, int n) {
    constexpr int kStretch = 64;
    for (int i = 0; i < n; i += kStretch) {
        const int length = std::min(kStretch, n - i);
        if (std::memcmp(dst + i, src + i, size_t(length) * sizeof *dst) != 0) {
            BlendRow<Weight::Uniform, false, 1>(paint, dst + i, src + i, length);
        }
    }
}

// The part of a picture that one Blit draws: screen rows [top, bottom) and columns
// [left, right), from the picture's row y + rowShift and, at column left, its column
// leftColumn (mirrored, the columns run leftwards from there).
struct Placement {
    const Image* from; // the picture's pixels or their tinted copy
    const int8_t* runs;
    const std::vector<Span>* shown; // the columns that show, or null to visit every one
    int64_t top;
    int64_t bottom;
    int64_t left;
    int64_t right;
    int64_t rowShift;
    int64_t leftColumn;
    bool turn;
};

// How Blit draws each row: copied, by the picture's runs, blended only where it differs
// from the target, or blended with the given weighing.
enum class RowDraw { Copy, Runs, Changed, Blend };

template <RowDraw kDraw, Weight kWeight = Weight::Uniform>
[[gnu::always_inline]] inline void DrawRows(const Paint& paint, const Placement& place) {
    const bool turn = place.turn;
    const int64_t width = place.from->width;
    const int64_t targetWidth = paint.target->width;
    const uint32_t* pixels = place.from->pixels.data();
    // The first pixel of each row, in the picture and on the target; moved on row by row.
    int64_t at = (place.top + place.rowShift) * width + place.leftColumn;
    uint32_t* dst = paint.target->pixels.data() + place.top * targetWidth + place.left;
    const int columns = int(place.right - place.left);
    for (int64_t y = place.top; y < place.bottom; ++y, at += width, dst += targetWidth) {
        // The part of the row drawn: n pixels, from moved columns along the picture's row
        // (backwards when mirrored) and x columns along the target's.
        int64_t moved = 0;
        int64_t x = 0;
        int n = columns;
        // Runs pass over keyed columns by themselves.
        if (kDraw != RowDraw::Runs && place.shown != nullptr) {
            const Span span = (*place.shown)[size_t(y + place.rowShift)];
            const int64_t low = turn ? place.leftColumn - n + 1 : place.leftColumn;
            const int64_t first = std::max<int64_t>(low, span.first);
            const int64_t end = std::min<int64_t>(low + n, span.end);
            if (first >= end) {
                continue;
            }
            n = int(end - first);
            moved = (turn ? end - 1 : first) - place.leftColumn;
            x = turn ? -moved : moved;
        }
        const uint32_t* src = pixels + at + moved;
        if constexpr (kDraw == RowDraw::Copy) {
            CopyOpaque(dst + x, src, n);
        } else if constexpr (kDraw == RowDraw::Runs) {
            CopyRuns(dst + x, src, place.runs + at + moved, n);
        } else if constexpr (kDraw == RowDraw::Changed) {
            BlendChanged(paint, dst + x, src, n);
        } else {
            BlendRow<kWeight>(paint, dst + x, src, n, turn);
        }
    }
}

// Draws the w x h part of a picture at (sx, sy) with its top-left corner at (dx, dy).
PIXEL_LOOPS void Blit(const Paint& given, Picture& picture, int64_t sx, int64_t sy, int64_t w,
                      int64_t h, int64_t dx, int64_t dy, bool trans, bool turn) {
    Paint paint = given;
    // Positions are 64-bit here so that no sum of caller values can overflow.
    const Image& source = picture.image;
    // Keep the part inside the picture; mirrored, a cut on one side moves the other.
    const int64_t cutLeft = std::max<int64_t>(0, -sx);
    const int64_t cutTop = std::max<int64_t>(0, -sy);
    const int64_t cutRight = std::max<int64_t>(0, sx + w - source.width);
    const int64_t cutBottom = std::max<int64_t>(0, sy + h - source.height);
    sx += cutLeft;
    sy += cutTop;
    w -= cutLeft + cutRight;
    h -= cutTop + cutBottom;
    dx += turn ? cutRight : cutLeft;
    dy += cutTop;
    // Then the part inside the draw area.
    const int64_t left = std::max<int64_t>(dx, paint.x1);
    const int64_t right = std::min<int64_t>(dx + w, paint.x2);
    const int64_t top = std::max<int64_t>(dy, paint.y1);
    const int64_t bottom = std::min<int64_t>(dy + h, paint.y2);
    if (w <= 0 || h <= 0 || left >= right || top >= bottom) {
        return;
    }
    const Image* tinted = TintedSource(paint, picture, (right - left) * (bottom - top));
    paint.bright = paint.bright && tinted == nullptr;
    // A picture drawn onto itself is read from a copy taken first.
    const Image copy = &source == paint.target ? source : Image{};
    const Image& from = tinted != nullptr ? *tinted : &source == paint.target ? copy : source;
    const bool keyed = trans && !picture.opaque;
    const bool runs = keyed && picture.keyMask && paint.alpha == 255 && !paint.bright && !turn &&
                      !picture.runs.empty();
    // Drawn with the key, only the columns of each row that show are visited: the others
    // would leave the target as it is.
    const std::vector<Span>* shown =
        keyed && !picture.shown.rows.empty() ? &picture.shown.rows : nullptr;
    const Placement place{&from,
                          picture.runs.data(),
                          shown,
                          top,
                          bottom,
                          left,
                          right,
                          sy - dy,
                          turn ? sx + w - 1 - (left - dx) : sx + (left - dx),
                          turn};
    if (!keyed && !paint.bright && paint.alpha == 255 && !turn) {
        DrawRows<RowDraw::Copy>(paint, place);
    } else if (runs) {
        DrawRows<RowDraw::Runs>(paint, place);
    } else if (keyed && picture.keyMask && paint.alpha == 255) {
        DrawRows<RowDraw::Blend, Weight::KeyMask>(paint, place);
    } else if (keyed) {
        DrawRows<RowDraw::Blend, Weight::Alpha>(paint, place);
    } else if (picture.opaque && !paint.bright && !turn) {
        DrawRows<RowDraw::Changed>(paint, place);
    } else {
        DrawRows<RowDraw::Blend, Weight::Uniform>(paint, place);
    }
}

// One colour sample of a picture at (u, v), in picture pixels, with its alpha (255 when
// drawn without the key). Bilinear sampling weighs the four nearest pixels by their
// alpha, so colour-keyed pixels never tint the edges beside them.
[[gnu::always_inline]] inline uint32_t Sample(const Image& image, double u, double v, bool keyed,
                                              bool bilinear, uint32_t* alpha) {
    if (!bilinear) {
        const uint32_t pixel = image.pixels[size_t(int(v)) * image.width + int(u)];
        *alpha = keyed ? pixel >> 24 : 255;
        return pixel & 0xFFFFFF;
    }
    const double fu = u - 0.5;
    const double fv = v - 0.5;
    const int u0 = int(std::floor(fu));
    const int v0 = int(std::floor(fv));
    const uint32_t wu = uint32_t((fu - u0) * 256);
    const uint32_t wv = uint32_t((fv - v0) * 256);
    const int columns[2] = {std::max(u0, 0), std::min(u0 + 1, image.width - 1)};
    const int rows[2] = {std::max(v0, 0), std::min(v0 + 1, image.height - 1)};
    uint32_t pixels[4];
    for (int i = 0; i < 4; ++i) {
        pixels[i] = image.pixels[size_t(rows[i / 2]) * image.width + columns[i % 2]];
    }
    // Keyed pixels all round: nothing to draw (the sums below would all be 0).
    if (keyed && ((pixels[0] | pixels[1] | pixels[2] | pixels[3]) >> 24) == 0) {
        *alpha = 0;
        return 0;
    }
    const uint32_t weights[4] = {(256 - wu) * (256 - wv), wu * (256 - wv), (256 - wu) * wv,
                                 wu * wv};
    uint64_t r = 0;
    uint64_t g = 0;
    uint64_t b = 0;
    uint64_t total = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t pixel = pixels[i];
        const uint64_t weight = uint64_t(weights[i]) * (keyed ? pixel >> 24 : 255);
        r += weight * ((pixel >> 16) & 0xFF);
        g += weight * ((pixel >> 8) & 0xFF);
        b += weight * (pixel & 0xFF);
        total += weight;
    }
    *alpha = uint32_t((total + (1u << 15)) >> 16);
    if (total == 0) {
        return 0;
    }
    // The weights sum to 65536, so with four opaque pixels the divisor is known, and the
    // compiler turns the divisions into multiplications.
    constexpr uint64_t kOpaqueTotal = 65536 * 255;
    if (total == kOpaqueTotal) {
        return uint32_t((r + kOpaqueTotal / 2) / kOpaqueTotal) << 16 |
               uint32_t((g + kOpaqueTotal / 2) / kOpaqueTotal) << 8 |
               uint32_t((b + kOpaqueTotal / 2) / kOpaqueTotal);
    }
    return uint32_t((r + total / 2) / total) << 16 | uint32_t((g + total / 2) / total) << 8 |
           uint32_t((b + total / 2) / total);
}

// A quantity that changes linearly along a row of the screen, a * px + b for the pixel
// centre px from the drawing point, and the range [low, high] it must stay in.
struct LinearLimit {
    double a;
    double b;
    double low;
    double high;
};

// The columns of [left, right) whose centres can map into the picture: each limit holds on
// an interval of the row, which is widened by two pixels against rounding, so that the
// exact test per pixel decides at the edges. A limit that hardly changes along the row is
// left to that test: the place where it crosses its bound is too sensitive to rounding.
Span RowSpan(const LinearLimit& u, const LinearLimit& v, double x, int left, int right) {
    constexpr double kFlat = 1e-6;
    double low = -INFINITY;
    double high = INFINITY;
    for (const LinearLimit& limit : {u, v}) {
        if (std::abs(limit.a) <= kFlat) {
            continue;
        }
        const double p1 = (limit.low - limit.b) / limit.a;
        const double p2 = (limit.high - limit.b) / limit.a;
        low = std::max(low, std::min(p1, p2));
        high = std::min(high, std::max(p1, p2));
    }
    if (!(low <= high)) {
        return {left, left};
    }
    return {ClampToInt(std::floor(low + x - 0.5) - 2, left, right),
            ClampToInt(std::ceil(high + x - 0.5) + 3, left, right)};
}

// Draws a picture scaled by scale and turned by angle (radians, clockwise on the screen)
// so that its point (cx, cy) lands on (x, y); mirrored about that point when turn is set.
PIXEL_LOOPS void Transform(const Paint& paint, Picture& picture, double x, double y, double cx,
                           double cy, double scale, double angle, bool trans, bool turn) {
    const Image& source = picture.image;
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle)) {
        return;
    }
    // Unscaled and unturned about a whole-pixel centre, every screen pixel's centre falls
    // on a pixel centre of the picture, where sampling reads just that pixel: a plain
    // (possibly mirrored) copy gives the same pixels, much faster.
    if (scale == 1.0 && angle == 0.0 && cx == std::floor(cx) && cy == std::floor(cy)) {
        const double left = turn ? x + cx - source.width : x - cx;
        Blit(paint, picture, 0, 0, source.width, source.height, int64_t(left), int64_t(y - cy),
             trans, turn);
        return;
    }
    const bool keyed = trans && !picture.opaque;
    // The part of the picture that can show, [u1, u2) x [v1, v2): all of it, or drawn with
    // the key the box around its shown pixels, a pixel wider for bilinear samples, which
    // reach into their neighbours. Screen pixels mapping outside it are never visited.
    double u1 = 0;
    double v1 = 0;
    double u2 = source.width;
    double v2 = source.height;
    if (keyed && !picture.shown.rows.empty()) {
        const ShownArea& shown = picture.shown;
        if (shown.x1 >= shown.x2) {
            return;
        }
        const int reach = paint.bilinear ? 1 : 0;
        u1 = std::max(shown.x1 - reach, 0);
        v1 = std::max(shown.y1 - reach, 0);
        u2 = std::min(shown.x2 + reach, source.width);
        v2 = std::min(shown.y2 + reach, source.height);
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The bounding box of that part's corners on the screen.
    double minX = INFINITY;
    double maxX = -INFINITY;
    double minY = INFINITY;
    double maxY = -INFINITY;
    for (const double u : {u1, u2}) {
        for (const double v : {v1, v2}) {
            const double ux = (turn ? cx - u : u - cx) * scale;
            const double vy = (v - cy) * scale;
            minX = std::min(minX, x + ux * c - vy * s);
            maxX = std::max(maxX, x + ux * c - vy * s);
            minY = std::min(minY, y + ux * s + vy * c);
            maxY = std::max(maxY, y + ux * s + vy * c);
        }
    }
    const int left = ClampToInt(std::floor(minX), paint.x1, paint.x2);
    const int right = ClampToInt(std::ceil(maxX), paint.x1, paint.x2);
    const int top = ClampToInt(std::floor(minY), paint.y1, paint.y2);
    const int bottom = ClampToInt(std::ceil(maxY), paint.y1, paint.y2);
    if (left >= right || top >= bottom) {
        return;
    }
    // Bilinear samples are tinted after blending their four pixels, which rounds
    // differently from blending tinted pixels.
    const Image* tinted =
        paint.bilinear ? nullptr
                       : TintedSource(paint, picture, int64_t(right - left) * (bottom - top));
    const bool bright = paint.bright && tinted == nullptr;
    const Image copy = &source == paint.target ? source : Image{};
    const Image& from = tinted != nullptr ? *tinted : &source == paint.target ? copy : source;
    // Dividing by 1 changes nothing; skipping it spares two divisions a pixel.
    const bool unscaled = scale == 1.0;
    for (int dy = top; dy < bottom; ++dy) {
        uint32_t* row = Row(paint, dy);
        const double py = dy + 0.5 - y;
        // u = cx + along, or cx - along mirrored.
        const double alongLow = turn ? cx - u2 : u1 - cx;
        const double alongHigh = turn ? cx - u1 : u2 - cx;
        const Span span = RowSpan({c / scale, py * s / scale, alongLow, alongHigh},
                                  {-s / scale, py * c / scale, v1 - cy, v2 - cy}, x, left, right);
        for (int dx = span.first; dx < span.end; ++dx) {
            // Each screen pixel's centre, mapped back into the picture.
            const double px = dx + 0.5 - x;
            const double along = unscaled ? px * c + py * s : (px * c + py * s) / scale;
            const double u = turn ? cx - along : cx + along;
            const double v = unscaled ? cy + (-px * s + py * c) : cy + (-px * s + py * c) / scale;
            if (!(u >= 0 && u < source.width && v >= 0 && v < source.height)) {
                continue;
            }
            uint32_t alpha = 0;
            uint32_t colour = Sample(from, u, v, keyed, paint.bilinear, &alpha);
            if (alpha == 0) {
                continue;
            }
            if (bright) {
                colour = Tint(paint, colour);
            }
            Put(row + dx, colour, paint.alpha == 255 ? alpha : Div255(alpha * paint.alpha));
        }
    }
}

} // namespace

namespace {

// Blends one row of a coverage mask. Text masks are mostly empty: eight mask bytes are
// looked at together, empty runs are skipped and the others blended as one vector (Mix
// leaves a pixel unchanged at weight 0).
template <bool kFaded>
[[gnu::always_inline]] inline void CoverRow(uint32_t* dst, const uint8_t* mask, int n, uint32_t rgb,
                                            uint32_t alpha) {
    constexpr int kRun = 8;
    int i = 0;
    for (; i + kRun <= n; i += kRun) {
        uint64_t run = 0;
        std::memcpy(&run, mask + i, kRun);
        if (run == 0) {
            continue;
        }
        Bytes8 bytes;
        std::memcpy(&bytes, mask + i, kRun);
        Pixels8 weight = __builtin_convertvector(bytes, Pixels8);
        if (kFaded) {
            weight = weight * alpha + 128;
            weight = (weight + (weight >> 8)) >> 8;
        }
        Pixels8 pixels;
        std::memcpy(&pixels, dst + i, sizeof pixels);
        pixels = Mix8(Pixels8{} + rgb, pixels, weight);
        std::memcpy(dst + i, &pixels, sizeof pixels);
    }
    for (; i < n; ++i) {
        const uint32_t weight = kFaded ? Div255(mask[i] * alpha) : mask[i];
        if (weight != 0) {
            dst[i] = Mix(rgb, dst[i], weight);
        }
    }
}

} // namespace

PIXEL_LOOPS void DrawCoverage(int x, int y, int width, int height, const uint8_t* coverage,
                              unsigned colour) {
    DrawnDirectly();
    Paint paint;
    if (!BeginPaint(&paint) || coverage == nullptr) {
        return;
    }
    const uint32_t rgb = paint.bright ? Tint(paint, colour) : colour & 0xFFFFFF;
    const int left = std::max(x, paint.x1);
    const int right = int(std::min<int64_t>(int64_t(x) + width, paint.x2));
    const int top = std::max(y, paint.y1);
    const int bottom = int(std::min<int64_t>(int64_t(y) + height, paint.y2));
    for (int row = top; row < bottom; ++row) {
        const uint8_t* mask = coverage + size_t(row - y) * width + (left - x);
        uint32_t* dst = Row(paint, row) + left;
        if (paint.alpha == 255) {
            CoverRow<false>(dst, mask, right - left, rgb, 255);
        } else {
            CoverRow<true>(dst, mask, right - left, rgb, paint.alpha);
        }
    }
}

void BoxNow(const DrawCall& call) {
    const int x1 = call.v[0];
    const int y1 = call.v[1];
    const int x2 = call.v[2];
    const int y2 = call.v[3];
    Paint paint;
    if (!BeginPaint(&paint)) {
        return;
    }
    const uint32_t rgb = paint.bright ? Tint(paint, unsigned(call.v[4])) : call.v[4] & 0xFFFFFF;
    if (call.v[5] != FALSE) {
        FillClipped(paint, x1, y1, x2, y2, rgb);
        return;
    }
    // The frame's four sides, none overlapping, so blending touches each pixel once.
    FillClipped(paint, x1, y1, x2, y1 + 1, rgb);
    if (y2 - 1 > y1) {
        FillClipped(paint, x1, y2 - 1, x2, y2, rgb);
    }
    FillClipped(paint, x1, y1 + 1, x1 + 1, y2 - 1, rgb);
    if (x2 - 1 > x1) {
        FillClipped(paint, x2 - 1, y1 + 1, x2, y2 - 1, rgb);
    }
}

void LineNow(const DrawCall& call) {
    Paint paint;
    if (!BeginPaint(&paint)) {
        return;
    }
    const uint32_t rgb = paint.bright ? Tint(paint, unsigned(call.v[4])) : call.v[4] & 0xFFFFFF;
    const int* v = call.v;
    if (v[5] <= 1) {
        ThinLine(paint, v[0], v[1], v[2], v[3], rgb);
    } else {
        ThickLine(paint, v[0], v[1], v[2], v[3], v[5], rgb);
    }
}

void PictureNow(const DrawCall& call) {
    Paint paint;
    if (!BeginPaint(&paint)) {
        return;
    }
    const int* v = call.v;
    Blit(paint, *FindPicture(call.handle), v[2], v[3], v[4], v[5], v[0], v[1], v[6] != FALSE,
         v[7] != FALSE);
}

void TransformedNow(const DrawCall& call) {
    Paint paint;
    if (!BeginPaint(&paint)) {
        return;
    }
    const int* v = call.v;
    const double* real = call.real;
    Transform(paint, *FindPicture(call.handle), v[0], v[1], real[0], real[1], real[2], real[3],
              v[2] != FALSE, v[3] != FALSE);
}

} // namespace platform

using namespace platform;

namespace {

int DrawPicture(int x, int y, int srcX, int srcY, int width, int height, int handle, int trans,
                int turn) {
    if (FindPicture(handle) == nullptr) {
        return -1;
    }
    RecordDraw(DrawKind::Picture, handle, {x, y, srcX, srcY, width, height, trans, turn});
    return 0;
}

int DrawTransformed(int x, int y, double cx, double cy, double scale, double angle, int handle,
                    int trans, int turn) {
    if (FindPicture(handle) == nullptr) {
        return -1;
    }
    RecordDraw(DrawKind::Transformed, handle, {x, y, trans, turn}, {cx, cy, scale, angle});
    return 0;
}

int PictureWidth(int handle) {
    const Picture* picture = FindPicture(handle);
    return picture == nullptr ? 0 : picture->image.width;
}

int PictureHeight(int handle) {
    const Picture* picture = FindPicture(handle);
    return picture == nullptr ? 0 : picture->image.height;
}

} // namespace

int DrawBox(int x1, int y1, int x2, int y2, unsigned colour, int fill) {
    if (TraceEnabled("DrawBox")) {
        TraceCall("DrawBox", TraceArgs::array({x1, y1, x2, y2, colour & 0xFFFFFF, fill}));
    }
    if (x1 < x2 && y1 < y2) {
        RecordDraw(DrawKind::Box, -1, {x1, y1, x2, y2, int(colour), fill});
    }
    return 0;
}

int DrawLine(int x1, int y1, int x2, int y2, unsigned colour, int thickness) {
    if (TraceEnabled("DrawLine")) {
        TraceCall("DrawLine", TraceArgs::array({x1, y1, x2, y2, colour & 0xFFFFFF, thickness}));
    }
    RecordDraw(DrawKind::Line, -1, {x1, y1, x2, y2, int(colour), thickness});
    return 0;
}

int DrawGraph(int x, int y, int handle, int trans) {
    if (TraceEnabled("DrawGraph")) {
        TraceCall("DrawGraph", TraceArgs::array({x, y, handle, trans}));
    }
    return DrawPicture(x, y, 0, 0, PictureWidth(handle), PictureHeight(handle), handle, trans,
                       FALSE);
}

int DrawTurnGraph(int x, int y, int handle, int trans) {
    if (TraceEnabled("DrawTurnGraph")) {
        TraceCall("DrawTurnGraph", TraceArgs::array({x, y, handle, trans}));
    }
    return DrawPicture(x, y, 0, 0, PictureWidth(handle), PictureHeight(handle), handle, trans,
                       TRUE);
}

int DrawRectGraph(int x, int y, int srcX, int srcY, int width, int height, int handle, int trans,
                  int turn) {
    if (TraceEnabled("DrawRectGraph")) {
        TraceCall("DrawRectGraph",
                  TraceArgs::array({x, y, srcX, srcY, width, height, handle, trans, turn}));
    }
    return DrawPicture(x, y, srcX, srcY, width, height, handle, trans, turn);
}

int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int trans, int turn) {
    if (TraceEnabled("DrawRotaGraph")) {
        TraceCall("DrawRotaGraph", TraceArgs::array({x, y, scale, angle, handle, trans, turn}));
    }
    // The centre in whole pixels, so that an unturned, unscaled picture lands exactly
    // where DrawGraph at (x - width / 2, y - height / 2) would put it.
    return DrawTransformed(x, y, PictureWidth(handle) / 2, PictureHeight(handle) / 2, scale, angle,
                           handle, trans, turn);
}

int DrawRotaGraph2(int x, int y, int centreX, int centreY, double scale, double angle, int handle,
                   int trans, int turn) {
    if (TraceEnabled("DrawRotaGraph2")) {
        TraceCall("DrawRotaGraph2",
                  TraceArgs::array({x, y, centreX, centreY, scale, angle, handle, trans, turn}));
    }
    return DrawTransformed(x, y, centreX, centreY, scale, angle, handle, trans, turn);
}

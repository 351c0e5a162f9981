// The software compositor's shared state: pictures and screens by handle, the draw
// settings, and the pixel arithmetic that every drawing operation uses.
#pragma once

#include "platform/held_memory.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

// A picture's pixels multiplied by one draw brightness, alpha kept. A lit map draws the
// tiles of its tileset hundreds of times a frame and a lit scene its standing pictures
// every frame, always at the same brightness: tinting once and drawing the copy is cheaper
// than tinting every pixel drawn.
struct TintedCopy {
    static constexpr uint32_t kNone = 0xFFFFFFFF; // no brightness (0xRRGGBB never is)
    uint32_t bright = kNone;                      // the brightness image was made for
    uint32_t asked = kNone;                       // the brightness drawn without a copy lately
    uint64_t askedPixels = 0;                     // pixels drawn at asked without a copy
    Image image;
    HeldMemory held; // the copy's pixels
};

// Columns [first, end) of a row.
struct Span {
    int first = 0;
    int end = 0;
};

// Where a picture's pixels that show when drawn with the key lie (alpha above 0): their
// columns in each row and the box [x1, x2) x [y1, y2) around them all. Keyed pictures such
// as a light overlay or a roulette hand show a small part of their size, and drawing them
// visits only that part. No rows: not worked out, every pixel is visited.
struct ShownArea {
    std::vector<Span> rows;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// The longest run a picture's runs give at once.
constexpr int kMaxRun = 127;
// The runs' length on average below which a picture gets none (see Picture::runs).
constexpr int kShortestRunsKept = 4;

// A loaded picture or an off-screen screen. Pixels are 0xAARRGGBB; a picture's alpha is
// its colour-key mask (and a PNG's own transparency), used only when drawn with the key.
struct Picture {
    Image image;
    bool screen = false;      // made by MakeScreen, so it can be a draw target
    bool alphaScreen = false; // a screen whose pixels keep their own alpha
    bool opaque = true;       // every pixel has alpha 255: drawing with the key copies
    bool keyMask = false;     // every pixel has alpha 0 or 255 (a colour key, no shades)
    ShownArea shown;          // for pictures that are not opaque
    // For a picture with keyed pixels and no shades of alpha: at each pixel, how many pixels
    // from it rightwards in its row have its alpha, up to kMaxRun, positive when they are
    // opaque and negative when keyed. Drawn with the key at full weight, an opaque run is a
    // plain copy and a keyed run is passed over without its pixels being read. A byte a
    // pixel: a longer run is taken kMaxRun pixels at a time. None where the runs are
    // shorter than kShortestRunsKept pixels on average.
    std::vector<int8_t> runs;
    TintedCopy tinted; // never for screens, whose pixels change as they are drawn on
    HeldMemory held;   // a loaded picture's pixels and runs (kHeldBytesPerPixel), a screen's pixels
    // A loaded file that cannot fail to decode, kept with the colour key of its load until
    // its pixels are first asked for (FindPicture decodes it then); image has its sides
    // meanwhile, and no pixels. Empty once decoded.
    std::vector<unsigned char> file;
    uint32_t fileKey = 0;
};

// What a loaded picture holds against the budget for each pixel: four bytes of colour and
// alpha, and one for its runs.
inline constexpr size_t kHeldBytesPerPixel = 5;

// Sets a picture's opaque, keyMask, shown area and runs from its pixels.
void ClassifyAlpha(Picture* picture);

// The back screen's size.
inline constexpr int kBackWidth = 800;
inline constexpr int kBackHeight = 600;

// The settings a drawing call is carried out with.
struct DrawSettings {
    int target = kScreenBack;
    // The draw area, x2 and y2 exclusive.
    int areaX1 = 0;
    int areaY1 = 0;
    int areaX2 = kBackWidth;
    int areaY2 = kBackHeight;
    int blendMode = kBlendNone;
    int blendParam = 255;
    int brightR = 255;
    int brightG = 255;
    int brightB = 255;
    int drawMode = kDrawModeNearest;
    uint32_t background = 0; // 0xRRGGBB, what clearing fills with
    bool operator==(const DrawSettings&) const = default;
};

// The settings drawing uses now.
DrawSettings& CurrentDrawSettings();

// A drawing call kept to be carried out when its pixels are needed (see FinishFrameDrawing).
enum class DrawKind : uint8_t {
    Clear,       // the draw area filled with the background
    Box,         // v: x1, y1, x2, y2, colour, fill
    Line,        // v: x1, y1, x2, y2, colour, thickness
    Picture,     // handle; v: x, y, srcX, srcY, width, height, trans, turn
    Transformed, // handle; v: x, y, trans, turn; real: centre x, centre y, scale, angle
    ScreenCopy,  // handle (the picture written); v: x1, y1, x2, y2 of the target
    Text,        // handle (the font); v: x, y, colour, edge colour; text
};

struct DrawCall {
    DrawKind kind = DrawKind::Clear;
    int handle = -1;
    int v[8] = {};
    double real[4] = {};
    std::u16string text;
    DrawSettings settings;
    bool operator==(const DrawCall&) const = default;
};

// --- the frame's drawing (graphics_frame.cpp) ---
// Keeps a call, made with the current settings, for the frame's list (v and real at most
// as many as DrawCall holds).
void RecordDraw(DrawKind kind, int handle, std::initializer_list<int> v,
                std::initializer_list<double> real = {}, std::u16string text = {});
// Carries out every call kept so far, so that the pixels of the back screen and every
// picture are as the calls made them: before anything reads pixels or deletes a picture.
void FlushDrawing();
// Before drawing made at once, not kept (DrawCoverage called by itself): carries out what
// is kept, and the frame is not one that may be left as the last one left it.
void DrawnDirectly();
// At the end of a frame: carries out what the frame kept. A frame whose list is the same
// as the last frame's, and whose pixels cannot depend on what its targets held before it
// (each image it writes is first filled whole), would leave every pixel as the last frame
// left it, so nothing is carried out (see BackScreenAsBefore).
void FinishFrameDrawing();
// Forgets the kept calls and the last frame's list (a fresh start of a run).
void ForgetDrawing();
// Whether the shortcuts are taken: a frame whose list repeats the last one's left as it
// is, and a call whose pixels a later call overwrites before they are read left out. On
// by default; off, every call is carried out as made (the tests compare both ways).
void SetDrawingShortcuts(bool on);
// How many frames were carried out since the run started, and how many left as they were.
void CountFrames(int* composed, int* reused);

// Each carries out one call with the current settings, which the caller has set to the
// call's (graphics.cpp, graphics_draw.cpp and text.cpp).
void ClearNow();
void ScreenCopyNow(const DrawCall& call);
void BoxNow(const DrawCall& call);
void LineNow(const DrawCall& call);
void PictureNow(const DrawCall& call);
void TransformedNow(const DrawCall& call);
void TextNow(const DrawCall& call);

// Everything a drawing operation needs, resolved once per call.
struct Paint {
    Image* target = nullptr;
    // The clip rectangle: the draw area within the target, x2 and y2 exclusive.
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    uint32_t alpha = 255; // blend weight of what is drawn, 255 with blending off
    bool bright = false;  // the brightness is not (255, 255, 255)
    uint32_t brightR = 255;
    uint32_t brightG = 255;
    uint32_t brightB = 255;
    bool bilinear = false;
};

// Marks the functions whose loops touch every pixel: where the tool chain can, they get a
// second copy for processors with AVX2, chosen when the program starts (the arithmetic is
// integer, so both copies give the same pixels); elsewhere the one portable version.
#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define PIXEL_LOOPS __attribute__((target_clones("avx2", "default")))
#else
#define PIXEL_LOOPS
#endif

// Rounded division by 255 of a value up to 65535.
inline uint32_t Div255(uint32_t value) {
    value += 128;
    return (value + (value >> 8)) >> 8;
}

// colour (0xRRGGBB) weighted by alpha over the pixel dst; the result's alpha is alpha
// added to dst's, so opaque targets stay opaque.
inline uint32_t Mix(uint32_t colour, uint32_t dst, uint32_t alpha) {
    const uint32_t rest = 255 - alpha;
    uint32_t rb = (colour & 0xFF00FF) * alpha + (dst & 0xFF00FF) * rest + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = (colour & 0xFF00) * alpha + (dst & 0xFF00) * rest + 0x8000;
    g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
    const uint32_t a = alpha + Div255((dst >> 24) * rest);
    return (a << 24) | rb | g;
}

// Eight pixels or weights at once, for the loops that blend runs of pixels: the same
// arithmetic as Mix in each lane, which the compiler turns into vector instructions.
using Pixels8 = uint32_t __attribute__((vector_size(32)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));

// Always inlined: the values never cross a call, so GCC's warning that 32-byte vectors
// are passed differently with and without AVX does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
[[gnu::always_inline]] inline Pixels8 Mix8(Pixels8 colour, Pixels8 dst, Pixels8 alpha) {
    const Pixels8 rest = 255 - alpha;
    Pixels8 rb = (colour & 0xFF00FF) * alpha + (dst & 0xFF00FF) * rest + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    Pixels8 g = (colour & 0xFF00) * alpha + (dst & 0xFF00) * rest + 0x8000;
    g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
    Pixels8 a = (dst >> 24) * rest + 128;
    a = alpha + ((a + (a >> 8)) >> 8);
    return (a << 24) | rb | g;
}

// Sets n pixels to one value, 32 a turn of the loop: filling is all stores, and the loop's
// own count and jump would otherwise be a third of the instructions.
[[gnu::always_inline]] inline void FillPixels(uint32_t* out, int n, uint32_t fill) {
    const Pixels8 pixels = Pixels8{} + fill;
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        for (int k = 0; k < 32; k += 8) {
            std::memcpy(out + i + k, &pixels, sizeof pixels);
        }
    }
    for (; i < n; ++i) {
        out[i] = fill;
    }
}

// Div255 in each lane.
[[gnu::always_inline]] inline Pixels8 Div255x8(Pixels8 value) {
    value += 128;
    return (value + (value >> 8)) >> 8;
}
#pragma GCC diagnostic pop

// Draws colour (0xRRGGBB) with weight alpha onto one pixel.
inline void Put(uint32_t* dst, uint32_t colour, uint32_t alpha) {
    if (alpha >= 255) {
        *dst = colour | 0xFF000000;
    } else if (alpha != 0) {
        *dst = Mix(colour, *dst, alpha);
    }
}

// colour (0xRRGGBB) multiplied by the draw brightness.
inline uint32_t Tint(const Paint& paint, uint32_t colour) {
    return (Div255(((colour >> 16) & 0xFF) * paint.brightR) << 16) |
           (Div255(((colour >> 8) & 0xFF) * paint.brightG) << 8) |
           Div255((colour & 0xFF) * paint.brightB);
}

// The picture or screen of a handle, its pixels decoded; null for -1, a deleted or an
// unknown handle.
Picture* FindPicture(int handle);
// Registers a picture and returns its handle (never reused while the program runs).
int AddPicture(Picture picture);
// Resolves the draw target, draw area, blending and brightness for one operation;
// false when nothing can be drawn (no target, empty area, alpha 0).
bool BeginPaint(Paint* paint);
// Decodes the bytes of a BMP (8, 24 or 32 bits) or PNG file into a picture whose pixels
// of colour key (0xRRGGBB) get alpha 0; false for anything else, damaged or cut short.
bool DecodePicture(const std::vector<unsigned char>& bytes, uint32_t key, Picture* picture);
// Decodes the file a picture kept at its load into its pixels (see Picture::file).
void DecodeKeptFile(Picture* picture);
// The colour key that pictures loaded now take (0xRRGGBB).
uint32_t TransColor();
// The largest width or height a picture or screen may have; bigger ones are refused so
// that a damaged header cannot ask for gigabytes.
inline constexpr int kMaxPictureSide = 16384;
// The most pixels a picture or screen may have: one 8192 x 8192 picture (256 MB as ARGB),
// far more than any picture of an 800 x 600 game needs. A file declaring more is refused
// before anything is decoded, so a tiny file cannot make the decoder allocate gigabytes.
inline constexpr int64_t kMaxPicturePixels = int64_t{8192} * 8192;
// The pixels that the header of a BMP or PNG file declares; 0 for anything else, or sides
// beyond kMaxPictureSide.
int64_t PicturePixels(const std::vector<unsigned char>& bytes);
// Whether the bytes are a picture whose header declares more than kMaxPicturePixels.
bool PictureOverLimit(const std::vector<unsigned char>& bytes);

} // namespace platform

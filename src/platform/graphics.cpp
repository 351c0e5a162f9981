// The compositor's draw state, the back screen, off-screen screens and picture handles.
#include "platform/graphics.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace platform {
namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kDefaultTransColor = 0x408080; // (64, 128, 128)

struct Graphics {
    Image back;
    // Handle h is pictures[h - 1]; a deleted handle leaves an empty slot so that its
    // number is never given to another picture.
    std::vector<std::unique_ptr<Picture>> pictures;
    int livePictures = 0; // alive in pictures, not counting screens
    int liveScreens = 0;
    DrawSettings draw;
    uint32_t transColor = kDefaultTransColor;
};

Graphics& State() {
    static Graphics graphics = [] {
        Graphics fresh;
        fresh.back = Image{kBackWidth, kBackHeight,
                           std::vector<uint32_t>(kBackWidth * kBackHeight, kOpaqueBlack)};
        return fresh;
    }();
    return graphics;
}

// Sets the pixels [x1, x2) x [y1, y2) of image to fill.
PIXEL_LOOPS void FillArea(Image& image, int x1, int y1, int x2, int y2, uint32_t fill) {
    for (int y = y1; y < y2; ++y) {
        uint32_t* row = image.pixels.data() + size_t(y) * image.width;
        FillPixels(row + x1, x2 - x1, fill);
    }
}

// Copies the pixels [left, right) x [top, bottom) of from to to, moved by (-dx, -dy), with
// the bits of setBits set.
PIXEL_LOOPS void CopyArea(const Image& from, Image& to, int left, int top, int right, int bottom,
                          int dx, int dy, uint32_t setBits) {
    for (int y = top; y < bottom; ++y) {
        const uint32_t* in = from.pixels.data() + size_t(y) * from.width;
        uint32_t* out = to.pixels.data() + size_t(y - dy) * to.width;
        if (setBits == 0) {
            std::memcpy(out + left - dx, in + left, size_t(right - left) * sizeof *out);
            continue;
        }
        for (int x = left; x < right; ++x) {
            out[x - dx] = in[x] | setBits;
        }
    }
}

// Whether the eight pixels from p all have alpha 255 (opaque) or all alpha 0: a cheap
// test that lets the scans of a row's alpha stride over long stretches.
bool EightAlike(const uint32_t* p, bool opaque) {
    constexpr uint64_t kAlphas = 0xFF000000FF000000;
    uint64_t words[4];
    std::memcpy(words, p, sizeof words);
    const uint64_t all = opaque ? words[0] & words[1] & words[2] & words[3]
                                : ~(words[0] | words[1] | words[2] | words[3]);
    return (all & kAlphas) == kAlphas;
}

// The runs of a picture whose alpha is only 0 or 255 (see Picture::runs).
std::vector<int8_t> AlphaRuns(const Image& image) {
    std::vector<int8_t> runs(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.data() + size_t(y) * image.width;
        int8_t* out = runs.data() + size_t(y) * image.width;
        for (int x = 0; x < image.width;) {
            const bool shown = row[x] >> 24 != 0;
            int end = x + 1;
            while (end + 8 <= image.width && EightAlike(row + end, shown)) {
                end += 8;
            }
            while (end < image.width && (row[end] >> 24 != 0) == shown) {
                ++end;
            }
            // kMaxRun up to the run's last kMaxRun pixels, then counting down to 1.
            const int sign = shown ? 1 : -1;
            for (; end - x > kMaxRun; ++x) {
                out[x] = int8_t(sign * kMaxRun);
            }
            for (; x < end; ++x) {
                out[x] = int8_t(sign * (end - x));
            }
        }
    }
    return runs;
}

// What a row's alpha bytes hold: whether all are 255, whether any lies between 0 and 255,
// and at how many pixels the top bit of alpha differs from the next one's (where a run
// ends, in a picture of a key only). Written without branches, so that the loops run on
// vectors.
PIXEL_LOOPS void ClassifyRow(const uint32_t* row, int width, bool* opaque, bool* partial,
                             int* changes) {
    uint32_t all = 0xFFFFFFFF;
    uint32_t between = 0;
    for (int x = 0; x < width; ++x) {
        all &= row[x];
        between |= uint32_t((row[x] >> 24) - 1) < 254;
    }
    int changed = 0;
    for (int x = 0; x + 1 < width; ++x) {
        changed += int((row[x] ^ row[x + 1]) >> 31);
    }
    *opaque = all >> 24 == 0xFF;
    *partial = between != 0;
    *changes = changed;
}

int Clamp255(int value) {
    return std::clamp(value, 0, 255);
}

uint32_t Rgb(int r, int g, int b) {
    return (uint32_t(Clamp255(r)) << 16) | (uint32_t(Clamp255(g)) << 8) | uint32_t(Clamp255(b));
}

// The picture or screen of a handle as it is held, perhaps not decoded yet.
Picture* PictureOf(int handle) {
    std::vector<std::unique_ptr<Picture>>& pictures = State().pictures;
    if (handle < 1 || handle > int(pictures.size())) {
        return nullptr;
    }
    return pictures[handle - 1].get();
}

// The image drawing goes to, or null when the target screen was deleted.
Image* TargetImage() {
    Graphics& g = State();
    if (g.draw.target == kScreenBack) {
        return &g.back;
    }
    Picture* screen = FindPicture(g.draw.target);
    return screen == nullptr ? nullptr : &screen->image;
}

TraceArgs ScreenArg(int screen) {
    return screen == kScreenBack ? TraceArgs("BACK") : TraceArgs(screen);
}

} // namespace

Picture* FindPicture(int handle) {
    Picture* picture = PictureOf(handle);
    if (picture != nullptr && !picture->file.empty()) {
        DecodeKeptFile(picture);
    }
    return picture;
}

int AddPicture(Picture picture) {
    Graphics& g = State();
    ++(picture.screen ? g.liveScreens : g.livePictures);
    std::vector<std::unique_ptr<Picture>>& pictures = g.pictures;
    pictures.push_back(std::make_unique<Picture>(std::move(picture)));
    return int(pictures.size());
}

bool BeginPaint(Paint* paint) {
    const DrawSettings& g = State().draw;
    paint->target = TargetImage();
    if (paint->target == nullptr) {
        return false;
    }
    paint->x1 = std::max(g.areaX1, 0);
    paint->y1 = std::max(g.areaY1, 0);
    paint->x2 = std::min(g.areaX2, paint->target->width);
    paint->y2 = std::min(g.areaY2, paint->target->height);
    paint->alpha = g.blendMode == kBlendAlpha ? uint32_t(g.blendParam) : 255;
    paint->brightR = uint32_t(g.brightR);
    paint->brightG = uint32_t(g.brightG);
    paint->brightB = uint32_t(g.brightB);
    paint->bright = g.brightR != 255 || g.brightG != 255 || g.brightB != 255;
    paint->bilinear = g.drawMode == kDrawModeBilinear;
    return paint->x1 < paint->x2 && paint->y1 < paint->y2 && paint->alpha != 0;
}

void CountLivePictures(int* pictures, int* screens) {
    *pictures = State().livePictures;
    *screens = State().liveScreens;
}

void ClassifyAlpha(Picture* picture) {
    const Image& image = picture->image;
    bool opaque = true;
    bool keyMask = true;
    int64_t runCount = 0; // for a picture of a key only
    ShownArea shown;
    shown.rows.resize(size_t(image.height));
    shown.x1 = image.width;
    shown.y1 = image.height;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.data() + size_t(y) * image.width;
        bool rowOpaque = false;
        bool rowPartial = false;
        int rowChanges = 0;
        ClassifyRow(row, image.width, &rowOpaque, &rowPartial, &rowChanges);
        runCount += 1 + rowChanges;
        opaque = opaque && rowOpaque;
        keyMask = keyMask && !rowPartial;
        // The row shows from its first pixel whose alpha is not 0 to its last.
        int first = 0;
        while (first + 8 <= image.width && EightAlike(row + first, false)) {
            first += 8;
        }
        while (first < image.width && row[first] >> 24 == 0) {
            ++first;
        }
        if (first == image.width) {
            continue; // the row's span stays empty
        }
        int end = image.width;
        while (end - 8 > first && EightAlike(row + end - 8, false)) {
            end -= 8;
        }
        while (row[end - 1] >> 24 == 0) {
            --end;
        }
        shown.rows[size_t(y)] = {first, end};
        shown.x1 = std::min(shown.x1, first);
        shown.x2 = std::max(shown.x2, end);
        shown.y1 = std::min(shown.y1, y);
        shown.y2 = y + 1;
    }
    if (shown.x1 >= shown.x2) {
        shown.x1 = shown.y1 = shown.x2 = shown.y2 = 0;
    }
    picture->opaque = opaque;
    picture->keyMask = keyMask;
    picture->shown = opaque ? ShownArea{} : std::move(shown);
    // Runs pay where they are long; a dithered picture, whose runs are a pixel or two, is
    // drawn faster by its mask and would cost more to work them out than it draws.
    const bool longRuns = runCount * kShortestRunsKept <= int64_t(image.pixels.size());
    picture->runs = keyMask && !opaque && longRuns ? AlphaRuns(image) : std::vector<int8_t>{};
}

uint32_t TransColor() {
    return State().transColor;
}

void ResetGraphics() {
    Graphics& g = State();
    g.pictures.clear();
    g.livePictures = 0;
    g.liveScreens = 0;
    std::fill(g.back.pixels.begin(), g.back.pixels.end(), kOpaqueBlack);
    g.draw = DrawSettings{};
    g.transColor = kDefaultTransColor;
    ForgetDrawing();
}

DrawSettings& CurrentDrawSettings() {
    return State().draw;
}

void ClearNow() {
    Paint paint;
    BeginPaint(&paint);
    // An alpha screen clears to fully transparent, any other target to the opaque colour.
    const Picture* screen = FindPicture(State().draw.target);
    const bool transparent = screen != nullptr && screen->alphaScreen;
    const uint32_t fill = State().draw.background | (transparent ? 0 : kOpaqueBlack);
    FillArea(*paint.target, paint.x1, paint.y1, paint.x2, paint.y2, fill);
}

void ScreenCopyNow(const DrawCall& call) {
    const int x1 = call.v[0];
    const int y1 = call.v[1];
    const int x2 = call.v[2];
    const int y2 = call.v[3];
    const Image* source = TargetImage();
    Picture* picture = FindPicture(call.handle);
    // The rectangle of the target lands at the picture's top-left corner; whatever lies
    // outside the target or the picture is left out.
    Image& dest = picture->image;
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = int(std::min<int64_t>({x2, source->width, int64_t(x1) + dest.width}));
    const int bottom = int(std::min<int64_t>({y2, source->height, int64_t(y1) + dest.height}));
    if (left >= right || top >= bottom) {
        return;
    }
    const Image copy = &dest == source ? *source : Image{};
    const Image& from = &dest == source ? copy : *source;
    // A plain screen is kept opaque; what is taken from the back screen or another plain
    // screen is opaque already, and copied as it is.
    const int target = State().draw.target;
    const bool opaqueSource = target == kScreenBack || !FindPicture(target)->alphaScreen;
    const uint32_t forceAlpha =
        picture->screen && !picture->alphaScreen && !opaqueSource ? kOpaqueBlack : 0;
    CopyArea(from, dest, left, top, right, bottom, x1, y1, forceAlpha);
    // A plain screen stays opaque; a picture may have had keyed pixels covered or uncovered,
    // and its tinted copy no longer shows it.
    if (!picture->screen) {
        ClassifyAlpha(picture);
        picture->tinted = {};
    }
}

const Image& BackScreen() {
    FlushDrawing();
    return State().back;
}

} // namespace platform

using namespace platform;

int SetDrawScreen(int screen) {
    if (TraceEnabled("SetDrawScreen")) {
        TraceCall("SetDrawScreen", TraceArgs::array({ScreenArg(screen)}));
    }
    Graphics& state = State();
    const Image* image = nullptr;
    if (screen == kScreenBack) {
        image = &state.back;
    } else if (Picture* picture = FindPicture(screen); picture != nullptr && picture->screen) {
        image = &picture->image;
    }
    if (image == nullptr) {
        return -1;
    }
    // A new target starts with the whole of itself as the draw area.
    DrawSettings& g = state.draw;
    g.target = screen;
    g.areaX1 = 0;
    g.areaY1 = 0;
    g.areaX2 = image->width;
    g.areaY2 = image->height;
    return 0;
}

int ClearDrawScreen() {
    if (TraceEnabled("ClearDrawScreen")) {
        TraceCall("ClearDrawScreen", TraceArgs::array());
    }
    if (TargetImage() == nullptr) {
        return -1;
    }
    RecordDraw(DrawKind::Clear, -1, {});
    return 0;
}

int ScreenFlip() {
    if (TraceEnabled("ScreenFlip")) {
        TraceCall("ScreenFlip", TraceArgs::array());
    }
    FinishFrameDrawing();
    PresentFrame(State().back);
    return 0;
}

int SetBackgroundColor(int r, int g, int b) {
    State().draw.background = Rgb(r, g, b);
    return 0;
}

int SetDrawMode(int mode) {
    State().draw.drawMode = mode == kDrawModeBilinear ? kDrawModeBilinear : kDrawModeNearest;
    return 0;
}

int SetTransColor(int r, int g, int b) {
    State().transColor = Rgb(r, g, b);
    return 0;
}

int SetDrawBlendMode(int mode, int param) {
    if (TraceEnabled("SetDrawBlendMode")) {
        const TraceArgs name = mode == kBlendNone    ? TraceArgs("NOBLEND")
                               : mode == kBlendAlpha ? TraceArgs("ALPHA")
                                                     : TraceArgs(mode);
        TraceCall("SetDrawBlendMode", TraceArgs::array({name, param}));
    }
    // Unknown modes draw without blending.
    State().draw.blendMode = mode == kBlendAlpha ? kBlendAlpha : kBlendNone;
    State().draw.blendParam = Clamp255(param);
    return 0;
}

int SetDrawBright(int r, int g, int b) {
    if (TraceEnabled("SetDrawBright")) {
        TraceCall("SetDrawBright", TraceArgs::array({r, g, b}));
    }
    DrawSettings& state = State().draw;
    state.brightR = Clamp255(r);
    state.brightG = Clamp255(g);
    state.brightB = Clamp255(b);
    return 0;
}

int SetDrawArea(int x1, int y1, int x2, int y2) {
    if (TraceEnabled("SetDrawArea")) {
        TraceCall("SetDrawArea", TraceArgs::array({x1, y1, x2, y2}));
    }
    DrawSettings& g = State().draw;
    g.areaX1 = x1;
    g.areaY1 = y1;
    g.areaX2 = x2;
    g.areaY2 = y2;
    return 0;
}

unsigned GetColor(int r, int g, int b) {
    return Rgb(r, g, b);
}

int GetGraphSize(int handle, int* width, int* height) {
    const Picture* picture = PictureOf(handle);
    if (picture == nullptr) {
        return -1;
    }
    if (width != nullptr) {
        *width = picture->image.width;
    }
    if (height != nullptr) {
        *height = picture->image.height;
    }
    return 0;
}

int MakeScreen(int width, int height, int alpha) {
    int handle = -1;
    if (width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
        int64_t{width} * height <= kMaxPicturePixels) {
        Picture screen;
        screen.screen = true;
        screen.alphaScreen = alpha != FALSE;
        screen.opaque = !screen.alphaScreen;
        const uint32_t fill = screen.alphaScreen ? 0 : kOpaqueBlack;
        screen.image = Image{width, height, std::vector<uint32_t>(size_t(width) * height, fill)};
        // The game's own screens, of sizes it chooses, are counted but never refused.
        screen.held.Add(screen.image.pixels.size() * sizeof(uint32_t));
        handle = AddPicture(std::move(screen));
    }
    if (TraceEnabled("MakeScreen")) {
        TraceCall("MakeScreen", TraceArgs::array({width, height, alpha}), handle);
    }
    return handle;
}

int SaveDrawScreenToBMP(int x1, int y1, int x2, int y2, const char* path) {
    if (TraceEnabled("SaveDrawScreenToBMP")) {
        TraceCall("SaveDrawScreenToBMP", TraceArgs::array({x1, y1, x2, y2, TracePath(path)}));
    }
    FlushDrawing();
    const Image* source = TargetImage();
    if (source == nullptr || path == nullptr || x1 < 0 || y1 < 0 || x2 > source->width ||
        y2 > source->height || x1 >= x2 || y1 >= y2) {
        return -1;
    }
    // A 24-bit BMP, rows bottom to top, each padded to four bytes.
    const int width = x2 - x1;
    const int height = y2 - y1;
    const size_t rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
    const size_t dataBytes = rowBytes * size_t(height);
    std::vector<unsigned char> bmp(54 + dataBytes, 0);
    auto put = [&bmp](size_t at, uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k) {
            bmp[at + size_t(k)] = static_cast<unsigned char>(value >> (8 * k));
        }
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, uint32_t(bmp.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(width), 4);
    put(22, uint32_t(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, uint32_t(dataBytes), 4);
    for (int y = 0; y < height; ++y) {
        const size_t row = 54 + rowBytes * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel =
                source->pixels[size_t(y1 + y) * size_t(source->width) + size_t(x1 + x)];
            put(row + size_t(x) * 3, pixel & 0xFFFFFF, 3);
        }
    }
    return WriteFileAtomic(path, bmp.data(), bmp.size()) ? 0 : -1;
}

int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle) {
    if (TraceEnabled("GetDrawScreenGraph")) {
        TraceCall("GetDrawScreenGraph", TraceArgs::array({x1, y1, x2, y2, handle}));
    }
    if (TargetImage() == nullptr || FindPicture(handle) == nullptr) {
        return -1;
    }
    RecordDraw(DrawKind::ScreenCopy, handle, {x1, y1, x2, y2});
    return 0;
}

int DeleteGraph(int handle) {
    if (TraceEnabled("DeleteGraph")) {
        TraceCall("DeleteGraph", TraceArgs::array({handle}));
    }
    const Picture* picture = PictureOf(handle);
    if (picture == nullptr) {
        return -1;
    }
    // The frame's kept calls may read or write it.
    FlushDrawing();
    Graphics& g = State();
    --(picture->screen ? g.liveScreens : g.livePictures);
    g.pictures[handle - 1].reset();
    return 0;
}

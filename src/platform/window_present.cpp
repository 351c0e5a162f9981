// How the finished back screen reaches the window: through an SDL renderer's texture where a
// GPU draws, or straight into the window's own surface where none does, only the rectangle
// that changed, scaled as the window's size and the scale mode want.
#include "platform/window_present.h"
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/window_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// What the window shows since the last present: the frame's pixels, where they were
// put and how they were scaled. The same frame the same way needs no present.
struct Shown {
    std::vector<uint32_t> pixels;
    SDL_Rect target{};
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    bool valid = false; // false: the window must be drawn again (exposed, texture new)
};

struct Presenter {
    SDL_Window* window = nullptr;
    // None when frames go straight into the window's own surface.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Uint32 textureFormat = SDL_PIXELFORMAT_UNKNOWN;
    int textureWidth = 0;
    int textureHeight = 0;
    Shown shown;
    SDL_Surface* surface = nullptr; // the window surface last drawn into
    BoxScale boxScale;
    std::vector<uint32_t> staging; // the box, for a window surface of another pixel format
    bool vsync = false;
};

Presenter presenter;

// How frames reach the window: through an SDL renderer's texture, or copied straight into
// the window's own surface. KARUNERA_PRESENT=renderer or =surface says which; otherwise a
// renderer named by SDL_RENDER_DRIVER is used, and without either the renderer SDL picks is
// kept only when a GPU draws for it.
enum class PresentWay { kChoose, kRenderer, kSurface };

PresentWay AskedPresentWay() {
#if defined(__EMSCRIPTEN__)
    // In a page WebGL draws the canvas.
    return PresentWay::kRenderer;
#else
    const char* asked = SDL_getenv("KARUNERA_PRESENT");
    if (asked != nullptr && SDL_strcasecmp(asked, "surface") == 0) {
        return PresentWay::kSurface;
    }
    if (asked != nullptr && SDL_strcasecmp(asked, "renderer") == 0) {
        return PresentWay::kRenderer;
    }
    return SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr ? PresentWay::kRenderer
                                                          : PresentWay::kChoose;
#endif
}

// True when no GPU draws for the renderer: SDL's software one, or OpenGL on one of Mesa's
// software rasterisers. There a renderer only adds a copy of every frame, and OpenGL's
// threads besides, to what the window surface does alone: the changed rectangle copied and
// handed to the window system (on X11 a shared-memory image the server copies from).
bool DrawnInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return false;
    }
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        return true;
    }
#if defined(__EMSCRIPTEN__)
    return false;
#else
    if (SDL_strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    // The renderer's context is the current one: its GL_RENDERER names what draws. The
    // two names are declared here, as the GL header brings windows.h along on Windows.
    constexpr unsigned int kGlRenderer = 0x1F01;
#if defined(_WIN32)
    using GetString = const unsigned char*(__stdcall*)(unsigned int);
#else
    using GetString = const unsigned char* (*)(unsigned int);
#endif
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (SDL_strstr(reinterpret_cast<const char*>(name), software) != nullptr) {
            return true;
        }
    }
    return false;
#endif
}

bool MakeRenderer(std::string* error) {
    presenter.renderer =
        SDL_CreateRenderer(presenter.window, -1, presenter.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (presenter.renderer == nullptr) {
        *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

// The window's own pixel format without its alpha (the back screen's alpha is not a
// transparency), so that showing the texture copies rather than converts.
Uint32 WindowTextureFormat() {
    int bits = 0;
    Uint32 red = 0;
    Uint32 green = 0;
    Uint32 blue = 0;
    Uint32 alpha = 0;
    const Uint32 window = SDL_GetWindowPixelFormat(presenter.window);
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_PixelFormatEnumToMasks(window, &bits, &red, &green, &blue, &alpha) == SDL_TRUE) {
        format = SDL_MasksToPixelFormatEnum(bits, red, green, blue, 0);
    }
    return format == SDL_PIXELFORMAT_UNKNOWN ? Uint32{SDL_PIXELFORMAT_RGB888} : format;
}

// A streaming texture of the back screen's size in the window's format; false when none
// can be made.
bool ReadyTexture(const Image& back) {
    const Uint32 format = WindowTextureFormat();
    if (presenter.texture != nullptr && presenter.textureWidth == back.width &&
        presenter.textureHeight == back.height && presenter.textureFormat == format) {
        return true;
    }
    if (presenter.texture != nullptr) {
        SDL_DestroyTexture(presenter.texture);
    }
    presenter.shown.valid = false;
    presenter.texture = SDL_CreateTexture(presenter.renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                          back.width, back.height);
    if (presenter.texture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(presenter.texture, SDL_BLENDMODE_NONE);
    presenter.textureFormat = format;
    presenter.textureWidth = back.width;
    presenter.textureHeight = back.height;
    return true;
}

// The pixels of a picture that changed: columns left..right - 1 of rows first..last - 1;
// none when last <= first.
struct ChangedRect {
    int left = 0;
    int right = 0;
    int first = 0;
    int last = 0;
};

// Puts a rectangle of the back screen into the texture, so that a frame that changes a
// little (a line of text revealed) uploads only that. Its 0xAARRGGBB words are what a
// window without alpha takes as they are; any other format is converted once, here.
bool UploadRect(const Image& back, ChangedRect rect) {
    const SDL_Rect area = {rect.left, rect.first, rect.right - rect.left, rect.last - rect.first};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(presenter.texture, &area, &pixels, &pitch) != 0) {
        return false;
    }
    const Uint32 ours = presenter.textureFormat == SDL_PIXELFORMAT_RGB888
                            ? Uint32{SDL_PIXELFORMAT_RGB888}
                            : Uint32{SDL_PIXELFORMAT_ARGB8888};
    const uint32_t* from =
        back.pixels.data() + static_cast<size_t>(area.y) * back.width + static_cast<size_t>(area.x);
    const int converted = SDL_ConvertPixels(area.w, area.h, ours, from,
                                            back.width * static_cast<int>(sizeof(uint32_t)),
                                            presenter.textureFormat, pixels, pitch);
    SDL_UnlockTexture(presenter.texture);
    return converted == 0;
}

// Makes kept a copy of the back screen's pixels, copying only what differs (most frames
// change little); returns the rectangle that did.
ChangedRect KeepPixels(const Image& back, std::vector<uint32_t>* kept) {
    if (kept->size() != back.pixels.size()) {
        *kept = back.pixels;
        return {0, back.width, 0, back.height};
    }
    const size_t rowBytes = static_cast<size_t>(back.width) * sizeof(uint32_t);
    ChangedRect changed = {back.width, 0, back.height, 0};
    for (int row = 0; row < back.height; ++row) {
        uint32_t* mine = kept->data() + static_cast<size_t>(row) * back.width;
        const uint32_t* now = back.pixels.data() + static_cast<size_t>(row) * back.width;
        if (std::memcmp(mine, now, rowBytes) == 0) {
            continue;
        }
        int left = 0;
        while (mine[left] == now[left]) {
            ++left;
        }
        int right = back.width;
        while (mine[right - 1] == now[right - 1]) {
            --right;
        }
        std::memcpy(mine + left, now + left, static_cast<size_t>(right - left) * sizeof(uint32_t));
        changed.left = std::min(changed.left, left);
        changed.right = std::max(changed.right, right);
        changed.first = std::min(changed.first, row);
        changed.last = row + 1;
    }
    return changed;
}

// Where the back screen goes in a drawing area of width x height: centred with black bars,
// sharp pixels only when each is a whole block of them.
void PlaceFrame(const Image& back, int width, int height, Shown* place) {
    const int mode = GetScaleMode();
    const WindowRect box = Letterbox(width, height, back.width, back.height, mode);
    const bool whole = box.width % back.width == 0 && box.height % back.height == 0;
    place->scale = mode == kScaleInteger && whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    place->target = {box.x, box.y, box.width, box.height};
    place->outputWidth = width;
    place->outputHeight = height;
}

bool SamePlace(const Shown& shown, const Shown& place) {
    return shown.valid && SDL_RectEquals(&shown.target, &place.target) == SDL_TRUE &&
           shown.outputWidth == place.outputWidth && shown.outputHeight == place.outputHeight &&
           shown.scale == place.scale;
}

void NoteShown(const Shown& place) {
    presenter.shown.target = place.target;
    presenter.shown.outputWidth = place.outputWidth;
    presenter.shown.outputHeight = place.outputHeight;
    presenter.shown.scale = place.scale;
    presenter.shown.valid = true;
}

void PresentThroughRenderer(const Image& back) {
    if (presenter.vsync != Settings().waitVSync) {
        presenter.vsync = Settings().waitVSync;
        SDL_RenderSetVSync(presenter.renderer, presenter.vsync ? 1 : 0);
    }
    int width = 0;
    int height = 0;
    if (!ReadyTexture(back) ||
        SDL_GetRendererOutputSize(presenter.renderer, &width, &height) != 0) {
        return;
    }
    Shown place;
    PlaceFrame(back, width, height, &place);
    Shown& shown = presenter.shown;
    const bool samePlace = SamePlace(shown, place);
    // A frame that repeated the last one's drawing has nothing new to show.
    if (samePlace && BackScreenAsBefore()) {
        return;
    }
    ChangedRect changed = KeepPixels(back, &shown.pixels);
    if (samePlace && changed.last <= changed.first) {
        return;
    }
    // A new texture, or one an upload failed for, takes the whole frame.
    if (!shown.valid) {
        changed = {0, back.width, 0, back.height};
    }
    shown.valid = false;
    if (changed.last > changed.first && !UploadRect(back, changed)) {
        return;
    }
    SDL_SetTextureScaleMode(presenter.texture, place.scale);
    // Only bars need clearing; a picture that fills the window covers all of it.
    const SDL_Rect& target = place.target;
    if (target.x != 0 || target.y != 0 || target.w != width || target.h != height) {
        SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, 255);
        SDL_RenderClear(presenter.renderer);
    }
    SDL_RenderCopy(presenter.renderer, presenter.texture, nullptr, &target);
    SDL_RenderPresent(presenter.renderer);
    NoteShown(place);
}

// Draws part (in box coordinates) of the scaled back screen into the window surface,
// whose pixels are locked. A surface of the back screen's own layout (XRGB) takes it
// directly; any other is drawn through the staging copy of the box and converted.
bool DrawIntoSurface(const Image& back, SDL_Surface* surface, const SDL_Rect& box, PixelRect part) {
    const int bytes = surface->format->BytesPerPixel;
    auto* corner = static_cast<Uint8*>(surface->pixels) +
                   static_cast<ptrdiff_t>(box.y) * surface->pitch +
                   static_cast<ptrdiff_t>(box.x) * bytes;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        presenter.boxScale.DrawInBands(back.pixels.data(), back.width, part,
                                       reinterpret_cast<uint32_t*>(corner), surface->pitch / 4);
        return true;
    }
    presenter.staging.resize(static_cast<size_t>(box.w) * box.h);
    presenter.boxScale.DrawInBands(back.pixels.data(), back.width, part, presenter.staging.data(),
                                   box.w);
    const uint32_t* from = presenter.staging.data() + static_cast<size_t>(part.y) * box.w +
                           static_cast<size_t>(part.x);
    Uint8* to = corner + static_cast<ptrdiff_t>(part.y) * surface->pitch +
                static_cast<ptrdiff_t>(part.x) * bytes;
    return SDL_ConvertPixels(part.width, part.height, SDL_PIXELFORMAT_RGB888, from, box.w * 4,
                             surface->format->format, to, surface->pitch) == 0;
}

// Only what changed is scaled into the surface and handed on; a surface that is new, or
// was resized or exposed, takes the whole frame and its bars.
void PresentToSurface(const Image& back) {
    SDL_Surface* surface = SDL_GetWindowSurface(presenter.window);
    if (surface == nullptr) {
        return;
    }
    Shown place;
    PlaceFrame(back, surface->w, surface->h, &place);
    Shown& shown = presenter.shown;
    const bool samePlace = surface == presenter.surface && SamePlace(shown, place);
    if (samePlace && BackScreenAsBefore()) {
        return;
    }
    const ChangedRect changed = KeepPixels(back, &shown.pixels);
    if (samePlace && changed.last <= changed.first) {
        return;
    }
    const SDL_Rect& box = place.target;
    const bool smooth = place.scale == SDL_ScaleModeLinear;
    if (!presenter.boxScale.Is(back.width, back.height, box.w, box.h, smooth)) {
        presenter.boxScale = BoxScale(back.width, back.height, box.w, box.h, smooth);
    }
    PixelRect part = {0, 0, box.w, box.h};
    if (samePlace) {
        part =
            presenter.boxScale.Covering({changed.left, changed.first, changed.right - changed.left,
                                         changed.last - changed.first});
        // A window smaller than the picture may show none of the pixels that changed.
        if (part.width <= 0 || part.height <= 0) {
            return;
        }
    }
    shown.valid = false;
    presenter.surface = surface;
    if (SDL_LockSurface(surface) != 0) {
        return;
    }
    if (!samePlace) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    const bool drawn = DrawIntoSurface(back, surface, box, part);
    SDL_UnlockSurface(surface);
    const SDL_Rect area = samePlace
                              ? SDL_Rect{box.x + part.x, box.y + part.y, part.width, part.height}
                              : SDL_Rect{0, 0, surface->w, surface->h};
    if (drawn && SDL_UpdateWindowSurfaceRects(presenter.window, &area, 1) == 0) {
        NoteShown(place);
    }
}

} // namespace

// The drawing area in real pixels (larger than the window's size on high-DPI screens).
bool DrawingSize(int* width, int* height) {
    if (presenter.renderer != nullptr) {
        return SDL_GetRendererOutputSize(presenter.renderer, width, height) == 0;
    }
    const SDL_Surface* surface = SDL_GetWindowSurface(presenter.window);
    if (surface == nullptr) {
        return false;
    }
    *width = surface->w;
    *height = surface->h;
    return true;
}

bool StartPresenting(SDL_Window* window, bool vsync, std::string* error) {
    presenter.window = window;
    presenter.vsync = vsync;
    const PresentWay way = AskedPresentWay();
    if (way != PresentWay::kSurface) {
        if (!MakeRenderer(error)) {
            return false;
        }
        if (way == PresentWay::kRenderer || !DrawnInSoftware(presenter.renderer)) {
            return true;
        }
        SDL_DestroyRenderer(presenter.renderer);
        presenter.renderer = nullptr;
    }
    // Plain memory the window system reads, not a texture of a renderer SDL would make.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(presenter.window) != nullptr) {
        return true;
    }
    if (way == PresentWay::kChoose) {
        return MakeRenderer(error);
    }
    *error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
}

void StopPresenting() {
    if (presenter.texture != nullptr) {
        SDL_DestroyTexture(presenter.texture);
    }
    if (presenter.renderer != nullptr) {
        SDL_DestroyRenderer(presenter.renderer);
    }
    presenter = Presenter{};
}

void RedrawWholeWindow() {
    presenter.shown.valid = false;
}

void PresentToWindow(const Image& back) {
    if (presenter.window == nullptr || back.width <= 0 || back.height <= 0) {
        return;
    }
    if (presenter.renderer != nullptr) {
        PresentThroughRenderer(back);
    } else {
        PresentToSurface(back);
    }
}

std::string WindowDriverName() {
    if (presenter.window == nullptr) {
        return {};
    }
    SDL_RendererInfo info;
    if (presenter.renderer == nullptr) {
        return std::string(SDL_GetCurrentVideoDriver()) + ", window surface";
    }
    if (SDL_GetRendererInfo(presenter.renderer, &info) != 0) {
        return {};
    }
    return std::string(SDL_GetCurrentVideoDriver()) + ", " + info.name;
}

} // namespace platform

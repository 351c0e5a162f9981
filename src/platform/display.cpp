// How the 800 x 600 back screen sits in a window of any size: the scaled picture centred
// with black bars (the letterbox), smooth or in whole multiples, the mouse mapped back
// from window pixels to the picture, and the window's place, size and full-screen state
// that the game keeps between runs.
#include "platform/backend_internal.h"
#include "platform/platform.h"

#include <algorithm>

namespace platform {
namespace {

struct Display {
    int drawableWidth = 800; // the window's drawing area in real pixels
    int drawableHeight = 600;
    bool fullscreen = false;
    int scaleMode = kScaleSmooth;
    bool resizable = false;
    WindowRect windowed; // place and client size while not full screen
};

Display display;

int ScreenWidth() {
    return std::max(1, Settings().width);
}

int ScreenHeight() {
    return std::max(1, Settings().height);
}

} // namespace

void ResetDisplay() {
    display = Display{};
    display.drawableWidth = ScreenWidth();
    display.drawableHeight = ScreenHeight();
    display.windowed.width = ScreenWidth();
    display.windowed.height = ScreenHeight();
}

WindowRect Letterbox(int drawableWidth, int drawableHeight, int screenWidth, int screenHeight,
                     int scaleMode) {
    const int w = std::max(1, drawableWidth);
    const int h = std::max(1, drawableHeight);
    // In 64 bits: a window of 10 000 x 10 000 times a screen of 800 stays exact.
    int64_t outW = w;
    int64_t outH = static_cast<int64_t>(w) * screenHeight / screenWidth;
    if (outH > h) {
        outH = h;
        outW = static_cast<int64_t>(h) * screenWidth / screenHeight;
    }
    // Whole multiples only when at least one fits; a smaller window still shows it all.
    const int64_t factor = std::min(w / screenWidth, h / screenHeight);
    if (scaleMode == kScaleInteger && factor >= 1) {
        outW = factor * screenWidth;
        outH = factor * screenHeight;
    }
    outW = std::max<int64_t>(1, outW);
    outH = std::max<int64_t>(1, outH);
    return {static_cast<int>((w - outW) / 2), static_cast<int>((h - outH) / 2),
            static_cast<int>(outW), static_cast<int>(outH)};
}

void WindowPointToScreen(int x, int y, int* screenX, int* screenY) {
    const WindowRect box = Letterbox(display.drawableWidth, display.drawableHeight, ScreenWidth(),
                                     ScreenHeight(), display.scaleMode);
    // Rounded towards minus infinity, so a point on the left or top bar is below 0.
    auto map = [](int64_t offset, int64_t size, int64_t screen) {
        const int64_t scaled = offset * screen;
        const int64_t value = scaled >= 0 ? scaled / size : -((-scaled + size - 1) / size);
        return static_cast<int>(std::clamp<int64_t>(value, -1000000, 1000000));
    };
    *screenX = map(static_cast<int64_t>(x) - box.x, box.width, ScreenWidth());
    *screenY = map(static_cast<int64_t>(y) - box.y, box.height, ScreenHeight());
}

void SetDrawableSize(int width, int height) {
    display.drawableWidth = std::max(1, width);
    display.drawableHeight = std::max(1, height);
}

void SetWindowedRect(const WindowRect& rect) {
    display.windowed = rect;
}

const WindowRect& WindowedRect() {
    return display.windowed;
}

bool WindowResizable() {
    return display.resizable;
}

void ToggleFullscreen() {
    display.fullscreen = !display.fullscreen;
}

} // namespace platform

using platform::display;

int SetWindowSizeChangeEnableFlag(int flag) {
    display.resizable = flag != FALSE;
    return 0;
}

int SetWindowRect(int x, int y, int width, int height) {
    display.windowed = {x, y, std::max(1, width), std::max(1, height), x != kWindowCentred};
    return 0;
}

int GetWindowRect(int* x, int* y, int* width, int* height) {
    const platform::WindowRect& rect = display.windowed;
    if (x != nullptr) {
        *x = rect.x;
    }
    if (y != nullptr) {
        *y = rect.y;
    }
    if (width != nullptr) {
        *width = rect.width;
    }
    if (height != nullptr) {
        *height = rect.height;
    }
    return rect.placed ? 0 : -1;
}

int SetFullScreenFlag(int flag) {
    display.fullscreen = flag != FALSE;
    return 0;
}

int GetFullScreenFlag() {
    return display.fullscreen ? TRUE : FALSE;
}

int SetScaleMode(int mode) {
    display.scaleMode = mode == kScaleInteger ? kScaleInteger : kScaleSmooth;
    return 0;
}

int GetScaleMode() {
    return display.scaleMode;
}

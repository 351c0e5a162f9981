// What the window backend's window shows: each changed frame with its colours, an
// unchanged one left alone, through an SDL renderer and straight through the window's own
// surface, at the window's own size and scaled into a larger one.
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "temp_root.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Opens the window in SDL's dummy video driver, whose window surface is plain memory the
// test can read, presenting the way KARUNERA_PRESENT names. Ends the process on failure.
SDL_Window* OpenDummyWindow(const std::string& folder, const char* present) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KARUNERA_PRESENT", present, 1);
    platform::RunOptions options;
    options.programFolder = folder;
    std::string error;
    if (!platform::ConfigureBackend(options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::_Exit(2);
    }
    ChangeWindowMode(TRUE);
    SetAlwaysRunFlag(TRUE);
    if (PlatformInit() != 0) {
        std::_Exit(2);
    }
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; window == nullptr && id < 64; ++id) {
        window = SDL_GetWindowFromID(id);
    }
    if (window == nullptr) {
        std::_Exit(2);
    }
    return window;
}

// The window surface's colour (0xRRGGBB) at a point.
unsigned Shows(SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return unsigned(r) << 16 | unsigned(g) << 8 | b;
}

unsigned BackScreenAt(int x, int y) {
    return platform::BackScreen().pixels[y * 800 + x] & 0xFFFFFF;
}

int failures = 0;

void Expect(const char* moment, SDL_Surface* surface, int x, int y, unsigned want) {
    const unsigned seen = Shows(surface, x, y);
    if (seen != want) {
        std::fprintf(stderr, "%s: (%d, %d) shows %06x, not %06x\n", moment, x, y, seen, want);
        ++failures;
    }
}

// Every pixel of the window against the back screen, the window as large as it.
void ExpectBackScreen(const char* moment, SDL_Surface* surface) {
    const int before = failures;
    for (int y = 0; y < 600 && failures - before < 5; ++y) {
        for (int x = 0; x < 800 && failures - before < 5; ++x) {
            Expect(moment, surface, x, y, BackScreenAt(x, y));
        }
    }
}

// The first picture of each run: colours blended into the back screen leave their alpha
// there, which the window must not show.
void DrawFirstFrame() {
    DrawBox(0, 0, 800, 600, 0x123456, TRUE);
    SetDrawBlendMode(kBlendAlpha, 128);
    DrawBox(700, 500, 800, 600, 0xFFFFFF, TRUE);
    SetDrawBlendMode(kBlendNone, 0);
    DrawBox(10, 20, 11, 21, 0xFF8000, TRUE);
}

// Through SDL's software renderer, which draws into the window surface and copies all of
// it at each present.
[[noreturn]] void PresentThroughARenderer(const std::string& folder) {
    SDL_Surface* surface = SDL_GetWindowSurface(OpenDummyWindow(folder, "renderer"));
    if (surface == nullptr || surface->w != 800 || surface->h != 600) {
        std::_Exit(2);
    }
    DrawFirstFrame();
    ScreenFlip();
    Expect("first frame", surface, 0, 0, 0x123456);
    Expect("first frame", surface, 10, 20, 0xFF8000);
    Expect("first frame", surface, 799, 599, BackScreenAt(799, 599));
    // The same frame again is not presented again: what the window holds stays.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    ScreenFlip();
    Expect("same frame", surface, 10, 20, 0x000000);
    // One pixel changed: the renderer shows the whole frame.
    DrawBox(10, 20, 11, 21, 0x00FF00, TRUE);
    ScreenFlip();
    Expect("changed frame", surface, 0, 0, 0x123456);
    Expect("changed frame", surface, 10, 20, 0x00FF00);
    std::_Exit(failures == 0 ? 0 : 1);
}

// Straight into the window surface: only what changed is drawn there, and the window
// still shows the whole of each frame; exposed or resized it is drawn whole again.
[[noreturn]] void PresentThroughTheSurface(const std::string& folder) {
    SDL_Window* window = OpenDummyWindow(folder, "surface");
    if (platform::WindowDriverName() != "dummy, window surface") {
        std::fprintf(stderr, "presented with %s\n", platform::WindowDriverName().c_str());
        std::_Exit(1);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    DrawFirstFrame();
    ScreenFlip();
    ExpectBackScreen("first frame", surface);
    // A mark the game did not draw stays while nothing changes, and where nothing changes.
    const Uint32 mark = SDL_MapRGB(surface->format, 0xAA, 0xBB, 0xCC);
    SDL_Rect markRect = {400, 300, 1, 1};
    SDL_FillRect(surface, &markRect, mark);
    ScreenFlip();
    Expect("same frame", surface, 400, 300, 0xAABBCC);
    // Frames changing a little, one after another: a line, a pixel, a corner.
    DrawBox(100, 480, 700, 504, 0xFFFFFF, TRUE);
    ScreenFlip();
    DrawBox(10, 20, 11, 21, 0x00FF00, TRUE);
    ScreenFlip();
    DrawBox(790, 590, 800, 600, 0x804020, TRUE);
    ScreenFlip();
    Expect("changed frames", surface, 400, 300, 0xAABBCC);
    SDL_FillRect(surface, &markRect, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
    ExpectBackScreen("changed frames", surface);
    // Exposed: the next frame is drawn whole though it did not change.
    SDL_FillRect(surface, &markRect, mark);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&exposed);
    ProcessMessage();
    ScreenFlip();
    ExpectBackScreen("exposed", surface);
    // Resized to 1000 x 700, smooth: a box of 933 x 700 between black bars.
    DrawBox(0, 0, 400, 300, 0xFF0000, TRUE);
    DrawBox(400, 300, 800, 600, 0x0000FF, TRUE);
    SDL_SetWindowSize(window, 1000, 700);
    ProcessMessage();
    ScreenFlip();
    surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || surface->w != 1000 || surface->h != 700) {
        std::_Exit(2);
    }
    Expect("resized", surface, 0, 350, 0x000000);
    Expect("resized", surface, 999, 350, 0x000000);
    Expect("resized", surface, 250, 175, 0xFF0000);
    Expect("resized", surface, 750, 525, 0x0000FF);
    Expect("resized", surface, 750, 175, 0x123456);
    // In whole multiples in a window of 1700 x 1250: each pixel a 2 x 2 block, 50 and 25
    // pixels in, also where a later frame changed a rectangle.
    SetScaleMode(kScaleInteger);
    SDL_SetWindowSize(window, 1700, 1250);
    ProcessMessage();
    ScreenFlip();
    DrawBox(395, 295, 405, 305, 0x00FF00, TRUE);
    ScreenFlip();
    surface = SDL_GetWindowSurface(window);
    Expect("twice as large", surface, 49, 24, 0x000000);
    for (int y = 0; y < 1200 && failures == 0; ++y) {
        for (int x = 0; x < 1600 && failures == 0; ++x) {
            Expect("twice as large", surface, 50 + x, 25 + y, BackScreenAt(x / 2, y / 2));
        }
    }
    std::_Exit(failures == 0 ? 0 : 1);
}

// In child processes, because SDL's libraries keep allocations to the end of a process.
TEST(PlatformWindow, ShowsEachChangedFrameWithItsColoursAndSkipsAnUnchangedOne) {
    TempRoot root;
    EXPECT_EXIT(PresentThroughARenderer(root.path()), ::testing::ExitedWithCode(0), "");
}

TEST(PlatformWindow, ShowsEachChangedFrameWholeThoughOnlyTheChangeIsDrawnIntoTheSurface) {
    TempRoot root;
    EXPECT_EXIT(PresentThroughTheSurface(root.path()), ::testing::ExitedWithCode(0), "");
}

} // namespace

// Presenting a frame in the window backend: the back screen shown unchanged (the idle
// title's case: 0), with one pixel changed every frame (1), with every pixel changed every
// frame (2, as in a fade), and with a line of the message window changed every frame (3:
// 600 x 24 pixels, as text is revealed); in a window of 800 x 600, twice that (1600 x 1200)
// and one of 1000 x 750 the picture is scaled smoothly into. With no display named by
// DISPLAY, SDL's dummy video driver stands in, whose window is a surface in memory: the
// figure is then our side of presenting and SDL's copy. bench/window-present runs it on a
// real X11 display (Xvfb when there is none); the label names the driver and the way the
// window was drawn (KARUNERA_PRESENT chooses it).
#include "platform/backend.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_WindowPresent(benchmark::State& state) {
    const int64_t change = state.range(0);
    const int width = static_cast<int>(state.range(1));
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::RunOptions options;
    std::string error;
    if (!platform::ConfigureBackend(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Windowed, not waiting for the display, and running unfocused as a benchmark is.
    ChangeWindowMode(TRUE);
    SetWaitVSyncFlag(FALSE);
    SetAlwaysRunFlag(TRUE);
    SetWindowRect(kWindowCentred, kWindowCentred, width, width * 3 / 4);
    if (PlatformInit() != 0) {
        state.SkipWithError("no window could be opened");
        return;
    }
    DrawBox(0, 0, 800, 600, 0x336699, TRUE);
    // The first presents make the texture and take the whole picture: not what a frame
    // of play costs.
    for (int warm = 0; warm < 2; ++warm) {
        ProcessMessage();
        ScreenFlip();
    }
    int frame = 0;
    for (auto _ : state) {
        const unsigned colour = ++frame % 2 == 0 ? 0x336699 : 0x000000;
        if (change == 1) {
            DrawBox(0, 0, 1, 1, colour, TRUE);
        } else if (change == 2) {
            DrawBox(0, 0, 800, 600, colour, TRUE);
        } else if (change == 3) {
            DrawBox(100, 480, 700, 504, colour, TRUE);
        }
        ProcessMessage();
        ScreenFlip();
    }
    int shownWidth = 0;
    int shownHeight = 0;
    GetWindowRect(nullptr, nullptr, &shownWidth, &shownHeight);
    state.SetLabel(platform::WindowDriverName() + ", " + std::to_string(shownWidth) + " x " +
                   std::to_string(shownHeight));
    PlatformEnd();
    platform::FinishRun();
}
BENCHMARK(BM_WindowPresent)
    ->ArgNames({"change", "width"})
    ->ArgsProduct({{0, 1, 2, 3}, {800, 1600, 1000}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

// Loading a standing picture as a conversation's first page does: a 300 x 480 BMP of the
// demo with its colour key, read, decoded and classified, then deleted again. In the
// window backend (on SDL's dummy drivers without a display), whose heap keeps the pages
// of freed pictures for the next; the label names the video driver and renderer.
#include "busy_act.h"

#include "platform/backend.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_StandingPictureLoad(benchmark::State& state) {
    const std::string folder = MakeDemoFolder();
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::RunOptions options;
    options.programFolder = folder;
    std::string error;
    if (folder.empty() || !platform::ConfigureBackend(options, &error)) {
        state.SkipWithError("the demo folder is not built");
        return;
    }
    ChangeWindowMode(TRUE);
    if (PlatformInit() != 0) {
        state.SkipWithError("no window could be opened");
        return;
    }
    const std::string picture = Utf8ToCp932(".\\graphic\\立ち絵\\hero_sad.bmp");
    for (auto _ : state) {
        const int handle = LoadGraph(picture.c_str());
        if (handle == -1) {
            state.SkipWithError("the picture did not load");
            break;
        }
        DeleteGraph(handle);
    }
    state.SetLabel(platform::WindowDriverName());
    PlatformEnd();
    platform::FinishRun();
    RemoveGameFolder(folder);
}
BENCHMARK(BM_StandingPictureLoad)->Unit(benchmark::kMicrosecond);

} // namespace

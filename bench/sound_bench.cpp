// The cost a sound effect adds to the tick that plays it: the door's effect played as the
// game plays it (loaded, its volume set, started) and then stopped and deleted, in the
// demo's game folder.
#include "busy_act.h"

#include "audio/se.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DoorEffectPlayed(benchmark::State& state) {
    const std::string folder = MakeDemoFolder();
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = folder;
    std::string error;
    if (folder.empty() || !platform::ConfigureBackend(options, &error)) {
        state.SkipWithError("the demo folder is not built");
        return;
    }
    const std::string door = Utf8ToCp932(".\\sound\\ドア関係（音人）\\sei_ge_doa_tuyoku_op01.mp3");
    for (auto _ : state) {
        PlaySe(door.c_str(), false);
        if (seList.empty() || seList.back().handle == -1) {
            state.SkipWithError("the door's effect did not load");
            break;
        }
        ClearSe();
    }
    platform::FinishRun();
    RemoveGameFolder(folder);
}
BENCHMARK(BM_DoorEffectPlayed)->Unit(benchmark::kMicrosecond);

} // namespace

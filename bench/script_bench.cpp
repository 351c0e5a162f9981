// The act tick that carries out a long run of instant blocks: the busy act's map with a
// generated script of about 320 KB, 1.25 MB and 5 MB, whose blocks all take effect in the
// act's first tick and whose orders all finish in the next. The longest tick should grow
// with the script, not with its square.
#include "busy_act.h"
#include "thread_clock.h"

#include "app/app.h"
#include "core/scene.h"
#include "platform/backend.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The ticks timed from the act's start: its first reads the script, the next works off
// the orders.
constexpr int kTimedTicks = 12;

void BM_LongScriptTick(benchmark::State& state) {
    const int scale = int(state.range(0));
    const std::string folder = MakeBusyActFolder(BusyActKind::LongScript, {}, scale);
    if (folder.empty()) {
        state.SkipWithError("the demo folder is not built");
        return;
    }
    for (auto _ : state) {
        if (!StartBusyActHeadless(folder)) {
            state.SkipWithError("the act could not be played");
            break;
        }
        double longest = 0;
        for (int tick = 0; tick < kTimedTicks; ++tick) {
            TicksLeft = 2; // not the frame's last tick, so the scene does not draw
            const double begin = ThreadSeconds();
            RunTick();
            longest = std::max(longest, ThreadSeconds() - begin);
        }
        state.SetIterationTime(longest);
        EndGame();
        platform::FinishRun();
    }
    state.counters["script_KB"] = double(scale * kLongScriptBytes) / 1024;
    RemoveGameFolder(folder);
}
BENCHMARK(BM_LongScriptTick)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

// The heaviest frame of the game: the busy act's frame recorded from a headless run of
// the game and replayed through our compositor and through SDL's software renderer.
#include "busy_act.h"
#include "frame_replay.h"
#include "thread_clock.h"

#include "app/app.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// Plays the busy act headless up to its busiest frame with a trace of every call, then
// makes the frame ready to replay in a fresh run over the same folder.
class BusyFrame {
  public:
    BusyFrame() {
        folder_ = MakeBusyActFolder(BusyActKind::Conversation);
        if (folder_.empty()) {
            return;
        }
        std::ofstream(folder_ + "/input.txt") << BusyActInput();
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = folder_;
        options.inputFile = folder_ + "/input.txt";
        options.traceFile = folder_ + "/trace.jsonl";
        options.frames = kBusyFrame + 1;
        options.shots = {{kBusyFrame, folder_ + "/game.png"}};
        std::string error;
        if (!platform::ConfigureBackend(options, &error)) {
            return;
        }
        StartOptions start;
        start.warp = true;
        start.chapter = kBusyChapter;
        start.turn = kBusyTurn;
        start.act = kBusyAct;
        GameMain(start);
        platform::FinishRun();

        platform::RunOptions replay;
        replay.headless = true;
        replay.programFolder = folder_;
        ready_ = platform::ConfigureBackend(replay, &error) &&
                 LoadReplayFrame(folder_ + "/trace.jsonl", kBusyFrame, &frame_);
    }
    ~BusyFrame() { RemoveGameFolder(folder_); }
    bool Ready() const { return ready_; }
    const ReplayFrame& Frame() const { return frame_; }
    const std::string& Folder() const { return folder_; }

  private:
    std::string folder_;
    ReplayFrame frame_;
    bool ready_ = false;
};

BusyFrame& Recorded() {
    static BusyFrame frame;
    return frame;
}

// False, with the reason given to the benchmark, when the busy act could not be recorded.
bool RecordedOrSkip(benchmark::State& state) {
    if (!Recorded().Ready()) {
        state.SkipWithError("the busy act could not be recorded (is the demo folder built?)");
    }
    return Recorded().Ready();
}

// The recorded frame made ready for SDL's renderer; null, with the reason given to the
// benchmark, when it cannot be.
std::unique_ptr<SdlReplay> SdlReplayOrSkip(benchmark::State& state) {
    if (!RecordedOrSkip(state)) {
        return nullptr;
    }
    auto sdl = std::make_unique<SdlReplay>(Recorded().Frame());
    if (!sdl->Ready()) {
        state.SkipWithError("no SDL software renderer");
        return nullptr;
    }
    return sdl;
}

void BM_BusyFrame(benchmark::State& state) {
    if (!RecordedOrSkip(state)) {
        return;
    }
    for (auto _ : state) {
        DrawReplay(Recorded().Frame());
    }
    state.counters["calls"] = double(Recorded().Frame().calls.size());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

void BM_BusyFrameSdl(benchmark::State& state) {
    const std::unique_ptr<SdlReplay> sdl = SdlReplayOrSkip(state);
    if (sdl == nullptr) {
        return;
    }
    for (auto _ : state) {
        sdl->Draw();
    }
    if (std::getenv("KARUNERA_BENCH_KEEP") != nullptr) {
        sdl->Save(Recorded().Folder() + "/sdl.bmp");
    }
}
BENCHMARK(BM_BusyFrameSdl)->Unit(benchmark::kMillisecond);

// Both replays in turn within each iteration, so that both meet the same load; reports
// the ratio of their processor times (ours / SDL).
void BM_BusyFrameOursOverSdl(benchmark::State& state) {
    const std::unique_ptr<SdlReplay> sdl = SdlReplayOrSkip(state);
    if (sdl == nullptr) {
        return;
    }
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        DrawReplay(Recorded().Frame());
        const double middle = ThreadSeconds();
        sdl->Draw();
        ours += middle - start;
        theirs += ThreadSeconds() - middle;
    }
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = ours / iterations * 1e3;
    state.counters["sdl_ms"] = theirs / iterations * 1e3;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_BusyFrameOursOverSdl)->Unit(benchmark::kMillisecond);

} // namespace

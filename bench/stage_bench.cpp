// The stage with a crowd: its logic tick, 128 actors each walking four legs along its row
// with their 512 orders queued at once as an act script queues them, and its drawing.
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "stage/actors.h"
#include "stage/map_items.h"
#include "stage/stage_draw.h"
#include "stage/stage_map.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int kSide = 40;
constexpr int kActors = 128;
constexpr int kLegs = 4;
constexpr int kLegSteps = 16;

// An empty map of kSide x kSide free cells.
std::string OpenMapText() {
    std::ostringstream map;
    map << "<STATUS>\r\nX\t= " << kSide << "\r\nY\t= " << kSide << "\r\nCHIP\t= none.bmp\r\n"
        << "</STATUS>\r\n";
    const char* const tags[4] = {"LAYER1", "LAYER2", "LAYER3", "COLLISION"};
    for (const char* tag : tags) {
        map << "<" << tag << ">\r\n";
        for (int cell = 0; cell < kSide * kSide; ++cell) {
            map << (tag[0] == 'C' ? 0 : -1) << "\r\n";
        }
        map << "</" << tag << ">\r\n";
    }
    map << "<BUILD>\r\nNUM\t= 0\r\n</BUILD>\r\n";
    return map.str();
}

// A scratch game folder with the stage set up on the open map and the crowd standing in
// it, kSide to a column; empty when it cannot be made.
std::filesystem::path StandCrowd() {
    char pattern[] = "/tmp/karunera_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return {};
    }
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directory(folder / "map");
    std::ofstream(folder / "map" / "open.txt", std::ios::binary) << OpenMapText();
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = folder.string();
    std::string error;
    if (!platform::ConfigureBackend(options, &error) || !LoadStageMap("open.txt")) {
        std::filesystem::remove_all(folder);
        return {};
    }
    SetupStage("open.txt");
    for (int i = 0; i < kActors; ++i) {
        AppearActor(i + 1, kControlScript, 32, 48, "none", 2 + i / kSide, i % kSide, kFaceDown);
    }
    return folder;
}

void ClearCrowd(const std::filesystem::path& folder) {
    ReleaseStage();
    platform::FinishRun();
    std::filesystem::remove_all(folder);
}

void BM_CrowdTick(benchmark::State& state) {
    const std::filesystem::path folder = StandCrowd();
    if (folder.empty()) {
        state.SkipWithError("the stage could not be set up");
        return;
    }
    const InputState input;
    int64_t ticks = 0;
    for (auto _ : state) {
        for (int leg = 0; leg < kLegs; ++leg) {
            for (int i = 0; i < kActors; ++i) {
                const int steps = leg % 2 == 0 ? kLegSteps : -kLegSteps;
                EnqueueOrder({ActorOrderKind::Walk, i + 1, steps, 0, 2});
            }
        }
        // Every leg walked out: the queue is empty again.
        while (AnyActorOrderPending() || IsActorSliding(-1)) {
            ProcessActorOrders();
            UpdateActors(input);
            UpdateDoors();
            ++ticks;
        }
    }
    // Seconds a tick, shown with a unit prefix (u: microseconds).
    state.counters["per_tick"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate |
                                                                       benchmark::Counter::kInvert);
    ClearCrowd(folder);
}
BENCHMARK(BM_CrowdTick)->Unit(benchmark::kMillisecond);

// Drawing the stage with the crowd and an item on every other cell of two rows: what the
// rows of objects cost beyond the pictures themselves (the map has no tileset, and the
// actors no pictures, so little is drawn).
void BM_CrowdDraw(benchmark::State& state) {
    const std::filesystem::path folder = StandCrowd();
    if (folder.empty()) {
        state.SkipWithError("the stage could not be set up");
        return;
    }
    for (int column = 0; column < kSide; column += 2) {
        AddItem({1, 0, column, 10, 0});
        AddItem({1, 0, column, 20, 0});
    }
    for (auto _ : state) {
        DrawStage(kLightingDaylight, -1, -1);
        // Drawing is carried out when the back screen is read.
        benchmark::DoNotOptimize(platform::BackScreen().pixels.data());
    }
    ClearCrowd(folder);
}
BENCHMARK(BM_CrowdDraw)->Unit(benchmark::kMicrosecond);

} // namespace

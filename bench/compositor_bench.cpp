// Timings of the software compositor on the drawing a frame of the game does most: whole
// screens copied, a whole-screen picture blended, and a map of colour-keyed tiles.
#include "platform/backend.h"
#include "platform/internal.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The fastest of the repetitions, beside the median: on a machine shared with builds the
// median carries other processes' time, the minimum shows the compositor's own.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

// Carries out the drawing the iteration kept, as reading the back screen does.
void Composed() {
    benchmark::DoNotOptimize(platform::BackScreen().pixels.data());
}

constexpr int kTileset = 256; // a 256 x 256 tileset of 8 x 8 tiles of 32 x 32

void Put32(std::string* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out->push_back(char((value >> (8 * i)) & 0xFF));
    }
}

// Writes a 24-bit tileset BMP whose tiles have a colour-keyed corner, as map chips do.
void WriteTileset(const std::string& path) {
    std::string bytes = "BM";
    const uint32_t dataSize = kTileset * kTileset * 3;
    Put32(&bytes, 54 + dataSize);
    Put32(&bytes, 0);
    Put32(&bytes, 54);
    Put32(&bytes, 40);
    Put32(&bytes, kTileset);
    Put32(&bytes, kTileset);
    Put32(&bytes, 1 | 24 << 16);
    for (int i = 0; i < 6; ++i) {
        Put32(&bytes, i == 1 ? dataSize : 0);
    }
    for (int y = 0; y < kTileset; ++y) {
        for (int x = 0; x < kTileset; ++x) {
            const bool keyed = (x % 32) + (y % 32) < 20;
            bytes.push_back(char(keyed ? 128 : x));
            bytes.push_back(char(keyed ? 128 : y));
            bytes.push_back(char(keyed ? 64 : x ^ y));
        }
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A headless run in a scratch folder holding the tileset.
class Compositor {
  public:
    Compositor() {
        char pattern[] = "/tmp/karunera_bench_XXXXXX";
        folder_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        WriteTileset(folder_ + "/tiles.bmp");
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = folder_;
        std::string error;
        platform::ConfigureBackend(options, &error);
    }
    ~Compositor() {
        std::remove((folder_ + "/tiles.bmp").c_str());
        std::remove(folder_.c_str());
    }

  private:
    std::string folder_;
};

// A full screen with something on it, so that copies move real pixels.
int PaintedScreen() {
    const int screen = MakeScreen(800, 600);
    SetDrawScreen(screen);
    for (int i = 0; i < 60; ++i) {
        DrawBox(i * 13, i * 10, i * 13 + 100, i * 10 + 80, GetColor(i * 4, 255 - i * 4, 90), TRUE);
    }
    SetDrawScreen(kScreenBack);
    return screen;
}

void BM_ScreenCopy(benchmark::State& state) {
    Compositor compositor;
    const int source = PaintedScreen();
    for (auto _ : state) {
        DrawGraph(0, 0, source, FALSE);
        Composed();
    }
    DeleteGraph(source);
}
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_WholeScreenAlphaBlended(benchmark::State& state) {
    Compositor compositor;
    const int picture = PaintedScreen();
    SetDrawBlendMode(kBlendAlpha, 128);
    for (auto _ : state) {
        DrawGraph(0, 0, picture, TRUE);
        Composed();
    }
    SetDrawBlendMode(kBlendNone, 0);
    DeleteGraph(picture);
}
BENCHMARK(BM_WholeScreenAlphaBlended)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

void BM_600ColourKeyedTiles(benchmark::State& state) {
    Compositor compositor;
    const int tiles = LoadGraph("tiles.bmp");
    if (tiles == -1) {
        state.SkipWithError("the tileset did not load");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < 600; ++i) {
            const int tile = i % 64;
            DrawRectGraph((i % 25) * 32, (i / 25) * 32 - 16, (tile % 8) * 32, (tile / 8) * 32, 32,
                          32, tiles, TRUE, FALSE);
        }
        Composed();
    }
    DeleteGraph(tiles);
}
BENCHMARK(BM_600ColourKeyedTiles)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

} // namespace

// Text drawing speed: a screenful of conversation text in the edged conversation font.
#include "platform/internal.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 40 lines of 24-pixel Japanese text with a one-pixel edge, glyphs already cached (as
// they are after the first frame of a page).
void BM_TextFortyEdgedLines(benchmark::State& state) {
    platform::ResetGraphics();
    const int font = CreateFontToHandle("\x82\x6C\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4E", 24, 1,
                                        kFontAntialiasedEdge);
    const std::string line = Utf8ToCp932("今日は七つの回の最後、サイコロを振って札を引く。");
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            DrawStringToHandle(10, 10 + i * 14, line.c_str(), 0xFFFFFF, font, 0x000000);
        }
        benchmark::DoNotOptimize(platform::BackScreen().pixels.data());
    }
    DeleteFontToHandle(font);
}
BENCHMARK(BM_TextFortyEdgedLines)->Unit(benchmark::kMillisecond);

} // namespace

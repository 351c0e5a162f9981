// Text drawing speed: a screenful of conversation text in the edged conversation font,
// with its glyphs cached and with a font that has made none yet.
#include "platform/internal.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr const char* kFace = "\x82\x6C\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4E";

// 40 lines of 24-pixel Japanese text with a one-pixel edge.
void DrawFortyLines(int font) {
    static const std::string line = Utf8ToCp932("今日は七つの回の最後、サイコロを振って札を引く。");
    for (int i = 0; i < 40; ++i) {
        DrawStringToHandle(10, 10 + i * 14, line.c_str(), 0xFFFFFF, font, 0x000000);
    }
    benchmark::DoNotOptimize(platform::BackScreen().pixels.data());
}

// Glyphs already cached, as they are after the first frame of a page.
void BM_TextFortyEdgedLines(benchmark::State& state) {
    platform::ResetGraphics();
    const int font = CreateFontToHandle(kFace, 24, 1, kFontAntialiasedEdge);
    for (auto _ : state) {
        DrawFortyLines(font);
    }
    DeleteFontToHandle(font);
}
BENCHMARK(BM_TextFortyEdgedLines)->Unit(benchmark::kMillisecond);

// The first frame of text in a font just made: every glyph is rendered on its first use.
void BM_TextFortyEdgedLinesColdGlyphs(benchmark::State& state) {
    platform::ResetGraphics();
    for (auto _ : state) {
        state.PauseTiming();
        const int font = CreateFontToHandle(kFace, 24, 1, kFontAntialiasedEdge);
        state.ResumeTiming();
        DrawFortyLines(font);
        state.PauseTiming();
        DeleteFontToHandle(font);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextFortyEdgedLinesColdGlyphs)->Unit(benchmark::kMillisecond);

} // namespace

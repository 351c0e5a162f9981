// Loading a large map: 200 x 152 cells, three layers, the collision and 200 build pieces,
// read from a map file as an act change reads it.
#include "platform/backend.h"
#include "platform/platform.h"
#include "stage/stage_map.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 152;
constexpr int kPieces = 200;

std::string LargeMapText() {
    std::ostringstream map;
    map << "<STATUS>\r\nX\t= " << kWidth << "\r\nY\t= " << kHeight << "\r\nCHIP\t= none.bmp\r\n"
        << "</STATUS>\r\n";
    const char* const tags[4] = {"LAYER1", "LAYER2", "LAYER3", "COLLISION"};
    for (int layer = 0; layer < 4; ++layer) {
        map << "<" << tags[layer] << ">\r\n";
        for (int cell = 0; cell < kWidth * kHeight; ++cell) {
            // The three layers run from -1, an empty cell, to 95: in LAYER1 cell 0 gives -1 and
            // cell 1 gives 6. In COLLISION the integer division leaves 0 for six cells and 1 for
            // the seventh, so cell 6 is the first blocked one.
            map << (layer == 3 ? cell % 7 / 6 : (cell * 7 + layer * 13) % 97 - 1) << "\r\n";
        }
        map << "</" << tags[layer] << ">\r\n";
    }
    map << "<BUILD>\r\nNUM\t= " << kPieces << "\r\n";
    for (int i = 0; i < kPieces; ++i) {
        // The last piece lands on 199 * 151 = 30049, below the 30400 cells, so with these sizes
        // the remainder never wraps and no two pieces share a cell.
        map << "MAS\t= " << i * 151 % (kWidth * kHeight) << "\r\nTOP\t= 0\r\nLFT\t= 0\r\nBTM\t= 1"
            << "\r\nRIT\t= 1\r\n";
    }
    map << "</BUILD>\r\n";
    return map.str();
}

void BM_LargeMapLoad(benchmark::State& state) {
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char pattern[] = "/tmp/karunera_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directory(folder / "map");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first load; binary mode keeps the \r\n as written.
    std::ofstream(folder / "map" / "large.txt", std::ios::binary) << LargeMapText();
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = folder.string();
    std::string error;
    if (!platform::ConfigureBackend(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // A load that leaves text in unreadPart counts as failed, so a partly read map is never
        // timed as a whole one.
        if (!LoadStageMap("large.txt") || !CurrentStage().unreadPart.empty()) {
            state.SkipWithError("the map did not load whole");
            break;
        }
    }
    ReleaseStage();
    platform::FinishRun();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LargeMapLoad)->Unit(benchmark::kMillisecond);

} // namespace

// Map files on any bytes: loaded, set up for an act (doors, items, balloons) and drawn,
// so every tile and build piece is looked up in a small tileset under each of the
// demo's tileset names; cells in and around the map are tested for collision.
#include "fuzz_support.h"

#include "stage/stage_draw.h"
#include "stage/stage_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        StartHeadless();
        // 4 x 3 tiles of 32 pixels: indexes past them must be drawn as nothing.
        platform::Image tiles{128, 96, std::vector<uint32_t>(128 * 96, 0xFF336699)};
        for (const char* name : {"indoor.bmp", "lab.bmp", "campus.bmp"}) {
            WriteFuzzFile(std::string("graphic/マップチップ/") + name, "");
            platform::SavePng(tiles, FuzzRoot() + "/graphic/マップチップ/" + name);
        }
        return true;
    }();
    (void)ready;
    // One of the names with doors, so the door cells are placed on whatever was read.
    const std::string name = Utf8ToCp932("学生部屋.txt");
    WriteFuzzFile("map/学生部屋.txt", FuzzBytes(data, size));
    FuzzCheck(LoadStageMap(name.c_str()), "the written map opens");
    SetupStage(name.c_str());
    const StageMap& stage = CurrentStage();
    const size_t cells = size_t(stage.width) * stage.height;
    for (const auto& layer : stage.layers) {
        FuzzCheck(layer.size() == cells, "every layer covers the map");
    }
    FuzzCheck(stage.collision.size() == cells, "the collision covers the map");
    for (int row = -1; row <= stage.height; ++row) {
        for (int column = -1; column <= stage.width; ++column) {
            IsCellBlocked(column, row);
        }
    }
    ClearDrawScreen();
    DrawStage(kLightingDaylight, -1, -1);
    ReleaseStage();
    return 0;
}

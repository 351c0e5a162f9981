// Reading map files and the lifetime of the stage.
#include "stage/stage_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/numbers.h"
#include "platform/platform.h"
#include "stage/camera.h"
#include "stage/stage_internal.h"

namespace {

StageMap gStage;

// Maps larger than this on a side are refused as malformed; it keeps a broken size from
// asking for more memory than a stage could ever need.
constexpr int kMaxMapSide = 1024;

// Maps with doors and the cells of their doors.
struct DoorMap {
    const char* name; // UTF-8
    std::vector<std::pair<int, int>> cells;
};

const std::vector<DoorMap>& DoorMaps() {
    static const std::vector<DoorMap> maps = {
        {"研究室（８人椅子）.txt", {{7, 5}, {17, 5}, {15, 20}}},
        {"研究室（９人椅子）.txt", {{7, 5}, {17, 5}, {15, 20}}},
        {"研究室（ボードを前に）.txt", {{7, 5}, {17, 5}, {15, 20}}},
        {"研究室（ボードを前に／席替え）.txt", {{7, 5}, {17, 5}, {15, 20}}},
        {"教授部屋.txt", {{8, 6}}},
        {"学生部屋.txt", {{1, 6}}},
    };
    return maps;
}

// Reads one tag line such as "<LAYER1>"; false when the next word is anything else. Every
// pattern ends in a line break, which takes any run of white space after it.
bool ReadTag(int file, const char* tag) {
    char word[64] = {};
    return FileRead_scanf(file, "%63s\n", word) == 1 && std::strcmp(word, tag) == 0;
}

// Numbers are scanned wide and saturated, so that no value in a map can overflow what the
// game does with it.
bool ReadValue(int file, const char* format, int* value) {
    long long scanned = 0;
    if (FileRead_scanf(file, format, &scanned) != 1) {
        return false;
    }
    *value = CheckedNumber(scanned);
    return true;
}

// Reads count cell values; false at the first one that is missing or not a number.
bool ReadCells(int file, int count, std::vector<int>* cells) {
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!ReadValue(file, "%lld\n", &value)) {
            return false;
        }
        cells->push_back(value);
    }
    return true;
}

bool ReadSize(int file, const char* format, int* size) {
    int value = 0;
    if (!ReadValue(file, format, &value) || value < 0 || value > kMaxMapSide) {
        return false;
    }
    *size = value;
    return true;
}

// Reads the build section after its tag: the count and then each piece in full.
bool ReadBuildPieces(int file, std::vector<BuildPiece>* pieces) {
    int count = 0;
    if (!ReadValue(file, "NUM\t= %lld\n", &count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        BuildPiece piece;
        if (!ReadValue(file, "MAS\t= %lld\n", &piece.anchor) ||
            !ReadValue(file, "TOP\t= %lld\n", &piece.top) ||
            !ReadValue(file, "LFT\t= %lld\n", &piece.left) ||
            !ReadValue(file, "BTM\t= %lld\n", &piece.bottom) ||
            !ReadValue(file, "RIT\t= %lld\n", &piece.right)) {
            return false;
        }
        pieces->push_back(piece);
    }
    return ReadTag(file, "</BUILD>");
}

// Reads the map file in its fixed order and stops at the first part that does not fit;
// what was read before stays. Returns the opening tag of that part, or empty when the
// whole file fitted. The tileset name is left empty when it was not read.
std::string ReadMapFile(int file, StageMap* stage, char* chip) {
    static const char* const kLayerTags[3][2] = {
        {"<LAYER1>", "</LAYER1>"}, {"<LAYER2>", "</LAYER2>"}, {"<LAYER3>", "</LAYER3>"}};
    if (!ReadTag(file, "<STATUS>") || !ReadSize(file, "X\t= %lld\n", &stage->width) ||
        !ReadSize(file, "Y\t= %lld\n", &stage->height) ||
        FileRead_scanf(file, "CHIP\t= %259s\n", chip) != 1 || !ReadTag(file, "</STATUS>")) {
        return "<STATUS>";
    }
    const int cells = stage->width * stage->height;
    for (int layer = 0; layer < 3; ++layer) {
        if (!ReadTag(file, kLayerTags[layer][0]) ||
            !ReadCells(file, cells, &stage->layers[layer]) ||
            !ReadTag(file, kLayerTags[layer][1])) {
            return kLayerTags[layer][0];
        }
    }
    if (!ReadTag(file, "<COLLISION>") || !ReadCells(file, cells, &stage->collision) ||
        !ReadTag(file, "</COLLISION>")) {
        return "<COLLISION>";
    }
    if (!ReadTag(file, "<BUILD>") || !ReadBuildPieces(file, &stage->buildPieces)) {
        return "<BUILD>";
    }
    return "";
}

void DeletePicture(int* handle) {
    DeleteGraph(*handle);
    *handle = -1;
}

// Empties everything a map load replaces; the actors and the chip cache stay.
void EmptyMapContents(StageMap* stage) {
    for (auto& layer : stage->layers) {
        layer.clear();
    }
    stage->collision.clear();
    stage->buildPieces.clear();
    stage->doors.clear();
    stage->items.clear();
    stage->orders.clear();
    stage->effects.clear();
}

} // namespace

StageMap& EditStage() {
    return gStage;
}

const StageMap& CurrentStage() {
    return gStage;
}

std::string ContentPath(const char* utf8) {
    return Utf8ToCp932(utf8);
}

int ClampCell(long long cell) {
    return static_cast<int>(std::clamp<long long>(cell, -kCellLimit, kCellLimit));
}

std::string StageMapPath(const char* name) {
    // Paths are held to the 259 bytes a path buffer takes.
    char path[260];
    std::snprintf(path, sizeof path, ".\\map\\%s", name);
    return path;
}

bool LoadStageMap(const char* name) {
    EmptyMapContents(&gStage);
    gStage.width = 0;
    gStage.height = 0;
    gStage.chip.clear();
    gStage.unreadPart.clear();

    const int file = FileRead_open(StageMapPath(name).c_str());
    if (file == 0) {
        return false;
    }
    char chip[260] = {};
    gStage.unreadPart = ReadMapFile(file, &gStage, chip);
    gStage.chip = chip;
    FileRead_close(file);

    // Cells the file did not give are empty and free, so drawing and collision never
    // look past the arrays.
    const size_t cells = static_cast<size_t>(gStage.width) * gStage.height;
    for (auto& layer : gStage.layers) {
        layer.resize(cells, -1);
    }
    gStage.collision.resize(cells, 0);

    ResetCamera(gStage.width * kCellSize / 2, gStage.height * kCellSize / 2);

    // A stage loaded over one that was never released gives its tileset back first.
    DeletePicture(&gStage.tileset);
    gStage.tilesetWidth = 0;
    gStage.tilesetHeight = 0;
    if (chip[0] != '\0') {
        const std::string tilesetPath = ContentPath(".\\graphic\\マップチップ\\") + chip;
        gStage.tileset = LoadGraph(tilesetPath.c_str());
        GetGraphSize(gStage.tileset, &gStage.tilesetWidth, &gStage.tilesetHeight);
    }
    return true;
}

void SetupStage(const char* name) {
    // The actors of the previous act leave before the doors are placed, so every door
    // starts closed and none sounds for someone who is no longer there.
    gStage.actors.clear();
    for (const DoorMap& map : DoorMaps()) {
        if (ContentPath(map.name) != name) {
            continue;
        }
        for (const auto& [column, row] : map.cells) {
            gStage.doors.push_back({column, row, false});
        }
    }
    DeletePicture(&gStage.balloonPicture);
    DeletePicture(&gStage.itemPicture);
    gStage.balloonPicture =
        LoadGraph(ContentPath(".\\graphic\\キャラチップ\\キャラバルーン.bmp").c_str());
    gStage.itemPicture = LoadGraph(ContentPath(".\\graphic\\マップチップ\\map_item.bmp").c_str());
}

void ReleaseStage() {
    for (auto& [name, handle] : gStage.chipCache) {
        DeleteGraph(handle);
    }
    gStage.chipCache.clear();
    DeletePicture(&gStage.tileset);
    DeletePicture(&gStage.balloonPicture);
    DeletePicture(&gStage.itemPicture);
    EmptyMapContents(&gStage);
    gStage.actors.clear();
}

bool IsCellBlocked(int column, int row) {
    if (column < 0 || row < 0 || column >= gStage.width || row >= gStage.height) {
        return true;
    }
    const size_t cell = static_cast<size_t>(column) + static_cast<size_t>(row) * gStage.width;
    return cell < gStage.collision.size() && gStage.collision[cell] == 1;
}

void ResetStage() {
    gStage = StageMap{};
}

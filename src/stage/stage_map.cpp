// Reading map files and the lifetime of the stage.
#include "stage/stage_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string_view>

#include "platform/numbers.h"
#include "platform/platform.h"
#include "stage/camera.h"
#include "stage/stage_internal.h"

namespace {

StageMap stageMap;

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

// A map file's text scanned as C's formatted input scans it, which is how map files have
// always been read: white space is any run of ' ', '\t', '\n', '\v', '\f' and '\r'; a
// word runs to the next white space; a number is an optional sign and decimal digits and
// ends at the first other character. Every read skips the white space after it.
class MapScanner {
  public:
    explicit MapScanner(std::string_view text) : text_(text) {}

    // A word of at most max bytes (a longer one leaves the rest for the next read).
    bool Word(size_t max, std::string* word) {
        SkipSpace();
        const size_t start = at_;
        while (at_ < text_.size() && at_ - start < max && !IsSpace(text_[at_])) {
            ++at_;
        }
        if (at_ == start) {
            return false;
        }
        *word = text_.substr(start, at_ - start);
        SkipSpace();
        return true;
    }

    // A number, saturated to the range the game holds numbers in.
    bool Number(int* value) {
        SkipSpace();
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) {
            ++at_;
        }
        const size_t digits = at_;
        long long magnitude = 0;
        for (; at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_) {
            // Past the range, more digits change nothing.
            if (magnitude <= kMaxReadNumber) {
                magnitude = magnitude * 10 + (text_[at_] - '0');
            }
        }
        if (at_ == digits) {
            return false;
        }
        *value = CheckedNumber(negative ? -magnitude : magnitude);
        SkipSpace();
        return true;
    }

    // "KEY = ": the key's letters exactly, then '=' with any white space (or none) on
    // either side.
    bool Key(std::string_view key) {
        if (text_.substr(at_, key.size()) != key) {
            return false;
        }
        at_ += key.size();
        SkipSpace();
        if (at_ == text_.size() || text_[at_] != '=') {
            return false;
        }
        ++at_;
        SkipSpace();
        return true;
    }

  private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) {
            ++at_;
        }
    }

    std::string_view text_;
    size_t at_ = 0;
};

// Reads one tag such as "<LAYER1>"; false when the next word is anything else. The word
// is held to 63 bytes and compared as far as a NUL in it.
bool ReadTag(MapScanner& scan, const char* tag) {
    std::string word;
    return scan.Word(63, &word) && std::strcmp(word.c_str(), tag) == 0;
}

// Reads "KEY = value".
bool ReadKeyedValue(MapScanner& scan, std::string_view key, int* value) {
    return scan.Key(key) && scan.Number(value);
}

// Reads count cell values; false at the first one that is missing or not a number.
bool ReadCells(MapScanner& scan, int count, std::vector<int>* cells) {
    cells->reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (!scan.Number(&value)) {
            return false;
        }
        cells->push_back(value);
    }
    return true;
}

// Reads X or Y; tooLarge is set when it is over kMaxMapSide.
bool ReadSize(MapScanner& scan, std::string_view key, int* size, bool* tooLarge) {
    int value = 0;
    if (!ReadKeyedValue(scan, key, &value) || value < 0) {
        return false;
    }
    if (value > kMaxMapSide) {
        *tooLarge = true;
        return false;
    }
    *size = value;
    return true;
}

// Reads the build section after its tag: the count and then each piece in full.
bool ReadBuildPieces(MapScanner& scan, std::vector<BuildPiece>* pieces) {
    int count = 0;
    if (!ReadKeyedValue(scan, "NUM", &count)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        BuildPiece piece;
        if (!ReadKeyedValue(scan, "MAS", &piece.anchor) ||
            !ReadKeyedValue(scan, "TOP", &piece.top) || !ReadKeyedValue(scan, "LFT", &piece.left) ||
            !ReadKeyedValue(scan, "BTM", &piece.bottom) ||
            !ReadKeyedValue(scan, "RIT", &piece.right)) {
            return false;
        }
        pieces->push_back(piece);
    }
    return ReadTag(scan, "</BUILD>");
}

// Reads the map file in its fixed order and stops at the first part that does not fit;
// what was read before stays. Returns the opening tag of that part, or empty when the
// whole file fitted. The tileset name (at most 259 bytes) is left empty when it was not
// read; tooLarge is set when X or Y is over the limit of a side.
std::string ReadMapFile(MapScanner& scan, StageMap* stage, std::string* chip, bool* tooLarge) {
    static const char* const kLayerTags[3][2] = {
        {"<LAYER1>", "</LAYER1>"}, {"<LAYER2>", "</LAYER2>"}, {"<LAYER3>", "</LAYER3>"}};
    if (!ReadTag(scan, "<STATUS>") || !ReadSize(scan, "X", &stage->width, tooLarge) ||
        !ReadSize(scan, "Y", &stage->height, tooLarge) || !scan.Key("CHIP") ||
        !scan.Word(259, chip) || !ReadTag(scan, "</STATUS>")) {
        return "<STATUS>";
    }
    const int cells = stage->width * stage->height;
    for (int layer = 0; layer < 3; ++layer) {
        if (!ReadTag(scan, kLayerTags[layer][0]) ||
            !ReadCells(scan, cells, &stage->layers[layer]) ||
            !ReadTag(scan, kLayerTags[layer][1])) {
            return kLayerTags[layer][0];
        }
    }
    if (!ReadTag(scan, "<COLLISION>") || !ReadCells(scan, cells, &stage->collision) ||
        !ReadTag(scan, "</COLLISION>")) {
        return "<COLLISION>";
    }
    if (!ReadTag(scan, "<BUILD>") || !ReadBuildPieces(scan, &stage->buildPieces)) {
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
    stage->piecesByAnchor.clear();
    stage->doors.clear();
    stage->items.clear();
    stage->orders.clear();
    stage->effects.clear();
}

} // namespace

StageMap& EditStage() {
    return stageMap;
}

const StageMap& CurrentStage() {
    return stageMap;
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
    EmptyMapContents(&stageMap);
    stageMap.width = 0;
    stageMap.height = 0;
    stageMap.chip.clear();
    stageMap.unreadPart.clear();

    const int file = FileRead_open(StageMapPath(name).c_str());
    if (file == 0) {
        return false;
    }
    MapScanner scan(FileRead_rest(file));
    std::string chip;
    bool tooLarge = false;
    stageMap.unreadPart = ReadMapFile(scan, &stageMap, &chip, &tooLarge);
    if (tooLarge) {
        stageMap.width = 0;
        stageMap.height = 0;
        std::fprintf(stderr, "karunera: map/%s refused: over the limit of %d cells a side\n",
                     Cp932ToUtf8(name).c_str(), kMaxMapSide);
    }
    stageMap.chip = chip.c_str(); // as far as a NUL in the name
    FileRead_close(file);

    // Cells the file did not give are empty and free, so drawing and collision never
    // look past the arrays.
    const size_t cells = static_cast<size_t>(stageMap.width) * stageMap.height;
    for (auto& layer : stageMap.layers) {
        layer.resize(cells, -1);
    }
    stageMap.collision.resize(cells, 0);
    auto& order = stageMap.piecesByAnchor;
    order.resize(stageMap.buildPieces.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [](size_t a, size_t b) {
        return stageMap.buildPieces[a].anchor < stageMap.buildPieces[b].anchor;
    });

    ResetCamera(stageMap.width * kCellSize / 2, stageMap.height * kCellSize / 2);

    // A stage loaded over one that was never released gives its tileset back first.
    DeletePicture(&stageMap.tileset);
    stageMap.tilesetWidth = 0;
    stageMap.tilesetHeight = 0;
    if (!stageMap.chip.empty()) {
        const std::string tilesetPath = ContentPath(".\\graphic\\マップチップ\\") + stageMap.chip;
        stageMap.tileset = LoadGraph(tilesetPath.c_str());
        GetGraphSize(stageMap.tileset, &stageMap.tilesetWidth, &stageMap.tilesetHeight);
    }
    return true;
}

void SetupStage(const char* name) {
    // The actors of the previous act leave before the doors are placed, so every door
    // starts closed and none sounds for someone who is no longer there.
    stageMap.actors.clear();
    ++stageMap.actorsVersion;
    for (const DoorMap& map : DoorMaps()) {
        if (ContentPath(map.name) != name) {
            continue;
        }
        for (const auto& [column, row] : map.cells) {
            stageMap.doors.push_back({column, row, false});
        }
    }
    DeletePicture(&stageMap.balloonPicture);
    DeletePicture(&stageMap.itemPicture);
    stageMap.balloonPicture =
        LoadGraph(ContentPath(".\\graphic\\キャラチップ\\キャラバルーン.bmp").c_str());
    stageMap.itemPicture = LoadGraph(ContentPath(".\\graphic\\マップチップ\\map_item.bmp").c_str());
}

void ReleaseStage() {
    for (auto& [name, handle] : stageMap.chipCache) {
        DeleteGraph(handle);
    }
    stageMap.chipCache.clear();
    DeletePicture(&stageMap.tileset);
    DeletePicture(&stageMap.balloonPicture);
    DeletePicture(&stageMap.itemPicture);
    EmptyMapContents(&stageMap);
    stageMap.actors.clear();
    ++stageMap.actorsVersion;
}

bool IsCellBlocked(int column, int row) {
    if (column < 0 || row < 0 || column >= stageMap.width || row >= stageMap.height) {
        return true;
    }
    const size_t cell = static_cast<size_t>(column) + static_cast<size_t>(row) * stageMap.width;
    return cell < stageMap.collision.size() && stageMap.collision[cell] == 1;
}

void ResetStage() {
    stageMap = StageMap{};
}

// Map items: adding, removing, finding and drawing the pictures placed on cells.
#include "stage/map_items.h"

#include <algorithm>

#include "platform/platform.h"
#include "stage/stage_internal.h"

namespace {

// Pictures per row of the item picture.
constexpr int kItemsPerRow = 8;

// The ready-made groups: neighbouring pictures laid out on neighbouring cells, with the
// uids 90 to 95 so that a group can be removed piece by piece.
struct ItemSet {
    int code;
    MapItem items[6];
};

constexpr ItemSet kItemSets[] = {
    {kItemSetBoard1,
     {{32, 90, 11, 7, 0},
      {33, 91, 12, 7, 0},
      {34, 92, 13, 7, 0},
      {40, 93, 11, 8, 0},
      {41, 94, 12, 8, 0},
      {42, 95, 13, 8, 0}}},
    {kItemSetBoard2,
     {{48, 90, 11, 7, 0},
      {49, 91, 12, 7, 0},
      {50, 92, 13, 7, 0},
      {56, 93, 11, 8, 0},
      {57, 94, 12, 8, 0},
      {58, 95, 13, 8, 0}}},
    {kItemSetLowTable,
     {{38, 90, 6, 12, 0},
      {39, 91, 7, 12, 0},
      {46, 92, 6, 13, 0},
      {47, 93, 7, 13, 0},
      {54, 94, 6, 14, 0},
      {55, 95, 7, 14, 0}}},
};

// The largest vertical offset kept and the largest picture number drawn; beyond them an
// item could only be drawn off screen or outside the item picture.
constexpr int kMaxSlide = 1 << 20;
constexpr int kMaxItemIndex = 1 << 20;

template <typename Predicate> void RemoveItemsIf(Predicate predicate) {
    auto& items = EditStage().items;
    items.erase(std::remove_if(items.begin(), items.end(), predicate), items.end());
}

} // namespace

void AddItem(const MapItem& item) {
    MapItem kept = item;
    kept.x = ClampCell(item.x);
    kept.y = ClampCell(item.y);
    kept.slide = std::clamp(item.slide, -kMaxSlide, kMaxSlide);
    EditStage().items.push_back(kept);
}

void AddItemSet(int set) {
    for (const ItemSet& itemSet : kItemSets) {
        if (itemSet.code == set) {
            for (const MapItem& item : itemSet.items) {
                AddItem(item);
            }
        }
    }
}

void RemoveItemsByUid(int uid) {
    RemoveItemsIf([uid](const MapItem& item) { return item.uid == uid; });
}

void RemoveItemsOnCell(int column, int row) {
    RemoveItemsIf([=](const MapItem& item) { return item.x == column && item.y == row; });
}

void DrawItem(const MapItem& item) {
    if (item.index < 0 || item.index > kMaxItemIndex) {
        return;
    }
    const StageMap& stage = CurrentStage();
    DrawRectGraph(item.x * kCellSize - stage.cameraX + 400,
                  item.y * kCellSize + item.slide - stage.cameraY + 300,
                  item.index % kItemsPerRow * kCellSize, item.index / kItemsPerRow * kCellSize,
                  kCellSize, kCellSize, stage.itemPicture, TRUE, FALSE);
}

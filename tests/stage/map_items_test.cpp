// Map items: the ready-made groups, removal by uid and by cell, and drawing the first
// item of a cell.
#include "stage/map_items.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "stage/stage_map.h"
#include "stage_test_support.h"

namespace {

using stage_test::CallsOf;
using stage_test::HeadlessStage;

std::vector<int> Pictures() {
    std::vector<int> pictures;
    for (const MapItem& item : CurrentStage().items) {
        pictures.push_back(item.index);
    }
    return pictures;
}

TEST(StageMapItemTest, GroupsAndRemovals) {
    HeadlessStage content;
    content.Start({});
    const struct {
        const char* name;
        int set;
        int removeUid; // -1: remove by the cell below
        int column, row;
        std::vector<int> left;
    } cases[] = {
        {"uid 92 of the first board", kItemSetBoard1, 92, -1, -1, {32, 33, 40, 41, 42}},
        {"cell (12, 8) of the second board", kItemSetBoard2, -1, 12, 8, {48, 49, 50, 56, 58}},
        {"uid 95 of the low table", kItemSetLowTable, 95, -1, -1, {38, 39, 46, 47, 54}},
        {"an unknown group", 12, 90, -1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage_test::ResetStage();
        AddItemSet(c.set);
        if (c.removeUid != -1) {
            RemoveItemsByUid(c.removeUid);
        } else {
            RemoveItemsOnCell(c.column, c.row);
        }
        EXPECT_EQ(Pictures(), c.left);
    }

    // The first item in the list on a cell.
    const auto itemOn = [](int column, int row) {
        const std::vector<MapItem>& items = CurrentStage().items;
        return std::find_if(items.begin(), items.end(),
                            [=](const MapItem& item) { return item.x == column && item.y == row; });
    };
    stage_test::ResetStage();
    AddItemSet(kItemSetLowTable);
    EXPECT_EQ(itemOn(7, 14)->index, 55);
    AddItemSet(kItemSetLowTable);
    EXPECT_EQ(CurrentStage().items.size(), 12u);
    EXPECT_EQ(itemOn(7, 14) - CurrentStage().items.begin(), 5);
    RemoveItemsByUid(94);
    EXPECT_EQ(Pictures(), (std::vector<int>{38, 39, 46, 47, 55, 38, 39, 46, 47, 55}));
}

TEST(StageMapItemTest, AnItemIsDrawnAtItsPictureAndSlide) {
    HeadlessStage content;
    content.Start({"DrawRectGraph"});
    DrawItem({10, 1, 2, 3, 8});
    DrawItem({-4, 3, 4, 4, 0}); // no such picture: nothing drawn

    const auto draws = CallsOf(content.Finish(), "DrawRectGraph");
    ASSERT_EQ(draws.size(), 1u);
    // Camera at (0, 0); the picture 10 lies at (64, 32); the slide moves it 8 down.
    const auto& a = draws[0]["a"];
    EXPECT_EQ(a[0], 2 * 32 + 400);
    EXPECT_EQ(a[1], 3 * 32 + 8 + 300);
    EXPECT_EQ(a[2], 64);
    EXPECT_EQ(a[3], 32);
    EXPECT_EQ(a[4], 32);
    EXPECT_EQ(a[5], 32);
}

} // namespace

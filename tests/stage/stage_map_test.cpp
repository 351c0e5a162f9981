// Reading map files, the stage's lifetime, doors placed per map and cell collision.
#include "stage/stage_map.h"

#include <gtest/gtest.h>

#include "platform/numbers.h"
#include "stage/camera.h"
#include "stage_test_support.h"

namespace {

using stage_test::Cp932;
using stage_test::HeadlessStage;
using stage_test::MapSpec;
using stage_test::MapText;

// A 3 x 2 map whose cell values tell layer and cell apart: layer L, cell i holds
// L * 100 + i.
MapSpec NumberedMap() {
    MapSpec map;
    map.width = 3;
    map.height = 2;
    for (int layer = 0; layer < 3; ++layer) {
        for (int cell = 0; cell < 6; ++cell) {
            // The loop index starts at 0 but the values start at 100, so layers[0] holds 100 to
            // 105, layers[1] 200 to 205 and layers[2] 300 to 305. The malformed-map cases search
            // the map text for single values such as 203, so each value must stay unique across
            // the layers.
            map.layers[layer].push_back((layer + 1) * 100 + cell);
        }
    }
    // Row 0 is 0 1 0 and row 1 is 2 1 0. The collision cases further down are written against
    // exactly these values.
    map.layers[3] = {0, 1, 0, 2, 1, 0};
    // The fields are anchor, top, left, bottom, right. Both pieces share anchor 4, column 1 of row
    // 1, so only their order and tile ranges tell them apart. Only the second has bottom 1 with
    // right 1, which one malformed case uses to find it in the text.
    map.pieces = {{4, 1, 2, 1, 2}, {4, 0, 0, 1, 1}};
    return map;
}

// Rebuilds the values NumberedMap gives to tile layer 0, 1 or 2. It must not be asked for index 3:
// that is the collision layer, which does not follow the numbering.
std::vector<int> Layer(int layer, int count) {
    std::vector<int> values;
    for (int cell = 0; cell < count; ++cell) {
        values.push_back((layer + 1) * 100 + cell);
    }
    return values;
}

TEST(StageMapTest, ReadsEveryLayerRowByRowAndCentresTheCamera) {
    HeadlessStage content;
    content.Write("map/numbered.txt", MapText(NumberedMap()));
    content.WriteBmp("graphic/マップチップ/tiles.bmp", 256, 64, 0x336699);
    content.Start({});

    ASSERT_TRUE(LoadStageMap("numbered.txt"));
    const StageMap& stage = CurrentStage();
    ASSERT_EQ(stage.width, 3);
    ASSERT_EQ(stage.height, 2);
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(stage.layers[layer], Layer(layer, 6)) << "layer " << layer + 1;
    }
    // Value number 4 is column 1 of row 1.
    EXPECT_EQ(stage.layers[0][1 + 1 * 3], 104);
    EXPECT_EQ(stage.collision, (std::vector<int>{0, 1, 0, 2, 1, 0}));
    ASSERT_EQ(stage.buildPieces.size(), 2u);
    EXPECT_EQ(stage.buildPieces[0].anchor, 4);
    EXPECT_EQ(stage.buildPieces[0].top, 1);
    EXPECT_EQ(stage.buildPieces[0].left, 2);
    EXPECT_EQ(stage.buildPieces[1].bottom, 1);
    EXPECT_EQ(stage.buildPieces[1].right, 1);
    EXPECT_NE(stage.tileset, -1);
    EXPECT_EQ(stage.tilesetWidth, 256);
    EXPECT_EQ(stage.tilesetHeight, 64);
    // The centre is half the map's size in pixels, with cells of 32: 3 * 32 / 2 = 48 across and 2
    // * 32 / 2 = 32 down. The camera's target must match as well, or the view would start to drift
    // away from the centre.
    EXPECT_EQ(stage.cameraX, 48);
    EXPECT_EQ(stage.cameraY, 32);
    EXPECT_EQ(CurrentCamera().targetX, 48);
    EXPECT_EQ(CurrentCamera().targetY, 32);
    EXPECT_FALSE(CurrentCamera().follow);
    EXPECT_EQ(CurrentCamera().followUid, -1);
}

// A broken map keeps what was read before the first thing that does not fit; every cell
// the file did not give is empty and free.
TEST(StageMapTest, MalformedMapsKeepWhatWasReadAndFillTheRest) {
    const std::string full = MapText(NumberedMap());
    // Keeps the text before the first match. If the marker is not in the text, find returns npos
    // and the whole map comes back uncut, so a change to the format of MapText has to be carried
    // over to these markers.
    auto cut = [&](const std::string& from) { return full.substr(0, full.find(from)); };
    // Changes only the first match. Unlike cut, it throws std::out_of_range when the text to
    // replace is not found.
    auto replace = [&](const std::string& what, const std::string& with) {
        std::string text = full;
        text.replace(text.find(what), what.size(), with);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        int width, height;
        // Collision counts as the fourth layer, so 4 means that the break comes after all cell
        // data.
        size_t layersRead;   // complete layers before the break
        size_t partialCells; // cells of the next layer read before the break
        size_t pieces;
    };
    // Cutting at 203 leaves 200, 201 and 202 of layer 2, hence one full layer and three cells. A
    // bad width stops the reading before the height, while a negative height comes after a good
    // width and leaves 3 x 0. The huge width is different: it empties both sides although the
    // height that follows is valid. The garbage text is given an explicit length because it begins
    // with a NUL, which would otherwise make it an empty string.
    const std::vector<Case> cases = {
        {"ends inside layer 2", cut("203\r\n"), 3, 2, 1, 3, 0},
        {"word inside layer 3", replace("302\r\n", "x\r\n"), 3, 2, 2, 2, 0},
        {"collision tag missing", replace("<COLLISION>", "<COLLIDE>"), 3, 2, 3, 0, 0},
        {"second piece cut short", cut("BTM\t= 1\r\nRIT\t= 1"), 3, 2, 4, 0, 1},
        {"no build section", cut("<BUILD>"), 3, 2, 4, 0, 0},
        {"width not a number", replace("X\t= 3", "X\t= three"), 0, 0, 0, 0, 0},
        {"negative height", replace("Y\t= 2", "Y\t= -2"), 3, 0, 0, 0, 0},
        {"huge width", replace("X\t= 3", "X\t= 2000000000"), 0, 0, 0, 0, 0},
        {"empty file", "", 0, 0, 0, 0, 0},
        {"binary garbage", std::string("\x00\xff<STATUS\x81", 9), 0, 0, 0, 0, 0},
    };
    HeadlessStage content;
    for (size_t i = 0; i < cases.size(); ++i) {
        content.Write("map/case" + std::to_string(i) + ".txt", cases[i].text);
    }
    content.Start({});
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A broken map still counts as loaded. The result is false for a file that is missing, as
        // a later test checks, so callers cannot use it to tell whether the map was read in full.
        ASSERT_TRUE(LoadStageMap(("case" + std::to_string(i) + ".txt").c_str()));
        const StageMap& stage = CurrentStage();
        EXPECT_EQ(stage.width, c.width);
        EXPECT_EQ(stage.height, c.height);
        const size_t cells = static_cast<size_t>(c.width) * c.height;
        for (size_t layer = 0; layer < 4; ++layer) {
            // Starts from what an unread cell must hold, -1 in the tile layers and 0 in collision,
            // then copies the part that was read over the front.
            std::vector<int> expected(cells, layer == 3 ? 0 : -1);
            const std::vector<int> read =
                layer == 3 ? std::vector<int>{0, 1, 0, 2, 1, 0} : Layer(layer, 6);
            // Layers before the break are given in full, the one at the break in part, later ones
            // not at all. With layersRead 1 and partialCells 3, layer 0 gets 6 cells, layer 1 gets
            // 3 and the others none. When the map has no cells this comes to 0, so the copy never
            // runs past the empty vector.
            const size_t given =
                layer < c.layersRead ? cells : (layer == c.layersRead ? c.partialCells : 0);
            std::copy(read.begin(), read.begin() + given, expected.begin());
            EXPECT_EQ(layer == 3 ? stage.collision : stage.layers[layer], expected)
                << "layer " << layer;
        }
        EXPECT_EQ(stage.buildPieces.size(), c.pieces);
    }
}

// A map is at most 1024 cells on a side: one at the limit loads, one past it is refused
// with one line, leaving an empty stage.
TEST(StageMapTest, AMapPastTheLimitOfASideIsRefusedWithOneLine) {
    struct Case {
        int width, height;
        bool loads;
    };
    // Each side is tried at 1024 and at 1025 with the other side at 1, so a limit on the number of
    // cells alone would not pass.
    const Case cases[] = {{1024, 1, true}, {1, 1024, true}, {1025, 1, false}, {1, 1025, false}};
    HeadlessStage content;
    for (size_t i = 0; i < std::size(cases); ++i) {
        MapSpec map;
        map.width = cases[i].width;
        map.height = cases[i].height;
        content.Write("map/side" + std::to_string(i) + ".txt", MapText(map));
    }
    content.Start({});
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The capture spans just the load, so the text compared below is what LoadStageMap itself
        // wrote. A map within the limit must write nothing at all.
        testing::internal::CaptureStderr();
        // A refused map also returns true; the refusal shows in the empty stage and the line on
        // stderr.
        ASSERT_TRUE(LoadStageMap(("side" + std::to_string(i) + ".txt").c_str()));
        const std::string said = testing::internal::GetCapturedStderr();
        const StageMap& stage = CurrentStage();
        EXPECT_EQ(stage.width, c.loads ? c.width : 0);
        EXPECT_EQ(stage.height, c.loads ? c.height : 0);
        EXPECT_EQ(stage.layers[0].size(), c.loads ? size_t(c.width) * c.height : 0u);
        EXPECT_EQ(said, c.loads ? ""
                                : "karunera: map/side" + std::to_string(i) +
                                      ".txt refused: over the limit of 1024 cells a side\n");
    }
}

// Values and words are scanned, not read by lines: any white space separates them, a
// number ends at its first other character, and what follows a break is not read.
TEST(StageMapTest, ScanRulesHoldForEveryWayAValueOrTagIsWritten) {
    // A 3 x 1 map: the status, the first layer's text, and the rest in full.
    const auto map = [](const std::string& status, const std::string& layer1) {
        // Nothing is put between the opening tag and the layer's text, so each case decides what
        // follows the tag, even when that is no white space at all. The later sections are always
        // well formed, which lets a case show whether reading went on past layer 1.
        return status + "<LAYER1>" + layer1 +
               "</LAYER1>\r\n<LAYER2>\r\n1\r\n2\r\n3\r\n</LAYER2>\r\n" +
               "<LAYER3>\r\n1 2 3\r\n</LAYER3>\r\n<COLLISION>\r\n0 1 0\r\n</COLLISION>\r\n" +
               "<BUILD>\r\nNUM\t= 0\r\n</BUILD>\r\n";
    };
    const std::string status = "<STATUS>\r\nX\t= 3\r\nY\t= 1\r\nCHIP\t= t.bmp\r\n</STATUS>\r\n";
    // Of the 300 characters 259 are kept. The other 41 then stand where the closing status tag is
    // expected, which is why that case stops in the status with its width and height already read.
    const std::string longChip(300, 'c');
    struct Case {
        const char* name;
        std::string text;
        int width, height;
        std::string chip;
        // The opening tag of the section in which reading stopped, or empty when the whole map was
        // read.
        std::string unreadPart;
        std::vector<int> layer1;
    };
    // In "2x" the 2 is kept and the x stops the layer, giving 1, 2, -1; "0x10" gives 0 and stops
    // at once. A value glued to the tag makes one longer word that no longer matches the tag, so
    // no cell is read. The NUL case does match, because the word ends at the NUL; its length of 14
    // is spelled out so that the string keeps the NUL and what follows. The fraction gives width 3
    // and stops before the height, which leaves no cells.
    const std::vector<Case> cases = {
        {"signs, zeros and spaces",
         map(status, "\r\n+1 002\t-0\r\n"),
         3,
         1,
         "t.bmp",
         "",
         {1, 2, 0}},
        {"LF, blank lines, tabs, vertical tabs and form feeds",
         map(" \n<STATUS>\n\nX=3\v\fY \t =\t1\nCHIP =t.bmp </STATUS>\n", "\n\n1\n2\n3\n"),
         3,
         1,
         "t.bmp",
         "",
         {1, 2, 3}},
        {"numbers beyond any map saturate",
         map(status, "\r\n99999999999999999999 -99999999999999999999 1000001\r\n"),
         3,
         1,
         "t.bmp",
         "",
         {kMaxReadNumber, -kMaxReadNumber, kMaxReadNumber}},
        {"a number glued to a word",
         map(status, "\r\n1 2x 3\r\n"),
         3,
         1,
         "t.bmp",
         "<LAYER1>",
         {1, 2, -1}},
        {"hexadecimal is decimal up to the x",
         map(status, "\r\n0x10 2 3\r\n"),
         3,
         1,
         "t.bmp",
         "<LAYER1>",
         {0, -1, -1}},
        {"a sign alone", map(status, "\r\n1 - 2\r\n"), 3, 1, "t.bmp", "<LAYER1>", {1, -1, -1}},
        {"a tag glued to its first value",
         map(status, "1\r\n2\r\n3\r\n"),
         3,
         1,
         "t.bmp",
         "<LAYER1>",
         {-1, -1, -1}},
        {"a NUL ends a tag's word",
         map(status, std::string("\0junk\r\n1 2 3\r\n", 14)),
         3,
         1,
         "t.bmp",
         "",
         {1, 2, 3}},
        {"a chip name longer than its buffer is cut and breaks the status",
         map("<STATUS>\r\nX\t= 3\r\nY\t= 1\r\nCHIP\t= " + longChip + "\r\n</STATUS>\r\n",
             "\r\n1 2 3\r\n"),
         3,
         1,
         longChip.substr(0, 259),
         "<STATUS>",
         {-1, -1, -1}},
        {"a key in lower case", map("<STATUS>\r\nx\t= 3\r\n", ""), 0, 0, "", "<STATUS>", {}},
        {"a fraction", map("<STATUS>\r\nX\t= 3.5\r\nY\t= 1\r\n", ""), 3, 0, "", "<STATUS>", {}},
    };
    HeadlessStage content;
    for (size_t i = 0; i < cases.size(); ++i) {
        content.Write("map/scan" + std::to_string(i) + ".txt", cases[i].text);
    }
    content.Start({});
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadStageMap(("scan" + std::to_string(i) + ".txt").c_str()));
        const StageMap& stage = CurrentStage();
        EXPECT_EQ(stage.width, c.width);
        EXPECT_EQ(stage.height, c.height);
        EXPECT_EQ(stage.chip, c.chip);
        EXPECT_EQ(stage.unreadPart, c.unreadPart);
        EXPECT_EQ(stage.layers[0], c.layer1);
        // Only a map read to its end has these values. They also show that cells written on one
        // line with spaces read the same as cells on lines of their own.
        if (c.unreadPart.empty()) {
            EXPECT_EQ(stage.layers[2], (std::vector<int>{1, 2, 3}));
            EXPECT_EQ(stage.collision, (std::vector<int>{0, 1, 0}));
        }
    }
}

// A good map and an item are put in place first, so the empty stage checked afterwards has to come
// from the failed load clearing them.
TEST(StageMapTest, MissingFileLeavesAnEmptyStageThatBlocksEverything) {
    HeadlessStage content;
    content.Write("map/small.txt", MapText(NumberedMap()));
    content.Start({});
    ASSERT_TRUE(LoadStageMap("small.txt"));
    AddItem({1, 2, 0, 0, 0});

    EXPECT_FALSE(LoadStageMap("missing.txt"));
    const StageMap& stage = CurrentStage();
    EXPECT_EQ(stage.width, 0);
    EXPECT_EQ(stage.height, 0);
    EXPECT_TRUE(stage.layers[0].empty());
    EXPECT_TRUE(stage.items.empty());
    // With a size of 0 x 0 even the first cell lies outside the map, so nothing can be walked on.
    EXPECT_TRUE(IsCellBlocked(0, 0));
}

// Only the value 1 blocks: cell (0, 1) holds 2 and stays free. Column 3 of row 0 shows why columns
// need their own check, since 3 + 0 * 3 is the index of cell (0, 1), which is free, and a test of
// the index alone would let it through.
TEST(StageMapTest, CellsOutsideTheMapAndCollisionOneAreBlocked) {
    HeadlessStage content;
    content.Write("map/small.txt", MapText(NumberedMap()));
    content.Start({});
    ASSERT_TRUE(LoadStageMap("small.txt"));
    // Collision of the 3 x 2 map: row 0 is 0 1 0, row 1 is 2 1 0.
    const struct {
        int column, row;
        bool blocked;
    } cases[] = {
        {-1, 0, true}, {3, 0, true},  {0, -1, true}, {0, 2, true},  {1, 0, true},
        {1, 1, true},  {0, 0, false}, {0, 1, false}, {2, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCellBlocked(c.column, c.row), c.blocked) << c.column << ", " << c.row;
    }
}

TEST(StageMapTest, SetupPlacesTheDoorsOfItsMapAndRemovesTheActors) {
    HeadlessStage content;
    content.Start({});
    // Doors go by the whole file name, case included: a name that goes on after the same beginning
    // gets none, nor does one ending in .TXT. These two come after maps with three doors, so doors
    // left over from the previous setup would show.
    const struct {
        const char* map;
        std::vector<std::pair<int, int>> doors;
    } cases[] = {
        {"学生部屋.txt", {{1, 6}}},
        {"教授部屋.txt", {{8, 6}}},
        {"研究室（ボードを前に／席替え）.txt", {{7, 5}, {17, 5}, {15, 20}}},
        {"研究室（８人椅子）.txt", {{7, 5}, {17, 5}, {15, 20}}},
        {"研究室（８人椅子大惨事）.txt", {}},
        {"学生部屋.TXT", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        // The result is ignored because no map files are written here; doors and actors are set up
        // without one. The name is converted to CP932, the encoding in which the stage compares
        // it.
        LoadStageMap(Cp932(c.map).c_str());
        // The actor appears after the load and before the setup, so it must be SetupStage that
        // removes it.
        AppearActor(1, kControlScript, 32, 48, "a", 1, 6, kFaceDown);
        SetupStage(Cp932(c.map).c_str());
        const StageMap& stage = CurrentStage();
        EXPECT_TRUE(stage.actors.empty());
        ASSERT_EQ(stage.doors.size(), c.doors.size());
        for (size_t i = 0; i < c.doors.size(); ++i) {
            EXPECT_EQ(stage.doors[i].x, c.doors[i].first);
            EXPECT_EQ(stage.doors[i].y, c.doors[i].second);
            EXPECT_FALSE(stage.doors[i].open);
        }
    }
}

// Fills the stage with a tileset, an actor, a waiting order and an effect before releasing it, so
// that the checks for emptiness mean something. The trace then shows what became of each picture.
TEST(StageMapTest, ReleaseDeletesEveryPictureAndEmptiesTheStage) {
    HeadlessStage content;
    content.Write("map/small.txt", MapText(NumberedMap()));
    content.WriteBmp("graphic/マップチップ/tiles.bmp", 64, 64, 0x112233);
    content.WriteBmp("graphic/マップチップ/map_item.bmp", 256, 256, 0x445566);
    content.WriteBmp("graphic/キャラチップ/キャラバルーン.bmp", 32, 96, 0x778899);
    content.WriteBmp("graphic/キャラチップ/hero.bmp", 128, 192, 0xaabbcc);
    content.Start({"LoadGraph", "DeleteGraph"});
    ASSERT_TRUE(LoadStageMap("small.txt"));
    SetupStage("small.txt");
    AppearActor(1, kControlScript, 32, 48, "hero", 0, 0, kFaceDown);
    DrawActorBody(CurrentStage().actors[0]);
    // No ProcessActorOrders call follows, so the order is still waiting when the stage is
    // released.
    EnqueueOrder({ActorOrderKind::Hop, 1});
    StartScreenEffect(kEffectBlackout);
    ReleaseStage();
    const StageMap& stage = CurrentStage();
    EXPECT_TRUE(stage.actors.empty());
    EXPECT_TRUE(stage.orders.empty());
    EXPECT_TRUE(stage.effects.empty());
    EXPECT_TRUE(stage.chipCache.empty());
    EXPECT_TRUE(stage.layers[2].empty());
    EXPECT_EQ(stage.tileset, -1);

    const auto trace = content.Finish();
    std::vector<int> loaded;
    for (const auto& call : stage_test::CallsOf(trace, "LoadGraph")) {
        loaded.push_back(call["r"]);
    }
    std::vector<int> deleted;
    for (const auto& call : stage_test::CallsOf(trace, "DeleteGraph")) {
        deleted.push_back(call["a"][0]);
    }
    // One handle for each of the four bitmaps written above. Without this check the loop below
    // would pass on an empty list.
    ASSERT_EQ(loaded.size(), 4u);
    for (int handle : loaded) {
        EXPECT_NE(handle, -1);
        // Exactly one deletion per handle: 0 would be a leaked picture and 2 a handle deleted
        // twice.
        EXPECT_EQ(std::count(deleted.begin(), deleted.end(), handle), 1) << handle;
    }
}

} // namespace

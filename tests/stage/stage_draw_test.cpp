// Drawing the stage: tiles, the row-by-row order of build pieces, actors and items, the
// overhead layer, balloons, lighting and the window clip, checked on the headless trace.
#include "stage/stage_draw.h"

#include <map>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "stage/camera.h"
#include "stage/stage_map.h"
#include "stage_test_support.h"

namespace {

using nlohmann::json;
using stage_test::CallsOf;
using stage_test::HeadlessStage;
using stage_test::MapSpec;
using stage_test::MapText;

// The file name (without folder and extension) of every picture handle loaded.
std::map<int, std::string> PictureNames(const std::vector<json>& trace) {
    std::map<int, std::string> names;
    for (const json& call : CallsOf(trace, "LoadGraph")) {
        std::string path = call["a"][0];
        path = path.substr(path.rfind('/') + 1);
        names[call["r"]] = path.substr(0, path.rfind('.'));
    }
    return names;
}

// The picture each DrawRectGraph call drew from, in order.
std::vector<std::string> RectSources(const std::vector<json>& trace) {
    const auto names = PictureNames(trace);
    std::vector<std::string> sources;
    for (const json& call : CallsOf(trace, "DrawRectGraph")) {
        const auto found = names.find(call["a"][6]);
        sources.push_back(found == names.end() ? "?" : found->second);
    }
    return sources;
}

void SetCamera(int x, int y) {
    MoveCameraTo(x, y, 0);
    UpdateCamera();
}

TEST(StageDrawTest, TilesComeFromTheirPlaceInTheTilesetAndEmptyCellsDrawNothing) {
    HeadlessStage content;
    MapSpec map;
    map.width = 4;
    map.height = 1;
    map.layers[0] = {0, 10, -1, -7};
    content.Write("map/tiles.txt", MapText(map));
    content.WriteBmp("graphic/マップチップ/tiles.bmp", 256, 64, 0x336699);
    content.Start({"LoadGraph", "DrawRectGraph"});
    ASSERT_TRUE(LoadStageMap("tiles.txt"));
    DrawStage(kLightingDaylight, -1, -1);

    const auto draws = CallsOf(content.Finish(), "DrawRectGraph");
    ASSERT_EQ(draws.size(), 2u);
    // Camera at (64, 16): the map's corner lies at (336, 284); 8 tiles per tileset row.
    const json& first = draws[0]["a"];
    EXPECT_EQ(first[0], 336);
    EXPECT_EQ(first[1], 284);
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(first[3], 0);
    EXPECT_EQ(first[4], 32);
    EXPECT_EQ(first[5], 32);
    EXPECT_EQ(draws[1]["a"][0], 368);
    EXPECT_EQ(draws[1]["a"][2], 64);
    EXPECT_EQ(draws[1]["a"][3], 32);
}

// Numbers far outside any tileset draw nothing rather than overflow.
TEST(StageDrawTest, CellsAndPiecesFarOutsideTheTilesetDrawNothing) {
    HeadlessStage content;
    MapSpec map;
    map.width = 2;
    map.height = 1;
    map.layers[0] = {2000000000, 1};
    map.pieces = {{0, 0, 0, 2000000000, 0}, {0, -5, 0, 0, 0}, {0, 0, 7, 0, 3}, {1, 0, 1, 0, 1}};
    content.Write("map/broken.txt", MapText(map));
    content.WriteBmp("graphic/マップチップ/tiles.bmp", 64, 64, 0x336699);
    content.Start({"DrawRectGraph"});
    ASSERT_TRUE(LoadStageMap("broken.txt"));
    DrawStage(kLightingDaylight, -1, -1);

    const auto draws = CallsOf(content.Finish(), "DrawRectGraph");
    ASSERT_EQ(draws.size(), 2u); // the tile of cell 1 and the piece anchored on it
    EXPECT_EQ(draws[0]["a"][2], 32);
    EXPECT_EQ(draws[1]["a"][2], 32);
}

// A tile is drawn when its top-left corner lies on the screen, edges included.
TEST(StageDrawTest, OnlyTilesWithTheirCornerOnTheScreenAreDrawn) {
    HeadlessStage content;
    MapSpec map;
    map.width = 26;
    map.height = 1;
    map.layers[0].assign(26, 0);
    content.Write("map/row.txt", MapText(map));
    content.WriteBmp("graphic/マップチップ/tiles.bmp", 64, 64, 0x336699);
    content.Start({"DrawRectGraph"});
    ASSERT_TRUE(LoadStageMap("row.txt"));
    SetCamera(401, 16); // column 0 at x = -1, column 25 at 799
    DrawStage(kLightingDaylight, -1, -1);
    SetCamera(400, 16); // column 0 at x = 0, column 25 at 800
    DrawStage(kLightingDaylight, -1, -1);

    const auto draws = CallsOf(content.Finish(), "DrawRectGraph");
    ASSERT_EQ(draws.size(), 25u + 26u);
    EXPECT_EQ(draws[0]["a"][0], 31);
    EXPECT_EQ(draws[24]["a"][0], 799);
    EXPECT_EQ(draws[25]["a"][0], 0);
    EXPECT_EQ(draws[50]["a"][0], 800);
}

// The same for rows: the top edge and the bottom edge of the screen both count.
TEST(StageDrawTest, OnlyTileRowsWithTheirCornerOnTheScreenAreDrawn) {
    HeadlessStage content;
    MapSpec map;
    map.width = 1;
    map.height = 20;
    map.layers[0].assign(20, 0);
    content.Write("map/column.txt", MapText(map));
    content.WriteBmp("graphic/マップチップ/tiles.bmp", 64, 64, 0x336699);
    content.Start({"DrawRectGraph"});
    ASSERT_TRUE(LoadStageMap("column.txt"));
    SetCamera(16, 300); // row 0 at y = 0, row 18 at 576
    DrawStage(kLightingDaylight, -1, -1);
    SetCamera(16, 308); // row 0 at y = -8, row 19 at 600
    DrawStage(kLightingDaylight, -1, -1);

    const auto draws = CallsOf(content.Finish(), "DrawRectGraph");
    ASSERT_EQ(draws.size(), 19u + 19u);
    EXPECT_EQ(draws[0]["a"][1], 0);
    EXPECT_EQ(draws[18]["a"][1], 576);
    EXPECT_EQ(draws[19]["a"][1], 24);
    EXPECT_EQ(draws[37]["a"][1], 600);
}

// Pieces are drawn in every row, when their anchor's left edge lies within 432 pixels of
// the camera, edges included: by row, then by column, then in the map's order.
TEST(StageDrawTest, PiecesNearTheCameraAreDrawnByRowColumnAndMapOrder) {
    HeadlessStage content;
    MapSpec map;
    map.width = 40;
    map.height = 3;
    map.pieces = {{30 + 40, 0, 0, 0, 0}, {2 + 40, 0, 1, 0, 1}, {29, 0, 2, 0, 2},
                  {1 + 80, 0, 3, 0, 3},  {2 + 40, 0, 4, 0, 4}, {10 + 80, 0, 5, 0, 5}};
    content.Write("map/pieces.txt", MapText(map));
    content.Start({"DrawRectGraph"});
    ASSERT_TRUE(LoadStageMap("pieces.txt"));
    SetCamera(496, 4000); // columns 2 to 29 within reach; the rows far above the screen
    DrawStage(kLightingDaylight, -1, -1);

    std::vector<std::pair<int, int>> drawn; // x and the piece's tile column
    for (const json& call : CallsOf(content.Finish(), "DrawRectGraph")) {
        drawn.emplace_back(call["a"][0], int(call["a"][2]) / 32);
    }
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{832, 2}, {-32, 1}, {-32, 4}, {224, 5}}));
}

// Rows are drawn from the top: in each row the build pieces, then the actors, then the
// items; an actor stepping between two rows belongs to the lower one; the overhead layer
// and the balloons come after all rows.
TEST(StageDrawTest, PiecesActorsAndItemsAreDrawnRowByRow) {
    HeadlessStage content;
    MapSpec map;
    map.width = 4;
    map.height = 8;
    map.layers[0].assign(32, -1);
    map.layers[0][0] = 1;
    map.layers[2].assign(32, -1);
    map.layers[2][31] = 2;
    map.pieces = {{1 + 5 * 4, 0, 2, 1, 2}}; // two tiles high, anchored on (1, 5)
    content.Write("map/rows.txt", MapText(map));
    content.WriteBmp("graphic/マップチップ/tiles.bmp", 256, 256, 0x336699);
    content.WriteBmp("graphic/マップチップ/map_item.bmp", 256, 256, 0x445566);
    content.WriteBmp("graphic/キャラチップ/キャラバルーン.bmp", 32, 96, 0x778899);
    for (const char* name : {"above", "onrow", "goingup", "goingdown"}) {
        content.WriteBmp(std::string("graphic/キャラチップ/") + name + ".bmp", 128, 192, 0xaabbcc);
    }
    content.Start({"LoadGraph", "DrawRectGraph"});
    ASSERT_TRUE(LoadStageMap("rows.txt"));
    SetupStage("rows.txt");
    AppearActor(1, kControlScript, 32, 48, "above", 2, 4, kFaceDown);
    AppearActor(2, kControlScript, 32, 48, "onrow", 2, 5, kFaceDown);
    AppearActor(3, kControlScript, 32, 48, "goingup", 3, 6, kFaceDown);
    AppearActor(4, kControlScript, 32, 48, "goingdown", 0, 5, kFaceDown);
    EnqueueOrder({ActorOrderKind::Walk, 3, 0, -1, 2});
    EnqueueOrder({ActorOrderKind::Walk, 4, 0, 1, 2});
    ProcessActorOrders();
    AddItem({3, 7, 1, 5, 0});
    SetBalloon(2, -1, kBalloonSurprise);
    DrawStage(kLightingDaylight, -1, -1);

    const auto trace = content.Finish();
    EXPECT_EQ(RectSources(trace),
              (std::vector<std::string>{"tiles", "above", "tiles", "onrow", "map_item", "goingdown",
                                        "goingup", "tiles", "キャラバルーン"}));
    // Camera at (64, 128): the piece's left edge is on its anchor column and its bottom
    // edge on the anchor row's bottom edge.
    const auto piece = CallsOf(trace, "DrawRectGraph")[2]["a"];
    EXPECT_EQ(piece[0], 1 * 32 - 64 + 400);
    EXPECT_EQ(piece[1], 5 * 32 - 128 + 332 - 64);
    EXPECT_EQ(piece[2], 64);
    EXPECT_EQ(piece[3], 0);
    EXPECT_EQ(piece[4], 32);
    EXPECT_EQ(piece[5], 64);
}

// Of two actors on one cell the later in the list is drawn, of two items the earlier;
// whatever stands off the map is not drawn.
TEST(StageDrawTest, OneActorAndOneItemAreDrawnOnACell) {
    HeadlessStage content;
    MapSpec map;
    map.width = 4;
    map.height = 4;
    content.Write("map/room.txt", MapText(map));
    content.WriteBmp("graphic/キャラチップ/キャラバルーン.bmp", 32, 96, 0x778899);
    content.WriteBmp("graphic/マップチップ/map_item.bmp", 256, 256, 0x445566);
    content.WriteBmp("graphic/キャラチップ/first.bmp", 128, 192, 0xaabbcc);
    content.WriteBmp("graphic/キャラチップ/second.bmp", 128, 192, 0xccbbaa);
    content.Start({"LoadGraph", "DrawRectGraph"});
    ASSERT_TRUE(LoadStageMap("room.txt"));
    SetupStage("room.txt");
    AppearActor(1, kControlScript, 32, 48, "first", 2, 2, kFaceDown);
    AppearActor(2, kControlScript, 32, 48, "second", 2, 2, kFaceDown);
    AppearActor(3, kControlScript, 32, 48, "first", 4, 1, kFaceDown);
    AddItem({3, 1, 1, 3, 0});
    AddItem({5, 2, 1, 3, 0});
    AddItem({6, 3, -1, 3, 0});
    SetBalloon(-1, -1, kBalloonQuestion);
    DrawStage(kLightingDaylight, -1, -1);

    const auto trace = content.Finish();
    EXPECT_EQ(RectSources(trace),
              (std::vector<std::string>{"second", "map_item", "キャラバルーン"}));
    EXPECT_EQ(CallsOf(trace, "DrawRectGraph")[1]["a"][2], 3 * 32); // the earlier item
}

// The map takes the warm tint of the evening lightings, the overlay its own tint, and the
// screen-effect boxes full brightness; unknown lightings are drawn as daylight.
TEST(StageDrawTest, LightingTintsTheMapAndChoosesTheOverlay) {
    const struct {
        int lighting;
        int mapTint;     // first SetDrawBright
        int overlayTint; // brightness of the overlay
        const char* overlay;
    } cases[] = {
        {0, 0xffffff, 0xffffff, "shade"},    {1, 0xffffff, 0xffffff, "daylight"},
        {2, 0xfae1c8, 0xffe1c0, "daylight"}, {3, 0xfae1c8, 0xff8040, "daylight"},
        {7, 0xffffff, 0xffffff, "daylight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lighting);
        HeadlessStage content;
        MapSpec map;
        map.width = 2;
        map.height = 2;
        content.Write("map/room.txt", MapText(map));
        content.WriteBmp("shade.bmp", 8, 8, 0x000000);
        content.WriteBmp("daylight.bmp", 8, 8, 0xffffff);
        content.Start({"LoadGraph", "SetDrawBright", "SetDrawArea", "DrawGraph", "DrawBox"});
        const int shade = LoadGraph("shade.bmp");
        const int daylight = LoadGraph("daylight.bmp");
        ASSERT_TRUE(LoadStageMap("room.txt"));
        StartScreenEffect(kEffectBlackout);
        DrawStage(c.lighting, shade, daylight);

        const auto trace = content.Finish();
        const auto names = PictureNames(trace);
        std::vector<std::string> calls;
        int bright = -1;
        bool overlayDrawn = false;
        for (const json& call : trace) {
            const auto& a = call["a"];
            if (call["op"] == "SetDrawBright") {
                if (bright == -1) {
                    EXPECT_EQ((int(a[0]) << 16) | (int(a[1]) << 8) | int(a[2]), c.mapTint);
                }
                bright = (int(a[0]) << 16) | (int(a[1]) << 8) | int(a[2]);
            } else if (call["op"] == "DrawGraph") {
                EXPECT_EQ(bright, c.overlayTint);
                calls.push_back(names.at(a[2]));
                overlayDrawn = true;
            } else if (call["op"] == "DrawBox") {
                EXPECT_EQ(bright, overlayDrawn ? 0xffffff : c.mapTint);
                calls.push_back("box " + std::to_string(int(a[4])));
            } else if (call["op"] == "SetDrawArea") {
                calls.push_back("area " + a.dump());
            }
        }
        // The 2 x 2 map, centred on the screen, is all the overlay lights.
        EXPECT_EQ(calls, (std::vector<std::string>{
                             "area [80,60,720,540]", "box 2105376", "area [368,268,432,332]",
                             c.overlay, "area [80,60,720,540]", "box 0", "area [0,0,800,600]"}));
        EXPECT_EQ(bright, 0xffffff);
    }
}

// The overlay falls on the part of the window the map covers, not on the floor around a
// map the camera shows past its edge, and nowhere once the map is out of the window.
TEST(StageDrawTest, LightingFallsOnlyOnTheMap) {
    const struct {
        int cameraX, cameraY;
        std::vector<std::string> areas; // the draw areas set around the overlay
        bool overlay;
    } cases[] = {
        {480, 320, {"[80,60,720,540]"}, true}, // the map fills the window
        {0, 0, {"[400,300,720,540]"}, true},   // only its top-left corner shows
        {5000, 0, {}, false},                  // it lies right of the window
        {960, 640, {"[80,60,400,300]"}, true}, // its bottom-right corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cameraX) + "," + std::to_string(c.cameraY));
        HeadlessStage content;
        MapSpec map;
        map.width = 30;
        map.height = 20;
        content.Write("map/hall.txt", MapText(map));
        content.WriteBmp("daylight.bmp", 8, 8, 0xffffff);
        content.Start({"SetDrawArea", "DrawGraph"});
        const int daylight = LoadGraph("daylight.bmp");
        ASSERT_TRUE(LoadStageMap("hall.txt"));
        SetCamera(c.cameraX, c.cameraY);
        DrawStage(kLightingDaylight, -1, daylight);

        std::vector<std::string> areas;
        bool overlay = false;
        for (const json& call : content.Finish()) {
            if (call["op"] == "DrawGraph") {
                overlay = true;
            } else if (call["op"] == "SetDrawArea") {
                areas.push_back(call["a"].dump());
            }
        }
        // The window is set first and again after the overlay, then the whole screen.
        std::vector<std::string> expected = {"[80,60,720,540]"};
        expected.insert(expected.end(), c.areas.begin(), c.areas.end());
        if (c.overlay) {
            expected.push_back("[80,60,720,540]");
        }
        expected.push_back("[0,0,800,600]");
        EXPECT_EQ(areas, expected);
        EXPECT_EQ(overlay, c.overlay);
    }
}

} // namespace

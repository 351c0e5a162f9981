// Drawing the stage: ground layers, then build pieces, actors and items row by row so
// that lower objects cover higher ones, then the overhead layer, balloons, lighting and
// the screen effects, all clipped to the map window.
#include "stage/stage_draw.h"

#include "platform/platform.h"
#include "stage/screen_effect.h"
#include "stage/stage_internal.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Tile numbers and tile rows or columns beyond these lie far outside any tileset (the
// largest picture loaded, 8192 x 8192 pixels, holds 65 536 tiles); cells and pieces that
// name them draw nothing, so their pixel arithmetic cannot overflow.
constexpr int kMaxTile = 1 << 16;
constexpr int kMaxTileSide = 4096;
// Build pieces are drawn when their anchor's left edge lies this close to the camera.
constexpr int kPieceReach = 432;

struct Tint {
    int r, g, b;
};

constexpr Tint kUntinted = {255, 255, 255};
// Warm light on the map for the evening lightings, and on their daylight overlay.
constexpr Tint kWarmMap = {250, 225, 200};
constexpr Tint kEveningOverlay = {255, 225, 192};
constexpr Tint kSunsetOverlay = {255, 128, 64};

void SetBright(const Tint& tint) {
    SetDrawBright(tint.r, tint.g, tint.b);
}

int CellAt(const std::vector<int>& cells, const StageMap& stage, int column, int row) {
    return cells[static_cast<size_t>(column) + static_cast<size_t>(row) * stage.width];
}

// The span of the count columns (or rows) whose offset from the camera, cell * kCellSize
// - camera pixels, lies within [low, high]: first to last, empty when first > last.
struct CellSpan {
    int first;
    int last;
};

CellSpan SpanWithin(int count, int camera, int low, int high) {
    const auto floorDiv = [](long long value) {
        return value >= 0 ? value / kCellSize : -((-value + kCellSize - 1) / kCellSize);
    };
    const long long first = -floorDiv(-(static_cast<long long>(camera) + low)); // rounded up
    const long long last = floorDiv(static_cast<long long>(camera) + high);
    return {static_cast<int>(std::max(first, 0LL)),
            static_cast<int>(std::min(last, static_cast<long long>(count) - 1))};
}

// Draws the tiles whose top-left corner lies on the screen, edges included.
void DrawLayer(const StageMap& stage, const std::vector<int>& layer) {
    const int tilesPerRow = stage.tilesetWidth / kCellSize;
    if (tilesPerRow < 1) {
        return; // no tileset: nothing to cut tiles from
    }
    const CellSpan columns = SpanWithin(stage.width, stage.cameraX, -400, 400);
    const CellSpan rows = SpanWithin(stage.height, stage.cameraY, -300, 300);
    for (int row = rows.first; row <= rows.last; ++row) {
        for (int column = columns.first; column <= columns.last; ++column) {
            const int tile = CellAt(layer, stage, column, row);
            const int sx = column * kCellSize - stage.cameraX + 400;
            const int sy = row * kCellSize - stage.cameraY + 300;
            if (tile < 0 || tile > kMaxTile) {
                continue;
            }
            DrawRectGraph(sx, sy, tile % tilesPerRow * kCellSize, tile / tilesPerRow * kCellSize,
                          kCellSize, kCellSize, stage.tileset, TRUE, FALSE);
        }
    }
}

bool IsDrawablePiece(const BuildPiece& piece) {
    return piece.left >= 0 && piece.left <= piece.right && piece.right < kMaxTileSide &&
           piece.top >= 0 && piece.top <= piece.bottom && piece.bottom < kMaxTileSide;
}

// Draws the pieces anchored on the row's cells in the columns given, column by column and
// in list order on one cell.
void DrawBuildPieces(const StageMap& stage, int row, const CellSpan& columns) {
    if (columns.first > columns.last) {
        return;
    }
    const int rowStart = row * stage.width;
    const auto& order = stage.piecesByAnchor;
    auto at = std::lower_bound(
        order.begin(), order.end(), rowStart + columns.first,
        [&stage](size_t index, int anchor) { return stage.buildPieces[index].anchor < anchor; });
    for (; at != order.end() && stage.buildPieces[*at].anchor <= rowStart + columns.last; ++at) {
        const BuildPiece& piece = stage.buildPieces[*at];
        if (!IsDrawablePiece(piece)) {
            continue;
        }
        const int left = (piece.anchor - rowStart) * kCellSize - stage.cameraX;
        const int width = (piece.right - piece.left + 1) * kCellSize;
        const int height = (piece.bottom - piece.top + 1) * kCellSize;
        DrawRectGraph(left + 400, row * kCellSize - stage.cameraY + 332 - height,
                      piece.left * kCellSize, piece.top * kCellSize, width, height, stage.tileset,
                      TRUE, FALSE);
    }
}

// What stands on the map's cells, as (cell index, thing) in drawing order: row by row,
// column by column, one thing a cell. Found once a frame, so that drawing costs what is on
// the map, not every cell times every actor or item.
template <typename Thing> using ByCell = std::vector<std::pair<size_t, const Thing*>>;

// Sorts by cell, keeping the first of each cell's things in the order given.
template <typename Thing> void KeepFirstOfEachCell(ByCell<Thing>* things) {
    std::stable_sort(things->begin(), things->end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    things->erase(std::unique(things->begin(), things->end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  things->end());
}

bool OnMap(const StageMap& stage, int column, int row) {
    return column >= 0 && column < stage.width && row >= 0 && row < stage.height;
}

size_t CellIndex(const StageMap& stage, int column, int row) {
    return static_cast<size_t>(row) * static_cast<size_t>(stage.width) +
           static_cast<size_t>(column);
}

// The actor drawn in the pass of each cell: one stepping upward still belongs to the row
// it comes from, so an actor between two rows is always drawn with the lower one. Of
// several actors on one cell only the last in the list is drawn.
ByCell<Actor> ActorsByCell(const StageMap& stage) {
    ByCell<Actor> drawn;
    for (auto actor = stage.actors.rbegin(); actor != stage.actors.rend(); ++actor) {
        const bool upward = actor->prevY > actor->y;
        const int x = upward ? actor->prevX : actor->x;
        const int y = upward ? actor->prevY : actor->y;
        if (OnMap(stage, x, y)) {
            drawn.emplace_back(CellIndex(stage, x, y), &*actor);
        }
    }
    KeepFirstOfEachCell(&drawn); // listed last to first: the first kept is the last listed
    return drawn;
}

// The first item in the list on each cell that has one.
ByCell<MapItem> ItemsByCell(const StageMap& stage) {
    ByCell<MapItem> drawn;
    for (const MapItem& item : stage.items) {
        if (OnMap(stage, item.x, item.y)) {
            drawn.emplace_back(CellIndex(stage, item.x, item.y), &item);
        }
    }
    KeepFirstOfEachCell(&drawn);
    return drawn;
}

void DrawObjectRows(const StageMap& stage) {
    // Pieces are drawn when their anchor's left edge lies this close to the camera, in
    // every row: a tall piece may reach the screen from far below it.
    const CellSpan pieceColumns = SpanWithin(stage.width, stage.cameraX, -kPieceReach, kPieceReach);
    const ByCell<Actor> actors = ActorsByCell(stage);
    const ByCell<MapItem> items = ItemsByCell(stage);
    auto actor = actors.begin();
    auto item = items.begin();
    for (int row = 0; row < stage.height; ++row) {
        DrawBuildPieces(stage, row, pieceColumns);
        const size_t rowEnd = CellIndex(stage, 0, row + 1);
        for (; actor != actors.end() && actor->first < rowEnd; ++actor) {
            DrawActorBody(*actor->second);
        }
        for (; item != items.end() && item->first < rowEnd; ++item) {
            DrawItem(*item->second);
        }
    }
}

void DrawBalloons(const StageMap& stage) {
    for (const auto& [cell, actor] : ActorsByCell(stage)) {
        DrawActorBalloon(*actor);
    }
}

// The overlay lights the map, so it is clipped to the part of the window the map covers:
// where the camera shows past the map's edge, the window's floor stays unlit.
void DrawLighting(const StageMap& stage, int lighting, int shadePicture, int daylightPicture) {
    const long long left = 400LL - stage.cameraX;
    const long long top = 300LL - stage.cameraY;
    const auto inWindow = [](long long value, int low, int high) {
        return static_cast<int>(std::clamp<long long>(value, low, high));
    };
    const int x1 = inWindow(left, kMapWindowLeft, kMapWindowRight);
    const int y1 = inWindow(top, kMapWindowTop, kMapWindowBottom);
    const int x2 = inWindow(left + 1LL * stage.width * kCellSize, kMapWindowLeft, kMapWindowRight);
    const int y2 = inWindow(top + 1LL * stage.height * kCellSize, kMapWindowTop, kMapWindowBottom);
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    SetDrawArea(x1, y1, x2, y2);
    SetBright(kUntinted);
    switch (lighting) {
    case kLightingShade:
        DrawGraph(0, 0, shadePicture, TRUE);
        break;
    case kLightingEvening:
    case kLightingSunset:
        SetBright(lighting == kLightingEvening ? kEveningOverlay : kSunsetOverlay);
        DrawGraph(0, 0, daylightPicture, TRUE);
        SetBright(kUntinted);
        break;
    default:
        DrawGraph(0, 0, daylightPicture, TRUE);
        break;
    }
    SetDrawArea(kMapWindowLeft, kMapWindowTop, kMapWindowRight, kMapWindowBottom);
}

} // namespace

void DrawStage(int lighting, int shadePicture, int daylightPicture) {
    const StageMap& stage = CurrentStage();
    const bool warm = lighting == kLightingEvening || lighting == kLightingSunset;
    SetBright(warm ? kWarmMap : kUntinted);
    SetDrawArea(kMapWindowLeft, kMapWindowTop, kMapWindowRight, kMapWindowBottom);
    DrawBox(0, 0, 800, 600, GetColor(32, 32, 32), TRUE);
    DrawLayer(stage, stage.layers[0]);
    DrawLayer(stage, stage.layers[1]);
    DrawObjectRows(stage);
    DrawLayer(stage, stage.layers[2]);
    DrawBalloons(stage);
    DrawLighting(stage, lighting, shadePicture, daylightPicture);
    DrawScreenEffects();
    SetDrawArea(0, 0, 800, 600);
}

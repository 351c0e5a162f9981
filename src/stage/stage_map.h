// The stage: the tile map of the current act with its actors, doors, items, order queue
// and screen effects, loaded from a map file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "stage/actors.h"
#include "stage/map_items.h"
#include "stage/screen_effect.h"

// Pixels per cell side.
inline constexpr int kCellSize = 32;

// A rectangle of tileset tiles drawn as one picture in the row of its anchor cell, so that
// actors can pass in front of or behind it. It extends up and to the right of the anchor.
struct BuildPiece {
    int anchor = 0; // cell index (column + row * width)
    int top = 0;    // first tile row in the tileset
    int left = 0;   // first tile column
    int bottom = 0; // last tile row, inclusive
    int right = 0;  // last tile column, inclusive
};

struct StageMap {
    int width = 0;  // columns
    int height = 0; // rows
    int tileset = -1;
    int tilesetWidth = 0, tilesetHeight = 0;
    int itemPicture = -1;
    int balloonPicture = -1;
    std::map<std::string, int> chipCache; // character chip pictures by name
    std::vector<int> layers[3];           // ground 1, ground 2, overhead; width * height
    std::vector<BuildPiece> buildPieces;
    // The indices of buildPieces by anchor, in list order among pieces of one anchor, so
    // that drawing finds the pieces of the cells it shows without going through them all.
    std::vector<size_t> piecesByAnchor;
    std::vector<int> collision; // 1 blocks the player's actor
    std::vector<Actor> actors;
    uint64_t actorsVersion = 1; // counts the changes of actors (appearing, leaving, clearing)
    std::vector<Door> doors;
    std::vector<MapItem> items;
    std::vector<ActorOrder> orders;
    std::vector<ScreenEffect> effects;
    int cameraX = 0, cameraY = 0; // map pixel shown at the screen centre
    // What the file said and where reading stopped, for checking content: the tileset's
    // file name and the opening tag of the first part that did not fit (empty: none).
    std::string chip;
    std::string unreadPart;
};

// The content path of the map file name (code page 932): ".\map\<name>".
std::string StageMapPath(const char* name);
// The stage as it stands.
const StageMap& CurrentStage();
// Reads ".\map\<name>"; false only when the file cannot be opened (the stage is then
// empty, 0 x 0 cells). A malformed file keeps what was read before the first value that
// does not fit; missing cells are empty and free.
bool LoadStageMap(const char* name);
// Prepares the loaded map for its act: removes all actors, places the map's doors and
// loads the balloon and item pictures.
void SetupStage(const char* name);
// Frees every picture of the stage and empties it.
void ReleaseStage();
// True for cells outside the map and cells whose collision value is 1.
bool IsCellBlocked(int column, int row);

// A fresh run's state: an empty stage that holds no pictures.
void ResetStage();

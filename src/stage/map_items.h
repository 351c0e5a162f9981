// Small pictures placed on map cells by the script: objects on tables, the pieces of
// the board game.
#pragma once

struct MapItem {
    int index = 0; // picture number in the item picture, 8 per row
    int uid = 0;   // identifier for removing items
    int x = -1;    // cell column
    int y = -1;    // cell row
    int slide = 0; // vertical offset in pixels, added to the drawn y
};

// Ready-made groups of six items (the item command's codes for them).
inline constexpr int kItemSetBoard1 = 10;
inline constexpr int kItemSetBoard2 = 11;
inline constexpr int kItemSetLowTable = 20;

// Appends an item to the stage.
void AddItem(const MapItem& item);
// Appends the six items of a ready-made group; unknown codes add nothing.
void AddItemSet(int set);
// Removes every item with that uid.
void RemoveItemsByUid(int uid);
// Removes every item on the cell.
void RemoveItemsOnCell(int column, int row);
// Draws the item on its cell (nothing for a picture number outside the item picture);
// DrawStage draws the first item of each cell.
void DrawItem(const MapItem& item);

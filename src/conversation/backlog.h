// The backlog: the text of the last conversation pages read, shown on demand with the
// newest at the bottom while the story stands still.
#pragma once

#include "core/input.h"

#include <array>
#include <string>

inline constexpr int kBacklogPages = 32; // pages the ring holds
inline constexpr int kBacklogLines = 5;  // lines kept of each page

struct Backlog {
    bool open = false;
    int count = 0;  // pages held, 0..32
    int newest = 0; // ring index of the most recent page
    int scroll = 0; // pages the view is scrolled back from the newest, 0..count - 6
    // The ring: five code page 932 lines of at most 255 bytes per page.
    std::array<std::array<std::string, kBacklogLines>, kBacklogPages> entries;
    InputState input; // the backlog's own edges of the keys and buttons
    int font = -1;    // made on opening, deleted on closing
};

// The one backlog.
extern Backlog backlog;

// Empties and closes the backlog; at each entry into the in-game scene.
void BacklogReset();
// Copies the talk player's revealed page into the ring; when the player moves past it.
void BacklogAdd();
// One tick: opens on a forward wheel turn, Page Up or (in a conversation) Up, scrolls,
// closes on a right click. True while open; the in-game scene then holds the rest of the
// story for the tick.
bool BacklogUpdate();
// Draws the open backlog over everything of the story.
void BacklogDraw();

// A fresh run's state: an empty, closed backlog.
void ResetBacklog();

// The storyboard: one act played headless by itself, with a picture taken each time
// something has been fully shown, laid out as one contact sheet of numbered thumbnails.
#pragma once

#include <cstdint>
#include <vector>

// What a panel shows: a conversation page fully shown, or the last picture of a roll, a
// roulette, a cut-in or a wait longer than a second.
enum class PanelKind { Page, Roll, Roulette, CutIn, Wait };

struct StoryboardPanel {
    PanelKind kind = PanelKind::Page;
    int frame = 0;                // the frame whose picture it is
    std::vector<uint32_t> pixels; // the back screen, 0xAARRGGBB, rows from the top
};

// An image in memory, 0xAARRGGBB, rows from the top.
struct SheetImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Starts watching for the act at this story position; called before the game runs.
void StoryboardStart(int chapter, int turn, int act);
// Called after each presented frame: takes the panels, queues the clicks and keys that
// move the act on (the first choice where a menu asks) and closes the game once the act
// is over.
void StoryboardFrame(int frame);
// True once the act has been played to its end.
bool StoryboardActEnded();
// The panels taken so far, in order.
const std::vector<StoryboardPanel>& StoryboardPanels();

// The word a panel's kind is listed with.
const char* PanelKindName(PanelKind kind);
// The panels as thumbnails a quarter of the screen's size, four to a row, each with its
// number (from 1) in its top-left corner.
SheetImage MakeContactSheet(const std::vector<StoryboardPanel>& panels);

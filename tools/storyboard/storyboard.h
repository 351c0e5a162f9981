// The storyboard: one act played headless by itself, with a picture taken each time
// something has been fully shown, laid out as one contact sheet of numbered thumbnails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a panel shows: a conversation page fully shown, or the last picture of a roll, a
// roulette, a cut-in or a wait longer than a second.
enum class PanelKind { Page, Roll, Roulette, CutIn, Wait };

struct StoryboardPanel {
    PanelKind kind = PanelKind::Page;
    int frame = 0;                // the frame whose picture it is
    std::string script;           // the script the runner was in (UTF-8); empty: none
    int line = 0;                 // the last line of it the runner had read
    std::vector<uint32_t> pixels; // the back screen, 0xAARRGGBB, rows from the top
};

// Thumbnails are this wide unless asked otherwise: large enough for conversation text to
// be read on the sheet at its own size.
inline constexpr int kDefaultPanelWidth = 480;

// An image in memory, 0xAARRGGBB, rows from the top.
struct SheetImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Starts watching for the act at this story position, taking the way of throwing way (0
// to 2, the last there is where a roll has fewer) where the dice ask for one; called
// before the game runs.
void StoryboardStart(int chapter, int turn, int act, int way = 0);
// Called after each presented frame: takes the panels, queues the clicks and keys that
// move the act on (the first choice where a menu asks) and closes the game once the act
// is over.
void StoryboardFrame(int frame);
// True once the act has been played to its end.
bool StoryboardActEnded();
// True when the story had already gone past the act when the game first showed it: the
// act was skipped, or its script was missing or ended at once.
bool StoryboardEndedAtOnce();
// The panels taken so far, in order.
const std::vector<StoryboardPanel>& StoryboardPanels();

// The word a panel's kind is listed with.
const char* PanelKindName(PanelKind kind);
// The panels as thumbnails panelWidth pixels wide (the screen's shape), three to a row,
// each labelled in its top-left corner with its number (from 1), frame and script line.
SheetImage MakeContactSheet(const std::vector<StoryboardPanel>& panels,
                            int panelWidth = kDefaultPanelWidth);

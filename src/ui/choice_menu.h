// The choice menu every menu uses: hit boxes picked with the mouse, or stepped through
// with the arrows and chosen with Enter. It draws nothing; owners draw their labels and
// frame the box it marks.
#pragma once

#include <vector>

#include "core/input.h"

// One item's hit box in screen pixels; both edges are inside.
struct MenuBox {
    int y; // top
    int x; // left
    int width;
    int height;
};

inline constexpr int kMenuChoosing = 100;  // the player is choosing
inline constexpr int kMenuChosen = 200;    // a box was chosen and blinks
inline constexpr int kMenuClickDelay = 16; // clicks count once ticksOpen exceeds this
inline constexpr int kMenuBlinkTicks = 32; // a chosen box blinks this long

// The one menu controller.
struct ChoiceMenu {
    bool open = false; // owners wait while it is open
    int ticksOpen = 0; // ticks since MenuOpen
    int state = kMenuChoosing;
    int ticksChosen = 0;     // ticks since MenuOpen or since the choice
    InputState input;        // the menu's own key states
    bool cancelable = false; // a right click closes the menu without a choice
    int mouseX = 0;          // mouse position in the last choosing tick
    int mouseY = 0;
    int index = -1; // box under the mouse, then the chosen box; -1 none
    std::vector<MenuBox> boxes;
    // The box the arrows stepped to, -1 none; it marks the menu until the mouse moves.
    int keyIndex = -1;
    // The arrows step through the boxes; an owner that steers keyIndex itself clears it.
    bool arrowsStep = true;
    // The last menu was answered from the keyboard, so the next one starts on its first box.
    bool keyboardInUse = false;
};

// The menu that is open, or was open last.
extern ChoiceMenu choiceMenu;

// Opens the menu with a copy of boxes (empty allowed), replacing any open menu. After a
// menu answered from the keyboard, the first box starts marked.
void MenuOpen(const std::vector<MenuBox>& boxes, bool cancelable);
// Once per tick; false when the menu is not open (also on the tick it closes).
bool MenuUpdate();
// Chooses box i as a click on it would (it blinks, then the menu closes), for a player
// who lets the game choose; nothing unless the menu is open and choosing.
void MenuChoose(int i);
// True when box i gets its white frame now: under the mouse while choosing, or chosen
// and in the visible phase of its blink.
bool MenuFramesBox(int i);
// The menu as a fresh process has it: closed, with no box.
void ResetChoiceMenu();

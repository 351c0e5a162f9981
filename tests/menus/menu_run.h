// Helpers for the menu tests: input scripts of clicks, the scenes registered and the
// records loaded as at start-up, and frames run one by one with the title's states seen.
#pragma once

#include <string>
#include <vector>

#include "menus/title_scene.h"

namespace menu_test {

// One scripted mouse action: pointer moved to (x, y), then a click of the button.
struct Click {
    int frame;
    int x;
    int y;
    bool right = false;
};

// The runner's input script of the clicks.
std::string ClickScript(const std::vector<Click>& clicks);

// Registers the notice, title (and, with game, in-game) handlers, loads the records as
// start-up does, reads the names and enters the first scene.
void PrepareScenes(SceneId first, bool game = false);

// Runs frames (stopping early when the loop ends); returns the title states in the order
// they were seen at the end of each frame spent in the title, repeats dropped.
std::vector<TitleState> RunFrames(int frames);

// Centres of the title's menu items, for the clicks.
inline constexpr int kMainX = 400;
inline int MainItemY(int i) {
    return 352 + 40 * i;
}
inline int SlotY(int slot) {
    return 120 + 60 * slot;
}
inline int ChoiceY(int i) {
    return 240 + 60 * i;
}

} // namespace menu_test

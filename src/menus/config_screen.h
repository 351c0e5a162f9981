// The configuration screen: a panel over the current screen that sets the music and
// sound-effect volumes and instant text, and writes config.sav when it closes.
#pragma once

#include "app/input.h"

// The screen's record.
struct ConfigScreen {
    bool open = false;
    InputState input;
    int bgmHover = -1;     // music cell 0..10 under the mouse, -1 none
    int seHover = -1;      // sound-effect cell 0..10 under the mouse, -1 none
    int instantHover = -1; // 0 "有効", 1 "無効" under the mouse, -1 none
    int font = -1;
};

// The one configuration screen; its open flag freezes the story and the title waits on it.
extern ConfigScreen configScreen;

// Opens the screen with its "戻る" menu; does nothing when it is open already.
void OpenConfig();
// One tick while open: hover and clicks change the record at once; when the menu has
// closed ("戻る" or a right click), writes config.sav and closes.
void ConfigUpdate();
// Draws the panel over the current screen while open.
void ConfigDraw();

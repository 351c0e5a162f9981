// The configuration screen: a panel over the current screen that sets the music and
// sound-effect volumes and instant text, and on a second page auto mode, read-skip, how
// the picture is scaled and the text speed with a preview line; writes config.sav (and settings.ini
// when changed) when it closes.
#pragma once

#include <array>

#include "core/input.h"
#include "persistence/settings.h"

// The screen's record.
struct ConfigScreen {
    bool open = false;
    InputState input;
    int bgmHover = -1;     // music cell 0..10 under the mouse, -1 none
    int seHover = -1;      // sound-effect cell 0..10 under the mouse, -1 none
    int instantHover = -1; // 0 "有効", 1 "無効" under the mouse, -1 none
    int font = -1;
    int page = 0; // 0 the volumes and instant text, 1 auto mode and scaling
    std::array<int, 5> switchHover = {-1, -1, -1, -1,
                                      -1}; // the second page's choice under the mouse
    int previewTicks = 0;          // ticks the second page's preview line has been revealing
    bool pageHover = false;        // "次へ" or "前へ" under the mouse
    PlayerSettings settingsOnOpen; // settings.ini is written when they changed
    // The row the arrows stepped to, -1 none: the page's rows, then "次へ"/"前へ", then
    // "戻る". It marks the screen until the mouse moves; left and right change the row's
    // value, Enter on "戻る" closes.
    int keyRow = -1;
    int mouseX = 0; // the mouse at the last tick, to see it move
    int mouseY = 0;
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

// A fresh run's state: the configuration screen closed.
void ResetConfigScreen();

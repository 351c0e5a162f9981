// The configuration screen: two rows of eleven volume cells, the instant-text switch
// and "戻る"; every click takes effect at once, the file is written on closing.
#include "menus/config_screen.h"

#include "audio/bgm.h"
#include "menus/choice_menu.h"
#include "menus/menu_look.h"
#include "persistence/records.h"
#include "platform/platform.h"

// Keeps the one settings panel and turns mouse position and clicks into changes of configRecord.
// Opening makes the font and hands a single box to the shared choiceMenu; from then on the update
// treats that menu's closing as the signal to save and close, so something else must run
// MenuUpdate each tick, as the title does just before ConfigUpdate. Hover fields are written by
// the update and read by the drawing, which changes nothing itself.
ConfigScreen configScreen;

namespace {

constexpr int kCellCount = kVolumeLevelMax + 1;
constexpr int kCellLeft = 340; // hit area of cell i: x 340 + 24 i .. 360 + 24 i
constexpr int kCellStep = 24;
constexpr int kBgmRowTop = 210; // hit areas span 20 pixels down from the row top
constexpr int kSeRowTop = 270;

struct Area {
    int x1, y1, x2, y2; // both edges inside
};

// These areas serve both as hit areas and as hover frames, so moving one moves both.
constexpr Area kInstantOn = {390, 325, 490, 355};
constexpr Area kInstantOff = {530, 325, 630, 355};

bool Holds(const Area& area, int x, int y) {
    return area.x1 <= x && x <= area.x2 && area.y1 <= y && y <= area.y2;
}

Area CellArea(int rowTop, int i) {
    return {kCellLeft + kCellStep * i, rowTop, kCellLeft + kCellStep * i + 20, rowTop + 20};
}

// The last cell of the row under the mouse, or -1.
int HoveredCell(int rowTop, int x, int y) {
    // Cells are 21 pixels wide at a step of 24, so gaps remain: x 340 to 360 is cell 0, 361 to 363
    // gives -1, 364 starts cell 1.
    int hovered = -1;
    for (int i = 0; i < kCellCount; ++i) {
        if (Holds(CellArea(rowTop, i), x, y)) {
            hovered = i;
        }
    }
    return hovered;
}

void DrawFrame(const Area& area) {
    DrawBox(area.x1, area.y1, area.x2, area.y2, kMenuWhite, FALSE);
}

void DrawVolumeRow(const char* label, int rowTop, int volume, int hovered) {
    const int font = configScreen.font;
    const int textY = rowTop - 2;
    DrawStringToHandle(160, textY, Utf8ToCp932(label).c_str(), kMenuWhite, font);
    DrawCentredText(Utf8ToCp932("小"), 320, textY, kMenuWhite, font);
    DrawCentredText(Utf8ToCp932("大"), 620, textY, kMenuWhite, font);
    for (int i = 0; i < kCellCount; ++i) {
        // The cell of level 0 always shows as reached.
        const int x = kCellLeft + 2 + kCellStep * i;
        // Cells up to and including the level are filled: volume 3 fills cells 0 to 3.
        DrawBox(x, rowTop + 2, x + 16, rowTop + 18, kMenuWhite, volume >= i ? TRUE : FALSE);
        if (hovered == i) {
            DrawFrame(CellArea(rowTop, i));
        }
    }
}

} // namespace

void OpenConfig() {
    ConfigScreen& c = configScreen;
    // A second opening would overwrite the font handle before it is deleted and restart the menu.
    if (c.open) {
        return;
    }
    c.open = true;
    c.bgmHover = -1;
    c.seHover = -1;
    c.instantHover = -1;
    c.font = CreateMenuFont(24);
    // The box is given as top, left, width, height, and matches the frame ConfigDraw puts around
    // "戻る".
    MenuOpen({{385, 530, 100, 30}}, true);
}

void ConfigUpdate() {
    ConfigScreen& c = configScreen;
    if (!c.open) {
        return;
    }
    UpdateInput(c.input, ReadPad());
    int x = 0;
    int y = 0;
    GetMousePoint(&x, &y);
    // Cells and the switch take clicks at once; only "戻る" waits for the menu's delay.
    const bool click = c.input.mouseLeft == KeyState::Pressed;
    c.bgmHover = HoveredCell(kBgmRowTop, x, y);
    if (click && c.bgmHover != -1) {
        // The cell number is the level itself, 0 to 10, so it needs no scaling and fits int8_t.
        configRecord.bgmVolume = static_cast<int8_t>(c.bgmHover);
        ApplyBgmVolume();
    }
    c.seHover = HoveredCell(kSeRowTop, x, y);
    if (click && c.seHover != -1) {
        configRecord.seVolume = static_cast<int8_t>(c.seHover);
    }
    c.instantHover = -1;
    if (Holds(kInstantOn, x, y)) {
        c.instantHover = 0;
    }
    if (Holds(kInstantOff, x, y)) {
        c.instantHover = 1;
    }
    if (click && c.instantHover != -1) {
        // The hover number and the stored value run opposite ways: hover 0 ("有効") stores 1, hover
        // 1 stores 0.
        configRecord.instantText = c.instantHover == 0 ? 1 : 0;
    }
    // After "戻る" is chosen the menu stays open while it blinks, so clicks on the cells still count
    // until then.
    if (choiceMenu.open) {
        return;
    }
    DeleteMenuFont(c.font);
    SaveConfig();
    // Clearing the flag stops ConfigDraw from using the deleted font and lets the title leave its
    // InConfig state.
    c.open = false;
}

void ConfigDraw() {
    const ConfigScreen& c = configScreen;
    if (!c.open) {
        return;
    }
    DrawBox(130, 150, 670, 450, kMenuBlack, TRUE);
    DrawBox(130, 150, 670, 450, kMenuWhite, FALSE);
    DrawVolumeRow("ＢＧＭ音量", kBgmRowTop, configRecord.bgmVolume, c.bgmHover);
    DrawVolumeRow("効果音音量", kSeRowTop, configRecord.seVolume, c.seHover);

    const bool instant = configRecord.instantText == 1;
    DrawStringToHandle(160, 328, Utf8ToCp932("テキストの瞬間表示").c_str(), kMenuWhite, c.font);
    DrawCentredText(Utf8ToCp932("有効"), 440, 328, instant ? kMenuWhite : kMenuGrey, c.font);
    DrawCentredText(Utf8ToCp932("／"), 510, 328, kMenuWhite, c.font);
    DrawCentredText(Utf8ToCp932("無効"), 580, 328, instant ? kMenuGrey : kMenuWhite, c.font);
    if (c.instantHover == 0) {
        DrawFrame(kInstantOn);
    } else if (c.instantHover == 1) {
        DrawFrame(kInstantOff);
    }

    DrawCentredText(Utf8ToCp932("戻る"), 580, 388, kMenuWhite, c.font);
    if (MenuFramesBox(0)) {
        DrawBox(530, 385, 630, 415, kMenuWhite, FALSE);
    }
}

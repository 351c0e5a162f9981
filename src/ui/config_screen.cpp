// The configuration screen: on its first page two rows of eleven volume cells and the
// instant-text switch, on its second auto mode, its speed, read-skip and how the picture
// is scaled;
// "次へ"/"前へ" turns the page and "戻る" closes. Every click takes effect at once; the
// files are written on closing.
#include "ui/config_screen.h"

#include <algorithm>
#include <vector>

#include "audio/bgm.h"
#include "audio/se.h"
#include "persistence/records.h"
#include "persistence/settings.h"
#include "platform/platform.h"
#include "ui/auto_mode.h"
#include "ui/choice_menu.h"
#include "ui/menu_look.h"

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

constexpr Area kInstantOn = {390, 325, 490, 355};
constexpr Area kInstantOff = {530, 325, 630, 355};
constexpr Area kPageButton = {170, 385, 270, 415};

// A row of the second page: a label and two or three choices drawn as the instant-text
// switch is, the one in force in white.
struct SwitchRow {
    const char* label;
    std::vector<const char*> options;
    int textY;
    int (*get)();
    void (*set)(int option);
};

const SwitchRow kSwitchRows[] = {
    {"オートモード",
     {"有効", "無効"},
     158,
     [] { return autoMode.on ? 0 : 1; },
     [](int option) { SetAutoMode(option == 0); }},
    {"オートの速さ",
     {"遅い", "普通", "速い"},
     193,
     [] { return playerSettings.autoSpeed; },
     [](int option) { playerSettings.autoSpeed = option; }},
    {"既読のみスキップ",
     {"有効", "無効"},
     228,
     [] { return playerSettings.readSkip ? 0 : 1; },
     [](int option) { playerSettings.readSkip = option == 0; }},
    {"拡大表示",
     {"なめらか", "整数倍"},
     263,
     [] { return playerSettings.integerScaling ? 1 : 0; },
     [](int option) {
         playerSettings.integerScaling = option == 1;
         SetScaleMode(option == 1 ? kScaleInteger : kScaleSmooth);
     }},
    // Five steps, slowest first, and the instant text of the first page.
    {"文字の速さ",
     {"１", "２", "３", "４", "５", "瞬間"},
     298,
     [] { return configRecord.instantText == 1 ? kTextSpeedSteps : playerSettings.textSpeed; },
     [](int option) {
         configRecord.instantText = option == kTextSpeedSteps ? 1 : 0;
         if (option < kTextSpeedSteps) {
             playerSettings.textSpeed = option;
         }
         configScreen.previewTicks = 0;
     }},
};
constexpr int kSwitchRowCount = 5;

// The preview line under the text speed, shown again after a pause once complete.
constexpr const char* kPreviewText = "この速さで文字が表示されます。";
constexpr int kPreviewPause = 60;
constexpr int kPreviewY = 340;

// The rows the arrows step through, top to bottom: the page's own rows, then the page
// button, then "戻る".
int PageRow(const ConfigScreen& c) {
    return c.page == 0 ? 3 : kSwitchRowCount;
}

int BackRow(const ConfigScreen& c) {
    return PageRow(c) + 1;
}

// Two choices sit where "有効" and "無効" do; three are spread over the same span, more
// closer together.
int OptionCentre(const SwitchRow& row, int option) {
    switch (row.options.size()) {
    case 2:
        return 440 + 140 * option;
    case 3:
        return 400 + 100 * option;
    default:
        return 350 + 50 * option;
    }
}

Area OptionArea(const SwitchRow& row, int option) {
    const int half = row.options.size() == 2 ? 50 : (row.options.size() == 3 ? 40 : 24);
    const int cx = OptionCentre(row, option);
    return {cx - half, row.textY - 3, cx + half, row.textY + 27};
}

bool Holds(const Area& area, int x, int y) {
    return area.x1 <= x && x <= area.x2 && area.y1 <= y && y <= area.y2;
}

Area CellArea(int rowTop, int i) {
    return {kCellLeft + kCellStep * i, rowTop, kCellLeft + kCellStep * i + 20, rowTop + 20};
}

// The last cell of the row under the mouse, or -1.
int HoveredCell(int rowTop, int x, int y) {
    int hovered = -1;
    for (int i = 0; i < kCellCount; ++i) {
        if (Holds(CellArea(rowTop, i), x, y)) {
            hovered = i;
        }
    }
    return hovered;
}

// A short sound at the effect volume just set, so the player hears it; the one before is
// cut off, so stepping through the levels plays one at a time.
void SetSeVolume(int volume) {
    static const std::string sample = Utf8ToCp932(".\\sound\\A5_05168（ページをめくる）.WAV");
    configRecord.seVolume = static_cast<int8_t>(volume);
    StopSeByPath(sample.c_str());
    PlaySe(sample.c_str(), false);
}

void TurnPage(ConfigScreen& c) {
    const bool onPageRow = c.keyRow == PageRow(c);
    c.page = 1 - c.page;
    c.keyRow = onPageRow ? PageRow(c) : -1;
    c.switchHover = {-1, -1, -1, -1, -1};
    c.previewTicks = 0;
    c.bgmHover = -1;
    c.seHover = -1;
    c.instantHover = -1;
}

// The first page under the mouse: hover, and a click changes the record at once.
void UpdateFirstPage(ConfigScreen& c, int x, int y, bool click) {
    c.bgmHover = HoveredCell(kBgmRowTop, x, y);
    if (click && c.bgmHover != -1) {
        configRecord.bgmVolume = static_cast<int8_t>(c.bgmHover);
        ApplyBgmVolume();
    }
    c.seHover = HoveredCell(kSeRowTop, x, y);
    if (click && c.seHover != -1) {
        SetSeVolume(c.seHover);
    }
    c.instantHover = -1;
    if (Holds(kInstantOn, x, y)) {
        c.instantHover = 0;
    }
    if (Holds(kInstantOff, x, y)) {
        c.instantHover = 1;
    }
    if (click && c.instantHover != -1) {
        configRecord.instantText = c.instantHover == 0 ? 1 : 0;
    }
}

// The characters of a UTF-8 text, and its first count characters.
int CharacterCount(const std::string& utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

std::string FirstCharacters(const std::string& utf8, int count) {
    size_t end = 0;
    for (int n = 0; n < count && end < utf8.size(); ++n) {
        do {
            ++end;
        } while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80);
    }
    return utf8.substr(0, end);
}

// The preview reveals as a page would, then pauses and starts again.
void StepPreview(ConfigScreen& c) {
    c.previewTicks += 1;
    const int shownBeforePause =
        TextCharactersShown(playerSettings.textSpeed, c.previewTicks - kPreviewPause);
    if (shownBeforePause >= CharacterCount(kPreviewText)) {
        c.previewTicks = 0;
    }
}

void UpdateSecondPage(ConfigScreen& c, int x, int y, bool click) {
    StepPreview(c);
    for (int r = 0; r < kSwitchRowCount; ++r) {
        const SwitchRow& row = kSwitchRows[r];
        int& hover = c.switchHover[static_cast<size_t>(r)];
        hover = -1;
        for (int option = 0; option < static_cast<int>(row.options.size()); ++option) {
            if (Holds(OptionArea(row, option), x, y)) {
                hover = option;
            }
        }
        if (click && hover != -1) {
            row.set(hover);
        }
    }
}

// Arrows: up and down step through the rows, left and right change the row's value (or
// turn the page on its row).
void StepWithArrows(ConfigScreen& c) {
    const InputState& in = c.input;
    if (in.up == KeyState::Pressed || in.down == KeyState::Pressed) {
        const int step = in.down == KeyState::Pressed ? 1 : -1;
        c.keyRow = c.keyRow == -1 ? 0 : std::clamp(c.keyRow + step, 0, BackRow(c));
    }
    const int change = in.right == KeyState::Pressed ? 1 : (in.left == KeyState::Pressed ? -1 : 0);
    if (c.keyRow == PageRow(c) && (change != 0 || in.enter == KeyState::Pressed)) {
        TurnPage(c);
        return;
    }
    if (change == 0 || c.keyRow < 0 || c.keyRow >= PageRow(c)) {
        return;
    }
    if (c.page == 1) {
        const SwitchRow& row = kSwitchRows[c.keyRow];
        const int last = static_cast<int>(row.options.size()) - 1;
        row.set(std::clamp(row.get() + change, 0, last));
        return;
    }
    switch (c.keyRow) {
    case 0:
        configRecord.bgmVolume =
            static_cast<int8_t>(std::clamp(configRecord.bgmVolume + change, 0, kVolumeLevelMax));
        ApplyBgmVolume();
        break;
    case 1:
        SetSeVolume(std::clamp(configRecord.seVolume + change, 0, kVolumeLevelMax));
        break;
    default:
        // "有効" is on the left, "無効" on the right.
        configRecord.instantText = change < 0 ? 1 : 0;
        break;
    }
}

// The row the arrows marked is framed as the mouse would frame it: the cell of the level
// set, the choice in force, the page button, "戻る" through the menu.
void MarkKeyRow(ConfigScreen& c) {
    choiceMenu.keyIndex = c.keyRow == BackRow(c) ? 0 : -1;
    if (c.keyRow == -1) {
        return;
    }
    c.pageHover = c.keyRow == PageRow(c);
    if (c.page == 1) {
        for (int r = 0; r < kSwitchRowCount; ++r) {
            c.switchHover[static_cast<size_t>(r)] = c.keyRow == r ? kSwitchRows[r].get() : -1;
        }
        return;
    }
    c.bgmHover = c.keyRow == 0 ? configRecord.bgmVolume : -1;
    c.seHover = c.keyRow == 1 ? configRecord.seVolume : -1;
    c.instantHover = c.keyRow == 2 ? (configRecord.instantText == 1 ? 0 : 1) : -1;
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
        DrawBox(x, rowTop + 2, x + 16, rowTop + 18, kMenuWhite, volume >= i ? TRUE : FALSE);
        if (hovered == i) {
            DrawFrame(CellArea(rowTop, i));
        }
    }
}

void DrawFirstPage(const ConfigScreen& c) {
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
}

// The preview line as far as the text speed has revealed it.
void DrawPreview(const ConfigScreen& c) {
    const std::string text = kPreviewText;
    const int shown = configRecord.instantText == 1
                          ? static_cast<int>(text.size())
                          : TextCharactersShown(playerSettings.textSpeed, c.previewTicks);
    DrawStringToHandle(160, kPreviewY, Utf8ToCp932(FirstCharacters(text, shown)).c_str(),
                       kMenuWhite, c.font);
}

void DrawSecondPage(const ConfigScreen& c) {
    for (int r = 0; r < kSwitchRowCount; ++r) {
        const SwitchRow& row = kSwitchRows[r];
        DrawStringToHandle(160, row.textY, Utf8ToCp932(row.label).c_str(), kMenuWhite, c.font);
        const int options = static_cast<int>(row.options.size());
        for (int option = 0; option < options; ++option) {
            const int cx = OptionCentre(row, option);
            const unsigned colour = row.get() == option ? kMenuWhite : kMenuGrey;
            DrawCentredText(Utf8ToCp932(row.options[static_cast<size_t>(option)]), cx, row.textY,
                            colour, c.font);
            if (option + 1 < options && options <= 3) {
                const int between = (cx + OptionCentre(row, option + 1)) / 2;
                DrawCentredText(Utf8ToCp932("／"), between, row.textY, kMenuWhite, c.font);
            }
        }
        if (c.switchHover[static_cast<size_t>(r)] != -1) {
            DrawFrame(OptionArea(row, c.switchHover[static_cast<size_t>(r)]));
        }
    }
    DrawPreview(c);
}

} // namespace

void OpenConfig() {
    ConfigScreen& c = configScreen;
    if (c.open) {
        return;
    }
    c.open = true;
    c.page = 0;
    c.bgmHover = -1;
    c.seHover = -1;
    c.instantHover = -1;
    c.switchHover = {-1, -1, -1, -1, -1};
    c.previewTicks = 0;
    c.pageHover = false;
    c.font = CreateMenuFont(24);
    c.settingsOnOpen = playerSettings;
    MenuOpen({{385, 530, 100, 30}}, true);
    // The screen steers its "戻る" box itself; opened from the keyboard, it starts on the
    // first row.
    choiceMenu.arrowsStep = false;
    c.keyRow = choiceMenu.keyIndex != -1 ? 0 : -1;
    choiceMenu.keyIndex = -1;
    GetMousePoint(&c.mouseX, &c.mouseY);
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
    // Moving the mouse hands the marks back to it.
    if (x != c.mouseX || y != c.mouseY) {
        c.keyRow = -1;
    }
    c.mouseX = x;
    c.mouseY = y;
    // Cells and switches take clicks at once; only "戻る" waits for the menu's delay.
    const bool click = c.input.mouseLeft == KeyState::Pressed;
    if (c.page == 0) {
        UpdateFirstPage(c, x, y, click);
    } else {
        UpdateSecondPage(c, x, y, click);
    }
    c.pageHover = Holds(kPageButton, x, y);
    if (click && c.pageHover) {
        TurnPage(c);
    }
    StepWithArrows(c);
    MarkKeyRow(c);
    if (choiceMenu.open) {
        return;
    }
    DeleteMenuFont(c.font);
    SaveConfig();
    if (playerSettings != c.settingsOnOpen) {
        SavePlayerSettings();
    }
    c.open = false;
}

void ConfigDraw() {
    const ConfigScreen& c = configScreen;
    if (!c.open) {
        return;
    }
    DrawBox(130, 150, 670, 450, kMenuBlack, TRUE);
    DrawBox(130, 150, 670, 450, kMenuWhite, FALSE);
    if (c.page == 0) {
        DrawFirstPage(c);
    } else {
        DrawSecondPage(c);
    }
    DrawCentredText(Utf8ToCp932(c.page == 0 ? "次へ" : "前へ"), 220, 388, kMenuWhite, c.font);
    if (c.pageHover) {
        DrawFrame(kPageButton);
    }
    DrawCentredText(Utf8ToCp932("戻る"), 580, 388, kMenuWhite, c.font);
    if (MenuFramesBox(0)) {
        DrawBox(530, 385, 630, 415, kMenuWhite, FALSE);
    }
}

void ResetConfigScreen() {
    configScreen = ConfigScreen{};
}

// The look every menu shares: band, boxes, frames and centred labels.
#include "ui/menu_look.h"

#include "platform/platform.h"
#include "ui/choice_menu.h"

int CreateMenuFont(int size) {
    // Converted on the first call only; later calls reuse the same code page 932 name.
    static const std::string face = Utf8ToCp932("ＭＳ 明朝");
    return CreateFontToHandle(face.c_str(), size, 2, kFontAntialiased);
}

void DeleteMenuFont(int& font) {
    DeleteFontToHandle(font);
    font = -1;
}

int TextWidth(const std::string& text, int font) {
    // The length passed is in bytes, so a two-byte character counts as 2.
    return GetDrawStringWidthToHandle(text.c_str(), static_cast<int>(text.size()), font);
}

void DrawCentredText(const std::string& text, int cx, int y, unsigned colour, int font) {
    // The half width is rounded down: a 75 pixel text centred on 400 starts at 363.
    DrawStringToHandle(cx - TextWidth(text, font) / 2, y, text.c_str(), colour, font);
}

void DrawMenuBand(int top, const std::string& heading, int font) {
    DrawBox(0, top, 800, top + 20, kMenuBandRed, TRUE);
    DrawCentredText(heading, 400, top + 2, kMenuWhite, font);
}

void DrawMenuItem(int i, int x1, int y1, int x2, int y2, const std::string& label, int cx,
                  int labelY, int font) {
    DrawBox(x1, y1, x2, y2, kMenuBlack, TRUE);
    // After a choice the frame blinks, white while ticksChosen is 0 to 3 and grey from 4 to 7, but
    // the label stays white because it tests only the index.
    DrawBox(x1, y1, x2, y2, MenuFramesBox(i) ? kMenuWhite : kMenuGrey, FALSE);
    DrawCentredText(label, cx, labelY, choiceMenu.index == i ? kMenuWhite : kMenuGrey, font);
}

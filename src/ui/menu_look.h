// The look every menu shares: a red band with the question in white, items on black
// boxes framed white when the choice menu marks them and grey otherwise, centred text.
#pragma once

#include <string>

inline constexpr unsigned kMenuWhite = 0xFFFFFF;
inline constexpr unsigned kMenuGrey = 0x808080; // (128, 128, 128)
inline constexpr unsigned kMenuBlack = 0x000000;
inline constexpr unsigned kMenuBandRed = 0xD53334; // (213, 51, 52)

// A "ＭＳ 明朝" font of the given pixel size, thickness 2, anti-aliased; -1 on failure.
int CreateMenuFont(int size);
// Deletes a font made by CreateMenuFont and sets the handle to -1.
void DeleteMenuFont(int& font);

// The width in pixels of a code page 932 text in a font.
int TextWidth(const std::string& text, int font);
// Draws a code page 932 text centred on x = cx (at cx - width / 2), top at y.
void DrawCentredText(const std::string& text, int cx, int y, unsigned colour, int font);

// The red band across the screen from top to top + 20, the heading centred in white at
// top + 2.
void DrawMenuBand(int top, const std::string& heading, int font);
// Item i of the open choice menu: a filled black box (x1, y1)-(x2, y2), its frame white
// when the menu marks the item and grey otherwise, and the label centred on cx at labelY,
// white when the menu's index is i and grey otherwise.
void DrawMenuItem(int i, int x1, int y1, int x2, int y2, const std::string& label, int cx,
                  int labelY, int font);

// The message window of a conversation: the window along the bottom of the screen, the
// balloon over it, the revealed lines and the bobbing cursor.
#pragma once

// Page lines start at x = 40, 28 pixels apart, and are neither wrapped nor clipped: the
// room a line has before the screen's right edge, and how many lines stay above its
// bottom edge.
inline constexpr int kPageTextX = 40;
inline constexpr int kPageLineRoom = 800 - kPageTextX;
inline constexpr int kPageLinesShown = 4;

// Draws the window, balloon, lines and cursor of the talk player's page while it is
// shown and not hidden; leaves blending off and the brightness at full.
void DrawMessageWindow();

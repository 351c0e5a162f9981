// The message window of a conversation: the window along the bottom of the screen, the
// balloon over it, the revealed lines and the bobbing cursor.
#pragma once

// Draws the window, balloon, lines and cursor of the talk player's page while it is
// shown and not hidden; leaves blending off and the brightness at full.
void DrawMessageWindow();

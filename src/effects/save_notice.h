// The notice that a save failed: "保存できませんでした" on a red band at the top of the
// screen for a few seconds, over whatever scene is shown; other short notices ("保存しました",
// why a key does nothing) are shown the same way. Nothing is drawn (or traced) while no
// notice is due.
#pragma once

// Frames the notice stays: three seconds at 60 frames per second.
inline constexpr int kSaveNoticeFrames = 180;

// Hides the notice and forgets the failures so far (start-up).
void ResetSaveNotice();
// Once per frame: starts the notice when a save has failed since the last frame, and
// counts its frames down; frames, not ticks, so that it lasts as long while skipping.
void UpdateSaveNotice();
// Shows a notice (UTF-8) for as long as the failed-save one, in its place.
void ShowNotice(const char* text);
// The band and its text, over everything drawn this frame.
void DrawSaveNotice();
// True while the notice is shown.
bool SaveNoticeActive();

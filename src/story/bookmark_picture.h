// Bookmarks written during play together with what the bookmark list shows of them: the
// date at once, and a small picture of the story's screen, without the screens and
// overlays over it, taken when the next frame is drawn or, for a bookmark written as an
// act begins, once that act's picture has come out of black.
#pragma once

struct GameState;

enum class PictureMoment {
    NextFrame, // a save the player asked for: the screen as it is
    ActShown,  // a bookmark of an act's start: its first frame without the curtain
};

// Writes the record to the slot, stamps its date and has its picture taken at the
// moment; false (and nothing else written) when the bookmark cannot be written.
bool WriteStampedBookmark(const GameState& record, int slot, PictureMoment moment);
// Called by the in-game scene's drawing once the story is drawn and before anything over
// it: takes the picture that is due.
void TakeBookmarkPicture();

// A fresh run's state: no picture due.
void ResetBookmarkPicture();

// The bookmark's picture: the back screen shrunk to a fifth and written beside the
// bookmark.
#include "story/bookmark_picture.h"

#include "effects/fade.h"
#include "persistence/bookmark_stamp.h"
#include "persistence/game_state.h"
#include "platform/platform.h"
#include "story/story_flow.h"

namespace {

struct PendingPicture {
    bool due = false;
    int slot = 0;
    PictureMoment moment = PictureMoment::NextFrame;
    StoryCursor act; // an act's picture belongs to that act only
};

PendingPicture pending;

StoryCursor LiveCursor() {
    return {gameState.chapter, gameState.turn, gameState.act};
}

void WritePicture(int slot) {
    const int whole = MakeScreen(800, 600, FALSE);
    const int small = MakeScreen(kBookmarkPictureWidth, kBookmarkPictureHeight, FALSE);
    GetDrawScreenGraph(0, 0, 800, 600, whole);
    SetDrawScreen(small);
    DrawRotaGraph(kBookmarkPictureWidth / 2, kBookmarkPictureHeight / 2,
                  double(kBookmarkPictureWidth) / 800.0, 0.0, whole, FALSE);
    SaveDrawScreenToBMP(0, 0, kBookmarkPictureWidth, kBookmarkPictureHeight,
                        BookmarkPicturePath(slot).c_str());
    SetDrawScreen(kScreenBack);
    DeleteGraph(small);
    DeleteGraph(whole);
}

} // namespace

bool WriteStampedBookmark(const GameState& record, int slot, PictureMoment moment) {
    if (!WriteBookmark(record, slot)) {
        return false;
    }
    StampBookmark(slot);
    pending = {true, slot, moment, LiveCursor()};
    return true;
}

void TakeBookmarkPicture() {
    if (!pending.due) {
        return;
    }
    if (pending.moment == PictureMoment::ActShown) {
        // An act that never comes out of black leaves its bookmark without a picture.
        if (!(pending.act == LiveCursor())) {
            pending.due = false;
            return;
        }
        if (CurrentFade().active) {
            return;
        }
    }
    WritePicture(pending.slot);
    pending.due = false;
}

void ResetBookmarkPicture() {
    pending = PendingPicture{};
}

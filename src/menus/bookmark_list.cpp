// The bookmark list of the title and the question whether to begin anew in a slot that
// holds a play-through or to continue it.
#include "menus/title_menus.h"
#include "persistence/bookmark_stamp.h"
#include "platform/platform.h"
#include "story/captions.h"
#include "ui/menu_look.h"

namespace {

constexpr const char* kSlotLabels[kBookmarkSlotCount] = {"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ"};
constexpr int kSlotTop = 95;
constexpr int kSlotStep = 60;
constexpr double kSlotPictureScale = 0.4; // 64 x 48 in a row 50 high

// A picture file is a few tens of kilobytes; anything much larger is not ours and is not
// read.
constexpr int64_t kMaxPictureFileSize = 256 * 1024;

bool SlotHoldsPlay(int slot) {
    return titleScene.bookmarks[static_cast<size_t>(slot)].chapter != 0;
}

// What the list shows for a slot without a play-through.
std::string NoPlayLabel(int slot) {
    return Utf8ToCp932(BookmarkDamaged(slot) ? "壊れたデータ" : "データなし");
}

// The slot's picture, -1 when it is missing, too large, not a picture or not of the size
// the game writes.
int LoadSlotPicture(int slot) {
    const std::string path = BookmarkPicturePath(slot);
    const int64_t size = LooseFileSize(path.c_str());
    if (size <= 0 || size > kMaxPictureFileSize) {
        return -1;
    }
    const int picture = LoadGraph(path.c_str());
    int width = 0;
    int height = 0;
    if (GetGraphSize(picture, &width, &height) == -1 || width != kBookmarkPictureWidth ||
        height != kBookmarkPictureHeight) {
        DeleteGraph(picture);
        return -1;
    }
    return picture;
}

} // namespace

void ReadSlotStamps() {
    TitleScene& t = titleScene;
    if (t.stampsRead) {
        return;
    }
    t.stampsRead = true;
    for (int i = 0; i < kBookmarkSlotCount; ++i) {
        const bool held = SlotHoldsPlay(i);
        t.slotPictures[static_cast<size_t>(i)] = held ? LoadSlotPicture(i) : -1;
        t.slotDates[static_cast<size_t>(i)] = held ? ReadBookmarkDate(i) : std::string();
    }
}

void ReleaseSlotStamps() {
    TitleScene& t = titleScene;
    for (int& picture : t.slotPictures) {
        DeleteGraph(picture);
        picture = -1;
    }
    t.slotDates = {};
    t.stampsRead = false;
}

std::vector<MenuBox> SlotListBoxes() {
    std::vector<MenuBox> boxes;
    for (int i = 0; i < kBookmarkSlotCount; ++i) {
        boxes.push_back({kSlotTop + kSlotStep * i, 120, 560, 50});
    }
    return boxes;
}

void UpdateSlotList(int index) {
    TitleScene& t = titleScene;
    if (index < 0 || index >= kBookmarkSlotCount) {
        ReleaseSlotStamps();
        SetTitleState(TitleState::BackToMain);
        t.fadeUp = false;
        return;
    }
    t.slot = index;
    if (SlotHoldsPlay(index)) {
        SetTitleState(TitleState::HowToStart);
    } else if (BookmarkDamaged(index)) {
        // The damaged file is kept aside, but the player is still asked before the slot
        // is written.
        SetTitleState(TitleState::Overwrite);
    } else {
        t.startMode = kStartNew;
        SetTitleState(TitleState::DiceOption);
    }
    OpenStateMenu();
}

void UpdateHowToStart(int index) {
    TitleScene& t = titleScene;
    switch (index) {
    case 0:
        // A play-through is never overwritten unasked.
        SetTitleState(TitleState::Overwrite);
        OpenStateMenu();
        break;
    case 1:
        // The options stored in the bookmark apply; no question is asked.
        t.startMode = kStartContinue;
        StartTitleLeave(kSceneInGame);
        break;
    default:
        SetTitleState(TitleState::SlotList);
        OpenStateMenu();
        break;
    }
}

void UpdateOverwrite(int index) {
    TitleScene& t = titleScene;
    switch (index) {
    case 0:
        t.startMode = kStartNew;
        SetTitleState(TitleState::DiceOption);
        break;
    case 1:
        SetTitleState(TitleState::SlotList);
        break;
    default:
        // A right click steps back one question, as in every other sub-menu.
        SetTitleState(BookmarkDamaged(t.slot) ? TitleState::SlotList : TitleState::HowToStart);
        break;
    }
    OpenStateMenu();
}

void DrawSlotList() {
    const TitleScene& t = titleScene;
    DrawMenuBand(40, Utf8ToCp932("はじめる栞を選んで下さい。"), t.smallFont);
    for (int i = 0; i < kBookmarkSlotCount; ++i) {
        const int y = kSlotTop + kSlotStep * i;
        DrawBox(120, y, 680, y + 50, kMenuBlack, TRUE);
        DrawBox(120, y, 680, y + 50, MenuFramesBox(i) ? kMenuWhite : kMenuGrey, FALSE);
        const unsigned colour = choiceMenu.index == i ? kMenuWhite : kMenuGrey;
        DrawStringToHandle(150, y + 13, Utf8ToCp932(kSlotLabels[i]).c_str(), colour, t.largeFont);
        const GameState& bookmark = t.bookmarks[static_cast<size_t>(i)];
        const std::string label =
            SlotHoldsPlay(i) ? CaptionText(bookmark.chapter, bookmark.turn) : NoPlayLabel(i);
        DrawCentredText(label, 400, y + 13, colour, t.largeFont);
        // The picture of the screen, shrunk to the row, and when the bookmark was made.
        const int picture = t.slotPictures[static_cast<size_t>(i)];
        if (picture != -1) {
            DrawRotaGraph(222, y + 25, kSlotPictureScale, 0.0, picture, FALSE);
        }
        const std::string& date = t.slotDates[static_cast<size_t>(i)];
        if (!date.empty()) {
            const int right = 668; // inside the row's frame
            DrawStringToHandle(right - TextWidth(date, t.smallFont), y + 17, date.c_str(), colour,
                               t.smallFont);
        }
    }
}

namespace {

// A question with two boxes, drawn as the new-game questions are, without explanation.
void DrawTwoChoiceQuestion(const char* question, const char* label0, const char* label1) {
    const TitleScene& t = titleScene;
    DrawMenuBand(150, Utf8ToCp932(question), t.smallFont);
    const char* labels[] = {label0, label1};
    for (int i = 0; i < 2; ++i) {
        const int y = 220 + 60 * i;
        DrawMenuItem(i, 200, y, 600, y + 40, Utf8ToCp932(labels[i]), 400, y + 8, t.largeFont);
    }
}

} // namespace

void DrawHowToStart() {
    DrawTwoChoiceQuestion("はじめ方について選んで下さい。", "はじめから", "つづきから");
}

void DrawOverwrite() {
    DrawTwoChoiceQuestion("上書きしますか？", "はい", "いいえ");
}

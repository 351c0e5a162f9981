// The new-game questions of the title: the dice, other viewpoints, saving and the
// prologue, each a two-box menu with its explanation under it.
#include "menus/title_menus.h"
#include "persistence/records.h"
#include "platform/platform.h"
#include "ui/menu_look.h"

namespace {

// Asks up to four questions in a row and stores the answers in titleScene, where they wait until
// the title's leave step builds the new game from them. The current question is simply the title's
// state: it picks the table entry to draw and the branch that handles the result of the closed
// choice menu. Choosing a box goes forward, anything else goes back, and the save and prologue
// questions appear only when the global record asks for them.
struct OptionMenu {
    TitleState state;
    const char* question;
    const char* labels[2];
    // Rows drawn one under another, broken between words (never inside one) and short
    // enough to fit the screen from the first row's left edge.
    std::vector<const char*> explanation;
};

const OptionMenu kOptionMenus[] = {
    {TitleState::DiceOption,
     "ダイスの振り方を選んで下さい。",
     {"ランダム", "選択"},
     {"「ランダム」を選んだ場合、ゲーム中の選択（ダイスの目）は、",
      "ボタンを押したタイミングで決まります（任意に選ぶ事が",
      "できなくなります）。「選択」を選んだ場合、候補の中から振り方を",
      "選択する事になります。違う振り方を選んでも同じ目が出る事も",
      "あります。初めてプレイする際は、「ランダム」を推奨します。"}},
    {TitleState::AltViewOption,
     "別視点の有無を選んで下さい。",
     {"別視点なし", "別視点あり"},
     {"「別視点あり」を選んだ場合、一部のシーンで、主人公以外の",
      "キャラクターの視点を見る事ができます。初めてプレイする際は、",
      "「別視点なし」を推奨します。なお、「別視点なし」でプレイした",
      "場合でも、回想シーンは全て登録され、あとで該当シーンを見る", "事ができます。"}},
    {TitleState::SaveOption,
     "セーブ方式を選んで下さい。",
     {"自動でセーブする", "手動でセーブする"},
     {"「自動」を選んだ場合、シーンの切り替わりのタイミングで自動で",
      "セーブされます。「手動」でセーブした場合も、ゲームが",
      "再開されるのはシーンの切り替わりの時点になります。"}},
    {TitleState::PrologueOption,
     "プロローグのスキップを選んで下さい。",
     {"プロローグをスキップしない", "プロローグをスキップする"},
     {}},
};

const OptionMenu* CurrentOptionMenu() {
    for (const OptionMenu& menu : kOptionMenus) {
        if (menu.state == titleScene.state) {
            return &menu;
        }
    }
    return nullptr;
}

void OpenOption(TitleState state) {
    // The state must be set first, because OpenStateMenu picks the boxes by it.
    SetTitleState(state);
    OpenStateMenu();
}

// A chosen box moves on to the next question, or starts the game when the global
// record asks no further question; a cancel steps back one question.
void UpdateChosen(int index) {
    TitleScene& t = titleScene;
    const bool yes = index != 0;
    switch (t.state) {
    case TitleState::DiceOption:
        t.diceMode = yes;
        OpenOption(TitleState::AltViewOption);
        break;
    case TitleState::AltViewOption:
        t.altView = yes;
        // Without the save question the prologue question is not reached either; manualSave and
        // prologueSkip then keep the values TitleInit gave them, true and false.
        if (globalRecord.askSaveMethod == 1) {
            OpenOption(TitleState::SaveOption);
        } else {
            StartTitleLeave(kSceneInGame);
        }
        break;
    case TitleState::SaveOption:
        // Kept as "manual", while the title's leave step passes the opposite on to InitGameState.
        t.manualSave = yes;
        if (globalRecord.askPrologueSkip == 1) {
            OpenOption(TitleState::PrologueOption);
        } else {
            StartTitleLeave(kSceneInGame);
        }
        break;
    default:
        t.prologueSkip = yes;
        StartTitleLeave(kSceneInGame);
        break;
    }
}

void UpdateCancelled() {
    const TitleScene& t = titleScene;
    switch (t.state) {
    case TitleState::DiceOption: {
        // The range check comes before the array access because slot is -1 until one is picked.
        // Chapter 0 marks an empty slot, which never went through the begin-anew question, so its
        // cancel leads to the list.
        const bool holdsPlay = t.slot >= 0 && t.slot < kBookmarkSlotCount &&
                               t.bookmarks[static_cast<size_t>(t.slot)].chapter != 0;
        OpenOption(holdsPlay ? TitleState::HowToStart : TitleState::SlotList);
        break;
    }
    case TitleState::AltViewOption:
        OpenOption(TitleState::DiceOption);
        break;
    case TitleState::SaveOption:
        OpenOption(TitleState::AltViewOption);
        break;
    default:
        OpenOption(TitleState::SaveOption);
        break;
    }
}

} // namespace

// A new question needs its state here, an entry in kOptionMenus and its own cases in UpdateChosen
// and UpdateCancelled, whose defaults stand for the prologue question.
bool IsOptionState(TitleState state) {
    return state == TitleState::DiceOption || state == TitleState::AltViewOption ||
           state == TitleState::SaveOption || state == TitleState::PrologueOption;
}

std::vector<MenuBox> TwoChoiceBoxes() {
    // Each box is top, left, width, height. DrawOption repeats the same places as 220 + 60 * i, so
    // both must change together.
    return {{220, 200, 400, 40}, {280, 200, 400, 40}};
}

void UpdateOption(int index) {
    // A cancelled menu leaves index -1, which takes the second branch.
    if (index == 0 || index == 1) {
        UpdateChosen(index);
    } else {
        UpdateCancelled();
    }
}

void DrawOption() {
    const OptionMenu* menu = CurrentOptionMenu();
    if (menu == nullptr) {
        return;
    }
    const TitleScene& t = titleScene;
    DrawMenuBand(150, Utf8ToCp932(menu->question), t.smallFont);
    for (int i = 0; i < 2; ++i) {
        const int y = 220 + 60 * i;
        DrawMenuItem(i, 200, y, 600, y + 40, Utf8ToCp932(menu->labels[i]), 400, y + 8, t.largeFont);
    }
    // The block is centred on its first row and left-aligned.
    if (menu->explanation.empty()) {
        return;
    }
    // If the first row is 480 pixels wide, the block starts at x 160.
    const int left = 400 - TextWidth(Utf8ToCp932(menu->explanation[0]), t.smallFont) / 2;
    int y = 400;
    for (const char* row : menu->explanation) {
        DrawStringToHandle(left, y, Utf8ToCp932(row).c_str(), kMenuWhite, t.smallFont);
        y += 20;
    }
}

// The opening notice: black for a moment, the notice comes up, a click dismisses it, the
// screen goes black and the title follows.
#include "menus/notice_scene.h"

#include "core/scene.h"
#include "effects/fade.h"
#include "persistence/records.h"
#include "platform/platform.h"
#include "ui/choice_menu.h"
#include "ui/menu_look.h"

NoticeScene noticeScene;

namespace {

constexpr int kDarkTicks = 100;

// The block of rows between the heading and the prompt, left-aligned on the first row.
constexpr const char* kBodyRows[] = {
    "基本的にマウスの左・右クリックで操作します。詳しい操作方法に",
    "ついては、マニュアルテキストを参照するか、ゲーム中にキーボー",
    "ドの『Ｈ（ヘルプ）』を押して確認して下さい。",
    "ＲＰＧのような画面で物語が進みますが、演出上のものであり、プ",
    "レイヤーが探索するといった事はありません。ご注意下さい。",
};
constexpr int kBodyTop = 202;
constexpr int kRowStep = 20;

void EnterNotice() {
    NoticeScene& n = noticeScene;
    n.ticks = 0;
    n.state = NoticeState::Dark;
    n.stateTicks = 0;
    n.largeFont = CreateMenuFont(24);
    n.font = CreateMenuFont(16);
    // Black that does not move until the notice comes up.
    StartFade(kFadeHoldBlack);
    SceneEntryPending = false;
}

void ChangeState(NoticeState state) {
    noticeScene.state = state;
    noticeScene.stateTicks = 0;
}

// One tick of the state machine; true when the scene leaves.
bool UpdateState() {
    NoticeScene& n = noticeScene;
    switch (n.state) {
    case NoticeState::Dark:
        if (n.stateTicks >= kDarkTicks) {
            ChangeState(NoticeState::FadeIn);
            StartFade(kFadeOpenFast);
        }
        return false;
    case NoticeState::FadeIn:
        if (!CurrentFade().active) {
            ChangeState(NoticeState::Wait);
            // No boxes: the first click after the menu's delay closes it.
            MenuOpen({}, true);
        }
        return false;
    case NoticeState::Wait:
        if (!choiceMenu.open) {
            StartFade(kFadeCloseSlow);
            ChangeState(NoticeState::FadeOut);
        }
        return false;
    case NoticeState::FadeOut:
        return CurrentFade().done;
    }
    return false;
}

void LeaveNotice() {
    // Stored with the global record's next save; dismissing alone writes nothing.
    globalRecord.noticeSeen = 1;
    DeleteMenuFont(noticeScene.largeFont);
    DeleteMenuFont(noticeScene.font);
    ChangeScene(kSceneTitle);
}

void DrawNotice() {
    const int font = noticeScene.font;
    SetBackgroundColor(0, 0, 0);
    ClearDrawScreen();
    DrawCentredText(Utf8ToCp932("～操作方法～"), 400, 172, GetColor(255, 0, 0), font);
    const int left = 400 - TextWidth(Utf8ToCp932(kBodyRows[0]), font) / 2;
    int y = kBodyTop;
    for (const char* row : kBodyRows) {
        DrawStringToHandle(left, y, Utf8ToCp932(row).c_str(), kMenuWhite, font);
        y += kRowStep;
    }
    DrawCentredText(Utf8ToCp932("マウスをクリックして下さい。"), 400, 392, kMenuWhite, font);
    DrawFade();
}

} // namespace

void UpdateNoticeScene() {
    if (SceneEntryPending) {
        EnterNotice();
    }
    NoticeScene& n = noticeScene;
    UpdateInput(n.input, ReadPad());
    const bool leave = UpdateState();
    MenuUpdate();
    n.ticks += 1;
    n.stateTicks += 1;
    if (leave) {
        LeaveNotice();
    } else {
        DrawNotice();
    }
}

void ResetNoticeScene() {
    noticeScene = NoticeScene{};
}

// The in-game overlays: opening, fading, answering and drawing, the help and rule lines,
// and the letter keys that open them.
#include "story/overlays.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "conversation/name_table.h"
#include "conversation/talk_player.h"
#include "core/input.h"
#include "core/scene.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/roulette.h"
#include "effects/save_notice.h"
#include "persistence/game_state.h"
#include "platform/platform.h"
#include "story/bookmark_picture.h"
#include "story/captions.h"
#include "story/in_game_scene.h"
#include "story/story_flow.h"
#include "ui/choice_menu.h"
#include "ui/config_screen.h"
#include "ui/menu_look.h"

namespace {

// Added or taken away once per UpdateOverlay call, so a full fade in or out lasts about twenty
// ticks.
constexpr float kAlphaStep = 0.05f;
// The dim's strength at full fade, on the 0..255 blend scale; DrawOverlay scales it by the
// overlay's alpha, so halfway through a fade it is 72.
constexpr int kDimAlpha = 144;
// Deeper over a conversation's window, whose text would show around the panels.
constexpr int kDimOverTalkAlpha = 224;
// A cap on what RuleLines gives. The table's 23 rules stay below it, and since some replace others
// at most 20 show together: the last then stands at y 100 + 19 * 20 = 480, inside the panel that
// DrawLines ends at 540.
constexpr size_t kMaxLines = 50;

// One record per kind, indexed by the enumerator's value. All kinds share the single choiceMenu
// for input and answer, which is why OpenOverlayByHotkey opens one only while no other is open.
std::array<Overlay, kOverlayCount> overlays;

Overlay& Get(OverlayKind kind) {
    return overlays[static_cast<size_t>(kind)];
}

// The kinds that ask yes or no. This decides the menu's boxes, the body font, whether an answer is
// recorded on closing, and the dim used over a conversation.
bool IsConfirmation(OverlayKind kind) {
    return kind == OverlayKind::Save || kind == OverlayKind::ReturnToTitle ||
           kind == OverlayKind::LoadBookmark || kind == OverlayKind::BookmarkList;
}

// The band's top and heading of each overlay; the status heading is the caption.
int BandTop(OverlayKind kind) {
    switch (kind) {
    case OverlayKind::Status:
        return 90;
    case OverlayKind::Help:
    case OverlayKind::Rules:
        return 50;
    default:
        // The confirmations: the band sits just above the two choice boxes, the first of which
        // starts at y 260.
        return 190;
    }
}

std::string Heading(OverlayKind kind) {
    switch (kind) {
    case OverlayKind::Status:
        return CaptionText(gameState.chapter, gameState.turn);
    case OverlayKind::Help:
        return Utf8ToCp932("操作説明");
    case OverlayKind::Rules:
        return Utf8ToCp932("ルール");
    case OverlayKind::Save:
        return Utf8ToCp932("セーブします。");
    case OverlayKind::ReturnToTitle:
        return Utf8ToCp932("ゲームを終了し、タイトルメニューに戻ります。");
    case OverlayKind::LoadBookmark:
        return Utf8ToCp932("ゲームを終了し、最後にセーブしたところから始めます。");
    case OverlayKind::BookmarkList:
        return Utf8ToCp932("ゲームを終了し、栞の一覧に移ります。");
    }
    return {};
}

// A rule line with the revealed indices it needs and those that replace it.
struct RuleLine {
    // The rule shows once this index is revealed, unless either index in hiddenBy is revealed too;
    // one of those is enough to hide it.
    int shownBy;
    int hiddenBy[2]; // -1: unused
    const char* text;
};

// The order here is the order on the screen, not that of the indices: 21 stands right after 6.
// Indices 8, 9 and 10 are stages of one rule, so with all three revealed only the line of 10
// shows; 22 replaces 7 in the same way.
constexpr RuleLine kRuleLines[] = {
    {0, {-1, -1}, "・ゲームは７巡行う。"},
    {1, {-1, -1}, "・７巡が終わった時点で、最も点数の低い男女１名ずつが、ゲームから脱落する。"},
    {2,
     {-1, -1},
     "・ゲームを終えるまでに、参加者のうち２名の脱落があった場合、その時点でゲームは終わる。"},
    {3, {-1, -1}, "・ダイスの出目が『１』だった場合、『黒いカードを一枚引く』。"},
    {4,
     {-1, -1},
     "・『黒いカード』は全員に対してのカードである。カードは手に入れたその場で見せ、使う。"},
    {5, {-1, -1}, "・ダイスの出目が『２』『３』『４』『５』だった場合、『白いカードを一枚引く』。"},
    {6, {-1, -1}, "・持っているカードは、公開するまでは『他者に知られてはならない』。"},
    {21, {-1, -1}, "・ダイスの出目が『６』だった場合、『点数を１つ失う』。"},
    {8, {9, 10}, "・ダイスの出目が『７』『８』『９』だった場合、『カードを使う事ができる』。"},
    {9, {10, -1}, "・ダイスの出目が『７』『９』だった場合、『カードを使う事ができる』。"},
    {10,
     {-1, -1},
     "・ダイスの出目が『７』『９』だった場合、相手を指名して『カードを使う事ができる』。"},
    {11,
     {-1, -1},
     "・以前に自分が使った『同じ指示のカード』、もしくは『少ない印の数のカード』は使えない。"},
    {19, {-1, -1}, "・ダイスの出目が『８』だった場合、『カードを使わなければならない』。"},
    {20, {-1, -1}, "・カードを持っていない場合、また使えるカードがない場合は、その限りではない。"},
    {17, {-1, -1}, "・『カードを使う』事を宣言したあと、使うカードを公開する。"},
    {12, {-1, -1}, "・カードの指示に相手が必要な場合は、『ルーレットが選ぶ』。"},
    {18, {-1, -1}, "・砂時計が動けば、それは『制限時間』がある事を意味する。"},
    {13,
     {-1, -1},
     "・カードの指示が達成された場合、使った者とその相手は、『印の数の点数を得る』。"},
    {14,
     {-1, -1},
     "・カードの指示が達成されなかった場合、カードを使った者は『ゲームから脱落する』。"},
    {16,
     {-1, -1},
     "・指名してカードを使い、達成されなかった場合、指名された者は『ゲームから脱落する』。"},
    {15, {-1, -1}, "・カードの指示が達成されれば、『カードは破れる』。"},
    {7, {22, -1}, "・ダイスの出目が『１０』だった場合、『点数を１つ得る』。"},
    {22, {-1, -1}, "・ダイスの出目が『１０』だった場合、『相手を指名してカードを一枚奪う』。"},
};

// The range check comes before the array is read and makes the -1 of an unused hiddenBy entry
// count as not revealed, so it hides nothing.
bool Revealed(int k) {
    return k >= 0 && k < kRuleLineCount && gameState.ruleRevealed[k] == 1;
}

void OpenMenuOf(OverlayKind kind) {
    // Each box is top, left, width and height. They must match the rectangles DrawChoices draws (x
    // 200 to 600, y 260 to 300 and 320 to 360), or the clickable area drifts away from the
    // picture.
    if (IsConfirmation(kind)) {
        // "はい" and "いいえ"; a right click answers nothing.
        MenuOpen({{260, 200, 400, 40}, {320, 200, 400, 40}}, true);
    } else {
        // No boxes: the next click after the menu's delay closes it.
        MenuOpen({}, true);
    }
}

// Help and rules get no body font because DrawLines writes their text in the heading font. The
// fonts made here last until CloseOverlay deletes them.
void CreateFonts(OverlayKind kind, Overlay& overlay) {
    overlay.headingFont = CreateMenuFont(16);
    if (kind == OverlayKind::Status) {
        overlay.bodyFont = CreateMenuFont(20);
    } else if (IsConfirmation(kind)) {
        overlay.bodyFont = CreateMenuFont(24);
    }
}

void DrawStatus(const Overlay& overlay) {
    const unsigned red = kMenuBandRed;
    const int font = overlay.bodyFont;
    for (int i = 0; i < kPlayerCount; ++i) {
        // Rows are 48 high with a gap of 2. Player 3, for example, has y0 = 136 + 150 = 286, a
        // black row with white ink, and text at y 300.
        const int y0 = 136 + 50 * i;
        const bool even = i % 2 == 0;
        DrawBox(100, y0, 700, y0 + 48, even ? kMenuWhite : kMenuBlack, TRUE);
        DrawBox(100, y0, 700, y0 + 48, red, FALSE);
        const PlayerColour& c = PlayerColours[i];
        const unsigned mark = GetColor(c.r, c.g, c.b);
        // The disc and the triangle, ten pixels lower, overlap into one marker in the player's
        // colour.
        DrawStringToHandle(171, y0 + 9, Utf8ToCp932("●").c_str(), mark, font);
        DrawStringToHandle(170, y0 + 19, Utf8ToCp932("▲").c_str(), mark, font);
        const unsigned ink = even ? kMenuBlack : kMenuWhite;
        const int y = y0 + 14;
        // The placeholder is swapped in place for the player's current name, so a renamed player
        // shows correctly.
        std::string name = PlayerPlaceholder(i);
        ReplaceNames(name);
        DrawStringToHandle(210, y, name.c_str(), ink, font);
        DrawStringToHandle(320, y, Utf8ToCp932("カード").c_str(), ink, font);
        // CountText pads a single digit with a full-width space, which keeps the fixed position of
        // the unit after it right for one and two digits.
        DrawStringToHandle(394, y, CountText(gameState.whiteCards[i]).c_str(), ink, font);
        DrawStringToHandle(440, y, Utf8ToCp932("枚").c_str(), ink, font);
        DrawStringToHandle(520, y, Utf8ToCp932("得点").c_str(), ink, font);
        DrawStringToHandle(574, y, CountText(gameState.score[i]).c_str(), ink, font);
    }
}

void DrawLines(const Overlay& overlay) {
    DrawBox(40, 90, 760, 540, kMenuWhite, TRUE);
    int y = 100;
    for (const std::string& line : overlay.lines) {
        // An empty string ends the list, so a blank line cannot be used as a spacer: everything
        // after it would go undrawn.
        if (line.empty()) {
            break;
        }
        DrawStringToHandle(50, y, line.c_str(), kMenuBlack, overlay.headingFont);
        y += 20;
    }
}

// The label order is the menu's index order, and CloseOverlay stores that index as the answer.
// Swapping the labels would swap what the player's choice does.
void DrawChoices(const Overlay& overlay) {
    constexpr const char* kLabels[] = {"はい", "いいえ"};
    for (int i = 0; i < 2; ++i) {
        const int y = 260 + 60 * i;
        DrawMenuItem(i, 200, y, 600, y + 40, Utf8ToCp932(kLabels[i]), 400, y + 8, overlay.bodyFont);
    }
}

// The literals are UTF-8 while the drawing calls are given code page 932, so each line is
// converted once here instead of at every draw.
std::vector<std::string> Cp932Lines(const std::vector<const char*>& lines) {
    std::vector<std::string> texts;
    for (const char* line : lines) {
        texts.push_back(Utf8ToCp932(line));
    }
    return texts;
}

// The arrows and the page keys turn the help between its two pages.
void TurnHelpPage(Overlay& overlay) {
    const InputState& in = InGameInput();
    const bool next = in.right == KeyState::Pressed || in.pageDown == KeyState::Pressed;
    const bool back = in.left == KeyState::Pressed || in.pageUp == KeyState::Pressed;
    // Forward wins when both directions are pressed in the same tick; with neither, the page
    // stays.
    const int page = next ? 1 : (back ? 0 : overlay.page);
    // The lines are rebuilt only when the page really changes, so pressing right on the second
    // page does nothing.
    if (page != overlay.page) {
        overlay.page = page;
        overlay.lines = page == 1 ? HelpSecondPageLines() : HelpLines();
    }
}

// A save the player asks for restarts at the beginning of the act it was made in; it says
// so once written (a failure says so by itself).
void SaveByPlayer() {
    // What is written is ActSnapshot, not the live gameState. The picture is taken in the next
    // drawn frame, before the overlays are drawn into it.
    if (WriteStampedBookmark(ActSnapshot, BookmarkSlot, PictureMoment::NextFrame)) {
        ShowNotice("保存しました");
    }
}

// The status and the rules belong to the game rounds of a play-through.
bool InPlayedRounds() {
    return !ReplayActive && gameState.chapter >= 2 && gameState.chapter <= 19;
}

} // namespace

const Overlay& GetOverlay(OverlayKind kind) {
    return Get(kind);
}

// The first help page, 10 to 12 lines: the P and R lines appear only once their screens are
// unlocked. The flags are read when the page is built, that is on opening and on turning back to
// it.
std::vector<std::string> HelpLines() {
    std::vector<const char*> lines = {
        "［左クリック］…決定します。会話を進めます。",
        "［右クリック］…キャンセルします。会話ウィンドウを消します。",
        "［マウスホイール（アップロール）］…会話の履歴を表示します。",
        "［マウスホイール（ダウンロール）］…会話を進めます。",
        "［Ｅｎｔｅｒ］…会話を進めます。",
        "［Ｃ］…コンフィグを行います。",
    };
    if (gameState.scoreScreenUnlocked == 1) {
        lines.push_back("［Ｐ］…キャラクターの状態を表示します。");
    }
    if (gameState.rulesUnlocked == 1) {
        lines.push_back("［Ｒ］…開示されているルールを表示します。");
    }
    lines.push_back("［Ｓ］…セーブします。");
    lines.push_back("［Ｅ］…タイトルメニューに戻ります。");
    lines.push_back("［Ｃｔｒｌ］…押している状態で、スキップします。");
    lines.push_back("［→］…操作説明の続きを表示します。");
    return Cp932Lines(lines);
}

std::vector<std::string> HelpSecondPageLines() {
    return Cp932Lines({
        "［スペース］…Ｅｎｔｅｒと同じく、決定します。会話を進めます。",
        "［ＢａｃｋＳｐａｃｅ］…右クリックと同じく、キャンセルします。",
        "［↑↓←→］…メニューの項目を選びます。場面によっては歩きます。",
        "［↑］［ＰａｇｅＵｐ］…会話の履歴を表示します。",
        "　　　　　　履歴の中では［↓］［ＰａｇｅＤｏｗｎ］で新しい方へ戻ります。",
        "［Ａ］…オートモードを開始、終了します。",
        "［Ｐ］…キャラクターの状態を表示します（解放されてから）。",
        "［Ｒ］…開示されているルールを表示します（解放されてから）。",
        "［Ｆ５］…今いる栞にすぐセーブします。",
        "［Ｆ９］…最後にセーブしたところから始めます（確認があります）。",
        "［Ｌ］…栞の一覧に移ります（確認があります）。",
        "［Ａｌｔ＋Ｅｎｔｅｒ］［Ｆ１１］…全画面表示を切り替えます。",
        "［Ｅｓｃ］…すぐにゲームを終了します。確認もセーブもしません。",
        "［コントローラー］…十字キーで選び、Ａで決定、Ｂでキャンセルします。",
        "　　　　　　スタートでコンフィグ、ＬＢ／ＲＢを押している間スキップします。",
        "［←］…前のページに戻ります。",
    });
}

// Filters the table by what has been revealed, keeping its order. With 5, 8 and 9 revealed the
// result is the lines of 5 and 9, as 9 hides 8. With nothing revealed it is empty and the panel
// shows no text.
std::vector<std::string> RuleLines() {
    std::vector<std::string> texts;
    for (const RuleLine& rule : kRuleLines) {
        if (Revealed(rule.shownBy) && !Revealed(rule.hiddenBy[0]) && !Revealed(rule.hiddenBy[1]) &&
            texts.size() < kMaxLines) {
            texts.push_back(Utf8ToCp932(rule.text));
        }
    }
    return texts;
}

void OpenOverlay(OverlayKind kind) {
    Overlay& overlay = Get(kind);
    // Opening an open overlay does nothing; otherwise its fonts would be made a second time, the
    // first handles lost, and its fade restarted.
    if (overlay.open) {
        return;
    }
    overlay.alpha = 0.0f;
    overlay.open = true;
    // Clears the answer of the previous use, so an old yes cannot be taken for a new one.
    overlay.answer = kAnswerNone;
    overlay.page = 0;
    overlay.lines.clear();
    if (kind == OverlayKind::Help) {
        overlay.lines = HelpLines();
    } else if (kind == OverlayKind::Rules) {
        overlay.lines = RuleLines();
    }
    CreateFonts(kind, overlay);
    // The menu is what keeps the overlay up: UpdateOverlay fades in while choiceMenu is open and
    // out once it has closed.
    OpenMenuOf(kind);
}

// Gives true only on the one tick in which the fade out ends and the overlay closes. Callers read
// the answer at that moment; before it, the answer is still kAnswerNone.
bool UpdateOverlay(OverlayKind kind) {
    Overlay& overlay = Get(kind);
    if (!overlay.open) {
        return false;
    }
    if (choiceMenu.open) {
        if (kind == OverlayKind::Help) {
            TurnHelpPage(overlay);
        }
        overlay.alpha += kAlphaStep;
        // The clamp matters beyond tidiness: repeated float steps need not land on 1.0, and
        // DrawOverlay shows the contents only at exactly 1.0.
        if (overlay.alpha > 1.0f) {
            overlay.alpha = 1.0f;
        }
        return false;
    }
    // The menu has been answered. The fade runs down from wherever it stood, so a click during the
    // fade in turns it round without a jump.
    overlay.alpha -= kAlphaStep;
    if (overlay.alpha > 0.0f) {
        return false;
    }
    overlay.alpha = 0.0f;
    CloseOverlay(kind);
    return true;
}

// Expects an open overlay, as it deletes the fonts without checking. The answer is taken from the
// shared menu, so this must run before another menu is opened.
void CloseOverlay(OverlayKind kind) {
    Overlay& overlay = Get(kind);
    if (IsConfirmation(kind)) {
        overlay.answer = choiceMenu.index;
    }
    DeleteMenuFont(overlay.headingFont);
    DeleteMenuFont(overlay.bodyFont);
    overlay.open = false;
}

// Closes without a fade. Confirmations record whatever index the menu holds, but nothing here acts
// on it.
void CloseAllOverlays() {
    for (int k = 0; k < kOverlayCount; ++k) {
        if (overlays[static_cast<size_t>(k)].open) {
            CloseOverlay(static_cast<OverlayKind>(k));
        }
    }
}

void DrawOverlay(OverlayKind kind) {
    const Overlay& overlay = Get(kind);
    if (!overlay.open) {
        return;
    }
    // Confirmations keep the lighter dim even over a conversation; the deeper one is for the
    // status, help and rules panels while the conversation window is visible.
    const bool overTalk = !IsConfirmation(kind) && talkPlayer.active && !talkPlayer.hidden;
    const int dim = overTalk ? kDimOverTalkAlpha : kDimAlpha;
    SetDrawBlendMode(kBlendAlpha, static_cast<int>(overlay.alpha * static_cast<float>(dim)));
    DrawBox(0, 0, 800, 600, kMenuBlack, TRUE);
    // Blending is reset before the early return below, so that neither the panels nor whatever is
    // drawn after this overlay turns translucent.
    SetDrawBlendMode(kBlendNone, 0);
    // The contents show only while fully faded in, never while fading.
    if (overlay.alpha != 1.0f) {
        return;
    }
    DrawMenuBand(BandTop(kind), Heading(kind), overlay.headingFont);
    switch (kind) {
    case OverlayKind::Status:
        DrawStatus(overlay);
        break;
    case OverlayKind::Help:
    case OverlayKind::Rules:
        DrawLines(overlay);
        break;
    default:
        DrawChoices(overlay);
        break;
    }
}

// Wider than the overlays of this file: the configuration screen, a cut-in, a die and the roulette
// count too, so no letter key opens an overlay over them.
bool AnyOverlayOpen() {
    if (configScreen.open || CutInActive() || DiceRollActive() || RouletteActive()) {
        return true;
    }
    for (const Overlay& overlay : overlays) {
        if (overlay.open) {
            return true;
        }
    }
    return false;
}

// True means the input is held and the story must not run this tick, including the tick in which
// an overlay closes. Only the first open screen in the order below is handled. *leaveGame is set
// on a confirmed departure and otherwise left untouched.
bool UpdateInGameOverlays(bool* leaveGame) {
    // The scene updates this screen separately through ConfigUpdate; here it only holds the story.
    if (configScreen.open) {
        return true;
    }
    if (Get(OverlayKind::ReturnToTitle).open) {
        // The order of the two conditions matters: the answer is looked at only after
        // UpdateOverlay has reported the close that records it.
        if (UpdateOverlay(OverlayKind::ReturnToTitle) &&
            Get(OverlayKind::ReturnToTitle).answer == kAnswerYes) {
            *leaveGame = true;
        }
        return true;
    }
    if (Get(OverlayKind::BookmarkList).open) {
        if (UpdateOverlay(OverlayKind::BookmarkList) &&
            Get(OverlayKind::BookmarkList).answer == kAnswerYes) {
            // Both ways out set *leaveGame; this flag is what tells the bookmark list from a plain
            // return to the title.
            ReturnToBookmarkList = true;
            *leaveGame = true;
        }
        return true;
    }
    if (Get(OverlayKind::LoadBookmark).open) {
        // The bookmark is loaded only after a yes, by the last operand. If that fails, a notice
        // appears and the running game goes on, since *leaveGame stays as it was.
        if (UpdateOverlay(OverlayKind::LoadBookmark) &&
            Get(OverlayKind::LoadBookmark).answer == kAnswerYes && !ResumeFromBookmark()) {
            ShowNotice("栞を読み込めませんでした");
        }
        return true;
    }
    if (Get(OverlayKind::Save).open) {
        if (UpdateOverlay(OverlayKind::Save) && Get(OverlayKind::Save).answer == kAnswerYes) {
            SaveByPlayer();
        }
        return true;
    }
    for (OverlayKind kind : {OverlayKind::Status, OverlayKind::Rules, OverlayKind::Help}) {
        if (Get(kind).open) {
            // The result is dropped because these screens ask nothing; closing them has no further
            // effect.
            UpdateOverlay(kind);
            return true;
        }
    }
    return false;
}

// True whenever C was pressed with the screen closed, even if only a notice came of it, so the
// caller handles no other key in that tick.
bool OpenConfigByHotkey() {
    if (hotkeyEdges.c != KeyState::Pressed || configScreen.open) {
        return false;
    }
    // Looks at the overlays alone, not AnyOverlayOpen, which would also refuse during a cut-in or
    // the roulette.
    const bool overlayOpen = std::any_of(overlays.begin(), overlays.end(),
                                         [](const Overlay& overlay) { return overlay.open; });
    // Tested before choiceMenu because an open overlay usually holds that menu as well, and the
    // player would be told about a die instead.
    if (overlayOpen) {
        ShowNotice("開いている画面を閉じてから、コンフィグを開いてください。");
    } else if (choiceMenu.open) {
        // A die waiting for its throw holds the choice menu the screen needs, and its
        // result hangs on when the menu closes.
        ShowNotice("ダイスを振ってから、コンフィグを開いてください。");
    } else {
        OpenConfig();
    }
    return true;
}

void OpenOverlayByHotkey() {
    // The configuration screen opens over the cut-in, the roulette and a rolling die too:
    // they stand still while it is open, and their outcome is fixed already.
    if (OpenConfigByHotkey() || AnyOverlayOpen()) {
        return;
    }
    // At most one key acts per tick, the earliest in this chain. A key whose condition fails does
    // not block the rest: P before its unlocking still lets a simultaneous S through.
    const HotkeyEdges& keys = hotkeyEdges;
    if (keys.h == KeyState::Pressed) {
        OpenOverlay(OverlayKind::Help);
    } else if (keys.p == KeyState::Pressed && gameState.scoreScreenUnlocked == 1 &&
               InPlayedRounds()) {
        OpenOverlay(OverlayKind::Status);
    } else if (keys.r == KeyState::Pressed && gameState.rulesUnlocked == 1 && InPlayedRounds()) {
        OpenOverlay(OverlayKind::Rules);
    } else if (keys.s == KeyState::Pressed && !ReplayActive) {
        // A replay has no bookmark slot to write.
        OpenOverlay(OverlayKind::Save);
    } else if (keys.e == KeyState::Pressed) {
        OpenOverlay(OverlayKind::ReturnToTitle);
    } else if (keys.f5 == KeyState::Pressed && !ReplayActive) {
        // Saves at once, without the confirmation that S asks for.
        SaveByPlayer();
    } else if (keys.f9 == KeyState::Pressed && !ReplayActive) {
        OpenOverlay(OverlayKind::LoadBookmark);
    } else if (keys.l == KeyState::Pressed) {
        OpenOverlay(OverlayKind::BookmarkList);
    }
}

void DrawInGameOverlays() {
    // Drawn in the order of the enumerators; closed overlays draw nothing.
    for (int k = 0; k < kOverlayCount; ++k) {
        DrawOverlay(static_cast<OverlayKind>(k));
    }
}

void ResetOverlays() {
    // Puts every record back to its defaults without deleting fonts, so overlays still open have
    // to go through CloseAllOverlays first.
    overlays = {};
}

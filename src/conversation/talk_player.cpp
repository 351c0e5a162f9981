// The talk player: the states and timing of a conversation, from TalkStart to TalkEnd.
#include "conversation/talk_player.h"

#include "audio/se.h"
#include "conversation/backlog.h"
#include "conversation/message_window.h"
#include "conversation/name_table.h"
#include "conversation/read_marks.h"
#include "effects/onomatopoeia.h"
#include "persistence/records.h"
#include "persistence/settings.h"
#include "platform/platform.h"
#include "ui/auto_mode.h"
#include "ui/config_screen.h"

#include <algorithm>
#include <string>

TalkPlayer talkPlayer;

namespace {

constexpr float kFadeStep = 0.1f;
constexpr int kTalkFontSize = 24;

// The window pictures, loaded once for the whole run.
constexpr const char* kWindowTileFile = "会話ウィンドウ.bmp";
constexpr std::array<const char*, 4> kBalloonFiles = {
    nullptr,
    "吹き出し：発声.bmp",
    "吹き出し：叫び.bmp",
    "吹き出し：思案.bmp",
};
constexpr const char* kCursorFile = "カーソル.bmp";

std::string WindowPicturePath(const char* file) {
    return Utf8ToCp932(std::string(".\\graphic\\会話\\") + file);
}

int LoadWindowPicture(const char* file) {
    return LoadGraph(WindowPicturePath(file).c_str());
}

// The window's picture is the first file the game loads. Without it the folder lacks
// its pictures (a zip unpacked by a tool that changed the names in it, say): the player
// is told which file is missing instead of being shown an empty window.
void CheckFirstPicture() {
    if (talkPlayer.windowTile == -1 &&
        !ContentFileExists(WindowPicturePath(kWindowTileFile).c_str())) {
        TellPlayer(std::string("karunera: graphic/会話/") + kWindowTileFile +
                   " is missing: the game's folder is incomplete, or was unpacked by a tool "
                   "that changed the names of its files");
    }
}

bool CharactersRemain() {
    return talkPlayer.textCursor < talkPlayer.pageText.size();
}

// Reveals the next character: a line break moves to the next line (the tenth line takes
// the rest of a page with too many), anything else joins the current line.
void RevealOne() {
    TalkPlayer& p = talkPlayer;
    const char16_t c = p.pageText[p.textCursor];
    ++p.textCursor;
    if (c != kLineBreak) {
        p.lines[static_cast<size_t>(p.lineIndex)] += c;
    } else if (p.lineIndex < kTalkLineCount - 1) {
        ++p.lineIndex;
    }
}

// The page's sound effect and onomatopoeia, on the first tick it is shown.
void StartPageEffects(const TalkPage& page) {
    if (!page.sound.empty()) {
        StopFirstSe();
        PlaySe((".\\sound\\" + page.sound).c_str(), false);
    }
    if (page.hasOnomatopoeia != 1) {
        return;
    }
    if (page.onomatopoeiaState == 0) {
        StartOnomatopoeia(page.onomatopoeiaUid, page.onomatopoeiaFile.c_str(), page.num, page.inter,
                          page.ctrX, page.ctrY, page.width, page.height);
        return;
    }
    for (int slot = 0; slot < kOnomatopoeiaSlots; ++slot) {
        if (GetOnomatopoeiaSlot(slot).uid == page.onomatopoeiaUid) {
            StopOnomatopoeia(slot);
        }
    }
}

// The next page's effect is decoded ahead while this page is read (its act named it too,
// but it may have been let go of since, to make room for others).
void FindNextPageSound() {
    const TalkPlayer& p = talkPlayer;
    const size_t next = static_cast<size_t>(p.pageIndex) + 1;
    if (next < p.pages.size() && !p.pages[next].sound.empty()) {
        FindSoundsAhead(
            [path = ".\\sound\\" + p.pages[next].sound] { return std::vector<std::string>{path}; });
    }
}

// The characters a page shows, line breaks not counted.
int ShownCharacters(const std::u16string& text) {
    return static_cast<int>(text.size() -
                            static_cast<size_t>(std::count(text.begin(), text.end(), kLineBreak)));
}

// Auto mode moves on once the page's text is complete and it has waited its time, but
// never while the window is hidden or the page's own sound still plays.
bool AutoAdvanceDue(const TalkPage& page) {
    TalkPlayer& p = talkPlayer;
    if (!autoMode.on || CharactersRemain()) {
        return false;
    }
    if (p.hidden || (!page.sound.empty() && SePlaying((".\\sound\\" + page.sound).c_str()))) {
        autoMode.paused = true;
        return false;
    }
    autoMode.waited += 1;
    return autoMode.waited > AutoWaitTicks(ShownCharacters(p.pageText), playerSettings.autoSpeed);
}

// Showing: reveal, hide or show the window, advance. Returns true when the conversation
// has ended; leaves state at Transition (with fade set) when a new page began.
bool UpdateShowing() {
    TalkPlayer& p = talkPlayer;
    const InputState& in = p.input;
    const TalkPage& page = p.pages[static_cast<size_t>(p.pageIndex)];
    if (p.stateFrames == 1) {
        StartPageEffects(page);
        FindNextPageSound();
        autoMode.waited = 0;
    }
    if (in.mouseRight == KeyState::Pressed) {
        p.hidden = !p.hidden;
    }
    // At the middle text speed a character a tick, as many as the speed allows otherwise.
    if (CharactersRemain()) {
        p.revealTicks += 1;
        const auto shown =
            static_cast<size_t>(TextCharactersShown(playerSettings.textSpeed, p.revealTicks));
        while (CharactersRemain() && p.textCursor < shown) {
            RevealOne();
        }
    }
    // In auto mode a click or Enter only turns it off.
    if (autoMode.on && (in.mouseLeft == KeyState::Pressed || in.enter == KeyState::Pressed)) {
        SetAutoMode(false);
        return false;
    }
    // With read-skip on, and in an ending, Ctrl stops at the first page never read before.
    const bool guarded = playerSettings.readSkip || p.unreadStopsSkip;
    const bool ctrlHeld = IsDown(in.ctrl) && (!guarded || PageRead(p.pageIndex));
    p.skipRefused = IsDown(in.ctrl) && !ctrlHeld;
    if (CharactersRemain() &&
        (ctrlHeld || in.enter == KeyState::Pressed || configRecord.instantText == 1)) {
        RevealAll();
        return false;
    }
    // Enter first completes the text (above) and moves on with a second press; a click
    // or a wheel turn does both at once. Nothing moves on in the tick right after a
    // transition, so one click never passes two pages.
    const bool advance = in.enter == KeyState::Pressed || in.mouseLeft == KeyState::Pressed ||
                         in.wheelBack == KeyState::Pressed || ctrlHeld || AutoAdvanceDue(page);
    if (!advance || p.hidden || p.stateFrames < 2) {
        return false;
    }
    RevealAll();
    BacklogAdd();
    MarkPageRead(p.pageIndex);
    ++p.pageIndex;
    if (p.pageIndex >= static_cast<int>(p.pages.size())) {
        return true;
    }
    const bool changed = BeginPage();
    p.state = TalkState::Transition;
    p.stateFrames = 0;
    p.fade = changed ? 0.0f : 1.0f;
    return false;
}

// Transition: the cross-fade runs; at its end the page is shown. A page without picture
// changes starts at fade 1 and so ends its transition in the tick it began. Returns true
// when the conversation has ended (the last page is a closing page whose text is never
// shown).
bool UpdateTransition() {
    TalkPlayer& p = talkPlayer;
    p.fade += kFadeStep;
    if (p.stateFrames >= 2 && IsDown(p.input.ctrl)) {
        p.fade = 1.0f;
    }
    if (p.fade < 1.0f) {
        return false;
    }
    p.state = TalkState::Showing;
    p.stateFrames = 0;
    std::vector<StandEntry> kept;
    for (StandEntry& stand : p.stands) {
        if (stand.act == StandAct::Leave) {
            continue;
        }
        if (stand.act == StandAct::Appear) {
            stand.act = StandAct::Keep;
        }
        kept.push_back(stand);
    }
    p.stands = std::move(kept);
    return p.pageIndex >= static_cast<int>(p.pages.size()) - 1;
}

// Lets a conversation's pictures and font go.
void ReleaseTalkPictures(TalkPlayer& p) {
    for (const auto& [file, handle] : p.pictureCache) {
        DeleteGraph(handle);
    }
    p.pictureCache.clear();
    if (p.font != -1) {
        DeleteFontToHandle(p.font);
        p.font = -1;
    }
}

} // namespace

void TalkInit() {
    TalkPlayer& p = talkPlayer;
    p.active = false;
    p.hidden = false;
    p.windowTile = LoadWindowPicture(kWindowTileFile);
    CheckFirstPicture();
    for (size_t kind = 1; kind < kBalloonFiles.size(); ++kind) {
        p.balloons[kind] = LoadWindowPicture(kBalloonFiles[kind]);
    }
    p.cursor = LoadWindowPicture(kCursorFile);
    p.newScreen = MakeScreen(800, 600, FALSE);
    p.oldScreen = MakeScreen(800, 600, FALSE);
    LoadNameTable();
}

int CreateTalkFont() {
    return CreateFontToHandle(Utf8ToCp932("ＭＳゴシック").c_str(), kTalkFontSize, 1,
                              kFontAntialiasedEdge);
}

bool TalkStart(int file) {
    TalkPlayer& p = talkPlayer;
    // A conversation started over one still playing replaces it: the pictures and the
    // font of the one replaced would otherwise never be freed.
    ReleaseTalkPictures(p);
    p.fade = 0.0f;
    p.ticks = 0;
    p.pageIndex = 0;
    p.active = true;
    p.hidden = false;
    p.state = TalkState::Idle;
    p.stateFrames = 0;
    p.pages.clear();
    p.lines = {};
    p.stands.clear();
    p.pageText.clear();
    p.textCursor = 0;
    ReadTalkPages(file, p.pages);
    // A section without pages has nothing to show: it ends at once, so a wait on it
    // ends in the same tick.
    if (p.pages.empty()) {
        p.active = false;
        return true;
    }
    p.font = CreateTalkFont();
    const bool changed = BeginPage();
    p.fade = changed ? 0.0f : 1.0f;
    p.state = TalkState::Transition;
    ClearOnomatopoeia();
    return true;
}

bool BeginPage() {
    TalkPlayer& p = talkPlayer;
    const TalkPage& page = p.pages[static_cast<size_t>(p.pageIndex)];
    p.stands = page.stands;
    bool changed = false;
    for (const StandEntry& stand : p.stands) {
        changed = changed || (stand.act != StandAct::Keep && stand.act != StandAct::Existing);
    }
    p.lines = {};
    p.lineIndex = 0;
    p.pageText = page.text;
    p.textCursor = 0;
    p.revealTicks = 0;
    return changed;
}

void RevealAll() {
    while (CharactersRemain()) {
        RevealOne();
    }
}

void TalkUpdate() {
    TalkPlayer& p = talkPlayer;
    p.skipRefused = false;
    if (!p.active) {
        return;
    }
    TalkFollowInput();
    if (backlog.open || configScreen.open) {
        return;
    }
    const bool wasShowing = p.state == TalkState::Showing;
    bool ended = false;
    if (wasShowing) {
        ended = UpdateShowing();
    }
    // A page that changes the pictures starts its cross-fade in the tick after the advance
    // (drawn at alpha 0 in this one); a page without changes is shown at once.
    if (!ended && p.state == TalkState::Transition && (!wasShowing || p.fade >= 1.0f)) {
        ended = UpdateTransition();
    }
    ++p.ticks;
    ++p.stateFrames;
    if (ended) {
        TalkEnd();
    }
}

void TalkFollowInput() {
    // The edges stay current while frozen, so a button held across the closing of a
    // screen over the conversation reads as held, not as a new press.
    if (talkPlayer.active) {
        UpdateInput(talkPlayer.input, ReadPad());
    }
}

void TalkDraw(bool tint) {
    if (!talkPlayer.active) {
        return;
    }
    DrawStands(tint);
    DrawMessageWindow();
}

void TalkEnd() {
    TalkPlayer& p = talkPlayer;
    if (!p.active) {
        return;
    }
    p.active = false;
    ReleaseTalkPictures(p);
    p.pages.clear();
    p.lines = {};
    p.stands.clear();
    p.pageText.clear();
    p.textCursor = 0;
    SaveReadMarks();
    for (int slot = 0; slot < kOnomatopoeiaSlots; ++slot) {
        if (GetOnomatopoeiaSlot(slot).active) {
            StopOnomatopoeia(slot);
        }
    }
    StopFirstSe();
}

void TalkRelease() {
    TalkPlayer& p = talkPlayer;
    TalkEnd();
    DeleteGraph(p.windowTile);
    for (int& balloon : p.balloons) {
        DeleteGraph(balloon);
        balloon = -1;
    }
    DeleteGraph(p.cursor);
    DeleteGraph(p.oldScreen);
    DeleteGraph(p.newScreen);
    p.windowTile = -1;
    p.cursor = -1;
    p.oldScreen = -1;
    p.newScreen = -1;
}

void ResetTalkPlayer() {
    talkPlayer = TalkPlayer{};
}

// The overlays the player opens with a letter key during play: the players' status (P),
// the controls (H), the rules revealed so far (R), the save confirmation (S) and the
// return-to-title confirmation (E). Each dims the screen, waits on the choice menu and
// fades away when the menu closes; while one is open the story is frozen.
#pragma once

#include <string>
#include <vector>

// The five overlays, in the order the in-game scene draws them (back to front).
enum class OverlayKind {
    ReturnToTitle = 0,
    Save = 1,
    Status = 2,
    Rules = 3,
    Help = 4,
    LoadBookmark = 5, // F9: play on from the bookmark, leaving this play
    BookmarkList = 6, // L: the title's bookmark list, leaving this play
};
inline constexpr int kOverlayCount = 7;

// Answers of the confirmations: the choice menu's index when they closed.
inline constexpr int kAnswerYes = 0;
inline constexpr int kAnswerNo = 1;
inline constexpr int kAnswerNone = -1;

// One overlay's record.
struct Overlay {
    bool open = false;
    float alpha = 0.0f;             // fade 0..1; the screen is dimmed by alpha * 144
    int answer = kAnswerNone;       // confirmations only
    int headingFont = -1;           // the band's heading (help and rules: every line)
    int bodyFont = -1;              // status list or confirmation choices; -1 for help, rules
    std::vector<std::string> lines; // help or rule lines, code page 932, at most 50
    int page = 0;                   // help: 0 the first page of controls, 1 the rest
};

// The overlay of a kind, for reading.
const Overlay& GetOverlay(OverlayKind kind);

// Opens the overlay and its choice menu; does nothing when it is open already.
void OpenOverlay(OverlayKind kind);
// One tick of the overlay: fades in while its menu is open, out once it has closed, then
// closes. True on the tick it closes.
bool UpdateOverlay(OverlayKind kind);
// Takes the confirmation's answer from the choice menu, deletes the fonts, closes.
void CloseOverlay(OverlayKind kind);
// Draws the overlay while it is open.
void DrawOverlay(OverlayKind kind);
// Closes every open overlay, as the in-game scene's entry does.
void CloseAllOverlays();

// The help overlay's control lines for the live play-through, code page 932, and the
// lines of its second page: every other control. The right arrow or Page Down turns to
// the second page, the left arrow or Page Up back.
std::vector<std::string> HelpLines();
std::vector<std::string> HelpSecondPageLines();
// The rules overlay's lines for the live play-through: the revealed rules, a later rule
// replacing the one it amends.
std::vector<std::string> RuleLines();

// True while the configuration screen, an overlay, the cut-in, the dice roll or the
// roulette is open: the letter keys open nothing then.
bool AnyOverlayOpen();
// The in-game scene's tick for an open configuration screen or overlay, which holds the
// tick (then true). A confirmed save writes the act's snapshot to the bookmark; a
// confirmed return to the title or to the bookmark list sets *leaveGame; a confirmed
// load plays on from the bookmark.
bool UpdateInGameOverlays(bool* leaveGame);
// The keys C, H, P, R, S, E, F9 and L on their Pressed edge: at most one opens, in that
// order, and only while nothing else is open; C also over the cut-in, the roulette and a
// rolling die, and where it cannot open a notice says why. F5 saves as S does, without
// the question.
void OpenOverlayByHotkey();
// The five overlays in drawing order.
void DrawInGameOverlays();

// A fresh run's state: every overlay closed.
void ResetOverlays();

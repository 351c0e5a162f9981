// The backlog: a ring of the last 32 pages read, opened with the wheel, Page Up or (in a
// conversation) Up, scrolled with them and Page Down or Down, closed with a right click.
#include "conversation/backlog.h"

#include "conversation/name_table.h"
#include "conversation/talk_player.h"
#include "platform/platform.h"

#include <cstdio>

Backlog backlog;

namespace {

constexpr int kVisiblePages = 6;  // pages on screen at once
constexpr int kPageHeight = 100;  // pixels between two pages
constexpr int kBottomPageY = 500; // where the newest page shown is drawn
constexpr int kBacklogFontSize = 18;
constexpr int kShadeAlpha = 192;
// Deeper over a conversation's window, whose text would show through between the pages.
constexpr int kShadeOverTalkAlpha = 232;

// An index brought into the ring, 0..31.
int Wrap(int index) {
    return (index % kBacklogPages + kBacklogPages) % kBacklogPages;
}

// The wheel turned forward, Page Up and Up go back to older pages; the wheel turned
// back, Page Down and Down come back towards the newest.
bool OlderAsked(const InputState& in) {
    return in.wheelForward == KeyState::Pressed || in.pageUp == KeyState::Pressed ||
           in.up == KeyState::Pressed;
}

bool NewerAsked(const InputState& in) {
    return in.wheelBack == KeyState::Pressed || in.pageDown == KeyState::Pressed ||
           in.down == KeyState::Pressed;
}

void OpenBacklog() {
    backlog.font = CreateFontToHandle(Utf8ToCp932("ＭＳゴシック").c_str(), kBacklogFontSize, 1,
                                      kFontAntialiasedEdge);
    backlog.open = true;
    backlog.scroll = 0;
}

void CloseBacklog() {
    DeleteFontToHandle(backlog.font);
    backlog.font = -1;
    backlog.open = false;
}

void DrawPage(int e, int y) {
    const unsigned white = GetColor(255, 255, 255);
    const unsigned black = GetColor(0, 0, 0);
    DrawBox(50, y + 5, 750, y + 95, white, FALSE);
    for (int line = 0; line < kBacklogLines; ++line) {
        const std::string& text =
            backlog.entries[static_cast<size_t>(e)][static_cast<size_t>(line)];
        DrawStringToHandle(80, y + 10 + 20 * line, text.c_str(), white, backlog.font, black);
    }
    // Numbered from the newest page (0) back, next to how many are held.
    char position[32];
    std::snprintf(position, sizeof position, "%2d / %2d", Wrap(backlog.newest - e), backlog.count);
    DrawStringToHandle(655, y + 10, position, white, backlog.font, black);
}

} // namespace

void BacklogReset() {
    CloseBacklog();
    backlog.count = 0;
    backlog.newest = 0;
    backlog.scroll = 0;
}

void BacklogAdd() {
    backlog.newest = Wrap(backlog.newest + 1);
    backlog.count = std::min(backlog.count + 1, kBacklogPages);
    auto& entry = backlog.entries[static_cast<size_t>(backlog.newest)];
    entry = {};
    // A page keeps its first five lines, each cut to what a line of the record holds.
    const int last = std::min(talkPlayer.lineIndex, kBacklogLines - 1);
    for (int i = 0; i <= last; ++i) {
        std::string line = Utf16ToCp932(talkPlayer.lines[static_cast<size_t>(i)]);
        CutToCapacity(line, kTextCapacity);
        entry[static_cast<size_t>(i)] = std::move(line);
    }
}

bool BacklogUpdate() {
    UpdateInput(backlog.input, ReadPad());
    const InputState& in = backlog.input;
    if (backlog.open) {
        if (in.mouseRight == KeyState::Pressed) {
            // The click that closes the backlog must not also hide the message window.
            talkPlayer.input.mouseRight = KeyState::Held;
            CloseBacklog();
            return false;
        }
        if (OlderAsked(in) && backlog.scroll < backlog.count - kVisiblePages) {
            ++backlog.scroll;
        }
        if (NewerAsked(in) && backlog.scroll > 0) {
            --backlog.scroll;
        }
        return true;
    }
    // Up walks a character outside conversations, so it opens the backlog only in one.
    const bool opened = in.wheelForward == KeyState::Pressed || in.pageUp == KeyState::Pressed ||
                        (talkPlayer.active && in.up == KeyState::Pressed);
    if (backlog.count >= 1 && opened) {
        OpenBacklog();
        return true;
    }
    return false;
}

void BacklogDraw() {
    if (!backlog.open) {
        return;
    }
    const bool windowShows = talkPlayer.active && !talkPlayer.hidden;
    SetDrawBlendMode(kBlendAlpha, windowShows ? kShadeOverTalkAlpha : kShadeAlpha);
    DrawBox(0, 0, 800, 600, GetColor(0, 0, 0), TRUE);
    SetDrawBlendMode(kBlendNone, 0);
    // Newest at the bottom, older pages above; with fewer than six pages the stack moves
    // up so that the oldest sits at the top of the screen.
    int e = Wrap(backlog.newest - backlog.scroll);
    int base = kBottomPageY;
    for (int k = 0; backlog.scroll + k < backlog.count; ++k) {
        const int y = backlog.count < kVisiblePages
                          ? base - (kVisiblePages - backlog.count) * kPageHeight
                          : base;
        DrawPage(e, y);
        e = Wrap(e - 1);
        base -= kPageHeight;
        if (base <= -kPageHeight) {
            break;
        }
    }
}

void ResetBacklog() {
    backlog = Backlog{};
}

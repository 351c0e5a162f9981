// The message window: window tiles along the bottom, the balloon resting on them, the
// revealed lines and the cursor that bobs once the page's text is complete.
#include "conversation/message_window.h"

#include "conversation/stand_pictures.h"
#include "conversation/talk_player.h"
#include "platform/platform.h"

namespace {

constexpr int kWindowY = 472;
constexpr int kTileWidth = 128;
constexpr int kFirstTileX = 976; // eleven tiles, right to left, down to x = -304
constexpr int kLastTileX = -304;
constexpr int kBalloonBottom = 474; // the balloon rests on the window
constexpr int kTextTop = 480;
constexpr int kTextTopAfterBreak = 466; // when the page starts with a line break
constexpr int kLineHeight = 28;
constexpr int kCursorX = 750;
constexpr int kCursorLowY = 572;
constexpr int kCursorHighY = 566;
constexpr int kCursorPhaseTicks = 16;

void DrawBalloon(const TalkPage& page) {
    const int kind = static_cast<int>(page.balloonKind);
    if (kind < 1 || kind > 3) {
        return;
    }
    const int picture = talkPlayer.balloons[static_cast<size_t>(kind)];
    int width = 0;
    int height = 0;
    GetGraphSize(picture, &width, &height);
    const int x = CentredX(page.balloonX, width);
    const int y = kBalloonBottom - height;
    if (page.mirrored != 0) {
        DrawTurnGraph(x, y, picture, TRUE);
    } else {
        DrawGraph(x, y, picture, TRUE);
    }
}

// Lines are drawn up to the one being revealed, so the lines below it are absent. Text
// is neither wrapped nor clipped: the page's line breaks are its layout.
void DrawLines() {
    const TalkPlayer& p = talkPlayer;
    const int top = p.lines[0].empty() ? kTextTopAfterBreak : kTextTop;
    for (int j = 0; j <= p.lineIndex; ++j) {
        const std::string text = Utf16ToCp932(p.lines[static_cast<size_t>(j)]);
        DrawStringToHandle(kPageTextX, top + kLineHeight * j, text.c_str(), GetColor(255, 255, 255),
                           p.font, GetColor(0, 0, 0));
    }
}

} // namespace

void DrawMessageWindow() {
    const TalkPlayer& p = talkPlayer;
    if (p.state == TalkState::Showing && !p.hidden) {
        const TalkPage& page = p.pages[static_cast<size_t>(p.pageIndex)];
        // An empty page shows no window, only the cursor that waits for the click.
        if (!p.pageText.empty()) {
            SetDrawBlendMode(kBlendAlpha, 255);
            for (int x = kFirstTileX; x >= kLastTileX; x -= kTileWidth) {
                DrawGraph(x, kWindowY, p.windowTile, TRUE);
            }
            DrawBalloon(page);
            SetDrawBlendMode(kBlendNone, 0);
            DrawLines();
        }
        if (p.textCursor >= p.pageText.size()) {
            const bool low = (p.ticks / kCursorPhaseTicks) % 2 == 0;
            DrawGraph(kCursorX, low ? kCursorLowY : kCursorHighY, p.cursor, TRUE);
        }
    }
    SetDrawBlendMode(kBlendNone, 0);
    SetDrawBright(255, 255, 255);
}

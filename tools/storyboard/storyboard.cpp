// The storyboard: watches the game after each frame, moves the act on as a reader would
// (Enter once a page is whole, the button or the chosen way of throwing for the dice, Enter
// once a roulette or a roll has come to rest) and keeps the pictures worth a panel.
#include "storyboard/storyboard.h"

#include "actscript/act_runner.h"
#include "conversation/talk_player.h"
#include "core/scene.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/roulette.h"
#include "persistence/game_state.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/runner_line.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// Waits longer than this many ticks (a second) get a panel when they end.
constexpr int kLongWaitTicks = 60;
// Frames between two inputs, so a key is up again before the next press.
constexpr int kInputGap = 4;
// A cut-in fades out before it ends; its panel is the picture once it has faded in.
constexpr int kCutInShownTick = 20;
// Where to click: the dice button, and the first way of throwing (the others lie a box's
// step below it).
constexpr int kDiceButtonY = 300;
constexpr int kDiceFirstChoiceY = 240;
constexpr int kDiceChoiceStep = 60;
constexpr int kEnterKey = 28;

// Thumbnails three to a row, with a gap around each.
constexpr int kColumns = 3;
constexpr int kGap = 6;
constexpr uint32_t kSheetBackground = 0xFF202020;
constexpr uint32_t kLabelBackground = 0xFF000000;
constexpr uint32_t kLabelInk = 0xFFFFFFFF;

// Label glyphs, five columns by seven rows, the high bit of the five the left column: the
// digits 0-9, then the letters of "frame" and "line".
using Glyph = std::array<uint8_t, 7>;
constexpr std::array<Glyph, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};
constexpr std::pair<char, Glyph> kLetters[] = {
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
};
// Labels are drawn at twice the glyphs' size on panels this wide or wider.
constexpr int kLargeLabelPanelWidth = 300;

// What was running after a frame: the effects whose end makes a panel.
struct Running {
    bool roll = false;
    bool roulette = false;
    bool cutIn = false;
    bool longWait = false;
    int waitTicks = 0; // ticks left of the runner's time wait
};

struct Storyboard {
    int chapter = 0;
    int turn = 0;
    int act = 0;
    int way = 0;          // the way of throwing taken where the dice ask for one
    bool started = false; // a frame has been seen
    bool ended = false;
    bool endedAtOnce = false;
    Running last;
    std::vector<uint32_t> previous; // the last frame's picture while something runs
    RunnerLine previousPoint;
    std::vector<uint32_t> cutIn; // the running cut-in, fully faded in
    RunnerLine cutInPoint;
    bool talkActive = false;
    int pageShown = -1; // the page of the running conversation already taken
    int nextInputFrame = 0;
    std::vector<StoryboardPanel> panels;
};

Storyboard board;

void Queue(const std::string& events) {
    std::string error;
    platform::QueueInput(events, &error);
}

void Press(int frame) {
    Queue(std::to_string(frame + 1) + " key " + std::to_string(kEnterKey));
    board.nextInputFrame = frame + kInputGap;
}

void Click(int frame, int y) {
    const std::string at = std::to_string(frame + 1);
    Queue(at + " mouse 400 " + std::to_string(y) + "\n" + at + " click left");
    board.nextInputFrame = frame + kInputGap;
}

void AddPanel(PanelKind kind, int frame, std::vector<uint32_t> pixels, RunnerLine point) {
    board.panels.push_back({kind, frame, std::move(point.script), point.line, std::move(pixels)});
}

std::vector<uint32_t> CurrentPicture() {
    std::vector<uint32_t> pixels;
    platform::CopyPresentedScreen(&pixels);
    return pixels;
}

Running Observe() {
    const ActRunner& runner = GetActRunner();
    Running now;
    now.roll = GetDiceRoll().active;
    now.roulette = GetRoulette().active;
    now.cutIn = GetCutIn().active;
    const bool timeWait = runner.waiting && runner.wait.kind == kWaitTime;
    now.waitTicks = timeWait ? runner.wait.time : 0;
    // A wait stays long from its start to its end, even in its last second.
    const bool sameWait =
        board.last.longWait && now.waitTicks > 0 && now.waitTicks < board.last.waitTicks;
    now.longWait = timeWait && (now.waitTicks > kLongWaitTicks || sameWait);
    return now;
}

// Panels for what ended since the last frame: its last picture is the last frame's.
void TakeEnded(const Running& now, int frame) {
    const Running& was = board.last;
    const std::pair<bool, PanelKind> ended[] = {
        {was.roll && !now.roll, PanelKind::Roll},
        {was.roulette && !now.roulette, PanelKind::Roulette},
        {was.cutIn && !now.cutIn, PanelKind::CutIn},
        {was.longWait && !(now.longWait && now.waitTicks < was.waitTicks), PanelKind::Wait},
    };
    for (const auto& [over, kind] : ended) {
        const bool cutIn = kind == PanelKind::CutIn && !board.cutIn.empty();
        const std::vector<uint32_t>& picture = cutIn ? board.cutIn : board.previous;
        if (over && !picture.empty()) {
            AddPanel(kind, frame - 1, picture, cutIn ? board.cutInPoint : board.previousPoint);
        }
    }
}

// The conversation: a panel when a page is fully shown, then Enter to go on.
void FollowTalk(int frame) {
    const TalkPlayer& talk = talkPlayer;
    if (talk.active && !board.talkActive) {
        board.pageShown = -1;
    }
    board.talkActive = talk.active;
    if (!talk.active || talk.state != TalkState::Showing) {
        return;
    }
    const bool shown = talk.textCursor >= talk.pageText.size();
    if (shown && board.pageShown != talk.pageIndex) {
        AddPanel(PanelKind::Page, frame, CurrentPicture(), CurrentPageLine(talk.pageIndex));
        board.pageShown = talk.pageIndex;
    }
    // The text reveals itself; Enter only once it is whole, so every page is taken.
    if (shown && frame >= board.nextInputFrame) {
        Press(frame);
    }
}

// The effects that wait for the reader: the dice's menus, and Enter once a roll or a
// roulette has come to rest.
void FollowEffects(int frame) {
    if (frame < board.nextInputFrame) {
        return;
    }
    const DiceRoll& dice = GetDiceRoll();
    const Roulette& roulette = GetRoulette();
    if (dice.active && dice.phase == kDicePhaseButton) {
        Click(frame, kDiceButtonY);
    } else if (dice.active && dice.phase == kDicePhaseChoice) {
        Click(frame, kDiceFirstChoiceY + kDiceChoiceStep * std::min(board.way, dice.count - 1));
    } else if (dice.active && dice.counter >= kDiceResultShownTick) {
        Press(frame);
    } else if (roulette.active && roulette.counter >= kRouletteRestTick) {
        Press(frame);
    }
}

} // namespace

void StoryboardStart(int chapter, int turn, int act, int way) {
    ForgetRunnerScripts();
    board = Storyboard{};
    board.way = way;
    board.chapter = chapter;
    board.turn = turn;
    board.act = act;
}

void StoryboardFrame(int frame) {
    if (board.ended) {
        return;
    }
    const bool atAct = CurrentScene == kSceneInGame && gameState.chapter == board.chapter &&
                       gameState.turn == board.turn && gameState.act == board.act;
    if (!board.started) {
        // The game starts at the act; past it already, the act ended before it showed.
        board.started = true;
        board.endedAtOnce = !atAct;
    }
    const Running now = Observe();
    TakeEnded(now, frame);
    if (!atAct) {
        // The story has moved on: the act is over.
        board.ended = true;
        Queue(std::to_string(frame + 1) + " close");
        return;
    }
    FollowTalk(frame);
    FollowEffects(frame);
    board.last = now;
    if (now.cutIn && GetCutIn().counter <= kCutInShownTick) {
        platform::CopyPresentedScreen(&board.cutIn);
        board.cutInPoint = CurrentRunnerLine();
    } else if (!now.cutIn) {
        board.cutIn.clear();
    }
    // Only frames that may be the last of something are kept.
    if (now.roll || now.roulette || now.cutIn || now.longWait) {
        platform::CopyPresentedScreen(&board.previous);
        board.previousPoint = CurrentRunnerLine();
    } else {
        board.previous.clear();
    }
}

bool StoryboardActEnded() {
    return board.ended;
}

bool StoryboardEndedAtOnce() {
    return board.endedAtOnce;
}

const std::vector<StoryboardPanel>& StoryboardPanels() {
    return board.panels;
}

const char* PanelKindName(PanelKind kind) {
    switch (kind) {
    case PanelKind::Page:
        return "page";
    case PanelKind::Roll:
        return "roll";
    case PanelKind::Roulette:
        return "roulette";
    case PanelKind::CutIn:
        return "cut-in";
    case PanelKind::Wait:
        return "wait";
    }
    return "";
}

namespace {

void FillBox(SheetImage* sheet, int x, int y, int width, int height, uint32_t colour) {
    for (int row = std::max(y, 0); row < std::min(y + height, sheet->height); ++row) {
        std::fill_n(sheet->pixels.begin() + row * sheet->width + x, width, colour);
    }
}

// The screen shrunk to width x height, each thumbnail pixel the average of the screen
// pixels it covers.
void DrawThumbnail(SheetImage* sheet, int left, int top, int width, int height,
                   const std::vector<uint32_t>& screen) {
    if (screen.size() != static_cast<size_t>(kScreenWidth) * kScreenHeight) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        const int y0 = y * kScreenHeight / height;
        const int y1 = std::max(y0 + 1, (y + 1) * kScreenHeight / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * kScreenWidth / width;
            const int x1 = std::max(x0 + 1, (x + 1) * kScreenWidth / width);
            uint32_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = screen[static_cast<size_t>(sy * kScreenWidth + sx)];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                }
            }
            const auto count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            sheet->pixels[static_cast<size_t>((top + y) * sheet->width + left + x)] =
                0xFF000000 | (sum[0] / count) << 16 | (sum[1] / count) << 8 | sum[2] / count;
        }
    }
}

const Glyph* GlyphOf(char c) {
    if (c >= '0' && c <= '9') {
        return &kDigits[static_cast<size_t>(c - '0')];
    }
    for (const auto& [letter, glyph] : kLetters) {
        if (letter == c) {
            return &glyph;
        }
    }
    return nullptr; // a blank
}

// The text in white on a black box; scale is the size of one glyph dot.
void DrawLabel(SheetImage* sheet, int left, int top, const std::string& text, int scale) {
    const int cell = 6 * scale;
    FillBox(sheet, left, top, static_cast<int>(text.size()) * cell + 2 * scale, 9 * scale,
            kLabelBackground);
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = GlyphOf(text[i]);
        for (int row = 0; glyph != nullptr && row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (((*glyph)[static_cast<size_t>(row)] >> (4 - column) & 1) != 0) {
                    FillBox(sheet, left + 2 * scale + static_cast<int>(i) * cell + column * scale,
                            top + scale + row * scale, scale, scale, kLabelInk);
                }
            }
        }
    }
}

} // namespace

SheetImage MakeContactSheet(const std::vector<StoryboardPanel>& panels, int panelWidth) {
    const int width = panelWidth;
    const int height = panelWidth * kScreenHeight / kScreenWidth;
    const int scale = panelWidth >= kLargeLabelPanelWidth ? 2 : 1;
    const int count = static_cast<int>(panels.size());
    const int columns = std::clamp(count, 1, kColumns);
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    SheetImage sheet;
    sheet.width = kGap + columns * (width + kGap);
    sheet.height = kGap + rows * (height + kGap);
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kSheetBackground);
    for (int i = 0; i < count; ++i) {
        const StoryboardPanel& panel = panels[static_cast<size_t>(i)];
        const int left = kGap + (i % kColumns) * (width + kGap);
        const int top = kGap + (i / kColumns) * (height + kGap);
        DrawThumbnail(&sheet, left, top, width, height, panel.pixels);
        std::string label = std::to_string(i + 1) + "  frame " + std::to_string(panel.frame);
        if (!panel.script.empty()) {
            label += "  line " + std::to_string(panel.line);
        }
        DrawLabel(&sheet, left, top, label.substr(0, static_cast<size_t>(width / (6 * scale))),
                  scale);
    }
    return sheet;
}

// The frame loop around the game's frame: a plain loop, or in a browser tab the tab's own
// frames, since a page that never returns to the browser shows nothing.
#include "platform/backend_internal.h"
#include "platform/platform.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <algorithm>
#include <string>

namespace {

// Frames are due every 16 ms, as the pacer wants them; a display faster than 60 Hz
// gives more browser frames than that, and those that come early are passed by.
constexpr double kFrameMs = 16.0;
constexpr double kEarlyMs = 2.0;
constexpr int kEndedAlpha = 160;

struct BrowserLoop {
    bool (*frame)() = nullptr;
    void (*end)() = nullptr;
    double due = 0;
};

BrowserLoop loop;

// The last frame dimmed, with the line that says the game is over.
void ShowEnded() {
    SetDrawScreen(kScreenBack);
    SetDrawArea(0, 0, 800, 600);
    SetDrawBright(255, 255, 255);
    SetDrawBlendMode(kBlendAlpha, kEndedAlpha);
    DrawBox(0, 0, 800, 600, 0x000000, TRUE);
    SetDrawBlendMode(kBlendNone, 0);
    const int font = CreateFontToHandle(Utf8ToCp932("ＭＳ 明朝").c_str(), 24, 2, kFontAntialiased);
    const std::string line = Utf8ToCp932("ゲームを終了しました");
    const int width = GetDrawStringWidthToHandle(line.c_str(), static_cast<int>(line.size()), font);
    DrawStringToHandle(400 - width / 2, 288, line.c_str(), 0xFFFFFF, font);
    DeleteFontToHandle(font);
    ScreenFlip();
    // The canvas is copied while its picture is still there: the window closes next.
    EM_ASM({
        if (Module.keepLastFrame)
            Module.keepLastFrame();
    });
}

void BrowserFrame() {
    const double now = emscripten_get_now();
    if (now + kEarlyMs < loop.due) {
        return;
    }
    // A tab that was hidden (its frames stopped) goes on from now, not with a rush.
    loop.due = std::max(loop.due + kFrameMs, now - kFrameMs);
    if (loop.frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    ShowEnded();
    loop.end();
    EM_ASM({
        if (Module.gameEnded)
            Module.gameEnded();
    });
}

} // namespace

#endif

void RunFrameLoop(bool (*frame)(), void (*end)()) {
#if defined(__EMSCRIPTEN__)
    if (&platform::ActiveBackend() == &platform::kWindowBackend) {
        loop = {frame, end, emscripten_get_now()};
        emscripten_set_main_loop(BrowserFrame, 0, 1);
        return;
    }
#endif
    while (frame()) {
    }
    end();
}

// The notice that a save failed, in the look of the menus' question band.
#include "effects/save_notice.h"

#include <cstring>
#include <string>

#include "persistence/records.h"
#include "platform/platform.h"
#include "ui/menu_look.h"

namespace {

// ShowNotice fills one shared record, UpdateSaveNotice watches the failed-save count and runs the
// record down frame by frame, and DrawSaveNotice paints from it while frames remain.
constexpr unsigned kWhite = 0xFFFFFF;
constexpr int kBandTop = 20;
constexpr int kBandBottom = 64;
constexpr int kTextY = 30;

struct SaveNotice {
    int remaining = 0;    // frames left; 0 when hidden
    int failuresSeen = 0; // FailedSaveCount() when last looked at
    int font = -1;
    std::string text; // code page 932
};

SaveNotice notice;

void HideNotice() {
    if (notice.font != -1) {
        // Back at -1, the handle cannot be deleted twice and the next ShowNotice makes a new font.
        DeleteFontToHandle(notice.font);
        notice.font = -1;
    }
    notice.remaining = 0;
}

} // namespace

void ResetSaveNotice() {
    notice = SaveNotice{};
    // Without this baseline, failures counted earlier would raise a notice at the first update.
    notice.failuresSeen = FailedSaveCount();
}

void ShowNotice(const char* text) {
    // A notice that replaces one still showing reuses its font.
    if (notice.font == -1) {
        notice.font = CreateFontToHandle(Utf8ToCp932("ＭＳ 明朝").c_str(), 24, 2, kFontAntialiased);
    }
    notice.text = Utf8ToCp932(text);
    notice.remaining = kSaveNoticeFrames;
}

void UpdateSaveNotice() {
    if (FailedSaveCount() != notice.failuresSeen) {
        notice.failuresSeen = FailedSaveCount();
        ShowNotice("保存できませんでした");
        // Skips the countdown, so a new notice starts with its full 180 frames.
        return;
    }
    // Testing for above zero first keeps a hidden notice at 0; the step from 1 to 0 frees the
    // font.
    if (notice.remaining > 0 && --notice.remaining == 0) {
        HideNotice();
    }
}

void DrawSaveNotice() {
    if (notice.remaining <= 0) {
        return;
    }
    const std::string& text = notice.text;
    SetDrawBlendMode(kBlendNone, 0);
    DrawBox(0, kBandTop, 800, kBandBottom, kMenuBandRed, TRUE);
    const int width =
        GetDrawStringWidthToHandle(text.c_str(), static_cast<int>(text.size()), notice.font);
    // Centred on x 400: a text 240 wide starts at 280.
    DrawStringToHandle(400 - width / 2, kTextY, text.c_str(), kWhite, notice.font);
}

bool SaveNoticeActive() {
    return notice.remaining > 0;
}

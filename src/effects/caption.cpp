// Captions (a line fading in and out over the middle of the screen) and announcements
// (a line in a framed box for a fixed count).
#include "effects/caption.h"

#include "audio/se.h"
#include "platform/platform.h"
#include "ui/menu_look.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr int kAnnouncementCount = 300;
constexpr int kCaptionFadeStep = 5; // alpha per tick
constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kBlack = 0x000000;

Caption caption;
Announcement announcement;

// Copies text into a fixed buffer; a text that does not fit is cut after its last whole
// character, never in the middle of a two-byte one.
void CopyText(char (&buffer)[kCaptionTextBytes], const char* text) {
    size_t length = 0;
    const size_t limit = kCaptionTextBytes - 1;
    while (text[length] != '\0') {
        const size_t size = platform::IsCp932LeadByte(static_cast<unsigned char>(text[length])) &&
                                    text[length + 1] != '\0'
                                ? 2
                                : 1;
        if (length + size > limit) {
            break;
        }
        length += size;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// Left edge of a text of that width centred on the screen's middle.
int CentredX(int width) {
    return 400 - width / 2;
}

} // namespace

void StartCaption(int kind, int time, const char* text) {
    if (caption.active) {
        DeleteFontToHandle(caption.font);
    }
    caption.kind = kind;
    caption.active = true;
    caption.remaining = time;
    caption.total = time;
    CopyText(caption.text, text);
    caption.font = CreateFontToHandle(Utf8ToCp932("ＭＳ 明朝").c_str(), 24, 2, kFontAntialiased);
    if (kind == kCaptionBand) {
        PlaySe(Utf8ToCp932(".\\sound\\A5_08234（柱時計：加工）.wav").c_str(), false);
    }
}

void UpdateCaption() {
    if (!caption.active) {
        return;
    }
    caption.remaining -= 1;
    if (caption.remaining <= 0) {
        CloseCaption();
    }
}

void CloseCaption() {
    if (caption.active) {
        DeleteFontToHandle(caption.font);
        caption.font = -1;
        caption.active = false;
    }
}

int CaptionAlpha() {
    // 64-bit so that an absurd time from a script cannot overflow.
    int64_t alpha = (int64_t{caption.total} - caption.remaining) * kCaptionFadeStep;
    if (alpha > 255) {
        alpha = int64_t{caption.remaining} * kCaptionFadeStep;
        if (alpha > 255) {
            alpha = 255;
        }
    }
    return static_cast<int>(std::clamp<int64_t>(alpha, 0, 255));
}

void DrawCaption() {
    if (!caption.active) {
        return;
    }
    SetDrawBlendMode(kBlendAlpha, CaptionAlpha());
    if (caption.kind == kCaptionBand) {
        DrawBox(0, 268, 800, 332, kMenuBandRed, TRUE);
    }
    const int width = GetDrawStringWidthToHandle(
        caption.text, static_cast<int>(std::strlen(caption.text)), caption.font);
    DrawStringToHandle(CentredX(width), 290, caption.text, kWhite, caption.font);
    SetDrawBlendMode(kBlendNone, 0);
}

const Caption& GetCaption() {
    return caption;
}

void StartAnnouncement(const char* text) {
    if (announcement.active) {
        DeleteFontToHandle(announcement.font);
    }
    announcement.active = true;
    announcement.remaining = kAnnouncementCount;
    CopyText(announcement.text, text);
    announcement.font =
        CreateFontToHandle(Utf8ToCp932("ＭＳ ゴシック").c_str(), 20, 1, kFontAntialiased);
}

void UpdateAnnouncement() {
    if (!announcement.active) {
        return;
    }
    announcement.remaining -= 1;
    if (announcement.remaining <= 0) {
        DeleteFontToHandle(announcement.font);
        announcement.font = -1;
        announcement.active = false;
    }
}

void DrawAnnouncement() {
    if (!announcement.active) {
        return;
    }
    const int width = GetDrawStringWidthToHandle(
        announcement.text, static_cast<int>(std::strlen(announcement.text)), announcement.font);
    const int left = CentredX(width);
    const int right = 400 + width / 2;
    DrawBox(left, 280, right, 320, kBlack, TRUE);
    DrawBox(left, 280, right, 320, kWhite, FALSE);
    DrawStringToHandle(left, 290, announcement.text, kWhite, announcement.font, kBlack);
}

const Announcement& GetAnnouncement() {
    return announcement;
}

void ResetCaptions() {
    caption = Caption{};
    announcement = Announcement{};
}

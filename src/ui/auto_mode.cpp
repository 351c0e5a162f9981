// Auto mode's waits and the play marks.
#include "ui/auto_mode.h"

#include <algorithm>

#include "persistence/settings.h"
#include "platform/platform.h"
#include "ui/menu_look.h"

AutoMode autoMode;

namespace {

// A reading pace per speed: a pause for every page and ticks for each character.
constexpr int kBaseTicks[] = {120, 75, 40};
constexpr int kTicksPerCharacter[] = {8, 5, 3};

void DrawMark(int x, const char* text, MarkLook look) {
    if (look == MarkLook::Hidden) {
        return;
    }
    const unsigned colour = look == MarkLook::Lit ? kMenuWhite : kMenuGrey;
    DrawStringToHandle(x, 8, text, colour, autoMode.markFont, kMenuBlack);
}

} // namespace

void SetAutoMode(bool on) {
    autoMode.on = on;
    autoMode.waited = 0;
}

int AutoWaitTicks(int characters, int speed) {
    const int s = std::clamp(speed, kAutoSlow, kAutoFast);
    return kBaseTicks[s] + kTicksPerCharacter[s] * std::max(0, characters);
}

void DrawPlayMarks(MarkLook autoMark, MarkLook skipMark) {
    if (autoMark == MarkLook::Hidden && skipMark == MarkLook::Hidden) {
        return;
    }
    // The conversation's face and size; kept until play ends.
    if (autoMode.markFont == -1) {
        autoMode.markFont =
            CreateFontToHandle(Utf8ToCp932("ＭＳゴシック").c_str(), 24, 1, kFontAntialiasedEdge);
    }
    DrawMark(724, "AUTO", autoMark);
    DrawMark(652, "SKIP", skipMark);
}

void ReleasePlayMarks() {
    if (autoMode.markFont != -1) {
        DeleteFontToHandle(autoMode.markFont);
        autoMode.markFont = -1;
    }
}

void ResetAutoMode() {
    autoMode = AutoMode{};
}

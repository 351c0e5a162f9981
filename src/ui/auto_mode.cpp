// Auto mode's waits and its mark.
#include "ui/auto_mode.h"

#include <algorithm>

#include "persistence/settings.h"
#include "platform/platform.h"

AutoMode autoMode;

namespace {

// A reading pace per speed: a pause for every page and ticks for each character.
constexpr int kBaseTicks[] = {120, 75, 40};
constexpr int kTicksPerCharacter[] = {8, 5, 3};

} // namespace

void SetAutoMode(bool on) {
    autoMode.on = on;
    autoMode.waited = 0;
}

int AutoWaitTicks(int characters, int speed) {
    const int s = std::clamp(speed, kAutoSlow, kAutoFast);
    return kBaseTicks[s] + kTicksPerCharacter[s] * std::max(0, characters);
}

void DrawAutoMark(int font) {
    DrawStringToHandle(724, 8, "AUTO", 0xFFFFFF, font, 0x000000);
}

void ResetAutoMode() {
    autoMode = AutoMode{};
}

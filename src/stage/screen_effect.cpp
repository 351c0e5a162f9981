// Screen effects: the stage's lights going out, coming on, failing, and the earthquake.
#include "stage/screen_effect.h"

#include "platform/platform.h"
#include "stage/stage_internal.h"

namespace {

// LightUp and Flicker run for this many ticks.
constexpr int kFlickerTicks = 75;
// A stopped Quake dies away over this many ticks.
constexpr int kQuakeFadeTicks = 100;
// The map window's dark grey.
constexpr int kDarkGrey = 32;

// Draws a fresh shake offset within amplitude m on even ticks.
void Shake(ScreenEffect* quake, int counter, int amplitude) {
    if (counter % 2 == 0) {
        quake->x = GetRand(amplitude) - amplitude / 2;
        quake->y = GetRand(amplitude) - amplitude / 2;
    }
}

// Light flashes (or dark blinks) come more and more often: every 17th tick at first,
// every 9th at the end.
bool OnBeat(int counter) {
    return counter % ((150 - counter) / 10 + 2) == 0;
}

// Advances one effect; false when it has run out and leaves the list.
bool UpdateEffect(ScreenEffect* effect) {
    switch (effect->kind) {
    case kEffectLightUp:
        effect->b = !OnBeat(effect->a);
        return ++effect->a < kFlickerTicks;
    case kEffectFlicker:
        effect->b = OnBeat(effect->a);
        if (++effect->a >= kFlickerTicks) {
            // The lights have failed for good.
            *effect = ScreenEffect{kEffectBlackout};
        }
        return true;
    case kEffectQuake: {
        const int counter = effect->b;
        if (effect->a == 0) {
            Shake(effect, counter, counter < 100 ? counter / 10 : 10);
            ++effect->b;
            return true;
        }
        Shake(effect, counter, (kQuakeFadeTicks - counter) / 10);
        return ++effect->b < kQuakeFadeTicks;
    }
    default:
        return true;
    }
}

void FillWindow(int r, int g, int b) {
    DrawBox(0, 0, 800, 600, GetColor(r, g, b), TRUE);
}

} // namespace

void StartScreenEffect(int kind) {
    if (kind >= kEffectBlackout && kind <= kEffectQuake) {
        EditStage().effects.push_back(ScreenEffect{kind});
    }
}

void StopScreenEffect(int kind) {
    auto& effects = EditStage().effects;
    if (kind == kEffectQuake) {
        for (ScreenEffect& effect : effects) {
            if (effect.kind == kEffectQuake) {
                effect.a = 1;
                effect.b = 0;
                return;
            }
        }
        return;
    }
    std::erase_if(effects, [kind](const ScreenEffect& effect) { return effect.kind == kind; });
}

void UpdateScreenEffects() {
    // The effects that go on move up over the finished ones in one pass, in list order.
    auto& effects = EditStage().effects;
    size_t kept = 0;
    for (size_t i = 0; i < effects.size(); ++i) {
        if (UpdateEffect(&effects[i])) {
            effects[kept++] = effects[i];
        }
    }
    effects.resize(kept);
}

const ScreenEffect* FindScreenEffect(int kind) {
    for (const ScreenEffect& effect : CurrentStage().effects) {
        if (effect.kind == kind) {
            return &effect;
        }
    }
    return nullptr;
}

void DrawScreenEffects() {
    const ScreenEffect* flicker = FindScreenEffect(kEffectFlicker);
    if (flicker != nullptr && flicker->b != 0) {
        FillWindow(kDarkGrey, kDarkGrey, kDarkGrey);
    }
    const ScreenEffect* lightUp = FindScreenEffect(kEffectLightUp);
    if (lightUp != nullptr && lightUp->b != 0) {
        FillWindow(kDarkGrey, kDarkGrey, kDarkGrey);
    }
    if (FindScreenEffect(kEffectBlackout) != nullptr) {
        FillWindow(0, 0, 0);
    }
}

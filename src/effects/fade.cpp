// The full-screen curtain: closing to black, opening from black, blinks and flashes.
#include "effects/fade.h"

#include "platform/platform.h"

namespace {

Fade fade;

constexpr float kSlowStep = 0.0125f;
constexpr float kFastStep = 0.05f;
// A blink shows black and then the picture for this many ticks each, three times.
constexpr int kBlinkHalfTicks = 6;
constexpr int kBlinkCount = 3;

// Fills the screen in a colour at an opacity of 0..255.
void Cover(int r, int g, int b, int alpha) {
    SetDrawBlendMode(kBlendAlpha, alpha);
    DrawBox(0, 0, 800, 600, GetColor(r, g, b), TRUE);
}

int LevelAlpha() {
    return static_cast<int>(fade.level * 255);
}

} // namespace

const Fade& CurrentFade() {
    return fade;
}

bool FadeMoving() {
    return fade.active && !fade.done && fade.step > 0.0f &&
           (fade.kind == kFadeKindClosing || fade.kind == kFadeKindOpening);
}

void StartFade(int type) {
    fade.active = true;
    fade.level = 0.0f;
    fade.done = false;
    fade.kind = type;
    fade.ticks = 0;
    switch (type) {
    case kFadeCloseSlow:
        fade.kind = kFadeKindClosing;
        fade.step = kSlowStep;
        break;
    case kFadeCloseFast:
        fade.kind = kFadeKindClosing;
        fade.step = kFastStep;
        break;
    case kFadeOpenSlow:
        fade.kind = kFadeKindOpening;
        fade.step = kSlowStep;
        break;
    case kFadeOpenFast:
        fade.kind = kFadeKindOpening;
        fade.step = kFastStep;
        break;
    case kFadeHoldBlack:
        // Opening with no speed: fully black until another fade starts.
        fade.kind = kFadeKindOpening;
        fade.step = 0.0f;
        break;
    case kFadeFlashWhite:
    case kFadeFlashRed:
        fade.step = kFastStep;
        break;
    case kFadeBlink:
        break;
    default:
        // Clearing, lighting on and unknown types end at once; done is set so that a fade
        // wait after them ends too.
        fade.active = false;
        fade.done = true;
        break;
    }
}

void StepFade() {
    if (!fade.active) {
        return;
    }
    // The last frame is drawn once with done set; the curtain goes in the next tick.
    if (fade.done) {
        fade.active = false;
        return;
    }
    switch (fade.kind) {
    case kFadeKindClosing:
    case kFadeKindOpening:
    case kFadeFlashWhite:
    case kFadeFlashRed:
        fade.level += fade.step;
        if (fade.level >= 1.0f) {
            fade.level = 1.0f;
            fade.done = true;
        }
        break;
    case kFadeBlink:
        if (++fade.ticks >= 2 * kBlinkHalfTicks * kBlinkCount) {
            fade.done = true;
        }
        break;
    default:
        break;
    }
}

void DrawFade() {
    if (fade.active) {
        switch (fade.kind) {
        case kFadeKindClosing:
            Cover(0, 0, 0, LevelAlpha());
            break;
        case kFadeKindOpening:
            Cover(0, 0, 0, 255 - LevelAlpha());
            break;
        case kFadeFlashWhite:
            Cover(255, 255, 255, 255 - LevelAlpha());
            break;
        case kFadeFlashRed:
            Cover(255, 0, 0, 255 - LevelAlpha());
            break;
        case kFadeBlink:
            if (!fade.done && fade.ticks / kBlinkHalfTicks % 2 == 0) {
                Cover(0, 0, 0, 255);
            }
            break;
        default:
            break;
        }
    }
    SetDrawBlendMode(kBlendNone, 0);
    SetDrawBright(255, 255, 255);
}

void ResetFade() {
    fade = Fade{};
}

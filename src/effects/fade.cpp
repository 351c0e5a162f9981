// The full-screen curtain: closing to black, opening from black, blinks and flashes.
#include "effects/fade.h"

#include "platform/platform.h"

namespace {

Fade gFade;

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
    return static_cast<int>(gFade.level * 255);
}

} // namespace

const Fade& CurrentFade() {
    return gFade;
}

void StartFade(int type) {
    gFade.active = true;
    gFade.level = 0.0f;
    gFade.done = false;
    gFade.kind = type;
    gFade.ticks = 0;
    switch (type) {
    case kFadeCloseSlow:
        gFade.kind = kFadeKindClosing;
        gFade.step = kSlowStep;
        break;
    case kFadeCloseFast:
        gFade.kind = kFadeKindClosing;
        gFade.step = kFastStep;
        break;
    case kFadeOpenSlow:
        gFade.kind = kFadeKindOpening;
        gFade.step = kSlowStep;
        break;
    case kFadeOpenFast:
        gFade.kind = kFadeKindOpening;
        gFade.step = kFastStep;
        break;
    case kFadeHoldBlack:
        // Opening with no speed: fully black until another fade starts.
        gFade.kind = kFadeKindOpening;
        gFade.step = 0.0f;
        break;
    case kFadeFlashWhite:
    case kFadeFlashRed:
        gFade.step = kFastStep;
        break;
    case kFadeBlink:
        break;
    default:
        // Clearing, lighting on and unknown types end at once; done is set so that a fade
        // wait after them ends too.
        gFade.active = false;
        gFade.done = true;
        break;
    }
}

void StepFade() {
    if (!gFade.active) {
        return;
    }
    // The last frame is drawn once with done set; the curtain goes in the next tick.
    if (gFade.done) {
        gFade.active = false;
        return;
    }
    switch (gFade.kind) {
    case kFadeKindClosing:
    case kFadeKindOpening:
    case kFadeFlashWhite:
    case kFadeFlashRed:
        gFade.level += gFade.step;
        if (gFade.level >= 1.0f) {
            gFade.level = 1.0f;
            gFade.done = true;
        }
        break;
    case kFadeBlink:
        if (++gFade.ticks >= 2 * kBlinkHalfTicks * kBlinkCount) {
            gFade.done = true;
        }
        break;
    default:
        break;
    }
}

void DrawFade() {
    if (gFade.active) {
        switch (gFade.kind) {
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
            if (!gFade.done && gFade.ticks / kBlinkHalfTicks % 2 == 0) {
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
    gFade = Fade{};
}

// The full-screen curtain that scenes, the title and act scripts open and close.
#pragma once

// Fade types, as the fade command and the scenes pass them to StartFade.
inline constexpr int kFadeCloseSlow = 1;  // picture goes black over about 80 ticks
inline constexpr int kFadeCloseFast = 2;  // picture goes black over 20 ticks
inline constexpr int kFadeOpenSlow = 3;   // picture comes back out of black, about 80 ticks
inline constexpr int kFadeOpenFast = 4;   // picture comes back out of black, 20 ticks
inline constexpr int kFadeBlink = 5;      // three short black blinks
inline constexpr int kFadeLightOn = 6;    // ends at once
inline constexpr int kFadeHoldBlack = 7;  // black until another fade starts
inline constexpr int kFadeClear = 8;      // the curtain goes away at once
inline constexpr int kFadeFlashWhite = 9; // white flash that fades out over 20 ticks
inline constexpr int kFadeFlashRed = 10;  // red flash that fades out over 20 ticks

// Fade kinds: how the curtain advances and is drawn (the type that started it, except
// that types 1, 2 close, 3, 4 and 7 open).
inline constexpr int kFadeKindClosing = 1;
inline constexpr int kFadeKindOpening = 3;

struct Fade {
    bool active = false; // the curtain is in force
    int kind = 0;        // kFadeKind*, or the blink and flash types
    float step = 0.0f;   // level added per tick while closing or opening
    float level = 0.0f;  // progress 0..1
    bool done = false;   // the fade has reached its end; fade waits end on it
    int ticks = 0;       // ticks since the start, for the blink
};

// The one curtain (read by fade waits, the title and the opening notice).
const Fade& CurrentFade();
// Starts a fade of the given type (kFade*); any other value ends at once.
void StartFade(int type);
// Advances the curtain by one tick; called by the frame loop after the scene's tick.
void StepFade();
// True while the curtain is closing or opening (not while it holds the screen black).
bool FadeMoving();
// Draws the curtain over the whole screen.
void DrawFade();

// A fresh run's state: no fade running.
void ResetFade();

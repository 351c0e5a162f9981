// The stage's lighting events: lights out, lights coming on or failing with a flicker,
// and the earthquake that shakes the picture.
#pragma once

// Screen effect kinds, as the effect command passes them.
inline constexpr int kEffectBlackout = 1; // the map window is black until stopped
inline constexpr int kEffectLightUp = 2;  // dark with flashes of light, then lit
inline constexpr int kEffectFlicker = 3;  // lit with dark blinks, then a Blackout
inline constexpr int kEffectQuake = 4;    // the picture shakes until stopped

struct ScreenEffect {
    int kind = 0; // kEffect*
    int a = 0;    // LightUp, Flicker: tick counter; Quake: phase (0 growing, 1 dying away)
    int b = 0;    // LightUp, Flicker: dark flag; Quake: tick counter
    int x = 0;    // Quake: current horizontal offset in pixels
    int y = 0;    // Quake: current vertical offset in pixels
};

// Adds an effect of that kind to the stage; unknown kinds add nothing.
void StartScreenEffect(int kind);
// Lets the first Quake die away, or removes every effect of any other kind.
void StopScreenEffect(int kind);
// Advances every effect by one tick; once per in-game tick.
void UpdateScreenEffects();
// The first effect of that kind on the stage, or nullptr. Drawings that shake read the
// x and y of the first Quake.
const ScreenEffect* FindScreenEffect(int kind);
// Darkens the map window as the running effects ask; called by DrawStage inside the
// window's clip.
void DrawScreenEffects();

// The black band across the middle of the screen on which the dice, the roulette and the
// cut-ins are shown.
#pragma once

#include "platform/platform.h"

inline constexpr int kBandTop = 204;
inline constexpr int kBandBottom = 396;

// The band, filled black, in the current blend mode.
inline void DrawBand() {
    DrawBox(0, kBandTop, 800, kBandBottom, GetColor(0, 0, 0), TRUE);
}

// Blending off and the band's white edges.
inline void DrawBandEdges() {
    SetDrawBlendMode(kBlendNone, 0);
    DrawLine(0, kBandTop, 800, kBandTop, GetColor(255, 255, 255), 1);
    DrawLine(0, kBandBottom, 800, kBandBottom, GetColor(255, 255, 255), 1);
}

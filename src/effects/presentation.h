// Helpers shared by the dice roll, the roulette and the cut-ins: the black band across
// the middle of the screen on which they are shown, and the keeping and release of their
// pictures.
#pragma once

#include "platform/platform.h"

#include <string>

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

// Deletes a picture that was loaded and marks its slot empty.
inline void ReleasePicture(int& handle) {
    if (handle != -1) {
        DeleteGraph(handle);
        handle = -1;
    }
}

// A picture kept for the play once loaded from path (code page 932): the dice roll's and
// the roulette's, shown again at every roll, are loaded once rather than at each. -1,
// also kept, when it cannot be loaded.
int KeptPicture(const std::string& path);
// Deletes the kept pictures, when the play is left for the title.
void ReleaseKeptPictures();
// Forgets the kept pictures, for the reset list (the platform has given them back).
void ForgetKeptPictures();

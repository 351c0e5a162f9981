// Drawing the stage through the 640 x 480 map window in the middle of the screen.
#pragma once

// Stage lighting of the current act: 0 shaded, 1 daylight, 2 and 3 warm-tinted
// daylight; other values are drawn as 1.
inline constexpr int kLightingShade = 0;
inline constexpr int kLightingDaylight = 1;
inline constexpr int kLightingEvening = 2;
inline constexpr int kLightingSunset = 3;

// The map window on the screen: the picture area the stage is seen through, whose bottom
// edge also cuts the standing pictures.
inline constexpr int kMapWindowLeft = 80;
inline constexpr int kMapWindowTop = 60;
inline constexpr int kMapWindowRight = 720;
inline constexpr int kMapWindowBottom = 540;

// Draws the map, its build pieces, actors, items, balloons, the lighting overlay (the
// shade or daylight picture the in-game scene holds) and the screen effects.
void DrawStage(int lighting, int shadePicture, int daylightPicture);

// Showing the finished back screen in the window backend's window (window_present.cpp).
#pragma once

#include "platform/internal.h"

#include <SDL.h>

#include <string>

namespace platform {

// Starts showing frames in the window, through a renderer or the window's own surface
// (KARUNERA_PRESENT=renderer or =surface chooses; otherwise the surface where no GPU
// draws); false with the reason when nothing can draw into it.
bool StartPresenting(SDL_Window* window, bool vsync, std::string* error);
// Lets go of the renderer and what it holds, before the window is destroyed.
void StopPresenting();
// Shows the back screen, letterboxed and scaled to the window; an unchanged frame shown
// the same way is skipped.
void PresentToWindow(const Image& back);
// The next frame is shown whole: the window was exposed, resized or its renderer reset.
void RedrawWholeWindow();
// The drawing area in real pixels; false when it cannot be told.
bool DrawingSize(int* width, int* height);

} // namespace platform

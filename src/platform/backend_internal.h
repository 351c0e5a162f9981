// The two backends (a window over SDL, and headless) behind one table of functions, and
// the state the set-up calls, input, clock, random and sound files share with them.
#pragma once

#include "platform/internal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the set-up calls made before PlatformInit asked for.
struct WindowSettings {
    std::string title; // UTF-8
    int iconId = 0;
    bool alwaysRun = false;
    int styleMode = 0;
    int width = 800;
    int height = 600;
    int bits = 32;
    int rate = 60;
    bool windowed = false;
    bool waitVSync = true;
};

// One backend. Every function is called from the game's thread.
struct Backend {
    // False with a reason when there is nothing to show a window on.
    bool (*HasDisplay)(std::string* error);
    // Opens the window and devices; false with a reason when it cannot.
    bool (*Open)(const WindowSettings& settings, std::string* error);
    void (*Close)();
    // Moves pending operating-system events (keys, mouse, focus, close) into the input
    // state. While the window is inactive and the program should not run in the
    // background, waits for it to become active again.
    void (*PumpEvents)();
    // Shows the finished back screen.
    void (*Present)(const Image& back);
    // Milliseconds on this backend's clock.
    int (*Now)();
    // Lets ms milliseconds pass on this backend's clock.
    void (*Sleep)(int ms);
    // Changes the title of an open window (UTF-8).
    void (*SetTitle)(const std::string& title);
};

extern const Backend kHeadlessBackend;
extern const Backend kWindowBackend;

// The backend ConfigureBackend chose; headless until then, so that unit tests can use
// the platform without configuring it.
const Backend& ActiveBackend();
WindowSettings& Settings();

// --- clock (clock.cpp) ---
// Restarts the headless backend's virtual clock at 0.
void ResetVirtualClock();
int VirtualNow();
void AdvanceVirtualClock(int ms);

// --- random (random.cpp) ---
// Restarts the generator behind GetRand from a seed.
void SeedRandom(uint64_t seed);

// --- input (input.cpp) ---
// Input as the backends and the input script report it.
void ResetInput();
void SetKeyDown(int code, bool down);
void SetMouseButton(int bits, bool down);
void SetMousePosition(int x, int y);
void AddWheel(int notches);
void SetFocus(bool active);
void RequestClose();
bool CloseRequested();
// A game controller's buttons (kJoypad* bits) go down or up.
void SetPadButtons(int bits, bool down);
// A controller is plugged in or pulled out; pulled out, its buttons are up.
void SetPadConnected(bool connected);

// --- display (display.cpp) ---
// A window's place on the desktop and the size of its drawing area.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 800;
    int height = 600;
    bool placed = false; // x and y were given; otherwise the window is centred
};
// Back to a window of the screen's size, windowed, smooth scaling, not resizable.
void ResetDisplay();
// Where a screen of screenWidth x screenHeight is shown in a drawing area of drawableWidth
// x drawableHeight: scaled to fit with its aspect kept and centred (in whole multiples for
// kScaleInteger when one fits); never smaller than 1 x 1.
WindowRect Letterbox(int drawableWidth, int drawableHeight, int screenWidth, int screenHeight,
                     int scaleMode);
// A point of the drawing area as a point of the screen; points on the bars fall outside.
void WindowPointToScreen(int x, int y, int* screenX, int* screenY);
// The drawing area changed size (the window was resized or went full screen).
void SetDrawableSize(int width, int height);
// The window's place and size while windowed, as the backend last saw them.
void SetWindowedRect(const WindowRect& rect);
const WindowRect& WindowedRect();
bool WindowResizable();
// Alt+Enter or F11: full screen on or off.
void ToggleFullscreen();
// Called when a frame has been shown: keys and buttons that went down during it and are
// up again now read as up.
void EndInputFrame();

// --- input script (input_script.cpp) ---
// Reads the scripted input events; false with "line N: reason" when a line is wrong.
bool LoadInputScript(std::string_view text, std::string* error);
// Forgets the scripted events.
void ClearInputScript();
// Applies the scripted events of this frame (and of any earlier frame not yet applied).
void ApplyInputScript(int frame);

// --- audio device (backend_window.cpp) ---
// Opens SDL's audio device (on the driver SDL_AUDIODRIVER names, if any) and mixes every
// sound into it from the device's thread; false with SDL's reason when none opens.
bool OpenAudioDevice(std::string* error);
// Closes the device, if one is open: sounds go on playing on the platform clock.
void CloseAudioDevice();

// --- sound (sound.cpp, sound_mixer.cpp) ---
// Starts mixing into an audio device that plays at this many frames a second.
void AttachAudioDevice(int rate);
// Stops mixing into the device; sounds go on playing on the platform clock.
void DetachAudioDevice();
// Adds the mix of every playing sound to out (frames stereo frames, interleaved float).
// Called from the audio device's thread.
void MixAudio(float* out, int frames);
// Stops and frees every sound and every effect kept decoded, waiting for decodes still
// under way.
void ReleaseAllSounds();
// The sounds LoadSoundMem loaded and DeleteSoundMem has not yet deleted.
int LiveSounds();
// The bytes of the effects kept decoded for their next load (files and samples).
size_t KeptEffectBytes();
// How many effects have been decoded whole since the sounds were last released.
uint64_t EffectsDecoded();

} // namespace platform

// The window backend: an SDL window that shows the finished back screen, SDL keyboard,
// mouse and focus events turned into the game's input, the real clock, and the audio
// device our mixer plays into.
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/window_present.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// A finger held this long without a second one is the right button.
constexpr Uint32 kLongPressMs = 500;
// The resource id the game asks for its own icon with.
constexpr int kGameIconId = 101;
constexpr int kIconSize = 32;
constexpr int kAudioRate = 44100;
constexpr int kAudioBufferFrames = 1024;
#if defined(__GLIBC__)
// The heap a window's process maps in at its start (see ReserveHeap).
constexpr size_t kHeapReserveBytes = size_t{24} << 20;
// Blocks up to this size come from the heap: pictures and screens (a whole screen takes
// 1.9 MB). Larger ones, a tune's file, have mappings of their own, given back when freed.
constexpr int kHeapBlockLimit = 4 << 20;
// Freed heap is given back to the system only beyond this much.
constexpr int kHeapKeptBytes = 256 << 20;
#endif

struct Window {
    SDL_Window* window = nullptr;
    bool fullscreen = false; // as the window is now; the display state says what is wanted
    SDL_AudioDeviceID audio = 0;
    Uint64 startTicks = 0;
    std::vector<SDL_GameController*> controllers;
};

Window sdl;

// Touch as the mouse: a tap is a left click (given when the finger is lifted), a second
// finger or a long press the right button. The pointer follows the first finger.
struct Touch {
    int fingers = 0;
    Uint32 downTicks = 0;
    bool decided = false; // the right button was given for this touch
};

Touch touch;

// SDL scan codes (USB usage ids) to the keyboard scan codes the game uses.
int GameKeyCode(SDL_Scancode scancode) {
    static const std::array<int, SDL_NUM_SCANCODES> table = [] {
        std::array<int, SDL_NUM_SCANCODES> codes{};
        const SDL_Scancode letters[] = {
            SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
            SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P};
        for (int i = 0; i < 10; ++i) {
            codes[letters[i]] = 0x10 + i;
        }
        const SDL_Scancode homeRow[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D,
                                        SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H,
                                        SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L};
        for (int i = 0; i < 9; ++i) {
            codes[homeRow[i]] = 0x1E + i;
        }
        const SDL_Scancode bottomRow[] = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C,
                                          SDL_SCANCODE_V, SDL_SCANCODE_B, SDL_SCANCODE_N,
                                          SDL_SCANCODE_M};
        for (int i = 0; i < 7; ++i) {
            codes[bottomRow[i]] = 0x2C + i;
        }
        // 1..9 then 0 follow Escape.
        for (int i = 0; i < 10; ++i) {
            codes[SDL_SCANCODE_1 + i] = 0x02 + i;
        }
        for (int i = 0; i < 10; ++i) {
            codes[SDL_SCANCODE_F1 + i] = 0x3B + i;
        }
        const std::pair<SDL_Scancode, int> others[] = {
            {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_MINUS, 0x0C},
            {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},
            {SDL_SCANCODE_TAB, 0x0F},          {SDL_SCANCODE_LEFTBRACKET, 0x1A},
            {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
            {SDL_SCANCODE_LCTRL, 0x1D},        {SDL_SCANCODE_SEMICOLON, 0x27},
            {SDL_SCANCODE_APOSTROPHE, 0x28},   {SDL_SCANCODE_GRAVE, 0x29},
            {SDL_SCANCODE_LSHIFT, 0x2A},       {SDL_SCANCODE_BACKSLASH, 0x2B},
            {SDL_SCANCODE_COMMA, 0x33},        {SDL_SCANCODE_PERIOD, 0x34},
            {SDL_SCANCODE_SLASH, 0x35},        {SDL_SCANCODE_RSHIFT, 0x36},
            {SDL_SCANCODE_KP_MULTIPLY, 0x37},  {SDL_SCANCODE_LALT, 0x38},
            {SDL_SCANCODE_SPACE, 0x39},        {SDL_SCANCODE_CAPSLOCK, 0x3A},
            {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
            {SDL_SCANCODE_KP_7, 0x47},         {SDL_SCANCODE_KP_8, 0x48},
            {SDL_SCANCODE_KP_9, 0x49},         {SDL_SCANCODE_KP_MINUS, 0x4A},
            {SDL_SCANCODE_KP_4, 0x4B},         {SDL_SCANCODE_KP_5, 0x4C},
            {SDL_SCANCODE_KP_6, 0x4D},         {SDL_SCANCODE_KP_PLUS, 0x4E},
            {SDL_SCANCODE_KP_1, 0x4F},         {SDL_SCANCODE_KP_2, 0x50},
            {SDL_SCANCODE_KP_3, 0x51},         {SDL_SCANCODE_KP_0, 0x52},
            {SDL_SCANCODE_KP_PERIOD, 0x53},    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
            {SDL_SCANCODE_F11, 0x57},          {SDL_SCANCODE_F12, 0x58},
            {SDL_SCANCODE_KP_ENTER, 0x9C},     {SDL_SCANCODE_RCTRL, 0x9D},
            {SDL_SCANCODE_KP_DIVIDE, 0xB5},    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
            {SDL_SCANCODE_RALT, 0xB8},         {SDL_SCANCODE_PAUSE, 0xC5},
            {SDL_SCANCODE_HOME, 0xC7},         {SDL_SCANCODE_UP, 0xC8},
            {SDL_SCANCODE_PAGEUP, 0xC9},       {SDL_SCANCODE_LEFT, 0xCB},
            {SDL_SCANCODE_RIGHT, 0xCD},        {SDL_SCANCODE_END, 0xCF},
            {SDL_SCANCODE_DOWN, 0xD0},         {SDL_SCANCODE_PAGEDOWN, 0xD1},
            {SDL_SCANCODE_INSERT, 0xD2},       {SDL_SCANCODE_DELETE, 0xD3},
            {SDL_SCANCODE_LGUI, 0xDB},         {SDL_SCANCODE_RGUI, 0xDC},
            {SDL_SCANCODE_APPLICATION, 0xDD},
        };
        for (const auto& [scancode, code] : others) {
            codes[scancode] = code;
        }
        return codes;
    }();
    return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? table[scancode] : 0;
}

int PadBit(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return kJoypadA;
    case SDL_CONTROLLER_BUTTON_B:
        return kJoypadB;
    case SDL_CONTROLLER_BUTTON_X:
        return kJoypadX;
    case SDL_CONTROLLER_BUTTON_Y:
        return kJoypadY;
    case SDL_CONTROLLER_BUTTON_BACK:
        return kJoypadBack;
    case SDL_CONTROLLER_BUTTON_START:
        return kJoypadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return kJoypadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return kJoypadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return kJoypadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return kJoypadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return kJoypadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return kJoypadRight;
    default:
        return 0;
    }
}

// A controller plugged in (also those plugged in before the start) is opened; one pulled
// out is closed and its buttons let go.
void AddController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        std::fprintf(stderr, "cannot use the controller: %s\n", SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    std::fprintf(stderr, "controller connected: %s\n", name != nullptr ? name : "(no name)");
    sdl.controllers.push_back(controller);
    SetPadConnected(true);
}

void RemoveController(SDL_JoystickID id) {
    for (size_t i = 0; i < sdl.controllers.size(); ++i) {
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(sdl.controllers[i]);
        if (joystick != nullptr && SDL_JoystickInstanceID(joystick) == id) {
            SDL_GameControllerClose(sdl.controllers[i]);
            sdl.controllers.erase(sdl.controllers.begin() + static_cast<long>(i));
            std::fprintf(stderr, "controller disconnected\n");
            SetPadConnected(false);
            return;
        }
    }
}

// The drawing area, and the window's place and size while windowed.
void NoteWindowGeometry() {
    int width = 0;
    int height = 0;
    if (DrawingSize(&width, &height)) {
        SetDrawableSize(width, height);
    }
    if (!sdl.fullscreen) {
        WindowRect rect;
        SDL_GetWindowPosition(sdl.window, &rect.x, &rect.y);
        SDL_GetWindowSize(sdl.window, &rect.width, &rect.height);
        rect.placed = true;
        SetWindowedRect(rect);
    }
}

// A window point (SDL's window coordinates) in drawing-area pixels.
void SetMouseFromWindow(int x, int y) {
    int windowWidth = 1;
    int windowHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
    SDL_GetWindowSize(sdl.window, &windowWidth, &windowHeight);
    if (!DrawingSize(&pixelWidth, &pixelHeight) || windowWidth <= 0 || windowHeight <= 0) {
        SetMousePosition(x, y);
        return;
    }
    SetMousePosition(static_cast<int>(static_cast<int64_t>(x) * pixelWidth / windowWidth),
                     static_cast<int>(static_cast<int64_t>(y) * pixelHeight / windowHeight));
}

void SetMouseFromFinger(float x, float y) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdl.window, &width, &height);
    SetMouseFromWindow(static_cast<int>(x * width), static_cast<int>(y * height));
}

void HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    SetMouseFromFinger(finger.x, finger.y);
    if (type == SDL_FINGERDOWN) {
        if (touch.fingers++ == 0) {
            touch.downTicks = SDL_GetTicks();
            touch.decided = false;
        } else if (!touch.decided) {
            touch.decided = true;
            SetMouseButton(kMouseRight, true);
        }
    } else if (type == SDL_FINGERUP && touch.fingers > 0 && --touch.fingers == 0) {
        if (touch.decided) {
            SetMouseButton(kMouseRight, false);
        } else {
            // Down and up at once still reads as down in this frame.
            SetMouseButton(kMouseLeft, true);
            SetMouseButton(kMouseLeft, false);
        }
    }
}

void CheckLongPress() {
    if (touch.fingers == 1 && !touch.decided && SDL_GetTicks() - touch.downTicks >= kLongPressMs) {
        touch.decided = true;
        SetMouseButton(kMouseRight, true);
    }
}

// The window's first place and size: the one kept from the last run when it still lies on
// a display, else centred; shrunk, its aspect kept, when the desktop is smaller.
WindowRect FirstWindowRect() {
    WindowRect rect = WindowedRect();
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (rect.width > usable.w || rect.height > usable.h)) {
        const double scale = std::min(static_cast<double>(usable.w) / rect.width,
                                      static_cast<double>(usable.h) / rect.height);
        rect.width = std::max(1, static_cast<int>(rect.width * scale));
        rect.height = std::max(1, static_cast<int>(rect.height * scale));
    }
    if (rect.placed) {
        const SDL_Point centre = {rect.x + rect.width / 2, rect.y + rect.height / 2};
        bool onDisplay = false;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds{};
            onDisplay = onDisplay || (SDL_GetDisplayBounds(i, &bounds) == 0 &&
                                      SDL_PointInRect(&centre, &bounds) == SDL_TRUE);
        }
        rect.placed = onDisplay;
    }
    return rect;
}

// Full screen as the display state wants it.
void ApplyFullscreen() {
    const bool wanted = GetFullScreenFlag() != FALSE;
    if (wanted == sdl.fullscreen) {
        return;
    }
    if (SDL_SetWindowFullscreen(sdl.window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "cannot change to or from full screen: %s\n", SDL_GetError());
        SetFullScreenFlag(sdl.fullscreen ? TRUE : FALSE);
        return;
    }
    sdl.fullscreen = wanted;
    RedrawWholeWindow();
    NoteWindowGeometry();
}

int MouseBit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) {
        return kMouseLeft;
    }
    return button == SDL_BUTTON_RIGHT ? kMouseRight : 0;
}

// The game's icon, drawn here rather than kept as a file: a red die showing five.
void SetGameIcon(SDL_Window* window) {
    std::array<Uint32, kIconSize * kIconSize> pixels{};
    const int pips[5][2] = {{9, 9}, {22, 9}, {15, 15}, {9, 22}, {22, 22}};
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            // Rounded corners: leave the pixels outside a 3-pixel radius transparent.
            const int cx = x < 4 ? 4 - x : (x > 27 ? x - 27 : 0);
            const int cy = y < 4 ? 4 - y : (y > 27 ? y - 27 : 0);
            if (x == 0 || y == 0 || x == kIconSize - 1 || y == kIconSize - 1 ||
                cx * cx + cy * cy > 9) {
                continue;
            }
            Uint32 colour = 0xFFD53334;
            for (const auto& pip : pips) {
                const int dx = x - pip[0];
                const int dy = y - pip[1];
                if (dx * dx + dy * dy <= 7) {
                    colour = 0xFFFFFFFF;
                }
            }
            pixels[y * kIconSize + x] = colour;
        }
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32,
                                                           kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

void AudioCallback(void* /*user*/, Uint8* stream, int bytes) {
    SDL_memset(stream, 0, bytes);
    MixAudio(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace

bool OpenAudioDevice(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kAudioBufferFrames;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (sdl.audio == 0) {
        *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    AttachAudioDevice(have.freq);
    SDL_PauseAudioDevice(sdl.audio, 0);
    return true;
}

void CloseAudioDevice() {
    if (sdl.audio != 0) {
        SDL_CloseAudioDevice(sdl.audio); // waits for the callback to return
        DetachAudioDevice();
        sdl.audio = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string AudioDriverName() {
    return sdl.audio != 0 ? SDL_GetCurrentAudioDriver() : "";
}

namespace {

// The first pictures, screens and files of a run would each land on memory never used
// before, and the system maps such memory in page by page: on the first conversation
// that is a frame's time lost to its standing pictures alone. So the heap is kept rather
// than given back when blocks are freed, and once a process a reserve of it is mapped in
// at the start, where a moment is not seen; later blocks reuse it. (The C library's own
// settings for this are those of glibc; elsewhere nothing is reserved.)
void ReserveHeap() {
#if defined(__GLIBC__)
    static bool reserved = false;
    if (reserved) {
        return;
    }
    reserved = true;
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kHeapKeptBytes);
    // Taken in blocks the heap serves, touched (volatile: really), then all freed.
    constexpr size_t kBlock = kHeapBlockLimit / 2;
    std::vector<volatile char*> blocks;
    for (size_t taken = 0; taken < kHeapReserveBytes; taken += kBlock) {
        auto* block = static_cast<volatile char*>(std::malloc(kBlock));
        if (block == nullptr) {
            break;
        }
        for (size_t at = 0; at < kBlock; at += 4096) {
            block[at] = 0;
        }
        blocks.push_back(block);
    }
    for (volatile char* block : blocks) {
        std::free(const_cast<char*>(block));
    }
#endif
}

void CloseWindow();

// Starts SDL's video. With no display to reach SDL falls back on a driver that draws
// nowhere: the game would run unseen and never end, so that counts as no display unless
// SDL_VIDEODRIVER asked for that driver.
bool StartVideo(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool invisible = driver == "offscreen" || driver == "dummy";
    if (invisible && (asked == nullptr || SDL_strcasecmp(asked, driver.c_str()) != 0)) {
        *error =
            "no display to open the window on (SDL fell back on its " + driver + " video driver)";
        SDL_Quit();
        return false;
    }
    return true;
}

bool WindowHasDisplay(std::string* error) {
    if (!StartVideo(error)) {
        return false;
    }
    SDL_Quit();
    return true;
}

bool OpenWindow(const WindowSettings& settings, std::string* error) {
    // Touches come as finger events only, made into mouse buttons here (HandleFinger).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!StartVideo(error)) {
        return false;
    }
    if (!settings.windowed) {
        SetFullScreenFlag(TRUE);
    }
    // Real pixels on high-DPI screens; the picture is scaled to the window at each present.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= WindowResizable() ? SDL_WINDOW_RESIZABLE : 0;
    const WindowRect rect = FirstWindowRect();
    const int x = rect.placed ? rect.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = rect.placed ? rect.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    sdl.window = SDL_CreateWindow(settings.title.c_str(), x, y, rect.width, rect.height, flags);
    if (sdl.window == nullptr) {
        *error = std::string("cannot open the window: ") + SDL_GetError();
        CloseWindow();
        return false;
    }
    if (settings.iconId == kGameIconId) {
        SetGameIcon(sdl.window);
    }
    if (!StartPresenting(sdl.window, settings.waitVSync, error)) {
        CloseWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(sdl.window, 1, 1);
    NoteWindowGeometry();
    ApplyFullscreen();
    // Controllers work when SDL knows their mapping; without the subsystem the keyboard
    // and mouse still do.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "no game controllers: %s\n", SDL_GetError());
    }
    // Without an audio device the game still runs: sounds then play on the clock, unheard.
    std::string noAudio;
    OpenAudioDevice(&noAudio);
    ReserveHeap();
    sdl.startTicks = SDL_GetTicks64();
    return true;
}

void CloseWindow() {
    for (SDL_GameController* controller : sdl.controllers) {
        SDL_GameControllerClose(controller);
    }
    CloseAudioDevice();
    StopPresenting();
    if (sdl.window != nullptr) {
        SDL_DestroyWindow(sdl.window);
    }
    // SDL_Quit rather than only the video subsystem: it also lets go of the desktop bus
    // connection SDL opened on the way.
    SDL_Quit();
    sdl = Window{};
    touch = Touch{};
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        RequestClose();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            RequestClose();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            SetFocus(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            SetFocus(false);
        } else if (event.window.event == SDL_WINDOWEVENT_MOVED) {
            NoteWindowGeometry();
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // A window surface is made anew at the new size: all of it is drawn again.
            RedrawWholeWindow();
            NoteWindowGeometry();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            RedrawWholeWindow();
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        RedrawWholeWindow();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The keyboard's own repeat would toggle full screen over and over.
        if (event.key.repeat == 0) {
            SetKeyDown(GameKeyCode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        }
        break;
    case SDL_MOUSEMOTION:
        SetMouseFromWindow(event.motion.x, event.motion.y);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        HandleFinger(event.tfinger, event.type);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        SetMouseFromWindow(event.button.x, event.button.y);
        SetMouseButton(MouseBit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        AddController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveController(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        SetPadButtons(PadBit(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.y;
        AddWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        break;
    }
    default:
        break;
    }
}

void PumpWindow() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    CheckLongPress();
    ApplyFullscreen();
    // A program that should not run in the background sleeps until it is active again.
    while (!Settings().alwaysRun && GetActiveFlag() == FALSE && !CloseRequested() &&
           SDL_WaitEvent(&event) != 0) {
        HandleEvent(event);
    }
}

int WindowNow() {
    return static_cast<int>(SDL_GetTicks64() - sdl.startTicks);
}

void WindowSleep(int ms) {
#if defined(__EMSCRIPTEN__)
    // A page cannot sleep; the tab's frames pace the game there (RunFrameLoop).
    static_cast<void>(ms);
#else
    SDL_Delay(static_cast<Uint32>(ms));
#endif
}

void SetWindowTitle(const std::string& title) {
    if (sdl.window != nullptr) {
        SDL_SetWindowTitle(sdl.window, title.c_str());
    }
}

} // namespace

const Backend kWindowBackend = {
    WindowHasDisplay, OpenWindow, CloseWindow, PumpWindow,
    PresentToWindow,  WindowNow,  WindowSleep, SetWindowTitle,
};

} // namespace platform

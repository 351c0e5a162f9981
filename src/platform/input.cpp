// Keyboard, mouse, focus and close state, fed by the backends and the input script and
// read by the game's polling calls.
#include "platform/backend_internal.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace platform {
namespace {

// A key or button reads as down while it is down, and also for the rest of the frame in
// which it went down: a press and release that both come before the frame polls (a quick
// tap on a touchpad, a synthetic click) are not lost.
struct InputDevices {
    std::array<bool, 256> keys{};
    std::array<bool, 256> keysWentDown{}; // since the frame began
    int mouseButtons = 0;                 // kMouseLeft | kMouseRight
    int mouseButtonsWentDown = 0;
    int mouseX = 0;
    int mouseY = 0;
    int wheel = 0; // notches not yet collected, forward positive
    bool active = true;
    bool closed = false;
    int padButtons = 0; // kJoypad* bits
};

InputDevices input;

} // namespace

void ResetInput() {
    input = InputDevices{};
}

void SetKeyDown(int code, bool down) {
    if (code < 0 || code >= static_cast<int>(input.keys.size())) {
        return;
    }
    // Alt+Enter and F11 belong to the window: the game never sees that Enter.
    const bool alt = input.keys[kKeyLeftAlt] || input.keys[kKeyRightAlt];
    const bool enter = code == kKeyEnter || code == kKeyPadEnter;
    if (down && ((enter && alt) || code == kKeyF11)) {
        ToggleFullscreen();
        return;
    }
    input.keys[code] = down;
    if (down) {
        input.keysWentDown[code] = true;
    }
}

void SetMouseButton(int bits, bool down) {
    input.mouseButtons = down ? (input.mouseButtons | bits) : (input.mouseButtons & ~bits);
    if (down) {
        input.mouseButtonsWentDown |= bits;
    }
}

void EndInputFrame() {
    input.keysWentDown = {};
    input.mouseButtonsWentDown = 0;
}

void SetMousePosition(int x, int y) {
    WindowPointToScreen(x, y, &input.mouseX, &input.mouseY);
}

void AddWheel(int notches) {
    // Notches pile up until collected; an absurd pile saturates instead of wrapping.
    input.wheel = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(input.wheel) + notches, INT_MIN, INT_MAX));
}

void SetFocus(bool active) {
    input.active = active;
}

void RequestClose() {
    input.closed = true;
}

bool CloseRequested() {
    return input.closed;
}

void SetPadButtons(int bits, bool down) {
    input.padButtons = down ? (input.padButtons | bits) : (input.padButtons & ~bits);
}

void SetPadConnected(bool connected) {
    // The buttons of a controller pulled out are let go.
    if (!connected) {
        input.padButtons = 0;
    }
}

} // namespace platform

using platform::input;

namespace {

bool KeyReadsDown(size_t code) {
    return input.keys[code] || input.keysWentDown[code];
}

} // namespace

int GetActiveFlag() {
    return input.active ? TRUE : FALSE;
}

int CheckHitKey(int code) {
    if (code < 0 || code >= static_cast<int>(input.keys.size())) {
        return 0;
    }
    return KeyReadsDown(static_cast<size_t>(code)) ? 1 : 0;
}

int GetHitKeyStateAll(char* states) {
    if (states == nullptr) {
        return -1;
    }
    for (size_t code = 0; code < input.keys.size(); ++code) {
        states[code] = KeyReadsDown(code) ? 1 : 0;
    }
    return 0;
}

int GetMouseInput() {
    return input.mouseButtons | input.mouseButtonsWentDown;
}

int GetMousePoint(int* x, int* y) {
    if (x != nullptr) {
        *x = input.mouseX;
    }
    if (y != nullptr) {
        *y = input.mouseY;
    }
    return 0;
}

int GetJoypadInputState() {
    return input.padButtons;
}

int GetMouseWheelRotVol(int clear) {
    const int notches = input.wheel;
    if (clear != FALSE) {
        input.wheel = 0;
    }
    return notches;
}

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
// tap on a touchpad, a synthetic click) are not lost. A key pressed again before the game
// has read its earlier press is not lost either: the frame after the one that shows the
// earlier press reads it up, the next one down, so that every press makes an edge.
struct InputDevices {
    std::array<bool, 256> keys{};
    std::array<int, 256> keyPressesUnread{}; // presses no frame has shown yet
    std::array<bool, 256> keyReadDown{};     // what the frame before read
    int mouseButtons = 0;                    // kMouseLeft | kMouseRight
    int mouseButtonsWentDown = 0;
    int mouseX = 0;
    int mouseY = 0;
    int wheel = 0; // notches not yet collected, forward positive
    bool active = true;
    bool closed = false;
    int padButtons = 0; // kJoypad* bits
};

InputDevices input;

// More presses than this before the game reads them are a flood, not a player's taps.
constexpr int kMaxPressesUnread = 4;

// What the game reads of a key this frame: an unread press shows as down, unless the
// frame before showed one, when the release between the presses shows first.
bool KeyReadsDown(size_t code) {
    if (input.keyPressesUnread[code] > 0) {
        return !input.keyReadDown[code];
    }
    return input.keys[code];
}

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
    const size_t key = static_cast<size_t>(code);
    if (down && !input.keys[key]) {
        input.keyPressesUnread[key] = std::min(input.keyPressesUnread[key] + 1, kMaxPressesUnread);
    }
    input.keys[key] = down;
}

void SetMouseButton(int bits, bool down) {
    input.mouseButtons = down ? (input.mouseButtons | bits) : (input.mouseButtons & ~bits);
    if (down) {
        input.mouseButtonsWentDown |= bits;
    }
}

void EndInputFrame() {
    for (size_t code = 0; code < input.keys.size(); ++code) {
        const bool readDown = KeyReadsDown(code);
        if (readDown && input.keyPressesUnread[code] > 0) {
            input.keyPressesUnread[code] -= 1;
        }
        input.keyReadDown[code] = readDown;
    }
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
using platform::KeyReadsDown;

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

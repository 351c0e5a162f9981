// Keyboard and mouse state: pad bits from the keyboard and the frame's mouse sample, and
// the edge rules that turn them into KeyStates.
#include "core/input.h"

#include "core/scene.h"
#include "platform/platform.h"

// Turns raw device state into per-tick edges in two steps. ReadPad folds keyboard, controller and
// the frame's mouse sample into one word of bits, and UpdateInput compares those bits with a
// consumer's own record to move each input through its KeyStates. The letter hotkeys bypass the
// bits: UpdateHotkeys polls their keys directly and keeps the edges in this shared record. An edge
// lasts for one update, so each record must be advanced once per tick.
HotkeyEdges hotkeyEdges;

namespace {

// Held arrows repeat on their 25th tick and every 8th tick after that.
constexpr int kRepeatDelay = 24;
// The remainder is taken of the whole count, so the first repeat lands exactly on the delay only
// while the delay is a multiple of this: a delay of 20 would still first repeat at count 24.
constexpr int kRepeatInterval = 8;

KeyState NextPlain(KeyState state, bool down) {
    if (down) {
        return IsDown(state) ? KeyState::Held : KeyState::Pressed;
    }
    return IsDown(state) ? KeyState::Released : KeyState::Up;
}

// The counter holds the ticks held before this update. Count 0 gives Pressed, 1 to 23 Held, 24
// Pressed again, then 32, 40 and so on.
void NextRepeating(KeyState& state, int& counter, bool down) {
    if (!down) {
        // Without this the next press would resume the old count and could start as Held.
        counter = 0;
        state = IsDown(state) ? KeyState::Released : KeyState::Up;
        return;
    }
    const bool repeat = counter >= kRepeatDelay && counter % kRepeatInterval == 0;
    state = (counter <= 0 || repeat) ? KeyState::Pressed : KeyState::Held;
    counter += 1;
}

} // namespace

PadBits ReadPad() {
    char keys[256] = {};
    GetHitKeyStateAll(keys);
    // Leaves before the controller and mouse are read too, so whatever was held becomes Released,
    // then Up, in the records fed with this 0.
    if (GetActiveFlag() == 0) {
        return 0;
    }
    struct KeyBit {
        int code;
        PadBits bit;
    };
    // Space chooses as Enter does; Backspace cancels as the right button does.
    static constexpr KeyBit kKeyBits[] = {
        {kKeyUp, kPadUp},          {kKeyDown, kPadDown},
        {kKeyLeft, kPadLeft},      {kKeyRight, kPadRight},
        {kKeyEnter, kPadEnter},    {kKeyPadEnter, kPadEnter},
        {kKeySpace, kPadEnter},    {kKeyLeftCtrl, kPadCtrl},
        {kKeyRightCtrl, kPadCtrl}, {kKeyBackspace, kPadMouseRight},
        {kKeyPageUp, kPadPageUp},  {kKeyPageDown, kPadPageDown},
    };
    // A controller: A chooses as Enter, B cancels as the right button, the d-pad is the
    // arrows and a shoulder button is Ctrl.
    static constexpr KeyBit kPadButtonBits[] = {
        {kJoypadUp, kPadUp},
        {kJoypadDown, kPadDown},
        {kJoypadLeft, kPadLeft},
        {kJoypadRight, kPadRight},
        {kJoypadA, kPadEnter},
        {kJoypadB, kPadMouseRight},
        {kJoypadLeftShoulder | kJoypadRightShoulder, kPadCtrl},
    };
    PadBits bits = 0;
    // Sources sharing a bit are ORed: pressing Space while Enter is held makes no new Pressed.
    for (const KeyBit& key : kKeyBits) {
        if (keys[key.code] == 1) {
            bits |= key.bit;
        }
    }
    const int buttons = GetJoypadInputState();
    for (const KeyBit& button : kPadButtonBits) {
        if ((buttons & button.code) != 0) {
            bits |= button.bit;
        }
    }
    if (MouseSample.left != 0) {
        bits |= kPadMouseLeft;
    }
    if (MouseSample.right != 0) {
        bits |= kPadMouseRight;
    }
    // Only the direction survives, not the number of notches. Turning on through successive ticks
    // reads as Held after the first Pressed.
    if (MouseSample.wheel > 0) {
        bits |= kPadWheelForward;
    }
    if (MouseSample.wheel < 0) {
        bits |= kPadWheelBack;
    }
    return bits;
}

void UpdateInput(InputState& record, PadBits bits) {
    NextRepeating(record.right, record.rightRepeat, (bits & kPadRight) != 0);
    NextRepeating(record.left, record.leftRepeat, (bits & kPadLeft) != 0);
    NextRepeating(record.up, record.upRepeat, (bits & kPadUp) != 0);
    NextRepeating(record.down, record.downRepeat, (bits & kPadDown) != 0);
    record.enter = NextPlain(record.enter, (bits & kPadEnter) != 0);
    record.ctrl = NextPlain(record.ctrl, (bits & kPadCtrl) != 0);
    record.mouseLeft = NextPlain(record.mouseLeft, (bits & kPadMouseLeft) != 0);
    record.mouseRight = NextPlain(record.mouseRight, (bits & kPadMouseRight) != 0);
    record.wheelForward = NextPlain(record.wheelForward, (bits & kPadWheelForward) != 0);
    record.wheelBack = NextPlain(record.wheelBack, (bits & kPadWheelBack) != 0);
    record.pageUp = NextPlain(record.pageUp, (bits & kPadPageUp) != 0);
    record.pageDown = NextPlain(record.pageDown, (bits & kPadPageDown) != 0);
}

bool SkipHeld() {
    const int shoulders = kJoypadLeftShoulder | kJoypadRightShoulder;
    return CheckHitKey(kKeyLeftCtrl) == 1 || (GetJoypadInputState() & shoulders) != 0;
}

void UpdateHotkeys() {
    // The controller's Start opens the configuration screen as C does.
    const bool start = (GetJoypadInputState() & kJoypadStart) != 0;
    // C and Start share one state, so pressing one while the other is down gives no second edge.
    hotkeyEdges.c = NextPlain(hotkeyEdges.c, CheckHitKey(kKeyC) == 1 || start);
    hotkeyEdges.s = NextPlain(hotkeyEdges.s, CheckHitKey(kKeyS) == 1);
    hotkeyEdges.r = NextPlain(hotkeyEdges.r, CheckHitKey(kKeyR) == 1);
    hotkeyEdges.h = NextPlain(hotkeyEdges.h, CheckHitKey(kKeyH) == 1);
    hotkeyEdges.p = NextPlain(hotkeyEdges.p, CheckHitKey(kKeyP) == 1);
    hotkeyEdges.e = NextPlain(hotkeyEdges.e, CheckHitKey(kKeyE) == 1);
    hotkeyEdges.a = NextPlain(hotkeyEdges.a, CheckHitKey(kKeyA) == 1);
    hotkeyEdges.l = NextPlain(hotkeyEdges.l, CheckHitKey(kKeyL) == 1);
    hotkeyEdges.f5 = NextPlain(hotkeyEdges.f5, CheckHitKey(kKeyF5) == 1);
    hotkeyEdges.f9 = NextPlain(hotkeyEdges.f9, CheckHitKey(kKeyF9) == 1);
}

// A key still down across the reset reads as Pressed at the next UpdateHotkeys.
void ResetHotkeys() {
    hotkeyEdges = HotkeyEdges{};
}

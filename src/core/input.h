// Keyboard and mouse state: the per-tick pad bits and the edge records that every
// consumer (scene, menu, talk player, ...) keeps for itself.
#pragma once

#include <cstdint>

// The state of one input at a consumer's update.
enum class KeyState {
    Up = 0,       // not down, and was not down at the previous update
    Released = 1, // not down now, was down at the previous update
    Held = 2,     // down now and at the previous update
    Pressed = 3,  // down now, was up before (or an auto-repeat of an arrow)
};

// The raw inputs of one tick as a word of bits.
using PadBits = uint16_t;
inline constexpr PadBits kPadUp = 0x0001;
inline constexpr PadBits kPadDown = 0x0002;
inline constexpr PadBits kPadLeft = 0x0004;
inline constexpr PadBits kPadRight = 0x0008;
inline constexpr PadBits kPadEnter = 0x0010;
inline constexpr PadBits kPadCtrl = 0x0040;
inline constexpr PadBits kPadPageUp = 0x0080;
inline constexpr PadBits kPadPageDown = 0x0100;
inline constexpr PadBits kPadMouseLeft = 0x0400;
inline constexpr PadBits kPadMouseRight = 0x0800;
inline constexpr PadBits kPadWheelForward = 0x1000;
inline constexpr PadBits kPadWheelBack = 0x2000;

// One consumer's input record; starts all zero (every input Up).
struct InputState {
    KeyState right = KeyState::Up; // repeats while held
    KeyState left = KeyState::Up;  // repeats while held
    KeyState up = KeyState::Up;    // repeats while held
    KeyState down = KeyState::Up;  // repeats while held
    KeyState enter = KeyState::Up;
    KeyState ctrl = KeyState::Up;
    KeyState mouseLeft = KeyState::Up;
    KeyState mouseRight = KeyState::Up;
    KeyState wheelForward = KeyState::Up;
    KeyState wheelBack = KeyState::Up;
    KeyState pageUp = KeyState::Up;
    KeyState pageDown = KeyState::Up;
    int rightRepeat = 0; // ticks the arrow has been held before this update
    int leftRepeat = 0;
    int upRepeat = 0;
    int downRepeat = 0;
};

// The edges of the in-game scene's letter hotkeys, read straight from the keyboard.
struct HotkeyEdges {
    KeyState c = KeyState::Up;  // key C (46)
    KeyState s = KeyState::Up;  // key S (31)
    KeyState r = KeyState::Up;  // key R (19)
    KeyState h = KeyState::Up;  // key H (35)
    KeyState p = KeyState::Up;  // key P (25)
    KeyState e = KeyState::Up;  // key E (18)
    KeyState a = KeyState::Up;  // key A (30): auto mode
    KeyState l = KeyState::Up;  // key L (38): the bookmark list
    KeyState f5 = KeyState::Up; // F5 (63): quick save
    KeyState f9 = KeyState::Up; // F9 (67): quick load
};

// The in-game scene's hotkey edges.
extern HotkeyEdges hotkeyEdges;

// True for Pressed and Held.
inline bool IsDown(KeyState state) {
    return state == KeyState::Pressed || state == KeyState::Held;
}

// The keyboard and the frame's mouse sample as pad bits; 0 while the window is inactive.
PadBits ReadPad();
// Advances one consumer's record by one tick from the bits.
void UpdateInput(InputState& record, PadBits bits);
// Advances hotkeyEdges by one tick.
void UpdateHotkeys();
// True while the player holds the skip: left Ctrl, or a controller's shoulder button.
bool SkipHeld();

// A fresh run's state: every hotkey up.
void ResetHotkeys();

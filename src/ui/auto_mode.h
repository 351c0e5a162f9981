// Auto mode: conversation pages move on by themselves once their text is complete, after
// a wait that grows with the page's length. The A key turns it on and off, as does the
// configuration screen; a click or Enter turns it off.
#pragma once

struct AutoMode {
    bool on = false;
    int waited = 0; // ticks the current page has waited with its text complete
};

// The one auto mode; off at start.
extern AutoMode autoMode;

// Turns auto mode on or off; the page's wait starts again.
void SetAutoMode(bool on);
// Ticks a page of this many characters waits before it moves on, at a speed
// (kAutoSlow, kAutoNormal, kAutoFast).
int AutoWaitTicks(int characters, int speed);
// The mark that auto mode is on, top right, in a font of the conversation.
void DrawAutoMark(int font);

// A fresh run's state: auto mode off.
void ResetAutoMode();

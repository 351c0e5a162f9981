// Auto mode: conversation pages move on by themselves once their text is complete, after
// a wait that grows with the page's length, and the dice are thrown for the player. The A
// key turns it on and off, as does the configuration screen; a click or Enter on a page
// turns it off. The marks at the top right say that auto mode is on and that Ctrl skips,
// dimmed while either is held up.
#pragma once

struct AutoMode {
    bool on = false;
    int waited = 0;      // ticks the current page has waited with its text complete
    bool paused = false; // this tick something holds the story up: the mark is dimmed
    int markFont = -1;   // the marks' font, made the first time one is drawn
};

// The one auto mode; off at start.
extern AutoMode autoMode;

// Turns auto mode on or off; the page's wait starts again.
void SetAutoMode(bool on);
// Ticks a page of this many characters waits before it moves on, at a speed
// (kAutoSlow, kAutoNormal, kAutoFast).
int AutoWaitTicks(int characters, int speed);

// How a mark shows.
enum class MarkLook {
    Hidden,
    Lit,    // white: going on
    Dimmed, // grey: held up
};
// "AUTO" and, left of it, "SKIP" at the top right of the screen.
void DrawPlayMarks(MarkLook autoMark, MarkLook skipMark);
// Deletes the marks' font, as play ends.
void ReleasePlayMarks();

// A fresh run's state: auto mode off.
void ResetAutoMode();

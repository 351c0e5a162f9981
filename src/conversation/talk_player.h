// The talk player: plays one conversation at a time over the stage, page by page, with
// the standing pictures' cross-fade, the text revealed a character a tick, the page's
// sound and onomatopoeia, and the player's clicks to move on.
#pragma once

#include "conversation/stand_pictures.h"
#include "conversation/talk_script.h"
#include "core/input.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

inline constexpr int kTalkLineCount = 10;         // lines a page can show
inline constexpr char16_t kLineBreak = u'\uFF20'; // '＠' in page text starts a new line

enum class TalkState {
    Idle = 0,         // no page shown yet
    Showing = 100,    // the page's text is revealed and waits for an advance
    Transition = 200, // the standing pictures cross-fade to the page's
};

struct TalkPlayer {
    bool active = false; // a conversation plays; the act runner waits while it does
    int ticks = 0;       // ticks since TalkStart; the cursor bobs by it
    TalkState state = TalkState::Idle;
    int stateFrames = 0; // ticks since state last changed
    InputState input;    // the player's own edges of the keys and buttons
    bool hidden = false; // the window is hidden by a right click; no advance meanwhile
    TalkScript pages;
    int pageIndex = 0;
    float fade = 0.0f; // cross-fade progress, 0 to 1
    int lineIndex = 0; // the line that receives the next revealed character, 0..9
    std::array<std::u16string, kTalkLineCount> lines; // revealed text of the page
    std::u16string pageText;
    size_t textCursor = 0;                          // next character of pageText to reveal
    int revealTicks = 0;                            // ticks the page's text has been revealing
    std::vector<StandEntry> stands;                 // the standing pictures as drawn
    PictureCache pictureCache;                      // standing pictures loaded in this conversation
    int font = -1;                                  // conversation text, made by TalkStart
    int windowTile = -1;                            // message window, repeated along the bottom
    std::array<int, 4> balloons = {-1, -1, -1, -1}; // by BalloonKind; None has none
    int cursor = -1;                                // shown once the text is complete
    int oldScreen = -1;                             // composition of the pictures being left
    int newScreen = -1;                             // composition of the pictures being shown
    // Set by the story for an ending or an epilogue: Ctrl stops at the first page never
    // read, as it does everywhere with read-skip on.
    bool unreadStopsSkip = false;
    bool skipRefused = false; // this tick Ctrl is held on a page it may not pass
};

// The one talk player.
extern TalkPlayer talkPlayer;

// At start-up, after PlatformInit: loads the window pictures, makes the two screens and
// reads the name table.
void TalkInit();
// Starts the conversation whose section follows in the open act script file (the line
// after "<TALK>"); reads it whole, up to and including "</TALK>". Returns true.
bool TalkStart(int file);
// One logic tick of the conversation: reveal, advance, cross-fade, end.
void TalkUpdate();
// Only the input record, for the ticks in which another screen holds the input and the
// conversation stands still.
void TalkFollowInput();
// Draws the standing pictures over the stage just drawn, then the window, balloon, text
// and cursor. tint: the warm light of the act falls on the pictures.
void TalkDraw(bool tint);
// Ends the conversation and frees what it loaded; nothing when none is active.
void TalkEnd();
// At program end: TalkEnd and the window pictures and screens freed.
void TalkRelease();
// Makes the font that page text is drawn in (the caller deletes it).
int CreateTalkFont();
// Makes pages[pageIndex] the current page; true when its pictures change (a cross-fade).
bool BeginPage();
// Reveals the rest of the current page's text.
void RevealAll();

// A fresh run's state: no conversation, and none of its pictures, screens or font.
void ResetTalkPlayer();

// The opening notice: how the game is operated, shown once at the start of every run
// before the title.
#pragma once

#include "core/input.h"

// The notice's states, in the order they follow one another.
enum class NoticeState {
    Dark = 0,      // the screen is held black for 100 ticks
    FadeIn = 100,  // the notice comes up from black
    Wait = 110,    // the notice waits for a click
    FadeOut = 200, // the screen goes to black, then the scene leaves
};

// The notice scene's record.
struct NoticeScene {
    int ticks = 0; // since entry
    NoticeState state = NoticeState::Dark;
    int stateTicks = 0; // since the last change of state
    InputState input;
    int largeFont = -1; // made and deleted with the scene, never drawn with
    int font = -1;      // every row of the notice
};

// The one notice scene.
extern NoticeScene noticeScene;

// The scene handler of SceneId 1, run once per tick by the frame loop.
void UpdateNoticeScene();

// A fresh run's state: the notice as before its first showing.
void ResetNoticeScene();

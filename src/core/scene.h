// The scene dispatcher's globals: which scene runs, how scenes hand over, and the
// per-frame values (tick count, mouse sample) that every scene reads.
#pragma once

// Which top-level scene runs. Ids 0, 3 and 5 have no scene; 6 ends the program.
using SceneId = int;
inline constexpr SceneId kSceneNone = 0;
inline constexpr SceneId kSceneNotice = 1;
inline constexpr SceneId kSceneTitle = 2;
inline constexpr SceneId kSceneInGame = 4;
inline constexpr SceneId kSceneQuit = 6;
inline constexpr int kSceneCount = 7;

// Ticks per frame while the player skips with left Ctrl in the in-game scene.
inline constexpr int kSkipTicks = 10;

// A scene's tick: entry routine when SceneEntryPending, input, logic, hand-over or draw.
using SceneHandler = void (*)();

// The mouse buttons and wheel, sampled once per frame and reused by all its ticks.
struct FrameMouseSample {
    int left = 0;  // non-zero while the left button is down
    int right = 0; // non-zero while the right button is down
    int wheel = 0; // wheel notches turned this frame, forward positive
};

// One handler per SceneId; empty slots (nullptr) are skipped.
extern SceneHandler SceneHandlers[kSceneCount];
// The scene whose handler runs each tick.
extern SceneId CurrentScene;
// The scene that handed over to the current one; 0 at start.
extern SceneId PreviousScene;
// Set when a scene is entered; its handler runs the entry routine and clears it.
extern bool SceneEntryPending;
// Logic ticks still to run in this frame, counting the running one (1 on the last).
extern int TicksLeft;
// This frame's mouse sample.
extern FrameMouseSample MouseSample;

// Hands over from the current scene to next: PreviousScene, CurrentScene and the entry
// flag, as a leaving scene sets them after releasing its resources.
void ChangeScene(SceneId next);

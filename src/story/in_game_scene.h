// The in-game scene: the story's tick in its fixed order, the overlays that hold the
// input while open, the letter keys that open them, and the frame's drawing.
#pragma once

struct InputState;

// One tick of what an act moves, in its fixed order, the act runner last; false when the
// act's script has ended. The scene's tick, and what plays an act alone.
bool UpdateAct(const InputState& input);

// Draws the story's frame: the stage, the conversation, the effects and whatever screen
// is open over them.
void DrawInGame();

// The handler of the in-game scene, run once per logic tick by the frame loop.
void InGameScene();

// The scene's input, updated at the start of each of its ticks.
const InputState& InGameInput();

// A fresh run's state: the in-game scene's input record all up.
void ResetInGameScene();

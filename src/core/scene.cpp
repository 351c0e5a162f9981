// The scene dispatcher's globals and the hand-over between scenes.
#include "core/scene.h"

SceneHandler SceneHandlers[kSceneCount] = {};
SceneId CurrentScene = kSceneNone;
SceneId PreviousScene = kSceneNone;
bool SceneEntryPending = false;
int TicksLeft = 0;
FrameMouseSample MouseSample;

void ChangeScene(SceneId next) {
    PreviousScene = CurrentScene;
    CurrentScene = next;
    SceneEntryPending = true;
}

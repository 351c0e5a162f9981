// Live reload for a writer's run (`karunera-tool run --watch`): the story folder is looked
// at twice a second, and when a script, a map, a picture or a sound changes the act
// starts again from its snapshot, unless lint finds an error in its script, which is then
// shown on the screen instead.
#pragma once

#include <string>

// Starts watching the story folder (a host path) of the run.
void StartWatch(const std::string& folder);
// Called after each presented frame: looks at the folder every half second and reloads
// or tells. Only at the in-game scene.
void WatchFrame(int frame);
// Draws the error that holds the reload back, if there is one, over the frame.
void DrawWatchNotice();

// The check of an act script's looping sounds against the stops that conversations make.
#pragma once

#include "core/content_text.h"

#include <vector>

namespace lint {

// A conversation page with a sound, and the end of every conversation, stop the oldest
// sound effect playing. Warns where that is a looping sound the script started: the loop
// dies there, before the writer's own stop. A conversation's end followed at once (waits
// aside) by the writer's stop of the same loop, or by its start again, passes: the loop
// ends where the writer meant, or goes on.
void CheckLoopingSounds(const std::vector<RawLine>& lines, Reporter* report);

} // namespace lint

// The act runner: plays the open act script block by block, once per in-game tick, and
// holds it at waits until what it waits for is over.
#pragma once

#include <string>

#include "actscript/act_script.h"

struct InputState;

// The single player of the open act script.
struct ActRunner {
    bool open = false;    // a script file is open
    int file = 0;         // handle of the open script file
    std::string script;   // its name, as the story or the jump gave it
    bool waiting = false; // a wait is in force
    // The kind, ticks left and actor of the current or last wait. They carry over from
    // script to script, so a wait block that leaves a key out reuses the last value.
    WaitState wait;
    char line[kActLineSize] = {}; // the line buffer of the top-level reading loop
    std::string scriptName;       // the name it was opened with, for the read marks
    int talks = 0;                // conversations started since it was opened
};

// The runner's state, read by the in-game scene and by tests.
const ActRunner& GetActRunner();

// Closes the open script, if any, and opens "script\<name>"; false (the runner then
// stays closed) when the file cannot be opened.
bool OpenActScript(const char* name);

// Once per in-game tick, last in the story's update: ends the wait when its condition
// has cleared, then reads and carries out blocks up to the next wait, jump or end.
// False when no script is open or the script has just ended. Holding Ctrl in the in-game
// input skips a sound wait.
bool UpdateActRunner(const InputState& input);

// Closes the open script, if any.
void CloseActScript();

// Reads the script forward from the top level until a wait, a jump or the end; false
// when the script has ended (it is then closed).
bool ReadActScript();

// A fresh run's state: no script open and no wait in force.
void ResetActRunner();

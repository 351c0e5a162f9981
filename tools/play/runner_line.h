// What a writer's run steers by: where the act runner is in its script, and the faces the
// coming rolls are to give.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct DiceRoll;

// A place in a script: its name (UTF-8) and a line, from 1; line 0 with no script: none.
struct RunnerLine {
    std::string script;
    int line = 0;
};

// Where the act runner is: its script and the last line of it read; none when no script
// is open. The scripts are read once each until ForgetRunnerScripts.
RunnerLine CurrentRunnerLine();
// The line of the text of page pageIndex (from 0) of the last conversation the runner has
// read, or of its "<SET>" when the page has no text; the runner's own line when there is none.
RunnerLine CurrentPageLine(int pageIndex);
// The index (from 0) of the page that holds line in the last conversation the runner has
// read, or -1 when line is not inside it.
int PageOfLine(int line);
// Drops the scripts read so far, so that changed files are read again.
void ForgetRunnerScripts();

// A dice chooser (SetDiceChooser) that gives the faces in order, one a roll, and then lets
// the rolls decide. A face the roll has no candidate for is refused: refused then says so
// with the roll's script and line, that roll decides as it would, and the run is closed.
std::function<int(const DiceRoll& roll)> MakeDiceChooser(std::vector<int> faces,
                                                         std::string* refused);

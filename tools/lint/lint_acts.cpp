// Checking a story's act table: the mistakes of its lines, the caption words it gives
// and the script and map each line names.
#include "lint/lint_internal.h"
#include "platform/platform.h"
#include "story/act_table.h"

#include <set>

namespace lint {

std::vector<ScenarioAct> CheckActTable(std::vector<LintProblem>* problems, bool* fromFile) {
    std::vector<ActTableLine> lines;
    *fromFile = ReadActTableFile(&lines, problems);
    if (!*fromFile) {
        return BuiltInScenarioActs();
    }
    Reporter report(kActTableFile, problems);
    std::set<int> captionedChapters;
    std::vector<ScenarioAct> acts;
    for (const ActTableLine& line : lines) {
        const ScenarioEntry& entry = line.act.entry;
        if (captionedChapters.insert(line.act.chapter).second) {
            CheckShownText(line.act.captionWord, false, line.line, &report);
        }
        const std::string script = "script\\" + entry.scriptFile;
        if (!ContentFileExists(script)) {
            report.Error(line.line, Missing("act script", script));
        }
        const std::string map = "map\\" + entry.mapFile;
        if (!ContentFileExists(map)) {
            report.Error(line.line, Missing("map", map));
        }
        acts.push_back(line.act);
    }
    return acts;
}

} // namespace lint

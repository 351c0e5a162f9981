// Checking a story's act table: the mistakes of its lines, the caption words it gives
// and the script and map each line names.
#include "lint/lint_internal.h"
#include "platform/platform.h"
#include "core/story_position.h"
#include "story/act_table.h"
#include "story/story_flow.h"

#include <deque>
#include <map>
#include <set>
#include <tuple>

namespace lint {
namespace {

// Where a new game starts: the prologue, or round 1 when the prologue is skipped.
constexpr StoryCursor kStarts[] = {{kChapterPrologue, 0, 0}, {2, 0, 0}};

// Acts of the table that no play-through can reach from a new game's start, whatever the
// dice and the options: after a gap in a turn's acts, or in a turn the story never enters.
void CheckReached(const std::vector<ActTableLine>& lines, Reporter* report) {
    std::map<std::tuple<int, int, int>, int> listed;
    for (const ActTableLine& line : lines) {
        listed.emplace(std::tuple{line.act.chapter, line.act.turn, line.act.act}, line.line);
    }
    auto isListed = [&](const StoryCursor& c) {
        return listed.contains({c.chapter, c.turn, c.act});
    };
    // An act the table lacks ends at once and the story goes on from it, so positions are
    // followed whether listed or not.
    std::set<std::tuple<int, int, int>> seen;
    std::deque<StoryCursor> queue(std::begin(kStarts), std::end(kStarts));
    while (!queue.empty()) {
        const StoryCursor at = queue.front();
        queue.pop_front();
        if (!seen.insert({at.chapter, at.turn, at.act}).second) {
            continue;
        }
        for (const StoryCursor& next : PossibleNextCursors(at, isListed)) {
            queue.push_back(next);
        }
    }
    for (const auto& [position, line] : listed) {
        if (seen.contains(position)) {
            continue;
        }
        const auto [chapter, turn, act] = position;
        const std::string where = "chapter " + std::to_string(chapter) + ", turn " +
                                  std::to_string(turn) + ", act " + std::to_string(act);
        if (act > 0 && !isListed({chapter, turn, act - 1})) {
            report->Error(line, where +
                                    " is never played: it comes after a gap (the turn has no "
                                    "act " +
                                    std::to_string(act - 1) +
                                    ") and no branch of the story leads to it");
        } else {
            report->Error(line, where + " is never played: no act or branch of the story "
                                        "leads to it");
        }
    }
}

} // namespace

std::vector<ScenarioAct> CheckActTable(std::vector<LintProblem>* problems, bool* fromFile) {
    std::vector<ActTableLine> lines;
    *fromFile = ReadActTableFile(&lines, problems);
    if (!*fromFile) {
        return BuiltInScenarioActs();
    }
    Reporter report(kActTableFile, problems);
    CheckReached(lines, &report);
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

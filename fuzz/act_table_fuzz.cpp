// Act tables on any bytes: every act read lies inside the table's ranges with both names,
// and a table read without mistakes is written and read back the same.
#include "fuzz_support.h"

#include "story/act_table.h"

#include <algorithm>

namespace {

// Only Error severity counts, so a table with nothing but milder reports still goes through the
// round trip.
bool Mistaken(const std::vector<LintProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const LintProblem& p) { return p.severity == LintSeverity::Error; });
}

// Keeps just the act of each line, in table order, so two readings are compared by their acts
// alone.
std::vector<ScenarioAct> ActsOf(const std::vector<ActTableLine>& lines) {
    std::vector<ScenarioAct> acts;
    for (const ActTableLine& line : lines) {
        acts.push_back(line.act);
    }
    return acts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    std::vector<LintProblem> problems;
    const std::vector<ActTableLine> lines = ReadActTable(bytes, &problems);
    // These checks come before the test for mistakes, so acts returned from a partly faulty table
    // must hold to the ranges too.
    for (const ActTableLine& line : lines) {
        const ScenarioAct& act = line.act;
        // Chapters count from 1, turns and acts from 0, and the upper bounds are exclusive.
        FuzzCheck(act.chapter >= 1 && act.chapter < kChapterCount && act.turn >= 0 &&
                      act.turn < kTurnCount && act.act >= 0 && act.act < kActCount,
                  "an act read lies inside the table");
        FuzzCheck(act.entry.lighting >= 0 && act.entry.lighting <= 3, "lighting is 0..3");
        FuzzCheck(!act.entry.scriptFile.empty() && !act.entry.mapFile.empty(),
                  "an act read names its script and map");
    }
    if (!Mistaken(problems)) {
        const std::vector<ScenarioAct> acts = ActsOf(lines);
        const std::string text = ActTableText(acts);
        std::vector<LintProblem> again;
        const std::vector<ActTableLine> reread =
            ReadActTable(std::vector<unsigned char>(text.begin(), text.end()), &again);
        // The comparison is by position, so a writer that reordered, dropped or doubled an act
        // would fail here.
        FuzzCheck(!Mistaken(again) && ActsOf(reread) == acts, "a table round-trips");
        // FuzzCheck aborts on failure, so only acts that passed every check above are installed.
        SetScenarioTable(acts);
    }
    return 0;
}

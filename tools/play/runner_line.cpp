// Where the act runner stands, counted in the lines of its script, and the forced faces of
// a writer's run.
#include "play/runner_line.h"

#include "actscript/act_runner.h"
#include "core/content_text.h"
#include "effects/dice_roll.h"
#include "platform/backend.h"
#include "platform/platform.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Keyed by the name as the act runner holds it, not by its UTF-8 form. References into a std::map
// stay good while further scripts are added, but ForgetRunnerScripts ends them.
std::map<std::string, std::vector<unsigned char>> scripts; // bytes, to count lines in

const std::vector<unsigned char>& ScriptBytes(const std::string& name) {
    // try_emplace reports whether the name is new, so the file is read on the first request only.
    // The result of the read is not looked at: whatever the entry then holds serves until the
    // scripts are forgotten.
    const auto [entry, added] = scripts.try_emplace(name);
    if (added) {
        ReadContentFile(("script\\" + name).c_str(), &entry->second);
    }
    return entry->second;
}

// The line (from 1) of the last line that is tag at or before line of the runner's
// script; 0 when there is none.
int LastTagLine(const std::vector<lint::RawLine>& lines, int line, const char* tag) {
    for (int at = std::min(line, static_cast<int>(lines.size())); at > 0; --at) {
        if (lines[static_cast<size_t>(at - 1)].text == tag) {
            return at;
        }
    }
    return 0;
}

std::vector<lint::RawLine> RunnerLines() {
    return lint::SplitLines(ScriptBytes(GetActRunner().script));
}

// The line of the "<DICE>" of the roll that has just started: the roll's own.
int DiceLine(int line) {
    const int found = LastTagLine(RunnerLines(), line, "<DICE>");
    return found != 0 ? found : line;
}

} // namespace

RunnerLine CurrentRunnerLine() {
    const ActRunner& runner = GetActRunner();
    if (!runner.open) {
        return {};
    }
    const std::vector<unsigned char>& bytes = ScriptBytes(runner.script);
    const auto read = static_cast<size_t>(std::max(platform::FileReadPosition(runner.file), 0LL));
    const auto end = bytes.begin() + static_cast<long>(std::min(read, bytes.size()));
    int line = static_cast<int>(std::count(bytes.begin(), end, '\n'));
    if (end != bytes.begin() && end[-1] != '\n') {
        ++line; // within a line
    }
    return {Cp932ToUtf8(runner.script), line};
}

RunnerLine CurrentPageLine(int pageIndex) {
    RunnerLine at = CurrentRunnerLine();
    const std::vector<lint::RawLine> lines = RunnerLines();
    const int read = at.line;
    int page = -1;
    for (int i = LastTagLine(lines, read, "<TALK>"); i > 0 && i <= read; ++i) {
        const std::string& text = lines[static_cast<size_t>(i - 1)].text;
        if (text == "</TALK>") {
            break;
        }
        if (text == "<SET>" && ++page == pageIndex) {
            at.line = i;
        } else if (page == pageIndex && text.starts_with("text")) {
            at.line = i;
            break;
        }
    }
    return at;
}

// Unlike CurrentPageLine this may look past the last line read, since the caller asks about a line
// still to come. Lines between "<TALK>" and the first "<SET>" give -1 as well.
int PageOfLine(int line) {
    const RunnerLine at = CurrentRunnerLine();
    const std::vector<lint::RawLine> lines = RunnerLines();
    const int talk = LastTagLine(lines, at.line, "<TALK>");
    if (talk == 0 || line < talk) {
        return -1;
    }
    int page = -1;
    for (int i = talk; i <= line && i <= static_cast<int>(lines.size()); ++i) {
        const std::string& text = lines[static_cast<size_t>(i - 1)].text;
        if (text == "</TALK>") {
            return -1;
        }
        page += text == "<SET>" ? 1 : 0;
    }
    return page;
}

void ForgetRunnerScripts() {
    scripts.clear();
}

std::function<int(const DiceRoll& roll)> MakeDiceChooser(std::vector<int> faces,
                                                         std::string* refused) {
    // A std::function can be copied, and the shared count keeps all copies at the same place in
    // the list.
    auto next = std::make_shared<size_t>(0);
    return [faces = std::move(faces), next, refused](const DiceRoll& roll) {
        if (*next >= faces.size()) {
            return -1;
        }
        // The face is used up even if the roll refuses it. With candidates 2, 3 and 5, face 3
        // returns index 1; of equal candidates the first is taken.
        const int face = faces[(*next)++];
        for (int i = 0; i < roll.count; ++i) {
            if (roll.faces[i] == face) {
                return i;
            }
        }
        const RunnerLine at = CurrentRunnerLine();
        std::string gives;
        for (int i = 0; i < roll.count; ++i) {
            gives += (i == 0 ? "" : ", ") + std::to_string(roll.faces[i]);
        }
        *refused = "--dice " + std::to_string(face) + ": the roll of script/" + at.script + ":" +
                   std::to_string(DiceLine(at.line)) + " gives " + gives;
        std::string error;
        platform::QueueInput("0 close", &error);
        return -1;
    };
}

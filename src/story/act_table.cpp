// The act table file: reading its lines with every mistake named, writing it from a list
// of acts, and choosing at start between it and the built-in story.
#include "story/act_table.h"

#include "core/content_text.h"
#include "platform/platform.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

// chapter,turn,act,script,map,lighting,caption
constexpr size_t kFieldCount = 7;

// Chapter 0 marks an empty bookmark, so the story's chapters are 1..26.
constexpr int kFirstChapter = 1;
// Matches the four lightings DrawStage tells apart. It would draw a larger number as plain
// daylight, so the table refuses one instead of letting a typing slip pass unseen.
constexpr int kLastLighting = 3;

using Position = std::tuple<int, int, int>;

// Tuples compare from left to right, so this one key serves both to find duplicates and to put
// acts in story order: (2, 0, 5) comes before (2, 1, 0).
Position PositionOf(const ScenarioAct& act) {
    return {act.chapter, act.turn, act.act};
}

// Empty fields are kept, so the count is always one more than the commas: "a,,b" gives three
// fields and a trailing comma adds an empty last one. There is no quoting, so a comma inside a
// caption makes an eighth field and the line is refused.
std::vector<std::string> SplitFields(const std::string& text) {
    // ',' is never the trail byte of a code page 932 character, so bytes can be split.
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        fields.push_back(lint::Trimmed(text.substr(start, comma - start)));
        start = comma + 1;
    }
    fields.push_back(lint::Trimmed(text.substr(start)));
    return fields;
}

// A byte the readers of names and texts would cut at or show as nothing.
bool HasControlByte(const std::string& text) {
    // The cast matters where char is signed: the bytes of Japanese text from 0x80 up would be
    // negative and count as below 0x20.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

// True when a name under a content folder would reach outside it: an absolute path, a
// drive, or a ".." step. The separators are found character by character, since '\' is
// also the trail byte of many code page 932 characters.
bool LeavesFolder(const std::string& name) {
    // A plain search is enough here: ':' is 0x3A, below the range of code page 932 trail bytes, so
    // it cannot be half of a character.
    if (name.find(':') != std::string::npos) {
        return true;
    }
    std::string part;
    // The loop runs one step past the end, where a made-up '/' closes the last part. Without it
    // the ".." in "a\.." would never be compared.
    for (size_t i = 0; i <= name.size(); ++i) {
        const auto byte = i < name.size() ? static_cast<unsigned char>(name[i]) : '/';
        if (platform::IsCp932LeadByte(byte)) {
            // Both bytes of the character are taken together, so a trail byte of 0x5C is not
            // mistaken for '\'. The character 表, for example, is 0x95 0x5C.
            part += name.substr(i, 2);
            ++i;
            continue;
        }
        if (byte != '/' && byte != '\\') {
            part += static_cast<char>(byte);
            continue;
        }
        // A separator at the very start means an absolute path; the size test keeps the made-up
        // '/' of an empty name from counting as one. Only a whole part equal to ".." is refused,
        // so "a..b" passes.
        if ((i == 0 && i < name.size()) || part == "..") {
            return true;
        }
        part.clear();
    }
    return false;
}

// Turns the text of one line into an act. The reporter and the problem list are kept side by side
// because success is judged by whether the list has grown.
class LineReader {
  public:
    explicit LineReader(std::vector<LintProblem>* problems)
        : report_(kActTableFile, problems), problems_(problems) {}

    // Reads one act line; false (with its mistakes reported) when it gives no act.
    bool Read(const std::string& text, int line, ScenarioAct* act) {
        // The list may already hold mistakes of earlier lines, so only growth from here on counts
        // against this line.
        const size_t before = problems_->size();
        const std::vector<std::string> fields = SplitFields(text);
        if (fields.size() != kFieldCount) {
            // A full-width comma is part of a field, not a split between two.
            const bool fullWidth = Cp932ToUtf16(text).find(u'\uFF0C') != std::u16string::npos;
            report_.Error(line, fullWidth ? "a full-width comma ， splits no fields: write the "
                                            "ASCII comma ,"
                                          : std::to_string(fields.size()) +
                                                " fields; an act line has 7: "
                                                "chapter,turn,act,script,map,lighting,caption");
            return false;
        }
        // Every field is read even after one has failed, so a single pass names all the mistakes
        // of a line. The act may then hold unusable values, and the caller must drop it when Read
        // returns false.
        act->chapter = Number(fields[0], "chapter", kFirstChapter, kChapterCount - 1, line);
        act->turn = Number(fields[1], "turn", 0, kTurnCount - 1, line);
        act->act = Number(fields[2], "act", 0, kActCount - 1, line);
        act->entry.scriptFile = Name(fields[3], "script", line);
        act->entry.mapFile = Name(fields[4], "map", line);
        act->entry.lighting = Number(fields[5], "lighting", 0, kLastLighting, line);
        act->captionWord = fields[6];
        return problems_->size() == before;
    }

  private:
    // Returns whatever was parsed even after reporting a mistake, 0 if nothing was; Read's result
    // tells whether it may be used.
    int Number(const std::string& field, const char* what, int first, int last, int line) {
        int value = 0;
        // from_chars takes no leading space or '+', and stops at the first character that does not
        // fit. "3x" therefore leaves end short of the field's end and is reported as not a number,
        // while "-1" parses and fails the range test.
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        const bool whole = end == field.data() + field.size();
        // A number too big for an int is let through to the next branch: its digits are all
        // consumed, so it is reported as outside the range rather than as not a number.
        if (field.empty() || !whole ||
            (error != std::errc() && error != std::errc::result_out_of_range)) {
            report_.Error(line, std::string("the ") + what + " \"" + Cp932ToUtf8(field) +
                                    "\" is not a number");
        } else if (error == std::errc::result_out_of_range || value < first || value > last) {
            // Only the chapter's range leaves out 0.
            report_.Error(
                line, std::string(what) + " " + field + " is outside " + std::to_string(first) +
                          ".." + std::to_string(last) +
                          (first > 0 && value == 0 ? " (chapter 0 marks an empty bookmark)" : ""));
        }
        return value;
    }

    std::string Name(const std::string& field, const char* folder, int line) {
        if (field.empty()) {
            report_.Error(line, std::string("no ") + folder + " file named");
        } else if (LeavesFolder(field)) {
            report_.Error(line, std::string("the name \"") + Cp932ToUtf8(field) + "\" leaves the " +
                                    folder + " folder");
        }
        return field;
    }

    lint::Reporter report_;
    std::vector<LintProblem>* problems_;
};

// Each chapter's turns are entered at act 0 from the turn before, so every turn up to a
// chapter's last needs an act 0.
void CheckTurns(const std::vector<ActTableLine>& lines, lint::Reporter* report) {
    // The first line of each (chapter, turn) that has acts, and of its act 0.
    std::map<std::pair<int, int>, int> turnLine;
    // Only lines that gave an act arrive here. If the line of an act 0 was refused for a mistake
    // of its own, its turn can be reported here as well.
    std::set<std::pair<int, int>> hasActZero;
    std::map<int, int> lastTurn;
    for (const ActTableLine& line : lines) {
        const std::pair<int, int> turn{line.act.chapter, line.act.turn};
        const auto [at, added] = turnLine.emplace(turn, line.line);
        // The lines come sorted by position, not by place in the file, so the smallest line number
        // has to be sought.
        at->second = std::min(at->second, line.line);
        if (line.act.act == 0) {
            hasActZero.insert(turn);
        }
        // A chapter not seen before starts at 0 in the map, which is also the lowest turn, so the
        // maximum is right from its first act on.
        lastTurn[line.act.chapter] = std::max(lastTurn[line.act.chapter], line.act.turn);
    }
    for (const auto& [chapter, last] : lastTurn) {
        for (int turn = 0; turn <= last; ++turn) {
            const auto listed = turnLine.find({chapter, turn});
            if (listed == turnLine.end()) {
                // Reported where the chapter's next listed turn starts.
                const auto next = turnLine.upper_bound({chapter, turn});
                // next is always valid and in the same chapter, because the missing turn lies
                // below the chapter's last, which is listed. With turns 0 and 3 only, turns 1 and
                // 2 are both reported at the first line of turn 3.
                report->Error(next->second, "chapter " + std::to_string(chapter) +
                                                " has no act in turn " + std::to_string(turn) +
                                                ", which the turn before leads to");
            } else if (hasActZero.count({chapter, turn}) == 0) {
                report->Error(listed->second, "chapter " + std::to_string(chapter) + ", turn " +
                                                  std::to_string(turn) +
                                                  " has no act 0, where the story enters a turn");
            }
        }
    }
}

std::string Field(int value) {
    return std::to_string(value);
}

bool IsError(const LintProblem& problem) {
    return problem.severity == LintSeverity::Error;
}

} // namespace

// Checks each line alone first, then against the lines before it, and lastly the turns of the
// whole table. The acts returned are sorted and have unique positions, but they are fit for use
// only if no error was added to problems.
std::vector<ActTableLine> ReadActTable(const std::vector<unsigned char>& bytes,
                                       std::vector<LintProblem>* problems) {
    lint::Reporter report(kActTableFile, problems);
    const size_t before = problems->size();
    const std::vector<lint::RawLine> rawLines = lint::SplitLines(bytes);
    // Tested before the lines are read, so a file in the wrong encoding gives one clear message
    // instead of one for each line with Japanese text.
    if (lint::IsUtf8(rawLines)) {
        report.Error(1, "the file is UTF-8; the game reads code page 932 (Shift-JIS) with CR LF "
                        "(karunera-tool convert FOLDER OUT converts a folder written in UTF-8)");
        return {};
    }
    LineReader reader(problems);
    std::vector<ActTableLine> lines;
    std::map<Position, int> positionLine;
    std::map<int, std::pair<std::string, int>> chapterCaption; // word and first line
    int lfLines = 0;
    for (size_t i = 0; i < rawLines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string& text = rawLines[i].text;
        // A last line without any line break is not counted.
        lfLines += rawLines[i].lineBreak && !rawLines[i].crlf ? 1 : 0;
        if (!lint::IsCp932Text(text) || HasControlByte(text)) {
            report.Error(number, "bytes that are not code page 932 text");
            continue;
        }
        // '#' starts a comment only as the first character of a line; later on it belongs to its
        // field.
        const std::string trimmed = lint::Trimmed(text);
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        ActTableLine line{{}, number};
        if (!reader.Read(trimmed, number, &line.act)) {
            continue;
        }
        // emplace leaves an existing entry alone, so the first line keeps the position and
        // at->second is its number for the message. The later line is dropped.
        const auto [at, added] = positionLine.emplace(PositionOf(line.act), number);
        if (!added) {
            report.Error(number, "chapter " + Field(line.act.chapter) + ", turn " +
                                     Field(line.act.turn) + ", act " + Field(line.act.act) +
                                     " is already on line " + Field(at->second));
            continue;
        }
        // The caption to match is that of the chapter's first accepted line in the file, which
        // need not be its earliest act.
        const auto [caption, first] =
            chapterCaption.emplace(line.act.chapter, std::pair{line.act.captionWord, number});
        if (caption->second.first != line.act.captionWord) {
            report.Error(number, "the caption differs from line " + Field(caption->second.second) +
                                     ", the first of chapter " + Field(line.act.chapter));
        }
        // An act whose caption differs is still kept, so that CheckTurns does not also report its
        // turn as missing.
        lines.push_back(line);
    }
    if (lfLines > 0) {
        report.Warning(0, Field(lfLines) + " lines end in LF, not CR LF like the other "
                                           "content files");
    }
    // A table that gives no act is a mistake of its own unless a line's mistake says why;
    // a warning (LF line ends) does not.
    if (lines.empty() && std::none_of(problems->begin() + static_cast<ptrdiff_t>(before),
                                      problems->end(), IsError)) {
        report.Error(0, "the table lists no act");
    }
    // Duplicates were dropped above, so no two positions are equal and the sort need not be
    // stable.
    std::sort(lines.begin(), lines.end(), [](const ActTableLine& a, const ActTableLine& b) {
        return PositionOf(a.act) < PositionOf(b.act);
    });
    CheckTurns(lines, &report);
    return lines;
}

// False means only that there is no file to read. A file that is too large, unreadable or full of
// mistakes gives true with the reason in problems, which lets the caller tell a missing table from
// a bad one.
bool ReadActTableFile(std::vector<ActTableLine>* lines, std::vector<LintProblem>* problems) {
    const int64_t size = LooseFileSize(kActTableFile);
    if (size < 0) {
        return false;
    }
    std::vector<unsigned char> bytes;
    // The size is compared before anything is read, and the cast is sound because negative sizes
    // have already returned.
    if (static_cast<uint64_t>(size) > kMaxActTableBytes) {
        problems->push_back({kActTableFile, 0, LintSeverity::Error,
                             "the file is " + std::to_string(size) +
                                 " bytes; an act table holds at most " +
                                 std::to_string(kMaxActTableBytes)});
    } else if (!ReadWholeFile(kActTableFile, &bytes, kMaxActTableBytes)) {
        problems->push_back({kActTableFile, 0, LintSeverity::Error, "the file cannot be read"});
    } else {
        *lines = ReadActTable(bytes, problems);
    }
    return true;
}

// Writes the form ReadActTable reads, with the CR LF ends it expects. Acts are written in the
// order given and nothing is escaped, so names and captions must hold no comma or line break.
std::string ActTableText(const std::vector<ScenarioAct>& acts) {
    std::string text =
        "# The story's acts, one a line: chapter,turn,act,script,map,lighting,caption\r\n"
        "# chapter 1..26, turn 0..7, act 0..19; the script under script\\, the map "
        "under map\\;\r\n"
        "# lighting 0 shade, 1 daylight, 2 and 3 warm daylight; the caption word "
        "of the chapter.\r\n";
    // No act has chapter -1, so the first one also gets a blank line between it and the heading.
    int chapter = -1;
    for (const ScenarioAct& act : acts) {
        if (act.chapter != chapter) {
            text += "\r\n";
            chapter = act.chapter;
        }
        text += Field(act.chapter) + "," + Field(act.turn) + "," + Field(act.act) + "," +
                act.entry.scriptFile + "," + act.entry.mapFile + "," + Field(act.entry.lighting) +
                "," + act.captionWord + "\r\n";
    }
    return text;
}

// The file is taken whole or not at all: one error puts the built-in story in its place, so the
// two are never mixed. Warnings alone, such as LF line ends, do not reject the file.
void LoadScenarioTable() {
    std::vector<ActTableLine> lines;
    std::vector<LintProblem> problems;
    if (!ReadActTableFile(&lines, &problems)) {
        BuildScenarioTable();
        return;
    }
    const auto errors = std::count_if(problems.begin(), problems.end(), IsError);
    if (errors == 0) {
        std::vector<ScenarioAct> acts;
        for (const ActTableLine& line : lines) {
            acts.push_back(line.act);
        }
        SetScenarioTable(acts);
        return;
    }
    BuildScenarioTable();
    // At least one error was counted, so the search cannot come back empty. The first error is the
    // first one reported, which need not have the lowest line number.
    const LintProblem& first = *std::find_if(problems.begin(), problems.end(), IsError);
    // The first mistake is printed in full, so the rest are one fewer: three errors give "(and 2
    // more mistakes)".
    const std::string more = errors == 1 ? ""
                             : errors == 2
                                 ? " (and 1 more mistake)"
                                 : " (and " + std::to_string(errors - 1) + " more mistakes)";
    std::fprintf(stderr, "karunera: %s:%d: %s%s; the built-in act table is used\n",
                 first.path.c_str(), first.line, first.message.c_str(), more.c_str());
}

// Only prints a message for each absent folder; it changes nothing and returns nothing for the
// caller to act on.
void ReportMissingStoryFolders() {
    // Without them a story shows black and plays no act, which nothing else would explain.
    const std::pair<const char*, const char*> folders[] = {
        {"map", "maps"}, {"graphic", "pictures"}, {"script", "act scripts"}};
    for (const auto& [folder, what] : folders) {
        if (!ContentFolderPresent(folder)) {
            std::fprintf(stderr,
                         "karunera: the content folder has no %s/ (nor %s.arc): the story's %s are "
                         "missing\n",
                         folder, folder, what);
        }
    }
}

// Checking a whole story: what the scenario table names and what that reaches, the name
// file, and the helpers every check shares (line bytes, shown texts, output forms).
#include "lint/content_lint.h"

#include "conversation/message_window.h"
#include "conversation/name_table.h"
#include "conversation/talk_player.h"
#include "lint/lint_internal.h"
#include "platform/platform.h"
#include "stage/stage_map.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <set>

namespace lint {
namespace {

// While a whole story is checked, each file is looked for once: opening a file of an
// archive decrypts and inflates all of it, and the same music is named again and again.
std::map<std::string, bool>* gExists = nullptr;

// The font shared by the glyph and width checks, -1 while there is none. The PageFont that finds
// -1 here makes the font and is the one that deletes it, so nested PageFont objects use one
// handle.
int gPageFont = -1;

// The longest line the readers take whole (their buffers hold 255 bytes and a NUL).
constexpr size_t kMaxLineBytes = kTextCapacity;

} // namespace

namespace {

// Where each placeholder starts: '&' and a letter or underscore. The game knows only the
// upper-case keys; a placeholder written in lower case shows as it is written.
bool StartsPlaceholder(const std::string& text, size_t at) {
    // An '&' at the end of the text, or before a digit or a blank, is plain text. The cast matters
    // because std::isalpha must not be given a negative char.
    return text[at] == '&' && at + 1 < text.size() &&
           (std::isalpha(static_cast<unsigned char>(text[at + 1])) || text[at + 1] == '_');
}

// rest must begin with '&', as substr(1) throws on an empty view. The match is by prefix: a known
// key with more letters straight after it still counts as known.
bool IsKnownPlaceholder(std::string_view rest, bool isPage) {
    for (int slot = 0; slot < kNameCount; ++slot) {
        if (rest.substr(1).starts_with(NameKey(slot))) {
            return true;
        }
    }
    // kDicePlaceholder holds its own '&', unlike the name keys, so it is compared with the whole
    // of rest.
    return isPage && rest.starts_with(kDicePlaceholder);
}

// Every placeholder the text can hold, for suggestions.
std::vector<std::string> PlaceholderNames() {
    // The names carry their '&' so that Suggestion compares them with a found placeholder in the
    // same form; otherwise the sign would cost one edit each time.
    std::vector<std::string> names = {std::string(kDicePlaceholder)};
    for (int slot = 0; slot < kNameCount; ++slot) {
        names.push_back("&" + std::string(NameKey(slot)));
    }
    return names;
}

// The placeholder at the start of text ('&', letters, digits and underscores) that the game
// does not replace, with what it shows instead.
std::string UnknownPlaceholder(const std::string& placeholder, bool isPage) {
    // Case is tried first, because a lower-case key has one certain correction. The upper-case
    // form must be known for this kind of text, so a form that only pages replace is not advised
    // elsewhere.
    std::string upper = placeholder;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper != placeholder && IsKnownPlaceholder(upper, isPage)) {
        return "placeholder " + placeholder + " in lower case shows as it is written (write " +
               upper + ")";
    }
    // Reached only for text that is not a page, since on a page CheckShownText has already
    // accepted this placeholder as known.
    if (placeholder == kDicePlaceholder) {
        return "unknown placeholder &DICE (only conversation pages replace it)";
    }
    return "unknown placeholder " + placeholder + lint::Suggestion(placeholder, PlaceholderNames());
}

} // namespace

// Returns false only for faults of the whole file, UTF-8 or LF line ends, which are reported once
// because they would spoil every later check. Faults of single lines are reported too but still
// give true, so the caller can go on with the content.
bool CheckLineBytes(const std::vector<RawLine>& lines, Reporter* report) {
    if (IsUtf8(lines)) {
        report->Error(1, "the file is UTF-8; the game reads code page 932 (Shift-JIS) with CR LF "
                         "(karunera-tool convert FOLDER OUT converts a folder written in UTF-8)");
        return false;
    }
    int firstLf = 0;
    int lfLines = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // A last line without any line break is not counted here; it gets its own message in the
        // loop below. Line numbers start at 1, which leaves 0 in firstLf to mean none found yet.
        if (lines[i].lineBreak && !lines[i].crlf) {
            firstLf = firstLf == 0 ? static_cast<int>(i) + 1 : firstLf;
            ++lfLines;
        }
    }
    if (lfLines > 0) {
        report->Error(firstLf, std::to_string(lfLines) +
                                   " lines end in LF, not CR LF: the reader joins them "
                                   "(save the file with CR LF line ends, or write the story in "
                                   "UTF-8 and run karunera-tool convert FOLDER OUT)");
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const RawLine& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        if (!line.lineBreak) {
            report->Error(number, "the last line has no CR LF");
        }
        if (line.text.size() > kMaxLineBytes) {
            report->Error(number, "the line is " + std::to_string(line.text.size()) +
                                      " bytes; the reader cuts it at 255");
        }
        if (!IsCp932Text(line.text)) {
            report->Error(number, "bytes that are not code page 932 text");
        }
    }
    return true;
}

// Finds the candidate with the fewest inserted, removed or replaced characters, and returns an
// empty string when none is near enough. Both sides come in as UTF-8 and are compared as UTF-16,
// so a Japanese character counts as one edit and not as two or three bytes.
std::string Suggestion(const std::string& found, const std::vector<std::string>& candidates) {
    const std::u16string a = Cp932ToUtf16(Utf8ToCp932(found));
    // Two edits make sense of most slips; in a word of three letters or fewer, one.
    size_t best = a.size() <= 3 ? 1 : 2;
    // Points into candidates, so it holds only while the caller's list does; the text is copied
    // out before returning.
    const std::string* suggested = nullptr;
    for (const std::string& candidate : candidates) {
        const std::u16string b = Cp932ToUtf16(Utf8ToCp932(candidate));
        // One row of the edit distance table: after pass i, row[j] is the distance between the
        // first i characters of a and the first j of b. It starts at i = 0, where reaching j
        // characters takes j insertions.
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j) {
            row[j] = j;
        }
        for (size_t i = 1; i <= a.size(); ++i) {
            // The row is overwritten in place, so the value up and to the left has to be saved
            // before it is lost.
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t above = row[j];
                // The cheapest of removing, inserting and replacing; equal characters pass at no
                // cost. For "stge" against "stage" the last cell is 1, within the limit of 2 for
                // four letters.
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        // Distance 0 is left out, as proposing the same word helps nobody. The first suggestion
        // may lie right at the limit, while later ones must be strictly nearer, so the earliest
        // candidate wins a tie.
        if (row[b.size()] > 0 && row[b.size()] <= best &&
            (suggested == nullptr || row[b.size()] < best)) {
            best = row[b.size()];
            suggested = &candidate;
        }
    }
    return suggested == nullptr ? "" : " (did you mean \"" + *suggested + "\"?)";
}

// Returns the first problem found, or an empty string. The line is searched as UTF-16 because in
// code page 932 the bytes of a double-byte character can look like ASCII.
std::string FullWidthProblem(const std::string& line) {
    const std::u16string wide = Cp932ToUtf16(line);
    const size_t equals = wide.find(u'=');
    const size_t fullEquals = wide.find(u'\uFF1D');
    const size_t keyEnd = std::min(equals, fullEquals);
    // Without an ASCII = the reader finds no value at all, so this comes before the checks of the
    // key and the value. A line with neither sign has keyEnd at npos, and the whole line then
    // counts as its key.
    if (fullEquals != std::u16string::npos && equals == std::u16string::npos) {
        return "full-width ＝ in a key line: the reader needs the ASCII =";
    }
    if (wide.substr(0, keyEnd).find(u'\u3000') != std::u16string::npos) {
        return "full-width space in a key line: the reader needs a blank or TAB";
    }
    // Full-width spaces are skipped as well, so digits behind one are still seen. With no equals
    // sign keyEnd + 1 wraps to 0, which is why keyEnd is tested before the result is used.
    const size_t value = wide.find_first_not_of(u" \t\u3000", keyEnd + 1);
    if (keyEnd != std::u16string::npos && value != std::u16string::npos &&
        wide[value] >= u'\uFF10' && wide[value] <= u'\uFF19') {
        return "full-width digits in a key line: the reader needs 0 to 9";
    }
    return "";
}

namespace {

// Characters of code page 932 that the shipped fonts cannot draw (rows the fonts leave
// out, the user-defined area) show as boxes.
void CheckGlyphs(const std::string& text, int line, Reporter* report) {
    // Needs a living PageFont, otherwise Handle() is -1 and there is no font to look in.
    for (const char16_t c : MissingGlyphsToHandle(text.c_str(), PageFont::Handle())) {
        // Back to code page 932 for the code in the message: the bytes 82 A0 give "82A0", while a
        // single byte 41 is filled up to "4100".
        const std::string bytes = Utf16ToCp932(std::u16string(1, c));
        char code[8];
        std::snprintf(code, sizeof code, "%02X%02X", static_cast<unsigned char>(bytes[0]),
                      static_cast<unsigned char>(bytes.size() > 1 ? bytes[1] : 0));
        // The user-defined area holds no character another system could show either.
        const bool userDefined = c >= u'\uE000' && c <= u'\uF8FF';
        report->Error(line,
                      std::string("the fonts the game ships have no glyph for ") +
                          (userDefined ? "the user-defined character " + std::string(code)
                                       : "\"" + Cp932ToUtf8(bytes) + "\" (code " + code + ")") +
                          ": it shows as a box");
    }
}

} // namespace

// text is in code page 932 with its placeholders still in it. Placeholders are checked on the raw
// text, lengths and widths on the text with the names put in, so the results depend on the name
// table loaded at the time. Page layout is checked only when isPage is set.
void CheckShownText(const std::string& text, bool isPage, int line, Reporter* report) {
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (platform::IsCp932LeadByte(byte)) {
            ++at; // the trail byte of a double-byte character is never '&'
            continue;
        }
        // The order of the two tests matters: IsKnownPlaceholder expects the '&' at the front,
        // which StartsPlaceholder has just made sure of.
        if (!StartsPlaceholder(text, at) || IsKnownPlaceholder(text.substr(at), isPage)) {
            continue;
        }
        // Takes the whole run of letters, digits and underscores for the message. The outer loop
        // then walks through the same run without a second report, as it holds no '&'.
        size_t end = at + 1;
        while (end < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
            ++end;
        }
        report->Error(line, UnknownPlaceholder(text.substr(at, end - at), isPage));
    }
    CheckGlyphs(text, line, report);
    std::string shown = text;
    // The limit is as large as it can be so that the full length can be measured and told, instead
    // of a text already cut.
    ReplaceNames(shown, std::numeric_limits<size_t>::max());
    if (shown.size() > kTextCapacity) {
        report->Error(line, "the text is " + std::to_string(shown.size()) +
                                " bytes once the names are put in; it is cut at 255");
    }
    if (!isPage) {
        return;
    }
    // In UTF-16 a found @ is a real one; in code page 932 the same byte, 40, can be the second
    // half of a double-byte character.
    const std::u16string wide = Cp932ToUtf16(shown);
    if (wide.find(u'@') != std::u16string::npos) {
        report->Error(line, "a half-width @ shows as @; the line break is the full-width ＠");
    }
    const auto breaks = std::count(wide.begin(), wide.end(), kLineBreak);
    // n breaks make n + 1 lines, so as many breaks as kTalkLineCount is already one line too many.
    if (breaks >= kTalkLineCount) {
        report->Error(line, "the page has " + std::to_string(breaks + 1) +
                                " lines; the window shows " + std::to_string(kTalkLineCount) +
                                " and the last one takes the rest");
    }
    int index = 0;
    // The <= lets the loop see the empty line after a break at the very end. For "A＠B" the ends
    // are 1 and 3, and start becomes 2, then 4, which is past the size of 3 and stops it. Empty
    // lines are skipped but still counted in index.
    for (size_t start = 0; start <= wide.size(); ++index) {
        const size_t end = std::min(wide.find(kLineBreak, start), wide.size());
        const std::string text = Utf16ToCp932(wide.substr(start, end - start));
        start = end + 1;
        if (text.empty()) {
            continue;
        }
        const std::string which = "line " + std::to_string(index + 1) + " of the page";
        // index counts from 0, so this is the first line below those that show. Testing for
        // equality keeps a longer page from giving the same report for each further line.
        if (index == kPageLinesShown) {
            report->Error(line, which + " is below the bottom of the screen (" +
                                    std::to_string(kPageLinesShown) + " lines show)");
        }
        const int width =
            GetDrawStringWidthToHandle(text.c_str(), int(text.size()), PageFont::Handle());
        // A line exactly kPageLineRoom pixels wide still fits.
        if (width > kPageLineRoom) {
            report->Error(line, which + " is " + std::to_string(width) +
                                    " pixels wide and runs past the right edge of the "
                                    "screen (" +
                                    std::to_string(kPageLineRoom) + " fit)");
        }
    }
}

// made_ is set only in the object that created the font, so one constructed while another is alive
// just borrows it.
PageFont::PageFont() {
    if (gPageFont == -1) {
        gPageFont = CreateTalkFont();
        made_ = true;
    }
}

// The maker deletes the font even if borrowers are still alive, so it has to outlive them; nested
// scopes give that order. Setting -1 lets the next PageFont make a new one.
PageFont::~PageFont() {
    if (made_) {
        DeleteFontToHandle(gPageFont);
        gPageFont = -1;
    }
}

int PageFont::Handle() {
    return gPageFont;
}

// Everything before the first blank, TAB or =: "turn = 3" gives "turn". A line that starts with
// one of these gives an empty key, and a line with none of them is returned whole.
std::string KeyOf(const std::string& line) {
    return line.substr(0, line.find_first_of(" \t="));
}

// Only the first word after the = counts: "turn = 3 x" gives "3". A missing = and an empty value
// both give "", so callers cannot tell them apart here.
std::string ValueOf(const std::string& line) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return "";
    }
    const size_t start = line.find_first_not_of(" \t", equals + 1);
    if (start == std::string::npos) {
        return "";
    }
    // When no blank follows, find_first_of gives npos; the count is then still far larger than the
    // rest, and substr stops at the end of the line.
    return line.substr(start, line.find_first_of(" \t", start) - start);
}

// Opens the file to learn whether it is there. While LintContent has set gExists the answer is
// remembered, missing files included; at other times each call opens the file again.
bool ContentFileExists(const std::string& path) {
    if (gExists != nullptr) {
        if (const auto found = gExists->find(path); found != gExists->end()) {
            return found->second;
        }
    }
    const int file = FileRead_open(path.c_str());
    if (file != 0) {
        FileRead_close(file);
    }
    if (gExists != nullptr) {
        gExists->emplace(path, file != 0);
    }
    return file != 0;
}

// Builds the message in UTF-8 from a path in code page 932, with a suggestion from the names in
// the same folder.
std::string Missing(const char* what, const std::string& path) {
    // The folder ends at the last separator that is not the trail byte of a double-byte character.
    size_t nameStart = 0;
    // For example 表 is the bytes 95 5C, and 5C alone is a backslash; skipping the byte after a
    // lead byte keeps such a name whole.
    for (size_t at = 0; at < path.size(); ++at) {
        if (platform::IsCp932LeadByte(static_cast<unsigned char>(path[at]))) {
            ++at;
        } else if (path[at] == '\\' || path[at] == '/') {
            nameStart = at + 1;
        }
    }
    std::vector<std::string> names;
    // For "map\a.txt" nameStart is 4, so the folder "map" is listed and "a.txt" compared with its
    // names. A path without a folder gets no suggestion.
    if (nameStart > 0) {
        for (const std::string& name : ListContentFolder(path.substr(0, nameStart - 1).c_str())) {
            names.push_back(Cp932ToUtf8(name));
        }
    }
    return std::string(what) + " \"" + Cp932ToUtf8(path) + "\" does not exist" +
           Suggestion(Cp932ToUtf8(path.substr(nameStart)), names);
}

// True means the cause has been reported against the archive itself, so callers leave out their
// own message about the single file.
bool InUnreadableArchive(const std::string& path, Reporter* report) {
    std::string archive;
    std::string reason;
    if (!ContentArchiveUnreadable(path.c_str(), &archive, &reason)) {
        return false;
    }
    report->ErrorOnce(archive, "the archive cannot be read: " + reason +
                                   "; the game finds none of the files in it");
    return true;
}

// The archive is asked about only after the file was not found. One unreadable archive then gives
// one problem in place of a line for every file named from it.
bool NeedFile(Reporter* report, int line, const char* what, const std::string& path) {
    if (ContentFileExists(path)) {
        return true;
    }
    if (!InUnreadableArchive(path, report)) {
        report->Error(line, Missing(what, path));
    }
    return false;
}

} // namespace lint

namespace {

// A name file whose section is not [NAME] gives no name at all: said once, at the first
// other section's line, in place of a line for each key. False when it has no other one.
bool NoNameSection(const std::vector<unsigned char>& bytes, lint::Reporter* report) {
    // Looks at the first line of the form [..] with something between the brackets, and goes no
    // further.
    const std::vector<lint::RawLine> lines = lint::SplitLines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string trimmed = lint::Trimmed(lines[i].text);
        if (trimmed.size() > 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            const std::string section = Cp932ToUtf8(trimmed.substr(1, trimmed.size() - 2));
            report->Error(static_cast<int>(i) + 1,
                          "the section is [" + section + "]; the game reads the names from [" +
                              kNameSection + "] and shows \"失敗\" for every one" +
                              lint::Suggestion(section, {kNameSection}));
            return true;
        }
    }
    return false;
}

} // namespace

void LintNameFile(std::vector<LintProblem>* problems) {
    lint::Reporter report("name.ini", problems);
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(kNameFile, &bytes)) {
        report.Error(0, "the name file does not exist: every name shows as \"失敗\"");
        return;
    }
    // A value no name file holds tells a missing key from an empty one.
    constexpr char kAbsent[] = "\x01";
    std::vector<std::string> missing;
    for (int slot = 0; slot < kNameCount; ++slot) {
        const std::string key(NameKey(slot));
        char value[kTextCapacity + 1] = {};
        GetPrivateProfileStringA(kNameSection, key.c_str(), kAbsent, value, sizeof value,
                                 kNameFile);
        // The default comes back only when the key or its section is missing. A key that is there
        // with an empty value gives "" and is not reported.
        if (std::strcmp(value, kAbsent) == 0) {
            missing.push_back(key);
        }
    }
    // The sections are looked at only when every key is missing. One key found proves that the
    // section is read, and then each missing key gets its own line.
    if (missing.size() == kNameCount && NoNameSection(bytes, &report)) {
        return;
    }
    for (const std::string& key : missing) {
        report.Error(0, "no key " + key + " in [" + kNameSection +
                            "]: the game shows \"失敗\" for &" + key);
    }
}

// Checks the name file, the act table, the maps and then the scripts, and sorts what was found.
// The font, the file cache and the name table have to be ready first, because the checks of shown
// text rely on them.
void LintContent(std::vector<LintProblem>* problems) {
    const lint::PageFont pageFont;
    std::map<std::string, bool> exists;
    lint::gExists = &exists;
    LoadNameTable();
    LintNameFile(problems);
    bool fromFile = false;
    const std::vector<ScenarioAct> acts = lint::CheckActTable(problems, &fromFile);
    // Each file with the first act that names it; an act starts with no actor placed.
    std::map<std::string, std::string> maps;
    // The queue of scripts still to check. A script enters it only when its name is new in places,
    // so each is checked once and scripts that jump to each other in a circle still come to an
    // end.
    std::deque<std::string> scripts;
    std::map<std::string, ScriptPlace> places;
    for (const ScenarioAct& act : acts) {
        const std::string namedBy = "chapter " + std::to_string(act.chapter) + ", turn " +
                                    std::to_string(act.turn) + ", act " + std::to_string(act.act);
        maps.emplace(act.entry.mapFile, namedBy);
        if (places.emplace(act.entry.scriptFile, ScriptPlace{namedBy, {}}).second) {
            scripts.push_back(act.entry.scriptFile);
        }
    }
    // A file the act table names that is missing has been reported at the table's line.
    if (fromFile) {
        // Removed here so that the same missing file is not reported a second time. With the
        // built-in table there is no such line, and the files stay in the lists for the checks
        // below.
        std::erase_if(
            maps, [](const auto& map) { return !lint::ContentFileExists("map\\" + map.first); });
        std::erase_if(scripts, [](const std::string& script) {
            return !lint::ContentFileExists("script\\" + script);
        });
    }
    for (const auto& [map, namedBy] : maps) {
        LintStageMap(map, problems, namedBy);
    }
    ReleaseStage();
    // Scripts reached by jumps and branches are part of the story too; they start with the
    // actors of every script seen jumping to them before they are checked.
    while (!scripts.empty()) {
        std::vector<ScriptJump> jumps;
        LintActScript(scripts.front(), problems, places[scripts.front()], &jumps);
        scripts.pop_front();
        for (const ScriptJump& jump : jumps) {
            // emplace gives back the existing entry when the script is already known, so the
            // actors of several jumps are gathered in one set. Actors added after a script was
            // checked do not cause a second check.
            const auto [place, added] = places.emplace(jump.name, ScriptPlace{});
            place->second.placed.insert(jump.placed.begin(), jump.placed.end());
            if (added) {
                scripts.push_back(jump.name);
            }
        }
    }
    SortLintProblems(problems);
    // The cache is a local of this function, so the pointer must not outlive it; from here on
    // ContentFileExists opens files again.
    lint::gExists = nullptr;
}

// Orders by path, then line. The sort is stable, so several problems at one line stay in the order
// the checks reported them.
void SortLintProblems(std::vector<LintProblem>* problems) {
    std::stable_sort(problems->begin(), problems->end(),
                     [](const LintProblem& a, const LintProblem& b) {
                         return a.path != b.path ? a.path < b.path : a.line < b.line;
                     });
}

namespace {

// The text and the JSON output share these words, so a change here alters both.
const char* SeverityWord(LintSeverity severity) {
    return severity == LintSeverity::Error ? "error" : "warning";
}

size_t CountOf(const std::vector<LintProblem>& problems, LintSeverity severity) {
    return static_cast<size_t>(
        std::count_if(problems.begin(), problems.end(),
                      [&](const LintProblem& p) { return p.severity == severity; }));
}

} // namespace

// Gives a form such as "name.ini:0: error: ...", with the path and line in front as compilers
// write them.
std::string FormatLintProblem(const LintProblem& problem) {
    return problem.path + ":" + std::to_string(problem.line) + ": " +
           SeverityWord(problem.severity) + ": " + problem.message;
}

// Both counts are told even when they are zero, and only exactly one takes the singular: "1 error,
// 0 warnings".
std::string LintSummary(const std::vector<LintProblem>& problems) {
    const size_t errors = CountOf(problems, LintSeverity::Error);
    const size_t warnings = CountOf(problems, LintSeverity::Warning);
    return std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
           std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
}

std::string LintProblemsJson(const std::vector<LintProblem>& problems) {
    // Made an array from the start, so a story without problems gives [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const LintProblem& p : problems) {
        list.push_back({{"file", p.path},
                        {"line", p.line},
                        {"severity", SeverityWord(p.severity)},
                        {"message", p.message}});
    }
    const nlohmann::json document = {{"problems", list},
                                     {"errors", CountOf(problems, LintSeverity::Error)},
                                     {"warnings", CountOf(problems, LintSeverity::Warning)}};
    // Indented by two spaces. dump throws on strings that are not valid UTF-8, so paths and
    // messages must have been converted from code page 932 before they get here.
    return document.dump(2);
}

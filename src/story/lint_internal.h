// Helpers shared by the content checks: the lines of a file as the bytes lie, the checks
// of a single line's bytes and of a text shown to the player.
#pragma once

#include "story/content_lint.h"
#include "story/scenario_table.h"

#include <string>
#include <vector>

namespace lint {

// One line of a file; crlf tells whether it ended in CR LF, lineBreak whether it ended
// at all (the last line may not).
struct RawLine {
    std::string text;
    bool crlf = false;
    bool lineBreak = false;
};

std::vector<RawLine> SplitLines(const std::vector<unsigned char>& bytes);

// True when every byte sequence is a code page 932 character: ASCII, a half-width kana,
// or a lead byte followed by a valid trail byte.
bool IsCp932Text(const std::string& text);
// True when the lines hold bytes above ASCII and all of them form UTF-8 sequences: a
// file saved in the wrong encoding rather than a stray byte.
bool IsUtf8(const std::vector<RawLine>& lines);

// Adds problems to the list under one file's name.
class Reporter {
  public:
    Reporter(std::string shown, std::vector<LintProblem>* problems)
        : shown_(std::move(shown)), problems_(problems) {}

    void Error(int line, const std::string& message) {
        problems_->push_back({shown_, line, LintSeverity::Error, message});
    }
    void Warning(int line, const std::string& message) {
        problems_->push_back({shown_, line, LintSeverity::Warning, message});
    }
    // An error under another file's name (line 0), unless that very error is listed already.
    void ErrorOnce(const std::string& file, const std::string& message);

  private:
    std::string shown_;
    std::vector<LintProblem>* problems_;
};

// Reports lines the readers cut and bytes that are not code page 932, line by line. A file
// saved as UTF-8 or with LF line ends is one error, and false: the readers see other lines
// than these, so nothing more is checked in it.
bool CheckLineBytes(const std::vector<RawLine>& lines, Reporter* report);

// A text shown to the player (a conversation page, a caption, an announcement): unknown
// placeholders, a length over the line buffer once the names are put in and, for pages,
// more line breaks than the window has lines, lines that run past the screen's right
// edge and lines below its bottom edge. text is code page 932.
void CheckShownText(const std::string& text, bool isPage, int line, Reporter* report);

// The font page lines are measured in: made for a whole story's check, or for one script
// checked alone; the first one made is kept until it goes out of scope.
class PageFont {
  public:
    PageFont();
    ~PageFont();
    PageFont(const PageFont&) = delete;
    PageFont& operator=(const PageFont&) = delete;
    static int Handle();

  private:
    bool made_ = false;
};

// " (did you mean \"X\"?)" for the candidate a few edits from found (both UTF-8), or "".
std::string Suggestion(const std::string& found, const std::vector<std::string>& candidates);

// What keeps a key line (code page 932) from being read when it is written with
// full-width characters: a full-width equals sign or space, or full-width digits; or "".
std::string FullWidthProblem(const std::string& line);

// The line without the blanks and TABs around it.
std::string Trimmed(const std::string& line);
// The key of a key line: from the first byte to a blank, TAB or '='.
std::string KeyOf(const std::string& line);
// The first word after the equals sign, as the readers' word scan takes it.
std::string ValueOf(const std::string& line);
// True when the content file exists (loose or in an archive).
bool ContentFileExists(const std::string& path);
// "what \"path\" does not exist", with the path in UTF-8.
std::string Missing(const char* what, const std::string& path);
// True when the content file exists. When it does not, reports it as missing, or, when it
// would come from an archive that cannot be read, reports that archive once instead.
bool NeedFile(Reporter* report, int line, const char* what, const std::string& path);
// True when the path would come from an archive that cannot be read, which is then
// reported once (the files in it are not listed one by one).
bool InUnreadableArchive(const std::string& path, Reporter* report);

// Checks the folder's act table when it has one (fromFile true): its lines, the caption
// words and the files each line names, reported at the line. Gives the acts whose files
// the rest of the check reads: the table's lines without mistakes, or the built-in story.
std::vector<ScenarioAct> CheckActTable(std::vector<LintProblem>* problems, bool* fromFile);

} // namespace lint

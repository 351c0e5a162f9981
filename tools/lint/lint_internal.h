// Helpers shared by the content checks: the lines of a file as the bytes lie, the checks
// of a single line's bytes and of a text shown to the player.
#pragma once

#include "core/content_text.h"
#include "lint/content_lint.h"
#include "story/scenario_table.h"

#include <string>
#include <vector>

namespace lint {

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

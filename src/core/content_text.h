// The bytes of a content file as lines, and the problems a reader finds in them: the act
// table's reader at start and lint report them in the same form.
#pragma once

#include <string>
#include <utility>
#include <vector>

// An error is something the game will do differently from what was written (a block
// dropped, a key lost, a file missing); a warning is something it ignores or never uses.
enum class LintSeverity { Error, Warning };

// One problem found: the file (content-relative, UTF-8), its line (0: the whole file) and
// what is wrong.
struct LintProblem {
    std::string path;
    int line = 0;
    LintSeverity severity = LintSeverity::Error;
    std::string message;
};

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

// The line without the blanks and TABs around it.
std::string Trimmed(const std::string& line);

} // namespace lint

// Checking content: act scripts line by line as the reader takes them, then the files
// their blocks and conversations name, then what the scenario table names.
#include "story/content_lint.h"

#include "actscript/act_script.h"
#include "conversation/talk_script.h"
#include "platform/platform.h"
#include "stage/stage_map.h"
#include "story/scenario_table.h"

#include <cstring>
#include <set>

namespace {

// The longest line the readers take whole (their buffers hold 255 bytes and a NUL).
constexpr size_t kMaxLineBytes = kActLineSize - 1;

// The closing text is compared with whole lines, so it must be spelled exactly as scripts write
// it.
struct TagText {
    ActTag tag;
    const char* open;
    const char* close;
};

// Tag spellings for messages and for finding closing lines.
constexpr TagText kTagTexts[] = {
    {ActTag::Act, "<ACT>", "</ACT>"},
    {ActTag::Balloon, "<BALOON>", "</BALOON>"},
    {ActTag::Effect, "<EFFECT>", "</EFFECT>"},
    {ActTag::Talk, "<TALK>", "</TALK>"},
    {ActTag::Wait, "<WAIT>", "</WAIT>"},
    {ActTag::Appear, "<APPEAR>", "</APPEAR>"},
    {ActTag::Leave, "<LEAVE>", "</LEAVE>"},
    {ActTag::Item, "<ITEM>", "</ITEM>"},
    {ActTag::Fade, "<FADE>", "</FADE>"},
    {ActTag::Camera, "<CAMERA>", "</CAMERA>"},
    {ActTag::Sound, "<SOUND>", "</SOUND>"},
    {ActTag::Bgm, "<BGM>", "</BGM>"},
    {ActTag::Dice, "<DICE>", "</DICE>"},
    {ActTag::CutIn, "<CUTIN>", "</CUTIN>"},
    {ActTag::Roulette, "<ROULETTE>", "</ROULETTE>"},
    {ActTag::Message, "<MESSAGE>", "</MESSAGE>"},
    {ActTag::Announce, "<ANNOUNCE>", "</ANNOUNCE>"},
    {ActTag::Flag, "<FLAG>", "</FLAG>"},
    {ActTag::Rule, "<RULE>", "</RULE>"},
    {ActTag::Branch, "<BRANCH>", "</BRANCH>"},
    {ActTag::Continue, "<CONTINUE>", "</CONTINUE>"},
};

// A tag without an entry falls back to <ACT>. A new tag therefore needs its row in the table, or
// its blocks would be searched for "</ACT>" and named wrongly in messages.
const TagText& TextOf(ActTag tag) {
    for (const TagText& t : kTagTexts) {
        if (t.tag == tag) {
            return t;
        }
    }
    return kTagTexts[0];
}

// Keys without which the runner drops the block.
struct RequiredKey {
    ActTag tag;
    const char* key;
};

// One row for each pair of tag and key, so a tag may stand here several times. Tags without a row,
// such as Wait or Dice, may close without any key as far as this table goes.
constexpr RequiredKey kRequiredKeys[] = {
    {ActTag::Act, "act"},      {ActTag::Act, "uid"},       {ActTag::Appear, "name"},
    {ActTag::Appear, "type"},  {ActTag::Appear, "uid"},    {ActTag::Appear, "mas_x"},
    {ActTag::Appear, "mas_y"}, {ActTag::Appear, "face"},   {ActTag::Leave, "uid"},
    {ActTag::Effect, "type"},  {ActTag::Fade, "type"},     {ActTag::CutIn, "type"},
    {ActTag::Message, "text"}, {ActTag::Announce, "text"}, {ActTag::Continue, "file"},
    {ActTag::Flag, "type"},
};

// True when every byte sequence is a code page 932 character: ASCII, a half-width kana,
// or a lead byte followed by a valid trail byte.
bool IsCp932Text(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) {
            continue;
        }
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        // Refuses 0x80, 0xA0 and 0xFD to 0xFF, which are neither single characters nor lead bytes,
        // and a lead byte with nothing behind it.
        if (!lead || i + 1 >= text.size()) {
            return false;
        }
        // The step forward consumes the trail byte, so it is not judged again as a character of
        // its own.
        const auto trail = static_cast<unsigned char>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC) {
            return false;
        }
    }
    return true;
}

// Only blanks and tabs go; a line of nothing else gives an empty string.
std::string Trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// "name = x" gives "name", and a line without any of these separators is returned whole. A leading
// blank gives an empty key, since the line is not trimmed first.
std::string KeyOf(const std::string& line) {
    return line.substr(0, line.find_first_of(" \t="));
}

// The first word after the equals sign, as the reader's word scan takes it.
std::string ValueOf(const std::string& line) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return "";
    }
    const size_t start = line.find_first_not_of(" \t", equals + 1);
    if (start == std::string::npos) {
        return "";
    }
    // "file = a b" gives "a". When no blank follows, find_first_of gives npos, and the huge length
    // that results is cut by substr to the end of the line.
    return line.substr(start, line.find_first_of(" \t", start) - start);
}

// Asks by opening the file through the same call that CheckNamedFiles uses for scripts; a handle
// of 0 means it could not be opened.
bool ContentFileExists(const std::string& path) {
    const int file = FileRead_open(path.c_str());
    if (file == 0) {
        return false;
    }
    FileRead_close(file);
    return true;
}

// Splits the bytes into lines; each keeps whether it ended in CR LF.
struct RawLine {
    std::string text;
    // True only together with lineBreak. Both false marks a last line that the file ends without a
    // break.
    bool crlf = false;
    bool lineBreak = false;
};

// "a\r\nb\nc" gives three lines: "a" with crlf, "b" with lineBreak only and "c" with neither. No
// empty line is added after a final break, and a CR elsewhere stays in the text.
std::vector<RawLine> SplitLines(const std::vector<unsigned char>& bytes) {
    std::vector<RawLine> lines;
    RawLine current;
    for (unsigned char byte : bytes) {
        if (byte != '\n') {
            current.text.push_back(static_cast<char>(byte));
            continue;
        }
        current.lineBreak = true;
        if (!current.text.empty() && current.text.back() == '\r') {
            current.text.pop_back();
            current.crlf = true;
        }
        lines.push_back(current);
        current = RawLine();
    }
    if (!current.text.empty()) {
        lines.push_back(current);
    }
    return lines;
}

// Follows a script as a small state machine: block_ is None between blocks and holds the open tag
// inside one. Nothing resets ended_ or blockLines_, so each script needs a checker of its own.
class ScriptChecker {
  public:
    ScriptChecker(std::string shown, std::vector<LintProblem>* problems)
        : shown_(std::move(shown)), problems_(problems) {}

    void Check(const std::vector<RawLine>& lines) {
        // Stops at the end line found outside a block; what follows it in the file is not checked.
        for (size_t i = 0; i < lines.size() && !ended_; ++i) {
            const int number = static_cast<int>(i) + 1;
            CheckBytes(lines[i], number);
            Structure(lines[i].text, number);
        }
        // An "<EOF>" inside an open block does not set ended_. A block left open before it is
        // therefore reported here and the missing end line below, besides the message at the
        // "<EOF>" itself.
        if (block_ != ActTag::None) {
            Add(openLine_, std::string(TextOf(block_).open) + " is not closed");
        }
        if (!ended_) {
            Add(static_cast<int>(lines.size()), "no \"<EOF>\" line");
        }
    }

    // The line of each block in file order, as the reader meets them.
    const std::vector<int>& BlockLines() const { return blockLines_; }

  private:
    void Add(int line, const std::string& message) {
        problems_->push_back({shown_, line, message});
    }

    void CheckBytes(const RawLine& line, int number) {
        if (!line.crlf) {
            Add(number, line.lineBreak ? "line ends in LF, not CR LF" : "last line has no CR LF");
        }
        // The length is in bytes, so 128 two-byte characters (256 bytes) are already too long.
        if (line.text.size() > kMaxLineBytes) {
            Add(number, "line is " + std::to_string(line.text.size()) +
                            " bytes; the reader cuts it at 255");
        }
        if (!IsCp932Text(line.text)) {
            Add(number, "bytes that are not code page 932 text");
        }
    }

    // The order of the tests matters: the exact closing line first, then a closing line with
    // blanks, then other tags, and only what is left is judged as a key line.
    void Structure(const std::string& line, int number) {
        if (block_ == ActTag::None) {
            TopLevel(line, number);
            return;
        }
        const TagText& open = TextOf(block_);
        if (line == open.close) {
            CloseBlock(number);
            return;
        }
        const std::string trimmed = Trimmed(line);
        // The block stays open after this message, so the lines that follow are still checked as
        // part of it.
        if (trimmed == open.close) {
            Add(number, "blanks around " + trimmed + " : the block does not close here");
            return;
        }
        if (!nestedReported_ &&
            (ActTagOfLine(trimmed.c_str()) != ActTag::None || IsActEndLine(trimmed.c_str()))) {
            // The reader reads on for the closing line and takes this as a key line.
            Add(number, trimmed + " inside " + open.open + " of line " + std::to_string(openLine_) +
                            ", which is not closed before it");
            // One such message for each block is enough; further tags inside it are handled like
            // its other lines.
            nestedReported_ = true;
            return;
        }
        // Conversation lines are not key lines, so they are left alone here. The tests above still
        // apply to them, which finds a <TALK> that is not closed.
        if (block_ == ActTag::Talk || trimmed.empty()) {
            return;
        }
        KeyLine(line, number);
    }

    void TopLevel(const std::string& line, int number) {
        // Takes the line untrimmed, so that a tag with blanks around it falls through to its own
        // message below.
        if (IsActEndLine(line.c_str())) {
            ended_ = true;
            return;
        }
        const ActTag tag = ActTagOfLine(line.c_str());
        if (tag != ActTag::None) {
            block_ = tag;
            openLine_ = number;
            nestedReported_ = false;
            keys_.clear();
            // Filled in file order, one entry for each block; CheckNamedFiles counts blocks the
            // same way to find their lines.
            blockLines_.push_back(number);
            return;
        }
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty()) {
            return;
        }
        // The whole line has failed both tests above, so a match now can only come from removing
        // the blanks.
        if (trimmed != line &&
            (ActTagOfLine(trimmed.c_str()) != ActTag::None || IsActEndLine(trimmed.c_str()))) {
            Add(number, "blanks around the tag " + trimmed + ": the reader ignores the line");
        } else if (trimmed.front() == '<') {
            Add(number, "unknown tag " + trimmed);
        } else {
            Add(number, "text outside any block is ignored");
        }
    }

    void KeyLine(const std::string& line, int number) {
        const std::string key = KeyOf(line);
        switch (CheckActKeyLine(block_, line.c_str())) {
        case ActKeyLine::Read:
            keys_.insert(key);
            // Kept for CloseBlock, which must tell playing from stopping once the whole block is
            // known.
            if (key == "act") {
                actWord_ = ValueOf(line);
            }
            break;
        case ActKeyLine::UnknownKey:
            Add(number, "\"" + Cp932ToUtf8(key) + "\" is not a key of " + TextOf(block_).open);
            break;
        case ActKeyLine::BadValue:
            Add(number, "\"" + Cp932ToUtf8(ValueOf(line)) + "\" is not a value of \"" + key +
                            "\" in " + TextOf(block_).open);
            // A key with a bad value counts as present; otherwise CloseBlock would also report it
            // as missing.
            keys_.insert(key);
            break;
        }
    }

    // A missing key has no line of its own, so these messages point to the opening tag. Each
    // missing key gets its own message.
    void CloseBlock(int number) {
        for (const RequiredKey& required : kRequiredKeys) {
            if (required.tag == block_ && !keys_.contains(required.key)) {
                Add(openLine_, std::string(TextOf(block_).open) + " has no \"" + required.key +
                                   "\": the block does nothing");
            }
        }
        // Playing sound or music needs a file; stopping does not.
        const bool plays = actWord_.empty() || actWord_ != Utf8ToCp932("停止");
        // A block without "act" counts as playing, so an empty <SOUND> is reported too.
        if ((block_ == ActTag::Sound || block_ == ActTag::Bgm) && plays &&
            !keys_.contains("file")) {
            Add(openLine_, std::string(TextOf(block_).open) + " plays but has no \"file\"");
        }
        (void)number;
        // Reset only after the messages, since TextOf needs the tag of the block being closed.
        block_ = ActTag::None;
        actWord_.clear();
    }

    // The path as messages show it, in UTF-8; the checker itself opens no file.
    std::string shown_;
    std::vector<LintProblem>* problems_;
    ActTag block_ = ActTag::None;
    int openLine_ = 0;
    bool nestedReported_ = false;
    bool ended_ = false;
    std::set<std::string> keys_;
    std::string actWord_;
    std::vector<int> blockLines_;
};

// Reads the script again with the engine's own readers and checks the files its blocks
// and conversations name. blockLines gives the line of each block for the messages.
void CheckNamedFiles(const std::string& path, const std::string& shown,
                     const std::vector<int>& blockLines, std::vector<LintProblem>* problems) {
    // Gives no message on failure, because LintActScript reports a script it cannot read before it
    // comes here.
    const int file = FileRead_open(path.c_str());
    if (file == 0) {
        return;
    }
    size_t block = 0;
    // Each use is reported at the line of its block, so a missing file named by two blocks gives
    // two messages.
    auto need = [&](int line, const std::string& contentPath, const char* what) {
        if (!ContentFileExists(contentPath)) {
            problems->push_back(
                {shown, line,
                 std::string(what) + " \"" + Cp932ToUtf8(contentPath) + "\" does not exist"});
        }
    };
    char line[kActLineSize];
    // The block readers below work on the same handle and move it past their block, so this loop
    // meets only the lines between blocks.
    while (ReadActLine(file, line) && !IsActEndLine(line)) {
        const ActTag tag = ActTagOfLine(line);
        if (tag == ActTag::None) {
            continue;
        }
        const int at = block < blockLines.size() ? blockLines[block] : 0;
        // Counted before the kinds part ways, since conversations leave the loop body early and
        // would otherwise shift the lines of all later blocks.
        ++block;
        if (tag == ActTag::Talk) {
            TalkScript pages;
            ReadTalkPages(file, pages);
            for (const TalkPage& page : pages) {
                for (const StandEntry& stand : page.stands) {
                    if (!stand.file.empty()) {
                        need(at, Utf8ToCp932(".\\graphic\\立ち絵\\") + stand.file, "stand picture");
                    }
                }
                if (!page.sound.empty()) {
                    need(at, ".\\sound\\" + page.sound, "sound");
                }
                // A picture is asked for only in state 0 and with a file named; other states are
                // passed over.
                if (page.hasOnomatopoeia && page.onomatopoeiaState == 0 &&
                    !page.onomatopoeiaFile.empty()) {
                    need(at, Utf8ToCp932(".\\graphic\\擬音\\") + page.onomatopoeiaFile,
                         "onomatopoeia picture");
                }
            }
            continue;
        }
        const ActCommand c = ReadActBlock(tag, file);
        if (tag == ActTag::Continue && c.file) {
            need(at, "script\\" + *c.file, "script");
        } else if (tag == ActTag::Branch) {
            // A branch can name scripts in both tables, and each entry is checked, whichever way
            // the story would go.
            for (const auto* table : {&c.numTable, &c.idxTable}) {
                for (const BranchEntry& entry : *table) {
                    need(at, "script\\" + entry.file, "branch script");
                }
            }
        } else if (tag == ActTag::Sound && c.file && c.audioAct == kAudioPlay) {
            need(at, ".\\sound\\" + *c.file, "sound");
        } else if (tag == ActTag::Bgm && c.file && c.audioAct == kAudioPlay) {
            need(at, ".\\bgm\\" + *c.file, "music");
        } else if (tag == ActTag::Appear && c.name) {
            need(at, Utf8ToCp932(".\\graphic\\キャラチップ\\") + *c.name + ".bmp", "chip");
        }
        // The block reader met the end of the script, so there is no further line to look for.
        if (c.endOfFile) {
            break;
        }
    }
    FileRead_close(file);
}

} // namespace

// Works in two passes: the checker judges the raw bytes, then CheckNamedFiles reads the script
// with the engine's readers. name is in code page 932 and is converted for messages only.
void LintActScript(const std::string& name, std::vector<LintProblem>* problems) {
    const std::string path = "script\\" + name;
    const std::string shown = "script/" + Cp932ToUtf8(name);
    std::vector<unsigned char> bytes;
    if (!ReadContentFile(path.c_str(), &bytes)) {
        problems->push_back({shown, 0, "the script does not exist"});
        return;
    }
    ScriptChecker checker(shown, problems);
    // Must come before CheckNamedFiles, because it fills the block lines that the second pass
    // reports with.
    checker.Check(SplitLines(bytes));
    CheckNamedFiles(path, shown, checker.BlockLines(), problems);
}

// Works on the game's shared state: it fills the scenario table with the built-in story, and the
// stage ends up empty.
void LintContent(std::vector<LintProblem>* problems) {
    BuildScenarioTable();
    // Sets, because many positions may share a file; each script and map is then checked once, in
    // sorted order.
    std::set<std::string> scripts;
    std::set<std::string> maps;
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        for (int turn = 0; turn < kTurnCount; ++turn) {
            for (int act = 0; act < kActCount; ++act) {
                const ScenarioEntry& entry = ScenarioAt(chapter, turn, act);
                if (!entry.scriptFile.empty()) {
                    scripts.insert(entry.scriptFile);
                }
                if (!entry.mapFile.empty()) {
                    maps.insert(entry.mapFile);
                }
            }
        }
    }
    for (const std::string& map : maps) {
        const std::string shown = "map/" + Cp932ToUtf8(map);
        // Every load replaces the current stage, so the size must be looked at before the next map
        // is read.
        if (!LoadStageMap(map.c_str())) {
            problems->push_back({shown, 0, "the map does not exist"});
        } else if (CurrentStage().width == 0 || CurrentStage().height == 0) {
            problems->push_back({shown, 0, "the map has no size"});
        }
    }
    // Frees what the last map left behind; checking the scripts needs no stage.
    ReleaseStage();
    for (const std::string& script : scripts) {
        LintActScript(script, problems);
    }
}

std::string FormatLintProblem(const LintProblem& problem) {
    return problem.path + ":" + std::to_string(problem.line) + ": " + problem.message;
}

// Checking act scripts: every line as the act reader and the conversation reader take it,
// then every block again through the engine's own reader for the files it names and the
// branches that follow a roll.
#include "lint/content_lint.h"

#include "actscript/act_script.h"
#include "conversation/talk_script.h"
#include "effects/dice_roll.h"
#include "effects/fade.h"
#include "lint/lint_internal.h"
#include "lint/lint_sounds.h"
#include "platform/platform.h"
#include "stage/camera.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace {

using lint::Reporter;

// Every tag a script line can open, and every line a page recognises, in UTF-8.
std::vector<std::string> ScriptTags() {
    std::vector<std::string> tags;
    // Walks the enum by number, so a tag is offered as a suggestion when its value lies from Act
    // to Continue; one added outside that range would be left out.
    for (int t = static_cast<int>(ActTag::Act); t <= static_cast<int>(ActTag::Continue); ++t) {
        tags.emplace_back(ActTagOpening(static_cast<ActTag>(t)));
    }
    return tags;
}

std::vector<std::string> PageTags() {
    std::vector<std::string> tags = {kTalkPageClosing};
    for (TalkBlock block : {TalkBlock::StandClear, TalkBlock::Stand, TalkBlock::Text,
                            TalkBlock::Speaker, TalkBlock::Sound, TalkBlock::Onomatopoeia}) {
        tags.emplace_back(TalkBlockOpening(block));
    }
    return tags;
}

// "what \"word\" is not ...", or what full-width characters keep the line from being read.
std::string NotRead(const std::string& line, const std::string& found, const std::string& what,
                    const std::vector<std::string>& candidates) {
    // Full-width characters are looked for first, because the key itself may be spelled right and
    // a suggestion would then point at the wrong thing.
    const std::string fullWidth = lint::FullWidthProblem(line);
    if (!fullWidth.empty()) {
        return fullWidth;
    }
    const std::string utf8 = Cp932ToUtf8(found);
    return "\"" + utf8 + "\" " + what + lint::Suggestion(utf8, candidates);
}

// Callers pass the trimmed line to find tags that blanks hide from the reader, and the line as it
// stands to see what the reader sees.
bool IsActStructureLine(const std::string& line) {
    return ActTagOfLine(line.c_str()) != ActTag::None || IsActEndLine(line.c_str());
}

// Walks the lines as the readers meet them: the act reader at the top level and in
// blocks, the conversation reader inside "<TALK>".
class ScriptChecker {
  public:
    ScriptChecker(Reporter* report, std::vector<LintProblem>* problems)
        : report_(report), problems_(problems) {}

    void Check(const std::vector<lint::RawLine>& lines) {
        for (size_t i = 0; i < lines.size() && !ended_; ++i) {
            const int number = static_cast<int>(i) + 1;
            if (block_ == ActTag::Talk) {
                TalkLine(lines[i].text, number);
            } else {
                Structure(lines[i].text, number);
            }
        }
        if (block_ == ActTag::Talk && runOnLine_ != 0) {
            RunOnTalk();
            return;
        }
        if (block_ != ActTag::None) {
            report_->Error(openLine_,
                           std::string(ActTagOpening(block_)) + " is not closed before the end");
        }
        if (!ended_) {
            report_->Error(static_cast<int>(lines.size()), "no \"<EOF>\" line");
        }
    }

    // The line of each block in file order, as the reader meets them.
    const std::vector<int>& BlockLines() const { return blockLines_; }
    // The line of the first key line of block (an index into BlockLines) with that key
    // and, when value is given, that value; 0 when there is none.
    int KeyLineOf(size_t block, const std::string& key, const std::string& value = "") const {
        if (block >= blockKeys_.size()) {
            return 0;
        }
        for (const auto& [k, v, line] : blockKeys_[block]) {
            if (k == key && (value.empty() || v == value)) {
                return line;
            }
        }
        return 0;
    }
    // The line of each conversation's "</TALK>", in file order.
    const std::vector<int>& TalkEndLines() const { return talkEndLines_; }

  private:
    // The order of these tests matters. The exact closing line comes first, as blanks around it
    // keep the reader from closing. Tags come before the selector test, so a closing line after a
    // selector reaches CloseBlock, which reports the lost entry.
    void Structure(const std::string& line, int number) {
        if (block_ == ActTag::None) {
            TopLevel(line, number);
            return;
        }
        if (line == ActTagClosing(block_)) {
            CloseBlock();
            return;
        }
        const std::string trimmed = lint::Trimmed(line);
        if (trimmed == ActTagClosing(block_)) {
            report_->Error(number, "blanks around " + trimmed + ": the block does not close here");
            // The block stays open in the reader too, so the lines that follow would be judged as
            // its keys; the flag keeps them quiet until the exact closing line.
            nestedReported_ = true;
            return;
        }
        if (IsActStructureLine(trimmed)) {
            NotClosed(trimmed, number);
            return;
        }
        if (nestedReported_) {
            return; // the block reads on past where it was meant to end: one error says so
        }
        // Tested before blank lines are let through, because an empty line after a selector also
        // takes the place of its file line.
        if (pendingSelector_ != 0) {
            SelectorFile(line, number);
            return;
        }
        if (!trimmed.empty()) {
            KeyLine(line, trimmed, number);
        }
    }

    // The reader reads on for the closing line and takes this one as a key line.
    void NotClosed(const std::string& trimmed, int number) {
        if (!nestedReported_) {
            report_->Error(number, trimmed + " inside " + ActTagOpening(block_) + " of line " +
                                       std::to_string(openLine_) +
                                       ", which is not closed before it");
            nestedReported_ = true;
        }
    }

    void TopLevel(const std::string& line, int number) {
        if (IsActEndLine(line.c_str())) {
            ended_ = true;
            return;
        }
        const ActTag tag = ActTagOfLine(line.c_str());
        if (tag != ActTag::None) {
            OpenBlock(tag, number);
            return;
        }
        const std::string trimmed = lint::Trimmed(line);
        if (trimmed.empty()) {
            return;
        }
        // The line as it stands was no tag and no end line, so if the trimmed one is, the blanks
        // alone are the cause.
        if (IsActStructureLine(trimmed)) {
            report_->Error(number,
                           "blanks around the tag " + trimmed + ": the reader ignores the line");
        } else if (trimmed.starts_with("</")) {
            // Has to come before the test for '<', which these lines would pass as well and be
            // called unknown tags.
            report_->Warning(number, "closing tag " + Cp932ToUtf8(trimmed) + " with no block open");
        } else if (trimmed.front() == '<') {
            report_->Error(number, "unknown tag " + Cp932ToUtf8(trimmed) +
                                       lint::Suggestion(Cp932ToUtf8(trimmed), ScriptTags()));
        } else {
            report_->Warning(number, "text outside any block is ignored");
        }
    }

    void OpenBlock(ActTag tag, int number) {
        block_ = tag;
        openLine_ = number;
        nestedReported_ = false;
        keys_.clear();
        orderKind_.reset();
        audioStops_ = false;
        waitUidLine_ = 0;
        pendingSelector_ = 0;
        pages_ = 0;
        blockLines_.push_back(number);
        blockKeys_.emplace_back();
    }

    void KeyLine(const std::string& line, const std::string& trimmed, int number) {
        const std::string key = lint::KeyOf(line);
        int code = -1;
        switch (CheckActKeyLine(block_, line.c_str(), &code)) {
        case ActKeyLine::Read:
            keys_.insert(key);
            blockKeys_.back().push_back({key, lint::ValueOf(line), number});
            KeptOrDropped(line, key, code, number);
            break;
        case ActKeyLine::UnknownKey:
            if (trimmed != line &&
                CheckActKeyLine(block_, trimmed.c_str()) != ActKeyLine::UnknownKey) {
                report_->Error(number, "blanks before the key: the reader ignores the line");
            } else {
                report_->Error(number,
                               NotRead(line, key,
                                       std::string("is not a key of ") + ActTagOpening(block_),
                                       ActKeysOf(block_)));
            }
            break;
        case ActKeyLine::BadValue:
            report_->Error(number,
                           NotRead(line, lint::ValueOf(line),
                                   "is not a value of \"" + key + "\" in " + ActTagOpening(block_),
                                   ActWordsOf(block_, key)));
            keys_.insert(key);
            break;
        }
    }

    // Keys the block reads but loses, and what the values of the read ones say.
    void KeptOrDropped(const std::string& line, const std::string& key, int code, int number) {
        if (block_ == ActTag::Act) {
            if (key == "act") {
                orderKind_ = static_cast<ActorOrderKind>(code);
            } else if (!orderKind_) {
                report_->Error(number, "\"" + key + "\" before the act line: the reader drops it");
            } else if (!OrderKindTakesKey(*orderKind_, key)) {
                report_->Warning(number, "\"" + key + "\" does nothing for this act word");
            }
        } else if (block_ == ActTag::Wait) {
            if (key == "uid") {
                waitUidLine_ = number;
            } else if (key == "type" && code == kWaitAction && waitUidLine_ != 0) {
                report_->Error(waitUidLine_, "\"uid\" before the type line: that type sets the "
                                             "uid back to -1 (every actor)");
            }
        } else if ((block_ == ActTag::Sound || block_ == ActTag::Bgm) && key == "act") {
            audioStops_ = code == kAudioStop;
        } else if (block_ == ActTag::Branch && (key == "num" || key == "idx")) {
            pendingSelector_ = number;
        } else if ((block_ == ActTag::Message || block_ == ActTag::Announce) && key == "text") {
            lint::CheckShownText(lint::ValueOf(line), false, number, report_);
        }
        if (key == "time") {
            WarnNegativeTime(line, number);
        }
        BlankInValue(line, number);
    }

    // A time below zero is taken as no time at all.
    void WarnNegativeTime(const std::string& line, int number) {
        int time = 0;
        // The tab in the format matches any run of blanks, also none, and %d skips blanks itself,
        // so "time = -5" and "time=-5" both give -5. A line of another shape gives no warning.
        if (std::sscanf(line.c_str(), "time\t= %d", &time) != 1 || time >= 0) {
            return;
        }
        const char* effect = "it counts as no time at all";
        if (block_ == ActTag::Wait) {
            effect = "the wait ends at the next tick";
        } else if (block_ == ActTag::Message) {
            effect = "the caption never shows";
        }
        report_->Warning(number, "negative time " + std::to_string(time) + " in " +
                                     ActTagOpening(block_) + ": " + effect);
    }

    // The line after a selector is its file line, whatever it holds.
    void SelectorFile(const std::string& line, int number) {
        if (lint::KeyOf(line) != "file" ||
            CheckActKeyLine(ActTag::Branch, line.c_str()) != ActKeyLine::Read) {
            report_->Error(pendingSelector_, "the selector is not followed by its file line: the "
                                             "entry is dropped and line " +
                                                 std::to_string(number) + " with it");
        } else {
            blockKeys_.back().push_back({"file", lint::ValueOf(line), number});
        }
        pendingSelector_ = 0;
    }

    void CloseBlock() {
        // The block closed right after a selector, so no line was left to be its file line.
        if (pendingSelector_ != 0) {
            report_->Error(pendingSelector_, "the selector is not followed by its file line: the "
                                             "entry is dropped");
        }
        // A key that is missing has no line of its own, so these errors stand at the opening tag.
        for (const std::string& required : ActRequiredKeysOf(block_)) {
            if (!keys_.contains(required)) {
                const char* effect = block_ == ActTag::Fade
                                         ? "the curtain goes at once, as with 明転"
                                         : "the block does nothing";
                report_->Error(openLine_, std::string(ActTagOpening(block_)) + " has no \"" +
                                              required + "\": " + effect);
            }
        }
        if ((block_ == ActTag::Sound || block_ == ActTag::Bgm) && !audioStops_ &&
            !keys_.contains("file")) {
            report_->Error(openLine_,
                           std::string(ActTagOpening(block_)) + " plays but has no \"file\"");
        }
        // Enough to go back to the top level: the rest of the block's state is left as it is and
        // OpenBlock resets it.
        block_ = ActTag::None;
    }

    // A conversation never closed takes every line to the end of the file: what the lines
    // after the first act block say of themselves does not matter, one error does.
    void RunOnTalk() {
        problems_->resize(runOnProblems_);
        report_->Error(openLine_, std::string(ActTagOpening(ActTag::Talk)) +
                                      " is not closed: the conversation reads on through " +
                                      runOnTag_ + " of line " + std::to_string(runOnLine_) +
                                      " to the end of the file, <EOF> included (put " +
                                      ActTagClosing(ActTag::Talk) + " before line " +
                                      std::to_string(runOnLine_) + ")");
    }

    // A conversation section, as the conversation reader takes it.
    void TalkLine(const std::string& line, int number) {
        const std::string trimmed = lint::Trimmed(line);
        if (runOnLine_ == 0 && IsActStructureLine(trimmed)) {
            runOnLine_ = number;
            runOnTag_ = Cp932ToUtf8(trimmed);
            runOnProblems_ = problems_->size();
        }
        if (talkBlock_ != TalkBlock::None) {
            InTalkBlock(line, trimmed, number);
        } else if (soundLine_ != 0) {
            SoundFile(line, number);
        } else if (pageLine_ != 0) {
            InPage(line, trimmed, number);
        } else {
            InSection(line, trimmed, number);
        }
    }

    // The last page of a conversation closes it: its picture changes play, but the
    // conversation ends before its text, sound and onomatopoeia would show.
    void ClosingPage() {
        if (pages_ == 1) {
            report_->Error(closing_.set, "the conversation's only page is its closing page: "
                                         "it ends without showing anything");
            return;
        }
        const std::string closes = "the last page closes the conversation: its ";
        if (closing_.text != 0) {
            report_->Error(closing_.text, closes + "text is never shown (end the conversation "
                                                   "with a page without text)");
        }
        if (closing_.sound != 0) {
            report_->Error(closing_.sound, closes + "sound is never played");
        }
        if (closing_.onomatopoeia != 0) {
            report_->Error(closing_.onomatopoeia, closes + "onomatopoeia is never shown");
        }
    }

    // The act tags and the end line are included, so a conversation that is not closed is noticed
    // when it runs into the next block of the act.
    bool IsTalkStructureLine(const std::string& trimmed) const {
        return trimmed == kTalkPageOpening || trimmed == kTalkPageClosing ||
               TalkBlockOfLine(trimmed.c_str()) != TalkBlock::None || IsActStructureLine(trimmed) ||
               trimmed == ActTagClosing(ActTag::Talk);
    }

    void InSection(const std::string& line, const std::string& trimmed, int number) {
        if (line == ActTagClosing(ActTag::Talk)) {
            block_ = ActTag::None;
            runOnLine_ = 0;
            talkEndLines_.push_back(number);
            ClosingPage();
        } else if (line == kTalkPageOpening) {
            pageLine_ = number;
            ++pages_;
            closing_ = {number, 0, 0, 0};
        } else if (trimmed.empty()) {
            return;
        } else if (trimmed == kTalkPageOpening || trimmed == ActTagClosing(ActTag::Talk)) {
            report_->Error(number, "blanks around " + trimmed + ": the reader skips the line");
        } else if (IsTalkStructureLine(trimmed)) {
            report_->Error(number, trimmed + " outside a " + kTalkPageOpening + " page is skipped");
        } else if (trimmed.front() == '<') {
            report_->Error(number, "unknown tag " + Cp932ToUtf8(trimmed) + " in a conversation" +
                                       lint::Suggestion(Cp932ToUtf8(trimmed), {kTalkPageOpening}));
        } else {
            report_->Warning(number, "text outside a page is skipped");
        }
    }

    void InPage(const std::string& line, const std::string& trimmed, int number) {
        if (line == kTalkPageClosing) {
            pageLine_ = 0;
            // The next page may report its own missing closing line.
            pageReported_ = false;
            return;
        }
        const TalkBlock block = TalkBlockOfLine(line.c_str());
        // Not opened as a block, since it has no closing line to wait for: one file line follows
        // and the page goes on.
        if (block == TalkBlock::Sound) {
            soundLine_ = number;
        } else if (block != TalkBlock::None && block != TalkBlock::StandClear) {
            // StandClear is kept out because nothing follows it; opened as a block, it would
            // swallow the rest of the page.
            OpenTalkBlock(block, number);
        } else if (block == TalkBlock::StandClear || trimmed.empty()) {
            return;
        } else if (trimmed == kTalkPageClosing ||
                   TalkBlockOfLine(trimmed.c_str()) != TalkBlock::None) {
            report_->Error(number, "blanks around " + trimmed + ": the reader skips the line");
        } else if (IsTalkStructureLine(trimmed)) {
            // One error for each page left open: the page goes on until its exact closing line,
            // and the tags met on the way would repeat the same mistake.
            if (!pageReported_) {
                report_->Error(number, trimmed + " inside the " + kTalkPageOpening + " of line " +
                                           std::to_string(pageLine_) +
                                           ", which is not closed before it");
                pageReported_ = true;
            }
        } else if (trimmed.front() == '<') {
            report_->Error(number, "unknown tag " + Cp932ToUtf8(trimmed) + " in a page" +
                                       lint::Suggestion(Cp932ToUtf8(trimmed), PageTags()));
        } else {
            report_->Warning(number, "text in a page outside its blocks is skipped");
        }
    }

    // The line after "<SE>" is read as its file line, whatever it holds.
    void SoundFile(const std::string& line, int number) {
        if (lint::KeyOf(line) != "file" ||
            CheckTalkKeyLine(TalkBlock::Sound, line.c_str()) != TalkKeyLine::Read) {
            report_->Error(soundLine_,
                           std::string(TalkBlockOpening(TalkBlock::Sound)) +
                               " is not followed by its file line: the page has no sound");
            // Reset before the line is handed on, because InPage sets it again when that line is
            // another "<SE>". Passing the line on keeps a "</SET>" or a block opening from being
            // missed.
            soundLine_ = 0;
            InPage(line, lint::Trimmed(line), number);
            return;
        }
        // Noted once the file line is good, so a sound that was already reported as lost is not
        // also said to be never played.
        closing_.sound = soundLine_;
        const std::string sound = ".\\sound\\" + lint::ValueOf(line);
        lint::NeedFile(report_, number, "sound", sound);
        soundLine_ = 0;
    }

    void OpenTalkBlock(TalkBlock block, int number) {
        if (block == TalkBlock::Onomatopoeia) {
            closing_.onomatopoeia = number;
        }
        // pageLine_ stays set while the block is open, so closing the block leads back into the
        // page.
        talkBlock_ = block;
        talkBlockLine_ = number;
        talkBlockReported_ = false;
        standUid_ = false;
        onomatopoeiaEnds_ = false;
        onomatopoeiaFile_.clear();
    }

    void InTalkBlock(const std::string& line, const std::string& trimmed, int number) {
        const char* closing = TalkBlockClosing(talkBlock_);
        if (line == closing) {
            CloseTalkBlock();
            return;
        }
        // The exact closing line was handled above, so blanks are what keeps this one from
        // closing. From here the block's keys are passed over, as they may belong to whatever
        // follows.
        if (trimmed == closing) {
            report_->Error(number, "blanks around " + trimmed + ": the block does not close here");
            talkBlockReported_ = true;
            return;
        }
        if (IsTalkStructureLine(trimmed)) {
            if (!talkBlockReported_) {
                report_->Error(number, trimmed + " inside " + TalkBlockOpening(talkBlock_) +
                                           " of line " + std::to_string(talkBlockLine_) +
                                           ", which is not closed before it");
                talkBlockReported_ = true;
            }
            return;
        }
        if (talkBlock_ == TalkBlock::Speaker || trimmed.empty() || talkBlockReported_) {
            return; // a speaker block's lines are skipped; an unclosed block was reported
        }
        TalkKey(line, number);
    }

    void TalkKey(const std::string& line, int number) {
        const std::string key = lint::KeyOf(line);
        const std::string value = lint::ValueOf(line);
        const char* opening = TalkBlockOpening(talkBlock_);
        int code = -1;
        switch (CheckTalkKeyLine(talkBlock_, line.c_str(), &code)) {
        case TalkKeyLine::UnknownKey:
            report_->Error(number, NotRead(line, key, std::string("is not a key of ") + opening,
                                           TalkKeysOf(talkBlock_)));
            return;
        case TalkKeyLine::BadValue:
            report_->Error(number,
                           NotRead(line, value, "is not a value of \"" + key + "\" in " + opening,
                                   TalkWordsOf(talkBlock_, key)));
            return;
        case TalkKeyLine::Read:
            break;
        }
        BlankInValue(line, number);
        if (key == "pos") {
            PosWord(value, number);
        }
        if (talkBlock_ == TalkBlock::Stand) {
            if (key == "uid") {
                standUid_ = true;
            } else if (key == "act" && code == static_cast<int>(StandAct::Leave) && !standUid_) {
                report_->Error(number, "the leaving act comes before \"uid\": the pictures of "
                                       "uid 0 to 9 leave instead");
            } else if (key == "file") {
                lint::NeedFile(report_, number, "stand picture", StandPicturePath(value));
            }
        } else if (talkBlock_ == TalkBlock::Text && key == "text") {
            closing_.text = number;
            lint::CheckShownText(value, true, number, report_);
        } else if (talkBlock_ == TalkBlock::Onomatopoeia) {
            if (key == "state") {
                onomatopoeiaEnds_ = code == 1;
            } else if (key == "file") {
                onomatopoeiaFile_ = value;
                onomatopoeiaFileLine_ = number;
            }
        }
    }

    void CloseTalkBlock() {
        // Only a starting onomatopoeia shows its picture.
        if (talkBlock_ == TalkBlock::Onomatopoeia && !onomatopoeiaEnds_ &&
            !onomatopoeiaFile_.empty()) {
            // Only the folder is converted, as the file name comes from the script and is in code
            // page 932 already.
            const std::string path = Utf8ToCp932(".\\graphic\\擬音\\") + onomatopoeiaFile_;
            lint::NeedFile(report_, onomatopoeiaFileLine_, "onomatopoeia picture", path);
        }
        talkBlock_ = TalkBlock::None;
    }

    // "pos" goes left with 左 and right with any other word, so a word meant for the left
    // that is not 左 puts the picture or the window on the right.
    void PosWord(const std::string& value, int number) {
        const std::string word = Cp932ToUtf8(value);
        if (word == "左" || word == "右") {
            return;
        }
        const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
        const char* meant = first == 'l'   ? " (did you mean \"左\"?)"
                            : first == 'r' ? " (did you mean \"右\"?)"
                                           : " (write 左 or 右)";
        report_->Error(number, "\"" + word +
                                   "\" is not a word of \"pos\": 左 is the left and "
                                   "any other word the right" +
                                   meant);
    }

    static std::string StandPicturePath(const std::string& file) {
        return Utf8ToCp932(".\\graphic\\立ち絵\\") + file;
    }

    // The word scan stops at the first blank; a text written with blanks loses the rest.
    void BlankInValue(const std::string& line, int number) {
        const size_t equals = line.find('=');
        const size_t start =
            line.find_first_not_of(" \t", equals == std::string::npos ? line.size() : equals + 1);
        const size_t end = start == std::string::npos ? start : line.find_first_of(" \t", start);
        if (end == std::string::npos || line.find_first_not_of(" \t", end) == std::string::npos) {
            return;
        }
        if (lint::KeyOf(line) == "text") {
            report_->Error(number, "a half-width blank ends the text: what follows it never "
                                   "shows (write a full-width space \"　\" instead)");
        } else {
            report_->Error(number, "what follows the blank after the value is ignored");
        }
    }

    Reporter* report_;
    std::vector<LintProblem>* problems_;
    // The first act block inside the open conversation, and the problems before it.
    int runOnLine_ = 0;
    std::string runOnTag_;
    size_t runOnProblems_ = 0;
    ActTag block_ = ActTag::None;
    int openLine_ = 0;
    bool nestedReported_ = false;
    bool ended_ = false;
    std::set<std::string> keys_;
    std::optional<ActorOrderKind> orderKind_; // the "<ACT>" kind once its act line is read
    bool audioStops_ = false;
    int waitUidLine_ = 0;
    int pendingSelector_ = 0; // line of a "<BRANCH>" selector waiting for its file line
    std::vector<int> blockLines_;
    struct KeyLineRead {
        std::string key, value;
        int line;
    };
    std::vector<std::vector<KeyLineRead>> blockKeys_;
    std::vector<int> talkEndLines_;

    // The pages of the open conversation, and the lines of the last one's "<SET>", text,
    // sound and onomatopoeia (0: none).
    int pages_ = 0;
    struct {
        // InSection fills these by position, so their order must match the braces there.
        int set, text, sound, onomatopoeia;
    } closing_ = {};
    int pageLine_ = 0;  // line of the open "<SET>"; 0 outside pages
    int soundLine_ = 0; // line of an "<SE>" whose file line comes next
    bool pageReported_ = false;
    TalkBlock talkBlock_ = TalkBlock::None;
    int talkBlockLine_ = 0;
    bool talkBlockReported_ = false;
    bool standUid_ = false;
    bool onomatopoeiaEnds_ = false;
    std::string onomatopoeiaFile_;
    int onomatopoeiaFileLine_ = 0;
};

// The candidates of the last roll before a branch.
struct Roll {
    int line = 0;
    // The candidates lie at the front, count of them; what is behind them is not a face to compare
    // with.
    int faces[3] = {-1, -1, -1};
    int count = 0;
};

std::string FacesText(const Roll& roll) {
    std::string text;
    for (int i = 0; i < roll.count; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(roll.faces[i]);
    }
    return text;
}

// Entries of a branch that the roll before it can never select: a face it has no
// candidate for, a candidate index beyond its count, or a candidate whose face a num
// entry takes first.
void CheckBranchReach(const ActCommand& branch, const Roll& roll, int at, Reporter* report) {
    const std::string from =
        " (the roll of line " + std::to_string(roll.line) + " gives " + FacesText(roll) + ")";
    const auto* facesEnd = roll.faces + roll.count;
    for (const BranchEntry& entry : branch.numTable) {
        if (std::find(roll.faces, facesEnd, entry.number) == facesEnd) {
            report->Error(at, "num " + std::to_string(entry.number) + " is never taken" + from);
        }
    }
    for (const BranchEntry& entry : branch.idxTable) {
        if (entry.number < 0 || entry.number >= roll.count) {
            report->Error(at, "idx " + std::to_string(entry.number) + " is never taken" + from);
            continue;
        }
        const int face = roll.faces[entry.number];
        if (std::any_of(branch.numTable.begin(), branch.numTable.end(),
                        [&](const BranchEntry& e) { return e.number == face; })) {
            report->Error(at, "idx " + std::to_string(entry.number) + " is never taken: num " +
                                  std::to_string(face) + " takes that throw first");
        }
    }
}

// Reads the script again with the engine's own reader: the files its blocks name, the
// branches after its rolls and the conversations nothing waits for. The checker gives the
// line of each block and of each conversation's end for the messages.
void CheckBlocks(const std::string& path, const ScriptChecker& checker, std::set<int> placed,
                 Reporter* report, std::vector<ScriptJump>* jumps) {
    const std::vector<int>& blockLines = checker.BlockLines();
    const std::vector<int>& talkEndLines = checker.TalkEndLines();
    const int file = FileRead_open(path.c_str());
    if (file == 0) {
        return;
    }
    size_t block = 0;
    std::optional<Roll> roll;
    // The wait kind carries from one wait to the next, as in the runner.
    WaitState wait;
    int heldBlackLine = 0; // line of a "暗転" fade that no other fade has followed yet
    // The runner reads on past a conversation unless a talk wait holds it: the
    // "</TALK>" line of one that no such wait has followed yet.
    size_t talks = 0;
    int unwaitedTalkLine = 0;
    auto warnUnwaited = [&](const std::string& before) {
        if (unwaitedTalkLine != 0) {
            report->Warning(unwaitedTalkLine,
                            "no talk wait (<WAIT> type 会話) follows the conversation before " +
                                before + ": the story goes on while it is on screen");
        }
    };
    auto need = [&](int line, const std::string& contentPath, const char* what) {
        return lint::NeedFile(report, line, what, contentPath);
    };
    auto script = [&](int line, const std::string& name, const char* what) {
        if (need(line, "script\\" + name, what) && jumps != nullptr) {
            jumps->push_back({name, placed});
        }
    };
    // An order for an actor that is not on the stage stays queued for ever, and so does
    // every wait for it.
    auto onStage = [&](int line, std::optional<int> uid, const char* what) {
        if (uid && !placed.contains(*uid)) {
            report->Error(line, std::string(what) + " uid " + std::to_string(*uid) +
                                    ", which no <APPEAR> before it has placed: the story "
                                    "stops when it waits for it");
        }
    };
    // A jump back to this script reads it again from its top; unless a block before the
    // jump can lead elsewhere (a jump to another script, or for a branch a new roll that
    // can choose another entry), the act then goes round for ever.
    bool leadsElsewhere = false;
    // The actors this script places, by uid, with the line of their uid; a second actor
    // of a uid never moves, since orders go to the first one found.
    std::map<int, int> appeared;
    auto selfJump = [&](int line, const BranchEntry* entry) {
        if (leadsElsewhere || (entry != nullptr && roll)) {
            return;
        }
        report->Warning(line, entry == nullptr
                                  ? "jumps back to this script with nothing before it that can "
                                    "leave it: the act never ends"
                                  : "branch entry " + std::to_string(entry->number) +
                                        " leads back to this script with no roll before it that "
                                        "could choose otherwise: once taken, the act never ends");
    };
    auto isSelf = [&](const std::string& name) { return "script\\" + name == path; };
    char line[kActLineSize];
    while (ReadActLine(file, line) && !IsActEndLine(line)) {
        const ActTag tag = ActTagOfLine(line);
        if (tag == ActTag::None) {
            continue;
        }
        const int at = block < blockLines.size() ? blockLines[block] : 0;
        // The line of a key of this block, or the block's own line.
        auto keyLine = [&, block](const std::string& key, const std::string& value = "") {
            const int found = checker.KeyLineOf(block, key, value);
            return found != 0 ? found : at;
        };
        ++block;
        if (tag == ActTag::Talk) {
            warnUnwaited("the conversation of line " + std::to_string(at) + " replaces it");
            unwaitedTalkLine = talks < talkEndLines.size() ? talkEndLines[talks] : 0;
            ++talks;
            // Conversations were checked line by line; this only moves past the section.
            TalkScript pages;
            ReadTalkPages(file, pages);
            continue;
        }
        const ActCommand c = ReadActBlock(tag, file, wait);
        if (tag == ActTag::Wait) {
            wait = c.wait;
            if (wait.kind == kWaitTalk) {
                unwaitedTalkLine = 0;
            }
            if (wait.kind == kWaitAction && wait.uid != -1) {
                onStage(keyLine("uid"), wait.uid, "waits for");
            }
            if (wait.kind == kWaitFade && heldBlackLine != 0) {
                report->Error(at, "waits for the fade of line " + std::to_string(heldBlackLine) +
                                      ", \"暗転\", which never ends: the screen stays black "
                                      "until another fade starts (wait a time instead)");
            }
        } else if (tag == ActTag::Fade) {
            heldBlackLine = c.fadeType == kFadeHoldBlack ? at : 0;
        } else if (tag == ActTag::Continue && c.file) {
            script(keyLine("file"), *c.file, "script");
            if (isSelf(*c.file)) {
                selfJump(at, nullptr);
            }
            leadsElsewhere = leadsElsewhere || !isSelf(*c.file);
            unwaitedTalkLine = 0; // the act goes on in that script, which may wait for it
        } else if (tag == ActTag::Branch) {
            bool elsewhere = false;
            if (!c.numTable.empty() || !c.idxTable.empty()) {
                unwaitedTalkLine = 0;
            }
            for (const auto* table : {&c.numTable, &c.idxTable}) {
                for (const BranchEntry& entry : *table) {
                    script(keyLine("file", entry.file), entry.file, "branch script");
                    if (isSelf(entry.file)) {
                        selfJump(at, &entry);
                    }
                    elsewhere = elsewhere || !isSelf(entry.file);
                }
            }
            leadsElsewhere = leadsElsewhere || elsewhere;
            if (roll) {
                CheckBranchReach(c, *roll, at, report);
            }
        } else if (tag == ActTag::Dice) {
            roll = Roll{at, {c.num1, c.num2, c.num3}, DiceCandidateCount(c.num2, c.num3)};
        } else if (tag == ActTag::Sound && c.file && c.audioAct == kAudioPlay) {
            need(keyLine("file"), ".\\sound\\" + *c.file, "sound");
        } else if (tag == ActTag::Bgm && c.file && c.audioAct == kAudioPlay) {
            need(keyLine("file"), ".\\bgm\\" + *c.file, "music");
        } else if (tag == ActTag::Appear && c.name) {
            need(keyLine("name"), Utf8ToCp932(".\\graphic\\キャラチップ\\") + *c.name + ".bmp",
                 "chip");
            if (c.uid) {
                placed.insert(*c.uid);
                const auto [first, added] = appeared.emplace(*c.uid, keyLine("uid"));
                if (!added) {
                    report->Error(keyLine("uid"),
                                  "uid " + std::to_string(*c.uid) +
                                      " is already used by the "
                                      "actor of line " +
                                      std::to_string(first->second) +
                                      ", which gets every order for it (use another uid, or "
                                      "<LEAVE> the first)");
                }
            }
        } else if (tag == ActTag::Leave && c.uid) {
            appeared.erase(*c.uid);
        } else if (tag == ActTag::Act && c.orderKind) {
            onStage(keyLine("uid"), c.orderUid, "an order for");
        } else if (tag == ActTag::Camera && c.cameraAct == kCameraFollow && c.masX == -1) {
            onStage(keyLine("uid"), c.uid, "the camera follows");
        }
        if (c.endOfFile) {
            break;
        }
    }
    warnUnwaited("the act ends");
    FileRead_close(file);
}

} // namespace

void LintActScript(const std::string& name, std::vector<LintProblem>* problems,
                   const ScriptPlace& place, std::vector<ScriptJump>* jumps) {
    const lint::PageFont pageFont;
    const std::string path = "script\\" + name;
    Reporter report("script/" + Cp932ToUtf8(name), problems);
    std::vector<unsigned char> bytes;
    if (!ReadContentFile(path.c_str(), &bytes)) {
        if (!lint::InUnreadableArchive(path, &report)) {
            report.Error(0, "the script does not exist" +
                                (place.namedBy.empty() ? "" : " (named by " + place.namedBy + ")"));
        }
        return;
    }
    const std::vector<lint::RawLine> lines = lint::SplitLines(bytes);
    if (!lint::CheckLineBytes(lines, &report)) {
        return;
    }
    ScriptChecker checker(&report, problems);
    checker.Check(lines);
    lint::CheckLoopingSounds(lines, &report);
    CheckBlocks(path, checker, place.placed, &report, jumps);
}

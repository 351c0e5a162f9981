// The reader of conversation sections: "<SET>" pages of stand, text, speaker, sound and
// onomatopoeia blocks, with the standing pictures carried from page to page.
#include "conversation/talk_script.h"

#include "conversation/name_table.h"
#include "core/words.h"
#include "platform/numbers.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>

namespace {

// The symbolic words of the section and their codes.
constexpr Word kStandActWords[] = {
    {"登場", static_cast<int>(StandAct::Appear)},   {"退場", static_cast<int>(StandAct::Leave)},
    {"据置", static_cast<int>(StandAct::Keep)},     {"切替", static_cast<int>(StandAct::Switch)},
    {"既存", static_cast<int>(StandAct::Existing)},
};
constexpr Word kBalloonWords[] = {
    {"発話", static_cast<int>(BalloonKind::Speech)},
    {"叫び", static_cast<int>(BalloonKind::Shout)},
    {"思案", static_cast<int>(BalloonKind::Thought)},
};
constexpr Word kOnomatopoeiaStateWords[] = {{"開始", 0}, {"終了", 1}};
// "turn" mirrors with this word and "pos" goes left with that one; any other word counts.
constexpr const char* kMirrorWord = "あり";
constexpr const char* kLeftWord = "左";

struct TalkBlockName {
    TalkBlock block;
    const char* open;
    const char* close;
};

constexpr TalkBlockName kTalkBlocks[] = {
    {TalkBlock::StandClear, "<#STAND_CLEAR>", ""},
    {TalkBlock::Stand, "<STAND>", "</STAND>"},
    {TalkBlock::Text, "<TEXT>", "</TEXT>"},
    {TalkBlock::Speaker, "<SPEEKER>", "</SPEEKER>"},
    {TalkBlock::Sound, "<SE>", ""},
    {TalkBlock::Onomatopoeia, "<ONOMATO>", "</ONOMATO>"},
};

// Reads the next line into line; false at the end of the file.
bool ReadLine(int file, char (&line)[kTalkLineSize]) {
    return FileRead_gets(line, kTalkLineSize, file) != -1;
}

bool LineIs(const char* line, const char* tag) {
    return std::strcmp(line, tag) == 0;
}

// Key lines: the key, blanks, '=', blanks and the value, as the C scanner matches them.
// A line can be at most 255 bytes, so a word always fits its 256-byte buffer.
bool ScanWord(const char* line, const char* format, std::string& word) {
    char buffer[kTalkLineSize] = {};
    if (std::sscanf(line, format, buffer) != 1) {
        return false;
    }
    word = buffer;
    return true;
}

int32_t Character(int32_t uid) {
    return uid / 10;
}

// Every entry of the page that shows this character leaves.
void MarkCharacterLeaving(TalkPage& page, int32_t uid) {
    for (StandEntry& stand : page.stands) {
        if (Character(stand.uid) == Character(uid)) {
            stand.act = StandAct::Leave;
        }
    }
}

// What a key's value must be for the content checks to call the line read.
enum class TalkValue { Number, Text, Words };

// A key's value as the reader scanned it; code is the code of a word key's word when it is
// one of the key's words.
struct TalkRead {
    int32_t number = 0;
    std::string word;
    std::optional<int> code;
};

// What the reader does with a scanned value: a "<STAND>" block's keys fill the entry the
// block builds (stand), the other blocks' keys fill the page.
using TakeTalkValue = void (*)(const TalkRead& read, TalkPage& page, StandEntry* stand);

// One key of a block: the one table that the reader and the content checks both read.
struct TalkKeySpec {
    TalkBlock block;
    const char* key;
    TalkValue value;
    std::span<const Word> words;
    TakeTalkValue take; // null: "<SE>", whose line is read straight from the file
};

constexpr TalkKeySpec kTalkKeySpecs[] = {
    {TalkBlock::Stand,
     "uid",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage&, StandEntry* s) { s->uid = r.number; }},
    {TalkBlock::Stand, "act", TalkValue::Words, kStandActWords,
     [](const TalkRead& r, TalkPage& page, StandEntry* s) {
         if (r.code) {
             s->act = static_cast<StandAct>(*r.code);
         }
         // A leaving entry takes its character's pictures with it, so the uid line has
         // to come before the act line.
         if (s->act == StandAct::Leave) {
             MarkCharacterLeaving(page, s->uid);
         }
     }},
    {TalkBlock::Stand,
     "file",
     TalkValue::Text,
     {},
     [](const TalkRead& r, TalkPage&, StandEntry* s) { s->file = r.word; }},
    {TalkBlock::Stand,
     "turn",
     TalkValue::Text,
     {},
     [](const TalkRead& r, TalkPage&, StandEntry* s) {
         s->mirrored = IsWord(r.word.c_str(), kMirrorWord) ? 1 : 0;
     }},
    {TalkBlock::Stand,
     "pos_x",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage&, StandEntry* s) { s->xOffset = r.number; }},
    {TalkBlock::Stand,
     "pos_y",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage&, StandEntry* s) { s->yOffset = r.number; }},
    {TalkBlock::Stand,
     "pos",
     TalkValue::Text,
     {},
     [](const TalkRead& r, TalkPage&, StandEntry* s) {
         s->xOffset = IsWord(r.word.c_str(), kLeftWord) ? -240 : 240;
     }},
    {TalkBlock::Text, "baloon", TalkValue::Words, kBalloonWords,
     [](const TalkRead& r, TalkPage& page, StandEntry*) {
         if (r.code) {
             page.balloonKind = static_cast<BalloonKind>(*r.code);
         }
     }},
    {TalkBlock::Text,
     "pos_x",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.balloonX = r.number; }},
    {TalkBlock::Text,
     "pos",
     TalkValue::Text,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) {
         const bool left = IsWord(r.word.c_str(), kLeftWord);
         page.balloonX = left ? -320 : 320;
         page.mirrored = left ? 0 : 1;
     }},
    {TalkBlock::Text,
     "turn",
     TalkValue::Text,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) {
         page.mirrored = IsWord(r.word.c_str(), kMirrorWord) ? 1 : 0;
     }},
    {TalkBlock::Text,
     "text",
     TalkValue::Text,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) {
         std::string text = r.word;
         ReplaceNames(text);
         ReplaceDice(text);
         page.text = Cp932ToUtf16(text);
     }},
    {TalkBlock::Sound, "file", TalkValue::Text, {}, nullptr},
    {TalkBlock::Onomatopoeia,
     "uid",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.onomatopoeiaUid = r.number; }},
    {TalkBlock::Onomatopoeia, "state", TalkValue::Words, kOnomatopoeiaStateWords,
     [](const TalkRead& r, TalkPage& page, StandEntry*) {
         page.onomatopoeiaState = r.code.value_or(page.onomatopoeiaState);
     }},
    {TalkBlock::Onomatopoeia,
     "file",
     TalkValue::Text,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.onomatopoeiaFile = r.word; }},
    {TalkBlock::Onomatopoeia,
     "num",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.num = r.number; }},
    {TalkBlock::Onomatopoeia,
     "inter",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.inter = r.number; }},
    {TalkBlock::Onomatopoeia,
     "ctr_x",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.ctrX = r.number; }},
    {TalkBlock::Onomatopoeia,
     "ctr_y",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.ctrY = r.number; }},
    {TalkBlock::Onomatopoeia,
     "width",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.width = r.number; }},
    {TalkBlock::Onomatopoeia,
     "height",
     TalkValue::Number,
     {},
     [](const TalkRead& r, TalkPage& page, StandEntry*) { page.height = r.number; }},
};

// The table entry of the key a line starts with, or null.
const TalkKeySpec* FindTalkKeySpec(TalkBlock block, const char* line) {
    const std::string_view key = KeyOfLine(line);
    for (const TalkKeySpec& spec : kTalkKeySpecs) {
        if (spec.block == block && key == spec.key) {
            return &spec;
        }
    }
    return nullptr;
}

// Scans the value of a key line of the entry's key; false when there is no number or word.
bool ScanTalkValue(const TalkKeySpec& spec, const char* line, TalkRead* read) {
    const std::string format = std::string(spec.key) + "\t= ";
    if (spec.value == TalkValue::Number) {
        return ScanKeyNumber(line, spec.key, &read->number);
    }
    if (!ScanWord(line, (format + "%255s").c_str(), read->word)) {
        return false;
    }
    if (spec.value == TalkValue::Words) {
        read->code = FindWord(spec.words, read->word.c_str());
    }
    return true;
}

// One key line of a block; a line of no key of the block, or without a value, is skipped.
void ReadTalkKey(TalkBlock block, const char* line, TalkPage& page, StandEntry* stand = nullptr) {
    const TalkKeySpec* spec = FindTalkKeySpec(block, line);
    TalkRead read;
    if (spec != nullptr && spec->take != nullptr && ScanTalkValue(*spec, line, &read)) {
        spec->take(read, page, stand);
    }
}

// After "<STAND>": the block's keys, then the entry joins the page (or switches or leaves).
// The end of the file closes the block like its closing line.
bool ReadStandBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    StandEntry entry;
    bool more = false;
    while ((more = ReadLine(file, line)) && !LineIs(line, TalkBlockClosing(TalkBlock::Stand))) {
        ReadTalkKey(TalkBlock::Stand, line, page, &entry);
    }
    if (entry.act == StandAct::Switch) {
        SwitchStand(entry, page);
    } else if (entry.act != StandAct::Leave) {
        page.stands.push_back(entry);
    }
    return more;
}

void ResetBalloon(TalkPage& page) {
    page.balloonKind = BalloonKind::None;
    page.mirrored = 0;
    page.balloonX = 0;
}

// After "<TEXT>": every line up to "</TEXT>" is tried as a key line.
bool ReadTextBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    ResetBalloon(page);
    bool more = false;
    while ((more = ReadLine(file, line)) && !LineIs(line, TalkBlockClosing(TalkBlock::Text))) {
        ReadTalkKey(TalkBlock::Text, line, page);
    }
    return more;
}

// After "<SPEEKER>": the lines are skipped; the page gets no balloon and a blank picture
// entry, which shows nothing but is carried on like any other.
bool ReadSpeakerBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    ResetBalloon(page);
    bool more = false;
    while ((more = ReadLine(file, line)) && !LineIs(line, TalkBlockClosing(TalkBlock::Speaker))) {
    }
    page.stands.push_back(StandEntry{});
    return more;
}

bool ReadOnomatopoeiaBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    page.hasOnomatopoeia = 1;
    bool more = false;
    while ((more = ReadLine(file, line)) &&
           !LineIs(line, TalkBlockClosing(TalkBlock::Onomatopoeia))) {
        ReadTalkKey(TalkBlock::Onomatopoeia, line, page);
    }
    return more;
}

// "<SE>": its key line is read straight from the file. The trailing blank of the format
// skips the line end; a line that is not a file line leaves the page without a sound.
void ReadSoundKey(int file, TalkPage& page) {
    char word[kTalkLineSize] = {};
    if (FileRead_scanf(file, "file\t= %255s\n", word) == 1) {
        page.sound = word;
    } else {
        page.sound.clear();
    }
}

// Handles one line inside a page; false when the end of the file closed a block.
bool ReadPageLine(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    switch (TalkBlockOfLine(line)) {
    case TalkBlock::StandClear:
        for (StandEntry& stand : page.stands) {
            stand.act = StandAct::Leave;
        }
        return true;
    case TalkBlock::Stand:
        return ReadStandBlock(file, line, page);
    case TalkBlock::Text:
        return ReadTextBlock(file, line, page);
    case TalkBlock::Speaker:
        return ReadSpeakerBlock(file, line, page);
    case TalkBlock::Sound:
        ReadSoundKey(file, page);
        return true;
    case TalkBlock::Onomatopoeia:
        return ReadOnomatopoeiaBlock(file, line, page);
    case TalkBlock::None:
        return true;
    }
    return true;
}

const TalkBlockName* FindBlock(TalkBlock block) {
    for (const TalkBlockName& b : kTalkBlocks) {
        if (b.block == block) {
            return &b;
        }
    }
    return nullptr;
}

} // namespace

void ReadTalkPages(int file, TalkScript& pages) {
    char line[kTalkLineSize] = {};
    bool more = ReadLine(file, line);
    while (more && !LineIs(line, "</TALK>")) {
        if (LineIs(line, kTalkPageOpening)) {
            more = ReadTalkPage(file, line, pages);
        } else {
            more = ReadLine(file, line);
        }
    }
}

bool ReadTalkPage(int file, char (&line)[kTalkLineSize], TalkScript& pages) {
    TalkPage page;
    // Each page starts with the pictures still on screen after the previous one.
    if (!pages.empty()) {
        for (const StandEntry& stand : pages.back().stands) {
            if (stand.act != StandAct::Leave) {
                page.stands.push_back(stand);
                page.stands.back().act = StandAct::Keep;
            }
        }
    }
    bool more = ReadLine(file, line);
    while (more && !LineIs(line, kTalkPageClosing)) {
        more = ReadPageLine(file, line, page) && ReadLine(file, line);
    }
    // The end of the file closes the page like its closing line.
    pages.push_back(page);
    return more && ReadLine(file, line);
}

void SwitchStand(const StandEntry& entry, TalkPage& page) {
    auto old = std::find_if(page.stands.begin(), page.stands.end(), [&](const StandEntry& s) {
        return Character(s.uid) == Character(entry.uid);
    });
    if (old == page.stands.end()) {
        return;
    }
    // The new picture takes the old one's place and mirror under the other variant uid,
    // so the two can cross-fade: 10 switches to 11, 11 back to 10.
    StandEntry incoming = *old;
    incoming.act = StandAct::Appear;
    incoming.file = entry.file;
    incoming.uid = Character(old->uid) * 10 + (old->uid % 2 == 0 ? 1 : 0);
    old->act = StandAct::Leave;
    page.stands.push_back(incoming);
}

TalkBlock TalkBlockOfLine(const char* line) {
    for (const TalkBlockName& b : kTalkBlocks) {
        if (LineIs(line, b.open)) {
            return b.block;
        }
    }
    return TalkBlock::None;
}

const char* TalkBlockOpening(TalkBlock block) {
    const TalkBlockName* b = FindBlock(block);
    return b != nullptr ? b->open : "";
}

const char* TalkBlockClosing(TalkBlock block) {
    const TalkBlockName* b = FindBlock(block);
    return b != nullptr ? b->close : "";
}

std::vector<std::string> TalkKeysOf(TalkBlock block) {
    std::vector<std::string> keys;
    for (const TalkKeySpec& spec : kTalkKeySpecs) {
        if (spec.block == block) {
            keys.emplace_back(spec.key);
        }
    }
    return keys;
}

std::vector<std::string> TalkWordsOf(TalkBlock block, std::string_view key) {
    std::vector<std::string> words;
    for (const TalkKeySpec& spec : kTalkKeySpecs) {
        if (spec.block == block && spec.key == key) {
            for (const Word& w : spec.words) {
                words.emplace_back(w.utf8);
            }
        }
    }
    return words;
}

TalkKeyLine CheckTalkKeyLine(TalkBlock block, const char* line, int* wordCode) {
    const TalkKeySpec* spec = FindTalkKeySpec(block, line);
    if (spec == nullptr) {
        return TalkKeyLine::UnknownKey;
    }
    TalkRead read;
    if (!ScanTalkValue(*spec, line, &read) || (spec->value == TalkValue::Words && !read.code)) {
        return TalkKeyLine::BadValue;
    }
    if (wordCode != nullptr && read.code) {
        *wordCode = *read.code;
    }
    return TalkKeyLine::Read;
}

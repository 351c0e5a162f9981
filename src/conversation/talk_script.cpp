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
bool ScanInt(const char* line, const char* format, int32_t& value) {
    long long scanned = 0;
    if (std::sscanf(line, format, &scanned) != 1) {
        return false;
    }
    value = CheckedNumber(scanned);
    return true;
}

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

// One key line of a "<STAND>" block; the first format that matches wins.
void ReadStandKey(const char* line, StandEntry& entry, TalkPage& page) {
    std::string word;
    if (ScanInt(line, "uid\t= %lld\n", entry.uid)) {
        return;
    }
    if (ScanWord(line, "act\t= %255s\n", word)) {
        if (const std::optional<int> act = FindWord(kStandActWords, word.c_str())) {
            entry.act = static_cast<StandAct>(*act);
        }
        // A leaving entry takes its character's pictures with it, so the uid line has
        // to come before the act line.
        if (entry.act == StandAct::Leave) {
            MarkCharacterLeaving(page, entry.uid);
        }
        return;
    }
    if (ScanWord(line, "file\t= %255s\n", entry.file)) {
        return;
    }
    if (ScanWord(line, "turn\t= %255s\n", word)) {
        entry.mirrored = IsWord(word.c_str(), kMirrorWord) ? 1 : 0;
        return;
    }
    if (ScanInt(line, "pos_x\t= %lld\n", entry.xOffset) ||
        ScanInt(line, "pos_y\t= %lld\n", entry.yOffset)) {
        return;
    }
    if (ScanWord(line, "pos\t= %255s\n", word)) {
        entry.xOffset = IsWord(word.c_str(), kLeftWord) ? -240 : 240;
    }
}

// After "<STAND>": the block's keys, then the entry joins the page (or switches or leaves).
// The end of the file closes the block like its closing line.
bool ReadStandBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    StandEntry entry;
    bool more = false;
    while ((more = ReadLine(file, line)) && !LineIs(line, TalkBlockClosing(TalkBlock::Stand))) {
        ReadStandKey(line, entry, page);
    }
    if (entry.act == StandAct::Switch) {
        SwitchStand(entry, page);
    } else if (entry.act != StandAct::Leave) {
        page.stands.push_back(entry);
    }
    return more;
}

// One key line of a "<TEXT>" block; later lines override earlier ones.
void ReadTextKey(const char* line, TalkPage& page) {
    std::string word;
    if (ScanWord(line, "baloon\t= %255s\n", word)) {
        if (const std::optional<int> kind = FindWord(kBalloonWords, word.c_str())) {
            page.balloonKind = static_cast<BalloonKind>(*kind);
        }
    }
    ScanInt(line, "pos_x\t= %lld\n", page.balloonX);
    if (ScanWord(line, "pos\t= %255s\n", word)) {
        const bool left = IsWord(word.c_str(), kLeftWord);
        page.balloonX = left ? -320 : 320;
        page.mirrored = left ? 0 : 1;
    }
    if (ScanWord(line, "turn\t= %255s\n", word)) {
        page.mirrored = IsWord(word.c_str(), kMirrorWord) ? 1 : 0;
    }
    if (ScanWord(line, "text\t= %255s\n", word)) {
        ReplaceNames(word);
        ReplaceDice(word);
        page.text = Cp932ToUtf16(word);
    }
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
        ReadTextKey(line, page);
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

void ReadOnomatopoeiaKey(const char* line, TalkPage& page) {
    std::string word;
    ScanInt(line, "uid\t= %lld\n", page.onomatopoeiaUid);
    if (ScanWord(line, "state\t= %255s\n", word)) {
        page.onomatopoeiaState =
            FindWord(kOnomatopoeiaStateWords, word.c_str()).value_or(page.onomatopoeiaState);
    }
    ScanWord(line, "file\t= %255s", page.onomatopoeiaFile);
    ScanInt(line, "num\t= %lld\n", page.num);
    ScanInt(line, "inter\t= %lld\n", page.inter);
    ScanInt(line, "ctr_x\t= %lld\n", page.ctrX);
    ScanInt(line, "ctr_y\t= %lld\n", page.ctrY);
    ScanInt(line, "width\t= %lld\n", page.width);
    ScanInt(line, "height\t= %lld\n", page.height);
}

bool ReadOnomatopoeiaBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    page.hasOnomatopoeia = 1;
    bool more = false;
    while ((more = ReadLine(file, line)) &&
           !LineIs(line, TalkBlockClosing(TalkBlock::Onomatopoeia))) {
        ReadOnomatopoeiaKey(line, page);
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

// What a key's value must be for the reader to take it.
enum class TalkValue { Number, Text, Words };

struct TalkKeySpec {
    TalkBlock block;
    const char* key;
    TalkValue value;
    std::span<const Word> words;
};

constexpr TalkKeySpec kTalkKeySpecs[] = {
    {TalkBlock::Stand, "uid", TalkValue::Number, {}},
    {TalkBlock::Stand, "act", TalkValue::Words, kStandActWords},
    {TalkBlock::Stand, "file", TalkValue::Text, {}},
    {TalkBlock::Stand, "turn", TalkValue::Text, {}},
    {TalkBlock::Stand, "pos_x", TalkValue::Number, {}},
    {TalkBlock::Stand, "pos_y", TalkValue::Number, {}},
    {TalkBlock::Stand, "pos", TalkValue::Text, {}},
    {TalkBlock::Text, "baloon", TalkValue::Words, kBalloonWords},
    {TalkBlock::Text, "pos_x", TalkValue::Number, {}},
    {TalkBlock::Text, "pos", TalkValue::Text, {}},
    {TalkBlock::Text, "turn", TalkValue::Text, {}},
    {TalkBlock::Text, "text", TalkValue::Text, {}},
    {TalkBlock::Sound, "file", TalkValue::Text, {}},
    {TalkBlock::Onomatopoeia, "uid", TalkValue::Number, {}},
    {TalkBlock::Onomatopoeia, "state", TalkValue::Words, kOnomatopoeiaStateWords},
    {TalkBlock::Onomatopoeia, "file", TalkValue::Text, {}},
    {TalkBlock::Onomatopoeia, "num", TalkValue::Number, {}},
    {TalkBlock::Onomatopoeia, "inter", TalkValue::Number, {}},
    {TalkBlock::Onomatopoeia, "ctr_x", TalkValue::Number, {}},
    {TalkBlock::Onomatopoeia, "ctr_y", TalkValue::Number, {}},
    {TalkBlock::Onomatopoeia, "width", TalkValue::Number, {}},
    {TalkBlock::Onomatopoeia, "height", TalkValue::Number, {}},
};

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
    // The key is read from the first byte up to a blank or the equals sign.
    const size_t length = std::strcspn(line, " \t=");
    for (const TalkKeySpec& spec : kTalkKeySpecs) {
        if (spec.block != block || std::strlen(spec.key) != length ||
            std::strncmp(spec.key, line, length) != 0) {
            continue;
        }
        const std::string format = std::string(spec.key) + "\t= ";
        int32_t number = 0;
        std::string word;
        if (spec.value == TalkValue::Number) {
            return ScanInt(line, (format + "%lld").c_str(), number) ? TalkKeyLine::Read
                                                                    : TalkKeyLine::BadValue;
        }
        if (!ScanWord(line, (format + "%255s").c_str(), word)) {
            return TalkKeyLine::BadValue;
        }
        if (spec.value == TalkValue::Words) {
            const std::optional<int> code = FindWord(spec.words, word.c_str());
            if (!code) {
                return TalkKeyLine::BadValue;
            }
            if (wordCode != nullptr) {
                *wordCode = *code;
            }
        }
        return TalkKeyLine::Read;
    }
    return TalkKeyLine::UnknownKey;
}

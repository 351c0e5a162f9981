// The reader of conversation sections: "<SET>" pages of stand, text, speaker, sound and
// onomatopoeia blocks, with the standing pictures carried from page to page.
#include "conversation/talk_script.h"

#include "conversation/name_table.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The symbolic words of the section, in code page 932 as the scripts hold them.
struct TalkWords {
    std::string appear = Utf8ToCp932("登場");
    std::string leave = Utf8ToCp932("退場");
    std::string keep = Utf8ToCp932("据置");
    std::string switchPicture = Utf8ToCp932("切替");
    std::string existing = Utf8ToCp932("既存");
    std::string yes = Utf8ToCp932("あり");
    std::string left = Utf8ToCp932("左");
    std::string speech = Utf8ToCp932("発話");
    std::string shout = Utf8ToCp932("叫び");
    std::string thought = Utf8ToCp932("思案");
    std::string start = Utf8ToCp932("開始");
    std::string stop = Utf8ToCp932("終了");
};

const TalkWords& Words() {
    static const TalkWords words;
    return words;
}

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
    int scanned = 0;
    if (std::sscanf(line, format, &scanned) != 1) {
        return false;
    }
    value = scanned;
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
    const TalkWords& words = Words();
    std::string word;
    if (ScanInt(line, "uid\t= %d\n", entry.uid)) {
        return;
    }
    if (ScanWord(line, "act\t= %255s\n", word)) {
        if (word == words.appear) {
            entry.act = StandAct::Appear;
        } else if (word == words.leave) {
            entry.act = StandAct::Leave;
        } else if (word == words.keep) {
            entry.act = StandAct::Keep;
        } else if (word == words.switchPicture) {
            entry.act = StandAct::Switch;
        } else if (word == words.existing) {
            entry.act = StandAct::Existing;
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
        entry.mirrored = word == words.yes ? 1 : 0;
        return;
    }
    if (ScanInt(line, "pos_x\t= %d\n", entry.xOffset) ||
        ScanInt(line, "pos_y\t= %d\n", entry.yOffset)) {
        return;
    }
    if (ScanWord(line, "pos\t= %255s\n", word)) {
        entry.xOffset = word == words.left ? -240 : 240;
    }
}

// After "<STAND>": the block's keys, then the entry joins the page (or switches or leaves).
// The end of the file closes the block like its closing line.
bool ReadStandBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    StandEntry entry;
    bool more = false;
    while ((more = ReadLine(file, line)) && !LineIs(line, "</STAND>")) {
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
    const TalkWords& words = Words();
    std::string word;
    if (ScanWord(line, "baloon\t= %255s\n", word)) {
        if (word == words.speech) {
            page.balloonKind = BalloonKind::Speech;
        } else if (word == words.shout) {
            page.balloonKind = BalloonKind::Shout;
        } else if (word == words.thought) {
            page.balloonKind = BalloonKind::Thought;
        }
    }
    ScanInt(line, "pos_x\t= %d\n", page.balloonX);
    if (ScanWord(line, "pos\t= %255s\n", word)) {
        const bool left = word == words.left;
        page.balloonX = left ? -320 : 320;
        page.mirrored = left ? 0 : 1;
    }
    if (ScanWord(line, "turn\t= %255s\n", word)) {
        page.mirrored = word == words.yes ? 1 : 0;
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
    while ((more = ReadLine(file, line)) && !LineIs(line, "</TEXT>")) {
        ReadTextKey(line, page);
    }
    return more;
}

// After "<SPEEKER>": the lines are skipped; the page gets no balloon and a blank picture
// entry, which shows nothing but is carried on like any other.
bool ReadSpeakerBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    ResetBalloon(page);
    bool more = false;
    while ((more = ReadLine(file, line)) && !LineIs(line, "</SPEEKER>")) {
    }
    page.stands.push_back(StandEntry{});
    return more;
}

void ReadOnomatopoeiaKey(const char* line, TalkPage& page) {
    const TalkWords& words = Words();
    std::string word;
    ScanInt(line, "uid\t= %d\n", page.onomatopoeiaUid);
    if (ScanWord(line, "state\t= %255s\n", word)) {
        if (word == words.start) {
            page.onomatopoeiaState = 0;
        } else if (word == words.stop) {
            page.onomatopoeiaState = 1;
        }
    }
    ScanWord(line, "file\t= %255s", page.onomatopoeiaFile);
    ScanInt(line, "num\t= %d\n", page.num);
    ScanInt(line, "inter\t= %d\n", page.inter);
    ScanInt(line, "ctr_x\t= %d\n", page.ctrX);
    ScanInt(line, "ctr_y\t= %d\n", page.ctrY);
    ScanInt(line, "width\t= %d\n", page.width);
    ScanInt(line, "height\t= %d\n", page.height);
}

bool ReadOnomatopoeiaBlock(int file, char (&line)[kTalkLineSize], TalkPage& page) {
    page.hasOnomatopoeia = 1;
    bool more = false;
    while ((more = ReadLine(file, line)) && !LineIs(line, "</ONOMATO>")) {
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
    if (LineIs(line, "<#STAND_CLEAR>")) {
        for (StandEntry& stand : page.stands) {
            stand.act = StandAct::Leave;
        }
    } else if (LineIs(line, "<STAND>")) {
        return ReadStandBlock(file, line, page);
    } else if (LineIs(line, "<TEXT>")) {
        return ReadTextBlock(file, line, page);
    } else if (LineIs(line, "<SPEEKER>")) {
        return ReadSpeakerBlock(file, line, page);
    } else if (LineIs(line, "<SE>")) {
        ReadSoundKey(file, page);
    } else if (LineIs(line, "<ONOMATO>")) {
        return ReadOnomatopoeiaBlock(file, line, page);
    }
    return true;
}

} // namespace

void ReadTalkPages(int file, TalkScript& pages) {
    char line[kTalkLineSize] = {};
    bool more = ReadLine(file, line);
    while (more && !LineIs(line, "</TALK>")) {
        if (LineIs(line, "<SET>")) {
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
    while (more && !LineIs(line, "</SET>")) {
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

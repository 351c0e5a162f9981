// Conversation sections of act scripts: the pages between "<TALK>" and "</TALK>", each
// with its text, balloon, standing pictures, sound effect and onomatopoeia.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a standing picture does on the page that lists it.
enum class StandAct : int32_t {
    Keep = 0,     // stays as it is
    Appear = 1,   // fades in
    Leave = 2,    // fades out
    Switch = 3,   // replaced by the character's other picture (read only, never drawn)
    Existing = 4, // stays as it is
};

// The balloon the page's text is framed by.
enum class BalloonKind : int32_t {
    None = 0,
    Speech = 1,
    Shout = 2,
    Thought = 3,
};

// One standing picture of a page.
struct StandEntry {
    int32_t uid = 0;  // uid / 10 is the character, the last digit the picture variant
    std::string file; // picture under .\graphic\立ち絵\ (code page 932); empty: none
    StandAct act = StandAct::Keep;
    uint8_t mirrored = 0; // 1: drawn mirrored left to right
    int32_t xOffset = 0;  // pixels from the screen centre to the picture's centre line
    int32_t yOffset = 0;  // pixels added to the bottom-aligned position
};

// One step of a conversation.
struct TalkPage {
    std::u16string text;  // U+FF20 breaks the line
    uint8_t mirrored = 0; // 1: the balloon is drawn mirrored
    int32_t balloonX = 0; // balloon offset from the screen centre, pixels
    BalloonKind balloonKind = BalloonKind::None;
    std::vector<StandEntry> stands; // drawn in this order, later over earlier
    std::string sound;              // effect under .\sound\ played with the page; empty: none
    uint8_t hasOnomatopoeia = 0;    // 1: the page starts or stops an onomatopoeia
    int32_t onomatopoeiaUid = 0;
    int32_t onomatopoeiaState = 0; // 0 start, 1 stop
    std::string onomatopoeiaFile;
    int32_t num = 0; // onomatopoeia parameters, as the effect takes them
    int32_t inter = 0;
    int32_t ctrX = 0;
    int32_t ctrY = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A conversation: its pages in file order.
using TalkScript = std::vector<TalkPage>;

// Bytes of the line buffer the reader uses (a line holds at most 255 bytes).
inline constexpr int kTalkLineSize = 256;

// Reads the section from the line after "<TALK>" up to and including "</TALK>" (or the end
// of the file), appending one page per "<SET>" group. The next line read from file is
// the one after "</TALK>".
void ReadTalkPages(int file, TalkScript& pages);
// Reads the page whose "<SET>" line is in line and appends it to pages, with the pictures
// of the previous page carried over. Returns with the line after "</SET>" in line, or
// false when the file ended first.
bool ReadTalkPage(int file, char (&line)[kTalkLineSize], TalkScript& pages);
// Replaces the picture of entry's character on page with entry's file: the old picture
// leaves and the character's other variant appears in its place. Nothing happens when
// the character has no picture on the page.
void SwitchStand(const StandEntry& entry, TalkPage& page);

// The lines that open and close a page.
inline constexpr char kTalkPageOpening[] = "<SET>";
inline constexpr char kTalkPageClosing[] = "</SET>";

// The lines a page recognises besides its closing line: blocks of key lines, the single line
// "<#STAND_CLEAR>" and "<SE>", whose one key line follows it.
enum class TalkBlock { None, StandClear, Stand, Text, Speaker, Sound, Onomatopoeia };

// The page line the line is, or TalkBlock::None for any other line.
TalkBlock TalkBlockOfLine(const char* line);
// The opening line of a block and its closing line (empty for the single lines).
const char* TalkBlockOpening(TalkBlock block);
const char* TalkBlockClosing(TalkBlock block);

// What the reader makes of one key line inside a page block, for checking content.
enum class TalkKeyLine {
    Read,       // a key of the block with a value the reader takes
    UnknownKey, // no key of the block: the reader skips the line
    BadValue,   // a key of the block whose value is not a number or not one of its words
};

// Classifies a key line of a "<STAND>", "<TEXT>", "<ONOMATO>" or "<SE>" block the way the
// reader takes it; for a word key that is read, wordCode (when given) receives its code
// (a StandAct, a BalloonKind, 0 start or 1 end).
TalkKeyLine CheckTalkKeyLine(TalkBlock block, const char* line, int* wordCode = nullptr);

// The keys of a page block, and the words a key of it takes (UTF-8; empty for numbers,
// file names and texts), for suggesting what a mistyped line meant.
std::vector<std::string> TalkKeysOf(TalkBlock block);
std::vector<std::string> TalkWordsOf(TalkBlock block, std::string_view key);

// Captions of story positions, count texts and player colours.
#include "story/captions.h"

#include "conversation/name_table.h"
#include "platform/platform.h"
#include "story/scenario_table.h"

const PlayerColour PlayerColours[kPlayerCount] = {
    {231, 185, 130}, {210, 173, 217}, {232, 215, 146}, {195, 215, 147},
    {157, 168, 212}, {112, 141, 117}, {81, 82, 85},    {226, 227, 227},
};

namespace {

// CaptionText picks from this list by turn, so the order here is also the order of the turns.
constexpr const char* kPlayerPlaceholders[kPlayerCount] = {
    "&SENIOR_N", "&FRIVOLOUSLAD_F", "&GIRLFRIEND_N", "&PAL_N",
    "&SISTER_N", "&CRAB_F",         "&JUNIOR_N",     "&HERO_N",
};

// Chapters 2..15 are the rounds and their routes, told turn by turn.
constexpr int kFirstTurnChapter = 2;
constexpr int kLastTurnChapter = 15;

} // namespace

const char* PlayerPlaceholder(int i) {
    return i >= 0 && i < kPlayerCount ? kPlayerPlaceholders[i] : "";
}

// Names are put in last, over the whole text, so placeholders in the caption word are replaced as
// well. Chapter 2, turn 7 gets "&HERO_N" appended before that; chapter 16 keeps its word alone.
std::string CaptionText(int chapter, int turn) {
    std::string text = ChapterCaptionWord(chapter);
    if (text.empty()) {
        return text;
    }
    if (chapter >= kFirstTurnChapter && chapter <= kLastTurnChapter && turn >= 0 &&
        turn < kPlayerCount) {
        text += Utf8ToCp932("　");
        text += kPlayerPlaceholders[turn];
    }
    ReplaceNames(text);
    return text;
}

std::string CountText(int value) {
    static constexpr const char* kDigits[] = {"０", "１", "２", "３", "４",
                                              "５", "６", "７", "８", "９"};
    if (value >= 0 && value <= 9) {
        return Utf8ToCp932(std::string("　") + kDigits[value]);
    }
    // Widened so that the most negative value has a magnitude too.
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    std::string digits;
    do {
        // The lowest digit comes off first, so each goes in front: 12 yields ２, then １. Whole
        // strings are inserted because a full-width digit takes several UTF-8 bytes.
        digits.insert(0, kDigits[magnitude % 10]);
        magnitude /= 10;
    } while (magnitude > 0);
    return Utf8ToCp932((value < 0 ? "－" : "") + digits);
}

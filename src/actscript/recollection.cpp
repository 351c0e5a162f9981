// The recollection labels. Each label is a scene-kind word, a full-width colon and the
// names of the two characters of the scene as the shipped name file spells them (the
// hero is written "主人公"). They are fixed texts: renaming a character in the name file
// does not change them.
#include "actscript/recollection.h"

#include "core/words.h"

#include <iterator>

namespace {

constexpr const char* kKindWords[] = {"放課後", "雨宿り", "夜更け", "約束"};

// In label order; the eleventh label unlocks slot 12, and no label unlocks slot 11.
constexpr Word kLabels[] = {
    {"放課後：颯斗志乃", 1},    // &FRIVOLOUSLAD_F, &SENIOR_N
    {"放課後：巌志乃", 2},      // &CRAB_F, &SENIOR_N
    {"放課後：主人公志乃", 3},  // &HERO_N, &SENIOR_N
    {"放課後：主人公千鳥", 4},  // &HERO_N, &SISTER_N
    {"放課後：主人公朔也", 5},  // &HERO_N, &JUNIOR_N
    {"放課後：主人公小夜", 6},  // &HERO_N, &GIRLFRIEND_N
    {"雨宿り：巌小夜", 7},      // &CRAB_F, &GIRLFRIEND_N
    {"雨宿り：颯斗千鳥", 8},    // &FRIVOLOUSLAD_F, &SISTER_N
    {"夜更け：岳朔也", 9},      // &PAL_N, &JUNIOR_N
    {"夜更け：巌千鳥", 10},     // &CRAB_F, &SISTER_N
    {"夜更け：主人公朔也", 12}, // &HERO_N, &JUNIOR_N
    {"夜更け：巌朔也", 13},     // &CRAB_F, &JUNIOR_N
    {"約束：颯斗千鳥", 14},     // &FRIVOLOUSLAD_F, &SISTER_N
    {"約束：岳朔也", 15},       // &PAL_N, &JUNIOR_N
    {"約束：颯斗朔也", 16},     // &FRIVOLOUSLAD_F, &JUNIOR_N
};

} // namespace

const char* RecollectionKindWord(int kind) {
    if (kind < 1 || kind > static_cast<int>(std::size(kKindWords))) {
        return "";
    }
    return kKindWords[kind - 1];
}

std::optional<int> RecollectionSlotOfLabel(const char* label) {
    static const WordList labels(kLabels);
    return labels.Find(label);
}

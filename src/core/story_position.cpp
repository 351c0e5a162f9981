// The round of each chapter.
#include "core/story_position.h"

#include <array>

namespace {

// The prologue, interludes and epilogues are in no round.
constexpr std::array<int, kChapterCount> kRoundOfChapter = {
    0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 6, 7, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace

int RoundOf(int chapter) {
    if (chapter < 0 || chapter >= kChapterCount) {
        return 0;
    }
    return kRoundOfChapter[chapter];
}

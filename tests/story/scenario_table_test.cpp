// The scenario table: which positions hold acts, their maps and lighting in code page
// 932, the rounds and the caption words of the chapters.
#include "story/scenario_table.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// The table is built once, before the first test of the suite, and the tests share it. They only
// read it, so they can run alone or in any order; a test that replaced the table would have to put
// it back.
class StoryScenarioTable : public testing::Test {
  protected:
    static void SetUpTestSuite() { BuildScenarioTable(); }
};

TEST_F(StoryScenarioTable, EntriesKeepTheirMapScriptAndLightingInCodePage932) {
    struct Case {
        int chapter, turn, act;
        const char* script;
        const char* map;
        int lighting;
    };
    const Case cases[] = {
        {1, 0, 0, "PRLG_ACT01.txt", "研究室（８人椅子）.txt", 1},
        {1, 0, 3, "PRLG_ACT04.txt", "研究室（８人椅子）.txt", 2},
        {1, 0, 9, "PRLG_ACT09_2.txt", "研究室（８人椅子大惨事）.txt", 0},
        {1, 0, 12, "PRLG_ACT12.txt", "研究室（９人椅子）.txt", 0},
        {2, 0, 0, "CMN_R1_TURN01.txt", "研究室（８人椅子）.txt", 0},
        {3, 1, 5, "CMN_R2_TURN02_ANOTHER.txt", "学生部屋.txt", 0},
        {7, 0, 0, "RUT_A3_R6_TURN01.txt", "研究室（ボードを前に）.txt", 0},
        {7, 2, 0, "RUT_A3_R6_TURN03.txt", "研究室（ボードを前に／席替え）.txt", 0},
        {7, 7, 2, "RUT_A3_R6_TURN08_2[8]_ACT2.txt", "学生部屋.txt", 0},
        {14, 1, 2, "RUT_I1_R7_TURN02_ACT3.txt", "教授部屋.txt", 0},
        {15, 5, 12, "RUT_J1_R6_TURN06_ANOTHER_ACT3.txt", "研究室（ボードを前に）.txt", 0},
        {23, 0, 0, "EPLG_H.txt", "大学構内ED.txt", 1},
        {25, 0, 0, "EPLG_J.txt", "大学構内ED.txt", 0},
    };
    for (const Case& c : cases) {
        const ScenarioEntry& entry = ScenarioAt(c.chapter, c.turn, c.act);
        // The script names are ASCII and compare as stored, while the map name has to become UTF-8
        // before it can match the literals above.
        EXPECT_EQ(entry.scriptFile, c.script) << c.script;
        EXPECT_EQ(Cp932ToUtf8(entry.mapFile), c.map) << c.script;
        EXPECT_EQ(entry.lighting, c.lighting) << c.script;
    }
    // Stored as code page 932: the map names are not UTF-8 bytes.
    EXPECT_EQ(ScenarioAt(25, 0, 0).mapFile, "\x91\xe5\x8a\x77\x8d\x5c\x93\xe0"
                                            "ED.txt");
}

TEST_F(StoryScenarioTable, TurnsOfEachChapterAndGapsBetweenActs) {
    // The turns that have a first act, by chapter.
    const int turnsWithActs[kChapterCount] = {0, 1, 8, 8, 8, 8, 8, 8, 8, 6, 6, 8, 8, 7,
                                              7, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    // Equality checks both directions, so a missing first act and an extra one both fail. Chapter
    // 9 has the count 6: turns 0 to 5 must have an act 0 and turn 6 must not.
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        for (int turn = 0; turn < kTurnCount; ++turn) {
            EXPECT_EQ(ActExists(chapter, turn, 0), turn < turnsWithActs[chapter])
                << chapter << "." << turn;
        }
    }
    // Act numbers may skip: this turn has an act 5 but no act 4, so a missing number does not
    // prove that the turn has no later act.
    EXPECT_FALSE(ActExists(3, 1, 4));
    EXPECT_TRUE(ActExists(3, 1, 5));
    EXPECT_FALSE(ActExists(16, 0, 1));
    EXPECT_TRUE(ActExists(1, 0, 12));
    EXPECT_FALSE(ActExists(1, 0, 13));
}

TEST_F(StoryScenarioTable, PositionsOutsideTheTableHoldNoAct) {
    // Each row breaks one bound, with -1 or with a number past the end. The last chapter is so
    // large that multiplying it by the number of turns overflows an int, so the range has to be
    // checked before any index is computed.
    const int outside[][3] = {{-1, 0, 0}, {27, 0, 0}, {2, -1, 0},     {2, 8, 0},
                              {2, 0, -1}, {2, 0, 20}, {1 << 30, 0, 0}};
    for (const auto& position : outside) {
        EXPECT_FALSE(ActExists(position[0], position[1], position[2]));
        EXPECT_TRUE(ScenarioAt(position[0], position[1], position[2]).mapFile.empty());
    }
}

TEST_F(StoryScenarioTable, RoundsAndCaptionWordsOfTheChapters) {
    struct Case {
        int chapter;
        int round;
        const char* word;
    };
    // Chapter order is not round order: chapters 8 and 9 share round 7, while 10 is round 6 and 11
    // is round 5. Round 0 covers the chapters outside the rounds and the numbers outside the
    // table.
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "プロローグ"},
        {2, 1, "１巡目"},
        {4, 3, "３巡目"},
        {5, 4, "４巡目"},
        {8, 7, "７巡目"},
        {9, 7, "７巡目"},
        {10, 6, "６巡目"},
        {11, 5, "５巡目"},
        {13, 7, "７巡目"},
        {15, 6, "６巡目"},
        {16, 0, "インタールード"},
        {19, 0, "インタールード"},
        {20, 0, "エピローグ"},
        {25, 0, "エピローグ"},
        {26, 0, ""},
        {-3, 0, ""},
        {99, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundOf(c.chapter), c.round) << c.chapter;
        EXPECT_EQ(Cp932ToUtf8(ChapterCaptionWord(c.chapter)), c.word) << c.chapter;
    }
}

} // namespace

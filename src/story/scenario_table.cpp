// The scenario table and the built-in story it holds unless the content folder gives its
// own. Built-in names are written here in UTF-8 and converted to code page 932 when the
// table is built, since every path the game opens is code page 932.
#include "story/scenario_table.h"

#include <array>
#include <vector>

#include "platform/platform.h"

namespace {

// One act of a chapter; map and lighting fall back to the chapter's usual ones.
struct ActLine {
    // Together with the act number and the chapter this gives the act's place in the table. Turns
    // count from 0, so the scripts named TURN01 stand at turn 0.
    int turn;
    // Act numbers may skip values, and the gaps matter: NextStoryCursor goes on to act + 1 only if
    // ActExists finds it. Chapter 3, turn 1 has acts 0 to 3 and 5, so after act 3 the default rule
    // finds no act 4 and moves to turn 2. Act 5 is left to the viewpoint rows in story_flow.cpp.
    // Renumbering it to 4 would make it play in the ordinary run too.
    int act;
    // Must not be empty, because an empty script name is how the finished table marks a position
    // without an act.
    const char* script;
    const char* map = nullptr; // nullptr: the chapter's usual map
    // The mark is -1 because 0 is a real lighting. The lines are filled by position, so an act
    // that changes only the lighting has to write nullptr for the map first, as act 0 of chapter 1
    // does.
    int lighting = -1;         // -1: the chapter's usual lighting
};

// The acts of one chapter with the map and lighting they share. The fallbacks are resolved in
// BuiltInScenarioActs, so neither nullptr nor -1 gets from here into the table.
struct ChapterLines {
    int chapter;
    const char* usualMap;
    int usualLighting;
    std::vector<ActLine> acts;
};

// Maps that several chapters use.
constexpr const char* kLab8 = "研究室（８人椅子）.txt";
constexpr const char* kLab9 = "研究室（９人椅子）.txt";
// The usual map of chapters 2 to 6 and 10 to 19. Changing the name moves every act there that
// names no map of its own, along with the acts of chapter 7 that ask for it.
constexpr const char* kBoard = "研究室（ボードを前に）.txt";
// The usual map of chapters 7 to 9. In chapter 7 the acts of turns 0 and 1 each name another map,
// so this one appears there from turn 2 on.
constexpr const char* kBoardSwap = "研究室（ボードを前に／席替え）.txt";
constexpr const char* kStudents = "学生部屋.txt";
constexpr const char* kProfessor = "教授部屋.txt";
constexpr const char* kCampusEnd = "大学構内ED.txt";

// The built-in story as written, in UTF-8. The list is built on the first call and then shared by
// reference until the program ends. Acts and chapters stand in ascending order, which
// BuiltInScenarioActs passes on without sorting, so a new line has to go in at its place.
const std::vector<ChapterLines>& StoryLines() {
    static const std::vector<ChapterLines> lines = {
        {1,
         kLab8,
         2,
         {{0, 0, "PRLG_ACT01.txt", nullptr, 1},
          {0, 1, "PRLG_ACT02.txt", "食堂.txt", 1},
          {0, 2, "PRLG_ACT03.txt", nullptr, 1},
          {0, 3, "PRLG_ACT04.txt"},
          {0, 4, "PRLG_ACT05.txt", "大学構内.txt"},
          {0, 5, "PRLG_ACT06.txt"},
          {0, 6, "PRLG_ACT07.txt", "校舎内廊下.txt"},
          {0, 7, "PRLG_ACT08.txt"},
          {0, 8, "PRLG_ACT09.txt"},
          {0, 9, "PRLG_ACT09_2.txt", "研究室（８人椅子大惨事）.txt", 0},
          {0, 10, "PRLG_ACT10.txt", kLab9, 0},
          {0, 11, "PRLG_ACT11.txt", kLab9, 0},
          {0, 12, "PRLG_ACT12.txt", kLab9, 0}}},
        {2,
         kBoard,
         0,
         {{0, 0, "CMN_R1_TURN01.txt", kLab8},
          {1, 0, "CMN_R1_TURN02.txt"},
          {2, 0, "CMN_R1_TURN03.txt"},
          {3, 0, "CMN_R1_TURN04.txt"},
          {4, 0, "CMN_R1_TURN05.txt"},
          {5, 0, "CMN_R1_TURN06.txt"},
          {6, 0, "CMN_R1_TURN07.txt"},
          {7, 0, "CMN_R1_TURN08.txt"}}},
        {3,
         kBoard,
         0,
         {{0, 0, "CMN_R2_TURN01.txt"},
          {1, 0, "CMN_R2_TURN02.txt"},
          {1, 1, "CMN_R2_TURN02_ACT2.txt", kProfessor},
          {1, 2, "CMN_R2_TURN02_ACT3.txt", kProfessor},
          {1, 3, "CMN_R2_TURN02_ACT4.txt"},
          {1, 5, "CMN_R2_TURN02_ANOTHER.txt", kStudents},
          {2, 0, "CMN_R2_TURN03.txt"},
          {3, 0, "CMN_R2_TURN04.txt"},
          {4, 0, "CMN_R2_TURN05.txt"},
          {5, 0, "CMN_R2_TURN06.txt"},
          {6, 0, "CMN_R2_TURN07.txt"},
          {7, 0, "CMN_R2_TURN08.txt"}}},
        {4,
         kBoard,
         0,
         {{0, 0, "CMN_R3_TURN01.txt"},
          {1, 0, "CMN_R3_TURN02.txt"},
          {2, 0, "CMN_R3_TURN03.txt"},
          {3, 0, "CMN_R3_TURN04.txt"},
          {4, 0, "CMN_R3_TURN05.txt"},
          {5, 0, "CMN_R3_TURN06.txt"},
          {6, 0, "CMN_R3_TURN07.txt"},
          {7, 0, "CMN_R3_TURN08.txt"}}},
        {5,
         kBoard,
         0,
         {{0, 0, "RUT_A1_R4_TURN01.txt"},
          {1, 0, "RUT_A1_R4_TURN02.txt"},
          {2, 0, "RUT_A1_R4_TURN03.txt"},
          {2, 1, "RUT_A1_R4_TURN03_ACT2.txt"},
          {2, 2, "RUT_A1_R4_TURN03_ACT3.txt"},
          {3, 0, "RUT_A1_R4_TURN04.txt"},
          {4, 0, "RUT_A1_R4_TURN05.txt"},
          {5, 0, "RUT_A1_R4_TURN06.txt"},
          {6, 0, "RUT_A1_R4_TURN07.txt"},
          {6, 1, "RUT_A1_R4_TURN07_ACT2.txt", kStudents},
          {6, 2, "RUT_A1_R4_TURN07_ACT3.txt"},
          {7, 0, "RUT_A1_R4_TURN08_AB.txt"},
          {7, 2, "RUT_A1_R4_TURN08_CD.txt"}}},
        {6,
         kBoard,
         0,
         {{0, 0, "RUT_A2_R5_TURN01.txt"},
          {1, 0, "RUT_A2_R5_TURN02.txt"},
          {2, 0, "RUT_A2_R5_TURN03.txt"},
          {3, 0, "RUT_A2_R5_TURN04.txt"},
          {4, 0, "RUT_A2_R5_TURN05.txt"},
          {5, 0, "RUT_A2_R5_TURN06.txt"},
          {5, 1, "RUT_A2_R5_TURN06_ACT2.txt"},
          {5, 5, "RUT_A2_R5_TURN06_ANOTHER.txt", kStudents},
          {6, 0, "RUT_A2_R5_TURN07.txt"},
          {7, 0, "RUT_A2_R5_TURN08.txt"}}},
        {7,
         kBoardSwap,
         0,
         {{0, 0, "RUT_A3_R6_TURN01.txt", kBoard},
          {1, 0, "RUT_A3_R6_TURN02.txt", kBoard},
          {1, 1, "RUT_A3_R6_TURN02_ACT2.txt", kStudents},
          {1, 2, "RUT_A3_R6_TURN02_ACT3.txt", kBoard},
          {1, 3, "RUT_A3_R6_TURN02_ACT4.txt", kBoard},
          {1, 4, "RUT_A3_R6_TURN02_ACT5.txt", kBoard},
          {1, 5, "RUT_A3_R6_TURN02_ACT6.txt", kStudents},
          {1, 6, "RUT_A3_R6_TURN02_ACT7.txt", kBoard},
          {1, 10, "RUT_A3_R6_TURN02_ANOTHER.txt", kStudents},
          {2, 0, "RUT_A3_R6_TURN03.txt"},
          {3, 0, "RUT_A3_R6_TURN04.txt"},
          {4, 0, "RUT_A3_R6_TURN05.txt"},
          {5, 0, "RUT_A3_R6_TURN06.txt"},
          {6, 0, "RUT_A3_R6_TURN07.txt"},
          {6, 1, "RUT_A3_R6_TURN07_ACT2.txt"},
          {6, 2, "RUT_A3_R6_TURN07_ACT3.txt"},
          {6, 5, "RUT_A3_R6_TURN07_ANOTHER.txt", kStudents},
          {7, 0, "RUT_A3_R6_TURN08.txt"},
          {7, 2, "RUT_A3_R6_TURN08_2[8]_ACT2.txt", kStudents},
          {7, 3, "RUT_A3_R6_TURN08_2[8]_ACT3.txt"}}},
        {8,
         kBoardSwap,
         0,
         {{0, 0, "RUT_A4_R7_TURN01.txt"},
          {0, 1, "RUT_A4_R7_TURN01_ACT2.txt"},
          {0, 2, "RUT_A4_R7_TURN01_ACT3.txt"},
          {0, 3, "RUT_A4_R7_TURN01_ACT4.txt"},
          {0, 5, "RUT_A4_R7_TURN01_ANOTHER.txt", kStudents},
          {1, 0, "RUT_A4_R7_TURN02.txt"},
          {2, 0, "RUT_A4_R7_TURN03.txt"},
          {3, 0, "RUT_A4_R7_TURN04.txt"},
          {4, 0, "RUT_A4_R7_TURN05.txt"},
          {5, 0, "RUT_A4_R7_TURN06.txt"},
          {5, 1, "RUT_A4_R7_TURN06_ACT2.txt"},
          {6, 0, "RUT_A4_R7_TURN07.txt"},
          {7, 0, "RUT_A4_R7_TURN08.txt"}}},
        {9,
         kBoardSwap,
         0,
         {{0, 0, "RUT_B1_R7_TURN01.txt"},
          {0, 1, "RUT_B1_R7_TURN01_ACT2.txt"},
          {1, 0, "RUT_B1_R7_TURN02.txt"},
          {2, 0, "RUT_B1_R7_TURN03.txt"},
          {3, 0, "RUT_B1_R7_TURN04.txt"},
          {4, 0, "RUT_B1_R7_TURN05.txt"},
          {4, 1, "RUT_B1_R7_TURN05_ACT2.txt", kStudents},
          {5, 0, "RUT_B1_R7_TURN06.txt"}}},
        {10,
         kBoard,
         0,
         {{0, 0, "RUT_C1_R6_TURN01.txt"},
          {1, 0, "RUT_C1_R6_TURN02.txt"},
          {2, 0, "RUT_C1_R6_TURN03.txt"},
          {3, 0, "RUT_C1_R6_TURN04.txt"},
          {4, 0, "RUT_C1_R6_TURN05.txt"},
          {5, 0, "RUT_C1_R6_TURN06.txt"},
          {5, 1, "RUT_C1_R6_TURN06_ACT2.txt"},
          {5, 2, "RUT_C1_R6_TURN06_ACT3.txt"},
          {5, 3, "RUT_C1_R6_TURN06_ACT4.txt", kStudents},
          {5, 4, "RUT_C1_R6_TURN06_ACT5.txt"},
          {5, 10, "RUT_C1_R6_TURN06_ANOTHER.txt", kStudents},
          {5, 11, "RUT_C1_R6_TURN06_ANOTHER_ACT2.txt", kStudents}}},
        {11,
         kBoard,
         0,
         {{0, 0, "RUT_H1_R5_TURN01.txt"},
          {1, 0, "RUT_H1_R5_TURN02.txt"},
          {2, 0, "RUT_H1_R5_TURN03.txt"},
          {3, 0, "RUT_H1_R5_TURN04.txt"},
          {4, 0, "RUT_H1_R5_TURN05.txt"},
          {5, 0, "RUT_H1_R5_TURN06.txt"},
          {6, 0, "RUT_H1_R5_TURN07.txt"},
          {6, 1, "RUT_H1_R5_TURN07_ACT2.txt"},
          {7, 0, "RUT_H1_R5_TURN08.txt"},
          {7, 2, "RUT_H1_R5_TURN08_2[01]_ACT2.txt", kStudents},
          {7, 3, "RUT_H1_R5_TURN08_2[01]_ACT3.txt"},
          {7, 5, "RUT_H1_R5_TURN08_2[2]_ACT2.txt", kStudents},
          {7, 6, "RUT_H1_R5_TURN08_2[2]_ACT3.txt"}}},
        {12,
         kBoard,
         0,
         {{0, 0, "RUT_H2_R6_TURN01.txt"},
          {1, 0, "RUT_H2_R6_TURN02.txt"},
          {1, 1, "RUT_H2_R6_TURN02_ACT2.txt"},
          {1, 2, "RUT_H2_R6_TURN02_ACT3.txt"},
          {1, 3, "RUT_H2_R6_TURN02_ACT4.txt", kStudents},
          {1, 4, "RUT_H2_R6_TURN02_ACT5.txt"},
          {1, 10, "RUT_H2_R6_TURN02_ANOTHER.txt", kStudents},
          {2, 0, "RUT_H2_R6_TURN03.txt"},
          {3, 0, "RUT_H2_R6_TURN04.txt"},
          {4, 0, "RUT_H2_R6_TURN05.txt"},
          {5, 0, "RUT_H2_R6_TURN06.txt"},
          {6, 0, "RUT_H2_R6_TURN07.txt"},
          {7, 0, "RUT_H2_R6_TURN08.txt"},
          {7, 2, "RUT_H2_R6_TURN08_2[9]_ACT2.txt", kStudents},
          {7, 3, "RUT_H2_R6_TURN08_2[9]_ACT3.txt"}}},
        {13,
         kBoard,
         0,
         {{0, 0, "RUT_H3_R7_TURN01.txt"},
          {1, 0, "RUT_H3_R7_TURN02.txt"},
          {2, 0, "RUT_H3_R7_TURN03.txt"},
          {3, 0, "RUT_H3_R7_TURN04.txt"},
          {3, 1, "RUT_H3_R7_TURN04_ACT2.txt"},
          {3, 2, "RUT_H3_R7_TURN04_ACT3.txt"},
          {3, 3, "RUT_H3_R7_TURN04_ACT4.txt"},
          {3, 5, "RUT_H3_R7_TURN04_ANOTHER.txt", kStudents},
          {4, 0, "RUT_H3_R7_TURN05.txt"},
          {5, 0, "RUT_H3_R7_TURN06.txt"},
          {6, 0, "RUT_H3_R7_TURN07.txt"},
          {6, 1, "RUT_H3_R7_TURN07_ACT2.txt"},
          {6, 5, "RUT_H3_R7_TURN07_ANOTHER.txt", kStudents}}},
        {14,
         kBoard,
         0,
         {{0, 0, "RUT_I1_R7_TURN01.txt"},
          {1, 0, "RUT_I1_R7_TURN02.txt"},
          {1, 1, "RUT_I1_R7_TURN02_ACT2.txt"},
          {1, 2, "RUT_I1_R7_TURN02_ACT3.txt", kProfessor},
          {1, 3, "RUT_I1_R7_TURN02_ACT4.txt"},
          {1, 4, "RUT_I1_R7_TURN02_ACT5.txt", kStudents},
          {1, 5, "RUT_I1_R7_TURN02_ACT6.txt"},
          {1, 10, "RUT_I1_R7_TURN02_ANOTHER.txt", kStudents},
          {2, 0, "RUT_I1_R7_TURN03.txt"},
          {3, 0, "RUT_I1_R7_TURN04.txt"},
          {4, 0, "RUT_I1_R7_TURN05.txt"},
          {5, 0, "RUT_I1_R7_TURN06.txt"},
          {6, 0, "RUT_I1_R7_TURN07.txt"}}},
        {15,
         kBoard,
         0,
         {{0, 0, "RUT_J1_R6_TURN01.txt"},
          {1, 0, "RUT_J1_R6_TURN02.txt"},
          {2, 0, "RUT_J1_R6_TURN03.txt"},
          {3, 0, "RUT_J1_R6_TURN04.txt"},
          {4, 0, "RUT_J1_R6_TURN05.txt"},
          {5, 0, "RUT_J1_R6_TURN06.txt"},
          {5, 1, "RUT_J1_R6_TURN06_ACT2.txt"},
          {5, 2, "RUT_J1_R6_TURN06_ACT3.txt"},
          {5, 3, "RUT_J1_R6_TURN06_ACT4.txt"},
          {5, 10, "RUT_J1_R6_TURN06_ANOTHER.txt", kStudents},
          {5, 11, "RUT_J1_R6_TURN06_ANOTHER_ACT2.txt", kStudents},
          {5, 12, "RUT_J1_R6_TURN06_ANOTHER_ACT3.txt"}}},
        {16, kBoard, 0, {{0, 0, "INTER_A.txt"}}},
        {17, kBoard, 0, {{0, 0, "INTER_B.txt"}}},
        {18, kBoard, 0, {{0, 0, "INTER_C.txt"}}},
        {19, kBoard, 0, {{0, 0, "INTER_D.txt"}}},
        {20, kCampusEnd, 2, {{0, 0, "EPLG_A.txt"}}},
        {21, kCampusEnd, 2, {{0, 0, "EPLG_B.txt"}}},
        {22, kCampusEnd, 2, {{0, 0, "EPLG_C.txt"}}},
        {23, kCampusEnd, 1, {{0, 0, "EPLG_H.txt"}}},
        {24, kCampusEnd, 2, {{0, 0, "EPLG_I.txt"}}},
        {25, kCampusEnd, 0, {{0, 0, "EPLG_J.txt"}}},
    };
    return lines;
}

// One flat array with a slot for every chapter, turn and act, used or not. Slots without an act
// keep an empty script name. Until SetScenarioTable has run, every slot is like that and ActExists
// is false everywhere.
std::array<ScenarioEntry, kChapterCount * kTurnCount * kActCount> table;
std::array<std::string, kChapterCount> captionWords;
// Returned by reference for positions outside the table, so it has to outlive the call; a local
// entry would leave the caller with a dangling reference.
const ScenarioEntry kNoEntry;
const std::string kNoWord;

// Has to be asked before EntryNumber, which checks nothing. The bounds are the same as those of
// IsStoryPosition in story_flow.cpp.
bool InTable(int chapter, int turn, int act) {
    return chapter >= 0 && chapter < kChapterCount && turn >= 0 && turn < kTurnCount && act >= 0 &&
           act < kActCount;
}

// Numbers the positions so that acts run fastest, then turns, then chapters. With 8 turns and 20
// acts, chapter 3, turn 1, act 5 is (3 * 8 + 1) * 20 + 5 = 505. A number too large for its part
// slides into a neighbour: chapter 2, turn 8, act 0 would give 480, the slot of chapter 3, turn 0,
// act 0.
size_t EntryNumber(int chapter, int turn, int act) {
    return static_cast<size_t>((chapter * kTurnCount + turn) * kActCount + act);
}

// The caption word of every chapter, in UTF-8.
const char* CaptionWordUtf8(int chapter) {
    // Indexed by round number, with an empty word at 0 so that round 1 is at index 1. The index
    // isn't checked, so RoundOf must give 0 to 7 for every chapter that reaches the lookup.
    static constexpr const char* kRoundWords[] = {"",       "１巡目", "２巡目", "３巡目",
                                                  "４巡目", "５巡目", "６巡目", "７巡目"};
    if (chapter == kChapterPrologue) {
        return "プロローグ";
    }
    // These fourteen chapters include the branches of the story and share seven words, so the word
    // comes from the round and not from the chapter number.
    if (chapter >= 2 && chapter <= 15) {
        return kRoundWords[RoundOf(chapter)];
    }
    // The upper bound is the first epilogue, so the interludes and epilogues meet without a gap or
    // an overlap.
    if (chapter >= kChapterInterludeA && chapter < kChapterEpilogueA) {
        return "インタールード";
    }
    // The last epilogue is also written as kChapterEpilogueLast in story_flow.cpp, where
    // AdvanceStory ends the play-through; the two must change together.
    if (chapter >= kChapterEpilogueA && chapter <= 25) {
        return "エピローグ";
    }
    return "";
}

} // namespace

// Flattens the chapters into one list in which each act carries its own map, script, lighting and
// caption word, ready for SetScenarioTable. It leaves the table itself untouched, so it can be
// called at any time to get the built-in acts.
std::vector<ScenarioAct> BuiltInScenarioActs() {
    std::vector<ScenarioAct> acts;
    for (const ChapterLines& chapter : StoryLines()) {
        // Converted once per chapter and then copied into each of its acts.
        const std::string captionWord = Utf8ToCp932(CaptionWordUtf8(chapter.chapter));
        for (const ActLine& line : chapter.acts) {
            // The reference holds only until the next emplace_back, which may move the list's
            // storage, so the act is filled completely within this pass.
            ScenarioAct& act = acts.emplace_back();
            act.chapter = chapter.chapter;
            act.turn = line.turn;
            act.act = line.act;
            // The fallback is chosen before the conversion, while a missing map can still be told
            // apart by its null pointer.
            act.entry.mapFile = Utf8ToCp932(line.map != nullptr ? line.map : chapter.usualMap);
            act.entry.scriptFile = Utf8ToCp932(line.script);
            // The test is >= 0 so that an explicit 0 counts. In chapter 1, whose usual lighting is
            // 2, act 9 asks for 0 and gets it, while act 3 gives none and gets 2.
            act.entry.lighting = line.lighting >= 0 ? line.lighting : chapter.usualLighting;
            act.captionWord = captionWord;
        }
    }
    return acts;
}

// Replaces the whole table; nothing is merged with what was there. The acts are copied in, so the
// list may be a temporary. When two acts share a position, the later one wins.
void SetScenarioTable(const std::vector<ScenarioAct>& acts) {
    // Both arrays are emptied first. Otherwise an act missing from the new list would survive from
    // the old one, and NextStoryCursor would still lead into it.
    table.fill(ScenarioEntry{});
    captionWords.fill(std::string());
    for (const ScenarioAct& act : acts) {
        // Also guards the caption word below, which is indexed by the same chapter number.
        if (InTable(act.chapter, act.turn, act.act)) {
            table[EntryNumber(act.chapter, act.turn, act.act)] = act.entry;
            // Written again for each act of the chapter, so if their words differ, the last act in
            // the list decides.
            captionWords[act.chapter] = act.captionWord;
        }
    }
}

void BuildScenarioTable() {
    SetScenarioTable(BuiltInScenarioActs());
}

// Gives an entry for any numbers at all, so callers need no check of their own. The reference
// points into the table: a later SetScenarioTable changes what it shows, so copy the entry if it
// must outlast a refill.
const ScenarioEntry& ScenarioAt(int chapter, int turn, int act) {
    // NextStoryCursor relies on this when it asks about act + 1. After the last act number of a
    // turn, that position is outside the table and counts as no act, where the bare slot number
    // would read act 0 of the next turn.
    if (!InTable(chapter, turn, act)) {
        return kNoEntry;
    }
    return table[EntryNumber(chapter, turn, act)];
}

// Only the script name decides; an entry with a map but no script counts as no act. Positions
// outside the table give false through the empty entry.
bool ActExists(int chapter, int turn, int act) {
    return !ScenarioAt(chapter, turn, act).scriptFile.empty();
}

const std::string& ChapterCaptionWord(int chapter) {
    // Only the chapter is checked, as the word doesn't depend on turn or act. A chapter inside the
    // table but without acts passes and gives the empty word left by the clearing.
    if (chapter < 0 || chapter >= kChapterCount) {
        return kNoWord;
    }
    return captionWords[chapter];
}

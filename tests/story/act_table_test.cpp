// The act table file: the built-in story written and read back, the demo's file against
// the built-in table, every mistake a line can hold, the choice made at start between
// the file and the built-in story, lint's checks of the files each line names, and the
// line said at start for each folder every story has that the content folder lacks.
#include "story/act_table.h"

#include "../actscript/act_fixture.h"
#include "lint/lint_internal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The range constructor copies by length, not up to a NUL, so a table with a zero byte inside
// reaches ReadActTable whole.
std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// UTF-8 lines joined with CR LF and stored in code page 932.
std::vector<unsigned char> TableBytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Each line gets its own CR LF, the last one too, so an empty list gives an empty file
        // rather than one blank line.
        text += line + "\r\n";
    }
    // The conversion comes after the joining: the literals in these tests are UTF-8, while
    // ReadActTable expects the bytes of a code page 932 file.
    return Bytes(Utf8ToCp932(text));
}

// Drops the line numbers, which a table built in memory does not have, so that a table read from a
// file can be compared with BuiltInScenarioActs by its acts alone.
std::vector<ScenarioAct> ActsOf(const std::vector<ActTableLine>& lines) {
    std::vector<ScenarioAct> acts;
    for (const ActTableLine& line : lines) {
        acts.push_back(line.act);
    }
    return acts;
}

// "line: severity: message" for each problem, one a line.
std::string Listed(const std::vector<LintProblem>& problems) {
    std::string all;
    for (const LintProblem& p : problems) {
        // The path is checked here because the next line cuts off a prefix of fixed length. With
        // another path the cut would fall in the wrong place, and the expected texts would fail to
        // match for a confusing reason.
        EXPECT_EQ(p.path, "acts.txt");
        all += FormatLintProblem(p).substr(std::string("acts.txt:").size()) + "\n";
    }
    return all;
}

// A round trip: the built-in acts are written as text, read back and compared, first as a list of
// acts and then through the lookups the game uses. The second half matters because
// SetScenarioTable has to spread the list over chapter, turn and act by itself.
TEST(StoryActTable, BuiltInStoryWrittenAndReadBackIsTheSameTable) {
    const std::vector<ScenarioAct> builtIn = BuiltInScenarioActs();
    const std::string text = ActTableText(builtIn);
    // Code page 932 with CR LF: no bare LF, and the names are not UTF-8.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ASSERT_EQ(text[at - 1], '\r') << at;
    }
    // The fields run chapter, turn, act, script, map, lighting, caption, so this is act 5 of
    // chapter 3, turn 1, with lighting 0. The search text is converted first; a writer that left
    // its names in UTF-8 would not match it.
    EXPECT_NE(text.find(Utf8ToCp932("3,1,5,CMN_R2_TURN02_ANOTHER.txt,学生部屋.txt,0,２巡目\r\n")),
              std::string::npos);

    std::vector<LintProblem> problems;
    const std::vector<ActTableLine> lines = ReadActTable(Bytes(text), &problems);
    // Warnings are listed as well as errors, so an empty text means the written table gives no
    // cause for either.
    EXPECT_EQ(Listed(problems), "");
    EXPECT_EQ(ActsOf(lines), builtIn);

    // The table filled from the file answers every position as the built-in one does.
    BuildScenarioTable();
    // The entries are copied by value here, because SetScenarioTable replaces the table they are
    // looked up in before they are compared.
    std::vector<ScenarioEntry> expected;
    std::vector<std::string> words;
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        words.push_back(ChapterCaptionWord(chapter));
        for (int turn = 0; turn < kTurnCount; ++turn) {
            for (int act = 0; act < kActCount; ++act) {
                // Positions without an act are taken too. A gap such as chapter 3, turn 1, act 4
                // must therefore look the same in both tables, not just the acts that exist.
                expected.push_back(ScenarioAt(chapter, turn, act));
            }
        }
    }
    SetScenarioTable(ActsOf(lines));
    // Runs on through all three loops without a reset. They nest in the same order as the loops
    // that filled expected, so with 8 turns of 20 acts, chapter 3, turn 1, act 5 is entry 3 * 160
    // + 20 + 5 = 505. Changing one set of loops means changing the other.
    size_t i = 0;
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        EXPECT_EQ(ChapterCaptionWord(chapter), words[static_cast<size_t>(chapter)]) << chapter;
        for (int turn = 0; turn < kTurnCount; ++turn) {
            for (int act = 0; act < kActCount; ++act, ++i) {
                const ScenarioEntry& entry = ScenarioAt(chapter, turn, act);
                EXPECT_EQ(entry.scriptFile, expected[i].scriptFile);
                EXPECT_EQ(entry.mapFile, expected[i].mapFile);
                EXPECT_EQ(entry.lighting, expected[i].lighting);
            }
        }
    }
}

// The demo ships the file the build writes; it must list exactly the built-in acts.
TEST(StoryActTable, DemoFileAgreesWithTheBuiltInTableEntryForEntry) {
    const std::filesystem::path file = std::filesystem::path(KARUNERA_DIST) / kActTableFile;
    // The file is a product of the build, so a tree where it has not been made yet skips the test
    // instead of failing it.
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << file << " has not been built";
    }
    // Binary mode keeps the CR LF pairs as they are stored. A text-mode read could turn them into
    // bare LF on Windows, and the reader would then add its warning to the list expected to be
    // empty.
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<LintProblem> problems;
    const std::vector<ActTableLine> lines = ReadActTable(bytes, &problems);
    EXPECT_EQ(Listed(problems), "");
    EXPECT_EQ(ActsOf(lines), BuiltInScenarioActs());
}

// The six input lines are a comment, a blank, three acts of chapter 2 out of order and one act of
// chapter 26. Acts 1 and 2 of the first turn and chapters 3 to 25 are left out, which is allowed.
TEST(StoryActTable, ReadsAddedActsGapsCommentsAndBlanks) {
    std::vector<LintProblem> problems;
    const std::vector<ActTableLine> lines =
        ReadActTable(TableBytes({"# a comment", "", "  2 , 0 , 3 , C.txt , m.txt , 3 , 第一部 ",
                                 "2,0,0,A.txt,m.txt,0,第一部", "2,1,0,B.txt,n.txt,1,第一部",
                                 "26,0,0,Z.txt,m.txt,2,"}),
                     &problems);
    EXPECT_EQ(Listed(problems), "");
    ASSERT_EQ(lines.size(), 4u);
    // In story order, each with its line; blanks around fields do not count.
    EXPECT_EQ(lines[0].line, 4);
    EXPECT_EQ(lines[1].line, 3);
    EXPECT_EQ(lines[1].act.act, 3);
    EXPECT_EQ(lines[1].act.entry.scriptFile, "C.txt");
    EXPECT_EQ(lines[1].act.entry.lighting, 3);
    EXPECT_EQ(lines[1].act.captionWord, Utf8ToCp932("第一部"));
    EXPECT_EQ(lines[2].act.entry.mapFile, "n.txt");
    EXPECT_EQ(lines[3].act.chapter, 26);
    // An empty caption is accepted: the field must be present, as the comma at the end of the line
    // shows, but it may hold nothing.
    EXPECT_EQ(lines[3].act.captionWord, "");
}

// The writers' guide's act table lines, taken together, are a table without mistakes.
TEST(StoryActTable, GuideExamplesReadWithoutMistakes) {
    std::ifstream guide(std::string(KARUNERA_FIXTURES) + "/../../docs/writing-stories.md");
    ASSERT_TRUE(guide.is_open());
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(guide, line);) {
        // A bare fence closes a block only while one is open. The closing fences of the guide's
        // other code blocks are thus passed over and do not switch the gathering on.
        if (line == "```acts" || (inside && line == "```")) {
            inside = !inside;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    std::vector<LintProblem> problems;
    // The blocks are read as one table, so their examples have to fit together: an act repeated in
    // two blocks, or a caption that differs within a chapter, would be reported.
    const std::vector<ActTableLine> read = ReadActTable(TableBytes(lines), &problems);
    EXPECT_EQ(Listed(problems), "");
    // A new act line in the guide's blocks means raising this count.
    EXPECT_EQ(read.size(), 3u);
}

// Most cases put one faulty line after a good one, which shows that the line number is right and
// that the good line does not hide the fault. The last rules tested concern the table as a whole:
// duplicates, captions that differ within a chapter, turns that cannot be reached, and a table
// with no act.
TEST(StoryActTable, EachMistakeIsReportedAtItsLine) {
    struct Case {
        std::vector<std::string> lines; // UTF-8, joined with CR LF
        const char* found;              // "line: severity: start of the message"
    };
    // Chapter 1, turn 0, act 0 is the entry point a chapter needs, so a second line can be wrong
    // in just one way. Its caption is the one other lines of chapter 1 must repeat.
    const std::string good = "1,0,0,A.txt,m.txt,1,プロローグ";
    // Act 99999999999 is beyond a 32-bit int, whose largest value is 2147483647, and still has to
    // be shown as written, not wrapped. The second byte of 表 in code page 932 is 0x5C, the code of
    // a backslash; that path goes down one folder and up two, so it leaves the map folder.
    const Case cases[] = {
        {{good, "1,0,1,B.txt,m.txt,1"}, "2: error: 6 fields; an act line has 7"},
        {{good, "1,0,1,B.txt,m.txt,1,プロローグ,x"}, "2: error: 8 fields"},
        {{"1,0,0,A.txt,m"}, "1: error: 5 fields"}, // a table cut short
        {{good, "1,0,x,B.txt,m.txt,1,プロローグ"}, "2: error: the act \"x\" is not a number"},
        {{good, "1,0,1,B.txt,m.txt,,プロローグ"}, "2: error: the lighting \"\" is not a number"},
        {{good, "-1,0,0,B.txt,m.txt,1,w"}, "2: error: chapter -1 is outside 1..26"},
        {{good, "0,0,0,B.txt,m.txt,1,"},
         "2: error: chapter 0 is outside 1..26 (chapter 0 marks an empty bookmark)"},
        {{good, "27,0,0,B.txt,m.txt,1,w"}, "2: error: chapter 27 is outside 1..26"},
        {{good, "1,8,0,B.txt,m.txt,1,プロローグ"}, "2: error: turn 8 is outside 0..7"},
        {{good, "1,0,20,B.txt,m.txt,1,プロローグ"}, "2: error: act 20 is outside 0..19"},
        {{good, "1,0,99999999999,B.txt,m.txt,1,プロローグ"},
         "2: error: act 99999999999 is outside 0..19"},
        {{good, "1,0,1,B.txt,m.txt,4,プロローグ"}, "2: error: lighting 4 is outside 0..3"},
        {{good, "1,0,1,B.txt,m.txt,-1,プロローグ"}, "2: error: lighting -1 is outside 0..3"},
        {{good, "1,0,1,,m.txt,1,プロローグ"}, "2: error: no script file named"},
        {{good, "1,0,1,B.txt,,1,プロローグ"}, "2: error: no map file named"},
        {{good, "1,0,1,..\\..\\B.txt,m.txt,1,プロローグ"},
         "2: error: the name \"..\\..\\B.txt\" leaves the script folder"},
        {{good, "1,0,1,/etc/B.txt,m.txt,1,プロローグ"}, "2: error: the name \"/etc/B.txt\" leaves"},
        {{good, "1,0,1,C:B.txt,m.txt,1,プロローグ"}, "2: error: the name \"C:B.txt\" leaves"},
        {{good, "1,0,1,B.txt,表/../../m.txt,1,プロローグ"}, "leaves the map folder"},
        {{good, "1,0,0,B.txt,m.txt,1,プロローグ"},
         "2: error: chapter 1, turn 0, act 0 is already on line 1"},
        {{good, "1,0,1,B.txt,m.txt,1,序章"},
         "2: error: the caption differs from line 1, the first of chapter 1"},
        {{good, "1,2,0,B.txt,m.txt,1,プロローグ"},
         "2: error: chapter 1 has no act in turn 1, which the turn before leads to"},
        {{good, "1,1,1,B.txt,m.txt,1,プロローグ"},
         "2: error: chapter 1, turn 1 has no act 0, where the story enters a turn"},
        {{"# nothing but a comment"}, "0: error: the table lists no act"},
        {{}, "0: error: the table lists no act"},
    };
    for (const Case& c : cases) {
        std::vector<LintProblem> problems;
        ReadActTable(TableBytes(c.lines), &problems);
        const std::string all = Listed(problems);
        // Only a part of the list has to match. A faulty line may bring further problems with it,
        // and some expectations give just the start or the middle of a message.
        EXPECT_NE(all.find(c.found), std::string::npos) << c.found << "\nfound:\n" << all;
    }
}

TEST(StoryActTable, WrongEncodingsAndLineEnds) {
    std::vector<LintProblem> problems;
    ReadActTable(Bytes("1,0,0,A.txt,\xe7\xa0\x94\xe7\xa9\xb6\xe5\xae\xa4.txt,1,w\r\n"), &problems);
    EXPECT_EQ(Listed(problems),
              "1: error: the file is UTF-8; the game reads code page 932 (Shift-JIS) with CR LF "
              "(karunera-tool convert FOLDER OUT converts a folder written in UTF-8)\n");

    problems.clear();
    ReadActTable(Bytes(std::string("1,0,0,A.txt,m.txt,1,w\r\n\x01\x02\xff\x81\r\n", 29)),
                 &problems);
    EXPECT_EQ(Listed(problems), "2: error: bytes that are not code page 932 text\n");

    // A NUL would cut the name short where the game opens it.
    problems.clear();
    ReadActTable(Bytes(std::string("1,0,0,A.txt\0x,m.txt,1,w\r\n", 24)), &problems);
    EXPECT_EQ(Listed(problems), "1: error: bytes that are not code page 932 text\n");

    // LF alone reads the same, with a warning.
    problems.clear();
    const std::vector<ActTableLine> lines =
        ReadActTable(Bytes("1,0,0,A.txt,m.txt,1,w\n1,0,1,B.txt,m.txt,1,w"), &problems);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(Listed(problems),
              "0: warning: 1 lines end in LF, not CR LF like the other content files\n");
}

// The table chosen at start, and the one line said when the file cannot be used.
class StoryActTableAtStart : public ActFixture {
  protected:
    // Loads the table and gives what was printed on standard error.
    static std::string Load() {
        // The capture has to start before the load and ends with the call that returns the text.
        // The result is everything printed in between, so an empty string proves that nothing was
        // said.
        testing::internal::CaptureStderr();
        LoadScenarioTable();
        return testing::internal::GetCapturedStderr();
    }

    // Looks at an act, a gap beside it, the first script and a caption word. An empty table or one
    // of the small tables written by these tests fails at least one of these.
    static void ExpectBuiltIn() {
        EXPECT_TRUE(ActExists(3, 1, 5));
        EXPECT_FALSE(ActExists(3, 1, 4));
        EXPECT_EQ(ScenarioAt(1, 0, 0).scriptFile, "PRLG_ACT01.txt");
        EXPECT_EQ(Cp932ToUtf8(ChapterCaptionWord(2)), "１巡目");
    }
};

TEST_F(StoryActTableAtStart, NoFileMeansTheBuiltInStoryWithoutAWord) {
    // Empties the table first, so that the built-in acts found below must have been put there by
    // Load and are not left over from an earlier test.
    SetScenarioTable({});
    EXPECT_EQ(Load(), "");
    ExpectBuiltIn();
}

TEST_F(StoryActTableAtStart, TheFileReplacesTheBuiltInStory) {
    WriteText("acts.txt", "1,0,0,A.txt,m.txt,2,序章\n1,0,4,B.txt,m.txt,1,序章\n");
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(ScenarioAt(1, 0, 0).scriptFile, "A.txt");
    EXPECT_EQ(ScenarioAt(1, 0, 4).lighting, 1);
    // Acts 0 and 4 are listed, so act 1 is a gap. Together with the missing chapter 2 this shows
    // that the file replaces the whole table and is not laid over the built-in one.
    EXPECT_FALSE(ActExists(1, 0, 1));
    EXPECT_FALSE(ActExists(2, 0, 0));
    EXPECT_EQ(Cp932ToUtf8(ChapterCaptionWord(1)), "序章");
    EXPECT_EQ(ChapterCaptionWord(2), "");
}

TEST_F(StoryActTableAtStart, DamagedFileFallsBackToTheBuiltInStoryWithOneLine) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;
    };
    // In "binary" the literal is split because the E would otherwise be read as another hex digit
    // of \x7f, and the length 10 keeps the zero bytes. "enormous" is one byte over the limit,
    // 1048576 + 1.
    const Case cases[] = {
        {"lighting", Utf8ToCp932("1,0,0,A.txt,m.txt,2,w\r\n1,0,1,B.txt,m.txt,9,w\r\n"),
         "karunera: acts.txt:2: lighting 9 is outside 0..3; the built-in act table is used\n"},
        {"several", "1,0,0,A.txt\r\n1,0,0,A.txt,m.txt,2,w\r\n1,0,0,A.txt,m.txt,2,w\r\n",
         "karunera: acts.txt:1: 4 fields; an act line has 7: "
         "chapter,turn,act,script,map,lighting,caption (and 1 more mistake); the built-in act "
         "table is used\n"},
        {"empty", "",
         "karunera: acts.txt:0: the table lists no act; the built-in act table is "
         "used\n"},
        // Only a warning (LF line ends) before it: still no act, not an empty story.
        {"comments", "# the acts come later\n# chapter 1\n",
         "karunera: acts.txt:0: the table lists no act; the built-in act table is "
         "used\n"},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "karunera: acts.txt:1: bytes that are not code page 932 text; the built-in act table "
         "is used\n"},
        {"enormous", std::string(kMaxActTableBytes + 1, '#'),
         "karunera: acts.txt:0: the file is 1048577 bytes; an act table holds at most 1048576; "
         "the built-in act table is used\n"},
    };
    for (const Case& c : cases) {
        // Without this, the built-in table left by the case before would satisfy ExpectBuiltIn
        // even if Load did nothing.
        SetScenarioTable({});
        WriteBytes("acts.txt", c.bytes);
        EXPECT_EQ(Load(), c.said) << c.name;
        ExpectBuiltIn();
    }
    // Something there that is not a file.
    std::filesystem::remove(root_ / "acts.txt");
    // A folder of that name exists but cannot be read as a table. This must be reported, unlike a
    // missing file, which is passed over in silence.
    std::filesystem::create_directory(root_ / "acts.txt");
    EXPECT_EQ(Load(),
              "karunera: acts.txt:0: the file cannot be read; the built-in act table is used\n");
    ExpectBuiltIn();
}

// The folders every story has: each one missing is named in a line of its own, and an
// archive of its name stands for it.
TEST_F(StoryActTableAtStart, EachMissingStoryFolderIsSaidInOneLine) {
    const auto missing = [] {
        testing::internal::CaptureStderr();
        ReportMissingStoryFolders();
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(missing(), "karunera: the content folder has no map/ (nor map.arc): the story's "
                         "maps are missing\n"
                         "karunera: the content folder has no graphic/ (nor graphic.arc): the "
                         "story's pictures are missing\n");
    std::filesystem::create_directory(root_ / "map");
    WriteBytes("graphic.arc", "not read here");
    EXPECT_EQ(missing(), "");
    std::filesystem::remove_all(root_ / "script");
    WriteBytes("script", "a file, not a folder");
    EXPECT_EQ(missing(), "karunera: the content folder has no script/ (nor script.arc): the "
                         "story's act scripts are missing\n");
}

// Lint's checks beyond the lines' form: the files each line names and the caption texts.
TEST_F(StoryActTableAtStart, LintReportsMissingFilesAndCaptionsAtTheLine) {
    WriteScript("A.txt", "<EOF>\n");
    WriteText("map/m.txt", "");
    WriteText("acts.txt", "1,0,0,A.txt,m.txt,2,序章\n"
                          "1,0,1,B.txt,m.txt,2,序章\n"
                          "2,0,0,A.txt,n.txt,2,&NOBODY_N\n"
                          "2,0,1,A.txt,m.txt,7,&NOBODY_N\n");
    std::vector<LintProblem> problems;
    bool fromFile = false;
    const std::vector<ScenarioAct> acts = lint::CheckActTable(&problems, &fromFile);
    EXPECT_TRUE(fromFile);
    EXPECT_EQ(Listed(problems),
              "4: error: lighting 7 is outside 0..3\n"
              "2: error: act script \"script\\B.txt\" does not exist (did you mean "
              "\"A.txt\"?)\n"
              "3: error: unknown placeholder &NOBODY_N\n"
              "3: error: map \"map\\n.txt\" does not exist (did you mean \"m.txt\"?)\n");
    // The lines without mistakes are still checked further.
    EXPECT_EQ(acts.size(), 3u);

    std::filesystem::remove(root_ / "acts.txt");
    EXPECT_EQ(lint::CheckActTable(&problems, &fromFile), BuiltInScenarioActs());
    EXPECT_FALSE(fromFile);
}

} // namespace

// Checking content: each kind of problem a story writer can make in an act script, a
// conversation, a map or the name file, silence on clean content, and the tool's output,
// JSON and exit code (the demo story among the folders it passes).
#include "lint/content_lint.h"

#include "../actscript/act_fixture.h"
#include "../stage/stage_test_support.h"
#include "conversation/name_table.h"
#include "platform/archive.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Ends each line with "\n", the last one too, and gives an empty string for no lines, so a test on
// clean content compares the listing with "".
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

// "line: severity: message" for each problem of one file.
std::string Listed(const std::vector<LintProblem>& problems, const std::string& path) {
    // Turns the problems into one text that a test can compare whole or search, in the order in
    // which the linter gave them. A problem that names another file than path fails the test at
    // once.
    std::vector<std::string> lines;
    for (const LintProblem& p : problems) {
        EXPECT_EQ(p.path, path);
        // FormatLintProblem starts with the path and a colon, and the cut takes both away:
        // "script/s.txt:2: error: ..." loses its first 13 characters and leaves "2: error: ...".
        // The cut relies on the path just checked.
        lines.push_back(FormatLintProblem(p).substr(path.size() + 1));
    }
    return Joined(lines);
}

// One script and a finding it must cause. Both members only point at their text, so a script put
// together at run time has to live in a named std::string until ExpectFindings returns; the tests
// below keep such locals for that reason.
struct Case {
    const char* text;  // UTF-8, '\n' written as CR LF
    const char* found; // "line: severity: start of the message"
};

// Runs the linter inside the test process on one script, s.txt, in the fixture's folder. Because
// that script exists under this name, the cases can also use "s.txt" as a jump target that is not
// missing.
class LintScript : public ActFixture {
  protected:
    // Starts from an empty list on each call and lints the file as it is on disk now, so a test
    // can rewrite s.txt and call this again.
    std::string Problems() {
        std::vector<LintProblem> problems;
        LintActScript("s.txt", &problems);
        return Listed(problems, "script/s.txt");
    }

    // Each case's script is checked alone and must report its finding.
    void ExpectFindings(const std::vector<Case>& cases) {
        // Each case overwrites s.txt, while other files written by the test stay in place. The
        // finding is searched for in the listing, so a case passes when its script has further
        // problems as well; tests that allow no others compare the listing whole.
        for (const Case& c : cases) {
            WriteScript("s.txt", c.text);
            const std::string all = Problems();
            EXPECT_NE(all.find(c.found), std::string::npos) << c.text << "found:\n" << all;
        }
    }
};

// The counterpart of the tests that expect findings: legal forms that a stricter check could
// wrongly report, gathered in one script.
TEST_F(LintScript, CleanScriptHasNoProblems) {
    WriteScript("next.txt", "<EOF>\n");
    // Empty files will do here, since the linter asks whether the named pictures and sounds exist
    // and not what is in them.
    WriteBytes("graphic/立ち絵/a.bmp", "");
    WriteBytes("sound/se.wav", "");
    WriteBytes("graphic/キャラチップ/a.bmp", "");
    // Some lines are there to be tolerated: <SE> has a file line but no closing tag, <SPEEKER>
    // holds a line that is no key, and words follow <EOF>. The conversation needs no talk wait
    // because <CONTINUE> leaves the script. The roll gives 2 or 5; num 5 takes the second and idx
    // 0 the first, so both branch entries can be reached.
    WriteScript("s.txt", "<FADE>\ntype\t= フェードアウト（遅）\n</FADE>\n"
                         "<APPEAR>\nname\t= a\ntype\t= 自動\nuid\t= 3\nmas_x\t= 1\nmas_y\t= 1\n"
                         "face\t= 0\n</APPEAR>\n"
                         "<FLAG>\ntype\t= 回想\nstate\t= 取得\npara\t= 黄緑\n</FLAG>\n"
                         "<SOUND>\nact\t= 停止\n</SOUND>\n"
                         "<ACT>\nact\t= 向く\nuid\t= 3\nface\t= 1\n</ACT>\n"
                         "<WAIT>\ntype\t= 行動\nuid\t= 3\n</WAIT>\n"
                         "<MESSAGE>\ntext\t= &HERO_Nの番\n</MESSAGE>\n"
                         "<DICE>\ntype\t= 操作\nnum1\t= 2\nnum2\t= 5\n</DICE>\n"
                         "<BRANCH>\nnum\t= 5\nfile\t= next.txt\nidx\t= 0\nfile\t= next.txt\n"
                         "</BRANCH>\n"
                         "<TALK>\n<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\nfile\t= a.bmp\n"
                         "pos\t= 左\n</STAND>\n<TEXT>\nbaloon\t= 発話\ntext\t= &DICEだ＠&HERO_N\n"
                         "</TEXT>\n<SE>\nfile\t= se.wav\n</SET>\n<SET>\n<#STAND_CLEAR>\n"
                         "<SPEEKER>\nanything\n</SPEEKER>\n</SET>\n</TALK>\n"
                         "<CONTINUE>\nfile\t= next.txt\n</CONTINUE>\n<EOF>\nafter the end\n");
    EXPECT_EQ(Problems(), "");
}

// Covers the blocks of an act outside conversations: wrong tags, keys and values, blocks left
// open, keys in an order that loses them, texts, branches and files that do not exist.
TEST_F(LintScript, ReportsActBlockProblems) {
    // The number in front tells where the linter places a problem. A bad key or value is reported
    // at its own line, a missing key or an unclosed block at the opening tag, and a missing
    // "<EOF>" at the last line: 3 for a script of three lines.
    ExpectFindings({
        {"<FADE>\ntype\t= フェードアウト遅\n</FADE>\n<EOF>\n",
         "2: error: \"フェードアウト遅\" is not a value of \"type\""},
        {"<FADE>\ntipe\t= 暗転\n</FADE>\n<EOF>\n", "2: error: \"tipe\" is not a key of <FADE>"},
        {"<FADE>\n type\t= 暗転\n</FADE>\n<EOF>\n", "2: error: blanks before the key"},
        {"<FADE>\n</FADE>\n<EOF>\n",
         "1: error: <FADE> has no \"type\": the curtain goes at once, as with 明転"},
        {"<APPEAR>\nname\t= a\nuid\t= 1\n</APPEAR>\n<EOF>\n",
         "1: error: <APPEAR> has no \"mas_x\""},
        {"<LEAVE>\nuid\t= x\n</LEAVE>\n<EOF>\n", "2: error: \"x\" is not a value of \"uid\""},
        {"<FADE>\ntype\t= 暗転\n<EOF>\n", "1: error: <FADE> is not closed"},
        {"<FADE>\ntype\t= 暗転\n<LEAVE>\nuid\t= 1\n</LEAVE>\n</FADE>\n<EOF>\n",
         "3: error: <LEAVE> inside <FADE> of line 1"},
        {"<FADE>\ntype\t= 暗転\n</FADE>\n", "3: error: no \"<EOF>\" line"},
        {" <FADE>\n<EOF>\n", "1: error: blanks around the tag <FADE>"},
        {"<FADE>\ntype\t= 暗転\n</FADE> \n</FADE>\n<EOF>\n", "3: error: blanks around </FADE>"},
        {"<FADES>\n<EOF>\n", "1: error: unknown tag <FADES>"},
        {"</FADE>\n<EOF>\n", "1: warning: closing tag </FADE> with no block open"},
        {"<FLAG>\ntype\t= 回想\nmemory\t= NO_SUCH_SCENE\n</FLAG>\n<EOF>\n",
         "3: error: \"NO_SUCH_SCENE\" is not a value of \"memory\""},
        {"<RULE>\nlabel\t= GAME_RULE_MAIN_9\n</RULE>\n<EOF>\n",
         "2: error: \"GAME_RULE_MAIN_9\" is not a value of \"label\""},
        {"<BGM>\nact\t= 再生\n</BGM>\n<EOF>\n", "1: error: <BGM> plays but has no \"file\""},
        // Keys the block reads and then loses.
        {"<ACT>\nuid\t= 1\nact\t= 歩く\n</ACT>\n<EOF>\n",
         "2: error: \"uid\" before the act line: the reader drops it"},
        {"<ACT>\nact\t= 歩く\nuid\t= 1\nface\t= 2\n</ACT>\n<EOF>\n",
         "4: warning: \"face\" does nothing for this act word"},
        {"<WAIT>\nuid\t= 3\ntype\t= 行動\n</WAIT>\n<EOF>\n",
         "2: error: \"uid\" before the type line"},
        {"<MESSAGE>\ntext\t= 二つの 言葉\n</MESSAGE>\n<EOF>\n",
         "2: error: a half-width blank ends the text: what follows it never shows (write a "
         "full-width space \"　\" instead)"},
        // Texts shown to the player.
        {"<MESSAGE>\ntext\t= &NOBODYの番\n</MESSAGE>\n<EOF>\n",
         "2: error: unknown placeholder &NOBODY"},
        {"<ANNOUNCE>\ntext\t= &DICE\n</ANNOUNCE>\n<EOF>\n",
         "2: error: unknown placeholder &DICE (only conversation pages replace it)"},
        // Branches: a selector without its file line.
        {"<BRANCH>\nnum\t= 1\n</BRANCH>\n<EOF>\n",
         "2: error: the selector is not followed by its file line"},
        {"<BRANCH>\nnum\t= 1\nidx\t= 0\nfile\t= s.txt\n</BRANCH>\n<EOF>\n",
         "2: error: the selector is not followed by its file line: the entry is dropped and line "
         "3"},
        // Files the blocks name.
        {"<CONTINUE>\nfile\t= gone.txt\n</CONTINUE>\n<EOF>\n",
         "2: error: script \"script\\gone.txt\" does not exist"},
        {"<BRANCH>\nnum\t= 1\nfile\t= gone.txt\n</BRANCH>\n<EOF>\n",
         "3: error: branch script \"script\\gone.txt\" does not exist"},
        {"<LEAVE>\nuid\t= 1\n</LEAVE>\n<SOUND>\nfile\t= a.wav\n</SOUND>\n<EOF>\n",
         "5: error: sound \".\\sound\\a.wav\" does not exist"},
        {"<BGM>\nfile\t= a.ogg\n</BGM>\n<EOF>\n",
         "2: error: music \".\\bgm\\a.ogg\" does not exist"},
        {"<APPEAR>\nname\t= hero\ntype\t= 操作\nuid\t= 1\nmas_x\t= 1\nmas_y\t= 1\nface\t= 0\n"
         "</APPEAR>\n<EOF>\n",
         "2: error: chip \".\\graphic\\キャラチップ\\hero.bmp\" does not exist"},
        {"<FADE>\ntype\t= 暗転\n</FADE>\n<WAIT>\ntype\t= フェード\n</WAIT>\n<EOF>\n",
         "4: error: waits for the fade of line 1, \"暗転\", which never ends"},
        // A wait without a type keeps the kind of the wait before it.
        {"<WAIT>\ntype\t= フェード\n</WAIT>\n<FADE>\ntype\t= 暗転\n</FADE>\n"
         "<WAIT>\ntime\t= 5\n</WAIT>\n<EOF>\n",
         "7: error: waits for the fade of line 4"},
    });
}

// Waiting for a fade after "暗転" is sound once another fade has started.
TEST_F(LintScript, FadeWaitAfterAnotherFadeIsClean) {
    WriteScript("s.txt", "<FADE>\ntype\t= 暗転\n</FADE>\n<FADE>\ntype\t= フェードアウト（早）\n"
                         "</FADE>\n<WAIT>\ntype\t= フェード\n</WAIT>\n<EOF>\n");
    EXPECT_EQ(Problems(), "");
}

// The runner reads on past a conversation unless a talk wait holds it; the wait may come
// later in the act, keep its kind from the wait before, or be left to a jumped-to script.
TEST_F(LintScript, ConversationsNeedATalkWaitBeforeTheActEnds) {
    const std::string talk = "<TALK>\n<SET>\n</SET>\n<SET>\n</SET>\n</TALK>\n";
    const std::string talkWait = "<WAIT>\ntype\t= 会話\n</WAIT>\n";
    const std::string turn = "<ACT>\nact\t= 向く\nuid\t= 3\nface\t= 1\n</ACT>\n";
    // These strings are named, not built inside the list, because a Case keeps only the pointer
    // that c_str() gives.
    const std::string endsOnIt = talk + "<EOF>\n";
    const std::string replaced = talk + talk + talkWait + "<EOF>\n";
    ExpectFindings({
        {endsOnIt.c_str(), "6: warning: no talk wait (<WAIT> type 会話) follows the "
                           "conversation before the act ends"},
        {replaced.c_str(), "6: warning: no talk wait (<WAIT> type 会話) follows the "
                           "conversation before the conversation of line 7 replaces it"},
    });
    WriteScript("next.txt", "<EOF>\n");
    // In the second script the last wait has only a time; it counts as a talk wait because the
    // first wait of the script set that kind. The search is for the words "talk wait" alone, so
    // other remarks, such as one on uid 3 being ordered about without an <APPEAR>, do not matter
    // here.
    for (const std::string& clean : {talk + turn + talkWait + "<EOF>\n",
                                     talkWait + talk + "<WAIT>\ntime\t= 1\n</WAIT>\n<EOF>\n",
                                     talk + "<CONTINUE>\nfile\t= next.txt\n</CONTINUE>\n<EOF>\n"}) {
        WriteScript("s.txt", clean);
        EXPECT_EQ(Problems().find("talk wait"), std::string::npos) << clean << Problems();
    }
}

// The last page of a conversation closes it: what it would show never shows.
TEST_F(LintScript, ReportsWhatTheClosingPageNeverShows) {
    // Both files exist, so the sound and the onomatopoeia are reported for their place in the
    // closing page and not for being missing.
    WriteBytes("sound/se.wav", "");
    WriteBytes("graphic/擬音/don.bmp", "");
    auto conversation = [](const std::string& pages) {
        return "<TALK>\n" + pages + "</TALK>\n<WAIT>\ntype\t= 会話\n</WAIT>\n<EOF>\n";
    };
    const std::string shown = "<SET>\n<TEXT>\ntext\t= あ\n</TEXT>\n</SET>\n";
    const std::string text = conversation(shown + shown);
    const std::string sound = conversation(shown + "<SET>\n<SE>\nfile\t= se.wav\n</SET>\n");
    const std::string onomatopoeia =
        conversation(shown + "<SET>\n<ONOMATO>\nfile\t= don.bmp\n</ONOMATO>\n</SET>\n");
    const std::string only = conversation("<SET>\n<#STAND_CLEAR>\n</SET>\n");
    ExpectFindings({
        {text.c_str(), "9: error: the last page closes the conversation: its text is never "
                       "shown (end the conversation with a page without text)"},
        {sound.c_str(), "8: error: the last page closes the conversation: its sound is never "
                        "played"},
        {onomatopoeia.c_str(), "8: error: the last page closes the conversation: its "
                               "onomatopoeia is never shown"},
        {only.c_str(), "2: error: the conversation's only page is its closing page"},
    });
    // The form a writer should use: a last page without text, sound or onomatopoeia. Clearing the
    // stands there is allowed.
    WriteScript("s.txt", conversation(shown + "<SET>\n<#STAND_CLEAR>\n</SET>\n"));
    EXPECT_EQ(Problems(), "");
}

// Orders, waits and camera moves for an actor that is not on the stage hold the story for
// ever; the actors a jumping script placed count in the script it jumps to.
TEST_F(LintScript, ReportsActorsNoAppearPlaced) {
    // The chip picture has to exist, or the <APPEAR> would bring a problem of its own into the
    // listings that must be empty.
    WriteBytes("graphic/キャラチップ/a.bmp", "");
    const std::string appear = "<APPEAR>\nname\t= a\ntype\t= 自動\nuid\t= 3\nmas_x\t= 1\n"
                               "mas_y\t= 1\nface\t= 0\n</APPEAR>\n";
    const std::string order = "<ACT>\nact\t= 歩く\nuid\t= 3\nmas_x\t= 1\n</ACT>\n";
    const std::string wait = "<WAIT>\ntype\t= 行動\nuid\t= 3\n</WAIT>\n";
    const std::string follow = "<CAMERA>\nact\t= 追跡\nuid\t= 3\n</CAMERA>\n";
    // The <APPEAR> is in the script but after the order. Only actors placed earlier count, so the
    // order is still an error.
    const std::string orderFirst = order + appear + "<EOF>\n";
    const std::string waitOnly = wait + "<EOF>\n";
    const std::string followOnly = follow + "<EOF>\n";
    ExpectFindings({
        {orderFirst.c_str(), "3: error: an order for uid 3, which no <APPEAR> before it has "
                             "placed: the story stops when it waits for it"},
        {waitOnly.c_str(), "3: error: waits for uid 3, which no <APPEAR> before it has placed"},
        {followOnly.c_str(), "3: error: the camera follows uid 3, which no <APPEAR>"},
    });
    // Linted alone this script would have three errors, since it gives orders to uid 3 without
    // placing it. It is clean only when the linter is told what the jumping script placed.
    WriteScript("next.txt", order + wait + follow + "<EOF>\n");
    // The wait for uid -1 passes although no <APPEAR> gives that number, so the rule about placed
    // actors does not apply to it.
    WriteScript("s.txt", appear + order + wait + follow +
                             "<WAIT>\ntype\t= 行動\nuid\t= -1\n</WAIT>\n"
                             "<CONTINUE>\nfile\t= next.txt\n</CONTINUE>\n<EOF>\n");
    std::vector<LintProblem> problems;
    std::vector<ScriptJump> jumps;
    // The last argument collects the script's jumps, each with the uids placed by the time it is
    // taken.
    LintActScript("s.txt", &problems, {}, &jumps);
    EXPECT_EQ(Listed(problems, "script/s.txt"), "");
    // An ASSERT, because the lines below read jumps[0], which must not happen on an empty list.
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0].placed, std::set<int>{3});
    // Hands the set from the jump to the script it leads to. This is how knowledge of placed
    // actors travels from one script to the next.
    LintActScript("next.txt", &problems, {"", jumps[0].placed});
    EXPECT_EQ(Listed(problems, "script/next.txt"), "");
}

// A slip gets a message that names it: full-width characters in a key line, and the tag,
// key or word a few edits away.
TEST_F(LintScript, NamesFullWidthSlipsAndSuggestsNearWords) {
    auto in = [](const std::string& block, const std::string& line) {
        return "<" + block + ">\n" + line + "\n</" + block + ">\n<EOF>\n";
    };
    auto page = [](const std::string& block, const std::string& line) {
        return "<TALK>\n<SET>\n<" + block + ">\n" + line + "\n</" + block + ">\n</SET>\n" +
               "</TALK>\n<EOF>\n";
    };
    // The cases own their strings, since the two helpers return temporaries that a Case could only
    // point into. The near words are one or two characters off: "tipe" needs one changed, "uidd"
    // one removed, and "フェードアウト遅" two brackets added. The "\n" at the end of the first finding
    // makes sure that nothing follows that message.
    const std::string cases[][2] = {
        {in("LEAVE", "uid\t＝ 3"), "2: error: full-width ＝ in a key line: the reader needs the "
                                   "ASCII =\n"},
        {in("LEAVE", "uid　= 3"), "2: error: full-width space in a key line"},
        {in("LEAVE", "uid\t= ３"), "2: error: full-width digits in a key line"},
        {"<FADES>\n<EOF>\n", "1: error: unknown tag <FADES> (did you mean \"<FADE>\"?)"},
        {in("FADE", "tipe\t= 暗転"), "2: error: \"tipe\" is not a key of <FADE> (did you mean "
                                     "\"type\"?)"},
        {in("FADE", "type\t= フェードアウト遅"), "(did you mean \"フェードアウト（遅）\"?)"},
        {in("ACT", "act\t= 歩け"), "(did you mean \"歩く\"?)"},
        {page("TEXT", "baloon\t= 発声"), "4: error: \"発声\" is not a value of \"baloon\" in "
                                         "<TEXT> (did you mean \"発話\"?)"},
        {page("STAND", "uidd\t= 10"), "(did you mean \"uid\"?)"},
        {"<TALK>\n<SET>\n<TEXTS>\n</SET>\n</TALK>\n<EOF>\n", "(did you mean \"<TEXT>\"?)"},
    };
    for (const auto& [script, found] : cases) {
        WriteScript("s.txt", script);
        const std::string all = Problems();
        EXPECT_NE(all.find(found), std::string::npos) << script << "found:\n" << all;
    }
    // A word far from every word of its key gets no guess.
    WriteScript("s.txt", in("FADE", "type\t= まったく別"));
    // Only the guess has to be absent; the word is still no value of "type", and this check does
    // not ask how that is reported.
    EXPECT_EQ(Problems().find("did you mean"), std::string::npos);
}

// A closing line written with a blank does not close its block: the reader takes the
// lines after it into the block, which is one error, not one per line.
TEST_F(LintScript, UnclosedBlockIsOneError) {
    WriteScript("s.txt", "<TALK>\n<SET>\n<TEXT>\ntext\t= あ\n</TEXT> \n</SET>\n<SET>\n"
                         "<STAND>\nuid\t= 10\nact\t= 登場\n</STAND>\n<TEXT>\ntext\t= い\n"
                         "</TEXT>\n</SET>\n<SET>\n</SET>\n</TALK>\n<WAIT>\ntype\t= 会話\n"
                         "</WAIT>\n<EOF>\n");
    EXPECT_EQ(Problems(), "5: error: blanks around </TEXT>: the block does not close here\n");
    WriteScript("s.txt", "<FADE>\ntype\t= 暗転\n</FADE> \ntime\t= 3\n</FADE>\n<EOF>\n");
    EXPECT_EQ(Problems(), "3: error: blanks around </FADE>: the block does not close here\n");
}

// Entries no candidate of the roll before them can reach: a face without a candidate, a
// candidate index beyond the count, and a candidate a num entry takes first.
TEST_F(LintScript, ReportsBranchEntriesTheRollCannotReach) {
    const char* roll = "<DICE>\ntype\t= 操作\nnum1\t= 2\nnum2\t= 5\n</DICE>\n";
    auto withRoll = [&](const char* branch) {
        return std::string(roll) + "<BRANCH>\n" + branch + "</BRANCH>\n<EOF>\n";
    };
    // The candidates are 2 and 5, with the indexes 0 and 1. So num 3 matches no face and idx 2
    // lies beyond the last index.
    const std::string faceMissing = withRoll("num\t= 3\nfile\t= s.txt\n");
    const std::string indexBeyond = withRoll("idx\t= 2\nfile\t= s.txt\n");
    // Entries are tried from the top. A throw of 5 goes to num 5, and idx 1 means that same
    // candidate, so nothing is left for it. In the script after this one num 2 takes the other
    // candidate, and idx 1 still gets the 5.
    const std::string taken = withRoll("num\t= 5\nfile\t= s.txt\nidx\t= 1\nfile\t= s.txt\n");
    const std::string reached = withRoll("num\t= 2\nfile\t= s.txt\nidx\t= 1\nfile\t= s.txt\n");
    ExpectFindings({
        {faceMissing.c_str(), "6: error: num 3 is never taken (the roll of line 1 gives 2, 5)"},
        {indexBeyond.c_str(), "6: error: idx 2 is never taken"},
        {taken.c_str(), "6: error: idx 1 is never taken: num 5 takes that throw first"},
    });
    WriteScript("s.txt", reached);
    EXPECT_EQ(Problems(), "");
}

// Covers the pages of a conversation: their blocks, keys and files, how much text fits on the
// screen, and tags that are nested wrongly or stand outside a page.
TEST_F(LintScript, ReportsConversationProblems) {
    auto page = [](const std::string& lines) {
        return "<TALK>\n<SET>\n" + lines + "</SET>\n</TALK>\n<EOF>\n";
    };
    // The ＠ breaks a line, so ten of them make the 11 lines of the page that is too long. In the
    // width case the second line has 32 characters of 24 pixels, 768 in all, and 760 fit; 31
    // characters would take 744. The five-line page is within the window's 10 lines but still goes
    // below the screen, which is a separate check.
    const std::string cases[][2] = {
        {page("<TEXT>\nbaloon\t= 発声\n</TEXT>\n"),
         "4: error: \"発声\" is not a value of \"baloon\" in <TEXT>"},
        {page("<TEXT>\ncolour\t= 赤\n</TEXT>\n"), "4: error: \"colour\" is not a key of <TEXT>"},
        {page("<STAND>\nact\t= 退場\nuid\t= 10\n</STAND>\n"),
         "4: error: the leaving act comes before \"uid\""},
        {page("<STAND>\nuid\t= 10\nfile\t= nobody.bmp\n</STAND>\n"),
         "5: error: stand picture \".\\graphic\\立ち絵\\nobody.bmp\" does not exist"},
        {page("<ONOMATO>\nstate\t= 開始\nfile\t= don.bmp\n</ONOMATO>\n"),
         "5: error: onomatopoeia picture \".\\graphic\\擬音\\don.bmp\" does not exist"},
        {page("<SE>\nfile\t= gone.wav\n"), "4: error: sound \".\\sound\\gone.wav\" does not exist"},
        {page("<SE>\n<TEXT>\n</TEXT>\n"), "3: error: <SE> is not followed by its file line"},
        {page("<TEXT>\ntext\t= 一＠二＠三＠四＠五＠六＠七＠八＠九＠十＠十一\n</TEXT>\n"),
         "4: error: the page has 11 lines; the window shows 10"},
        {page("<TEXT>\ntext\t= &HERO\n</TEXT>\n"), "4: error: unknown placeholder &HERO"},
        // Lines are neither wrapped nor clipped (32 full-width characters of 24 pixels).
        {page("<TEXT>\ntext\t= "
              "【名】＠あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみ\n"
              "</TEXT>\n"),
         "4: error: line 2 of the page is 768 pixels wide and runs past the right edge of the "
         "screen (760 fit)"},
        {page("<TEXT>\ntext\t= 一＠二＠三＠四＠五\n</TEXT>\n"),
         "4: error: line 5 of the page is below the bottom of the screen (4 lines show)"},
        {page("<TEXT>\ntext\t= あ\n"), "5: error: </SET> inside <TEXT> of line 3"},
        {page("<TEXTS>\n"), "3: error: unknown tag <TEXTS> in a page"},
        {page(" <TEXT>\n"), "3: error: blanks around <TEXT>"},
        {page("text\t= あ\n"), "3: warning: text in a page outside its blocks is skipped"},
        {"<TALK>\n<TEXT>\n</TALK>\n<EOF>\n", "2: error: <TEXT> outside a <SET> page is skipped"},
        {"<TALK>\n<SET>\n</TALK>\n<EOF>\n",
         "3: error: </TALK> inside the <SET> of line 2, which is not closed before it"},
    };
    for (const auto& [script, found] : cases) {
        WriteScript("s.txt", script);
        const std::string all = Problems();
        EXPECT_NE(all.find(found), std::string::npos) << script << "found:\n" << all;
    }
}

// A name long enough pushes a text past the 255 bytes of the line buffer.
TEST_F(LintScript, ReportsTextsThatNamesMakeTooLong) {
    // The name table is global, so it is copied here and put back at the end. The checks between
    // are EXPECTs, which go on after a failure; an ASSERT would return before the table is
    // restored and leave the long name to later tests.
    const NameTable kept = nameTable;
    WriteText("name.ini", "[NAME]\nHERO_N=" + std::string(200, 'n') + "\n");
    LoadNameTable();
    // The script's own line is short. The length is counted after the names are put in: two names
    // of 200 bytes make 400, over the limit of 255.
    WriteScript("s.txt", "<MESSAGE>\ntext\t= &HERO_N&HERO_N\n</MESSAGE>\n<EOF>\n");
    EXPECT_NE(Problems().find("2: error: the text is 400 bytes once the names are put in"),
              std::string::npos);
    // A single name makes 200 bytes, which fits, so a long name alone is no problem.
    WriteScript("s.txt", "<MESSAGE>\ntext\t= &HERO_N\n</MESSAGE>\n<EOF>\n");
    EXPECT_EQ(Problems(), "");
    nameTable = kept;
}

// Checks the raw bytes of a script's lines. The file is written with WriteBytes, which leaves the
// length, the broken character and the missing line end as they are given.
TEST_F(LintScript, ReportsLineBytes) {
    // A line of 256 bytes on line 2, a broken lead byte on line 3 and a last line without
    // its line break.
    WriteBytes("script/s.txt",
               "<LEAVE>\r\n" + std::string(256, 'a') + "\r\n\x82\r\n</LEAVE>\r\n<EOF>");
    const std::string all = Problems();
    // 256 bytes are one more than the line buffer holds. The 0x82 opens a two-byte character, and
    // the CR after it cannot be its second byte.
    for (const char* found :
         {"2: error: the line is 256 bytes", "3: error: bytes that are not code page 932",
          "5: error: the last line has no CR LF"}) {
        EXPECT_NE(all.find(found), std::string::npos) << found << " in\n" << all;
    }
}

// A file in the wrong encoding or with the wrong line ends reads as other lines than the
// writer sees: one error says so, and nothing else is reported from it.
TEST_F(LintScript, WrongEncodingOrLineEndsIsOneError) {
    // The script has 11 lines, the number in the first message. Its conversation has one page with
    // text and no talk wait, which would be reported in a readable file, so the exact comparisons
    // below also show that those checks are held back.
    const std::string script = "<FADE>\ntype\t= 暗転\n</FADE>\n<TALK>\n<SET>\n<TEXT>\n"
                               "text\t= あ\n</TEXT>\n</SET>\n</TALK>\n<EOF>\n";
    // The right code page with plain LF, so only the line ends are wrong.
    WriteBytes("script/s.txt", Utf8ToCp932(script));
    EXPECT_EQ(Problems(), "1: error: 11 lines end in LF, not CR LF: the reader joins them (save "
                          "the file with CR LF line ends, or write the story in UTF-8 and run "
                          "karunera-tool convert FOLDER OUT)\n");
    // The opposite case: CR LF ends, with the characters left in UTF-8. Going byte by byte is
    // correct because no byte of a longer UTF-8 character has the value of "\n".
    std::string utf8;
    for (char c : script) {
        utf8 += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    WriteBytes("script/s.txt", utf8);
    EXPECT_EQ(Problems(), "1: error: the file is UTF-8; the game reads code page 932 "
                          "(Shift-JIS) with CR LF (karunera-tool convert FOLDER OUT converts a "
                          "folder written in UTF-8)\n");
}

// Times below zero, and jumps that bring an act back to the top of its own script for
// ever.
TEST_F(LintScript, ReportsNegativeTimesAndEndlessJumpsToItself) {
    // The wait in the fourth script only delays the jump and offers no way out, so it does not
    // stop the warning. In the fifth script the second entry leads elsewhere, but without a roll
    // nothing makes the choice change.
    ExpectFindings({
        {"<WAIT>\ntype\t= 時間\ntime\t= -30\n</WAIT>\n<EOF>\n",
         "3: warning: negative time -30 in <WAIT>: the wait ends at the next tick"},
        {"<MESSAGE>\ntext\t= 第一ラウンド\ntime\t= -1\n</MESSAGE>\n<EOF>\n",
         "3: warning: negative time -1 in <MESSAGE>: the caption never shows"},
        {"<CAMERA>\nact\t= 移動\ntime\t= -5\n</CAMERA>\n<EOF>\n",
         "3: warning: negative time -5 in <CAMERA>: it counts as no time at all"},
        {"<WAIT>\ntype\t= 時間\ntime\t= 30\n</WAIT>\n<CONTINUE>\nfile\t= s.txt\n</CONTINUE>\n"
         "<EOF>\n",
         "5: warning: jumps back to this script with nothing before it that can leave it"},
        {"<BRANCH>\nnum\t= 1\nfile\t= s.txt\nnum\t= 2\nfile\t= other.txt\n</BRANCH>\n<EOF>\n",
         "1: warning: branch entry 1 leads back to this script with no roll before it"},
    });
    // A roll before the branch, or a way to another script before the jump, can end it.
    WriteScript("other.txt", "<EOF>\n");
    // In the first script a throw of 2 leaves for other.txt; in the second the branch can leave
    // before <CONTINUE> is reached. The third has times of exactly 0, which are allowed: only
    // values below zero get the warning. The listing must be empty, so other.txt has to exist by
    // now.
    for (const char* text :
         {"<DICE>\ntype\t= 操作\nnum1\t= 1\nnum2\t= 2\n</DICE>\n<BRANCH>\nnum\t= 1\n"
          "file\t= s.txt\nnum\t= 2\nfile\t= other.txt\n</BRANCH>\n<EOF>\n",
          "<BRANCH>\nnum\t= 1\nfile\t= other.txt\n</BRANCH>\n<CONTINUE>\nfile\t= s.txt\n"
          "</CONTINUE>\n<EOF>\n",
          "<WAIT>\ntype\t= 時間\ntime\t= 0\n</WAIT>\n<MESSAGE>\ntext\t= 第一ラウンド\ntime\t= 0\n"
          "</MESSAGE>\n<EOF>\n"}) {
        WriteScript("s.txt", text);
        EXPECT_EQ(Problems(), "") << text;
    }
}

// An archive that cannot be read is one problem, not one for each file it should hold.
TEST_F(LintScript, AnUnreadableArchiveIsNamedOnce) {
    // Makes the game read its files from archives, with a key that differs from the one the
    // archive is packed with below.
    SetUseArchiveFlag(TRUE);
    SetArchiveKeyString("the key");
    WriteBytes("sound/a.wav", "");
    std::string error;
    ASSERT_TRUE(platform::PackArchive((root_ / "sound").string(), (root_ / "sound.arc").string(),
                                      "another key", &error))
        << error;
    // With the folder gone, the archive is the only place left where the sounds could be found.
    std::filesystem::remove_all(root_ / "sound");
    WriteScript("s.txt", "<SOUND>\nfile\t= a.wav\n</SOUND>\n<SOUND>\nfile\t= b.wav\n</SOUND>\n"
                         "<TALK>\n<SET>\n<SE>\nfile\t= c.wav\n</SET>\n<SET>\n</SET>\n</TALK>\n"
                         "<WAIT>\ntype\t= 会話\n</WAIT>\n<EOF>\n");
    // The script asks for three sounds, two in <SOUND> blocks and one on a page. Each lookup meets
    // the same unreadable archive, and one problem must come of it.
    std::vector<LintProblem> problems;
    LintActScript("s.txt", &problems);
    // Switched off before the assertions, since a failing ASSERT leaves the test at once and the
    // setting would stay on for the tests after it.
    SetUseArchiveFlag(FALSE);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(FormatLintProblem(problems[0]),
              "sound.arc:0: error: the archive cannot be read: it was made with another key; the "
              "game finds none of the files in it");
}

TEST_F(LintScript, MissingScriptIsOneProblem) {
    std::vector<LintProblem> problems;
    LintActScript("absent.txt", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(FormatLintProblem(problems[0]),
              "script/absent.txt:0: error: the script does not exist");
}

// A whole story's missing files name the act of the scenario table that asks for them.
TEST_F(LintScript, MissingFilesOfTheStoryNameTheirAct) {
    // No act's script or map is written first, so the linter finds them missing as it goes through
    // the scenario table.
    std::vector<LintProblem> problems;
    LintContent(&problems);
    std::string all;
    for (const LintProblem& p : problems) {
        all += FormatLintProblem(p) + "\n";
    }
    // Two samples are enough, a script and a map. The table asks for more files than these, so the
    // listing is searched and not compared whole.
    for (const char* found :
         {"script/PRLG_ACT01.txt:0: error: the script does not exist (named by chapter 1, turn "
          "0, act 0)\n",
          "map/食堂.txt:0: error: the map does not exist (named by chapter 1, turn 0, act 1)\n"}) {
        EXPECT_NE(all.find(found), std::string::npos) << found;
    }
}

// First runs with no name file at all, which is one error and not one for each key, then with a
// file that lacks a single key.
TEST_F(LintScript, ReportsMissingNameKeys) {
    std::vector<LintProblem> problems;
    LintNameFile(&problems);
    EXPECT_EQ(Listed(problems, "name.ini"),
              "0: error: the name file does not exist: every name shows as \"失敗\"\n");
    std::string all = "[NAME]\n";
    // Starts at 1 to leave out slot 0, whose key is the HERO_F that the second message names.
    for (int slot = 1; slot < kNameCount; ++slot) {
        all += std::string(NameKey(slot)) + "=x\n";
    }
    WriteText("name.ini", all);
    // Emptied so that the finding of the first run cannot appear in the second listing.
    problems.clear();
    LintNameFile(&problems);
    EXPECT_EQ(Listed(problems, "name.ini"),
              "0: error: no key HERO_F in [NAME]: the game shows \"失敗\" for &HERO_F\n");
}

// The guide's script examples read as the guide says: nothing to report but the files
// they name, which this folder does not have.
TEST_F(LintScript, GuideExamplesHaveNoOtherProblems) {
    // Reads the guide itself, so a change to one of its examples is checked the next time the
    // tests run.
    std::ifstream guide(std::string(KARUNERA_FIXTURES) + "/../../docs/writing-stories.md");
    ASSERT_TRUE(guide.is_open());
    std::vector<std::string> examples;
    bool inside = false;
    for (std::string line; std::getline(guide, line);) {
        // An example opens only at a fence marked "act". Blocks with another mark or none are
        // passed over, as their lines come while inside is false. std::getline drops the line
        // break, so it is added again for each line kept.
        if (line == "```act") {
            inside = true;
            examples.emplace_back();
        } else if (inside && line == "```") {
            inside = false;
        } else if (inside) {
            examples.back() += line + "\n";
        }
    }
    // Without this check the loop below would pass with nothing tested, for example after the
    // guide changed the mark on its fences.
    ASSERT_FALSE(examples.empty());
    for (const std::string& example : examples) {
        WriteScript("s.txt", example);
        std::vector<LintProblem> problems;
        LintActScript("s.txt", &problems);
        // An example may have no problem at all, but each one it has must be a missing file. As a
        // script without "<EOF>" is an error, the examples have to be whole scripts and not
        // fragments.
        for (const LintProblem& p : problems) {
            EXPECT_NE(p.message.find("does not exist"), std::string::npos)
                << example << FormatLintProblem(p);
        }
    }
}

// Maps against their declared size and their tileset (64 x 64 pixels: 4 tiles).
TEST(LintMap, ReportsSizeTileAndPieceProblems) {
    // A map of 2 x 2 cells that uses each of the tiles 0 to 3 once, with a piece on cell 3, the
    // last one. The faulty maps are made from it with one change each, so a finding can only come
    // from that change.
    stage_test::MapSpec clean;
    clean.width = 2;
    clean.height = 2;
    clean.layers[0] = {0, 1, 2, 3};
    clean.pieces = {{3, 0, 0, 1, 1}};
    stage_test::MapSpec tileBeyond = clean;
    // Cell (1, 0) has tile 4, one past the last, and the -2 after it is out of range too. The
    // linter names the first and counts the other as "1 more cells like it"; -1 is an empty cell
    // and is allowed.
    tileBeyond.layers[1] = {-1, 4, -2, -1};
    stage_test::MapSpec pieces = clean;
    // One fault for each piece: a cell outside the map, edges in the wrong order, and an area that
    // reaches index 2 where the tileset has only 0 and 1.
    pieces.pieces = {{4, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 2, 1}};
    const std::string full = stage_test::MapText(clean);
    std::string shortLayer = full;
    // Looks for the value together with the closing tag, so the last value of the first layer is
    // cut and not another 3 in the file. The three characters removed are the digit and its CR LF,
    // which takes the whole line away.
    shortLayer.replace(shortLayer.find("3\r\n</LAYER1>"), 3, "");
    std::string word = full;
    word.replace(word.find("2\r\n3\r\n</LAYER1>"), 1, "x");

    const std::pair<std::string, std::string> cases[] = {
        {full, ""},
        {shortLayer, "6: error: <LAYER1> holds 3 values; 2 x 2 cells ask for 4"},
        {word, "9: error: \"x\" in <LAYER1> is not a number"},
        {stage_test::MapText(tileBeyond),
         "14: error: <LAYER2> cell (1, 0) is tile 4, but the tileset has 4 tiles (0 to 3, -1 "
         "empty); 1 more cells like it\n"},
        {stage_test::MapText(pieces),
         "32: error: build piece 1: MAS 4 is not a cell of the map (0 to 3)\n"
         "37: error: build piece 2 is empty: TOP after BTM or LFT after RIT\n"
         "42: error: build piece 3 reaches outside the tileset (2 x 2 tiles)\n"},
        {"<STATUS>\r\nX\t= 2\r\n", "1: error: the reader stops in <STATUS>"},
    };
    // Each case gets a stage of its own, so no map or picture is left over from the case before.
    for (const auto& [text, found] : cases) {
        stage_test::HeadlessStage stage;
        stage.Write("map/m.txt", text);
        // 64 pixels a side hold 2 x 2 tiles of 32 pixels, the 4 tiles that the messages count.
        stage.WriteBmp("graphic/マップチップ/tiles.bmp", 64, 64, 0x808080);
        stage.Start({});
        std::vector<LintProblem> problems;
        LintStageMap("m.txt", &problems);
        const std::string all = Listed(problems, "map/m.txt");
        // The clean map needs a comparison, because searching for an empty string succeeds in any
        // listing.
        if (found.empty()) {
            EXPECT_EQ(all, "");
        } else {
            EXPECT_NE(all.find(found), std::string::npos) << text << "found:\n" << all;
        }
    }
    // The clean map again, this time without its tileset picture. The listing must hold that one
    // error alone: with no picture there is no number of tiles to check the cells and pieces
    // against.
    stage_test::HeadlessStage stage;
    stage.Write("map/m.txt", full);
    stage.Start({});
    std::vector<LintProblem> problems;
    LintStageMap("m.txt", &problems);
    EXPECT_EQ(Listed(problems, "map/m.txt"),
              "4: error: tileset \"tiles.bmp\" does not exist under graphic/マップチップ or is "
              "not a picture\n");
}

// Runs the tool and returns its exit code; its standard output goes to out.
int RunTool(const std::string& arguments, std::string* out) {
    // The shell splits this command, so a caller has to put quotes around a path that may hold
    // blanks. Standard error is not caught and goes where the test's own goes.
    const std::string command = std::string(KARUNERA_TOOL) + " lint " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    // Reads until the tool closes its output, before pclose waits for it to end. The text is added
    // to out, so a caller that runs the tool again clears the string first.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        *out += buffer;
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, from which the exit code has to be taken. A tool ended by a
    // signal has no exit code and gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool on a folder: sorted lines, a summary, exit 1 only for errors, and JSON.
TEST_F(LintScript, ToolPrintsProblemsSummaryAndExitCode) {
    // One script without problems, one with only a warning and one with two errors, to tell apart
    // the exit codes and the counts.
    WriteScript("good.txt", "<FADE>\ntype\t= 暗転\n</FADE>\n<EOF>\n");
    WriteScript("warned.txt", "stray words\n<EOF>\n");
    WriteScript("bad.txt", "<FADE>\ntype\t= 暗\n</FADE>\n<FADES>\n<EOF>\n");
    const std::string root = "'" + root_.string() + "'";
    std::string out;
    // With --script only the named file is checked, so bad.txt in the same folder changes neither
    // the summary nor the exit code.
    EXPECT_EQ(RunTool(root + " --script good.txt", &out), 0);
    EXPECT_EQ(out, "0 errors, 0 warnings\n");
    out.clear();
    // The folder can also be given with --root. A warning alone keeps the exit code at 0, and the
    // summary writes "1 warning" without the plural.
    EXPECT_EQ(RunTool("--root " + root + " --script warned.txt", &out), 0);
    EXPECT_EQ(out, "script/warned.txt:1: warning: text outside any block is ignored\n"
                   "0 errors, 1 warning\n");
    out.clear();
    // warned.txt is named first but printed last: the output is sorted by file and line, whatever
    // the order of the arguments. One file with errors is enough for exit code 1.
    EXPECT_EQ(RunTool(root + " --script warned.txt --script bad.txt", &out), 1);
    EXPECT_EQ(out, "script/bad.txt:2: error: \"暗\" is not a value of \"type\" in <FADE> (did "
                   "you mean \"暗転\"?)\n"
                   "script/bad.txt:4: error: unknown tag <FADES> (did you mean \"<FADE>\"?)\n"
                   "script/warned.txt:1: warning: text outside any block is ignored\n"
                   "2 errors, 1 warning\n");
    out.clear();
    EXPECT_EQ(RunTool(root + " --script bad.txt --json", &out), 1);
    // The output must be JSON and nothing else. A summary line after it would make parse throw,
    // which fails the test.
    const nlohmann::json json = nlohmann::json::parse(out);
    EXPECT_EQ(json["errors"], 2);
    EXPECT_EQ(json["warnings"], 0);
    EXPECT_EQ(json["problems"][1], (nlohmann::json{{"file", "script/bad.txt"},
                                                   {"line", 4},
                                                   {"severity", "error"},
                                                   {"message", "unknown tag <FADES> (did you "
                                                               "mean \"<FADE>\"?)"}}));
}

// The demo story, as the build puts it in the game folder, has nothing to report.
TEST(LintDemo, DemoStoryLintsClean) {
    // A path fixed when the tests are built. The folder can be without content, and then the test
    // is skipped and does not fail.
    const std::filesystem::path dist = KARUNERA_DIST;
    if (!std::filesystem::exists(dist / "script")) {
        GTEST_SKIP() << "the game folder " << dist << " has no content (not built)";
    }
    std::string out;
    EXPECT_EQ(RunTool("'" + dist.string() + "'", &out), 0);
    // The exit code alone would not do, since it is 0 with warnings too; the summary shows that
    // there are none.
    EXPECT_EQ(out, "0 errors, 0 warnings\n");
}

} // namespace

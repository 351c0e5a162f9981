// Checking content: each kind of problem a story writer can make in an act script, the
// files a script names, and the tool's output and exit code on a small folder.
#include "story/content_lint.h"

#include "../actscript/act_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

class LintScript : public ActFixture {
  protected:
    // The problems of script/s.txt as "line: message" strings.
    std::vector<std::string> Problems() {
        std::vector<LintProblem> problems;
        LintActScript("s.txt", &problems);
        std::vector<std::string> lines;
        for (const LintProblem& p : problems) {
            EXPECT_EQ(p.path, "script/s.txt");
            lines.push_back(std::to_string(p.line) + ": " + p.message);
        }
        return lines;
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

TEST_F(LintScript, CleanScriptHasNoProblems) {
    WriteScript("next.txt", "<EOF>\n");
    WriteScript("s.txt", "<FADE>\ntype\t= フェードアウト（遅）\n</FADE>\n"
                         "<FLAG>\ntype\t= 回想\nstate\t= 取得\npara\t= 黄緑\n</FLAG>\n"
                         "<SOUND>\nact\t= 停止\n</SOUND>\n"
                         "<TALK>\n<SET>\n</SET>\n</TALK>\n"
                         "<CONTINUE>\nfile\t= next.txt\n</CONTINUE>\n<EOF>\n");
    EXPECT_EQ(Joined(Problems()), "");
}

TEST_F(LintScript, ReportsEachKindOfProblemAtItsLine) {
    struct Case {
        const char* script; // UTF-8, '\n' written as CR LF
        const char* found;  // "line: start of the message"
    };
    const Case cases[] = {
        {"<FADE>\ntype\t= フェードアウト遅\n</FADE>\n<EOF>\n",
         "2: \"フェードアウト遅\" is not a value of \"type\""},
        {"<FADE>\ntipe\t= 暗転\n</FADE>\n<EOF>\n", "2: \"tipe\" is not a key of <FADE>"},
        {"<FADE>\n</FADE>\n<EOF>\n", "1: <FADE> has no \"type\""},
        {"<APPEAR>\nname\t= a\nuid\t= 1\n</APPEAR>\n<EOF>\n", "1: <APPEAR> has no \"mas_x\""},
        {"<LEAVE>\nuid\t= x\n</LEAVE>\n<EOF>\n", "2: \"x\" is not a value of \"uid\""},
        {"<FADE>\ntype\t= 暗転\n<EOF>\n", "1: <FADE> is not closed"},
        {"<FADE>\ntype\t= 暗転\n<LEAVE>\nuid\t= 1\n</LEAVE>\n</FADE>\n<EOF>\n",
         "3: <LEAVE> inside <FADE> of line 1"},
        {"<FADE>\ntype\t= 暗転\n</FADE>\n", "3: no \"<EOF>\" line"},
        {" <FADE>\n<EOF>\n", "1: blanks around the tag <FADE>"},
        {"<FADE>\ntype\t= 暗転\n</FADE> \n</FADE>\n<EOF>\n", "3: blanks around </FADE>"},
        {"<FADES>\n<EOF>\n", "1: unknown tag <FADES>"},
        {"<FLAG>\ntype\t= 回想\nmemory\t= NO_SUCH_SCENE\n</FLAG>\n<EOF>\n",
         "3: \"NO_SUCH_SCENE\" is not a value of \"memory\""},
        {"<RULE>\nlabel\t= GAME_RULE_MAIN_9\n</RULE>\n<EOF>\n",
         "2: \"GAME_RULE_MAIN_9\" is not a value of \"label\""},
        {"<BGM>\nact\t= 再生\n</BGM>\n<EOF>\n", "1: <BGM> plays but has no \"file\""},
        {"<CONTINUE>\nfile\t= gone.txt\n</CONTINUE>\n<EOF>\n",
         "1: script \"script\\gone.txt\" does not exist"},
        {"<BRANCH>\nnum\t= 1\nfile\t= gone.txt\n</BRANCH>\n<EOF>\n",
         "1: branch script \"script\\gone.txt\" does not exist"},
        {"<LEAVE>\nuid\t= 1\n</LEAVE>\n<SOUND>\nfile\t= a.wav\n</SOUND>\n<EOF>\n",
         "4: sound \".\\sound\\a.wav\" does not exist"},
        {"<BGM>\nfile\t= a.ogg\n</BGM>\n<EOF>\n", "1: music \".\\bgm\\a.ogg\" does not exist"},
        {"<APPEAR>\nname\t= hero\ntype\t= 操作\nuid\t= 1\nmas_x\t= 1\nmas_y\t= 1\nface\t= 0\n"
         "</APPEAR>\n<EOF>\n",
         "1: chip \".\\graphic\\キャラチップ\\hero.bmp\" does not exist"},
    };
    for (const Case& c : cases) {
        WriteScript("s.txt", c.script);
        const std::string all = Joined(Problems());
        EXPECT_NE(all.find(c.found), std::string::npos) << c.script << "found:\n" << all;
    }
}

TEST_F(LintScript, ReportsLineBytes) {
    // LF only on line 1, a line of 256 bytes on line 2, a broken lead byte on line 3 and a
    // last line without its line break.
    WriteBytes("script/s.txt",
               "<LEAVE>\n" + std::string(256, 'a') + "\r\n\x82\r\n</LEAVE>\r\n<EOF>");
    const std::string all = Joined(Problems());
    for (const char* found : {"1: line ends in LF, not CR LF", "2: line is 256 bytes",
                              "3: bytes that are not code page 932", "5: last line has no CR LF"}) {
        EXPECT_NE(all.find(found), std::string::npos) << found << " in\n" << all;
    }
}

TEST_F(LintScript, ReportsNamesInConversations) {
    WriteScript("s.txt", "<TALK>\n<SET>\ntext\t= あ\n<STAND>\nuid\t= 10\nfile\t= nobody.bmp\n"
                         "</STAND>\n</SET>\n</TALK>\n<EOF>\n");
    const std::string all = Joined(Problems());
    EXPECT_NE(all.find("1: stand picture"), std::string::npos) << all;
    EXPECT_NE(all.find("nobody.bmp"), std::string::npos) << all;
}

TEST_F(LintScript, MissingScriptIsOneProblem) {
    std::vector<LintProblem> problems;
    LintActScript("absent.txt", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(FormatLintProblem(problems[0]), "script/absent.txt:0: the script does not exist");
}

// The tool on a folder: exit 1 and one line per problem, exit 0 when clean.
TEST_F(LintScript, ToolPrintsProblemsAndExitCode) {
    WriteScript("good.txt", "<FADE>\ntype\t= 暗転\n</FADE>\n<EOF>\n");
    WriteScript("bad.txt", "<FADE>\ntype\t= 暗\n</FADE>\n<EOF>\n");
    auto run = [&](const char* script, std::string* out) {
        const std::string command =
            std::string(KARUNERA_TOOL) + " lint --root '" + root_.string() + "' --script " + script;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            *out += buffer;
        }
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run("good.txt", &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(run("bad.txt", &out), 1);
    EXPECT_EQ(out, "script/bad.txt:2: \"暗\" is not a value of \"type\" in <FADE>\n");
}

} // namespace

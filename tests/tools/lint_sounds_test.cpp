// Lint on looping sounds: a page's sound or a conversation's end stops the oldest sound
// playing, so a loop started before a conversation dies there unless the script stops it
// itself right after the conversation or starts it again.
#include "lint/content_lint.h"

#include "../actscript/act_fixture.h"

#include <string>

namespace {

class LintSounds : public ActFixture {
  protected:
    // The warnings about loops, "line: what stops it", one a line.
    std::string LoopWarnings(const std::string& body) {
        WriteBytes("sound/rain.ogg", "");
        WriteBytes("sound/se.wav", "");
        WriteScript("s.txt", body + "<EOF>\n");
        std::vector<LintProblem> problems;
        LintActScript("s.txt", &problems);
        std::string found;
        for (const LintProblem& p : problems) {
            if (p.message.find("looping sound") != std::string::npos) {
                found += std::to_string(p.line) + ": " +
                         p.message.substr(0, p.message.find(" stops")) + "\n";
            }
        }
        return found;
    }
};

const std::string kRain = "<SOUND>\nfile\t= rain.ogg\nloop\t= あり\n</SOUND>\n";
const std::string kRainStop = "<SOUND>\nact\t= 停止\nfile\t= rain.ogg\n</SOUND>\n";
const std::string kSe = "<SOUND>\nfile\t= se.wav\n</SOUND>\n";
const std::string kTalkWait = "<WAIT>\ntype\t= 会話\n</WAIT>\n";
// A conversation of two pages, the second with a sound when asked.
std::string Talk(bool pageSound) {
    return "<TALK>\n<SET>\n<TEXT>\ntext\t= あ\n</TEXT>\n</SET>\n<SET>\n<TEXT>\ntext\t= い\n"
           "</TEXT>\n" +
           std::string(pageSound ? "<SE>\nfile\t= se.wav\n" : "") + "</SET>\n</TALK>\n";
}

TEST_F(LintSounds, WarnsWhereAConversationStopsALoopBeforeTheScriptDoes) {
    struct {
        std::string body;
        std::string found;
    } cases[] = {
        // The page's sound (line 15) stops the rain of line 1; its stop then stops nothing.
        {kRain + Talk(true) + kTalkWait + kRainStop, "15: the sound of this page\n"},
        // The end of the conversation (line 16) stops it while the act goes on.
        {kRain + Talk(false) + kTalkWait + kSe + kRainStop, "16: the end of this conversation\n"},
        // A loop never stopped by the script dies at the conversation's end as well.
        {kRain + Talk(false), "16: the end of this conversation\n"},
        // The end stops the oldest loop only: a second loop lives on to its own stop.
        {kRain + kRain + Talk(false) + kTalkWait + kRainStop + kRainStop, ""},
        // Stopped or started again right after the conversation: what the writer meant.
        {kRain + Talk(false) + kTalkWait + kRainStop, ""},
        {kRain + Talk(false) + kTalkWait + kRain + kRainStop, ""},
        // A loop started after the conversation, or a one-shot before it: nothing to say.
        {Talk(true) + kRain + kRainStop, ""},
        {kSe + Talk(true), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoopWarnings(c.body), c.found) << c.body;
    }
}

} // namespace

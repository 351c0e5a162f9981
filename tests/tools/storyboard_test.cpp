// `karunera-tool storyboard` on a small act: one panel for each page fully shown (a
// conversation's last page closes it and is never shown), each wait longer than a second
// and each roll, cut-in and roulette that ends, in that order, none for a short wait; the
// sheet has room for exactly those panels.
#include "../platform/temp_root.h"

#include "platform/platform.h"
#include "story/scenario_table.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace {

// Code page 932 with CR LF, as the game reads scripts.
std::string ScriptBytes(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return Utf8ToCp932(crlf);
}

// A big-endian number of the PNG header.
int HeaderNumber(const std::string& png, size_t at) {
    int value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(png[at + i]);
    }
    return value;
}

TEST(ToolStoryboard, SmallActHasOnePanelPerShownMoment) {
    TempRoot root;
    BuildScenarioTable();
    const std::string script = Cp932ToUtf8(ScenarioAt(1, 0, 0).scriptFile);
    root.Write("script/" + script,
               ScriptBytes("<FADE>\ntype\t= フェードアウト（早）\n</FADE>\n"
                           "<WAIT>\ntype\t= フェード\n</WAIT>\n"
                           "<TALK>\n<SET>\n<TEXT>\ntext\t= 一枚目\n</TEXT>\n</SET>\n"
                           "<SET>\n<TEXT>\ntext\t= 二枚目＠二行目\n</TEXT>\n</SET>\n"
                           "<SET>\n</SET>\n</TALK>\n"
                           "<WAIT>\ntype\t= 会話\n</WAIT>\n"
                           "<WAIT>\ntype\t= 時間\ntime\t= 30\n</WAIT>\n"
                           "<WAIT>\ntype\t= 時間\ntime\t= 90\n</WAIT>\n"
                           "<DICE>\ntype\t= 操作\nnum1\t= 2\nnum2\t= 5\n</DICE>\n"
                           "<WAIT>\ntype\t= ダイス\n</WAIT>\n"
                           "<CUTIN>\ntype\t= 白いカード取得\n</CUTIN>\n"
                           "<WAIT>\ntype\t= カットイン\n</WAIT>\n"
                           "<ROULETTE>\nstop\t= 紫\n</ROULETTE>\n"
                           "<WAIT>\ntype\t= カットイン\n</WAIT>\n<EOF>\n"));
    const std::string sheet = root.path() + "/sheet.png";
    const std::string command = std::string(KARUNERA_TOOL) + " storyboard --root " + root.path() +
                                " --warp 1,0,0 --out " + sheet;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;

    // "N: frame F, kind" per panel, then the count.
    std::vector<std::string> kinds;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t comma = line.rfind(", ");
        if (line.find(": frame ") != std::string::npos && comma != std::string::npos) {
            kinds.push_back(line.substr(comma + 2));
        }
    }
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"page", "page", "wait", "roll", "cut-in", "roulette"}))
        << out;
    EXPECT_NE(out.find("6 panels in " + sheet), std::string::npos) << out;

    // Four thumbnails of 200 x 150 to a row, 6 pixels apart: two rows.
    const std::string png = root.Read("sheet.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(HeaderNumber(png, 16), 6 + 4 * 206);
    EXPECT_EQ(HeaderNumber(png, 20), 6 + 2 * 156);
}

} // namespace

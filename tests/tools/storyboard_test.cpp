// `karunera-tool storyboard` on a small act: one panel for each page fully shown (a
// conversation's last page closes it and is never shown), each wait longer than a second
// and each roll, cut-in and roulette that ends, in that order, none for a short wait, each
// with the script line the runner had read; the sheet has room for exactly those panels.
// An act that ends before it shows returns at once with one line that says why.
#include "../platform/temp_root.h"

#include "platform/platform.h"
#include "story/scenario_table.h"
#include "storyboard/storyboard.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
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

// Runs the tool on the root's act 1,0,0 with its output and errors in out; the exit code.
int RunStoryboard(const TempRoot& root, const std::string& arguments, std::string* out) {
    const std::string command = std::string(KARUNERA_TOOL) + " storyboard --root " + root.path() +
                                " --warp 1,0,0 " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        *out += buffer;
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    std::string out;
    EXPECT_EQ(RunStoryboard(root, "--out " + sheet, &out), 0) << out;

    // "N: frame F, kind, script line L" per panel, then the count. Pages are labelled with
    // their text's line; the others end at their waits.
    std::vector<std::string> kinds;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t kind = line.find(", ");
        const size_t where = line.find(", ", kind + 2);
        if (line.find(": frame ") != std::string::npos && where != std::string::npos) {
            kinds.push_back(line.substr(kind + 2));
        }
    }
    const std::string at = ", " + script + " line ";
    EXPECT_EQ(kinds, (std::vector<std::string>{"page" + at + "10", "page" + at + "15",
                                               "wait" + at + "31", "roll" + at + "39",
                                               "cut-in" + at + "45", "roulette" + at + "51"}))
        << out;
    EXPECT_NE(out.find("6 panels in " + sheet), std::string::npos) << out;

    // Three panels of the default width to a row, 6 pixels apart: two rows.
    const std::string png = root.Read("sheet.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const int height = kDefaultPanelWidth * 3 / 4;
    EXPECT_EQ(HeaderNumber(png, 16), 6 + 3 * (kDefaultPanelWidth + 6));
    EXPECT_EQ(HeaderNumber(png, 20), 6 + 2 * (height + 6));
}

// A script saved with LF line ends reads as no block at all: the game goes on to the next
// act at once, and so does the storyboard, saying why.
TEST(ToolStoryboard, ActThatEndsAtOnceSaysWhyInOneLine) {
    TempRoot root;
    BuildScenarioTable();
    const std::string script = Cp932ToUtf8(ScenarioAt(1, 0, 0).scriptFile);
    root.Write("script/" + script, Utf8ToCp932("<WAIT>\ntype\t= 時間\ntime\t= 600\n</WAIT>\n"
                                               "<EOF>\n"));
    std::string out;
    EXPECT_EQ(RunStoryboard(root, "--out " + root.path() + "/sheet.png", &out), 1);
    EXPECT_NE(out.find("karunera-tool storyboard: the act ended before it showed: script/" +
                       script +
                       ":1: error: 5 lines end in LF, not CR LF: the reader joins them (save the "
                       "file with CR LF line ends, or write the story in UTF-8 and run "
                       "karunera-tool convert FOLDER OUT)\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("panels in"), std::string::npos) << out;
}

// Panels of the width asked for, each labelled with its number, frame and line.
TEST(ToolStoryboard, SheetPanelsTakeTheWidthAskedFor) {
    const std::vector<uint32_t> grey(800 * 600, 0xFF808080);
    const std::vector<StoryboardPanel> panels = {{PanelKind::Page, 12, "a.txt", 3, grey},
                                                 {PanelKind::Wait, 40, "", 0, grey}};
    const SheetImage sheet = MakeContactSheet(panels, 240);
    EXPECT_EQ(sheet.width, 6 + 2 * 246);
    EXPECT_EQ(sheet.height, 6 + 180 + 6);
    // Inside the second panel, below its label, the grey screen; on the label, white ink.
    EXPECT_EQ(sheet.pixels[static_cast<size_t>(150 * sheet.width + 252 + 100)], 0xFF808080u);
    const auto labelRow = sheet.pixels.begin() + 7 * sheet.width;
    EXPECT_NE(std::find(labelRow + 6, labelRow + 246, 0xFFFFFFFFu), labelRow + 246);
}

} // namespace

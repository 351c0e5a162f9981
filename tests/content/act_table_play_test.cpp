// A copy of the demo with one act added to a turn through its act table, played headless
// by the tool: the game reads the table at start, plays the new act after the turn's
// first one and goes on to the next turn.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "../app/headless_run.h"
#include "demo_copy.h"

#include "platform/platform.h"

namespace {

// The act the writers' guide adds: a page after the first turn of round 1.
constexpr const char* kAddedScript = "<FADE>\n"
                                     "type\t= フェードアウト（早）\n"
                                     "</FADE>\n"
                                     "<WAIT>\n"
                                     "type\t= フェード\n"
                                     "</WAIT>\n"
                                     "<TALK>\n"
                                     "<SET>\n"
                                     "<STAND>\n"
                                     "uid\t= 80\n"
                                     "act\t= 登場\n"
                                     "file\t= hero_normal.bmp\n"
                                     "pos\t= 左\n"
                                     "</STAND>\n"
                                     "<TEXT>\n"
                                     "text\t= 【&HERO_N】＠……次は&FRIVOLOUSLAD_Nの番か。\n"
                                     "</TEXT>\n"
                                     "</SET>\n"
                                     "<SET>\n"
                                     "<#STAND_CLEAR>\n"
                                     "</SET>\n"
                                     "</TALK>\n"
                                     "<WAIT>\n"
                                     "type\t= 会話\n"
                                     "</WAIT>\n"
                                     "<FADE>\n"
                                     "type\t= フェードイン（早）\n"
                                     "</FADE>\n"
                                     "<WAIT>\n"
                                     "type\t= フェード\n"
                                     "</WAIT>\n"
                                     "<EOF>\n";
constexpr const char* kAddedLine =
    "2,0,1,CMN_R1_TURN01_ACT2.txt,研究室（ボードを前に）.txt,0,１巡目\n";

// UTF-8 text with '\n' stored as code page 932 with CR LF.
std::string Cp932CrLf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return Utf8ToCp932(crlf);
}

void Append(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// The act scripts the run opened and, as "page", each drawing of the added act's line.
std::vector<std::string> ScriptsAndPages(const std::filesystem::path& trace) {
    std::vector<std::string> seen;
    for (const nlohmann::json& call : ReadTraceFile(trace)) {
        const std::string first = call["a"][call["op"] == "FileRead_open" ? 0 : 2];
        if (first.starts_with("script/")) {
            seen.push_back(first.substr(7));
        } else if (first.starts_with("……次は") && (seen.empty() || seen.back() != "page")) {
            seen.push_back("page");
        }
    }
    return seen;
}

TEST(ContentActTable, DISABLED_AddedActPlaysAfterTheTurnsFirstAndTheStoryGoesOnToTheNextTurn) {
    const DemoCopy demo;
    if (!demo.Made()) {
        GTEST_SKIP() << "the demo's game folder has not been built";
    }
    std::ofstream(demo.Game() / "script" / "CMN_R1_TURN01_ACT2.txt", std::ios::binary)
        << Cp932CrLf(kAddedScript);
    Append(demo.Game() / "acts.txt", Cp932CrLf(kAddedLine));

    // Ctrl held from the start; a click every fourth frame turns pages and throws the dice.
    constexpr int kFrames = 600;
    std::ostringstream input;
    input << "1 keydown 29\n";
    for (int frame = 8; frame < kFrames; frame += 4) {
        input << frame << " mouse 400 300\n" << frame << " click left\n";
    }
    std::ofstream(demo.Root() / "input.txt") << input.str();
    const std::filesystem::path trace = demo.Root() / "trace.jsonl";
    const std::string command = std::string(KARUNERA_TOOL) + " run --root '" +
                                demo.Game().string() + "' --warp 2,0,0 --frames " +
                                std::to_string(kFrames) + " --input '" +
                                (demo.Root() / "input.txt").string() + "' --trace '" +
                                trace.string() + "' --trace-ops FileRead_open,DrawStringToHandle";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const std::vector<std::string> seen = ScriptsAndPages(trace);
    const auto first = std::find(seen.begin(), seen.end(), "CMN_R1_TURN01.txt");
    const auto added = std::find(first, seen.end(), "CMN_R1_TURN01_ACT2.txt");
    const auto page = std::find(added, seen.end(), "page");
    const auto next = std::find(page, seen.end(), "CMN_R1_TURN02.txt");
    ASSERT_NE(next, seen.end()) << testing::PrintToString(seen);
    // The added act is played where the turn's next act number stands, nowhere else.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "CMN_R1_TURN01_ACT2.txt"), 1);
}

} // namespace

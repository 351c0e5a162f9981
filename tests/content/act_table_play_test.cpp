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

// The act scripts the run opened and, as "picture", each load of the added act's standing
// picture: a conversation loads its pictures when it first draws them.
std::vector<std::string> ScriptsAndPictures(const std::filesystem::path& trace) {
    std::vector<std::string> seen;
    for (const nlohmann::json& call : ReadTraceFile(trace)) {
        const std::string file = call["a"][0];
        if (file.starts_with("script/")) {
            seen.push_back(file.substr(7));
        } else if (file == "graphic/立ち絵/hero_normal.bmp") {
            seen.push_back("picture");
        }
    }
    return seen;
}

TEST(ContentActTable, AddedActPlaysAfterTheTurnsFirstAndTheStoryGoesOnToTheNextTurn) {
    const DemoCopy demo;
    if (!demo.Made()) {
        GTEST_SKIP() << "the demo's game folder has not been built";
    }
    std::ofstream(demo.Game() / "script" / "CMN_R1_TURN01_ACT2.txt", std::ios::binary)
        << Cp932CrLf(kAddedScript);
    Append(demo.Game() / "acts.txt", Cp932CrLf(kAddedLine));

    // A click every fourth frame turns pages and throws the dice. (Holding Ctrl would run
    // ten ticks a frame between conversations, and a short page can pass undrawn.)
    constexpr int kFrames = 700;
    std::ostringstream input;
    for (int frame = 8; frame < kFrames; frame += 4) {
        input << frame << " mouse 400 300\n" << frame << " click left\n";
    }
    std::ofstream(demo.Root() / "input.txt") << input.str();
    const std::filesystem::path trace = demo.Root() / "trace.jsonl";
    const std::string command = std::string(KARUNERA_TOOL) + " run --root '" +
                                demo.Game().string() + "' --warp 2,0,0 --frames " +
                                std::to_string(kFrames) + " --input '" +
                                (demo.Root() / "input.txt").string() + "' --trace '" +
                                trace.string() + "' --trace-ops FileRead_open,LoadGraph";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const std::vector<std::string> seen = ScriptsAndPictures(trace);
    const auto first = std::find(seen.begin(), seen.end(), "CMN_R1_TURN01.txt");
    const auto added = std::find(first, seen.end(), "CMN_R1_TURN01_ACT2.txt");
    const auto picture = std::find(added, seen.end(), "picture");
    const auto next = std::find(picture, seen.end(), "CMN_R1_TURN02.txt");
    ASSERT_NE(next, seen.end()) << testing::PrintToString(seen);
    // The added act is played where the turn's next act number stands, nowhere else.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "CMN_R1_TURN01_ACT2.txt"), 1);
}

} // namespace

// The in-game scene played whole through `karunera-tool run --warp` on a tiny content
// folder: the acts it loads in order, the frames at which it loads them, automatic
// saving, and the way back to the title when the story ends.
#include "platform/platform.h"
#include "../temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

class InGameRun : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("karunera_scene_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "content");
    }

    void TearDown() override { std::filesystem::remove_all(root_); }

    // Writes a content file: UTF-8 text stored in code page 932 with CR LF.
    void Write(const std::string& relative, const std::string& text) {
        std::string crlf;
        for (char c : text) {
            if (c == '\n') {
                crlf += '\r';
            }
            crlf += c;
        }
        const std::filesystem::path file =
            root_ / "content" /
            std::filesystem::path(std::u8string(relative.begin(), relative.end()));
        std::filesystem::create_directories(file.parent_path());
        const std::string bytes = Utf8ToCp932(crlf);
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs the tool; returns its exit code and keeps the trace of the kept operations.
    int Run(const std::string& arguments) {
        const std::filesystem::path trace = root_ / "trace.jsonl";
        const std::string command = std::string(KARUNERA_TOOL) + " run --root " +
                                    (root_ / "content").string() + " --trace " + trace.string() +
                                    " " + arguments + " > " + (root_ / "out.txt").string() +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        trace_.clear();
        std::ifstream in(trace);
        std::string line;
        while (std::getline(in, line)) {
            trace_.push_back(nlohmann::json::parse(line));
        }
        return ExitCodeOf(status);
    }

    // The scripts opened, each with the frame that opened it.
    std::vector<std::pair<int, std::string>> ScriptsOpened() const {
        std::vector<std::pair<int, std::string>> opened;
        for (const nlohmann::json& call : trace_) {
            if (call["op"] == "FileRead_open") {
                const std::string path = call["a"][0];
                if (path.rfind("script/", 0) == 0) {
                    opened.emplace_back(call["f"].get<int>(), path.substr(7));
                }
            }
        }
        return opened;
    }

    // A silent WAV of ms milliseconds (mono, 16-bit, 8000 frames a second).
    void WriteSilentWav(const std::string& relative, int ms) {
        const uint32_t dataBytes = static_cast<uint32_t>(8 * ms * 2);
        std::string bytes = "RIFF";
        auto put32 = [&bytes](uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                bytes += static_cast<char>(v >> (8 * i));
            }
        };
        auto put16 = [&bytes](uint16_t v) {
            bytes += static_cast<char>(v);
            bytes += static_cast<char>(v >> 8);
        };
        put32(36 + dataBytes);
        bytes += "WAVEfmt ";
        put32(16);
        put16(1);
        put16(1);
        put32(8000);
        put32(16000);
        put16(2);
        put16(16);
        bytes += "data";
        put32(dataBytes);
        bytes += std::string(dataBytes, '\0');
        std::filesystem::create_directories((root_ / "content" / relative).parent_path());
        std::ofstream(root_ / "content" / relative, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The frames of the calls of op.
    std::vector<int> FramesOf(const std::string& op) const {
        std::vector<int> frames;
        for (const nlohmann::json& call : trace_) {
            if (call["op"] == op) {
                frames.push_back(call["f"].get<int>());
            }
        }
        return frames;
    }

    std::vector<char> Bookmark(int slot) const {
        std::ifstream file(root_ / "content" / "save" /
                               ("bookmark0" + std::to_string(slot) + ".sav"),
                           std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(file)), {});
    }

    std::filesystem::path root_;
    std::vector<nlohmann::json> trace_;
};

TEST_F(InGameRun, WarpPlaysActsInOrderAndSaves) {
    // Round 1's last turn waits 30 ticks, then round 2 begins (a new chapter).
    Write("script/CMN_R1_TURN08.txt", "<FADE>\ntype\t= フェードアウト（早）\n</FADE>\n"
                                      "<WAIT>\ntype\t= 時間\ntime\t= 30\n</WAIT>\n<EOF>\n");
    Write("script/CMN_R2_TURN01.txt", "<WAIT>\ntype\t= 時間\ntime\t= 10\n</WAIT>\n<EOF>\n");
    ASSERT_EQ(Run("--frames 43 --warp 2,7,0 --options 0,0,1 --slot 2"), 0);
    const std::vector<std::pair<int, std::string>> opened = ScriptsOpened();
    ASSERT_GE(opened.size(), 3u);
    EXPECT_EQ(opened[0], (std::pair<int, std::string>{0, "CMN_R1_TURN08.txt"}));
    // Read at frame 0, the wait ends in the 30th tick after it.
    EXPECT_EQ(opened[1], (std::pair<int, std::string>{30, "CMN_R2_TURN01.txt"}));
    // Read at frame 31, the wait ends at frame 41. Turn 1 of round 2 has no script here.
    EXPECT_EQ(opened[2], (std::pair<int, std::string>{41, "CMN_R2_TURN02.txt"}));

    // The bookmark holds the start of the last act whose script opened, with the options
    // of the warp: the acts of turn 1 that have no script here are not saved.
    const std::vector<char> bytes = Bookmark(2);
    ASSERT_EQ(bytes.size(), 444u);
    int32_t cursor[3];
    std::memcpy(cursor, bytes.data(), sizeof cursor);
    EXPECT_EQ(cursor[0], 3);
    EXPECT_EQ(cursor[1], 0);
    EXPECT_EQ(cursor[2], 0);
    EXPECT_EQ(bytes[440], 1);
    EXPECT_TRUE(Bookmark(0).empty());
}

TEST_F(InGameRun, TheEndOfAnEpilogueLeavesForTheTitle) {
    Write("script/EPLG_A.txt", "<WAIT>\ntype\t= 時間\ntime\t= 5\n</WAIT>\n<EOF>\n");
    ASSERT_EQ(Run("--frames 20 --warp 20,0,0 --options 0,0,1"), 0);
    ASSERT_EQ(ScriptsOpened().size(), 1u);
    // The scene draws every frame until the tick on which the story ends, which draws
    // nothing.
    std::vector<int> clearFrames;
    for (const nlohmann::json& call : trace_) {
        if (call["op"] == "ClearDrawScreen" && call["f"].get<int>() <= 5) {
            clearFrames.push_back(call["f"].get<int>());
        }
    }
    EXPECT_EQ(clearFrames, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(Bookmark(0).empty());
}

// Every act begins held black; a fade block whose type word is missing or unknown ends
// the curtain at once, and a fade wait after it ends in the same tick.
TEST_F(InGameRun, AFadeWithoutAKnownTypeWordEndsAtOnce) {
    for (const char* typeLine : {"", "type\t= フェイドアウト\n"}) {
        SCOPED_TRACE(typeLine);
        Write("script/EPLG_A.txt", std::string("<FADE>\n") + typeLine +
                                       "</FADE>\n<WAIT>\ntype\t= フェード\n</WAIT>\n"
                                       "<WAIT>\ntype\t= 時間\ntime\t= 5\n</WAIT>\n<EOF>\n");
        ASSERT_EQ(Run("--frames 20 --warp 20,0,0"), 0);
        std::vector<int> clearFrames;
        int curtains = 0; // black boxes over the whole screen while the act plays
        for (const nlohmann::json& call : trace_) {
            const int frame = call["f"].get<int>();
            if (frame > 6) {
                break;
            }
            if (call["op"] == "ClearDrawScreen") {
                clearFrames.push_back(frame);
            } else if (call["op"] == "DrawBox" &&
                       call["a"] == nlohmann::json::array({0, 0, 800, 600, 0, 1})) {
                ++curtains;
            }
        }
        // The time wait starts in the tick after the fade wait and ends at frame 6, and with
        // it the epilogue: that frame draws nothing.
        EXPECT_EQ(clearFrames, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(curtains, 0);
    }
}

// While the curtain opens, a caption fades in with the picture under it; over a screen
// held black it shows above the curtain.
TEST_F(InGameRun, ACaptionIsUnderTheCurtainWhileItMovesAndAboveItWhileItHoldsBlack) {
    const nlohmann::json curtain = nlohmann::json::array({0, 0, 800, 600, 0, 1});
    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "held black");
        Write("script/EPLG_A.txt", std::string("<FADE>\ntype\t= ") +
                                       (opening ? "フェードアウト（遅）" : "暗転") +
                                       "\n</FADE>\n<MESSAGE>\ntext\t= あ\ntime\t= 200\n</MESSAGE>\n"
                                       "<WAIT>\ntype\t= 時間\ntime\t= 150\n</WAIT>\n<EOF>\n");
        ASSERT_EQ(Run("--frames 40 --warp 20,0,0 --trace-ops DrawBox,DrawStringToHandle"), 0);
        // In frame 30 the curtain is half open (or still black) and the caption shown.
        int curtainAt = -1;
        int captionAt = -1;
        int at = 0;
        for (const nlohmann::json& call : trace_) {
            if (call["f"] != 30) {
                continue;
            }
            if (call["op"] == "DrawBox" && call["a"] == curtain) {
                curtainAt = at;
            } else if (call["op"] == "DrawStringToHandle" && captionAt == -1) {
                captionAt = at;
            }
            ++at;
        }
        ASSERT_NE(curtainAt, -1);
        ASSERT_NE(captionAt, -1);
        EXPECT_EQ(captionAt < curtainAt, opening);
    }
}

TEST_F(InGameRun, SoundWaitHoldsUntilTheSoundEndsOrCtrlSkipsIt) {
    Write("script/RUT_B1_R7_TURN05.txt", "<SOUND>\nfile\t= long.wav\n</SOUND>\n"
                                         "<WAIT>\ntype\t= 効果音\n</WAIT>\n<EOF>\n");
    WriteSilentWav("sound/long.wav", 500);

    // Unskipped, the act lasts as long as the sound: about 500 ms of 16 ms frames.
    ASSERT_EQ(Run("--frames 60 --warp 9,4,0"), 0);
    EXPECT_TRUE(FramesOf("StopSoundMem").empty());
    std::vector<std::pair<int, std::string>> opened = ScriptsOpened();
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[1].second, "RUT_B1_R7_TURN05_ACT2.txt");
    EXPECT_GE(opened[1].first, 28);
    EXPECT_LE(opened[1].first, 34);

    // Holding Ctrl from frame 5 stops the sound and ends the act in that frame's first tick.
    Write("input.txt", "5 keydown 29\n");
    ASSERT_EQ(Run("--frames 8 --warp 9,4,0 --input " + (root_ / "content" / "input.txt").string()),
              0);
    const std::vector<int> stops = FramesOf("StopSoundMem");
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.front(), 5);
    opened = ScriptsOpened();
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[1], (std::pair<int, std::string>{5, "RUT_B1_R7_TURN05_ACT2.txt"}));
}

// A conversation of the given pages of text, with its closing page, and its wait.
std::string Talk(const std::vector<std::string>& texts) {
    std::string talk = "<TALK>\n";
    for (const std::string& text : texts) {
        talk += "<SET>\n<TEXT>\ntext\t= " + text + "\n</TEXT>\n</SET>\n";
    }
    return talk + "<SET>\n</SET>\n</TALK>\n<WAIT>\ntype\t= 会話\n</WAIT>\n";
}

// The colours the marks were drawn in at a frame: "AUTO" and "SKIP", 0 when not drawn.
std::pair<unsigned, unsigned> MarksAt(const std::vector<nlohmann::json>& trace, int frame) {
    std::pair<unsigned, unsigned> colours{0, 0};
    for (const nlohmann::json& call : trace) {
        if (call["op"] != "DrawStringToHandle" || call["f"].get<int>() != frame) {
            continue;
        }
        if (call["a"][2] == "AUTO") {
            colours.first = call["a"][3].get<unsigned>();
        } else if (call["a"][2] == "SKIP") {
            colours.second = call["a"][3].get<unsigned>();
        }
    }
    return colours;
}

constexpr unsigned kLit = 0xFFFFFF;
constexpr unsigned kDimmed = 0x808080;

// Auto mode turned on with A plays a page, throws the dice for the player (the button,
// or "普通に振る" where the way is chosen), shows the result and plays the narration
// after it, and the act ends, all without a click; a click on the die's button keeps it on.
TEST_F(InGameRun, AutoModeThrowsTheDiceAndReadsOnToTheEndOfTheAct) {
    struct Case {
        const char* options;
        const char* input;
    };
    const Case cases[] = {
        {"0,0,0", "1 key 30\n"},
        {"1,0,0", "1 key 30\n"},
        // The button is clicked before auto mode throws it.
        {"0,0,0", "1 key 30\n150 mouse 400 300\n150 click left\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + c.input);
        Write("script/RUT_B1_R7_TURN05.txt",
              Talk({"あ"}) +
                  "<DICE>\ntype\t= 操作\nnum1\t= 4\nnum2\t= 6\nnum3\t= 9\n</DICE>\n"
                  "<WAIT>\ntype\t= ダイス\n</WAIT>\n" +
                  Talk({"&DICE"}) + "<EOF>\n");
        Write("input.txt", c.input);
        ASSERT_EQ(Run(std::string("--frames 1000 --trace-ops FileRead_open DrawStringToHandle "
                                  "--warp 9,4,0 --options ") +
                      c.options + " --input " + (root_ / "content" / "input.txt").string()),
                  0);
        const std::vector<std::pair<int, std::string>> opened = ScriptsOpened();
        ASSERT_GE(opened.size(), 2u);
        EXPECT_EQ(opened[1].second, "RUT_B1_R7_TURN05_ACT2.txt");
        // The narration names the result: "普通に振る" gives 6.
        if (c.options[0] == '1') {
            bool narrated = false;
            for (const nlohmann::json& call : trace_) {
                narrated =
                    narrated || (call["op"] == "DrawStringToHandle" && call["a"][2] == "６" &&
                                 call["f"].get<int>() < opened[1].first);
            }
            EXPECT_TRUE(narrated);
        }
        EXPECT_EQ(MarksAt(trace_, opened[1].first - 1).first, kLit);
    }
}

// Holding Ctrl skips a plain act's pages with the mark lit; in an epilogue it stops at the
// first page never read, with the mark dimmed, and goes on once the pages have been read.
TEST_F(InGameRun, SkippingStopsAtAnUnreadEpilogueAndSaysSo) {
    Write("script/EPLG_A.txt", Talk({"い", "ろ", "は"}) + "<EOF>\n");
    Write("input.txt", "1 keydown 29\n");
    const std::string input = " --input " + (root_ / "content" / "input.txt").string() +
                              " --trace-ops FileRead_open DrawStringToHandle ClearDrawScreen";
    ASSERT_EQ(Run("--frames 120 --warp 20,0,0 --options 0,0,1" + input), 0);
    EXPECT_EQ(MarksAt(trace_, 100).second, kDimmed);
    EXPECT_EQ(ScriptsOpened().size(), 1u);
    // The frame loop ran to its cap: the epilogue is still on its first page.
    EXPECT_FALSE(FramesOf("ClearDrawScreen").empty());
    EXPECT_EQ(FramesOf("ClearDrawScreen").back(), 119);

    // Read through with clicks, the pages are marked read; then Ctrl runs through them to
    // the title, the mark lit.
    std::string clicks;
    for (int frame = 10; frame < 200; frame += 10) {
        clicks += std::to_string(frame) + " click left\n";
    }
    Write("input.txt", clicks);
    ASSERT_EQ(Run("--frames 220 --warp 20,0,0 --options 0,0,1" + input), 0);
    Write("input.txt", "1 keydown 29\n");
    ASSERT_EQ(Run("--frames 120 --warp 20,0,0 --options 0,0,1" + input), 0);
    EXPECT_EQ(MarksAt(trace_, 5).second, kLit);
    int lastInGame = -1;
    for (const nlohmann::json& call : trace_) {
        if (call["op"] == "DrawStringToHandle" && call["a"][2] == "SKIP") {
            lastInGame = call["f"].get<int>();
        }
    }
    EXPECT_GT(lastInGame, 0);
    EXPECT_LT(lastInGame, 60);
}

} // namespace

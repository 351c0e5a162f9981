// The effects played by an act through `karunera-tool run --warp`: the frames at which the
// dice roll, the card cut-in, the caption and the announcement start, sound and end, and
// the results the roll and the torn card leave in the bookmark.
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

// Round 1's last turn: a roll of one candidate, a fulfilled black card, a caption and an
// announcement, then 160 ticks before the act ends.
constexpr const char* kAct = "<DICE>\nnum1\t= 3\n</DICE>\n"
                             "<WAIT>\ntype\t= ダイス\n</WAIT>\n"
                             "<CUTIN>\ntype\t= 黒いカード達成\n</CUTIN>\n"
                             "<WAIT>\ntype\t= カットイン\n</WAIT>\n"
                             "<MESSAGE>\ntext\t= 夕方\ntime\t= 60\n</MESSAGE>\n"
                             "<ANNOUNCE>\ntext\t= 告知\n</ANNOUNCE>\n"
                             "<WAIT>\ntype\t= 時間\ntime\t= 160\n</WAIT>\n<EOF>\n";

class EffectsSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("karunera_effects_scene_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "content");
    }

    void TearDown() override { std::filesystem::remove_all(root_); }

    // Writes a content file: UTF-8 text stored in code page 932 with CR LF.
    void WriteScript(const std::string& name, const std::string& text) {
        std::string crlf;
        for (char c : text) {
            if (c == '\n') {
                crlf += '\r';
            }
            crlf += c;
        }
        const std::filesystem::path file = root_ / "content" / "script" / name;
        std::filesystem::create_directories(file.parent_path());
        const std::string bytes = Utf8ToCp932(crlf);
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs the tool with the input lines; returns its exit code and reads the trace.
    int Run(const std::string& input, const std::string& arguments) {
        const std::filesystem::path inputFile = root_ / "input.txt";
        std::ofstream(inputFile) << input;
        const std::filesystem::path trace = root_ / "trace.jsonl";
        const std::string command = std::string(KARUNERA_TOOL) + " run --root " +
                                    (root_ / "content").string() + " --trace " + trace.string() +
                                    " --input " + inputFile.string() + " " + arguments + " > " +
                                    (root_ / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(trace);
        std::string line;
        while (std::getline(in, line)) {
            trace_.push_back(nlohmann::json::parse(line));
        }
        return ExitCodeOf(status);
    }

    // The frame of the first call of op whose first argument is first, or -1.
    int FrameOf(const std::string& op, const nlohmann::json& first) const {
        for (const nlohmann::json& call : trace_) {
            if (call["op"] == op && call["a"][0] == first) {
                return call["f"];
            }
        }
        return -1;
    }

    // The frame at which the font made with these arguments from frame from on was
    // deleted, or -1.
    int FontDeletedAt(const nlohmann::json& arguments, int from) const {
        int handle = -1;
        for (const nlohmann::json& call : trace_) {
            if (call["op"] == "CreateFontToHandle" && call["a"] == arguments && call["f"] >= from) {
                handle = call["r"];
            } else if (handle != -1 && call["op"] == "DeleteFontToHandle" &&
                       call["a"][0] == handle) {
                return call["f"];
            }
        }
        return -1;
    }

    int32_t BookmarkInt(int offset) const {
        std::ifstream file(root_ / "content" / "save" / "bookmark02.sav", std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
        EXPECT_EQ(bytes.size(), 444u);
        if (bytes.size() < static_cast<size_t>(offset) + 4) {
            return -999;
        }
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
        }
        return static_cast<int32_t>(value);
    }

    std::filesystem::path root_;
    std::vector<nlohmann::json> trace_;
};

TEST_F(EffectsSceneTest, AnActRollsTearsACardCaptionsAndAnnouncesOnItsFrames) {
    // Read in frame 0, the roll counts from frame 1: it sounds at counter 200 and from
    // then on a click ends it, so the click of frame 150 does nothing and that of frame
    // 300 ends it.
    WriteScript("CMN_R1_TURN08.txt", kAct);
    WriteScript("CMN_R2_TURN01.txt", "<WAIT>\ntype\t= 時間\ntime\t= 10\n</WAIT>\n<EOF>\n");
    const int end = 300;
    ASSERT_EQ(Run("150 click left\n300 click left\n",
                  "--frames 640 --warp 2,7,0 --options 0,0,1 --slot 2"),
              0);
    EXPECT_EQ(FrameOf("LoadSoundMem", "sound/DiceB11(WEB WAVE LIB 音と声のonline素材集).wav"), 201);
    // The cut-in starts in the tick the roll ends, sounds in its 11th update and ends
    // in its 151st, when the caption and the announcement start.
    EXPECT_EQ(FrameOf("LoadGraph", "graphic/カットイン/card_bb.bmp"), end);
    EXPECT_EQ(FrameOf("LoadSoundMem", "sound/A5_05170（やぶれる）.WAV"), end + 11);
    EXPECT_EQ(FrameOf("LoadSoundMem", "sound/A5_08234（柱時計：加工）.wav"), end + 151);
    // The caption lasts its 60 ticks; the announcement, counted down twice a tick,
    // 150.
    EXPECT_EQ(FontDeletedAt({"ＭＳ 明朝", 24, 2, 34}, end + 151), end + 211);
    EXPECT_EQ(FontDeletedAt({"ＭＳ ゴシック", 20, 1, 34}, end + 151), end + 301);
    // The act ends 160 ticks after the cut-in; the next act's snapshot holds the roll
    // and the torn card.
    EXPECT_EQ(FrameOf("FileRead_open", "script/CMN_R2_TURN01.txt"), end + 311);
    EXPECT_EQ(BookmarkInt(332), 3);               // lastDiceResult
    EXPECT_EQ(BookmarkInt(336), 0);               // lastDiceChoice
    EXPECT_EQ(BookmarkInt(12 + (8 + 7) * 4), 0);  // diceRecord[1][7]
    EXPECT_EQ(BookmarkInt(12 + (8 + 6) * 4), -1); // diceRecord[1][6]
    EXPECT_EQ(BookmarkInt(340), 1);               // cardsTorn
}

} // namespace

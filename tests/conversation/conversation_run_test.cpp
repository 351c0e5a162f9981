// A conversation played whole through `karunera-tool run --warp`: names from name.ini,
// the advance by click, the backlog over it, and the talk wait of the act script.
#include "conversation_test_support.h"

#include <map>
#include <set>

namespace {

using nlohmann::json;

class ConversationRun : public ConversationTest {};

TEST_F(ConversationRun, ScriptedConversationPlaysPageByPage) {
    MakeFolder();
    WriteText("name.ini", "[NAME]\nHERO_N=晴臣\n");
    WriteText("script/EPLG_A.txt", "<TALK>\n"
                                   "<SET>\n<TEXT>\ntext\t= &HERO_N、行こう。\n</TEXT>\n</SET>\n"
                                   "<SET>\n<TEXT>\ntext\t= 二頁目\n</TEXT>\n</SET>\n"
                                   "<SET>\n</SET>\n"
                                   "</TALK>\n"
                                   "<WAIT>\ntype\t= 会話\n</WAIT>\n<EOF>\n");
    WriteText("input.txt", "20 click left\n30 wheel 1\n33 click right\n40 click left\n");
    ASSERT_EQ(RunTool("--frames 50 --warp 20,0,0 --input " + (folder_ / "input.txt").string()), 0);
    std::map<int, std::vector<std::string>> texts; // by frame: "x,y text"
    std::set<int> drawnFrames;
    for (const json& call : Trace()) {
        const int frame = call["f"];
        if (call["op"] == "DrawStringToHandle") {
            texts[frame].push_back(std::to_string(static_cast<int>(call["a"][0])) + "," +
                                   std::to_string(static_cast<int>(call["a"][1])) + " " +
                                   call["a"][2].get<std::string>());
        } else if (call["op"] == "ClearDrawScreen") {
            drawnFrames.insert(frame);
        }
    }
    // The first page's text appears a character a tick from frame 2, with the name.
    EXPECT_EQ(texts[2], (std::vector<std::string>{"40,480 晴"}));
    EXPECT_EQ(texts[19], (std::vector<std::string>{"40,480 晴臣、行こう。"}));
    EXPECT_EQ(texts[25], (std::vector<std::string>{"40,480 二頁目"}));
    // The wheel opens the backlog with the page read; the right click that closes it
    // does not hide the window.
    EXPECT_EQ(texts[31],
              (std::vector<std::string>{"40,480 二頁目", "80,10 晴臣、行こう。", "80,30 ", "80,50 ",
                                        "80,70 ", "80,90 ", "655,10  0 /  1"}));
    EXPECT_EQ(texts[34], (std::vector<std::string>{"40,480 二頁目"}));
    // The last click ends the conversation, the talk wait and the epilogue in one tick:
    // that frame draws nothing.
    EXPECT_TRUE(drawnFrames.count(39));
    EXPECT_FALSE(drawnFrames.count(40));
}

// A right click that closes a screen over the conversation is held for several frames, as
// a real one is: play resumes with the window still shown, and a later click hides it.
TEST_F(ConversationRun, AClickHeldAcrossAFrozenScreensClosingDoesNotHideTheWindow) {
    struct Case {
        const char* screen;
        int key;     // the letter key that opens it
        int release; // the frame the right button goes up, after the screen has closed
    };
    // The configuration screen closes in the tick of the click; the help overlay fades
    // out over twenty ticks after it.
    for (const Case& c : {Case{"configuration", 46, 56}, Case{"help", 35, 80}}) {
        SCOPED_TRACE(c.screen);
        std::filesystem::remove_all(folder_);
        folder_.clear();
        MakeFolder();
        WriteText("script/EPLG_A.txt", "<TALK>\n"
                                       "<SET>\n<TEXT>\ntext\t= あいう\n</TEXT>\n</SET>\n"
                                       "<SET>\n</SET>\n"
                                       "</TALK>\n"
                                       "<WAIT>\ntype\t= 会話\n</WAIT>\n<EOF>\n");
        WriteText("input.txt", "20 key " + std::to_string(c.key) + "\n50 down right\n" +
                                   std::to_string(c.release) + " up right\n100 click right\n");
        ASSERT_EQ(RunTool("--frames 104 --warp 20,0,0 --input " + (folder_ / "input.txt").string()),
                  0);
        std::map<int, std::vector<std::string>> texts; // by frame
        for (const json& call : Trace()) {
            if (call["op"] == "DrawStringToHandle") {
                texts[call["f"].get<int>()].push_back(call["a"][2].get<std::string>());
            }
        }
        EXPECT_EQ(texts[19], (std::vector<std::string>{"あいう"}));
        // The screen is open over the window at frame 40 and gone by frame 90.
        EXPECT_GT(texts[40].size(), 1u);
        EXPECT_EQ(texts[90], (std::vector<std::string>{"あいう"}));
        // A new right click hides the window.
        EXPECT_EQ(texts[99], (std::vector<std::string>{"あいう"}));
        EXPECT_TRUE(texts[101].empty());
    }
}

// A page that brings a picture in starts its cross-fade in the frame after the click, and
// a closing page that lets it leave ends the conversation ten frames after its click.
TEST_F(ConversationRun, ACrossFadeAfterAnAdvanceTakesTenTicksAfterIt) {
    MakeFolder();
    WriteBmp("graphic/立ち絵/a.bmp", 300, 500, 0xC04040);
    WriteText("script/EPLG_A.txt",
              "<TALK>\n"
              "<SET>\n<TEXT>\ntext\t= あ\n</TEXT>\n</SET>\n"
              "<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\nfile\t= a.bmp\n</STAND>\n"
              "<TEXT>\ntext\t= い\n</TEXT>\n</SET>\n"
              "<SET>\n<#STAND_CLEAR>\n</SET>\n"
              "</TALK>\n"
              "<WAIT>\ntype\t= 会話\n</WAIT>\n<EOF>\n");
    WriteText("input.txt", "60 click left\n80 click left\n");
    ASSERT_EQ(RunTool("--frames 95 --warp 20,0,0 --input " + (folder_ / "input.txt").string()), 0);
    // The compositions are the conversation's two 800 x 600 screens; the new one is drawn
    // last in a frame, at the blend alpha set just before it.
    std::set<int> screens;
    std::map<int, int> alphaByFrame;
    int alpha = -1;
    for (const json& call : Trace()) {
        if (call["op"] == "MakeScreen" && call["a"][0] == 800 && call["a"][1] == 600) {
            screens.insert(static_cast<int>(call["r"]));
        } else if (call["op"] == "SetDrawBlendMode") {
            alpha = call["a"][0] == "ALPHA" ? static_cast<int>(call["a"][1]) : -1;
        } else if (call["op"] == "DrawGraph" && screens.count(call["a"][2].get<int>())) {
            alphaByFrame[call["f"].get<int>()] = alpha;
        }
    }
    std::vector<int> alphas;
    for (int frame = 59; frame <= 71; ++frame) {
        alphas.push_back(alphaByFrame.count(frame) ? alphaByFrame[frame] : -1);
    }
    EXPECT_EQ(alphas,
              (std::vector<int>{255, 0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255, 255}));
    // The picture leaves over frames 80..89; frame 90 ends the conversation, the wait and
    // the epilogue, and draws nothing.
    EXPECT_EQ(alphaByFrame[80], 0);
    EXPECT_EQ(alphaByFrame[89], 229);
    EXPECT_EQ(alphaByFrame.rbegin()->first, 89);
}

// A click or a key press whose down and up both come between two frames, as a quick tap
// on a touchpad gives them, still moves the conversation on.
TEST_F(ConversationRun, PressesShorterThanAFrameAreSeen) {
    MakeFolder();
    WriteText("script/EPLG_A.txt", "<TALK>\n"
                                   "<SET>\n<TEXT>\ntext\t= あいう\n</TEXT>\n</SET>\n"
                                   "<SET>\n<TEXT>\ntext\t= えお\n</TEXT>\n</SET>\n"
                                   "<SET>\n</SET>\n"
                                   "</TALK>\n"
                                   "<WAIT>\ntype\t= 会話\n</WAIT>\n<EOF>\n");
    WriteText("input.txt", "20 down left\n20 up left\n30 keydown 28\n30 keyup 28\n");
    ASSERT_EQ(RunTool("--frames 40 --warp 20,0,0 --input " + (folder_ / "input.txt").string()), 0);
    std::map<int, std::vector<std::string>> texts; // by frame
    std::set<int> drawnFrames;
    for (const json& call : Trace()) {
        if (call["op"] == "DrawStringToHandle") {
            texts[call["f"].get<int>()].push_back(call["a"][2].get<std::string>());
        } else if (call["op"] == "ClearDrawScreen") {
            drawnFrames.insert(call["f"].get<int>());
        }
    }
    EXPECT_EQ(texts[19], (std::vector<std::string>{"あいう"}));
    // The click at frame 20 moves to the second page, Enter at frame 30 past it: the
    // conversation and the epilogue end, and that frame draws nothing.
    EXPECT_EQ(texts[21], (std::vector<std::string>{"え"}));
    EXPECT_EQ(texts[29], (std::vector<std::string>{"えお"}));
    EXPECT_TRUE(drawnFrames.count(29));
    EXPECT_FALSE(drawnFrames.count(30));
}

} // namespace

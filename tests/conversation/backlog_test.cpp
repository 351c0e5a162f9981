// The backlog: the ring of the last 32 pages, opening, scrolling and closing with the
// mouse, and where the pages are drawn.
#include "conversation/backlog.h"

#include "conversation/talk_player.h"
#include "conversation_test_support.h"
#include "core/scene.h"
#include "platform/platform.h"

namespace {

using nlohmann::json;

class ConversationBacklog : public ConversationTest {
  protected:
    void SetUp() override { StartPlatform("", true); }

    // One tick of the backlog with this frame's mouse sample.
    bool Update(int wheel, bool right = false) {
        MouseSample.wheel = wheel;
        MouseSample.right = right ? kMouseRight : 0;
        MouseSample.left = 0;
        return BacklogUpdate();
    }

    // Turns the wheel one notch forward (+1) or back (-1): a tick with the turn, then one
    // without, so the next turn is a new edge.
    void Turn(int direction) {
        Update(direction);
        Update(0);
    }

    // Adds a page whose lines are "<page>-0", "<page>-1", ...
    static void AddPage(int page, int lineCount = 1) {
        talkPlayer.lines = {};
        for (int i = 0; i < lineCount; ++i) {
            const std::string line = std::to_string(page) + "-" + std::to_string(i);
            talkPlayer.lines[static_cast<size_t>(i)] = std::u16string(line.begin(), line.end());
        }
        talkPlayer.lineIndex = lineCount - 1;
        BacklogAdd();
    }
};

TEST_F(ConversationBacklog, WheelOpensOnlyOnceAPageIsHeld) {
    EXPECT_FALSE(Update(1));
    EXPECT_FALSE(backlog.open);
    Update(0);
    AddPage(1);
    EXPECT_TRUE(Update(1));
    EXPECT_TRUE(backlog.open);
    EXPECT_TRUE(Update(0));
}

TEST_F(ConversationBacklog, RingKeepsTheLast32PagesAndTheirFirstFiveLines) {
    AddPage(0, 7);
    const auto& first = backlog.entries[1];
    EXPECT_EQ(first[0], "0-0");
    EXPECT_EQ(first[4], "0-4");
    for (int page = 1; page < 33; ++page) {
        AddPage(page);
    }
    EXPECT_EQ(backlog.count, 32);
    EXPECT_EQ(backlog.newest, 1);
    // The 33rd page took the place of the first, and none of its old lines remain.
    EXPECT_EQ(backlog.entries[1][0], "32-0");
    EXPECT_EQ(backlog.entries[1][1], "");
    EXPECT_EQ(backlog.entries[2][0], "1-0");
}

TEST_F(ConversationBacklog, WheelScrollsBackToTheOldestSixAndNoFurther) {
    for (int page = 0; page < 10; ++page) {
        AddPage(page);
    }
    Turn(1);
    ASSERT_TRUE(backlog.open);
    for (int i = 0; i < 5; ++i) {
        Turn(1);
    }
    EXPECT_EQ(backlog.scroll, 4);
    Turn(-1);
    EXPECT_EQ(backlog.scroll, 3);
}

TEST_F(ConversationBacklog, FewPagesStackFromTheTopNewestLowest) {
    for (int page = 0; page < 3; ++page) {
        AddPage(page);
    }
    Turn(1);
    Turn(1); // three pages cannot scroll
    EXPECT_EQ(backlog.scroll, 0);
    BacklogDraw();
    const auto calls = Trace();
    std::vector<std::vector<int>> frames;
    std::vector<std::string> texts;
    for (const json& call : calls) {
        if (call["op"] == "DrawBox" && call["a"][5] == 0) {
            frames.push_back(call["a"].get<std::vector<int>>());
        } else if (call["op"] == "DrawStringToHandle" && call["a"][0] == 655) {
            texts.push_back(std::to_string(static_cast<int>(call["a"][1])) + " " +
                            call["a"][2].get<std::string>());
        }
    }
    EXPECT_EQ(frames, (std::vector<std::vector<int>>{{50, 205, 750, 295, 0xFFFFFF, 0},
                                                     {50, 105, 750, 195, 0xFFFFFF, 0},
                                                     {50, 5, 750, 95, 0xFFFFFF, 0}}));
    EXPECT_EQ(texts, (std::vector<std::string>{"210  0 /  3", "110  1 /  3", "10  2 /  3"}));
}

TEST_F(ConversationBacklog, ScrolledViewShowsSixPagesFromTheBottom) {
    for (int page = 0; page < 10; ++page) {
        AddPage(page);
    }
    Turn(1);
    Turn(1);
    BacklogDraw();
    std::vector<std::string> shown;
    for (const json& call : Trace()) {
        if (call["op"] == "DrawStringToHandle" && call["a"][0] == 80 && call["a"][2] != "") {
            shown.push_back(std::to_string(static_cast<int>(call["a"][1])) + " " +
                            call["a"][2].get<std::string>());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"510 8-0", "410 7-0", "310 6-0", "210 5-0",
                                               "110 4-0", "10 3-0"}));
}

TEST_F(ConversationBacklog, RightClickClosesWithoutHidingTheMessageWindow) {
    AddPage(0);
    Turn(1);
    ASSERT_TRUE(backlog.open);
    talkPlayer.input.mouseRight = KeyState::Up;
    EXPECT_FALSE(Update(0, true));
    EXPECT_FALSE(backlog.open);
    EXPECT_EQ(backlog.font, -1);
    // The talk player sees the same button as held, not as a new press.
    EXPECT_EQ(talkPlayer.input.mouseRight, KeyState::Held);
}

} // namespace

namespace {

// Page Up opens and goes back, Page Down and Down come forward, Up goes back; Up opens the
// backlog only while a conversation plays, as it walks a character otherwise.
TEST_F(ConversationTest, PageKeysAndArrowsOpenAndScrollTheBacklog) {
    struct Case {
        const char* keys;
        bool conversation;
        bool open;
        int scroll;
    };
    const Case cases[] = {
        {"2 key 201\n", false, true, 0},
        {"2 key 201\n4 key 201\n6 key 201\n", false, true, 2},
        {"2 key 201\n4 key 201\n6 key 201\n8 key 209\n", false, true, 1},
        {"2 key 201\n4 key 200\n6 key 200\n8 key 208\n", false, true, 1},
        {"2 key 200\n", false, false, 0},
        {"2 key 200\n4 key 200\n", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        StartPlatform(c.keys);
        for (int page = 0; page < 10; ++page) {
            BacklogAdd();
        }
        talkPlayer.active = c.conversation;
        for (int frame = 0; frame < 12; ++frame) {
            ScreenFlip();
            BacklogUpdate();
        }
        EXPECT_EQ(backlog.open, c.open);
        EXPECT_EQ(backlog.scroll, c.scroll);
        talkPlayer.active = false;
        BacklogReset();
        TearDown();
    }
}

} // namespace

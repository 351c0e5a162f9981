// The talk player's states and timing: opening and closing transitions, the reveal, the
// advance by click, Enter, wheel and Ctrl, the hidden window, instant text and freezing.
#include "conversation/talk_player.h"

#include "conversation/backlog.h"
#include "conversation_test_support.h"
#include "menus/config_screen.h"
#include "persistence/records.h"
#include "platform/platform.h"

namespace {

class ConversationPlayer : public ConversationTest {
  protected:
    // Starts the platform with the input script and plays the section.
    void Play(const std::string& section, const std::string& input = "", bool trace = false) {
        StartPlatform(input, trace);
        if (HasFatalFailure()) {
            return;
        }
        const int file = OpenTalk(section);
        ASSERT_NE(file, 0);
        EXPECT_TRUE(TalkStart(file));
        FileRead_close(file);
    }

    // Ticks until the page index moves past page (or the conversation ends); the tick
    // count run.
    int TicksUntilPageAfter(int page, int limit = 100) {
        int ticks = 0;
        while (talkPlayer.active && talkPlayer.pageIndex <= page && ticks < limit) {
            Tick();
            ++ticks;
        }
        return ticks;
    }
};

std::string TextPage(const std::string& text) {
    return "<SET>\n<TEXT>\ntext\t= " + text + "\n</TEXT>\n</SET>\n";
}

const std::string kAppearPage = "<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\n</STAND>\n</SET>\n";
const std::string kClosingPage = "<SET>\n</SET>\n";

TEST_F(ConversationPlayer, EmptySectionEndsAtOnce) {
    Play("junk\n</TALK>\n");
    EXPECT_FALSE(talkPlayer.active);
}

TEST_F(ConversationPlayer, OnePageEndsWhenItsOpeningTransitionCompletes) {
    struct Case {
        std::string page;
        int ticks;
    };
    const Case cases[] = {{TextPage("あ"), 1}, {kAppearPage, 10}};
    for (const Case& c : cases) {
        Play(c.page + "</TALK>\n");
        EXPECT_TRUE(talkPlayer.active);
        EXPECT_EQ(TickUntilEnded(), c.ticks) << c.page;
        EXPECT_EQ(backlog.count, 0) << "the closing page is never shown";
        TearDown();
    }
}

TEST_F(ConversationPlayer, TextAppearsOneCharacterATickAndWaitsForAnAdvance) {
    Play(TextPage("あいう") + TextPage("え") + kClosingPage + "</TALK>\n", "6 click left\n");
    Tick(); // the opening transition ends
    EXPECT_EQ(talkPlayer.state, TalkState::Showing);
    EXPECT_EQ(talkPlayer.lines[0], u"");
    const std::u16string expected[] = {u"あ", u"あい", u"あいう", u"あいう"};
    for (const std::u16string& line : expected) {
        Tick();
        EXPECT_EQ(talkPlayer.lines[0], line);
    }
    EXPECT_EQ(talkPlayer.pageIndex, 0);
    Tick(); // tick 6: the click moves on and the next page starts within the same tick
    EXPECT_EQ(talkPlayer.pageIndex, 1);
    EXPECT_EQ(talkPlayer.state, TalkState::Showing);
    EXPECT_EQ(backlog.count, 1);
    Tick();
    EXPECT_EQ(talkPlayer.lines[0], u"え");
}

TEST_F(ConversationPlayer, ClickCompletesAndMovesOnWhileEnterOnlyCompletes) {
    const std::string section =
        TextPage("あいうえお") + TextPage("か") + kClosingPage + "</TALK>\n";
    // Tick 3 is the second tick of the page: text is still appearing.
    struct Case {
        const char* input;
        int pageAfterTick3;
        std::u16string lineAfterTick3;
    };
    const Case cases[] = {
        {"3 click left\n", 1, u""},
        {"3 wheel -1\n", 1, u""},
        {"3 key 28\n", 0, u"あいうえお"},
    };
    for (const Case& c : cases) {
        Play(section, c.input);
        Tick();
        Tick();
        Tick();
        EXPECT_EQ(talkPlayer.pageIndex, c.pageAfterTick3) << c.input;
        EXPECT_EQ(talkPlayer.lines[0], c.lineAfterTick3) << c.input;
        TearDown();
    }
    // A second Enter moves on.
    Play(section, "3 key 28\n5 key 28\n");
    EXPECT_EQ(TicksUntilPageAfter(0), 5);
}

TEST_F(ConversationPlayer, ClickInTheTickAfterATransitionIsIgnored) {
    Play(TextPage("あ") + TextPage("い") + kClosingPage + "</TALK>\n", "2 click left\n");
    Tick();
    Tick(); // stateFrames 1: the text completes but the click does not move on
    EXPECT_EQ(talkPlayer.lines[0], u"あ");
    Tick();
    Tick();
    EXPECT_EQ(talkPlayer.pageIndex, 0);
}

TEST_F(ConversationPlayer, HoldingCtrlWalksTwoOrFourTicksAPageIntoTheBacklog) {
    Play(TextPage("あい") + TextPage("うえ") + kAppearPage + TextPage("お") +
             "<SET>\n<#STAND_CLEAR>\n</SET>\n</TALK>\n",
         "1 keydown 29\n");
    std::vector<int> advances;
    int tick = 0;
    int page = 0;
    while (talkPlayer.active && tick < 100) {
        Tick();
        ++tick;
        if (talkPlayer.pageIndex != page) {
            page = talkPlayer.pageIndex;
            advances.push_back(tick);
        }
    }
    // Pages without picture changes pass every two ticks, those with changes every four;
    // the closing page's fade ends the conversation.
    EXPECT_EQ(advances, (std::vector<int>{3, 5, 9, 11}));
    EXPECT_EQ(tick, 13);
    EXPECT_EQ(backlog.count, 4);
}

TEST_F(ConversationPlayer, HiddenWindowKeepsRevealingButNeverMovesOn) {
    Play(TextPage("あいうえ") + kClosingPage + "</TALK>\n",
         "2 click right\n4 key 28\n6 click left\n8 wheel -1\n10 keydown 29\n11 keyup 29\n"
         "12 click right\n14 click left\n");
    for (int i = 0; i < 11; ++i) {
        Tick();
    }
    EXPECT_TRUE(talkPlayer.hidden);
    EXPECT_EQ(talkPlayer.lines[0], u"あいうえ");
    EXPECT_EQ(talkPlayer.pageIndex, 0);
    Tick();
    EXPECT_FALSE(talkPlayer.hidden);
    EXPECT_EQ(TickUntilEnded(), 2);
}

TEST_F(ConversationPlayer, InstantTextShowsTheWholePageOnItsFirstTick) {
    Play(TextPage("あいう＠えお") + kClosingPage + "</TALK>\n");
    configRecord.instantText = 1;
    Tick();
    Tick();
    EXPECT_EQ(talkPlayer.lines[0], u"あいう");
    EXPECT_EQ(talkPlayer.lines[1], u"えお");
    EXPECT_EQ(talkPlayer.textCursor, talkPlayer.pageText.size());
}

TEST_F(ConversationPlayer, LineBreaksFillTenLinesAtMost) {
    Play(TextPage("＠あ") + TextPage("0＠1＠2＠3＠4＠5＠6＠7＠8＠9＠10＠11") + kClosingPage +
             "</TALK>\n",
         "5 click left\n");
    Tick();
    RevealAll();
    EXPECT_EQ(talkPlayer.lines[0], u"");
    EXPECT_EQ(talkPlayer.lines[1], u"あ");
    EXPECT_EQ(talkPlayer.lineIndex, 1);
    TicksUntilPageAfter(0);
    RevealAll();
    EXPECT_EQ(talkPlayer.lineIndex, 9);
    EXPECT_EQ(talkPlayer.lines[8], u"8");
    EXPECT_EQ(talkPlayer.lines[9], u"91011");
}

TEST_F(ConversationPlayer, OpenBacklogOrConfigFreezesTheConversationButNotItsInput) {
    bool* const screens[] = {&backlog.open, &configScreen.open};
    for (bool* open : screens) {
        // The button goes down while the screen is open and stays down after it closes.
        Play("<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\n</STAND>\n" + TextPage("あ").substr(6) +
                 kClosingPage + "</TALK>\n",
             "3 down left\n");
        Tick();
        Tick();
        const float fade = talkPlayer.fade;
        const int ticks = talkPlayer.ticks;
        *open = true;
        for (int i = 0; i < 20; ++i) {
            Tick();
        }
        EXPECT_EQ(talkPlayer.fade, fade);
        EXPECT_EQ(talkPlayer.ticks, ticks);
        EXPECT_EQ(talkPlayer.input.mouseLeft, KeyState::Held);
        *open = false;
        Tick();
        EXPECT_GT(talkPlayer.fade, fade);
        // The transition ends and the page's text shows; the held button never advances it.
        for (int i = 0; i < 20; ++i) {
            Tick();
        }
        EXPECT_EQ(talkPlayer.state, TalkState::Showing);
        EXPECT_EQ(talkPlayer.pageIndex, 0);
        EXPECT_EQ(talkPlayer.lines[0], u"あ");
        TearDown();
    }
}

TEST_F(ConversationPlayer, PageSoundPlaysOnItsFirstShownTickOnly) {
    Play("<SET>\n<SE>\nfile\t= knock.wav\n" + TextPage("あ").substr(6) +
             "<SET>\n<SE>\nfile\t= never.wav\n</SET>\n</TALK>\n",
         "5 click left\n", true);
    Tick();
    Tick();
    Tick();
    TickUntilEnded();
    const auto loads = TraceOf("LoadSoundMem");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["a"][0], "sound/knock.wav");
    EXPECT_EQ(loads[0]["f"], 2);
}

} // namespace

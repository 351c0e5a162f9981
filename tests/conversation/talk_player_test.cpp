// The talk player's states and timing: opening and closing transitions, the reveal, the
// advance by click, Enter, wheel and Ctrl, the hidden window, instant text, freezing and
// auto mode.
#include "conversation/talk_player.h"

#include "conversation/backlog.h"
#include "conversation/read_marks.h"
#include "conversation_test_support.h"
#include "persistence/records.h"
#include "persistence/settings.h"
#include "ui/auto_mode.h"
#include "ui/config_screen.h"

#include <fstream>

#include "../app/headless_run.h"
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

TEST_F(ConversationPlayer, EachTextSpeedRevealsAtItsPace) {
    // A page of twelve characters: the ticks until the text is complete, counted from the
    // tick that ends the page's transition.
    const int ticks[kTextSpeedSteps] = {45, 23, 12, 6, 3};
    for (int speed = 0; speed < kTextSpeedSteps; ++speed) {
        SCOPED_TRACE(speed);
        playerSettings.textSpeed = speed;
        Play(TextPage("あいうえおかきくけこさし") + kClosingPage + "</TALK>\n");
        Tick();
        int shown = 0;
        while (talkPlayer.textCursor < talkPlayer.pageText.size() && shown < 100) {
            Tick();
            ++shown;
        }
        EXPECT_EQ(shown, ticks[speed]);
        playerSettings = PlayerSettings{};
        TearDown();
    }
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

class ConversationAutoMode : public ConversationPlayer {
  protected:
    void TearDown() override {
        SetAutoMode(false);
        playerSettings = PlayerSettings{};
        ConversationPlayer::TearDown();
    }
    // Ticks of 16 ms on the clock (sounds end on it) until the page index moves past
    // page; the ticks run.
    int TimedTicksUntilPageAfter(int page, int limit) {
        int ticks = 0;
        while (talkPlayer.active && talkPlayer.pageIndex <= page && ticks < limit) {
            WaitTimer(16);
            Tick();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(ConversationAutoMode, APageMovesOnAfterAWaitThatGrowsWithItsLengthAndTheSpeed) {
    // Three characters revealed on ticks 2 to 4, then the wait of the speed.
    struct Case {
        int speed;
        std::string text;
        int ticks;
    };
    const Case cases[] = {
        {kAutoSlow, "あいう", 4 + 120 + 8 * 3},
        {kAutoNormal, "あいう", 4 + 75 + 5 * 3},
        {kAutoFast, "あいう", 4 + 40 + 3 * 3},
        // The line break takes its tick to reveal but is not counted as a character.
        {kAutoNormal, "あ＠い", 4 + 75 + 5 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        playerSettings.autoSpeed = c.speed;
        Play(TextPage(c.text) + TextPage("え") + kClosingPage + "</TALK>\n");
        SetAutoMode(true);
        EXPECT_EQ(TicksUntilPageAfter(0, 400), c.ticks);
        EXPECT_TRUE(autoMode.on);
        TearDown();
    }
}

TEST_F(ConversationAutoMode, NeverMovesOnWhileTheWindowIsHiddenOrThePageSoundPlays) {
    struct Case {
        const char* name;
        std::string section;
        std::string input;
        int ticks; // until the page after the first
    };
    const std::string sounding = "<SET>\n<SE>\nfile\t= long.wav\n" + TextPage("あ").substr(6) +
                                 TextPage("い") + kClosingPage;
    const Case cases[] = {
        {"plain", TextPage("あ") + TextPage("い") + kClosingPage, "", 2 + 80},
        // Hidden on tick 10, shown again on tick 200: the wait goes on from where it was.
        {"hidden", TextPage("あ") + TextPage("い") + kClosingPage,
         "10 click right\n200 click right\n", 200 + 80 - 8},
        // The sound lasts 2 s, 125 ticks of 16 ms from the page's first tick (tick 2).
        {"sound", sounding, "", 2 + 125 + 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.section + "</TALK>\n", c.input);
        std::filesystem::create_directories(folder_ / "sound");
        const std::vector<unsigned char> wav = SilentWav(2000);
        std::ofstream(folder_ / "sound" / "long.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()),
                   static_cast<std::streamsize>(wav.size()));
        SetAutoMode(true);
        EXPECT_EQ(TimedTicksUntilPageAfter(0, 600), c.ticks);
        TearDown();
    }
}

TEST_F(ConversationAutoMode, AClickOrEnterOnlyTurnsItOff) {
    for (const char* press : {"30 click left\n", "30 key 28\n"}) {
        SCOPED_TRACE(press);
        Play(TextPage("あ") + TextPage("い") + kClosingPage + "</TALK>\n", press);
        SetAutoMode(true);
        EXPECT_EQ(TicksUntilPageAfter(0, 300), 300);
        EXPECT_FALSE(autoMode.on);
        // Turned on again, it waits its time afresh.
        SetAutoMode(true);
        Tick();
        EXPECT_EQ(TicksUntilPageAfter(0, 300), 80);
        TearDown();
    }
}

class ConversationReadSkip : public ConversationPlayer {
  protected:
    void TearDown() override {
        ClearReadMarks();
        playerSettings = PlayerSettings{};
        ConversationPlayer::TearDown();
    }
    // Plays conversation n of "a.txt" with the read marks of a file holding marks.
    void PlayWithMarks(const std::string& marks, int conversation, const std::string& input) {
        StartPlatform(input);
        std::filesystem::create_directories(folder_ / "save");
        std::ofstream(folder_ / "save" / "read.dat", std::ios::binary) << marks;
        LoadReadMarks();
        const int file = OpenTalk(kFourPages);
        ASSERT_NE(file, 0);
        SetTalkOrigin("a.txt", conversation);
        TalkStart(file);
        FileRead_close(file);
    }
    const std::string kFourPages = TextPage("あ") + TextPage("い") + TextPage("う") +
                                   TextPage("え") + kClosingPage + "</TALK>\n";
};

TEST_F(ConversationReadSkip, CtrlStopsAtTheFirstPageNeverReadOnTheNextPlayThrough) {
    // The first play-through reads two pages and leaves the conversation.
    StartPlatform("5 click left\n10 click left\n");
    std::filesystem::create_directories(folder_ / "save");
    const int file = OpenTalk(kFourPages);
    ASSERT_NE(file, 0);
    SetTalkOrigin("a.txt", 0);
    TalkStart(file);
    FileRead_close(file);
    for (int tick = 0; tick < 20; ++tick) {
        Tick();
    }
    ASSERT_EQ(talkPlayer.pageIndex, 2);
    TalkEnd();
    std::ifstream in(folder_ / "save" / "read.dat", std::ios::binary);
    const std::string marks((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(marks.empty());
    TearDown();

    // The next, with read-skip on and Ctrl held from the start: two pages pass, the third
    // waits; another conversation of the script was never read at all.
    struct Case {
        bool readSkip;
        int conversation;
        int stopsAtPage; // -1: Ctrl went through to the end
    };
    const Case cases[] = {{true, 0, 2}, {true, 1, 0}, {false, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.readSkip) + " " + std::to_string(c.conversation));
        playerSettings.readSkip = c.readSkip;
        PlayWithMarks(marks, c.conversation, "0 keydown 29\n");
        for (int tick = 0; tick < 60; ++tick) {
            Tick();
        }
        if (c.stopsAtPage < 0) {
            EXPECT_FALSE(talkPlayer.active);
        } else {
            EXPECT_TRUE(talkPlayer.active);
            EXPECT_EQ(talkPlayer.pageIndex, c.stopsAtPage);
        }
        TearDown();
    }
}

TEST_F(ConversationReadSkip, ADamagedMarksFileMeansNothingReadAndIsKeptAside) {
    const std::string cases[] = {
        "",
        "karunera-read-m",
        "karunera-read-marks=2\n3 0 a.txt\n",
        "karunera-read-marks=1\n3 0\n",
        "karunera-read-marks=1\nzz 0 a.txt\n",
        "karunera-read-marks=1\n3 -1 a.txt\n",
        "karunera-read-marks=1\n3 99999999999 a.txt\n",
        "karunera-read-marks=1\n\n3 0 a.txt\n",
        std::string("karunera-read-marks=1\n\0\x01\x02", 25),
        "karunera-read-marks=1\n" + std::string(5000, 'f') + " 0 a.txt\n",
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(testing::PrintToString(file.substr(0, 40)));
        playerSettings.readSkip = true;
        PlayWithMarks(file, 0, "0 keydown 29\n");
        // The one valid line would have marked pages 0 and 1 read.
        EXPECT_FALSE(PageRead(0));
        EXPECT_FALSE(PageRead(1));
        std::ifstream in(folder_ / "save" / "read.dat.bad", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), file);
        for (int tick = 0; tick < 30; ++tick) {
            Tick();
        }
        EXPECT_EQ(talkPlayer.pageIndex, 0);
        TearDown();
    }
    // The same line in a file of this version is believed.
    PlayWithMarks("karunera-read-marks=1\n3 0 a.txt\n", 0, "");
    EXPECT_TRUE(PageRead(0));
    EXPECT_TRUE(PageRead(1));
    EXPECT_FALSE(PageRead(2));
}

} // namespace

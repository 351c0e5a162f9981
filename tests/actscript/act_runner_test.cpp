// The act runner's timing: which tick reads which block, each kind of wait, waits back to
// back, jumps, and scripts that end early. A coin flag for player 0 marks where reading
// has got to: score[0] counts the marks read so far.
#include "actscript/act_runner.h"

#include "act_fixture.h"
#include "conversation/talk_player.h"
#include "effects/fade.h"
#include "stage/actors.h"
#include "stage/stage_map.h"

#include <random>
#include <string>
#include <vector>

namespace {

const std::string kMark =
    "<FLAG>\ntype\t= コイン\nstate\t= 取得\npara\t= 橙\npara2\t= 1\n</FLAG>\n";

std::string TimeWait(int time) {
    return "<WAIT>\ntype\t= 時間\ntime\t= " + std::to_string(time) + "\n</WAIT>\n";
}

class ActRunnerTiming : public ActFixture {
  protected:
    void SetUp() override {
        ActFixture::SetUp();
        ReleaseStage();
        ClearActorOrders();
    }

    void TearDown() override {
        CloseActScript();
        ActFixture::TearDown();
    }

    // Opens script/name after writing it.
    void Open(const std::string& text, const std::string& name = "act.txt") {
        WriteScript(name, text);
        ASSERT_TRUE(OpenActScript(name.c_str()));
    }

    // One in-game tick as far as the runner sees it: its update, then the frame loop's
    // fade step. Returns the update's result.
    bool Tick() {
        const bool running = UpdateActRunner(InputState{});
        StepFade();
        return running;
    }

    int Marks() const { return gameState.score[0]; }

    // Runs ticks and returns the marks after each.
    std::vector<int> MarksOverTicks(int ticks) {
        std::vector<int> marks;
        for (int i = 0; i < ticks; ++i) {
            Tick();
            marks.push_back(Marks());
        }
        return marks;
    }
};

TEST_F(ActRunnerTiming, EndMarkerAndScriptsWithoutWaits) {
    Open("<EOF>\n" + kMark);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Marks(), 0);
    EXPECT_FALSE(GetActRunner().open);

    // Everything up to the end in one tick, and that tick reports the end.
    Open(kMark + "comment\n" + kMark + "</FLAG>\n" + kMark + "<EOF>\n" + kMark);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Marks(), 3);

    // A file without "<EOF>" ends where the file does.
    Open(kMark + kMark);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Marks(), 5);
    EXPECT_FALSE(Tick());

    EXPECT_FALSE(OpenActScript("missing.txt"));
    EXPECT_FALSE(Tick());
}

TEST_F(ActRunnerTiming, TimeWaitsReadOnInTheNthTick) {
    // 59 ticks read nothing, the 60th reads on.
    Open(TimeWait(60) + kMark + "<EOF>\n");
    EXPECT_TRUE(Tick());
    std::vector<int> marks = MarksOverTicks(60);
    EXPECT_EQ(marks[58], 0);
    EXPECT_EQ(marks[59], 1);

    for (int time : {0, 1, -5}) {
        gameState.score[0] = 0;
        Open(TimeWait(time) + kMark + TimeWait(3) + kMark);
        EXPECT_TRUE(Tick());
        EXPECT_EQ(MarksOverTicks(4), (std::vector<int>{1, 1, 1, 2})) << time;
    }
}

TEST_F(ActRunnerTiming, WaitsBackToBackAndCarriedValues) {
    // The second wait begins in the tick the first ends; a Time wait without a time after
    // a finished Time wait lasts one tick.
    Open(TimeWait(2) + TimeWait(3) + kMark + "<WAIT>\n</WAIT>\n" + kMark);
    EXPECT_TRUE(Tick());
    EXPECT_EQ(MarksOverTicks(6), (std::vector<int>{0, 0, 0, 0, 1, 2}));

    // The wait kind carries over into the next script: its empty wait is an action wait
    // for every actor, held by an order for an actor that is not on the stage.
    gameState.score[0] = 0;
    Open("<WAIT>\ntype\t= 行動\n</WAIT>\n<CONTINUE>\nfile\t= next.txt\n</CONTINUE>\n" + kMark);
    WriteScript("next.txt",
                "<ACT>\nact\t= 向く\nuid\t= 99\nface\t= 1\n</ACT>\n<WAIT>\n</WAIT>\n" + kMark);
    EXPECT_TRUE(Tick());
    EXPECT_EQ(MarksOverTicks(5), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(GetActRunner().wait.kind, kWaitAction);
    ClearActorOrders();
    Tick();
    EXPECT_EQ(Marks(), 1);
}

TEST_F(ActRunnerTiming, Jumps) {
    WriteScript("one.txt", kMark + "<EOF>\n");
    WriteScript("seven.txt", kMark + kMark + "<EOF>\n");

    // No entry matches: the line after the block is read in the same tick.
    gameState.lastDiceResult = 4;
    gameState.lastDiceChoice = 2;
    Open("<BRANCH>\nnum\t= 1\nfile\t= one.txt\n</BRANCH>\n" + kMark + "<EOF>\n");
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Marks(), 1);

    // A num entry wins over an idx entry; the new file starts in the next tick and the
    // rest of the old one is never read.
    gameState.score[0] = 0;
    gameState.lastDiceResult = 7;
    std::string table = "<BRANCH>\nidx\t= 2\nfile\t= one.txt\n";
    for (int n = 1; n <= 10; ++n) {
        table +=
            "num\t= " + std::to_string(n) + "\nfile\t= " + (n == 7 ? "seven" : "one") + ".txt\n";
    }
    Open(table + "</BRANCH>\n" + kMark);
    EXPECT_TRUE(Tick());
    EXPECT_EQ(Marks(), 0);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Marks(), 2);

    // Without a num entry for the face, the idx entry of the chosen candidate.
    gameState.score[0] = 0;
    gameState.lastDiceResult = 11;
    Open(table + "</BRANCH>\n");
    EXPECT_TRUE(Tick());
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Marks(), 1);

    // A jump to a file that does not exist ends the act at the next update.
    Open("<CONTINUE>\nfile\t= nowhere.txt\n</CONTINUE>\n" + kMark);
    EXPECT_TRUE(Tick());
    EXPECT_FALSE(GetActRunner().open);
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Marks(), 1);
}

TEST_F(ActRunnerTiming, ActionWaits) {
    // An order for an actor that is not on the stage stays queued.
    Open("<ACT>\nact\t= 向く\nuid\t= 99\nface\t= 1\n</ACT>\n"
         "<WAIT>\ntype\t= 行動\nuid\t= 5\n</WAIT>\n" +
         kMark + "<WAIT>\ntype\t= 行動\n</WAIT>\n" + kMark);
    EXPECT_TRUE(Tick());
    EXPECT_EQ(MarksOverTicks(5), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_TRUE(AnyActorOrderPending());

    // An order without a uid after its act line is dropped, not queued for nobody.
    ClearActorOrders();
    Open("<ACT>\nuid\t= 3\nact\t= 歩く\nmas_x\t= 3\n</ACT>\n<EOF>\n");
    EXPECT_FALSE(Tick());
    EXPECT_FALSE(AnyActorOrderPending());
}

TEST_F(ActRunnerTiming, FadeWaitHoldsUntilTheFadeIsDone) {
    Open("<FADE>\ntype\t= 明転\n</FADE>\n<WAIT>\ntype\t= フェード\n</WAIT>\n" + kMark +
         "<FADE>\ntype\t= フェードアウト（早）\n</FADE>\n<WAIT>\ntype\t= フェード\n</WAIT>\n" +
         kMark);
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(Marks(), 1);
    int ticks = 0;
    while (Marks() == 1 && ticks < 200) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(Marks(), 2);
    EXPECT_GT(ticks, 5);
    EXPECT_LT(ticks, 200);
}

TEST_F(ActRunnerTiming, ConversationReadsItsSectionAndHoldsTheTalkWait) {
    // The line after "</TALK>" is read in the same tick; the talk wait holds while the
    // conversation plays and ends in the tick it is over.
    Open("<TALK>\n<SET>\n<TEXT>\ntext\t= はい\n</TEXT>\n</SET>\n</TALK>\n" + kMark +
         "<WAIT>\ntype\t= 会話\n</WAIT>\n" + kMark);
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(talkPlayer.active);
    EXPECT_EQ(MarksOverTicks(3), (std::vector<int>{1, 1, 1}));
    TalkEnd();
    EXPECT_FALSE(Tick());
    EXPECT_EQ(Marks(), 2);
}

TEST_F(ActRunnerTiming, ItemsAreRemovedByCell) {
    Open("<ITEM>\nact\t= カルネラ１\n</ITEM>\n"
         "<ITEM>\nact\t= 削除\nuid\t= -1\nmas_x\t= 12\nmas_y\t= 7\n</ITEM>\n"
         "<ITEM>\nact\t= セット\nindex\t= 3\nuid\t= 40\nmas_x\t= 1\nmas_y\t= 2\n</ITEM>\n"
         "<ITEM>\nact\t= 削除\nuid\t= 95\n</ITEM>\n<EOF>\n");
    EXPECT_FALSE(Tick());
    const std::vector<MapItem>& items = CurrentStage().items;
    ASSERT_EQ(items.size(), 5u);
    for (const MapItem& item : items) {
        EXPECT_FALSE(item.x == 12 && item.y == 7);
        EXPECT_NE(item.uid, 95);
    }
    EXPECT_EQ(items.back().uid, 40);
    EXPECT_EQ(items.back().index, 3);
}

TEST_F(ActRunnerTiming, BrokenScriptsNeverCrashOrHang) {
    // Blocks of every tag with keys, words and absurd values drawn at random, some left
    // unclosed, between garbage lines: the act plays what it can and stops at the end.
    const std::vector<std::string> tags = {
        "ACT",  "APPEAR", "LEAVE",    "ITEM",     "FADE",    "CAMERA",   "SOUND",
        "BGM",  "DICE",   "CUTIN",    "ROULETTE", "MESSAGE", "ANNOUNCE", "FLAG",
        "RULE", "BRANCH", "CONTINUE", "BALOON",   "EFFECT",  "WAIT",
    };
    const std::vector<std::string> lines = {
        "act\t= 歩く",
        "act\t= 位置",
        "act\t= 削除",
        "act\t= 追跡",
        "act\t= 炬燵",
        "act\t= ジャンプ",
        "type\t= 操作",
        "type\t= 地震",
        "type\t= 回想",
        "type\t= コイン",
        "type\t= 時間",
        "type\t= 行動",
        "type\t= 点滅",
        "type\t= ルーレット",
        "state\t= 終了",
        "para\t= 黒",
        "name\t= x",
        "file\t= act.txt",
        "file\t= ../../x",
        "text\t= &HERO_N&DICE",
        "memory\t= 夜更け",
        "label\t= GAME_RULE_MAIN_1",
        "\x81",
        "<EOF",
        "<SET>",
        "</TALK>",
    };
    const std::vector<std::string> numberKeys = {"uid",    "mas_x", "mas_y", "face",  "time",
                                                 "size_x", "index", "slide", "pos_x", "num",
                                                 "idx",    "num1",  "num2",  "para2", "nid"};
    const std::vector<std::string> numbers = {"0", "-1", "2147483647", "-2147483648", "99999", "7"};
    std::mt19937 random(11);
    auto pick = [&random](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    int heldTicks = 0;
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int block = 0; block < 12; ++block) {
            const std::string tag = pick(tags);
            text += "<" + tag + ">\n";
            for (int key = static_cast<int>(random() % 6); key > 0; --key) {
                text += random() % 2 ? pick(lines) + "\n"
                                     : pick(numberKeys) + "\t= " + pick(numbers) + "\n";
            }
            if (random() % 10 != 0) {
                text += "</" + tag + ">\n";
            }
        }
        Open(text);
        for (int tick = 0; tick < 300 && Tick(); ++tick) {
            ++heldTicks;
        }
        // Counts changed by absurd amounts stay in range.
        for (int player = 0; player < kPlayerCount; ++player) {
            EXPECT_GE(gameState.score[player], 0);
            EXPECT_GE(gameState.whiteCards[player], 0);
        }
        CloseActScript();
        ClearActorOrders();
        ReleaseStage();
    }
    // The scripts did hold at their waits and jumps, not just end at once.
    EXPECT_GT(heldTicks, 0);
}

} // namespace

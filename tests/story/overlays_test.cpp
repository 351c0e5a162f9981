// Captions, count texts, the help and rule lines, and the in-game overlays played in the
// real in-game scene: their fades, their answers, the save and the return to the title,
// and which letter key opens what.
#include "story/overlays.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "../app/headless_run.h"
#include "app/app.h"
#include "conversation/name_table.h"
#include "core/scene.h"
#include "effects/dice_roll.h"
#include "effects/save_notice.h"
#include "persistence/bookmark_stamp.h"
#include "menus/title_scene.h"
#include "persistence/records.h"
#include "platform/platform.h"
#include "story/captions.h"
#include "story/in_game_scene.h"
#include "story/scenario_table.h"
#include "story/story_flow.h"
#include "ui/choice_menu.h"
#include "ui/config_screen.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Gives the converted text as bytes, the form in which the tests write content files and compare
// what HeadlessRun reads back.
Bytes Cp932(const std::string& utf8) {
    const std::string text = Utf8ToCp932(utf8);
    return Bytes(text.begin(), text.end());
}

// The run must exist first, as it provides the folder, and name.ini must be written before
// LoadNameTable reads it. The two names are the ones the captions below are expected to contain.
void UseNames(const HeadlessRun& run) {
    run.Write("name.ini", Cp932("[NAME]\r\nHERO_N=ヒーロー\r\nSENIOR_N=センパイ\r\n"));
    LoadNameTable();
    BuildScenarioTable();
}

TEST(StoryOverlaysText, CaptionsAndCounts) {
    HeadlessRun run;
    UseNames(run);
    // Each pair is a chapter and a turn. A caption is the chapter's word, followed by a wide space
    // and a name where the turn has one. Turn 8 is past the last turn, 7, and leaves the word
    // alone; chapters without a caption word, also negative or too large ones, give an empty text.
    const std::pair<std::pair<int, int>, const char*> captions[] = {
        {{1, 5}, "プロローグ"},
        {{3, 7}, "２巡目　ヒーロー"},
        {{2, 0}, "１巡目　センパイ"},
        {{3, 8}, "２巡目"},
        {{18, 0}, "インタールード"},
        {{0, 0}, ""},
        {{-3, 2}, ""},
        {{99, 2}, ""},
    };
    for (const auto& [position, text] : captions) {
        EXPECT_EQ(Cp932ToUtf8(CaptionText(position.first, position.second)), text)
            << position.first << "," << position.second;
    }
    // A count fills at least two wide characters: 9 gets a wide space before it, while 10 and -5
    // already fill both places. INT_MIN is included because its positive value, 2147483648, does
    // not fit in an int, so negating it as an int would overflow.
    const std::pair<int, const char*> counts[] = {
        {0, "　０"},  {9, "　９"},     {10, "１０"}, {19, "１９"},
        {20, "２０"}, {123, "１２３"}, {-5, "－５"}, {INT_MIN, "－２１４７４８３６４８"},
    };
    for (const auto& [value, text] : counts) {
        EXPECT_EQ(Cp932ToUtf8(CountText(value)), text) << value;
    }
}

TEST(StoryOverlaysText, LaterRulesReplaceTheOnesTheyAmend) {
    struct Case {
        // Indexes into ruleRevealed, which are not in display order; orderOfK below translates
        // them.
        std::vector<int> revealed;
        std::vector<int> shown; // display order numbers 1..23 of the lines shown
    };
    const Case cases[] = {
        {{}, {}},           {{21, 0}, {1, 8}},
        {{8}, {9}},         {{8, 9}, {10}},
        {{8, 9, 10}, {11}}, {{8, 10}, {11}},
        {{9}, {10}},        {{7}, {22}},
        {{7, 22}, {23}},    {{17, 12, 18}, {15, 16, 17}},
    };
    // The display order of each index k, to read the expectations above.
    const int orderOfK[kRuleLineCount] = {1,  2,  3,  4,  5,  6,  7,  22, 9,  10, 11, 12,
                                          16, 18, 19, 21, 20, 15, 17, 13, 14, 8,  23};
    HeadlessRun run;
    // Every line once, in display order, to compare against.
    GameState all{};
    // Kept aside for the count at the end, since the cases below overwrite gameState.
    for (int k = 0; k < kRuleLineCount; ++k) {
        all.ruleRevealed[k] = 1;
    }
    for (const Case& c : cases) {
        // Starts from a state with nothing revealed, so that flags of the case before cannot add
        // or replace lines.
        gameState = GameState{};
        for (int k : c.revealed) {
            gameState.ruleRevealed[k] = 1;
        }
        // Taken before gameState is rebuilt in the loop below; the strings are held here, so later
        // changes of the flags do not alter them.
        const std::vector<std::string> lines = RuleLines();
        // Stops the test on a wrong count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(lines.size(), c.shown.size()) << c.revealed.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            // Reveal only the line expected, alone, and compare the texts.
            gameState = GameState{};
            int k = 0;
            while (orderOfK[k] != c.shown[i]) {
                ++k;
            }
            // A line revealed by itself has nothing to replace it, so its text can serve as the
            // reference without copying the rule texts into this test.
            gameState.ruleRevealed[k] = 1;
            const std::vector<std::string> alone = RuleLines();
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_EQ(lines[i], alone[0]);
        }
    }
    gameState = all;
    EXPECT_EQ(RuleLines().size(), 20u); // lines 9, 10 and 22 are replaced
    gameState.ruleRevealed[0] = 2;      // only a 1 reveals
    EXPECT_EQ(RuleLines().size(), 19u);
    EXPECT_EQ(Cp932ToUtf8(RuleLines()[0]),
              "・７巡が終わった時点で、最も点数の低い男女１名ずつが、ゲームから脱落する。");
}

TEST(StoryOverlaysText, HelpListsPAndROnlyOnceUnlocked) {
    HeadlessRun run;
    const std::string p = "［Ｐ］…キャラクターの状態を表示します。";
    const std::string r = "［Ｒ］…開示されているルールを表示します。";
    struct Case {
        int score;
        int rules;
        std::vector<std::string> extra;
    };
    const Case cases[] = {{0, 0, {}}, {1, 0, {p}}, {0, 1, {r}}, {1, 1, {p, r}}};
    for (const Case& c : cases) {
        gameState = GameState{};
        gameState.scoreScreenUnlocked = static_cast<uint8_t>(c.score);
        gameState.rulesUnlocked = static_cast<uint8_t>(c.rules);
        std::vector<std::string> expected = {
            "［左クリック］…決定します。会話を進めます。",
            "［右クリック］…キャンセルします。会話ウィンドウを消します。",
            "［マウスホイール（アップロール）］…会話の履歴を表示します。",
            "［マウスホイール（ダウンロール）］…会話を進めます。",
            "［Ｅｎｔｅｒ］…会話を進めます。",
            "［Ｃ］…コンフィグを行います。"};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        expected.insert(expected.end(),
                        {"［Ｓ］…セーブします。", "［Ｅ］…タイトルメニューに戻ります。",
                         "［Ｃｔｒｌ］…押している状態で、スキップします。",
                         "［→］…操作説明の続きを表示します。"});
        std::vector<std::string> lines;
        for (const std::string& line : HelpLines()) {
            lines.push_back(Cp932ToUtf8(line));
        }
        EXPECT_EQ(lines, expected) << c.score << c.rules;
    }
}

// The in-game scene at round 1's last turn, whose act waits for a long time, so that the
// overlays can be opened over a running story.
class StoryOverlaysPlay : public testing::Test {
  protected:
    void Start(const std::string& input) {
        run_ = std::make_unique<HeadlessRun>(input);
        run_->Write("script/CMN_R1_TURN08.txt",
                    Cp932("<WAIT>\r\ntype\t= 時間\r\ntime\t= 5000\r\n</WAIT>\r\n<EOF>\r\n"));
        UseNames(*run_);
        LoadGlobal();
        SetConfigDefaults();
        SceneHandlers[kSceneInGame] = InGameScene;
        SceneHandlers[kSceneTitle] = nullptr;
        WarpToStory({2, 7, 0}, 0, 0, 0, 1);
    }
    void TearDown() override {
        CloseAllOverlays();
        CloseDiceRoll();
        choiceMenu.open = false;
        ConfigUpdate();
        run_.reset();
    }
    // Runs frames up to and including frame last.
    void RunTo(int last) {
        while (frame_ <= last) {
            ASSERT_TRUE(RunFrame());
            ++frame_;
        }
    }
    // The overlay open now, by name; "config", or "" for none.
    static std::string OpenOne() {
        const std::pair<OverlayKind, const char*> names[] = {{OverlayKind::ReturnToTitle, "return"},
                                                             {OverlayKind::Save, "save"},
                                                             {OverlayKind::Status, "status"},
                                                             {OverlayKind::Rules, "rules"},
                                                             {OverlayKind::Help, "help"},
                                                             {OverlayKind::LoadBookmark, "load"},
                                                             {OverlayKind::BookmarkList, "list"}};
        std::string open = configScreen.open ? "config" : "";
        for (const auto& [kind, name] : names) {
            if (GetOverlay(kind).open) {
                open += name;
            }
        }
        return open;
    }
    std::unique_ptr<HeadlessRun> run_;
    int frame_ = 0;
};

TEST_F(StoryOverlaysPlay, SaveFadesInAndOutAndWritesTheActSnapshotOnYes) {
    // S on frame 5; "はい" clicked on frame 30 blinks until frame 62; the fade-out then
    // takes 20 ticks.
    Start("5 key 31\n30 mouse 400 280\n30 click left\n");
    // The act has begun by now and its snapshot is taken, so the score set next belongs to the
    // running state only.
    RunTo(2);
    gameState.score[0] = 5; // won after the act began: not in the save
    RunTo(5);
    EXPECT_EQ(OpenOne(), "save");
    // The overlay is open on the frame of the key but still invisible. Its fade-in takes the next
    // 20 frames, so it is not yet full on frame 24 and is on frame 25.
    EXPECT_EQ(GetOverlay(OverlayKind::Save).alpha, 0.0f);
    RunTo(24);
    EXPECT_LT(GetOverlay(OverlayKind::Save).alpha, 1.0f);
    RunTo(25);
    EXPECT_EQ(GetOverlay(OverlayKind::Save).alpha, 1.0f);
    RunTo(81);
    EXPECT_TRUE(GetOverlay(OverlayKind::Save).open);
    EXPECT_GT(GetOverlay(OverlayKind::Save).alpha, 0.0f);
    // Nothing is written while the overlay fades out. The file appears when it closes, on frame 62
    // + 20 = 82.
    EXPECT_TRUE(run_->Read("save/bookmark01.sav").empty());
    RunTo(82);
    EXPECT_EQ(OpenOne(), "");
    // The answer can still be read after the overlay has closed.
    EXPECT_EQ(GetOverlay(OverlayKind::Save).answer, kAnswerYes);
    const Bytes saved = run_->Read("save/bookmark01.sav");
    Bytes snapshot(kGameStateSize);
    GameStateToBytes(ActSnapshot, snapshot.data());
    EXPECT_EQ(saved, snapshot);
    ASSERT_EQ(saved.size(), kGameStateSize);
    EXPECT_EQ(saved[348], 0); // score[0] as the act began
    // Saving writes the snapshot without putting it back into the game: the score won during the
    // act remains.
    EXPECT_EQ(gameState.score[0], 5);
}

TEST_F(StoryOverlaysPlay, OnlyYesSavesOrLeaves) {
    struct Case {
        int key;
        const char* answer; // the input lines that answer
        int answerValue;
        bool saved;
        bool left;
    };
    // The click at (400, 280) is yes and the one at (400, 340) no; a right click closes without an
    // answer. In the third case the click on yes comes at frame 12, during the fade-in that ends
    // on frame 25, and does not count.
    const Case cases[] = {
        {31, "30 mouse 400 340\n30 click left\n", kAnswerNo, false, false},
        {31, "30 click right\n", kAnswerNone, false, false},
        {31, "12 mouse 400 280\n12 click left\n40 click right\n", kAnswerNone, false, false},
        {18, "30 mouse 400 340\n30 click left\n", kAnswerNo, false, false},
        {18, "30 click right\n", kAnswerNone, false, false},
        {18, "30 mouse 400 280\n30 click left\n", kAnswerYes, false, true},
    };
    for (const Case& c : cases) {
        Start("5 key " + std::to_string(c.key) + "\n" + c.answer);
        frame_ = 0;
        // Yes to leaving ends the loop early by changing the scene. The other cases run all 120
        // frames, well beyond the blink and fade-out that follow an answer given at frame 30 or
        // 40.
        for (; frame_ < 120 && CurrentScene == kSceneInGame; ++frame_) {
            ASSERT_TRUE(RunFrame());
        }
        const OverlayKind kind = c.key == 31 ? OverlayKind::Save : OverlayKind::ReturnToTitle;
        EXPECT_FALSE(GetOverlay(kind).open) << c.answer;
        EXPECT_EQ(GetOverlay(kind).answer, c.answerValue) << c.answer;
        EXPECT_EQ(!run_->Read("save/bookmark01.sav").empty(), c.saved) << c.answer;
        EXPECT_EQ(CurrentScene == kSceneTitle, c.left) << c.answer;
        // Ends this run before Start makes the next one, so that no overlay or answer in progress
        // is carried into the following case.
        TearDown();
    }
}

TEST_F(StoryOverlaysPlay, LetterKeysOpenOneThingInTheirOrderWhenAllowed) {
    struct Case {
        const char* keys; // input lines at frame 5
        int chapter;
        bool unlocked; // scoreScreenUnlocked and rulesUnlocked
        bool replay;
        bool diceRolling;
        const char* open;
    };
    const Case cases[] = {
        {"5 key 35\n5 key 25\n", 2, true, false, false, "help"},
        {"5 key 46\n5 key 35\n", 2, true, false, false, "config"},
        {"5 key 25\n", 2, true, false, false, "status"},
        {"5 key 25\n", 2, false, false, false, ""},
        {"5 key 25\n", 1, true, false, false, ""},
        {"5 key 25\n", 20, true, false, false, ""},
        {"5 key 25\n", 18, true, false, false, "status"},
        {"5 key 25\n", 2, true, true, false, ""},
        {"5 key 19\n", 19, true, false, false, "rules"},
        {"5 key 19\n", 2, true, true, false, ""},
        {"5 key 25\n5 key 19\n5 key 31\n", 2, false, false, false, "save"},
        {"5 key 31\n", 2, true, true, false, ""},
        {"5 key 31\n5 key 18\n", 2, true, true, false, "return"},
        {"5 key 35\n", 2, true, false, true, ""},
        // The configuration screen opens over a rolling die, which stands still under it.
        {"5 key 46\n", 2, true, false, true, "config"},
    };
    for (const Case& c : cases) {
        Start(c.keys);
        frame_ = 0;
        RunTo(1);
        gameState.chapter = c.chapter;
        gameState.scoreScreenUnlocked = c.unlocked ? 1 : 0;
        gameState.rulesUnlocked = c.unlocked ? 1 : 0;
        ReplayActive = c.replay;
        if (c.diceRolling) {
            StartDiceRoll(-1, -1, kDiceRandom, 3);
        }
        RunTo(6);
        EXPECT_EQ(OpenOne(), c.open) << c.keys << " chapter " << c.chapter;
        ReplayActive = false;
        TearDown();
    }
}

TEST_F(StoryOverlaysPlay, ClicksInTheFirst16TicksDoNotCloseTheHelp) {
    // Opened on frame 5, its menu ignores clicks up to frame 22 (its 16th tick).
    Start("5 key 35\n15 click left\n22 click left\n30 click left\n");
    // The clicks on frames 15 and 22 have both passed by now and must have had no effect: the help
    // is still open and fully faded in.
    RunTo(29);
    EXPECT_EQ(OpenOne(), "help");
    EXPECT_EQ(GetOverlay(OverlayKind::Help).alpha, 1.0f);
    // Closed by the click on frame 30; the fade-out runs its 20 ticks.
    RunTo(49);
    EXPECT_EQ(OpenOne(), "help");
    // The fade-out starts with the click, so the help is gone on frame 30 + 20 = 50 and was still
    // open one frame before.
    RunTo(50);
    EXPECT_EQ(OpenOne(), "");
}

TEST_F(StoryOverlaysPlay, TheHelpTurnsToItsSecondPageAndBack) {
    // Right and Page Down turn to the second page, left and Page Up back; a click closes
    // it from either page.
    Start("5 key 35\n30 key 205\n40 key 203\n50 key 209\n60 key 201\n70 key 209\n80 click left\n");
    const std::string second = Cp932ToUtf8(HelpSecondPageLines().front());
    const std::pair<int, int> pages[] = {{29, 0}, {30, 1}, {40, 0}, {50, 1}, {60, 0}, {70, 1}};
    for (const auto& [frame, page] : pages) {
        RunTo(frame);
        EXPECT_EQ(GetOverlay(OverlayKind::Help).page, page) << frame;
        EXPECT_EQ(Cp932ToUtf8(GetOverlay(OverlayKind::Help).lines.front()),
                  page == 1 ? second : "［左クリック］…決定します。会話を進めます。");
    }
    RunTo(101);
    EXPECT_EQ(OpenOne(), "");
}

// F5 saves at once as "はい" to S does, with the bookmark's picture and date beside it and
// "保存しました" said; F9 and L ask first and then play on from the bookmark or leave for
// the bookmark list; none of them does anything in a replay.
TEST_F(StoryOverlaysPlay, F5SavesWithItsPictureAndDateAndSaysSo) {
    Start("5 key 63\n");
    RunTo(2);
    gameState.score[0] = 5; // won after the act began: not in the save
    RunTo(6);
    EXPECT_EQ(OpenOne(), "");
    const Bytes saved = run_->Read("save/bookmark01.sav");
    ASSERT_EQ(saved.size(), kGameStateSize);
    EXPECT_EQ(saved[348], 0);
    EXPECT_TRUE(SaveNoticeActive());
    const Bytes date = run_->Read("save/bookmark01.txt");
    EXPECT_TRUE(IsBookmarkDate(std::string(date.begin(), date.end())));
    // The picture is taken with the frame drawn after the save: 160 x 120, 24 bits.
    const Bytes picture = run_->Read("save/bookmark01.bmp");
    ASSERT_EQ(picture.size(), 54u + 160u * 120u * 3u);
    EXPECT_EQ(picture[0], 'B');
    const int loaded = LoadGraph(".\\save\\bookmark01.bmp");
    int width = 0;
    int height = 0;
    EXPECT_EQ(GetGraphSize(loaded, &width, &height), 0);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    DeleteGraph(loaded);
}

TEST_F(StoryOverlaysPlay, F9AndLAskFirstThenLoadOrLeaveForTheBookmarkList) {
    struct Case {
        int key;
        const char* answer;
        bool resumed; // the bookmark's act loaded again
        bool left;    // for the title's bookmark list
    };
    const Case cases[] = {
        {67, "30 mouse 400 280\n30 click left\n", true, false},
        {67, "30 mouse 400 340\n30 click left\n", false, false},
        {38, "30 mouse 400 280\n30 click left\n", false, true},
        {38, "30 click right\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " " + c.answer);
        Start("5 key " + std::to_string(c.key) + "\n" + c.answer);
        frame_ = 0;
        // The play-through's bookmark holds the last turn of round 1 with a score.
        GameState bookmark = GameState{};
        bookmark.chapter = 2;
        bookmark.turn = 7;
        bookmark.score[3] = 4;
        Bytes bytes(kGameStateSize);
        GameStateToBytes(bookmark, bytes.data());
        run_->Write("save/bookmark01.sav", bytes);
        RunTo(6);
        EXPECT_EQ(OpenOne(), c.key == 67 ? "load" : "list");
        RunTo(90);
        EXPECT_EQ(OpenOne(), "");
        EXPECT_EQ(gameState.score[3], c.resumed ? 4 : 0);
        EXPECT_EQ(CurrentScene, c.left ? kSceneTitle : kSceneInGame);
        if (c.left) {
            SceneHandlers[kSceneTitle] = UpdateTitleScene;
            RunTo(92);
            EXPECT_EQ(titleScene.state, TitleState::SlotList);
        }
        TearDown();
    }
}

TEST_F(StoryOverlaysPlay, COpensOverARollingDieAndSaysWhyNotOverItsButton) {
    // The die waits for its button from frame 3; C on frame 10 opens nothing and says why.
    Start("10 key 46\n");
    RunTo(2);
    StartDiceRoll(-1, -1, kDiceButton, 4);
    RunTo(12);
    EXPECT_EQ(OpenOne(), "");
    EXPECT_TRUE(SaveNoticeActive());
    TearDown();
    // Rolling, the die stands still under the screen.
    Start("10 key 46\n");
    frame_ = 0;
    RunTo(2);
    StartDiceRoll(-1, -1, kDiceRandom, 4);
    RunTo(12);
    EXPECT_EQ(OpenOne(), "config");
    const int counter = GetDiceRoll().counter;
    RunTo(40);
    EXPECT_EQ(GetDiceRoll().counter, counter);
    EXPECT_FALSE(SaveNoticeActive());
}

} // namespace

// Story progression: every row of the viewpoint and main tables, the interlude pick, the
// default rule, automatic saving and replays.
#include "story/story_flow.h"

#include "../actscript/act_fixture.h"
#include "actscript/act_runner.h"
#include "core/scene.h"
#include "effects/caption.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/roulette.h"
#include "story/scenario_table.h"

#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Test messages show a position as chapter,turn,act.
std::ostream& operator<<(std::ostream& out, const StoryCursor& c) {
    return out << c.chapter << "," << c.turn << "," << c.act;
}

namespace {

class StoryFlow : public ActFixture {
  protected:
    void SetUp() override {
        ActFixture::SetUp();
        BuildScenarioTable();
        ReplayActive = false;
        ReplayQueue.clear();
    }

    void TearDown() override {
        CloseActScript();
        ReplayActive = false;
        ReplayQueue.clear();
        ActFixture::TearDown();
    }

    // Where the story goes after the act at `ended`, with the given options and dice.
    static std::optional<StoryCursor> Next(StoryCursor ended, int viewpoint = 0, int result = -1,
                                           int choice = 0, int interlude = 0) {
        InitGameState(gameState, viewpoint, 0, 0, 0);
        gameState.lastDiceResult = result;
        gameState.lastDiceChoice = choice;
        gameState.interlude = interlude;
        if (!NextStoryCursor(&ended)) {
            return std::nullopt;
        }
        return ended;
    }
};

TEST_F(StoryFlow, ViewpointTableOnlyWithTheOption) {
    const int rows[][4] = {
        {3, 1, 1, 5},   {3, 1, 5, 2},    {6, 5, 0, 5},    {6, 5, 5, 1},    {7, 1, 2, 10},
        {7, 1, 10, 4},  {7, 6, 0, 5},    {7, 6, 5, 2},    {8, 0, 1, 5},    {8, 0, 5, 3},
        {10, 5, 0, 10}, {10, 5, 10, 11}, {10, 5, 11, 2},  {12, 1, 1, 10},  {12, 1, 10, 2},
        {13, 3, 0, 5},  {13, 3, 5, 3},   {13, 6, 0, 5},   {13, 6, 5, 1},   {14, 1, 0, 10},
        {14, 1, 10, 3}, {15, 5, 0, 10},  {15, 5, 10, 11}, {15, 5, 11, 12}, {15, 5, 12, 3},
    };
    for (const auto& r : rows) {
        const StoryCursor ended{r[0], r[1], r[2]};
        EXPECT_EQ(Next(ended, 1), (StoryCursor{r[0], r[1], r[3]})) << ended;
    }
    // Chapter 3, turn 1 plays acts 0, 1, 5, 2, 3 with the option and 0, 1, 2, 3 without.
    EXPECT_EQ(Next({3, 1, 1}, 0), (StoryCursor{3, 1, 2}));
    EXPECT_EQ(Next({3, 1, 2}, 1), (StoryCursor{3, 1, 3}));
    EXPECT_EQ(Next({3, 1, 3}, 1), (StoryCursor{3, 2, 0}));
}

TEST_F(StoryFlow, MainTableRows) {
    struct Case {
        StoryCursor ended;
        int result;
        int choice;
        int interlude;
        StoryCursor next;
    };
    const Case cases[] = {
        {{5, 6, 2}, -1, 0, 16, {5, 7, 0}}, {{5, 6, 2}, -1, 0, 17, {5, 7, 0}},
        {{5, 6, 2}, -1, 0, 18, {5, 7, 2}}, {{5, 6, 2}, -1, 0, 19, {5, 7, 2}},
        {{5, 7, 0}, 2, 0, 0, {11, 0, 0}},  {{5, 7, 2}, 3, 0, 0, {11, 0, 0}},
        {{5, 7, 0}, 5, 0, 0, {11, 0, 0}},  {{5, 7, 2}, 4, 0, 0, {6, 0, 0}},
        {{6, 7, 0}, 1, 0, 0, {7, 0, 0}},   {{6, 7, 0}, 2, 0, 0, {10, 0, 0}},
        {{7, 7, 0}, 8, 0, 0, {7, 7, 2}},   {{7, 7, 0}, 7, 0, 0, {8, 0, 0}},
        {{7, 7, 2}, 1, 0, 0, {7, 7, 3}},   {{7, 7, 3}, 8, 0, 0, {9, 0, 0}},
        {{7, 7, 3}, 6, 0, 0, {8, 0, 0}},   {{8, 7, 0}, 1, 0, 0, {20, 0, 0}},
        {{9, 5, 0}, 1, 0, 0, {21, 0, 0}},  {{10, 5, 4}, 1, 0, 0, {22, 0, 0}},
        {{11, 7, 0}, 1, 0, 0, {11, 7, 2}}, {{11, 7, 0}, 1, 1, 0, {11, 7, 2}},
        {{11, 7, 0}, 1, 2, 0, {11, 7, 5}}, {{11, 7, 3}, 1, 0, 0, {12, 0, 0}},
        {{11, 7, 6}, 1, 0, 0, {15, 0, 0}}, {{12, 7, 0}, 9, 0, 0, {12, 7, 2}},
        {{12, 7, 0}, 8, 0, 0, {13, 0, 0}}, {{12, 7, 2}, 9, 0, 0, {12, 7, 3}},
        {{12, 7, 3}, 1, 0, 0, {14, 0, 0}}, {{13, 6, 1}, 1, 0, 0, {23, 0, 0}},
        {{14, 6, 0}, 1, 0, 0, {24, 0, 0}}, {{15, 5, 3}, 1, 0, 0, {25, 0, 0}},
        {{16, 0, 0}, 1, 0, 0, {5, 0, 0}},  {{19, 0, 0}, 1, 0, 0, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Next(c.ended, 0, c.result, c.choice, c.interlude), c.next)
            << c.ended << " R" << c.result << " K" << c.choice << " I" << c.interlude;
    }
    // The same rows apply with the viewpoint option on where it has no row of its own.
    EXPECT_EQ(Next({7, 7, 0}, 1, 8), (StoryCursor{7, 7, 2}));
}

TEST_F(StoryFlow, InterludePick) {
    struct Case {
        int round1, round2, round3;
        int interlude;
    };
    const Case cases[] = {
        {-1, -1, -1, 16}, // no roll recorded: s = -3
        {0, 0, 0, 16},    {1, 0, 0, 19}, {1, 1, 0, 18},  {1, 1, 1, 17},
        {2, 2, 1, 19},    {2, 2, 2, 18}, {-1, 0, 0, 16}, {2, 2, 0, 16},
    };
    for (const Case& c : cases) {
        InitGameState(gameState, 0, 0, 0, 0);
        gameState.diceRecord[1][7] = c.round1;
        gameState.diceRecord[2][7] = c.round2;
        gameState.diceRecord[3][7] = c.round3;
        StoryCursor cursor{4, 7, 0};
        ASSERT_TRUE(NextStoryCursor(&cursor));
        EXPECT_EQ(cursor, (StoryCursor{c.interlude, 0, 0})) << c.round1 << c.round2 << c.round3;
        EXPECT_EQ(gameState.interlude, c.interlude);
    }
}

TEST_F(StoryFlow, DefaultRule) {
    EXPECT_EQ(Next({1, 0, 3}), (StoryCursor{1, 0, 4}));
    EXPECT_EQ(Next({1, 0, 12}), (StoryCursor{2, 0, 0})); // the prologue hands over
    EXPECT_EQ(Next({2, 3, 0}), (StoryCursor{2, 4, 0}));
    EXPECT_EQ(Next({2, 7, 0}), (StoryCursor{3, 0, 0}));
    EXPECT_EQ(Next({3, 7, 0}), (StoryCursor{4, 0, 0}));
    EXPECT_EQ(Next({3, 1, 3}), (StoryCursor{3, 2, 0})); // act 5 is reached only by viewpoint
    EXPECT_EQ(Next({12, 7, 2}, 0, 4), (StoryCursor{12, 7, 3}));
    // Past the last turn the play-through ends instead of leaving the table.
    EXPECT_EQ(Next({10, 7, 0}), std::nullopt);
    EXPECT_EQ(Next({6, 6, 19}), (StoryCursor{6, 7, 0}));
}

// A story's own table: acts added to a turn follow in order up to the first missing
// number; the tables of the story still decide at the end of each turn.
TEST_F(StoryFlow, AddedActsFollowInOrderAndTheTablesStillApply) {
    std::vector<ScenarioAct> acts = BuiltInScenarioActs();
    for (int act : {1, 2, 6}) {
        acts.push_back({2, 0, act, {"m.txt", "ADDED.txt", 0}, ""});
    }
    acts.push_back({2, 7, 1, {"m.txt", "ADDED.txt", 0}, ""});
    acts.push_back({5, 7, 1, {"m.txt", "ADDED.txt", 0}, ""});
    SetScenarioTable(acts);
    EXPECT_EQ(Next({2, 0, 0}), (StoryCursor{2, 0, 1}));
    EXPECT_EQ(Next({2, 0, 1}), (StoryCursor{2, 0, 2}));
    EXPECT_EQ(Next({2, 0, 2}), (StoryCursor{2, 1, 0})); // act 6 lies past a gap
    EXPECT_EQ(Next({2, 7, 0}), (StoryCursor{2, 7, 1}));
    EXPECT_EQ(Next({2, 7, 1}), (StoryCursor{3, 0, 0}));
    // The main table matches any act of chapter 5's last turn before the default rule.
    EXPECT_EQ(Next({5, 7, 0}, 0, 2), (StoryCursor{11, 0, 0}));
}

class StoryFlowActs : public StoryFlow {
  protected:
    std::vector<char> Bookmark(int slot) {
        std::ifstream file(root_ / "save" / ("bookmark0" + std::to_string(slot) + ".sav"),
                           std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(file)), {});
    }
};

TEST_F(StoryFlowActs, AutosaveWritesTheSnapshotOfTheNewAct) {
    for (const StoryCursor& at : {StoryCursor{2, 0, 0}, StoryCursor{2, 1, 0}}) {
        WriteScript(Cp932ToUtf8(ScenarioAt(at.chapter, at.turn, at.act).scriptFile), "<EOF>\n");
    }
    InitGameState(gameState, 0, 0, 1, 1);
    BookmarkSlot = 3;
    LoadAct();
    gameState.score[2] = 9; // gained during the act, kept into the next one
    ASSERT_TRUE(AdvanceStory());
    EXPECT_EQ(gameState.turn, 1);
    const std::vector<char> bytes = Bookmark(3);
    ASSERT_EQ(bytes.size(), kGameStateSize);
    GameState saved{};
    GameStateFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), saved);
    EXPECT_EQ(saved.chapter, 2);
    EXPECT_EQ(saved.turn, 1);
    EXPECT_EQ(saved.score[2], 9);

    // Without the option nothing is written.
    InitGameState(gameState, 0, 0, 0, 1);
    BookmarkSlot = 4;
    ASSERT_TRUE(AdvanceStory());
    EXPECT_TRUE(Bookmark(4).empty());

    // Nor for an act whose script cannot be opened: the story moves on, the bookmark stays.
    InitGameState(gameState, 0, 0, 1, 1);
    gameState.turn = 1;
    BookmarkSlot = 6;
    ASSERT_TRUE(AdvanceStory());
    EXPECT_EQ(gameState.turn, 2);
    EXPECT_TRUE(Bookmark(6).empty());

    // The end of an epilogue ends the play-through, and nothing is saved.
    InitGameState(gameState, 0, 0, 1, 1);
    gameState.chapter = 22;
    BookmarkSlot = 5;
    EXPECT_FALSE(AdvanceStory());
    EXPECT_TRUE(Bookmark(5).empty());
}

TEST_F(StoryFlowActs, ReplayPlaysItsQueueAndSavesNothing) {
    InitGameState(gameState, 0, 0, 1, 0);
    gameState.lastDiceResult = 5;
    gameState.lastDiceChoice = 2;
    BookmarkSlot = -1;
    ReplayActive = true;
    ReplayQueue = {{3, 1, 5}, {8, 0, 5}, {7, 7, 2}};
    EnterGame();
    EXPECT_EQ((StoryCursor{gameState.chapter, gameState.turn, gameState.act}),
              (StoryCursor{3, 1, 5}));
    EXPECT_EQ(gameState.lastDiceResult, 0);
    EXPECT_EQ(gameState.lastDiceChoice, 0);
    ASSERT_TRUE(AdvanceStory());
    EXPECT_EQ((StoryCursor{gameState.chapter, gameState.turn, gameState.act}),
              (StoryCursor{8, 0, 5}));
    ASSERT_TRUE(AdvanceStory());
    EXPECT_EQ((StoryCursor{gameState.chapter, gameState.turn, gameState.act}),
              (StoryCursor{7, 7, 2}));
    EXPECT_FALSE(AdvanceStory());
    for (int slot = 0; slot < kBookmarkSlotCount; ++slot) {
        EXPECT_TRUE(Bookmark(slot).empty()) << slot;
    }
    LeaveGame();
    EXPECT_EQ(CurrentScene, kSceneTitle);
}

TEST_F(StoryFlowActs, EnteringClosesTheEffectsAndLeavingTheCaption) {
    InitGameState(gameState, 0, 0, 0, 1);
    StartCutIn(kCutInRuleBook);
    StartRoulette(3);
    StartDiceRoll(-1, -1, kDiceRandom, 4);
    ASSERT_TRUE(CutInActive() && RouletteActive() && DiceRollActive());
    EnterGame();
    EXPECT_FALSE(CutInActive());
    EXPECT_FALSE(RouletteActive());
    EXPECT_FALSE(DiceRollActive());
    // A roll cut short leaves no result.
    EXPECT_EQ(gameState.lastDiceResult, -1);

    StartCaption(0, 100, "x");
    LeaveGame();
    EXPECT_FALSE(GetCaption().active);
    EXPECT_EQ(GetCaption().font, -1);
}

// The whole program continuing bookmark slot 0 (at chapter 2, turn 3, with automatic
// saving) of a story whose scripts cannot be opened from some act on.
class StoryFlowDamaged : public testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("karunera-damaged-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root_ / "save");
        BuildScenarioTable();
        GameState bookmark{};
        InitGameState(bookmark, 0, 0, 1, 1);
        bookmark.chapter = kStart.chapter;
        bookmark.turn = kStart.turn;
        bookmark.act = kStart.act;
        GameStateToBytes(bookmark, saved_);
        WriteFile("save/bookmark00.sav", std::string(saved_, saved_ + kGameStateSize));
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void WriteFile(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    // An act script that ends at once, in the loose script folder.
    void WriteScript(const StoryCursor& at) const {
        const ScenarioEntry& entry = ScenarioAt(at.chapter, at.turn, at.act);
        WriteFile("script/" + Cp932ToUtf8(entry.scriptFile), "<EOF>\r\n");
    }
    static std::string Run(const std::string& command) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "killed";
    }
    // Continues slot 0 from the title (the notice, "はじめる", slot Ⅰ, "つづきから") and lets
    // the story run out; returns what the program wrote on standard error.
    std::string ContinueBookmark() const {
        WriteFile("input.txt", "200 mouse 400 300\n200 click left\n400 mouse 400 352\n"
                               "400 click left\n520 mouse 400 120\n520 click left\n"
                               "620 mouse 400 300\n620 click left\n");
        EXPECT_EQ(Run(std::string(KARUNERA_TOOL) + " run --frames 1500 --root " + root_.string() +
                      " --input " + (root_ / "input.txt").string() + " 2> " +
                      (root_ / "stderr.txt").string()),
                  "0");
        std::ifstream said(root_ / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(said), {});
    }
    StoryCursor Bookmarked() const {
        std::ifstream file(root_ / "save" / "bookmark00.sav", std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(file), {});
        GameState read{};
        GameStateFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), read);
        return {read.chapter, read.turn, read.act};
    }

    static constexpr StoryCursor kStart{2, 3, 0};
    static constexpr StoryCursor kNext{2, 4, 0};
    std::filesystem::path root_;
    uint8_t saved_[kGameStateSize] = {};
};

TEST_F(StoryFlowDamaged, ADamagedScriptArchiveSavesNothing) {
    WriteScript(kStart);
    WriteScript(kNext);
    ASSERT_EQ(Run(std::string(KARUNERA_TOOL) + " pack " + (root_ / "script").string() + " " +
                  (root_ / "script.arc").string()),
              "0");
    std::filesystem::remove_all(root_ / "script");
    // One bit of an entry's name in the central directory (its second copy) flipped.
    std::ifstream in(root_ / "script.arc", std::ios::binary);
    std::string archive(std::istreambuf_iterator<char>(in), {});
    const std::string name = Cp932ToUtf8(ScenarioAt(kStart.chapter, kStart.turn, 0).scriptFile);
    const size_t central = archive.rfind(name);
    ASSERT_NE(central, archive.find(name));
    archive[central] ^= 0x01;
    WriteFile("script.arc", archive);

    const std::string said = ContinueBookmark();
    EXPECT_EQ(Bookmarked(), kStart);
    std::ifstream file(root_ / "save" / "bookmark00.sav", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
              std::string(saved_, saved_ + kGameStateSize));
    EXPECT_NE(said.find("karunera: script.arc cannot be read: it is damaged"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("script.arc cannot be read"), said.rfind("script.arc cannot be read"));
    EXPECT_NE(said.find("karunera: the act script script/" + name +
                        " cannot be opened (chapter 2, turn 3, act 0)\n"),
              std::string::npos)
        << said;
}

// From a loose folder, the bookmark moves to the last act whose script was there.
TEST_F(StoryFlowDamaged, ALooseFolderMissingLaterScriptsKeepsTheLastActThatPlayed) {
    struct Case {
        std::vector<StoryCursor> scripts;
        StoryCursor bookmarked;
    };
    const Case cases[] = {
        {{kStart}, kStart},
        {{kStart, kNext}, kNext},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(root_ / "script");
        WriteFile("save/bookmark00.sav", std::string(saved_, saved_ + kGameStateSize));
        for (const StoryCursor& at : c.scripts) {
            WriteScript(at);
        }
        const std::string said = ContinueBookmark();
        EXPECT_EQ(Bookmarked(), c.bookmarked) << c.scripts.size() << " scripts";
        EXPECT_NE(said.find("cannot be opened (chapter 2, turn 5, act 0)"), std::string::npos)
            << said;
    }
}

} // namespace

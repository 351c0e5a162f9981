// Flags, rules and branch selection on the live game state and the global record.
#include "actscript/flags.h"

#include "act_fixture.h"
#include "persistence/records.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Applies hand-built flag commands to the live game state and the global record, without going
// through the script reader. Flag fills in a command, ApplyFlag or ApplyRules carries it out, and
// the tests then look at gameState, globalRecord or the saved file. Both are globals shared by the
// tests, so a test that depends on their starting values resets them first. Branch selection reads
// the last dice result and choice from the same state.
ActCommand Flag(int type, bool gain, std::optional<int> para, int para2 = -1, int memory = 0) {
    ActCommand c;
    c.tag = ActTag::Flag;
    c.flagType = type;
    c.gain = gain;
    c.para = para;
    c.para2 = para2;
    c.memory = memory;
    return c;
}

class ActFlags : public ActFixture {};

TEST_F(ActFlags, CardsAndCoinsNeverFallBelowZero) {
    struct Case {
        int type;
        bool gain;
        int player;
        int para2;
        int before;
        int after;
    };
    // Losing 3 of 2 coins stops at 0, and taking away INT_MIN from 5 stops at INT_MAX.
    const Case cases[] = {
        {kFlagWhiteCard, false, 0, -1, 0, 0}, // fulfilled with no card left
        {kFlagWhiteCard, true, 7, 5, 2, 3},   // one card whatever the amount
        {kFlagCoin, true, 6, 3, 4, 7},
        {kFlagCoin, false, 6, 3, 2, 0},
        {kFlagCoin, true, 6, -1, 5, 4}, // no amount given counts as -1
        {kFlagCoin, false, 6, -1, 5, 6},
        {kFlagCoin, true, 2, INT_MAX, 5, INT_MAX}, // no wrap-around
        {kFlagCoin, false, 2, INT_MIN, 5, INT_MAX},
    };
    for (const Case& c : cases) {
        // A fresh state per case, so counts from the case before cannot leak in.
        InitGameState(gameState, 0, 0, 0, 0);
        int32_t* counts = c.type == kFlagCoin ? gameState.score : gameState.whiteCards;
        counts[c.player] = c.before;
        ApplyFlag(Flag(c.type, c.gain, c.player, c.para2));
        EXPECT_EQ(counts[c.player], c.after) << c.type << " " << c.gain << " " << c.para2;
    }
}

TEST_F(ActFlags, WithoutAPlayerNothingChanges) {
    InitGameState(gameState, 0, 0, 0, 0);
    const GameState before = gameState;
    // No player at all, and the numbers just outside the valid 0 to 7.
    for (std::optional<int> para :
         {std::optional<int>(), std::optional<int>(8), std::optional<int>(-1)}) {
        ApplyFlag(Flag(kFlagCoin, true, para, 3));
        ApplyFlag(Flag(kFlagWhiteCard, true, para));
    }
    ActCommand noType;
    noType.tag = ActTag::Flag;
    ApplyFlag(noType);
    // Comparing the whole state also catches a write to a field that has nothing to do with cards
    // or coins.
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof(GameState)), 0);
}

TEST_F(ActFlags, UnlocksAndRules) {
    InitGameState(gameState, 0, 0, 0, 0);
    // Unlocks need no player and take effect even with gain false.
    ApplyFlag(Flag(kFlagRulesUnlock, false, std::nullopt));
    ApplyFlag(Flag(kFlagScoreUnlock, false, std::nullopt));
    EXPECT_EQ(gameState.rulesUnlocked, 1);
    EXPECT_EQ(gameState.scoreScreenUnlocked, 1);

    // The numbers 23 and -1 name no line and must be skipped; the loop also checks that no other
    // line was revealed.
    ApplyRules({0, 22, 17, 23, -1});
    for (int rule = 0; rule < kRuleLineCount; ++rule) {
        EXPECT_EQ(gameState.ruleRevealed[rule], rule == 0 || rule == 22 || rule == 17) << rule;
    }
}

TEST_F(ActFlags, RecollectionIsWrittenAtOnce) {
    ClearRecords();
    ApplyFlag(Flag(kFlagRecollection, false, std::nullopt, -1, 13));
    EXPECT_EQ(globalRecord.recollectionUnlocked[13], 1);
    // The file is read back with no save call in between, so ApplyFlag itself must have written
    // it.
    std::ifstream file(root_ / "save" / "global.sav", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(bytes.size(), sizeof(GlobalRecord));
    // The unlock bytes start at offset 6 of the record, so slot 13 is byte 19. Its neighbour, slot
    // 12, must still be 0, which catches a shift by one.
    EXPECT_EQ(bytes[6 + 13], 1);
    EXPECT_EQ(bytes[6 + 12], 0);
}

TEST_F(ActFlags, BranchSelection) {
    // The number 7 is in both tables, so the first case shows which one is asked first.
    const std::vector<BranchEntry> num = {{7, "num7.txt"}, {3, "num3.txt"}};
    const std::vector<BranchEntry> idx = {{1, "idx1.txt"}, {7, "idx7.txt"}};
    struct Case {
        int result;
        int choice;
        std::optional<std::string> file;
    };
    // The dice result is looked up in num, then the choice in idx: result 5 is not in num, so
    // choice 1 gives idx1.txt, while choice 2 is in neither and gives no file.
    const Case cases[] = {
        {7, 7, "num7.txt"}, // num wins over idx
        {5, 1, "idx1.txt"},
        {-1, 1, "idx1.txt"},
        {5, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        gameState.lastDiceResult = c.result;
        gameState.lastDiceChoice = c.choice;
        EXPECT_EQ(SelectBranch(num, idx), c.file) << c.result << " " << c.choice;
    }
}

} // namespace

// Flags, rules and branches: the commands that change the story's state.
#include "actscript/flags.h"

#include "persistence/game_state.h"
#include "persistence/records.h"

#include <algorithm>
#include <cstdint>

namespace {

// Adds to or takes from a per-player count, which never falls below 0. There is no upper
// limit, but a count that would pass the largest int stays there instead of wrapping.
void ChangeCount(int32_t* count, bool gain, int amount) {
    int64_t value = int64_t{*count} + (gain ? int64_t{amount} : -int64_t{amount});
    *count = static_cast<int32_t>(std::clamp<int64_t>(value, 0, INT32_MAX));
}

bool IsPlayer(const std::optional<int>& para) {
    return para && *para >= 0 && *para < kPlayerCount;
}

const std::string* FindBranch(const std::vector<BranchEntry>& table, int number) {
    for (const BranchEntry& entry : table) {
        if (entry.number == number) {
            return &entry.file;
        }
    }
    return nullptr;
}

} // namespace

void ApplyFlag(const ActCommand& command) {
    if (!command.flagType) {
        return;
    }
    switch (*command.flagType) {
    case kFlagWhiteCard:
        if (IsPlayer(command.para)) {
            ChangeCount(&gameState.whiteCards[*command.para], command.gain, 1);
        }
        break;
    case kFlagCoin:
        if (IsPlayer(command.para)) {
            ChangeCount(&gameState.score[*command.para], command.gain, command.para2);
        }
        break;
    case kFlagRulesUnlock:
        gameState.rulesUnlocked = 1;
        break;
    case kFlagScoreUnlock:
        gameState.scoreScreenUnlocked = 1;
        break;
    case kFlagRecollection:
        if (command.memory >= 0 && command.memory < kRecollectionCount) {
            globalRecord.recollectionUnlocked[command.memory] = 1;
            // A failed write keeps the flag in memory; the next unlock writes it again.
            SaveGlobal();
        }
        break;
    default:
        break;
    }
}

void ApplyRules(const std::vector<int>& rules) {
    for (int rule : rules) {
        if (rule >= 0 && rule < kRuleLineCount) {
            gameState.ruleRevealed[rule] = 1;
        }
    }
}

std::optional<std::string> SelectBranch(const std::vector<BranchEntry>& numTable,
                                        const std::vector<BranchEntry>& idxTable) {
    if (const std::string* file = FindBranch(numTable, gameState.lastDiceResult)) {
        return *file;
    }
    if (const std::string* file = FindBranch(idxTable, gameState.lastDiceChoice)) {
        return *file;
    }
    return std::nullopt;
}

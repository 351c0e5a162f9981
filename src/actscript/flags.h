// The commands that change the story's state rather than the screen: flags, rules and
// the choice of a branch.
#pragma once

#include "actscript/act_script.h"

#include <optional>
#include <string>
#include <vector>

// Carries out a "<FLAG>" block on the live game state, or on the global record (written
// at once) for a recollection. A block without a type, or a card or coin flag without a
// player, changes nothing.
void ApplyFlag(const ActCommand& command);

// Reveals the rule lines of a "<RULE>" block (rule numbers 0..22).
void ApplyRules(const std::vector<int>& rules);

// The script a "<BRANCH>" block selects by the last dice roll: the num entry equal to
// its face, else the idx entry equal to its chosen candidate, else none.
std::optional<std::string> SelectBranch(const std::vector<BranchEntry>& numTable,
                                        const std::vector<BranchEntry>& idxTable);

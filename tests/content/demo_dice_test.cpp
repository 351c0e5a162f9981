// Every throw of the demo's die agrees with the board game's rules: the outcome its
// narration tells ("…の出目は&DICE。＠白いカードを一枚引く。") is one that each candidate
// face may bring in that round, by the same table the script writers use. A throw whose
// faces the story reads goes on in the script its "<BRANCH>" picks, face by face.
#include "demo_scripts.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

struct Outcome {
    std::string kind;
    std::set<int> faces;
    int firstRound = 0;
    int lastRound = 0;
    std::string cutIn; // empty: none
    std::string words;
};

std::vector<Outcome> ReadRules() {
    std::ifstream in(std::filesystem::path(KARUNERA_DEMO_SOURCE) / "script-tools" /
                     "dice_rules.txt");
    std::vector<Outcome> rules;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        if (fields.size() != 5) {
            ADD_FAILURE() << "a rule line without its five fields: " << line;
            continue;
        }
        Outcome rule{fields[0], {}, 0, 0, fields[3] == "-" ? "" : fields[3], fields[4]};
        std::stringstream faces(fields[1]);
        for (int face = 0; faces >> face;) {
            rule.faces.insert(face);
        }
        sscanf(fields[2].c_str(), "%d-%d", &rule.firstRound, &rule.lastRound);
        rules.push_back(rule);
    }
    return rules;
}

// The board game's round a script belongs to, from its name ("CMN_R2_…", "RUT_A1_R4_…").
int RoundOf(const std::string& script) {
    std::smatch found;
    return std::regex_search(script, found, std::regex("(^|_)R([1-7])_")) ? std::stoi(found[2]) : 0;
}

using Scripts = std::map<std::string, std::vector<ScriptBlock>>;

// What the story tells after a throw that came out as candidate `choice` with `face`,
// reading on from block `at` of `script`: the cut-ins played and the words after
// "出目は&DICE。＠", or no words when the script ends or throws again first.
struct Told {
    std::vector<std::string> cutIns;
    std::string words;
    std::string where;
};

Told TellAfter(const Scripts& scripts, std::string script, size_t at, int face, int choice) {
    Told told;
    for (int jumps = 0; jumps < 10 && scripts.contains(script); ++jumps) {
        const std::vector<ScriptBlock>& blocks = scripts.at(script);
        std::string next;
        for (; at < blocks.size() && next.empty(); ++at) {
            const ScriptBlock& b = blocks[at];
            if (b.tag == "DICE") {
                return told;
            }
            if (b.tag == "CUTIN") {
                told.cutIns.push_back(b.Value("type"));
            } else if (b.tag == "TALK") {
                for (const std::string& line : b.lines) {
                    const size_t said = line.find("の出目は&DICE。＠");
                    if (line.starts_with("text\t= ") && said != std::string::npos) {
                        told.words = line.substr(said + std::string("の出目は&DICE。＠").size());
                        told.where = script;
                        return told;
                    }
                }
            } else if (b.tag == "CONTINUE") {
                next = b.Value("file");
            } else if (b.tag == "BRANCH") {
                // A face entry wins over a choice entry; each selector line is followed
                // by its file line.
                for (const char* selector : {"num", "idx"}) {
                    const int wanted = std::string(selector) == "num" ? face : choice;
                    for (size_t i = 0; i + 1 < b.lines.size() && next.empty(); ++i) {
                        int number = 0;
                        if (sscanf(b.lines[i].c_str(), (std::string(selector) + "\t= %d").c_str(),
                                   &number) == 1 &&
                            number == wanted) {
                            next = b.lines[i + 1].substr(b.lines[i + 1].find("= ") + 2);
                        }
                    }
                    if (!next.empty()) {
                        break;
                    }
                }
            }
        }
        if (next.empty()) {
            return told;
        }
        script = next;
        at = 0;
    }
    return told;
}

TEST(ContentDemoDice, EveryThrowTellsAnOutcomeItsFacesBringInThatRound) {
    const std::vector<Outcome> rules = ReadRules();
    ASSERT_FALSE(rules.empty());
    // The table covers every face in every round.
    for (int round = 1; round <= 7; ++round) {
        for (int face = 1; face <= 10; ++face) {
            bool covered = false;
            for (const Outcome& rule : rules) {
                covered |= rule.faces.contains(face) && round >= rule.firstRound &&
                           round <= rule.lastRound;
            }
            EXPECT_TRUE(covered) << "face " << face << " in round " << round;
        }
    }

    const Scripts scripts = ReadDemoScripts();
    ASSERT_FALSE(scripts.empty());
    int checked = 0;
    for (const auto& [name, blocks] : scripts) {
        for (size_t at = 0; at < blocks.size(); ++at) {
            if (blocks[at].tag != "DICE") {
                continue;
            }
            const ScriptBlock& dice = blocks[at];
            std::vector<int> faces;
            for (const char* key : {"num1", "num2", "num3"}) {
                const std::string value = dice.Value(key);
                faces.push_back(value.empty() ? -1 : std::stoi(value));
            }
            // Candidates as the roll counts them: num2 missing leaves one, num3 two.
            faces.resize(faces[1] == -1 ? 1 : faces[2] == -1 ? 2 : 3);
            // A player's throw in a turn must tell what it brought; a practice throw or
            // the hidden last one may leave it untold, but what it tells must be true.
            const bool mustTell = dice.Value("type") == "操作";
            for (int choice = 0; choice < static_cast<int>(faces.size()); ++choice) {
                const int face = faces[choice];
                const Told told = TellAfter(scripts, name, at + 1, face, choice);
                const std::string throwName = name + ": face " + std::to_string(face) +
                                              " (candidate " + std::to_string(choice + 1) + ")";
                if (told.words.empty()) {
                    EXPECT_FALSE(mustTell) << throwName << " is followed by no outcome";
                    continue;
                }
                ++checked;
                const int round = RoundOf(told.where);
                const Outcome* match = nullptr;
                for (const Outcome& rule : rules) {
                    if (rule.words == told.words) {
                        match = &rule;
                    }
                }
                if (match == nullptr) {
                    ADD_FAILURE() << throwName << " tells words no rule has: " << told.words
                                  << " (in " << told.where << ")";
                    continue;
                }
                EXPECT_TRUE(match->faces.contains(face) && round >= match->firstRound &&
                            round <= match->lastRound)
                    << throwName << " in round " << round << " tells '" << match->kind
                    << "', which that face does not bring (in " << told.where << ")";
                if (!match->cutIn.empty()) {
                    EXPECT_NE(std::find(told.cutIns.begin(), told.cutIns.end(), match->cutIn),
                              told.cutIns.end())
                        << throwName << " tells '" << match->kind << "' without the cut-in "
                        << match->cutIn;
                }
            }
        }
    }
    EXPECT_GT(checked, 100) << "the story's throws were not found";
}

} // namespace

// One name for each character wherever the demo shows it: the status list and the game's
// captions name a player as the dialogue does, every turn caption of a script is the
// game's own caption of that turn, and speakers and announcements take their names from
// the name file, never as words written into a script.
#include "conversation/name_table.h"
#include "demo_scripts.h"
#include "story/captions.h"
#include "story/scenario_table.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The name table filled from the demo's name file (code page 932, KEY=VALUE lines).
void LoadDemoNames() {
    std::ifstream in(std::filesystem::path(KARUNERA_DEMO_SOURCE) / "name.ini", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t equals = line.find('=');
        for (int slot = 0; slot < kNameCount && equals != std::string::npos; ++slot) {
            if (NameKey(slot) == line.substr(0, equals)) {
                nameTable.names[static_cast<size_t>(slot)] = line.substr(equals + 1);
            }
        }
    }
}

// A UTF-8 text with its name placeholders replaced, in UTF-8.
std::string Shown(const std::string& utf8) {
    std::string text = Utf8ToCp932(utf8);
    ReplaceNames(text);
    return Cp932ToUtf8(text);
}

TEST(ContentDemoNames, StatusCaptionsAndDialogueNameEachPlayerAlike) {
    LoadDemoNames();
    BuildScenarioTable();
    std::set<std::string> statusNames;
    for (int i = 0; i < kPlayerCount; ++i) {
        const std::string status = PlayerPlaceholder(i);
        // The dialogue's key of the same player: its N key.
        const std::string dialogue = status.substr(0, status.size() - 1) + "N";
        EXPECT_EQ(Shown(status), Shown(dialogue)) << status;
        EXPECT_FALSE(Shown(status).starts_with("&")) << status << " has no name";
        statusNames.insert(Shown(status));
    }
    EXPECT_EQ(statusNames.size(), static_cast<size_t>(kPlayerCount)) << "two players share a name";

    const auto scripts = ReadDemoScripts();
    ASSERT_FALSE(scripts.empty());
    // A turn caption is the game's caption of that turn (the status list's heading).
    int turnCaptions = 0;
    for (const ScenarioAct& act : BuiltInScenarioActs()) {
        const std::string script = Cp932ToUtf8(act.entry.scriptFile);
        ASSERT_TRUE(scripts.contains(script)) << script;
        for (const ScriptBlock& b : scripts.at(script)) {
            const std::string caption = b.Value("text");
            if (b.tag == "MESSAGE" && caption.ends_with("の手番")) {
                ++turnCaptions;
                EXPECT_EQ(Shown(caption),
                          Cp932ToUtf8(CaptionText(act.chapter, act.turn)) + "の手番")
                    << script;
            }
        }
    }
    EXPECT_GT(turnCaptions, 0);

    // Speakers are placeholders; an announcement of a player out names the player as
    // the status list does.
    const std::regex speaker("^text\t= 【([^】]*)】");
    const std::regex placeholder("&[A-Z]+_N");
    for (const auto& [name, blocks] : scripts) {
        for (const ScriptBlock& b : blocks) {
            for (const std::string& line : b.lines) {
                std::smatch said;
                if (b.tag == "TALK" && std::regex_search(line, said, speaker)) {
                    EXPECT_TRUE(std::regex_match(said[1].str(), placeholder))
                        << name << ": speaker " << said[1];
                }
            }
            const std::string out = b.Value("text");
            if (b.tag == "ANNOUNCE" && out.ends_with("　脱落")) {
                EXPECT_TRUE(statusNames.contains(Shown(out.substr(0, out.size() - 9))))
                    << name << ": " << out;
            }
        }
    }
}

} // namespace

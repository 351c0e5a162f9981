// The recollection labels are fixed texts made of a scene-kind word and the shipped
// names of the scene's two characters: they must match the demo story's name file.
#include "actscript/recollection.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// The [NAME] values of the shipped name file, as UTF-8.
std::map<std::string, std::string> ShippedNames() {
    // Found from the fixtures folder, which the build names by its absolute path, so the
    // test reads the same file from whatever folder it is run.
    const std::filesystem::path fixtures = KARUNERA_FIXTURES;
    std::ifstream file(fixtures / ".." / ".." / "content" / "demo" / "name.ini", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::map<std::string, std::string> names;
    std::istringstream lines(Cp932ToUtf8(bytes.str()));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            names[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return names;
}

TEST(ActRecollection, LabelsFollowTheShippedNames) {
    const std::map<std::string, std::string> names = ShippedNames();
    ASSERT_EQ(names.size(), 34u);
    auto name = [&names](const std::string& key) {
        return key == "HERO_N" ? std::string("主人公") : names.at(key);
    };
    struct Row {
        int slot;
        int kind;
        const char* first;
        const char* second;
    };
    const Row rows[] = {
        {1, 1, "FRIVOLOUSLAD_F", "SENIOR_N"},  {2, 1, "CRAB_F", "SENIOR_N"},
        {3, 1, "HERO_N", "SENIOR_N"},          {4, 1, "HERO_N", "SISTER_N"},
        {5, 1, "HERO_N", "JUNIOR_N"},          {6, 1, "HERO_N", "GIRLFRIEND_N"},
        {7, 2, "CRAB_F", "GIRLFRIEND_N"},      {8, 2, "FRIVOLOUSLAD_F", "SISTER_N"},
        {9, 3, "PAL_N", "JUNIOR_N"},           {10, 3, "CRAB_F", "SISTER_N"},
        {12, 3, "HERO_N", "JUNIOR_N"},         {13, 3, "CRAB_F", "JUNIOR_N"},
        {14, 4, "FRIVOLOUSLAD_F", "SISTER_N"}, {15, 4, "PAL_N", "JUNIOR_N"},
        {16, 4, "FRIVOLOUSLAD_F", "JUNIOR_N"},
    };
    for (const Row& row : rows) {
        const std::string label =
            std::string(RecollectionKindWord(row.kind)) + "：" + name(row.first) + name(row.second);
        EXPECT_EQ(RecollectionSlotOfLabel(Utf8ToCp932(label).c_str()), row.slot) << label;
    }
    // No label unlocks slot 11; a kind word alone or a name alone is no label.
    EXPECT_EQ(RecollectionSlotOfLabel(Utf8ToCp932("夜更け").c_str()), std::nullopt);
    EXPECT_EQ(RecollectionSlotOfLabel(Utf8ToCp932(name("SENIOR_N")).c_str()), std::nullopt);
    EXPECT_STREQ(RecollectionKindWord(0), "");
    EXPECT_STREQ(RecollectionKindWord(5), "");
}

} // namespace

// Display names and placeholders: loading name.ini, the substitution order and its
// passes, "&DICE", and texts that grow past their buffer.
#include "conversation/name_table.h"

#include "conversation_test_support.h"
#include "persistence/game_state.h"
#include "platform/platform.h"

#include <cstring>
#include <filesystem>

namespace {

// Checks the display names through the global nameTable: tests fill it with SetName or
// LoadNameTable, then look at the table itself or at text passed through the replacing functions.
// The table and those functions work on code page 932 bytes while the test literals are UTF-8, so
// the helpers convert on the way in and back out. Lengths taken from the table therefore count two
// bytes per kana, and lengths of converted text three.
class ConversationNames : public ConversationTest {
  protected:
    void SetUp() override { StartPlatform(); }

    static void SetName(std::string_view key, const std::string& utf8) {
        for (int slot = 0; slot < kNameCount; ++slot) {
            if (NameKey(slot) == key) {
                nameTable.names[static_cast<size_t>(slot)] = Sjis(utf8);
                return;
            }
        }
        // Reached only when no slot has the key, so a misspelt key fails the test instead of
        // leaving a name unset.
        FAIL() << "no key " << key;
    }

    static std::string Replaced(const std::string& utf8) {
        std::string text = Sjis(utf8);
        ReplaceNames(text);
        return Cp932ToUtf8(text);
    }
};

TEST_F(ConversationNames, PlaceholdersAreReplacedSlotBySlot) {
    SetName("HERO_N", "晴臣");
    SetName("HERO_F", "&HERO_F");      // its own placeholder: inserted once, the pass ends
    SetName("HERO_RF", "&BOSS_N先生"); // a later slot's placeholder: expanded by its pass
    SetName("BOSS_N", "御堂");
    SetName("BOSS_RN", "&HERO_N"); // an earlier slot's placeholder: left as it is
    // Matching has no word boundary, so "&HERO_NX" gives the name followed by X. "&DICE" stays
    // because ReplaceNames leaves it to ReplaceDice.
    const std::pair<const char*, const char*> cases[] = {
        {"&HERO_N、&HERO_N、&HERO_N", "晴臣、晴臣、晴臣"},
        {"&HERO_NX", "晴臣X"},
        {"a&HERO_Fb", "a&HERO_Fb"},
        {"&HERO_RFと", "御堂先生と"},
        {"&BOSS_RN", "&HERO_N"},
        {"&NOBODY &DICE &HERO", "&NOBODY &DICE &HERO"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Replaced(text), expected) << text;
    }
}

TEST_F(ConversationNames, ReplaceFirstReplacesOneOccurrence) {
    std::string text = "&A-&A";
    EXPECT_TRUE(ReplaceFirst("&A", text, "xyz"));
    EXPECT_EQ(text, "xyz-&A");
    EXPECT_FALSE(ReplaceFirst("&B", text, "xyz"));
    // An empty pattern counts as not found and leaves the text alone.
    EXPECT_FALSE(ReplaceFirst("", text, "xyz"));
    EXPECT_EQ(text, "xyz-&A");
}

TEST_F(ConversationNames, GrownTextIsCutAtAWholeCharacter) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) {
        hundred += "あ";
    }
    SetName("HERO_N", hundred);
    // 2 + 200 + 200 bytes: cut to 254, since the character at 254 would end at 256.
    EXPECT_EQ(Replaced("xx&HERO_N&HERO_N").size(), 2u + 126u * 3u);

    // The buffer form keeps its NUL inside the buffer, also at an odd size.
    char buffer[32] = {};
    // The 32-byte buffer has room for 31 bytes and the NUL: "x" and 15 two-byte characters fill it
    // exactly, and the "!" is lost.
    std::strcpy(buffer, "x&HERO_N!");
    ReplaceNames(buffer, sizeof buffer);
    EXPECT_EQ(std::strlen(buffer), 31u);
    EXPECT_EQ(Cp932ToUtf8(buffer), "x" + hundred.substr(0, 15 * 3));
}

TEST_F(ConversationNames, DiceShowsTheLastResultInFullWidthDigits) {
    // Results 1 to 10 are shown as numbers; 0, -1 and 11 lie just outside and give the failure
    // text.
    const std::pair<int, const char*> cases[] = {
        {1, "１と１"},     {9, "９と９"},      {10, "１０と１０"},
        {0, "失敗と失敗"}, {-1, "失敗と失敗"}, {11, "失敗と失敗"},
    };
    for (const auto& [result, expected] : cases) {
        gameState.lastDiceResult = result;
        std::string text = Sjis("&DICEと&DICE");
        ReplaceDice(text);
        EXPECT_EQ(Cp932ToUtf8(text), expected) << result;
    }
}

TEST_F(ConversationNames, MissingFileOrKeyShowsFailure) {
    LoadNameTable();
    for (const std::string& name : nameTable.names) {
        EXPECT_EQ(Cp932ToUtf8(name), "失敗");
    }
    std::string overlong;
    for (int i = 0; i < 150; ++i) {
        overlong += "あ";
    }
    // PAL_N is 300 bytes in code page 932, and SISTER_N stands outside [NAME], where it must not
    // be found.
    WriteText("name.ini", "[NAME]\nHERO_N=晴臣\nPAL_N=" + overlong + "\n[OTHER]\nSISTER_N=x\n");
    LoadNameTable();
    // Slots are given by number here, so reordering the keys changes what these checks cover.
    EXPECT_EQ(Cp932ToUtf8(nameTable.names[1]), "晴臣");
    EXPECT_EQ(Cp932ToUtf8(nameTable.names[0]), "失敗");
    EXPECT_EQ(Cp932ToUtf8(nameTable.names[4]), "失敗");
    // 255 bytes were read; the half character at the end is dropped.
    EXPECT_EQ(nameTable.names[19].size(), 254u);
}

TEST_F(ConversationNames, ANameFileLargerThanAnyIsNotReadAndSaidOnce) {
    // The padding alone reaches the limit, so the lines before it push the file over. HERO_N at
    // the top must still not be read.
    WriteText("name.ini", "[NAME]\nHERO_N=晴臣\n" + std::string(kMaxProfileBytes, ';'));
    testing::internal::CaptureStderr();
    LoadNameTable();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "karunera: name.ini refused: over the limit of 1048576 bytes in a profile file\n");
    for (const std::string& name : nameTable.names) {
        EXPECT_EQ(Cp932ToUtf8(name), "失敗");
    }
}

TEST_F(ConversationNames, ShippedNameFileGivesEveryKey) {
    const std::filesystem::path shipped =
        std::filesystem::path(KARUNERA_FIXTURES).parent_path().parent_path() / "content" / "demo" /
        "name.ini";
    // Copied byte for byte, without the conversion WriteText does, so the file's own encoding is
    // tested too.
    std::filesystem::copy_file(shipped, folder_ / "name.ini");
    LoadNameTable();
    for (int slot = 0; slot < kNameCount; ++slot) {
        const std::string name = Cp932ToUtf8(nameTable.names[static_cast<size_t>(slot)]);
        EXPECT_NE(name, "失敗") << NameKey(slot);
        // An empty name differs from the failure text and would pass the check above.
        EXPECT_FALSE(name.empty()) << NameKey(slot);
    }
}

} // namespace

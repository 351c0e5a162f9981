// The play-through record: its layout on disk, new-game values, and bookmark files of
// every length and content.
#include "persistence/game_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../app/headless_run.h"
#include "core/scene.h"

namespace {

using Bytes = std::vector<unsigned char>;

int32_t Int32At(const Bytes& bytes, size_t offset) {
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

GameState Filled(uint8_t byte) {
    GameState record;
    std::memset(&record, byte, sizeof record);
    return record;
}

TEST(PersistenceGameState, BookmarkHoldsEveryFieldLittleEndianAtItsOffset) {
    HeadlessRun run;
    GameState record = Filled(0);
    record.chapter = 26;
    record.turn = 5;
    record.act = 19;
    record.diceRecord[3][7] = 2;
    record.lastDiceResult = -1;
    record.lastDiceChoice = 0x01020304;
    record.cardsTorn = 4;
    record.interlude = 18;
    record.score[7] = -20;
    record.whiteCards[0] = 3;
    record.scoreScreenUnlocked = 1;
    record.ruleRevealed[22] = 1;
    record.diceOption = 1;
    record.autosaveOption = 1;
    record.padding[2] = 0xAB;
    ASSERT_TRUE(WriteBookmark(record, 3));
    const Bytes file = run.Read("save/bookmark03.sav");
    ASSERT_EQ(file.size(), kGameStateSize);
    EXPECT_EQ((Bytes{file.begin() + 336, file.begin() + 340}), (Bytes{4, 3, 2, 1}));
    const struct {
        size_t offset;
        int32_t value;
    } ints[] = {{0, 26},   {4, 5},   {8, 19},   {12 + 4 * (3 * 8 + 7), 2},
                {332, -1}, {340, 4}, {344, 18}, {348 + 4 * 7, -20},
                {380, 3}};
    for (const auto& field : ints) {
        EXPECT_EQ(Int32At(file, field.offset), field.value) << "offset " << field.offset;
    }
    EXPECT_EQ(file[413], 1);
    EXPECT_EQ(file[415 + 22], 1);
    EXPECT_EQ(file[438], 1);
    EXPECT_EQ(file[439], 0);
    EXPECT_EQ(file[440], 1);
    EXPECT_EQ(file[443], 0xAB);

    GameState read = Filled(0x55);
    ASSERT_TRUE(ReadBookmark(read, 3));
    EXPECT_EQ(std::memcmp(&read, &record, sizeof record), 0);
}

TEST(PersistenceGameState, NewGameValues) {
    for (int skipPrologue : {0, 1}) {
        GameState record = Filled(0x77);
        InitGameState(record, 1, 0, 1, skipPrologue);
        EXPECT_EQ(record.chapter, skipPrologue == 1 ? 2 : 1);
        EXPECT_EQ(record.turn, 0);
        EXPECT_EQ(record.act, 0);
        for (const auto& round : record.diceRecord) {
            for (int32_t choice : round) {
                EXPECT_EQ(choice, -1);
            }
        }
        EXPECT_EQ(record.lastDiceResult, -1);
        EXPECT_EQ(record.lastDiceChoice, 0x77777777); // left as it was
        EXPECT_EQ(record.cardsTorn, 0);
        EXPECT_EQ(record.interlude, 0);
        EXPECT_EQ(record.score[7], 0);
        EXPECT_EQ(record.whiteCards[0], 0);
        EXPECT_EQ(record.reserved, 0);
        EXPECT_EQ(record.rulesUnlocked, 0);
        EXPECT_EQ(record.ruleRevealed[22], 0);
        EXPECT_EQ(record.viewpointOption, 1);
        EXPECT_EQ(record.diceOption, 0);
        EXPECT_EQ(record.autosaveOption, 1);
        EXPECT_EQ(record.padding[0], 0x77);
    }
}

TEST(PersistenceGameState, ShortFileFillsOnlyItsLength) {
    HeadlessRun run;
    // Two bytes change the low half of chapter; everything after keeps the destination's.
    run.Write("save/bookmark01.sav", {0x05, 0x00});
    GameState record = Filled(0);
    record.chapter = 0x00000102;
    record.turn = 3;
    record.score[2] = 99;
    ASSERT_TRUE(ReadBookmark(record, 1));
    EXPECT_EQ(record.chapter, 5);
    EXPECT_EQ(record.turn, 3);
    EXPECT_EQ(record.score[2], 99);

    // 443 bytes: all but the last padding byte.
    GameState saved = Filled(0);
    InitGameState(saved, 0, 0, 0, 1);
    uint8_t bytes[kGameStateSize];
    GameStateToBytes(saved, bytes);
    run.Write("save/bookmark02.sav", {bytes, bytes + kGameStateSize - 1});
    GameState destination = Filled(0x11);
    ASSERT_TRUE(ReadBookmark(destination, 2));
    EXPECT_EQ(destination.chapter, 2);
    EXPECT_EQ(destination.padding[1], 0);
    EXPECT_EQ(destination.padding[2], 0x11);
}

TEST(PersistenceGameState, UnusableFilesAreEmptySlotsAndLeaveTheRecordAlone) {
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes allFF(kGameStateSize, 0xFF);
    Bytes huge(10 * 1024 * 1024, 0);
    huge[0] = 26; // chapter 26, turn 0, act 0: in the table
    Bytes turnTooBig(kGameStateSize, 0);
    turnTooBig[0] = 2;
    turnTooBig[4] = 8;
    Bytes actTooBig(kGameStateSize, 0);
    actTooBig[0] = 2;
    actTooBig[8] = 20;
    Bytes chapterTooBig = {27, 0, 0, 0};
    const Case rejected[] = {
        {"all 0xFF", allFF},
        {"turn 8", turnTooBig},
        {"act 20", actTooBig},
        {"chapter 27", chapterTooBig},
    };
    for (const Case& c : rejected) {
        HeadlessRun run;
        run.Write("save/bookmark04.sav", c.file);
        GameState record = Filled(0);
        record.chapter = 3;
        record.score[0] = 7;
        EXPECT_FALSE(ReadBookmark(record, 4)) << c.what;
        EXPECT_EQ(record.chapter, 3) << c.what;
        EXPECT_EQ(record.score[0], 7) << c.what;
        EXPECT_EQ(run.Read("save/bookmark04.sav"), c.file) << c.what;
    }

    HeadlessRun run;
    run.Write("save/bookmark05.sav", huge);
    GameState record = Filled(0x33);
    EXPECT_TRUE(ReadBookmark(record, 5));
    EXPECT_EQ(record.chapter, 26);
    EXPECT_EQ(record.padding[2], 0);
    run.Write("save/bookmark06.sav", {});
    EXPECT_TRUE(ReadBookmark(record, 6)); // zero bytes change nothing
    EXPECT_EQ(record.chapter, 26);
}

TEST(PersistenceGameState, ReplaySlotAndSlotsOutsideTheEightAreNeverWritten) {
    HeadlessRun run;
    GameState record = Filled(0);
    record.chapter = 1;
    for (int slot : {-1, 8, 100}) {
        EXPECT_FALSE(WriteBookmark(record, slot)) << slot;
    }
    EXPECT_TRUE(std::filesystem::is_empty(run.Folder() / "save"));
    EXPECT_TRUE(WriteBookmark(record, 7));
    EXPECT_EQ(run.Read("save/bookmark07.sav").size(), kGameStateSize);
}

} // namespace

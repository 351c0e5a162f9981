// The play-through record: its layout on disk, new-game values, and bookmark files of
// every length and content.
#include "persistence/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "../app/headless_run.h"
#include "core/scene.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Puts four bytes together lowest first, so the result doesn't depend on the byte order of the
// machine running the test. The top byte is made unsigned before its shift because 0xFF << 24
// doesn't fit a signed int; FF FF FF FF thus comes back as -1.
int32_t Int32At(const Bytes& bytes, size_t offset) {
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// Sets the whole record to one byte value, so a test can tell a field that was written from one
// left alone: an int32 field untouched since Filled(0x77) reads 0x77777777.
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
    record.lastDiceChoice = 2;
    record.cardsTorn = 4;
    record.interlude = 18;
    record.score[7] = 0x01020304;
    record.whiteCards[0] = 3;
    record.scoreScreenUnlocked = 1;
    record.ruleRevealed[22] = 1;
    record.diceOption = 1;
    record.autosaveOption = 1;
    record.padding[2] = 0xAB;
    ASSERT_TRUE(WriteBookmark(record, 3));
    const Bytes file = run.Read("save/bookmark03.sav");
    ASSERT_EQ(file.size(), kGameStateSize);
    // The scores start at 348, after the interlude at 344, so score[7] is at 348 + 4 * 7 = 376.
    EXPECT_EQ((Bytes{file.begin() + 376, file.begin() + 380}), (Bytes{4, 3, 2, 1}));
    // The dice choices start at 12 in rounds of eight four-byte values, so round 3, index 7 lies
    // at 12 + 4 * 31 = 136. Ten rounds fill 320 bytes, which puts the last result at 332.
    const struct {
        size_t offset;
        int32_t value;
    } ints[] = {{0, 26},  {4, 5},    {8, 19}, {12 + 4 * (3 * 8 + 7), 2}, {332, -1}, {336, 2},
                {340, 4}, {344, 18}, {380, 3}};
    for (const auto& field : ints) {
        EXPECT_EQ(Int32At(file, field.offset), field.value) << "offset " << field.offset;
    }
    EXPECT_EQ(file[413], 1);
    EXPECT_EQ(file[415 + 22], 1);
    EXPECT_EQ(file[438], 1);
    EXPECT_EQ(file[439], 0);
    EXPECT_EQ(file[440], 1);
    EXPECT_EQ(file[443], 0xAB);

    // Starts from a pattern unlike the saved values, so bytes that ReadBookmark failed to fill in
    // would show in the comparison of the whole record.
    GameState read = Filled(0x55);
    ASSERT_TRUE(ReadBookmark(read, 3));
    EXPECT_EQ(std::memcmp(&read, &record, sizeof record), 0);
}

TEST(PersistenceGameState, NewGameValues) {
    for (int skipPrologue : {0, 1}) {
        // Not zeroed, so that each 0 expected below must come from InitGameState, and the fields
        // it leaves alone keep 0x77.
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

// A record as a play-through saves it, with something in every field.
GameState Saved() {
    // Zeroed first because InitGameState leaves lastDiceChoice and the padding as they were; a
    // leftover pattern such as 0x33333333 in the choice would be outside 0 to 2 and make the
    // record count as damaged.
    GameState record = Filled(0);
    InitGameState(record, 1, 1, 1, 1);
    record.act = 3;
    record.diceRecord[1][7] = 2;
    record.lastDiceResult = 5;
    record.lastDiceChoice = 1;
    record.score[3] = 40;
    record.rulesUnlocked = 1;
    return record;
}

// Gives the record in its file form. The damage tests write these bytes themselves, so a record
// can reach the disk without passing through WriteBookmark.
Bytes BytesOf(const GameState& record) {
    uint8_t bytes[kGameStateSize];
    GameStateToBytes(record, bytes);
    return {bytes, bytes + kGameStateSize};
}

// Reads a bookmark file that should be damaged: refused with the record untouched, the
// slot marked damaged, the file moved aside whole, and one line said.
void ExpectDamaged(HeadlessRun& run, const Bytes& file, const std::string& what) {
    SCOPED_TRACE(what);
    ResetGameState();
    // A kept copy alone is enough to mark the slot damaged, so one left by the case before could
    // hide a failure to detect this one.
    std::filesystem::remove(run.Folder() / "save/bookmark04.sav.bad");
    run.Write("save/bookmark04.sav", file);
    GameState record = Filled(0x33);
    // The capture spans both reads, so the expected text also shows that the second one adds no
    // message of its own.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadBookmark(record, 4));
    EXPECT_FALSE(ReadBookmark(record, 4)); // the second look finds the slot empty, still damaged
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "karunera: .\\save\\bookmark04.sav is damaged; kept as "
              ".\\save\\bookmark04.sav.bad, not resumed\n");
    EXPECT_EQ(BytesOf(record), BytesOf(Filled(0x33)));
    EXPECT_TRUE(BookmarkDamaged(4));
    EXPECT_FALSE(std::filesystem::exists(run.Folder() / "save/bookmark04.sav"));
    EXPECT_EQ(run.Read("save/bookmark04.sav.bad"), file);
}

TEST(PersistenceGameState, ABookmarkOfAnyOtherLengthIsDamagedAndNeverResumed) {
    HeadlessRun run;
    const Bytes whole = BytesOf(Saved());
    // The bytes are the start of a valid record, so only the length can be the reason for refusal.
    // Length 0 counts as well: an empty file is damaged, not a free slot.
    for (size_t length = 0; length < kGameStateSize; ++length) {
        ExpectDamaged(run, {whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length)},
                      std::to_string(length) + " bytes");
    }
    Bytes longer = whole;
    longer.push_back(0);
    ExpectDamaged(run, longer, "445 bytes");
    // Begins with a complete valid record, so a reader that took the first 444 bytes without
    // checking the length would accept it.
    Bytes huge(10 * 1024 * 1024, 0);
    std::copy(whole.begin(), whole.end(), huge.begin());
    ExpectDamaged(run, huge, "10 MB");

    // A later start finds the slot still damaged by the copy kept aside, and says nothing.
    ResetGameState();
    testing::internal::CaptureStderr();
    GameState untouched = Filled(0x33);
    EXPECT_FALSE(ReadBookmark(untouched, 4));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(BookmarkDamaged(4));
    // Slot 5 has neither a bookmark nor a kept copy. Reading it fails too, and BookmarkDamaged is
    // what tells an empty slot from a damaged one.
    EXPECT_FALSE(ReadBookmark(untouched, 5));
    EXPECT_FALSE(BookmarkDamaged(5));

    // Saving into the slot makes it an ordinary one again.
    ASSERT_TRUE(WriteBookmark(Saved(), 4));
    EXPECT_FALSE(BookmarkDamaged(4));
    GameState record = Filled(0x33);
    EXPECT_TRUE(ReadBookmark(record, 4));
    EXPECT_EQ(BytesOf(record), whole);
}

TEST(PersistenceGameState, FieldsNoSavedGameHoldsMakeABookmarkDamaged) {
    struct Case {
        const char* what;
        void (*change)(GameState&);
    };
    // Each case changes one field of an otherwise valid record. With the accepted edges further
    // down they mark out the ranges: chapter 1 to 26, turn 0 to 7, act up to 19, interlude 0 or 16
    // to 19, counts from 0, flags 0 or 1. A recorded dice choice may be -1, its value in a new
    // game, but the last choice must be 0 to 2.
    const Case damaged[] = {
        {"chapter 0", [](GameState& r) { r.chapter = 0; }},
        {"chapter 27", [](GameState& r) { r.chapter = 27; }},
        {"turn -1", [](GameState& r) { r.turn = -1; }},
        {"turn 8", [](GameState& r) { r.turn = 8; }},
        {"act 20", [](GameState& r) { r.act = 20; }},
        {"a dice choice of 3", [](GameState& r) { r.diceRecord[9][7] = 3; }},
        {"a dice choice of -2", [](GameState& r) { r.diceRecord[0][0] = -2; }},
        {"last choice -1", [](GameState& r) { r.lastDiceChoice = -1; }},
        {"last choice 3", [](GameState& r) { r.lastDiceChoice = 3; }},
        {"cards torn -1", [](GameState& r) { r.cardsTorn = -1; }},
        {"interlude 15", [](GameState& r) { r.interlude = 15; }},
        {"interlude 20", [](GameState& r) { r.interlude = 20; }},
        {"a score of -1", [](GameState& r) { r.score[7] = -1; }},
        {"white cards -5", [](GameState& r) { r.whiteCards[0] = -5; }},
        {"score screen 2", [](GameState& r) { r.scoreScreenUnlocked = 2; }},
        {"rules 0xFF", [](GameState& r) { r.rulesUnlocked = 0xFF; }},
        {"rule line 22 at 2", [](GameState& r) { r.ruleRevealed[22] = 2; }},
        {"dice option 2", [](GameState& r) { r.diceOption = 2; }},
        {"viewpoint option 2", [](GameState& r) { r.viewpointOption = 2; }},
        {"autosave option 2", [](GameState& r) { r.autosaveOption = 2; }},
    };
    HeadlessRun run;
    for (const Case& c : damaged) {
        GameState record = Saved();
        c.change(record);
        ExpectDamaged(run, BytesOf(record), c.what);
    }
    // The edges of what a play-through holds, and the bytes nothing reads, are taken.
    const Case taken[] = {
        {"chapter 26, turn 7, act 19",
         [](GameState& r) {
             r.chapter = 26;
             r.turn = 7;
             r.act = 19;
         }},
        {"every dice choice 2",
         [](GameState& r) {
             for (auto& round : r.diceRecord) {
                 std::fill(std::begin(round), std::end(round), 2);
             }
         }},
        {"interlude 16", [](GameState& r) { r.interlude = 16; }},
        {"interlude 19", [](GameState& r) { r.interlude = 19; }},
        {"the largest counts",
         [](GameState& r) {
             r.cardsTorn = INT32_MAX;
             r.score[0] = INT32_MAX;
             r.whiteCards[7] = INT32_MAX;
         }},
        {"any last result", [](GameState& r) { r.lastDiceResult = INT32_MIN; }},
        {"reserved and padding 0xFF",
         [](GameState& r) {
             // These bytes are not checked, yet they must come back unchanged, as the comparison
             // below covers the whole record.
             r.reserved = 0xFF;
             std::memset(r.padding, 0xFF, sizeof r.padding);
         }},
    };
    for (const Case& c : taken) {
        GameState saved = Saved();
        c.change(saved);
        run.Write("save/bookmark05.sav", BytesOf(saved));
        GameState record = Filled(0x33);
        EXPECT_TRUE(ReadBookmark(record, 5)) << c.what;
        EXPECT_EQ(BytesOf(record), BytesOf(saved)) << c.what;
        EXPECT_FALSE(BookmarkDamaged(5)) << c.what;
    }
}

TEST(PersistenceGameState, ReplaySlotAndSlotsOutsideTheEightAreNeverWritten) {
    HeadlessRun run;
    GameState record = Filled(0);
    // A valid chapter, so that the slot number is the sole reason for the refusals below.
    record.chapter = 1;
    for (int slot : {-1, 8, 100}) {
        EXPECT_FALSE(WriteBookmark(record, slot)) << slot;
    }
    // Checked before the write to slot 7, while a file under any name would still be a mistake.
    EXPECT_TRUE(std::filesystem::is_empty(run.Folder() / "save"));
    EXPECT_TRUE(WriteBookmark(record, 7));
    EXPECT_EQ(run.Read("save/bookmark07.sav").size(), kGameStateSize);
}

} // namespace

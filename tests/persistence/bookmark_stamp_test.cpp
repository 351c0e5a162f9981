// The bookmark's date file: written with the time, read back only when it holds a date,
// and the picture file emptied with each new bookmark.
#include "persistence/bookmark_stamp.h"

#include <gtest/gtest.h>

#include <string>

#include "../app/headless_run.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies by the string's length and not up to a terminator, so a zero byte inside the text reaches
// the file too.
Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(PersistenceBookmarkStamp, DatesAreFormattedAndCheckedStrictly) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 127 and 0 here must come out as
    // "2027/01".
    time.tm_year = 2027 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 3;
    time.tm_hour = 9;
    time.tm_min = 5;
    EXPECT_EQ(FormatBookmarkDate(time), "2027/01/03 09:05");
    EXPECT_TRUE(IsBookmarkDate("2027/01/03 09:05"));
    // Each text breaks the form in one way: nothing at all, a one-digit minute, dashes for
    // slashes, a trailing space, a letter in the year, full-width digits.
    for (const char* text : {"", "2027/01/03 09:5", "2027-01-03 09:05", "2027/01/03 09:05 ",
                             "20x7/01/03 09:05", "２０２７/01/03 09:05"}) {
        EXPECT_FALSE(IsBookmarkDate(text)) << text;
    }
}

TEST(PersistenceBookmarkStamp, AStampWritesTheDateAndEmptiesThePicture) {
    HeadlessRun run;
    // Without an old picture in place, the check for an empty one below would prove nothing.
    run.Write("save/bookmark03.bmp", BytesOf("an old picture"));
    StampBookmark(3);
    const Bytes date = run.Read("save/bookmark03.txt");
    // The stamp takes the current time, so only the form can be checked, not a fixed value.
    EXPECT_TRUE(IsBookmarkDate(std::string(date.begin(), date.end())));
    EXPECT_EQ(ReadBookmarkDate(3), std::string(date.begin(), date.end()));
    EXPECT_TRUE(run.Read("save/bookmark03.bmp").empty());
    EXPECT_EQ(BookmarkPicturePath(3), ".\\save\\bookmark03.bmp");
    // Slots outside 0..7 write nothing.
    StampBookmark(8);
    StampBookmark(-1);
    EXPECT_TRUE(run.Read("save/bookmark08.txt").empty());
}

TEST(PersistenceBookmarkStamp, ADamagedOrMissingDateReadsAsNone) {
    // A line ending after the date is dropped. The last case passes its length, 16, because the
    // literal would otherwise end at the zero byte after ten characters.
    const std::pair<std::string, std::string> cases[] = {
        {"2027/01/03 09:05\r\n", "2027/01/03 09:05"},
        {"2027/01/03 09", ""},
        {"not a date at all", ""},
        {std::string(5000, '1'), ""},
        {std::string("2027/01/03\0 9:05", 16), ""},
    };
    for (const auto& [file, date] : cases) {
        HeadlessRun run;
        run.Write("save/bookmark00.txt", BytesOf(file));
        EXPECT_EQ(ReadBookmarkDate(0), date);
    }
    // Nothing is written in this run, which makes it the missing-file case.
    HeadlessRun run;
    EXPECT_EQ(ReadBookmarkDate(0), "");
}

} // namespace

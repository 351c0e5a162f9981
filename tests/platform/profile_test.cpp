// Profile file reading: sections and keys without regard to letter case, trimming,
// defaults, the size limit, and broken lines.
#include "platform/platform.h"
#include "temp_root.h"

#include <gtest/gtest.h>

namespace {

// Checks GetPrivateProfileStringA against a name.ini that the tests write through their own
// TempRoot. Get reads one key with a fixed four-byte default, so a result equal to those bytes
// means nothing was found. Each read also checks that the returned count is the copied length
// without the terminator; size must stay within 1 to 256, the buffer's length.
std::string Get(const char* section, const char* key, int size = 256) {
    char out[256];
    const int copied = GetPrivateProfileStringA(section, key, "\x8E\xB8\x94\x73", out, size,
                                                ".\\name.ini"); // default 失敗
    EXPECT_EQ(copied, static_cast<int>(std::strlen(out)));
    return out;
}

TEST(PlatformProfile, ReadsValuesAndSkipsBrokenLines) {
    TempRoot root;
    root.Write("name.ini", "; the display names\r\n"
                           "[NAME]\r\n"
                           "HERO_N = \x91\xBE\x98\x59  \r\n" // 太郎, blanks around it
                           "hero_f=\t\"  quoted \"\r\n"
                           "a line without an equals sign\r\n"
                           "=no key\r\n"
                           "[broken section\r\n"
                           "SISTER_N=still in NAME\n" // a lone LF ends a line too
                           "\x83\x61=small letter\r\n"
                           "HERO_N=second wins nothing\r\n"
                           "EMPTY=\r\n"
                           "[ other ]\r\n"
                           "HERO_RN=other section\r\n"
                           "[name]\r\n"
                           "BOSS_N=boss");
    // The first of two equal keys wins, and the blanks around its value are dropped.
    EXPECT_EQ(Get("NAME", "HERO_N"), "\x91\xBE\x98\x59");
    // One pair of quotes is stripped after trimming, so the blanks inside it survive.
    EXPECT_EQ(Get("name", "HERO_F"), "  quoted ");
    EXPECT_EQ(Get("NAME", "SISTER_N"), "still in NAME");
    // A key with nothing after its equals sign counts as found: the result is empty, not the
    // default.
    EXPECT_EQ(Get("NAME", "EMPTY"), "");
    EXPECT_EQ(Get("NAME", "HERO_RN"), "\x8E\xB8\x94\x73");
    EXPECT_EQ(Get("OTHER", "hero_rn"), "other section");
    // The search goes on into a second section of the same name, and the last line needs no line
    // end.
    EXPECT_EQ(Get("NAME", "BOSS_N"), "boss");
    EXPECT_EQ(Get("NAME", "a line without an equals sign"), "\x8E\xB8\x94\x73");
    EXPECT_EQ(Get("NAME", ""), "\x8E\xB8\x94\x73");
    // 0x83 0x61 (ャ) and 0x83 0x41 (ア) differ although 'a' and 'A' do not.
    EXPECT_EQ(Get("NAME", "\x83\x61"), "small letter");
    EXPECT_EQ(Get("NAME", "\x83\x41"), "\x8E\xB8\x94\x73");
    EXPECT_EQ(Get("MISSING", "HERO_N"), "\x8E\xB8\x94\x73");
}

TEST(PlatformProfile, CopiesAtMostSizeMinusOneBytes) {
    TempRoot root;
    root.Write("name.ini", "[NAME]\r\nHERO_N=abcdef\r\n");
    EXPECT_EQ(Get("NAME", "HERO_N", 4), "abc");
    EXPECT_EQ(Get("NAME", "HERO_N", 1), "");
    // The default is cut as well: size 3 leaves two of its four bytes.
    EXPECT_EQ(Get("NAME", "MISSING", 3), "\x8E\xB8");
    char out[4] = "xyz";
    // Called directly because size 0 writes nothing, not even a terminator, and Get would then
    // measure an unset buffer.
    EXPECT_EQ(GetPrivateProfileStringA("NAME", "HERO_N", "", out, 0, "name.ini"), 0);
    EXPECT_STREQ(out, "xyz");
}

TEST(PlatformProfile, AMissingOrUnreachableFileGivesTheDefault) {
    TempRoot root;
    EXPECT_EQ(Get("NAME", "HERO_N"), "\x8E\xB8\x94\x73");
    root.Write("name.ini", "");
    EXPECT_EQ(Get("NAME", "HERO_N"), "\x8E\xB8\x94\x73");
    char out[16];
    EXPECT_EQ(GetPrivateProfileStringA("NAME", "HERO_N", "d", out, sizeof out, "..\\name.ini"), 1);
    EXPECT_STREQ(out, "d");
    // A null default acts as an empty string, replacing the "d" left in the buffer.
    EXPECT_EQ(GetPrivateProfileStringA("NAME", "HERO_N", nullptr, out, sizeof out, "x.ini"), 0);
    EXPECT_STREQ(out, "");
}

} // namespace

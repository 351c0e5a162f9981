// Code page 932 conversions: the characters where code page 932 differs from plain
// Shift-JIS, its NEC and IBM extensions, and malformed input.
#include "platform/internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

struct RoundTrip {
    const char* cp932;
    std::u16string utf16;
};

TEST(PlatformCp932, CharactersRoundTrip) {
    const RoundTrip cases[] = {
        {"\x87\x40", u"\u2460"}, // ① (NEC special row)
        {"\x87\x8A", u"\u3231"}, // ㈱
        {"\x81\x60", u"\uFF5E"}, // ～ full-width tilde, not the wave dash
        {"\x81\x97", u"\uFF20"}, // ＠ the conversation line break
        {"\x81\x7C", u"\uFF0D"}, // － full-width hyphen-minus, not the minus sign
        {"\x81\x61", u"\u2225"}, // ∥
        {"\x81\xCA", u"\uFFE2"}, // ￢
        {"\xFA\x40", u"\u2170"}, // ⅰ (IBM extension)
        {"\xFA\x5C", u"\u7E8A"}, // 纊 (IBM extension, trail byte is '\')
        {"\xB1", u"\uFF71"},     // half-width katakana
        {"\\~", u"\\~"},         // stay ASCII, not yen sign and overline
        {"\x8E\x9E\x8A\xD4 12", u"\u6642\u9593 12"}, // 時間 12
        {"", u""},
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(Cp932ToUtf16(c.cp932), c.utf16) << c.cp932;
        EXPECT_EQ(Utf16ToCp932(c.utf16), c.cp932) << c.cp932;
        EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8(c.cp932)), c.cp932) << c.cp932;
    }
    EXPECT_EQ(Cp932ToUtf8("\x87\x40\x81\x97"), "\xE2\x91\xA0\xEF\xBC\xA0"); // ①＠
}

TEST(PlatformCp932, DuplicateFormsReadAlikeAndWriteOneWay) {
    // The NEC-selected copy of an IBM extension reads as the same character and is
    // written back in the IBM form.
    EXPECT_EQ(Cp932ToUtf16("\xED\x40"), u"\u7E8A");
    EXPECT_EQ(Utf16ToCp932(u"\u7E8A"), "\xFA\x5C");
    EXPECT_EQ(Cp932ToUtf16("\x87\x9A"), u"\u2235"); // ∵ in the NEC row
    EXPECT_EQ(Utf16ToCp932(u"\u2235"), "\x81\xE6");
}

TEST(PlatformCp932, MalformedBytesReadOneAtATime) {
    const RoundTrip cases[] = {
        {"\x82", u"\u30FB"},         // lead byte at the end
        {"ab\x82", u"ab\u30FB"},     // ... after text
        {"\x82\r\n", u"\u30FB\r\n"}, // a bad trail byte is read again on its own
        {"\x82\x40", u"\u30FB"},     // well formed, but no character there
        {"\x81\x7F", u"\u30FB\x7F"}, // 0x7F is never a trail byte
        {"\x80x", u"\u30FBx"},       // bytes that start nothing
        {"\xA0\xFD\xFE\xFF", u"\u30FB\u30FB\u30FB\u30FB"},
        {"\x85\x40", u"\u30FB"},               // a row with no characters
        {"\xEA\xA5\x88\x9F", u"\u30FB\u4E9C"}, // past the last kanji, then 亜
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(Cp932ToUtf16(c.cp932), c.utf16) << c.cp932;
    }
    // A NUL inside the text is kept, not taken as its end.
    EXPECT_EQ(Cp932ToUtf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(PlatformCp932, UnwritableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Utf16ToCp932(u"a\u00E9b"), "a?b");   // é has no form
    EXPECT_EQ(Utf16ToCp932(u"\U0001F600!"), "?!"); // a surrogate pair is one character
    EXPECT_EQ(Utf16ToCp932(std::u16string(1, char16_t(0xD800)) + u"x"), "?x");
    EXPECT_EQ(Utf16ToCp932(std::u16string(1, char16_t(0xDC00))), "?");
    EXPECT_EQ(Utf8ToCp932("\xC3"), "?"); // cut off
    EXPECT_EQ(Utf8ToCp932("\xE3\x81"
                          "a"),
              "??a");
    EXPECT_EQ(Utf8ToCp932("\xC0\xAF"), "??");      // overlong '/'
    EXPECT_EQ(Utf8ToCp932("\xED\xA0\x80"), "???"); // an encoded surrogate
    EXPECT_EQ(Utf8ToCp932("\xF0\x9F\x98\x80"), "?");
    EXPECT_EQ(Utf8ToCp932("\xE6\x99\x82"), "\x8E\x9E"); // 時
}

TEST(PlatformCp932, WholeLengthDropsOnlyACutOffLeadByte) {
    EXPECT_EQ(platform::Cp932WholeLength("ab"), 2u);
    EXPECT_EQ(platform::Cp932WholeLength("ab\x82"), 2u);
    EXPECT_EQ(platform::Cp932WholeLength("\x82\xA0"), 2u);
    EXPECT_EQ(platform::Cp932WholeLength("\x82\xA0\x82"), 2u);
    EXPECT_EQ(platform::Cp932WholeLength("\x82\r"), 2u); // a bad trail is a character of its own
    EXPECT_EQ(platform::Cp932WholeLength("\xB1"), 1u);   // half-width katakana is one byte
}

// The game's own table converts every sequence and every character exactly as the C
// library's CP932 converter, which it was made from, does (where the system has one).
TEST(PlatformCp932, TheTableMapsEverythingAsTheSystemConverterDoes) {
    iconv_t reader = iconv_open("UTF-16LE", "CP932");
    iconv_t writer = iconv_open("CP932", "UTF-16LE");
    if (reader == reinterpret_cast<iconv_t>(-1) || writer == reinterpret_cast<iconv_t>(-1)) {
        GTEST_SKIP() << "the C library has no CP932 converter";
    }
    // The whole input converted, or nothing when the converter refuses it.
    const auto convert = [](iconv_t cd, std::string in) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[8];
        char* inAt = in.data();
        size_t inLeft = in.size();
        char* outAt = out;
        size_t outLeft = sizeof out;
        if (iconv(cd, &inAt, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
            return std::string();
        }
        return std::string(out, sizeof out - outLeft);
    };
    int read = 0;
    for (unsigned code = 1; code < 0x10000; ++code) {
        const auto lead = static_cast<unsigned char>(code >> 8);
        const auto last = static_cast<unsigned char>(code & 0xFF);
        const bool single = code < 0x100 && !platform::IsCp932LeadByte(last);
        if (!single && !(platform::IsCp932LeadByte(lead) && platform::IsCp932TrailByte(last))) {
            continue;
        }
        const std::string bytes =
            single ? std::string(1, static_cast<char>(last))
                   : std::string{static_cast<char>(lead), static_cast<char>(last)};
        const std::string expected = convert(reader, bytes);
        const std::u16string got = Cp932ToUtf16(bytes);
        if (expected.size() == 2) {
            ++read;
            ASSERT_EQ(got, std::u16string(1, static_cast<char16_t>(
                                                 static_cast<unsigned char>(expected[0]) |
                                                 static_cast<unsigned char>(expected[1]) << 8)))
                << std::hex << code;
        } else {
            ASSERT_EQ(got.front(), u'\u30FB') << std::hex << code;
        }
    }
    EXPECT_GT(read, 9000);
    for (unsigned unit = 1; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            continue;
        }
        const std::string expected = convert(
            writer, std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)});
        ASSERT_EQ(Utf16ToCp932(std::u16string(1, static_cast<char16_t>(unit))),
                  expected.empty() ? "?" : expected)
            << std::hex << unit;
    }
    iconv_close(reader);
    iconv_close(writer);
}

} // namespace

// Text: widths over a byte length, drawing with and without an edge, face mapping and the
// trace of the text operations.
#include "platform/internal.h"
#include "platform/platform.h"
#include "temp_root.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr char kGothic[] = "\x82\x6C\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4E"; // ＭＳゴシック
constexpr char kMincho[] = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";             // ＭＳ 明朝
constexpr char kMouth[] = "\x8C\xFB";                                          // 口
constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kRed = 0xFF0000;

class PlatformText : public testing::Test {
  protected:
    void SetUp() override {
        platform::ResetGraphics();
        platform::ResetText();
    }
    void TearDown() override { platform::ResetText(); }

    // The back screen after drawing text at (100, 100) on black: 0xRRGGBB per pixel.
    std::vector<uint32_t> Draw(int font, const char* text, unsigned edgeColour = 0) {
        SetBackgroundColor(0, 0, 0);
        ClearDrawScreen();
        EXPECT_EQ(DrawStringToHandle(100, 100, text, kWhite, font, edgeColour), 0);
        std::vector<uint32_t> pixels = platform::BackScreen().pixels;
        for (uint32_t& pixel : pixels) {
            pixel &= 0xFFFFFF;
        }
        return pixels;
    }
};

TEST_F(PlatformText, WidthCountsWholeCharactersWithinTheByteLength) {
    const int font = CreateFontToHandle(kGothic, 24, 1, kFontAntialiasedEdge);
    ASSERT_NE(font, -1);
    const char* text = "\x82\xA0\x82\xA2"
                       "ab"; // あいab
    const int a = GetDrawStringWidthToHandle("\x82\xA0", 2, font);
    EXPECT_EQ(a, 24); // a full-width character is one em
    const int both = GetDrawStringWidthToHandle(text, 4, font);
    EXPECT_EQ(both, a + GetDrawStringWidthToHandle("\x82\xA2", 2, font));
    // A length that ends inside a character measures only the characters before it.
    EXPECT_EQ(GetDrawStringWidthToHandle(text, 3, font), a);
    EXPECT_EQ(GetDrawStringWidthToHandle(text, 1, font), 0);
    EXPECT_EQ(GetDrawStringWidthToHandle(text, 6, font),
              both + GetDrawStringWidthToHandle("ab", 2, font));
    // Nothing past a NUL is read, whatever the length says.
    EXPECT_EQ(GetDrawStringWidthToHandle("\x82\xA0\0\x82\xA2", 100, font), a);
    EXPECT_EQ(GetDrawStringWidthToHandle(text, 0, font), 0);
    EXPECT_EQ(GetDrawStringWidthToHandle(text, 4, -1), -1);
}

TEST_F(PlatformText, EdgeIsTheGlyphDilatedByOnePixelDrawnUnderIt) {
    const int plain = CreateFontToHandle(kGothic, 24, 1, kFontAntialiased);
    const int edged = CreateFontToHandle(kGothic, 24, 1, kFontAntialiasedEdge);
    ASSERT_NE(plain, -1);
    ASSERT_NE(edged, -1);
    const std::vector<uint32_t> body = Draw(plain, kMouth);
    const std::vector<uint32_t> withEdge = Draw(edged, kMouth, kRed);
    const int width = platform::BackScreen().width;
    auto at = [&](const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[size_t(y) * width + x];
    };
    int solid = 0;
    int edgeOnly = 0;
    for (int y = 80; y < 140; ++y) {
        for (int x = 80; x < 140; ++x) {
            bool nearSolid = false;
            bool nearAny = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    nearSolid |= at(body, x + dx, y + dy) == kWhite;
                    nearAny |= at(body, x + dx, y + dy) != 0;
                }
            }
            if (at(body, x, y) == kWhite) {
                ++solid;
                EXPECT_EQ(at(withEdge, x, y), kWhite) << x << "," << y; // body over edge
            } else if (at(body, x, y) == 0 && nearSolid) {
                ++edgeOnly;
                EXPECT_EQ(at(withEdge, x, y), kRed) << x << "," << y;
            } else if (!nearAny) {
                EXPECT_EQ(at(withEdge, x, y), 0u) << x << "," << y; // nothing further out
            }
        }
    }
    EXPECT_GT(solid, 40);
    EXPECT_GT(edgeOnly, 40);
    // The glyph sits in its box below and right of the given corner.
    for (int y = 0; y < platform::BackScreen().height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(body, x, y) != 0) {
                EXPECT_TRUE(x >= 100 && x < 124 && y >= 100 && y < 124) << x << "," << y;
            }
        }
    }
}

TEST_F(PlatformText, MinchoAndGothicFacesMapToTheirFonts) {
    const char* text = "\x89\x69"; // 永
    const std::vector<uint32_t> mincho = Draw(CreateFontToHandle(kMincho, 24, 2, 0x22), text);
    const std::vector<uint32_t> otherMincho =
        Draw(CreateFontToHandle("\x82\x6C\x82\x72 \x82\x6F\x96\xBE\x92\xA9", 24, 2, 0x22), text);
    const std::vector<uint32_t> gothic = Draw(CreateFontToHandle(kGothic, 24, 1, 0x22), text);
    const std::vector<uint32_t> spacedGothic = Draw(
        CreateFontToHandle("\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E", 24, 1, 0x22), text);
    EXPECT_EQ(mincho, otherMincho);
    EXPECT_EQ(gothic, spacedGothic);
    EXPECT_NE(mincho, gothic);
}

// Fonts carried in the program's font folder come before the system's: a Gothic face draws
// with the file there (here the Mincho one under the Gothic one's name), and without it
// with the system's Gothic again.
TEST_F(PlatformText, FontsBesideTheProgramComeBeforeTheSystems) {
    const std::string mincho = platform::FindFontFile("IPAexMincho");
    if (mincho.empty()) {
        GTEST_SKIP() << "no IPAex Mincho installed";
    }
    const char* text = "\x89\x69"; // 永
    TempRoot root;
    const std::vector<uint32_t> gothic = Draw(CreateFontToHandle(kGothic, 24, 1, 0x22), text);
    std::filesystem::create_directories(root.path() + "/font");
    std::filesystem::copy_file(mincho, root.path() + "/font/ipaexg.ttf");
    platform::ResetText();
    EXPECT_NE(Draw(CreateFontToHandle(kGothic, 24, 1, 0x22), text), gothic);
    std::filesystem::remove(root.path() + "/font/ipaexg.ttf");
    platform::ResetText();
    EXPECT_EQ(Draw(CreateFontToHandle(kGothic, 24, 1, 0x22), text), gothic);
}

// Ink is coverage of at least a quarter: the hairlines of the Mincho face are thin.
bool Ink(uint32_t pixel) {
    return (pixel >> 16 & 0xFF) >= 64;
}

// The most strokes one column of the glyph drawn at (100, 100) crosses going down: its
// horizontal strokes.
int HorizontalStrokes(const std::vector<uint32_t>& pixels, int size) {
    const int width = platform::BackScreen().width;
    int most = 0;
    for (int x = 100; x < 100 + size; ++x) {
        int strokes = 0;
        bool inStroke = false;
        for (int y = 90; y < 110 + size; ++y) {
            const bool ink = Ink(pixels[size_t(y) * width + x]);
            strokes += ink && !inStroke ? 1 : 0;
            inStroke = ink;
        }
        most = std::max(most, strokes);
    }
    return most;
}

// The longest run of ink along one row.
int WidestStroke(const std::vector<uint32_t>& pixels, int size) {
    const int width = platform::BackScreen().width;
    int widest = 0;
    for (int y = 90; y < 110 + size; ++y) {
        int run = 0;
        for (int x = 90; x < 110 + size; ++x) {
            run = Ink(pixels[size_t(y) * width + x]) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return widest;
}

// At menu sizes every stroke of the Mincho face survives, so that no character reads as
// another (目 as 日, 大 as 人, 下 as ト).
TEST_F(PlatformText, MinchoKeepsEveryStrokeAtMenuSizes) {
    struct Strokes {
        const char* utf8;
        int fewest; // horizontal strokes
        int most;
    };
    // 事 has seven, but at 16 pixels two of them may share a row.
    const Strokes counts[] = {{"目", 4, 4}, {"日", 3, 3}, {"自", 5, 5}, {"白", 4, 4},
                              {"全", 4, 4}, {"見", 5, 5}, {"事", 6, 7}};
    struct Cross {
        const char* utf8;
        bool spansHalf; // a horizontal stroke at least half the size wide
    };
    const Cross crosses[] = {{"大", true}, {"人", false}, {"下", true}, {"ト", false}};
    for (const int size : {16, 20, 24}) {
        SCOPED_TRACE(size);
        const int font = CreateFontToHandle(kMincho, size, 2, kFontAntialiased);
        ASSERT_NE(font, -1);
        for (const Strokes& glyph : counts) {
            SCOPED_TRACE(glyph.utf8);
            const int strokes =
                HorizontalStrokes(Draw(font, Utf8ToCp932(glyph.utf8).c_str()), size);
            EXPECT_GE(strokes, glyph.fewest);
            EXPECT_LE(strokes, glyph.most);
        }
        for (const Cross& glyph : crosses) {
            SCOPED_TRACE(glyph.utf8);
            const int widest = WidestStroke(Draw(font, Utf8ToCp932(glyph.utf8).c_str()), size);
            EXPECT_EQ(widest >= size / 2, glyph.spansHalf) << widest;
        }
    }
}

TEST_F(PlatformText, FontsThatAreNoneOrDeletedDrawNothing) {
    EXPECT_EQ(CreateFontToHandle(kGothic, 0, 1, kFontAntialiased), -1);
    EXPECT_EQ(CreateFontToHandle(kGothic, 24, 1, 0x99), -1);
    const int font = CreateFontToHandle(kGothic, 16, 1, kFontAntialiased);
    ASSERT_NE(font, -1);
    EXPECT_EQ(DeleteFontToHandle(font), 0);
    EXPECT_EQ(DeleteFontToHandle(font), -1);
    EXPECT_EQ(DrawStringToHandle(0, 0, kMouth, kWhite, -1), -1);
    EXPECT_EQ(DrawStringToHandle(0, 0, kMouth, kWhite, font), -1);
    const std::vector<uint32_t>& pixels = platform::BackScreen().pixels;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF000000u), ptrdiff_t(pixels.size()));
    EXPECT_EQ(GetDrawStringWidthToHandle(kMouth, 2, font), -1);
    EXPECT_NE(CreateFontToHandle(kGothic, 16, 1, kFontAntialiased), font); // never reused
}

TEST_F(PlatformText, TextOperationsAreTraced) {
    TempRoot root;
    const std::string file = root.path() + "/trace.jsonl";
    ASSERT_TRUE(platform::OpenTrace(file, {}));
    const int font = CreateFontToHandle(kMincho, 24, 2, kFontAntialiased);
    DrawStringToHandle(10, 20, kMouth, 0xFF123456, font, 0x010203);
    const int width = GetDrawStringWidthToHandle("\x8C\xFB"
                                                 "ab",
                                                 3, font);
    DrawFormatString(0, 0, 0xFFFFFF, "fps:%0.1f", 59.94);
    DeleteFontToHandle(font);
    platform::CloseTrace();

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 5u);
    const std::string mincho = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D";
    const std::string mouth = "\xE5\x8F\xA3";
    EXPECT_EQ(lines[0]["op"], "CreateFontToHandle");
    EXPECT_EQ(lines[0]["a"], nlohmann::json::array({mincho, 24, 2, 0x22}));
    EXPECT_EQ(lines[0]["r"], font);
    EXPECT_EQ(lines[1]["op"], "DrawStringToHandle");
    EXPECT_EQ(lines[1]["a"], nlohmann::json::array({10, 20, mouth, 0x123456, font, 0x010203}));
    EXPECT_EQ(lines[2]["op"], "GetDrawStringWidthToHandle");
    EXPECT_EQ(lines[2]["a"], nlohmann::json::array({mouth + "a", 3, font}));
    EXPECT_EQ(lines[2]["r"], width);
    EXPECT_EQ(lines[3]["op"], "DrawFormatString");
    EXPECT_EQ(lines[3]["a"], nlohmann::json::array({0, 0, 0xFFFFFF, "fps:59.9"}));
    EXPECT_EQ(lines[4]["op"], "DeleteFontToHandle");
    EXPECT_EQ(lines[4]["a"], nlohmann::json::array({font}));
    EXPECT_FALSE(lines[4].contains("r"));
}

#ifndef _WIN32 // fontconfig
// Fontconfig falls back on any font it has; one without Japanese characters (or none at
// all) is said once on standard error, naming the fonts looked for.
TEST(PlatformTextFonts, NoJapaneseFontIsSaidOnce) {
    TempRoot root;
    const std::string line =
        "karunera: no font with Japanese characters is installed (looked for IPAexGothic and "
        "IPAexMincho); the game's text will not show\n";
    struct Case {
        const char* fontFolder; // the only folder fontconfig is given; nullptr: the system's
        bool said;
    };
    const Case cases[] = {
        {"", true},
        {"/usr/share/fonts/truetype/dejavu", true},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        std::string environment;
        if (c.fontFolder != nullptr) {
            const std::string folder =
                *c.fontFolder != '\0' ? std::string("<dir>") + c.fontFolder + "</dir>" : "";
            root.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>" + folder +
                                         "<cachedir>" + root.path() +
                                         "/cache</cachedir></fontconfig>\n");
            environment = "FONTCONFIG_FILE=" + root.path() + "/fonts.conf ";
        }
        // The rate overlay's font is made in the first frame.
        const std::string command = "env " + environment + KARUNERA_TOOL +
                                    " run --frames 3 --root " + root.path() + " 2> " + root.path() +
                                    "/stderr.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // The sanitizers may add lines of their own.
        const std::string said = root.Read("stderr.txt");
        const size_t at = said.find(line);
        EXPECT_EQ(at != std::string::npos, c.said) << command << "\n" << said;
        EXPECT_EQ(at, said.rfind(line)) << said;
    }
}
#endif

} // namespace

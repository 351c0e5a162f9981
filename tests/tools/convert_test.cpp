// `karunera-tool convert`: a story written in UTF-8 into the game's code page 932 with CR LF,
// the characters other editors write for the code page's own glyphs, refusals at the line,
// and the demo's sources there and back byte for byte.
#include "../platform/temp_root.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Runs the tool; its standard error goes to err, and the exit code is returned.
int Convert(const std::string& arguments, std::string* err) {
    const std::string command =
        std::string(KARUNERA_TOOL) + " convert " + arguments + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        *err += buffer;
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ToolConvert, WritesCodePage932WithCrLfAndTheGlyphsOtherEditorsWrite) {
    TempRoot root;
    // A byte order mark, LF ends, a last line without one, and the characters a UTF-8
    // editor writes for 〜 − ‖ ― ¢ £ ¬.
    root.Write("in/script/a.txt", "\xEF\xBB\xBFtext\t= 〜−‖—¢£¬\n<EOF>");
    root.Write("in/acts.txt", "1,0,0,a.txt,m.txt,0,序章\r\n");
    root.Write("in/graphic/a.bmp", "BM\n\xEF\xBB\xBF\xFF");
    std::string err;
    ASSERT_EQ(Convert(root.path() + "/in " + root.path() + "/out", &err), 0) << err;
    EXPECT_EQ(root.Read("out/script/a.txt"),
              "text\t= \x81\x60\x81\x7C\x81\x61\x81\x5C\x81\x91\x81\x92\x81\xCA\r\n<EOF>");
    EXPECT_EQ(root.Read("out/acts.txt"), "1,0,0,a.txt,m.txt,0,\x8F\x98\x8F\xCD\r\n");
    EXPECT_EQ(root.Read("out/graphic/a.bmp"), "BM\n\xEF\xBB\xBF\xFF"); // copied as it is

    // Back to UTF-8 with LF; the code page's own forms come back as the standard ones.
    ASSERT_EQ(Convert(root.path() + "/out " + root.path() + "/back --to-utf8", &err), 0) << err;
    EXPECT_EQ(root.Read("back/script/a.txt"), "text\t= ～－∥―￠￡￢\n<EOF>");
}

TEST(ToolConvert, RefusesWhatTheCodePageCannotHoldAtItsLineAndWritesNothing) {
    TempRoot root;
    root.Write("in/script/a.txt", "<MESSAGE>\ntext\t= café😀\n</MESSAGE>\n");
    root.Write("in/map/m.txt", "X\t= 2\n\xFF\n");
    root.Write("sjis/script/b.txt", "\x82\xA0\r\n\x82\r\n");
    std::string err;
    EXPECT_EQ(Convert(root.path() + "/in " + root.path() + "/out", &err), 1);
    EXPECT_EQ(err, "map/m.txt:2: error: \"\xFF\" (byte 1 of the line) has no code page 932 form, "
                   "or the file is not UTF-8\n"
                   "script/a.txt:2: error: \"é\" (byte 11 of the line) has no code page 932 "
                   "form, or the file is not UTF-8\n"
                   "karunera-tool convert: nothing written\n");
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/out"));
    err.clear();
    EXPECT_EQ(Convert(root.path() + "/sjis " + root.path() + "/out --to-utf8", &err), 1);
    EXPECT_EQ(err, "script/b.txt:2: error: bytes that do not come back the same from UTF-8 (not "
                   "code page 932 text, or a character with two codes)\n"
                   "karunera-tool convert: nothing written\n");
}

// The demo's story folder as the build ships it, to UTF-8 and back: the same bytes.
TEST(ToolConvert, TheDemoStoryComesBackByteForByte) {
    const std::filesystem::path dist = KARUNERA_DIST;
    if (!std::filesystem::exists(dist / "script")) {
        GTEST_SKIP() << "the game folder " << dist << " has no content (not built)";
    }
    TempRoot root;
    std::string err;
    ASSERT_EQ(Convert("'" + dist.string() + "' " + root.path() + "/utf8 --to-utf8", &err), 0)
        << err;
    ASSERT_EQ(Convert(root.path() + "/utf8 " + root.path() + "/back", &err), 0) << err;
    const std::string prologue = ReadAll(root.path() + "/utf8/script/PRLG_ACT01.txt");
    EXPECT_EQ(prologue.find('\r'), std::string::npos);
    EXPECT_NE(prologue.find("<TALK>\n"), std::string::npos);
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
        if (entry.is_regular_file()) {
            const std::filesystem::path back =
                root.path() + "/back/" + entry.path().lexically_relative(dist).string();
            EXPECT_EQ(ReadAll(back), ReadAll(entry.path())) << back;
            ++files;
        }
    }
    EXPECT_GT(files, 100u);
}

} // namespace

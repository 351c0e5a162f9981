// Paths confined to the working folder, the program's folder, the line and scan readers
// of content files, the limits of files read whole, and save files.
#include "platform/internal.h"
#include "platform/platform.h"
#include "temp_root.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

std::vector<std::string> ReadLines(const char* path) {
    std::vector<std::string> lines;
    const int handle = FileRead_open(path);
    EXPECT_NE(handle, 0) << path;
    char buffer[256];
    while (FileRead_gets(buffer, sizeof buffer, handle) != -1) {
        lines.emplace_back(buffer);
    }
    EXPECT_EQ(FileRead_gets(buffer, sizeof buffer, handle), -1); // stays at the end
    FileRead_close(handle);
    return lines;
}

TEST(PlatformFiles, PathsStayInsideTheWorkingFolder) {
    TempRoot root;
    struct Case {
        const char* path;
        const char* host; // nullptr: refused
    };
    const Case cases[] = {
        {"save\\config.sav", "/save/config.sav"},
        {".\\graphic\\\x89\xEF\x98\x62\\a.png", "/graphic/\xE4\xBC\x9A\xE8\xA9\xB1/a.png"}, // 会話
        {"script/./a.txt", "/script/a.txt"},
        {"map\\\\b.txt", "/map/b.txt"},
        {".", ""},
        {"..\\outside.txt", nullptr},
        {"save\\..\\..\\outside.txt", nullptr},
        {"save/../config.sav", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"C:\\Windows\\win.ini", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string host;
        const bool accepted = platform::ToHostPath(c.path, &host);
        EXPECT_EQ(accepted, c.host != nullptr) << c.path;
        if (accepted && c.host != nullptr) {
            EXPECT_EQ(host, root.path() + c.host) << c.path;
        }
    }
    // A file just outside the root cannot be reached by any reader.
    const std::string outside =
        root.path() + "/../" + std::filesystem::path(root.path()).filename().string() + ".txt";
    std::ofstream(outside) << "secret";
    const std::string escape = "..\\" + std::filesystem::path(outside).filename().string();
    std::vector<unsigned char> bytes;
    EXPECT_EQ(FileRead_open(escape.c_str()), 0);
    EXPECT_FALSE(ReadContentFile(escape.c_str(), &bytes));
    EXPECT_FALSE(ReadWholeFile(escape.c_str(), &bytes));
    EXPECT_FALSE(WriteFileAtomic(escape.c_str(), "x", 1));
    EXPECT_EQ(root.Read("../" + std::filesystem::path(outside).filename().string()), "secret");
    std::filesystem::remove(outside);
}

TEST(PlatformFiles, ProgramFolderBecomesTheWorkingFolder) {
    TempRoot root;
    root.Write("save/x.txt", "in save");
    char path[260];
    const int length = GetModuleFileNameA(path, sizeof path);
    ASSERT_GT(length, 0);
    std::string module(path, length);
    EXPECT_EQ(module.find('/'), std::string::npos);
    const size_t cut = module.rfind('\\');
    ASSERT_NE(cut, std::string::npos);
    std::string expected = root.path();
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(module.substr(0, cut), expected);

    // The game's start-up: cut the program's path at its last '\' and go there.
    ASSERT_EQ(SetCurrentDirectoryA("save"), TRUE);
    EXPECT_EQ(platform::WorkingFolder(), root.path() + "/save");
    EXPECT_EQ(SetCurrentDirectoryA(module.substr(0, cut).c_str()), TRUE);
    EXPECT_EQ(platform::WorkingFolder(), root.path());
    EXPECT_EQ(SetCurrentDirectoryA("\\tmp"), FALSE); // other absolute folders are refused
    EXPECT_EQ(SetCurrentDirectoryA("missing"), FALSE);
    EXPECT_EQ(platform::WorkingFolder(), root.path());

    EXPECT_EQ(CreateDirectoryA(".\\bookmarks"), TRUE);
    EXPECT_EQ(CreateDirectoryA(".\\bookmarks"), FALSE); // already there
    EXPECT_TRUE(std::filesystem::is_directory(root.path() + "/bookmarks"));

    char small[4];
    EXPECT_EQ(GetModuleFileNameA(small, sizeof small), 3);
    EXPECT_EQ(std::string(small), module.substr(0, 3));
}

TEST(PlatformFiles, LinesEndOnlyAtCrLfAndHoldAtMost255Bytes) {
    TempRoot root;
    const std::string a255(255, 'a');
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a\nb\rc", "d"}}, // lone LF and CR are bytes of the line
        {"\r\n\r\n", {"", ""}},
        {"x\r", {"x\r"}},
        {"", {}},
        {a255 + "\r\nz", {a255, "z"}}, // exactly 255 bytes: no empty line after it
        {a255 + "bc\r\nz", {a255, "bc", "z"}},
        {std::string(254, 'a') + "\r\n", {std::string(254, 'a')}},
        {a255 + a255, {a255, a255}},
        {a255 + "\r", {a255, "\r"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        root.Write("script/case.txt", cases[i].bytes);
        EXPECT_EQ(ReadLines("script\\case.txt"), cases[i].lines) << "case " << i;
    }
}

// The lines a plain reader of the same rules finds: a line ends at CR LF, or after
// size - 1 bytes, and a CR LF right after those still ends it.
std::vector<std::string> LinesOf(const std::string& text, size_t size) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        std::string line;
        while (at < text.size() && line.size() < size - 1 && text.compare(at, 2, "\r\n") != 0) {
            line += text[at++];
        }
        if (text.compare(at, 2, "\r\n") == 0) {
            at += 2;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(PlatformFiles, LinesOfRandomTextsMatchAPlainReaderAtEveryBufferSize) {
    // Texts of mostly CR, LF and letters put CR LF pairs, lone CRs and buffer ends at
    // every place within and across runs of eight bytes; two files are read in turn.
    TempRoot root;
    std::mt19937 random(35);
    const char bytes[] = {'\r', '\n', 'a', 'b', '\x8d', '\0'};
    for (int round = 0; round < 300; ++round) {
        std::string texts[2];
        for (std::string& text : texts) {
            text.resize(random() % 90);
            for (char& c : text) {
                c = bytes[random() % (round % 2 == 0 ? 3 : sizeof bytes)];
            }
        }
        root.Write("script/a.txt", texts[0]);
        root.Write("script/b.txt", texts[1]);
        const size_t size = 2 + random() % 30;
        const int handles[2] = {FileRead_open("script\\a.txt"), FileRead_open("script\\b.txt")};
        std::vector<std::string> read[2];
        std::vector<char> buffer(size);
        for (bool more = true; more;) {
            more = false;
            for (int f = 0; f < 2; ++f) {
                const int length = FileRead_gets(buffer.data(), int(size), handles[f]);
                if (length != -1) {
                    read[f].emplace_back(buffer.data(), size_t(length));
                    more = true;
                }
            }
        }
        for (int f = 0; f < 2; ++f) {
            ASSERT_EQ(read[f], LinesOf(texts[f], size)) << "round " << round << " file " << f;
            FileRead_close(handles[f]);
        }
    }
}

TEST(PlatformFiles, ATenMegabyteLineIsReadInPieces) {
    TempRoot root;
    const size_t size = 10 * 1024 * 1024;
    root.Write("script/long.txt", std::string(size, 'x') + "\r\nend\r\n");
    const int handle = FileRead_open("script\\long.txt");
    ASSERT_NE(handle, 0);
    char buffer[256];
    size_t total = 0;
    size_t pieces = 0;
    int length = 0;
    std::string last;
    while ((length = FileRead_gets(buffer, sizeof buffer, handle)) != -1) {
        ASSERT_LE(length, 255);
        ASSERT_EQ(static_cast<size_t>(length), std::strlen(buffer));
        total += static_cast<size_t>(length);
        ++pieces;
        last = buffer;
    }
    EXPECT_EQ(last, "end");
    EXPECT_EQ(total, size + 3);
    EXPECT_EQ(pieces, (size + 254) / 255 + 1);
    FileRead_close(handle);
}

TEST(PlatformFiles, ScanfFollowsTheFormattedInputRules) {
    TempRoot root;
    root.Write("map/m.txt", "<STATUS>\r\nX\t=   12\r\nY = 3\r\nCHIP\t= chip.png trailing\r\n"
                            "</STATUS>\r\n-1\r\n  7\r\n+8x\r\nrest of line\r\n");
    const int handle = FileRead_open(".\\map\\m.txt");
    ASSERT_NE(handle, 0);
    int x = 0;
    int y = 0;
    char chip[260] = {};
    EXPECT_EQ(FileRead_scanf(handle, "<STATUS>\n"), 0);
    EXPECT_EQ(FileRead_scanf(handle, "X\t= %d\n", &x), 1);
    EXPECT_EQ(FileRead_scanf(handle, "Y\t= %d\n", &y), 1);
    EXPECT_EQ(FileRead_scanf(handle, "CHIP\t= %259s\n", chip), 1);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 3);
    EXPECT_STREQ(chip, "chip.png");
    // The scan stopped before "trailing": a literal that does not match stops there too.
    EXPECT_EQ(FileRead_scanf(handle, "</STATUS>\n"), 0);
    char line[256];
    EXPECT_EQ(FileRead_gets(line, sizeof line, handle), 8);
    EXPECT_STREQ(line, "trailing");
    EXPECT_EQ(FileRead_scanf(handle, "</STATUS>\n"), 0);
    int values[3] = {};
    EXPECT_EQ(FileRead_scanf(handle, "%d\n", &values[0]), 1);
    EXPECT_EQ(FileRead_scanf(handle, "%d\n", &values[1]), 1);
    EXPECT_EQ(FileRead_scanf(handle, "%d\n", &values[2]), 1);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], 7);
    EXPECT_EQ(values[2], 8);
    // The scan stopped right after the digits: the line goes on from "x".
    EXPECT_EQ(FileRead_gets(line, sizeof line, handle), 1);
    EXPECT_STREQ(line, "x");
    EXPECT_EQ(FileRead_scanf(handle, "%d", &x), 0); // "rest" is no number
    EXPECT_EQ(FileRead_gets(line, sizeof line, handle), 12);
    EXPECT_EQ(FileRead_scanf(handle, "%d", &x), EOF);
    FileRead_close(handle);
}

TEST(PlatformFiles, HandlesThatAreNoneOrClosedDoNothing) {
    TempRoot root;
    root.Write("a.txt", "a\r\n");
    char line[256];
    int value = 0;
    EXPECT_EQ(FileRead_open("missing.txt"), 0);
    EXPECT_EQ(FileRead_open("save"), 0); // a folder is no file
    EXPECT_EQ(FileRead_open(nullptr), 0);
    EXPECT_EQ(FileRead_gets(line, sizeof line, 0), -1);
    EXPECT_EQ(FileRead_scanf(0, "%d", &value), EOF);
    const int first = FileRead_open("a.txt");
    ASSERT_NE(first, 0);
    EXPECT_EQ(FileRead_gets(line, 1, first), -1); // no room for a byte
    EXPECT_EQ(FileRead_close(first), 0);
    EXPECT_EQ(FileRead_close(first), -1);
    EXPECT_EQ(FileRead_gets(line, sizeof line, first), -1);
    const int second = FileRead_open("a.txt");
    EXPECT_NE(second, first); // a stale handle never reaches a newer file
    FileRead_close(second);
}

// Text files are read whole, each kind up to its limit: one byte more and the file is not
// read at all (a content text file with a line naming it).
TEST(PlatformFiles, FilesReadWholeStopAtTheirLimits) {
    TempRoot root;
    const std::string line = "[NAME]\r\nHERO_N=x\r\n";
    for (const uint64_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        root.Write("script/a.txt",
                   line + std::string(kMaxTextFileBytes + extra - line.size(), ';'));
        root.Write("name.ini", line + std::string(kMaxProfileBytes + extra - line.size(), ';'));
        root.Write("save/a.sav", std::string(10 + extra, 's'));

        testing::internal::CaptureStderr();
        const int handle = FileRead_open("script\\a.txt");
        EXPECT_EQ(handle != 0, extra == 0);
        FileRead_close(handle);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  extra == 0 ? ""
                             : "karunera: script/a.txt refused: over the limit of 16777216 bytes "
                               "in a text file\n");
        char name[8];
        GetPrivateProfileStringA("NAME", "HERO_N", "none", name, sizeof name, ".\\name.ini");
        EXPECT_STREQ(name, extra == 0 ? "x" : "none");
        std::vector<unsigned char> bytes;
        EXPECT_EQ(ReadWholeFile("save\\a.sav", &bytes, 10), extra == 0);
        EXPECT_EQ(bytes.size(), extra == 0 ? 10u : 0u);
    }
}

TEST(PlatformFiles, SaveFilesAreReplacedWhole) {
    TempRoot root;
    ASSERT_EQ(CreateDirectoryA(".\\save"), TRUE);
    const std::string first(444, '\x01');
    const std::string second = "short";
    ASSERT_TRUE(WriteFileAtomic(".\\save\\bookmark00.sav", first.data(), first.size()));
    ASSERT_TRUE(WriteFileAtomic(".\\save\\bookmark00.sav", second.data(), second.size()));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadWholeFile(".\\save\\bookmark00.sav", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), second);
    ASSERT_TRUE(WriteFileAtomic("save\\empty.sav", nullptr, 0));
    EXPECT_TRUE(ReadWholeFile("save\\empty.sav", &bytes));
    EXPECT_TRUE(bytes.empty());

    // A write that cannot land reports false and leaves nothing behind.
    EXPECT_FALSE(WriteFileAtomic(".\\missing\\a.sav", "x", 1));
    EXPECT_FALSE(WriteFileAtomic(".\\save", "x", 1)); // a folder is in the way
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root.path() + "/save")) {
        EXPECT_TRUE(entry.path().filename() == "bookmark00.sav" ||
                    entry.path().filename() == "empty.sav")
            << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
    EXPECT_FALSE(ReadWholeFile(".\\save\\missing.sav", &bytes));
    EXPECT_FALSE(ReadWholeFile(".\\save", &bytes));
}

#ifndef _WIN32 // the XDG data folder
TEST(PlatformFiles, AnInstalledGameKeepsItsSavesInThePlayersDataFolder) {
    TempRoot root;
    TempRoot data;
    root.Write("karunera.installed", "");
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    platform::SetProgramFolder(root.path());
    EXPECT_EQ(CreateDirectoryA(".\\save"), TRUE);
    EXPECT_TRUE(WriteFileAtomic(".\\save\\config.sav", "abc", 3));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(ReadWholeFile(".\\save\\config.sav", &bytes));
    // Pictures read from the save folder (the bookmarks') are found there too.
    EXPECT_TRUE(ContentFileExists(".\\save\\config.sav"));
    // Content is still read from the program's folder.
    std::string host;
    ASSERT_TRUE(platform::ToHostPath("script\\a.txt", &host));
    EXPECT_EQ(host, root.path() + "/script/a.txt");
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(data.Read("karunera/save/config.sav"), "abc");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root.path()) / "save"));
    EXPECT_EQ(bytes.size(), 3u);
    // Without the marker the save folder is the program's own, as in the build folder.
    TempRoot portable;
    EXPECT_EQ(CreateDirectoryA(".\\save"), TRUE);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(portable.path()) / "save"));
}

// Something that is not a regular file, at a host path: a FIFO that nobody writes to (an
// open to read it would wait for a writer for ever), a device or a folder.
void MakeNonFile(const std::string& kind, const std::string& hostPath) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    if (kind == "fifo") {
        ASSERT_EQ(mkfifo(hostPath.c_str(), 0644), 0) << hostPath;
    } else if (kind == "device") {
        std::filesystem::create_symlink("/dev/zero", hostPath);
    } else {
        std::filesystem::create_directories(hostPath);
    }
}
#endif

#ifndef _WIN32 // FIFOs and device files
// Content (loose or an archive), a save file and the name file are refused like missing
// files when they are not regular files, and at once.
TEST(PlatformFiles, OnlyRegularFilesAreRead) {
    alarm(60); // a reader stuck on a FIFO ends the test binary rather than hanging it
    for (const std::string kind : {"fifo", "device", "folder"}) {
        TempRoot root;
        SetUseArchiveFlag(TRUE);
        SetArchiveKeyString("key");
        for (const char* path : {"script/a.txt", "bgm.arc", "save/global.sav", "name.ini"}) {
            MakeNonFile(kind, root.path() + "/" + path);
        }
        std::vector<unsigned char> bytes;
        EXPECT_EQ(FileRead_open("script\\a.txt"), 0) << kind;
        EXPECT_FALSE(ReadContentFile("bgm\\a.ogg", &bytes)) << kind;
        EXPECT_FALSE(ReadWholeFile(".\\save\\global.sav", &bytes)) << kind;
        char name[16];
        GetPrivateProfileStringA("NAME", "HERO_N", "none", name, sizeof name, ".\\name.ini");
        EXPECT_STREQ(name, "none") << kind;
        SetUseArchiveFlag(FALSE);
    }
    alarm(0);
}
#endif

} // namespace

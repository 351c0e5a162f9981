// Encrypted archives standing in for top folders: packing, reading, the wrong key, damaged
// archives, and loose folders winning.
#include "platform/archive.h"
#include "platform/archive_entry.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "temp_root.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

namespace {

constexpr char kKey[] = "test-key";

using platform::PackArchive;

class PlatformArchive : public testing::Test {
  protected:
    void SetUp() override {
        platform::ResetArchives(); // and which files were said to be damaged
        SetUseArchiveFlag(TRUE);
        SetArchiveKeyString(kKey);
        SetArchiveExtension("arc");
    }
    void TearDown() override { SetUseArchiveFlag(FALSE); }

    // Packs root/source into root/<name>.arc and removes the loose folder.
    void Pack(const std::string& source, const std::string& name, const char* key = kKey) {
        std::string error;
        ASSERT_TRUE(
            PackArchive(root.path() + "/" + source, root.path() + "/" + name + ".arc", key, &error))
            << error;
        std::filesystem::remove_all(root.path() + "/" + source);
    }

    std::string Content(const char* path) {
        std::vector<unsigned char> bytes;
        return ReadContentFile(path, &bytes) ? std::string(bytes.begin(), bytes.end()) : "(failed)";
    }

    TempRoot root;
};

TEST_F(PlatformArchive, PackedFilesReadThroughTheirFolderPaths) {
    root.Write("graphic/title.png", "picture bytes");
    root.Write("graphic/\xE4\xBC\x9A\xE8\xA9\xB1/a.txt", "line 1\r\nline 2\r\n"); // 会話/
    Pack("graphic", "graphic");

    EXPECT_EQ(Content(".\\graphic\\title.png"), "picture bytes");
    const int handle = FileRead_open(".\\graphic\\\x89\xEF\x98\x62\\a.txt");
    ASSERT_NE(handle, 0);
    char line[256];
    EXPECT_EQ(FileRead_gets(line, sizeof line, handle), 6);
    EXPECT_STREQ(line, "line 1");
    FileRead_close(handle);
    EXPECT_EQ(Content("graphic\\missing.png"), "(failed)");
    EXPECT_EQ(Content("graphic"), "(failed)");

    // Every entry is AES-256 encrypted and named relative to the folder.
    int error = 0;
    zip_t* zip = zip_open((root.path() + "/graphic.arc").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(zip_get_num_entries(zip, 0), 2);
    for (zip_uint64_t i = 0; i < 2; ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(zip, i, 0, &stat), 0);
        EXPECT_EQ(stat.encryption_method, ZIP_EM_AES_256) << stat.name;
        EXPECT_TRUE(std::string(stat.name) == "title.png" ||
                    std::string(stat.name) == "\xE4\xBC\x9A\xE8\xA9\xB1/a.txt")
            << stat.name;
    }
    zip_discard(zip);

    SetUseArchiveFlag(FALSE);
    EXPECT_EQ(Content("graphic\\title.png"), "(failed)");
}

TEST_F(PlatformArchive, AnotherKeyOpensNothing) {
    root.Write("bgm/a.ogg", "music");
    Pack("bgm", "bgm", "another key");
    EXPECT_EQ(FileRead_open("bgm\\a.ogg"), 0);
    EXPECT_EQ(Content("bgm\\a.ogg"), "(failed)");
    SetArchiveKeyString("another key");
    EXPECT_EQ(Content("bgm\\a.ogg"), "music");
}

TEST_F(PlatformArchive, DamagedArchivesGiveFailedOpens) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "line " + std::to_string(i * 7919) + "\r\n";
    }
    root.Write("script/a.txt", text);
    Pack("script", "whole");
    const std::string whole = root.Read("whole.arc");
    ASSERT_GT(whole.size(), 100u);
    // Cut short anywhere, or with a byte of the encrypted data changed.
    std::vector<std::string> damaged;
    for (const size_t cut : {size_t{0}, size_t{10}, whole.size() / 2, whole.size() - 1}) {
        damaged.push_back(whole.substr(0, cut));
    }
    damaged.push_back(whole);
    damaged.back()[whole.size() / 2] ^= 0x40;
    for (size_t i = 0; i < damaged.size(); ++i) {
        root.Write("script.arc", damaged[i]);
        EXPECT_EQ(Content("script\\a.txt"), "(failed)") << "case " << i;
    }
    root.Write("script.arc", whole);
    EXPECT_EQ(Content("script\\a.txt"), text);
}

// An entry read in pieces, as a streamed sound reads it: the bytes read whole, from any
// offset, going on, back to the start or into its end, and still after its archive's file
// is replaced and then deleted; a damaged entry gives its bytes up to the piece whose
// check fails, and says so once.
TEST_F(PlatformArchive, AnEntryReadInPiecesGivesItsBytesFromAnyOffset) {
    std::string data(700000, '\0'); // many pieces, and more than the end kept
    uint32_t noise = 1;
    for (char& byte : data) {
        noise = noise * 1664525 + 1013904223;
        byte = static_cast<char>(noise >> 24);
    }
    root.Write("bgm/long.mp3", data);
    Pack("bgm", "bgm");
    const std::string whole = root.Read("bgm.arc");
    platform::ContentFile file;
    ASSERT_TRUE(platform::LocateContentFile("bgm\\long.mp3", &file));
    std::unique_ptr<platform::EntryReader> reader = platform::EntryReader::Open(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Size(), data.size());
    const auto expectRead = [&](size_t offset, size_t count) {
        std::string out(count, '\0');
        const size_t got =
            reader->Read(offset, reinterpret_cast<unsigned char*>(out.data()), count);
        const size_t left = offset < data.size() ? data.size() - offset : 0;
        EXPECT_EQ(got, std::min(count, left)) << offset;
        EXPECT_TRUE(out.compare(0, got, data, std::min(offset, data.size()), got) == 0) << offset;
    };
    const size_t end = data.size();
    const std::pair<size_t, size_t> reads[] = {
        {0, 12},              // the start
        {end - 128, 128},     // the end, where decoders look for tags
        {end - 70000, 70000}, // and for the length
        {12, 100000},         // on from the start, across pieces
        {300000, 5000},       // forward past pieces
        {1000, 10},           // back: from the start again
        {400000, 300000},     // into the end kept
        {end - 1, 100},       // past the end
        {end, 10},
    };
    for (const auto& [offset, count] : reads) {
        expectRead(offset, count);
    }
    // Replaced by an archive whose entry differs (Windows lets an open file be deleted but
    // not replaced), then deleted.
#ifndef _WIN32
    root.Write("bgm/long.mp3", std::string(data.rbegin(), data.rend()));
    Pack("bgm", "other");
    std::filesystem::rename(root.path() + "/other.arc", root.path() + "/bgm.arc");
    expectRead(0, end);
#endif
    std::filesystem::remove(root.path() + "/bgm.arc");
    expectRead(5000, 1000);
    reader.reset(); // with it goes the file it held open

    std::string damaged = whole;
    damaged[whole.size() / 2] ^= 0x40;
    root.Write("bgm.arc", damaged);
    ASSERT_TRUE(platform::LocateContentFile("bgm\\long.mp3", &file));
    reader = platform::EntryReader::Open(file);
    ASSERT_NE(reader, nullptr); // damage is seen only as the data passes
    testing::internal::CaptureStderr();
    std::string read;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::string piece(4096, '\0');;) {
            const size_t got = reader->Read(
                read.size(), reinterpret_cast<unsigned char*>(piece.data()), piece.size());
            read.append(piece, 0, got);
            if (got == 0) {
                break;
            }
        }
    }
    // The changed byte is deciphered as a changed byte (counter mode); the check at the
    // end fails, and its last piece is not handed on.
    ASSERT_LT(read.size(), data.size());
    EXPECT_GT(read.size(), data.size() - 4096);
    size_t differing = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        differing += read[i] != data[i];
    }
    EXPECT_EQ(differing, 1u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "karunera: bgm/long.mp3 cannot be read: it is damaged\n");
}

TEST_F(PlatformArchive, EachKeyIsDerivedOnceAheadOrByTheOpenThatNeedsItFirst) {
    constexpr int kEntries = 6;
    for (int i = 0; i < kEntries; ++i) {
        root.Write("bgm/" + std::to_string(i) + ".txt", "entry " + std::to_string(i));
    }
    Pack("bgm", "bgm");
    const uint64_t before = platform::KeysDerived();
    platform::DeriveKeysAhead(root.path() + "/bgm.arc", kKey);
    // Read at once, from the last entry back, while the keys are derived ahead from the
    // first on: each open finds its key, waits for it or derives it.
    for (int i = kEntries - 1; i >= 0; --i) {
        const std::string name = std::to_string(i) + ".txt";
        EXPECT_EQ(Content(("bgm\\" + name).c_str()), "entry " + std::to_string(i));
    }
    for (int waited = 0; platform::DerivingKeysAhead() && waited < 3000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(platform::DerivingKeysAhead());
    EXPECT_EQ(platform::KeysDerived() - before, uint64_t{kEntries});

    // Handed over again (the archive opened anew), nothing is derived twice.
    platform::DeriveKeysAhead(root.path() + "/bgm.arc", kKey);
    for (int waited = 0; platform::DerivingKeysAhead() && waited < 3000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(platform::KeysDerived() - before, uint64_t{kEntries});
}

// The archive with the uncompressed size of its one entry rewritten in both the entry's
// own header and the central directory.
std::string WithDeclaredSize(std::string archive, uint32_t size) {
    auto patch = [&archive, size](const std::string& signature, size_t offset) {
        const size_t at = archive.find(signature);
        ASSERT_NE(at, std::string::npos);
        for (int i = 0; i < 4; ++i) {
            archive[at + offset + i] = static_cast<char>(size >> (8 * i));
        }
    };
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    return archive;
}

TEST_F(PlatformArchive, AnEntryDeclaringAHugeSizeIsRefusedWithoutItsMemory) {
    const std::string text(2000, 'x');
    root.Write("script/a.txt", text);
    Pack("script", "script");
    const std::string whole = root.Read("script.arc");
    // Over the limit: refused unread, with a line saying so.
    root.Write("script.arc", WithDeclaredSize(whole, 0xF0000000u));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Content("script\\a.txt"), "(failed)");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "karunera: script/a.txt refused: over the limit of 268435456 bytes in an archive "
              "entry\n");
    // Within the limit but more than its data holds, or less: damaged, read no further,
    // and said once for the file.
    for (const uint32_t size : {uint32_t{200} << 20, uint32_t{2001}, uint32_t{1999}}) {
        root.Write("script.arc", WithDeclaredSize(whole, size));
        testing::internal::CaptureStderr();
        EXPECT_EQ(Content("script\\a.txt"), "(failed)") << size;
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  size == uint32_t{200} << 20
                      ? "karunera: script/a.txt cannot be read: it is damaged\n"
                      : "")
            << size;
    }
    root.Write("script.arc", whole);
    EXPECT_EQ(Content("script\\a.txt"), text);
}

// An archive that cannot be read is said once, with why, however many files are asked of
// it; one that reads is not.
TEST_F(PlatformArchive, AnUnreadableArchiveIsSaidOnceWithWhy) {
    root.Write("sound/a.wav", "a");
    root.Write("sound/b.wav", "b");
    Pack("sound", "sound");
    const std::string good = root.Read("sound.arc");
    // b.wav renamed a.wav, in its local header and in the central directory alike.
    std::string twoNames = good;
    for (size_t at = twoNames.find("b.wav"); at != std::string::npos; at = twoNames.find("b.wav")) {
        twoNames.replace(at, 5, "a.wav");
    }
    struct Case {
        std::string bytes;
        const char* key;
        const char* reason;
    };
    const Case cases[] = {
        {good, "another key", "it was made with another key"},
        {good.substr(0, good.size() - 10), kKey, "it is damaged (Not a zip archive)"},
        {twoNames, kKey, "it holds two entries of the same name"},
    };
    for (const Case& c : cases) {
        root.Write("sound.arc", c.bytes);
        SetArchiveKeyString(c.key);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Content("sound\\a.wav"), "(failed)") << c.reason;
        EXPECT_EQ(Content("sound\\b.wav"), "(failed)") << c.reason;
        std::string archive;
        std::string reason;
        EXPECT_TRUE(ContentArchiveUnreadable("sound\\a.wav", &archive, &reason));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("karunera: sound.arc cannot be read: ") + c.reason + "\n");
        EXPECT_EQ(archive, "sound.arc");
        EXPECT_EQ(reason, c.reason);
    }
    root.Write("sound.arc", good);
    SetArchiveKeyString(kKey);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Content("sound\\b.wav"), "b");
    std::string archive;
    std::string reason;
    EXPECT_FALSE(ContentArchiveUnreadable("sound\\a.wav", &archive, &reason));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(PlatformArchive, ALooseFolderWins) {
    root.Write("sound/a.wav", "packed a");
    root.Write("sound/b.wav", "packed b");
    Pack("sound", "sound");
    root.Write("sound/a.wav", "loose a");
    EXPECT_EQ(Content("sound\\a.wav"), "loose a");
    // With the folder present the archive is not consulted at all.
    EXPECT_EQ(Content("sound\\b.wav"), "(failed)");
    std::filesystem::remove_all(root.path() + "/sound");
    EXPECT_EQ(Content("sound\\b.wav"), "packed b");
}

TEST_F(PlatformArchive, PackingReportsWhatWentWrong) {
    std::string error;
    EXPECT_FALSE(PackArchive(root.path() + "/missing", root.path() + "/m.arc", kKey, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    std::filesystem::create_directories(root.path() + "/empty");
    error.clear();
    EXPECT_FALSE(PackArchive(root.path() + "/empty", root.path() + "/e.arc", kKey, &error));
    EXPECT_FALSE(error.empty());
    root.Write("map/a.txt", "map");
    root.Write("map.arc", "old archive");
    error.clear();
    EXPECT_FALSE(PackArchive(root.path() + "/map", root.path() + "/nowhere/map.arc", kKey, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(root.Read("map.arc"), "old archive");
}

} // namespace

// `karunera-tool pack`: the archives it writes open with the build's archive key.
#include "build_config.h"
#include "platform/platform.h"
#include "../platform/temp_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Yields the tool's exit code, or -1 when the shell did not exit normally, which matches neither
// code expected below. Paths go inside single quotes, so they must not contain one.
int Pack(const std::string& folder, const std::string& out) {
    const std::string command =
        std::string(KARUNERA_TOOL) + " pack '" + folder + "' '" + out + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ToolPack, WritesArchivesTheGameReads) {
    TempRoot root;
    root.Write("source/bgm/title.ogg", "music");
    ASSERT_EQ(Pack(root.path() + "/source/bgm", root.path() + "/bgm.arc"), 0);
    SetUseArchiveFlag(TRUE);
    SetArchiveKeyString(kArchiveKey);
    std::vector<unsigned char> bytes;
    // The loose file exists only under source/, so "music" has to come out of bgm.arc, decrypted
    // with the key set above.
    EXPECT_TRUE(ReadContentFile(".\\bgm\\title.ogg", &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "music");
    SetUseArchiveFlag(FALSE);

    // A missing source folder must give exit code 1 and leave no output file.
    EXPECT_EQ(Pack(root.path() + "/missing", root.path() + "/missing.arc"), 1);
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/missing.arc"));
}

} // namespace

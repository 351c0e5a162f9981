// settings.ini: what is written reads back the same, a damaged or foreign file gives the
// defaults and is kept aside, and the program keeps the window's state between runs.
#include "persistence/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "../app/headless_run.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(PersistenceSettings, WhatIsWrittenReadsBackTheSame) {
    PlayerSettings placed;
    placed.windowPlaced = true;
    // A window can stand left of the main screen's origin, so the minus sign has to survive the
    // file.
    placed.windowX = -1200;
    placed.windowY = 35;
    placed.windowWidth = 1600;
    placed.windowHeight = 1200;
    placed.fullscreen = true;
    placed.integerScaling = true;
    placed.autoSpeed = kAutoFast;
    placed.readSkip = true;
    placed.textSpeed = 4;
    for (const PlayerSettings& settings : {PlayerSettings{}, placed}) {
        PlayerSettings read;
        read.autoSpeed = kAutoSlow;
        ASSERT_TRUE(ParsePlayerSettings(FormatPlayerSettings(settings), &read));
        EXPECT_EQ(read, settings);
    }
    // Hand-edited: comments, blank lines, CR LF and keys left out keep their defaults.
    PlayerSettings read;
    // The version line need not come first: a blank line and a comment may precede it.
    // scaling=integer is the only setting given, so the rest must equal a new PlayerSettings.
    ASSERT_TRUE(
        ParsePlayerSettings("\r\n# mine\r\nkarunera-settings=1\r\nscaling=integer\r\n", &read));
    PlayerSettings expected;
    expected.integerScaling = true;
    EXPECT_EQ(read, expected);
}

// Unlike fullscreen=2, which costs the player the whole file, a bad text speed is replaced on its
// own. Steps 0 to 4 are valid; 5, -1, a word and an empty value are not.
TEST(PersistenceSettings, ATextSpeedOutOfRangeAloneTakesTheDefault) {
    const std::pair<const char*, int> cases[] = {
        {"text_speed=0", 0},
        {"text_speed=4", 4},
        {"text_speed=5", kTextSpeedDefault},
        {"text_speed=-1", kTextSpeedDefault},
        {"text_speed=fast", kTextSpeedDefault},
        {"text_speed=", kTextSpeedDefault},
    };
    for (const auto& [line, speed] : cases) {
        SCOPED_TRACE(line);
        PlayerSettings read;
        ASSERT_TRUE(ParsePlayerSettings(
            std::string("karunera-settings=1\nfullscreen=1\n") + line + "\n", &read));
        EXPECT_EQ(read.textSpeed, speed);
        EXPECT_TRUE(read.fullscreen);
    }
}

TEST(PersistenceSettings, TextSpeedsRevealFromTheFirstTickAtTheirPace) {
    // Characters shown after ticks 1..8, slowest step first; the middle step is one a tick.
    const int expected[kTextSpeedSteps][8] = {
        {1, 1, 1, 1, 2, 2, 2, 2},     {1, 1, 2, 2, 3, 3, 4, 4},       {1, 2, 3, 4, 5, 6, 7, 8},
        {2, 4, 6, 8, 10, 12, 14, 16}, {4, 8, 12, 16, 20, 24, 28, 32},
    };
    // The two slowest speeds round up, so a character shows on the first tick: at speed 0, one per
    // four ticks, tick 5 gives 5 / 4 rounded up, 2. Speeds 3 and 4 show two and four a tick. Ticks
    // count from 1, hence the column tick - 1.
    for (int speed = 0; speed < kTextSpeedSteps; ++speed) {
        for (int tick = 1; tick <= 8; ++tick) {
            EXPECT_EQ(TextCharactersShown(speed, tick), expected[speed][tick - 1])
                << "speed " << speed << " tick " << tick;
        }
    }
}

TEST(PersistenceSettings, ADamagedOrForeignFileGivesTheDefaultsAndIsKeptAside) {
    const std::string valid = FormatPlayerSettings(PlayerSettings{});
    // One wrong thing spoils the whole file: a missing or other version, a value out of range, an
    // unknown key, a line without an equals sign. The text with a NUL is given its length, 20 + 4
    // = 24, because the string would otherwise end at the NUL.
    const std::string cases[] = {
        "",
        "karunera-sett",
        "karunera-settings=2\nfullscreen=1\n",
        "fullscreen=1\n",
        "karunera-settings=1\nfullscreen=2\n",
        "karunera-settings=1\nwindow_width=0\n",
        "karunera-settings=1\nwindow_height=99999999999\n",
        "karunera-settings=1\nscaling=blurry\n",
        "karunera-settings=1\nauto_speed=\n",
        "karunera-settings=1\ncolour=blue\n",
        "karunera-settings=1\nfullscreen 1\n",
        std::string("karunera-settings=1\n\0\xff\xfe\x01", 24),
        valid + std::string(5000, '#'),
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(testing::PrintToString(file.substr(0, 40)));
        HeadlessRun run;
        run.Write("save/settings.ini", BytesOf(file));
        playerSettings.fullscreen = true;
        LoadPlayerSettings();
        EXPECT_EQ(playerSettings, PlayerSettings{});
        // Read gives nothing for a file that is not there: loading moves the damaged file away and
        // puts no new one in its place.
        EXPECT_TRUE(run.Read("save/settings.ini").empty());
        EXPECT_EQ(run.Read("save/settings.ini.bad"), BytesOf(file));
        // The next write destroys nothing that was kept.
        ASSERT_TRUE(SavePlayerSettings());
        EXPECT_EQ(run.Read("save/settings.ini"), BytesOf(valid));
        EXPECT_EQ(run.Read("save/settings.ini.bad"), BytesOf(file));
    }
}

TEST(PersistenceSettings, AMissingFileGivesTheDefaultsAndAGoodOneIsLeftAlone) {
    HeadlessRun run;
    playerSettings.fullscreen = true;
    LoadPlayerSettings();
    EXPECT_EQ(playerSettings, PlayerSettings{});
    EXPECT_TRUE(run.Read("save/settings.ini.bad").empty());
    // Leaves out keys such as text_speed, which writing the settings back could add; the bytes
    // must stay as they were.
    const Bytes good = BytesOf("karunera-settings=1\nfullscreen=1\nauto_speed=slow\n");
    run.Write("save/settings.ini", good);
    LoadPlayerSettings();
    EXPECT_TRUE(playerSettings.fullscreen);
    EXPECT_EQ(playerSettings.autoSpeed, kAutoSlow);
    EXPECT_EQ(run.Read("save/settings.ini"), good);
    // playerSettings outlives the test, so it is put back for those that follow in the same
    // process.
    playerSettings = PlayerSettings{};
}

} // namespace

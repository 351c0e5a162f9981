// The configuration screen opened from the title: its hit areas, clicks that take effect
// at once (even inside the menu's click delay), and config.sav written only on closing.
#include "ui/config_screen.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "../app/headless_run.h"
#include "app/app.h"
#include "../menus/menu_run.h"
#include "persistence/records.h"
#include "ui/choice_menu.h"

namespace {

using Bytes = std::vector<unsigned char>;
const Bytes kDefaults = {0, 1, 1, 0, 7, 7, 0};

// The title reaches its configuration screen on frame 83 when "オプション" is clicked on
// frame 30: the menu blinks until frame 62, picture2 fades in over 20 ticks.
constexpr int kOpenFrame = 83;

void RunFramesTo(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        ASSERT_TRUE(RunFrame());
    }
}

TEST(MenusConfig, HitAreasIncludeTheirEdgesAndTakeEffectAtOnce) {
    struct Case {
        int x;
        int y;
        Bytes record; // config.sav after closing
    };
    const Case cases[] = {
        {340, 210, {0, 1, 1, 0, 0, 7, 0}},  // music cell 0, top left corner
        {360, 230, {0, 1, 1, 0, 0, 7, 0}},  // its bottom right corner
        {362, 220, kDefaults},              // between cells 0 and 1
        {364, 220, {0, 1, 1, 0, 1, 7, 0}},  // cell 1
        {600, 230, {0, 1, 1, 0, 10, 7, 0}}, // cell 10's corner
        {601, 220, kDefaults},
        {350, 290, {0, 1, 1, 0, 7, 0, 0}}, // effect cell 0
        {350, 291, kDefaults},
        {490, 355, {0, 1, 1, 0, 7, 7, 1}}, // "有効"
        {530, 325, kDefaults},             // "無効", already off
        {510, 340, kDefaults},             // the "／" between them
    };
    for (const Case& c : cases) {
        // Clicked inside the menu's 17-tick delay; closed with a right click later.
        HeadlessRun run(menu_test::ClickScript(
            {{30, 400, menu_test::MainItemY(2)}, {kOpenFrame + 3, c.x, c.y}, {150, 10, 10, true}}));
        menu_test::PrepareScenes(kSceneTitle);
        RunFramesTo(kOpenFrame + 10);
        ASSERT_TRUE(configScreen.open);
        EXPECT_EQ(configRecord.bgmVolume, c.record[4]) << c.x << "," << c.y;
        EXPECT_EQ(configRecord.seVolume, c.record[5]) << c.x << "," << c.y;
        EXPECT_EQ(configRecord.instantText, c.record[6]) << c.x << "," << c.y;
        EXPECT_EQ(run.Read("save/config.sav"), kDefaults);
        RunFramesTo(60);
        EXPECT_FALSE(configScreen.open);
        EXPECT_EQ(run.Read("save/config.sav"), c.record) << c.x << "," << c.y;
    }
}

TEST(MenusConfig, SettingTheEffectVolumePlaysASoundAtIt) {
    // A click on effect cell 3, then the right arrow on the effect row (from the keyboard:
    // down once to it): each plays the sound once more, the one before cut off.
    HeadlessRun run(
        menu_test::ClickScript({{30, 400, menu_test::MainItemY(2)}, {kOpenFrame + 3, 420, 280}}) +
            std::to_string(kOpenFrame + 6) + " key 208\n" + std::to_string(kOpenFrame + 8) +
            " key 208\n" + std::to_string(kOpenFrame + 10) + " key 205\n",
        true);
    run.Write("sound/A5_05168（ページをめくる）.WAV", SilentWav(500));
    menu_test::PrepareScenes(kSceneTitle);
    RunFramesTo(kOpenFrame + 12);
    ASSERT_TRUE(configScreen.open);
    EXPECT_EQ(configRecord.seVolume, 4);
    std::vector<int> played;
    for (const auto& call : run.TraceOf("LoadSoundMem")) {
        if (call["a"][0] == "sound/A5_05168（ページをめくる）.WAV") {
            played.push_back(call["f"].get<int>());
        }
    }
    EXPECT_EQ(played, (std::vector<int>{kOpenFrame + 3, kOpenFrame + 10}));
}

TEST(MenusConfig, BackClosesAfterItsBlinkAndTheTitleReturnsToTheMainMenu) {
    HeadlessRun run(menu_test::ClickScript({{30, 400, menu_test::MainItemY(2)},
                                            {kOpenFrame + 10, 580, 400}, // "戻る", too early
                                            {kOpenFrame + 20, 580, 400},
                                            {kOpenFrame + 25, 350, 220}}));
    menu_test::PrepareScenes(kSceneTitle);
    // Written at every start even when nothing changes; removed to see the close write it.
    std::filesystem::remove(run.Folder() / "save/config.sav");
    RunFramesTo(kOpenFrame + 20 + 32);
    EXPECT_TRUE(configScreen.open); // still blinking; the click on cell 0 during it counts
    EXPECT_EQ(configRecord.bgmVolume, 0);
    EXPECT_TRUE(run.Read("save/config.sav").empty());
    const std::vector<TitleState> states = menu_test::RunFrames(30);
    EXPECT_FALSE(configScreen.open);
    EXPECT_EQ(run.Read("save/config.sav"), (Bytes{0, 1, 1, 0, 0, 7, 0}));
    EXPECT_EQ(states, (std::vector<TitleState>{TitleState::InConfig, TitleState::BackToMain,
                                               TitleState::MainMenu}));
}

TEST(MenusConfig, OpeningTwiceChangesNothing) {
    HeadlessRun run;
    menu_test::PrepareScenes(kSceneTitle);
    OpenConfig();
    const int font = configScreen.font;
    configScreen.bgmHover = 4;
    OpenConfig();
    EXPECT_EQ(configScreen.font, font);
    EXPECT_EQ(configScreen.bgmHover, 4);
    // Closed again so that later runs start with the screen shut.
    choiceMenu.open = false;
    ConfigUpdate();
    EXPECT_FALSE(configScreen.open);
}

TEST(MenusConfig, ArrowsStepThroughTheRowsAndChangeTheirValues) {
    // Opened with Enter on "オプション" (Down three times from nothing marked), so the first
    // row starts marked; then the keys of each case, two frames apart from kOpenFrame + 5.
    struct Case {
        std::vector<int> keys;
        Bytes record;     // config.sav after closing
        int bgmHover;     // the frame the music row shows before closing
        int instantHover; // and the instant-text switch
    };
    const Case cases[] = {
        {{205, 205}, {0, 1, 1, 0, 9, 7, 0}, 9, -1},
        {{203, 203, 203, 203, 203, 203, 203, 203}, {0, 1, 1, 0, 0, 7, 0}, 0, -1},
        {{208, 205, 205, 205, 205}, {0, 1, 1, 0, 7, 10, 0}, -1, -1},
        {{208, 208, 203}, {0, 1, 1, 0, 7, 7, 1}, -1, 0},
        {{208, 208, 203, 205}, kDefaults, -1, 1},
        {{208, 208, 208, 208, 208, 208}, kDefaults, -1, -1}, // stops on "戻る"
    };
    for (const Case& c : cases) {
        std::string script = "20 key 208\n22 key 208\n24 key 208\n30 key 28\n";
        int frame = kOpenFrame + 5;
        for (int key : c.keys) {
            script += std::to_string(frame) + " key " + std::to_string(key) + "\n";
            frame += 2;
        }
        // Then "戻る" with Enter: down to it (the last row holds), Enter after the menu's delay.
        const int closeFrame = frame + 20;
        for (int step = 0; step < 4; ++step) {
            script += std::to_string(frame + 2 * step) + " key 208\n";
        }
        script += std::to_string(closeFrame) + " key 28\n";
        HeadlessRun run(script);
        menu_test::PrepareScenes(kSceneTitle);
        RunFramesTo(frame);
        ASSERT_TRUE(configScreen.open);
        EXPECT_EQ(configScreen.bgmHover, c.bgmHover);
        EXPECT_EQ(configScreen.instantHover, c.instantHover);
        RunFramesTo(closeFrame - frame + kMenuBlinkTicks + 2);
        EXPECT_FALSE(configScreen.open);
        EXPECT_EQ(run.Read("save/config.sav"), c.record);
    }
}

} // namespace

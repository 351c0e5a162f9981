// The opening notice: when a click is taken, how long the way to the title takes, and
// what it leaves behind.
#include "menus/notice_scene.h"

#include <gtest/gtest.h>

#include "../app/headless_run.h"
#include "app/app.h"
#include "menu_run.h"
#include "persistence/records.h"

namespace {

using menu_test::Click;

// Runs the notice with the clicks; returns the frame after which the title is current,
// or -1 when it never is within the frames.
int FrameOfTitle(const std::vector<Click>& clicks, int frames) {
    HeadlessRun run(menu_test::ClickScript(clicks));
    menu_test::PrepareScenes(kSceneNotice);
    for (int frame = 0; frame < frames; ++frame) {
        EXPECT_TRUE(RunFrame());
        if (CurrentScene == kSceneTitle) {
            return frame;
        }
    }
    return -1;
}

TEST(MenusNotice, ClickIsTakenOnlyOnceTheNoticeIsShownAndTheMenuDelayHasPassed) {
    // 100 black ticks, the fade-in ends on frame 119 and the curtain goes on frame 120;
    // the menu opens on frame 121 and takes clicks from its 18th update, frame 138. The
    // fade to black starts on frame 139; its steps of 0.0125, summed in single precision,
    // reach 1 on the 81st, so the title follows on frame 220.
    struct Case {
        std::vector<Click> clicks;
        int titleFrame;
    };
    const Case cases[] = {
        {{{50, 400, 300}, {110, 400, 300}, {137, 400, 300}}, -1},
        {{{138, 400, 300}}, 220},
        {{{138, 400, 300, true}}, 220},
        {{{137, 400, 300}, {200, 10, 10, true}}, 200 + 82},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameOfTitle(c.clicks, 300), c.titleFrame) << c.clicks.front().frame;
    }
}

TEST(MenusNotice, LeavingMarksTheNoticeSeenWithoutWritingTheGlobalRecord) {
    HeadlessRun run(menu_test::ClickScript({{140, 400, 300}}));
    menu_test::PrepareScenes(kSceneNotice);
    const std::vector<unsigned char> before = run.Read("save/global.sav");
    ASSERT_EQ(before.size(), 23u);
    for (int frame = 0; frame < 230; ++frame) {
        ASSERT_TRUE(RunFrame());
    }
    EXPECT_EQ(CurrentScene, kSceneTitle);
    EXPECT_EQ(PreviousScene, kSceneNotice);
    EXPECT_EQ(globalRecord.noticeSeen, 1);
    EXPECT_EQ(run.Read("save/global.sav"), before);
}

TEST(MenusNotice, DrawsItsRowsAtTheirPlaces) {
    HeadlessRun run("", true);
    menu_test::PrepareScenes(kSceneNotice);
    for (int frame = 0; frame < 130; ++frame) {
        ASSERT_TRUE(RunFrame());
    }
    std::vector<std::pair<int, int>> lastFrameRows; // (x, y) of frame 129
    int firstBodyX = -1;
    for (const auto& call : run.TraceOf("DrawStringToHandle")) {
        if (call["f"] != 129) {
            continue;
        }
        lastFrameRows.emplace_back(call["a"][0].get<int>(), call["a"][1].get<int>());
        if (call["a"][1] == 202) {
            firstBodyX = call["a"][0];
        }
    }
    ASSERT_EQ(lastFrameRows.size(), 7u);
    const int ys[] = {172, 202, 222, 242, 262, 282, 392};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(lastFrameRows[i].second, ys[i]);
    }
    // The five body rows share the left edge of the first, which is centred.
    for (size_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(lastFrameRows[i].first, firstBodyX);
    }
    EXPECT_GT(firstBodyX, 100);
    EXPECT_LT(firstBodyX, 400);
}

} // namespace

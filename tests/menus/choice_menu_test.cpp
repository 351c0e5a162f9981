// The choice menu: the click delay after opening, choosing and blinking, cancelling, and
// which box the mouse is on.
#include "menus/choice_menu.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "../app/headless_run.h"
#include "app/scene.h"

namespace {

// The menu the test scene opens on its first tick, and what MenuUpdate said each tick.
std::vector<MenuBox> boxesToOpen;
bool cancelableToOpen = false;
std::vector<bool> stillOpen;

void MenuScene() {
    if (SceneEntryPending) {
        SceneEntryPending = false;
        MenuOpen(boxesToOpen, cancelableToOpen);
    }
    stillOpen.push_back(MenuUpdate());
}

class MenusChoiceMenu : public testing::Test {
  protected:
    // Opens the menu on frame 0 and runs frames until it closes or the frames run out.
    void Run(const std::vector<MenuBox>& boxes, bool cancelable, const std::string& script,
             int frames = 80) {
        HeadlessRun run(script);
        boxesToOpen = boxes;
        cancelableToOpen = cancelable;
        stillOpen.clear();
        SceneHandlers[kSceneTitle] = MenuScene;
        CurrentScene = kSceneTitle;
        for (int frame = 0; frame < frames && (frame == 0 || stillOpen.back()); ++frame) {
            ASSERT_TRUE(RunFrame());
        }
    }
    // The frame on which MenuUpdate first returned false; -1 when it never did.
    int ClosedOnFrame() const {
        for (size_t i = 0; i < stillOpen.size(); ++i) {
            if (!stillOpen[i]) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

const std::vector<MenuBox> kTwoBoxes = {{260, 200, 400, 40}, {320, 200, 400, 40}};

TEST_F(MenusChoiceMenu, ClicksInTheFirst17TicksDoNothing) {
    // Opened on frame 0, the menu takes clicks from its 18th update (frame 17) on.
    Run(kTwoBoxes, false, "0 mouse 300 280\n16 click left\n", 40);
    EXPECT_EQ(ClosedOnFrame(), -1);
    EXPECT_EQ(choiceMenu.state, kMenuChoosing);
    EXPECT_EQ(choiceMenu.index, 0);

    Run(kTwoBoxes, false, "0 mouse 300 280\n17 click left\n");
    EXPECT_EQ(choiceMenu.index, 0);
    // Chosen on frame 17, it blinks for 32 ticks and closes on frame 49.
    EXPECT_EQ(ClosedOnFrame(), 17 + kMenuBlinkTicks);
    EXPECT_FALSE(choiceMenu.open);
}

TEST_F(MenusChoiceMenu, ChosenBoxStaysChosenWhileTheMouseMovesAway) {
    Run(kTwoBoxes, false, "0 mouse 300 340\n20 click left\n22 mouse 10 10\n");
    EXPECT_EQ(ClosedOnFrame(), 20 + kMenuBlinkTicks);
    EXPECT_EQ(choiceMenu.index, 1);
    EXPECT_EQ(choiceMenu.state, kMenuChosen);
}

TEST_F(MenusChoiceMenu, CancellingTakesTheRightButtonOnlyInCancelableMenus) {
    struct Case {
        std::vector<MenuBox> boxes;
        bool cancelable;
        const char* script;
        int closedOn;
        int index;
    };
    const Case cases[] = {
        // A click on no box does nothing in a menu that has boxes.
        {kTwoBoxes, true, "0 mouse 10 10\n20 click left\n", -1, -1},
        {kTwoBoxes, true, "0 mouse 300 280\n20 click right\n", 20, -1},
        {kTwoBoxes, false, "0 mouse 300 280\n20 click right\n", -1, 0},
        // With no boxes a left click cancels too, but only a cancelable menu.
        {{}, true, "20 click left\n", 20, -1},
        {{}, false, "20 click left\n20 click right\n", -1, -1},
        // A choice and a cancel in the same tick: the cancel wins.
        {kTwoBoxes, true, "0 mouse 300 280\n20 click left\n20 click right\n", 20, -1},
        // The right click in the first 17 ticks is ignored as well.
        {{}, true, "5 click right\n", -1, -1},
    };
    for (const Case& c : cases) {
        Run(c.boxes, c.cancelable, c.script, 40);
        EXPECT_EQ(ClosedOnFrame(), c.closedOn) << c.script;
        EXPECT_EQ(choiceMenu.index, c.index) << c.script;
    }
}

TEST_F(MenusChoiceMenu, BoxEdgesAreInsideAndTheLastBoxUnderTheMouseWins) {
    struct Case {
        int x;
        int y;
        int index;
    };
    const std::vector<MenuBox> boxes = {{260, 250, 300, 40}, {300, 250, 300, 40}};
    const Case cases[] = {
        {250, 270, 0}, {550, 270, 0}, {551, 270, -1}, {249, 270, -1},
        {400, 260, 0}, {400, 300, 1}, {400, 340, 1},  {400, 341, -1},
    };
    for (const Case& c : cases) {
        const std::string script =
            "0 mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        Run(boxes, false, script, 2);
        EXPECT_EQ(choiceMenu.index, c.index) << c.x << "," << c.y;
    }
}

TEST_F(MenusChoiceMenu, ChosenBoxBlinksWithAFourTickPhase) {
    HeadlessRun run;
    MenuOpen(kTwoBoxes, false);
    choiceMenu.state = kMenuChosen;
    choiceMenu.index = 1;
    const bool framed[] = {true, true, true, true, false, false, false, false, true};
    for (int tick = 0; tick < 9; ++tick) {
        choiceMenu.ticksChosen = tick;
        EXPECT_EQ(MenuFramesBox(1), framed[tick]) << "tick " << tick;
        EXPECT_FALSE(MenuFramesBox(0));
    }
}

} // namespace

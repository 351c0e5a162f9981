// The choice menu: the click delay after opening, choosing and blinking, cancelling,
// which box the mouse is on, and the arrows, Enter, Space and Backspace.
#include "ui/choice_menu.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "../app/headless_run.h"
#include "core/scene.h"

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
    // keepMenu keeps what the last menu remembers (how it was answered).
    void Run(const std::vector<MenuBox>& boxes, bool cancelable, const std::string& script,
             int frames = 80, bool keepMenu = false) {
        const ChoiceMenu last = choiceMenu;
        HeadlessRun run(script); // a fresh menu
        if (keepMenu) {
            choiceMenu = last;
        }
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

TEST_F(MenusChoiceMenu, ArrowsStepToTheNearestBoxInTheirDirection) {
    // Two columns of three and a box alone at the bottom right, as the gallery lays out.
    const std::vector<MenuBox> grid = {{105, 70, 300, 30}, {105, 430, 300, 30},
                                       {153, 70, 300, 30}, {153, 430, 300, 30},
                                       {201, 70, 300, 30}, {505, 430, 300, 30}};
    struct Case {
        const char* script;
        int index;
    };
    const Case cases[] = {
        {"2 key 208\n", 0},                                  // the first arrow marks the first box
        {"2 key 208\n4 key 205\n", 1},                       // right: the same row
        {"2 key 208\n4 key 208\n6 key 208\n", 4},            // down the left column
        {"2 key 208\n4 key 205\n6 key 208\n", 3},            // down the right column
        {"2 key 208\n4 key 205\n6 key 208\n8 key 208\n", 5}, // on to the box below
        {"2 key 208\n4 key 200\n", 0},                       // nothing above: it stays
        {"2 key 208\n4 key 203\n", 0},                       // nothing to the left: it stays
        // The arrows start from the box under the mouse; moving the mouse takes the mark back.
        {"0 mouse 500 160\n2 key 203\n", 2},
        {"2 key 208\n4 key 208\n6 mouse 500 510\n", 5},
        {"2 key 208\n4 mouse 10 10\n", -1},
        // Presses quicker than the frames: each one steps.
        {"2 keydown 208\n2 keyup 208\n2 keydown 208\n2 keyup 208\n2 keydown 208\n2 keyup 208\n", 4},
        {"2 keydown 208\n3 keyup 208\n3 keydown 208\n4 keyup 208\n", 2},
    };
    for (const Case& c : cases) {
        Run(grid, true, c.script, 12);
        EXPECT_EQ(choiceMenu.index, c.index) << c.script;
        EXPECT_EQ(choiceMenu.state, kMenuChoosing) << c.script;
    }
}

TEST_F(MenusChoiceMenu, EnterOrSpaceChoosesTheMarkedBoxAndBackspaceCancels) {
    struct Case {
        std::vector<MenuBox> boxes;
        const char* script;
        int closedOn;
        int index;
    };
    const Case cases[] = {
        {kTwoBoxes, "2 key 208\n4 key 208\n20 key 28\n", 20 + kMenuBlinkTicks, 1},
        {kTwoBoxes, "2 key 208\n20 key 57\n", 20 + kMenuBlinkTicks, 0},
        {kTwoBoxes, "0 mouse 300 340\n20 key 156\n", 20 + kMenuBlinkTicks, 1},
        // Enter with nothing marked, or inside the delay, chooses nothing.
        {kTwoBoxes, "20 key 28\n", -1, -1},
        {kTwoBoxes, "2 key 208\n10 key 28\n", -1, 0},
        // A click chooses the box under the mouse, never the box the arrows marked.
        {kTwoBoxes, "0 mouse 10 10\n2 key 208\n20 click left\n", -1, 0},
        {kTwoBoxes, "2 key 208\n20 key 14\n", 20, -1},
        // A menu with no boxes closes on Enter as on a click.
        {{}, "20 key 28\n", 20, -1},
    };
    for (const Case& c : cases) {
        Run(c.boxes, true, c.script, 60);
        EXPECT_EQ(ClosedOnFrame(), c.closedOn) << c.script;
        EXPECT_EQ(choiceMenu.index, c.index) << c.script;
    }
}

TEST_F(MenusChoiceMenu, AMenuAfterOneAnsweredFromTheKeyboardStartsOnItsFirstBox) {
    Run(kTwoBoxes, false, "2 key 208\n20 key 28\n");
    EXPECT_TRUE(choiceMenu.keyboardInUse);
    ASSERT_EQ(ClosedOnFrame(), 20 + kMenuBlinkTicks);
    MenuOpen(kTwoBoxes, false);
    EXPECT_EQ(choiceMenu.keyIndex, 0);
    // Opened so, Enter alone chooses its first box; a click hands the menus back to the mouse.
    Run(kTwoBoxes, false, "20 key 28\n", 80, true);
    ASSERT_EQ(ClosedOnFrame(), 20 + kMenuBlinkTicks);
    EXPECT_EQ(choiceMenu.index, 0);
    Run(kTwoBoxes, false, "0 mouse 300 340\n20 click left\n", 80, true);
    ASSERT_EQ(ClosedOnFrame(), 20 + kMenuBlinkTicks);
    EXPECT_EQ(choiceMenu.index, 1);
    MenuOpen(kTwoBoxes, false);
    EXPECT_EQ(choiceMenu.keyIndex, -1);
}

} // namespace

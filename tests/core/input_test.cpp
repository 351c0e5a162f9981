// Input edges: the plain rule, the arrow repeat, and the pad bits of keys and focus.
#include "core/input.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "../app/headless_run.h"
#include "core/scene.h"

namespace {

// Pressed and Released each last one update, Held and Up as long as the input stays the same. The
// last steps change on each update, so they go straight from Pressed to Released and back without
// passing Held or Up.
TEST(AppInput, PlainInputsGoThroughPressedHeldReleasedUp) {
    struct Step {
        bool down;
        KeyState expected;
    };
    const Step steps[] = {
        {true, KeyState::Pressed},   {true, KeyState::Held},    {true, KeyState::Held},
        {false, KeyState::Released}, {false, KeyState::Up},     {true, KeyState::Pressed},
        {false, KeyState::Released}, {true, KeyState::Pressed},
    };
    InputState record;
    for (size_t i = 0; i < std::size(steps); ++i) {
        UpdateInput(record, steps[i].down ? kPadMouseLeft | kPadEnter : 0);
        EXPECT_EQ(record.mouseLeft, steps[i].expected) << "update " << i;
        EXPECT_EQ(record.enter, steps[i].expected) << "update " << i;
        // Its bit is never set, so a change here would mean that inputs leak into each other.
        EXPECT_EQ(record.mouseRight, KeyState::Up);
    }
}

// A held arrow reports Pressed again on tick 25 and then every 8 ticks: 25, 33, 41, 49. The next
// would be 57, past the end of the loop. On the ticks between it reads Held.
TEST(AppInput, HeldArrowRepeatsOnTick25AndEvery8thAfter) {
    InputState record;
    std::vector<int> pressedTicks;
    for (int tick = 1; tick <= 50; ++tick) {
        UpdateInput(record, kPadRight);
        if (record.right == KeyState::Pressed) {
            pressedTicks.push_back(tick);
        } else {
            EXPECT_EQ(record.right, KeyState::Held) << "tick " << tick;
        }
        EXPECT_EQ(record.left, KeyState::Up);
    }
    EXPECT_EQ(pressedTicks, (std::vector<int>{1, 25, 33, 41, 49}));

    // Letting go resets the counter: the next hold starts over.
    UpdateInput(record, 0);
    EXPECT_EQ(record.right, KeyState::Released);
    EXPECT_EQ(record.rightRepeat, 0);
    UpdateInput(record, kPadRight);
    EXPECT_EQ(record.right, KeyState::Pressed);
    UpdateInput(record, kPadRight);
    EXPECT_EQ(record.right, KeyState::Held);
}

TEST(AppInput, EachArrowHasItsOwnCounter) {
    InputState record;
    // Brings up to one tick before its first repeat, so that the next update is a repeat for up
    // and a fresh press for down.
    for (int tick = 0; tick < 24; ++tick) {
        UpdateInput(record, kPadUp);
    }
    UpdateInput(record, kPadUp | kPadDown);
    EXPECT_EQ(record.up, KeyState::Pressed);   // its 25th tick
    EXPECT_EQ(record.down, KeyState::Pressed); // its first
    UpdateInput(record, kPadUp | kPadDown);
    EXPECT_EQ(record.up, KeyState::Held);
    EXPECT_EQ(record.down, KeyState::Held);
}

// The pad bits of frame 0 while keys are held, read by a scene handler.
PadBits padSeen = 0;
// A scene handler returns nothing, so the bits leave through padSeen.
void ReadPadScene() {
    padSeen = ReadPad();
}

TEST(AppInput, PadEnterAndRightCtrlSetTheSameBitsAsTheirMainKeys) {
    struct Case {
        const char* script;
        PadBits expected;
    };
    // Codes that share an expected value are the two keys of one function, such as 28 and 156 for
    // Enter. In the last case the key is down but the window has lost focus, and the pad must read
    // empty.
    const Case cases[] = {
        {"0 keydown 28\n", kPadEnter},
        {"0 keydown 156\n", kPadEnter},
        {"0 keydown 29\n", kPadCtrl},
        {"0 keydown 157\n", kPadCtrl},
        {"0 keydown 200\n0 keydown 203\n", kPadUp | kPadLeft},
        {"0 keydown 208\n0 keydown 205\n", kPadDown | kPadRight},
        {"0 down left\n0 down right\n", kPadMouseLeft | kPadMouseRight},
        {"0 wheel 2\n", kPadWheelForward},
        {"0 wheel -1\n", kPadWheelBack},
        {"0 keydown 28\n0 focus 0\n", 0},
    };
    for (const Case& c : cases) {
        HeadlessRun run(c.script);
        SceneHandlers[kSceneTitle] = ReadPadScene;
        CurrentScene = kSceneTitle;
        // A value that no case expects, so a handler that never ran cannot pass, not even in the
        // case that expects 0.
        padSeen = 0xFFFF;
        ASSERT_TRUE(RunFrame());
        EXPECT_EQ(padSeen, c.expected) << c.script;
    }
}

// Hotkeys read the keyboard directly, so they see keys while the window is inactive.
HotkeyEdges hotkeysSeen;
void HotkeyScene() {
    UpdateHotkeys();
    hotkeysSeen = hotkeyEdges;
}

// Key 46 drives c and is let go on frame 2, which gives the four states in turn. Key 18 drives e
// and stays down, so IsDown has to hold for Pressed on the first frame and Held on the later ones.
// The focus is lost from frame 0 on.
TEST(AppInput, HotkeysIgnoreFocusAndFollowThePlainRule) {
    HeadlessRun run("0 focus 0\n0 keydown 46\n0 keydown 18\n2 keyup 46\n");
    SceneHandlers[kSceneTitle] = HotkeyScene;
    CurrentScene = kSceneTitle;
    const KeyState expectedC[] = {KeyState::Pressed, KeyState::Held, KeyState::Released,
                                  KeyState::Up};
    for (KeyState expected : expectedC) {
        ASSERT_TRUE(RunFrame());
        EXPECT_EQ(hotkeysSeen.c, expected);
        EXPECT_TRUE(IsDown(hotkeysSeen.e));
        EXPECT_EQ(hotkeysSeen.s, KeyState::Up);
    }
}

} // namespace

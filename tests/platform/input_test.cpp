// The input script of headless runs and the polling calls that read it.
#include "platform/backend.h"
#include "platform/platform.h"
#include "temp_root.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

namespace {

class PlatformInput : public ::testing::Test {
  protected:
    void TearDown() override {
        PlatformEnd();
        platform::FinishRun();
    }

    bool Configure(const std::string& script, std::string* error) {
        root_.Write("input.txt", script);
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = root_.path();
        options.inputFile = root_.path() + "/input.txt";
        return platform::ConfigureBackend(options, error) && PlatformInit() == 0;
    }

    TempRoot root_;
};

TEST_F(PlatformInput, AnEventTakesEffectBeforeItsFramePollsAnything) {
    std::string error;
    ASSERT_TRUE(Configure("# lines may come in any order of frames\n"
                          "0 mouse 10 20\n"
                          "2 click left   # down at 2, up at 3\n"
                          "3 down right\n"
                          "5 up right\n"
                          "4 wheel 2\n"
                          "4 wheel -3\n"
                          "1 mouse 799 599\r\n"
                          "6 key 200\n"
                          "7 keydown 29\n"
                          "9 keyup 29\n"
                          "8 focus 0\n"
                          "\n"
                          "10 focus 1\n"
                          "11 close\n",
                          &error))
        << error;
    struct Expected {
        int x, y, buttons, wheel, up, ctrl, active;
    };
    const std::array<Expected, 11> frames = {{
        {10, 20, 0, 0, 0, 0, 1},
        {799, 599, 0, 0, 0, 0, 1},
        {799, 599, kMouseLeft, 0, 0, 0, 1},
        {799, 599, kMouseRight, 0, 0, 0, 1},
        {799, 599, kMouseRight, -1, 0, 0, 1},
        {799, 599, 0, 0, 0, 0, 1},
        {799, 599, 0, 0, 1, 0, 1},
        {799, 599, 0, 0, 0, 1, 1},
        {799, 599, 0, 0, 0, 1, 0},
        {799, 599, 0, 0, 0, 0, 0},
        {799, 599, 0, 0, 0, 0, 1},
    }};
    for (int frame = 0; frame < static_cast<int>(frames.size()); ++frame) {
        SCOPED_TRACE(frame);
        const Expected& e = frames[frame];
        ASSERT_EQ(ProcessMessage(), 0);
        int x = -1;
        int y = -1;
        GetMousePoint(&x, &y);
        EXPECT_EQ(x, e.x);
        EXPECT_EQ(y, e.y);
        EXPECT_EQ(GetMouseInput(), e.buttons);
        EXPECT_EQ(GetMouseWheelRotVol(TRUE), e.wheel);
        EXPECT_EQ(CheckHitKey(kKeyUp), e.up);
        EXPECT_EQ(CheckHitKey(kKeyLeftCtrl), e.ctrl);
        EXPECT_EQ(GetActiveFlag(), e.active);
        char states[256];
        GetHitKeyStateAll(states);
        EXPECT_EQ(states[kKeyUp], e.up);
        EXPECT_EQ(states[kKeyLeftCtrl], e.ctrl);
        EXPECT_EQ(states[kKeyEscape], 0);
        ScreenFlip();
    }
    EXPECT_NE(ProcessMessage(), 0); // closed at frame 11
    EXPECT_FALSE(platform::StoppedByFrameLimit());
}

TEST_F(PlatformInput, WheelNotchesAddUpUntilCollected) {
    std::string error;
    ASSERT_TRUE(Configure("0 wheel 1\n1 wheel 2\n2 wheel -1\n", &error)) << error;
    EXPECT_EQ(GetMouseWheelRotVol(FALSE), 1);
    ScreenFlip();
    EXPECT_EQ(GetMouseWheelRotVol(FALSE), 3); // not cleared: still there
    ScreenFlip();
    EXPECT_EQ(GetMouseWheelRotVol(TRUE), 2);
    EXPECT_EQ(GetMouseWheelRotVol(TRUE), 0);
}

TEST_F(PlatformInput, AnAbsurdPileOfWheelNotchesSaturates) {
    std::string error;
    ASSERT_TRUE(Configure("0 wheel 2147483647\n0 wheel 1\n1 wheel -2147483648\n"
                          "1 wheel -2147483648\n",
                          &error))
        << error;
    EXPECT_EQ(GetMouseWheelRotVol(TRUE), INT_MAX);
    ScreenFlip();
    EXPECT_EQ(GetMouseWheelRotVol(TRUE), INT_MIN);
}

TEST_F(PlatformInput, OutOfRangeKeyCodesAreNeverDown) {
    std::string error;
    ASSERT_TRUE(Configure("0 keydown 255\n0 keydown 0\n", &error)) << error;
    EXPECT_EQ(CheckHitKey(255), 1);
    EXPECT_EQ(CheckHitKey(0), 1);
    EXPECT_EQ(CheckHitKey(256), 0);
    EXPECT_EQ(CheckHitKey(-1), 0);
    EXPECT_EQ(GetHitKeyStateAll(nullptr), -1);
}

TEST_F(PlatformInput, AWrongLineIsReportedWithItsNumber) {
    const char* const wrongLines[] = {
        "x mouse 1 2",
        "-1 close",
        "3",
        "3 jump",
        "3 mouse 1",
        "3 mouse 1 2 3",
        "3 mouse a b",
        "3 click middle",
        "3 down",
        "3 key 256",
        "3 key A",
        "3 keyup -1",
        "3 focus 2",
        "3 close now",
        "3 wheel",
        "3 wheel 1.5",
        "2x close",
        // The release of a click on the last frame would fall after it.
        "2147483647 click left",
    };
    for (const char* line : wrongLines) {
        SCOPED_TRACE(line);
        std::string error;
        EXPECT_FALSE(Configure(std::string("0 mouse 1 1 # fine\n") + line + "\n", &error));
        EXPECT_EQ(error.find(root_.path() + "/input.txt: line 2: "), 0u) << error;
    }
    std::string error;
    platform::RunOptions options;
    options.headless = true;
    options.inputFile = root_.path() + "/no such file.txt";
    EXPECT_FALSE(platform::ConfigureBackend(options, &error));
    EXPECT_NE(error.find("no such file.txt"), std::string::npos);
}

} // namespace

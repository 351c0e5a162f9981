// The input script of headless runs and the polling calls that read it.
#include "platform/backend.h"
#include "platform/platform.h"
#include "temp_root.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace {

// Feeds scripts of input events to headless runs and compares what the polling calls answer,
// mostly frame by frame. Configure writes the script into a temporary folder and starts the run.
// Each event line begins with the frame it belongs to, and ScreenFlip moves on to the next frame,
// so the polls between two flips read the state of one frame. Tests that start several runs in a
// loop end each with PlatformEnd and FinishRun before the next Configure, as TearDown does for the
// last.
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
        // PlatformInit runs only once the configuration is accepted. If it fails the result is
        // false too, but nothing here writes a reason into error.
        return platform::ConfigureBackend(options, error) && PlatformInit() == 0;
    }

    TempRoot root_;
};

TEST_F(PlatformInput, AnEventTakesEffectBeforeItsFramePollsAnything) {
    std::string error;
    // The number decides when an event happens, not its place in the file: frame 5 stands before
    // frame 4 here, and 9 before 8. The script also holds a comment line, a trailing comment, an
    // empty line and a line ending in CR LF, all of which must be accepted.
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
    // One row for each frame from 0 to 10. In frame 4 the wheel gives 2 - 3 = -1; the click of
    // frame 2 and the key of frame 6 are down for one frame each, while key 29 goes down in frame
    // 7 and stays so until its release in frame 9.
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
        // Starts at -1, which no row expects, so a call that leaves the point unwritten is
        // noticed.
        int x = -1;
        int y = -1;
        GetMousePoint(&x, &y);
        EXPECT_EQ(x, e.x);
        EXPECT_EQ(y, e.y);
        EXPECT_EQ(GetMouseInput(), e.buttons);
        // TRUE clears the count as it is read, which is why the row after the -1 expects 0 again.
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
    // Eleven flips have led to frame 11, whose close event ends the run; the next check tells this
    // ending from one by the frame limit.
    EXPECT_NE(ProcessMessage(), 0); // closed at frame 11
    EXPECT_FALSE(platform::StoppedByFrameLimit());
}

TEST_F(PlatformInput, APressThatEndsBeforeItsFramePollsReadsAsDownForThatFrame) {
    std::string error;
    ASSERT_TRUE(Configure("1 down left\n1 up left\n1 keydown 28\n1 keyup 28\n"
                          "2 down right\n2 up right\n2 down right\n",
                          &error))
        << error;
    struct Expected {
        int buttons, enter;
    };
    const std::array<Expected, 4> frames = {{
        {0, 0}, {kMouseLeft, 1}, {kMouseRight, 0}, {kMouseRight, 0}, // pressed again and still held
    }};
    for (int frame = 0; frame < static_cast<int>(frames.size()); ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(ProcessMessage(), 0);
        // Every poll of the frame reads the same.
        for (int poll = 0; poll < 2; ++poll) {
            // Polled twice because reading must not use the press up: a tap that began and ended
            // before the poll stays down for the whole frame.
            EXPECT_EQ(GetMouseInput(), frames[frame].buttons);
            EXPECT_EQ(CheckHitKey(kKeyEnter), frames[frame].enter);
            char states[256];
            GetHitKeyStateAll(states);
            EXPECT_EQ(states[kKeyEnter], frames[frame].enter);
        }
        ScreenFlip();
    }
}

// Presses crowded into one frame are spread over later ones, with a frame read as up between them,
// so that a game comparing frames sees each press. Three presses in frame 1 show at frames 1, 3
// and 5. A release and new press in frame 2 read as up there and as down from frame 3.
TEST_F(PlatformInput, AKeyPressedAgainBeforeItsFirstPressWasReadMakesASecondEdge) {
    struct Case {
        const char* script;
        std::vector<int> down; // CheckHitKey(Enter) of frames 0..6
    };
    const Case cases[] = {
        // A press a line, as the input files write them: read as before.
        {"1 key 28\n3 key 28\n", {0, 1, 0, 1, 0, 0, 0}},
        {"1 keydown 28\n3 keyup 28\n", {0, 1, 1, 0, 0, 0, 0}},
        // Two taps inside frame 1: the second shows after a frame up.
        {"1 keydown 28\n1 keyup 28\n1 keydown 28\n1 keyup 28\n", {0, 1, 0, 1, 0, 0, 0}},
        // Three taps, the last one held.
        {"1 keydown 28\n1 keyup 28\n1 keydown 28\n1 keyup 28\n1 keydown 28\n",
         {0, 1, 0, 1, 0, 1, 1}},
        // Let go and pressed again between two frames that read it down.
        {"1 keydown 28\n2 keyup 28\n2 keydown 28\n", {0, 1, 0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        ASSERT_TRUE(Configure(c.script, &error)) << error;
        std::vector<int> down;
        // Seven frames, to match the length of each expected list: comparing vectors compares
        // their sizes as well.
        for (int frame = 0; frame < 7; ++frame) {
            ASSERT_EQ(ProcessMessage(), 0);
            char states[256];
            GetHitKeyStateAll(states);
            EXPECT_EQ(states[kKeyEnter], CheckHitKey(kKeyEnter));
            down.push_back(CheckHitKey(kKeyEnter));
            ScreenFlip();
        }
        EXPECT_EQ(down, c.down);
        // Ends this run so that the next script starts again from frame 0.
        PlatformEnd();
        platform::FinishRun();
    }
}

TEST_F(PlatformInput, WheelNotchesAddUpUntilCollected) {
    std::string error;
    ASSERT_TRUE(Configure("0 wheel 1\n1 wheel 2\n2 wheel -1\n", &error)) << error;
    // FALSE reads without clearing, so the sum goes 1, then 1 + 2 = 3, then 3 - 1 = 2. The first
    // read with TRUE takes the 2 and leaves 0 for the second.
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
    // INT_MAX + 1 stays at INT_MAX instead of wrapping round. Collecting it sets the count back to
    // 0, so the two events of frame 1 start from there and stop at INT_MIN.
    EXPECT_EQ(GetMouseWheelRotVol(TRUE), INT_MAX);
    ScreenFlip();
    EXPECT_EQ(GetMouseWheelRotVol(TRUE), INT_MIN);
}

TEST_F(PlatformInput, OutOfRangeKeyCodesAreNeverDown) {
    std::string error;
    ASSERT_TRUE(Configure("0 keydown 255\n0 keydown 0\n", &error)) << error;
    // 0 and 255 are the two ends of the range and can be down like other keys; 256 and -1 lie just
    // outside it and read as up.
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
        "3 pad press c",
        "3 pad down",
        "3 pad hold a",
        "3 pad add now",
        "3 resize 0 600",
        "3 resize 800",
        "3 fullscreen yes",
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
    // ConfigureBackend is called directly because Configure would write the input file first, and
    // here it has to be absent.
    options.inputFile = root_.path() + "/no such file.txt";
    EXPECT_FALSE(platform::ConfigureBackend(options, &error));
    EXPECT_NE(error.find("no such file.txt"), std::string::npos);
}

TEST_F(PlatformInput, ControllerButtonsAreHeldUntilReleasedOrPulledOut) {
    std::string error;
    ASSERT_TRUE(Configure("0 pad add\n"
                          "0 pad press a\n"
                          "1 pad down dpdown\n"
                          "1 pad down leftshoulder\n"
                          "2 pad up dpdown\n"
                          "3 pad down start\n"
                          "4 pad remove\n",
                          &error))
        << error;
    // One value for each frame from 0. A press lasts a single frame, so A is gone in frame 1,
    // while a button put down stays until its up. Pulling the controller out in frame 4 clears the
    // shoulder and start buttons, which never get an up of their own.
    const int expected[] = {kJoypadA, kJoypadDown | kJoypadLeftShoulder, kJoypadLeftShoulder,
                            kJoypadLeftShoulder | kJoypadStart, 0};
    for (int bits : expected) {
        EXPECT_EQ(GetJoypadInputState(), bits);
        ScreenFlip();
    }
}

TEST_F(PlatformInput, MousePointsOfAResizedWindowMapBackToTheScreen) {
    struct Case {
        int width, height; // the window's drawing area
        int scaleMode;
        int x, y;             // a point in it
        int screenX, screenY; // where it falls on the 800 x 600 screen
    };
    // Smooth scaling uses the smaller of width / 800 and height / 600 and centres the picture. For
    // 1920 x 1080 that is 1.8, a picture 1440 wide, so x = 960 gives (960 - 240) / 1.8 = 400. A
    // point in a bar is not clamped: 239 gives -0.56, rounded down to -1, and 1680 gives 800, one
    // past the last column.
    const Case cases[] = {
        {800, 600, kScaleSmooth, 0, 0, 0, 0},
        {800, 600, kScaleSmooth, 799, 599, 799, 599},
        {1600, 1200, kScaleSmooth, 1599, 1199, 799, 599},
        // Wider than 4:3: bars of 240 pixels left and right.
        {1920, 1080, kScaleSmooth, 960, 540, 400, 300},
        {1920, 1080, kScaleSmooth, 240, 0, 0, 0},
        {1920, 1080, kScaleSmooth, 239, 0, -1, 0},
        {1920, 1080, kScaleSmooth, 1680, 1079, 800, 599},
        // Taller: bars above and below.
        {800, 800, kScaleSmooth, 400, 99, 400, -1},
        {800, 800, kScaleSmooth, 400, 100, 400, 0},
        // Whole multiples: twice the size fits 2000 x 1300, once only 1920 x 1080.
        {2000, 1300, kScaleInteger, 200, 50, 0, 0},
        {2000, 1300, kScaleInteger, 199, 50, -1, 0},
        {2000, 1300, kScaleInteger, 1799, 1249, 799, 599},
        {1920, 1080, kScaleInteger, 560, 240, 0, 0},
        {1920, 1080, kScaleInteger, 960, 540, 400, 300},
        // Smaller than the screen, whole multiples give way to fitting it in.
        {400, 300, kScaleInteger, 200, 150, 400, 300},
        {1, 1, kScaleSmooth, 0, 0, 0, 0},
        {10000, 10000, kScaleSmooth, 5000, 5000, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y));
        std::string error;
        ASSERT_TRUE(Configure("0 resize " + std::to_string(c.width) + " " +
                                  std::to_string(c.height) + "\n0 mouse " + std::to_string(c.x) +
                                  " " + std::to_string(c.y) + "\n",
                              &error))
            << error;
        SetScaleMode(c.scaleMode);
        // The mapping is that of the moment the event happens: move again to apply the mode.
        std::string queueError;
        ASSERT_TRUE(platform::QueueInput(
            "0 mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n", &queueError));
        // The queued move shows in GetMousePoint only after this flip.
        ScreenFlip();
        int x = 0;
        int y = 0;
        GetMousePoint(&x, &y);
        EXPECT_EQ(x, c.screenX);
        EXPECT_EQ(y, c.screenY);
        PlatformEnd();
        platform::FinishRun();
    }
}

TEST_F(PlatformInput, AltEnterAndF11ToggleFullScreenAndTheGameNeverSeesThatEnter) {
    std::string error;
    // Frame by frame: 56 held with 28 switches full screen on, 87 switches it off in frame 3, and
    // 28 alone in frame 4 reaches the game as Enter. In frame 5, 184 with 156 switches it on
    // again. The fullscreen events set a state and do not toggle: 1 in frame 6 changes nothing, 0
    // in frame 7 switches it off.
    ASSERT_TRUE(Configure("1 keydown 56\n1 key 28\n2 keyup 56\n3 key 87\n4 key 28\n"
                          "5 keydown 184\n5 key 156\n6 fullscreen 1\n7 fullscreen 0\n",
                          &error))
        << error;
    struct Expected {
        int fullscreen;
        int enter;
    };
    const Expected frames[] = {{0, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 0}};
    for (const Expected& e : frames) {
        EXPECT_EQ(GetFullScreenFlag(), e.fullscreen);
        EXPECT_EQ(CheckHitKey(kKeyEnter), e.enter);
        // Expected up in every frame, also in frames 3 and 5, where F11 and the other Enter are
        // pressed: a key that switches the screen is kept from the game.
        EXPECT_EQ(CheckHitKey(kKeyPadEnter), 0);
        EXPECT_EQ(CheckHitKey(kKeyF11), 0);
        ScreenFlip();
    }
}

} // namespace

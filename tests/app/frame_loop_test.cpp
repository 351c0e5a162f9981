// The frame loop: ticks per frame and skipping, the mouse sample shared by the ticks of a
// frame, scenes handing over mid-frame, leaving the loop, and the frame pacing.
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "app/frame_pacer.h"
#include "conversation/talk_player.h"
#include "core/input.h"
#include "core/scene.h"
#include "headless_run.h"
#include "platform/platform.h"

namespace {

// What the test scenes saw, one entry per tick.
struct TickSeen {
    SceneId scene;
    bool entry;
    int ticksLeft;
    KeyState mouseLeft;
};
std::vector<TickSeen> ticks;
InputState sceneInput;
int handOverAtTick = -1; // the in-game scene leaves on this tick of the log
SceneId handOverTo = kSceneTitle;

void LogTick(SceneId scene) {
    const bool entry = SceneEntryPending;
    SceneEntryPending = false;
    UpdateInput(sceneInput, ReadPad());
    ticks.push_back({scene, entry, TicksLeft, sceneInput.mouseLeft});
}

void InGameScene() {
    LogTick(kSceneInGame);
    if (static_cast<int>(ticks.size()) == handOverAtTick) {
        ChangeScene(handOverTo);
    }
}

void TitleScene() {
    LogTick(kSceneTitle);
}

class AppFrameLoop : public testing::Test {
  protected:
    void StartIn(SceneId scene, const std::string& script) {
        run_.reset(); // the old run ends before the new one starts
        run_ = std::make_unique<HeadlessRun>(script);
        SceneHandlers[kSceneInGame] = InGameScene;
        SceneHandlers[kSceneTitle] = TitleScene;
        CurrentScene = scene;
        ticks.clear();
        sceneInput = InputState{};
        handOverAtTick = -1;
        handOverTo = kSceneTitle;
    }
    std::unique_ptr<HeadlessRun> run_;
};

TEST_F(AppFrameLoop, LeftCtrlSkipsTenTicksOnlyInTheInGameScene) {
    struct Case {
        SceneId scene;
        const char* script;
        size_t ticksPerFrame;
    };
    const Case cases[] = {
        {kSceneInGame, "", 1},
        {kSceneInGame, "0 keydown 29\n", kSkipTicks},
        {kSceneInGame, "0 keydown 157\n", 1}, // only the left Ctrl skips
        {kSceneTitle, "0 keydown 29\n", 1},
    };
    for (const Case& c : cases) {
        StartIn(c.scene, c.script);
        talkPlayer.active = false;
        ASSERT_TRUE(RunFrame());
        ASSERT_EQ(ticks.size(), c.ticksPerFrame) << c.script;
        // TicksLeft counts down to 1 on the frame's last tick.
        EXPECT_EQ(ticks.front().ticksLeft, static_cast<int>(c.ticksPerFrame));
        EXPECT_EQ(ticks.back().ticksLeft, 1);
    }
}

TEST_F(AppFrameLoop, LeftCtrlDoesNotSkipWhileAConversationPlays) {
    StartIn(kSceneInGame, "0 keydown 29\n");
    talkPlayer.active = true;
    ASSERT_TRUE(RunFrame());
    talkPlayer.active = false;
    EXPECT_EQ(ticks.size(), 1u);
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(ticks.size(), 1u + kSkipTicks);
}

TEST_F(AppFrameLoop, ClickWhileSkippingIsPressedOnTheFirstTickAndHeldOnTheOthers) {
    StartIn(kSceneInGame, "0 keydown 29\n1 click left\n");
    ASSERT_TRUE(RunFrame()); // frame 0: no click yet
    ASSERT_TRUE(RunFrame()); // frame 1: button down
    ASSERT_TRUE(RunFrame()); // frame 2: button up
    ASSERT_EQ(ticks.size(), 3u * kSkipTicks);
    EXPECT_EQ(ticks[kSkipTicks].mouseLeft, KeyState::Pressed);
    for (int i = kSkipTicks + 1; i < 2 * kSkipTicks; ++i) {
        EXPECT_EQ(ticks[i].mouseLeft, KeyState::Held) << "tick " << i;
    }
    EXPECT_EQ(ticks[2 * kSkipTicks].mouseLeft, KeyState::Released);
    EXPECT_EQ(ticks[2 * kSkipTicks + 1].mouseLeft, KeyState::Up);
}

TEST_F(AppFrameLoop, WheelTurnLastsOneFrame) {
    StartIn(kSceneTitle, "0 wheel -3\n");
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(sceneInput.wheelBack, KeyState::Pressed);
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(sceneInput.wheelBack, KeyState::Released);
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(sceneInput.wheelBack, KeyState::Up);
    EXPECT_EQ(sceneInput.wheelForward, KeyState::Up);
}

TEST_F(AppFrameLoop, SceneHandingOverMidFrameLetsTheNextSceneRunTheRemainingTicks) {
    StartIn(kSceneInGame, "0 keydown 29\n");
    handOverAtTick = 3;
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(ticks.size(), static_cast<size_t>(kSkipTicks));
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].scene, i < 3 ? kSceneInGame : kSceneTitle) << "tick " << i;
        // The title runs its entry routine on its first tick only.
        EXPECT_EQ(ticks[i].entry, i == 0 || i == 3) << "tick " << i;
    }
    EXPECT_EQ(PreviousScene, kSceneInGame);
    EXPECT_EQ(CurrentScene, kSceneTitle);
    // The title does not skip, even with Ctrl still held.
    ticks.clear();
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(AppFrameLoop, QuitSceneRunsNoMoreTicksAndEndsTheLoopNextFrame) {
    StartIn(kSceneInGame, "0 keydown 29\n");
    handOverAtTick = 2;
    handOverTo = kSceneQuit;
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(TicksLeft, 0);
    EXPECT_FALSE(RunFrame());
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(AppFrameLoop, EscapeAndClosingTheWindowLeaveBeforeAnyTick) {
    for (const char* script : {"2 key 1\n", "2 close\n"}) {
        StartIn(kSceneTitle, script);
        EXPECT_TRUE(RunFrame());
        EXPECT_TRUE(RunFrame());
        EXPECT_FALSE(RunFrame()) << script;
        EXPECT_EQ(ticks.size(), 2u) << script;
    }
}

TEST_F(AppFrameLoop, FramesLastSixteenMillisecondsAndSlowFramesDoNotWait) {
    StartIn(kSceneTitle, "");
    SetUpFramePacer(60.0f);
    EXPECT_EQ(framePacer.frameLength, 16);
    const int start = GetNowCount();
    ASSERT_TRUE(RunFrame());
    // The first frame waits from the set-up stamp 0, so it may be shorter; the next
    // ones last exactly one frame length each on the virtual clock.
    const int afterFirst = GetNowCount();
    EXPECT_LE(afterFirst - start, 16);
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(GetNowCount() - afterFirst, 16);
    // A frame whose work takes 30 ms does not wait at all.
    SceneHandlers[kSceneTitle] = [] { WaitTimer(30); };
    const int beforeSlow = GetNowCount();
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(GetNowCount() - beforeSlow, 30);
    EXPECT_LT(framePacer.wait, 0);
}

TEST_F(AppFrameLoop, RateIsMeasuredOverWindowsOfAbout800Milliseconds) {
    StartIn(kSceneTitle, "");
    SetUpFramePacer(60.0f);
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_TRUE(RunFrame());
    }
    // 16 ms frames: 51 frames per 816 ms window.
    EXPECT_FLOAT_EQ(framePacer.rate, 62.5f);
}

} // namespace

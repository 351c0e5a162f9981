// The screen fade: how long each type takes, when it is done and gone, and what it draws.
#include "effects/fade.h"

#include <gtest/gtest.h>

#include "../stage/stage_test_support.h"

namespace {

using stage_test::CallsOf;
using stage_test::HeadlessStage;

// Steps a fade until it is done; the number of steps, or -1 after 1000.
int StepsUntilDone() {
    for (int steps = 1; steps <= 1000; ++steps) {
        StepFade();
        if (CurrentFade().done) {
            return steps;
        }
    }
    return -1;
}

TEST(FadeTest, ClosingAndOpeningTakeTheirStepsThenTheCurtainGoesOneTickLater) {
    const struct {
        int type;
        int steps;
    } cases[] = {
        // 80 single-precision steps of 0.0125 stay just below 1.
        {kFadeCloseSlow, 81}, {kFadeCloseFast, 20},  {kFadeOpenSlow, 81},
        {kFadeOpenFast, 20},  {kFadeFlashWhite, 20}, {kFadeFlashRed, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        StartFade(c.type);
        EXPECT_TRUE(CurrentFade().active);
        EXPECT_FALSE(CurrentFade().done);
        EXPECT_EQ(StepsUntilDone(), c.steps);
        EXPECT_EQ(CurrentFade().level, 1.0f);
        EXPECT_TRUE(CurrentFade().active);
        StepFade();
        EXPECT_FALSE(CurrentFade().active);
    }
}

TEST(FadeTest, HoldBlackStaysUntilAnotherFadeAndClearingTypesEndAtOnce) {
    StartFade(kFadeHoldBlack);
    for (int i = 0; i < 500; ++i) {
        StepFade();
    }
    EXPECT_TRUE(CurrentFade().active);
    EXPECT_EQ(CurrentFade().kind, kFadeKindOpening);
    EXPECT_EQ(CurrentFade().level, 0.0f);
    EXPECT_FALSE(CurrentFade().done);
    StartFade(kFadeOpenSlow);
    EXPECT_EQ(StepsUntilDone(), 81);

    // A fade wait after these must end, so they are done as well as gone.
    for (int type : {kFadeClear, kFadeLightOn, 0, 11, -3}) {
        SCOPED_TRACE(type);
        StartFade(kFadeHoldBlack);
        StartFade(type);
        EXPECT_FALSE(CurrentFade().active);
        EXPECT_TRUE(CurrentFade().done);
    }
}

// Draws and steps a fade tick by tick, as the in-game scene and the frame loop do; for
// each frame the opacity of the box drawn, or -1 when none was.
std::vector<int> FadeFrames(int type, int ticks) {
    HeadlessStage content;
    content.Start({"SetDrawBlendMode", "DrawBox"});
    StartFade(type);
    for (int tick = 0; tick < ticks; ++tick) {
        DrawFade();
        StepFade();
    }
    std::vector<int> frames;
    int alpha = -1;
    int drawn = -1;
    for (const auto& call : content.Finish()) {
        if (call["op"] == "DrawBox") {
            drawn = alpha;
        } else if (call["a"][0] == "ALPHA") {
            alpha = call["a"][1];
        } else {
            // Every DrawFade ends by switching blending off.
            frames.push_back(drawn);
            drawn = -1;
        }
    }
    return frames;
}

TEST(FadeTest, DrawsTheCurtainAtItsLevel) {
    // The frame of the starting tick is drawn at level 0, the last one at level 1 with
    // done set, and the next one without the curtain.
    const auto closing = FadeFrames(kFadeCloseFast, 22);
    ASSERT_EQ(closing.size(), 22u);
    EXPECT_EQ(closing[0], 0);
    EXPECT_EQ(closing[1], 12);
    EXPECT_EQ(closing[10], 127);
    EXPECT_EQ(closing[20], 255);
    EXPECT_EQ(closing[21], -1);

    const auto opening = FadeFrames(kFadeOpenFast, 22);
    EXPECT_EQ(opening[0], 255);
    EXPECT_EQ(opening[1], 243);
    EXPECT_EQ(opening[20], 0);
    EXPECT_EQ(opening[21], -1);

    EXPECT_EQ(FadeFrames(kFadeHoldBlack, 3), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(FadeFrames(kFadeClear, 2), (std::vector<int>{-1, -1}));
    const auto flash = FadeFrames(kFadeFlashWhite, 22);
    EXPECT_EQ(flash[0], 255);
    EXPECT_EQ(flash[20], 0);
    EXPECT_EQ(flash[21], -1);
}

TEST(FadeTest, BlinkShowsThreeBlackBlinksAndIsDone) {
    std::string frames;
    for (int alpha : FadeFrames(kFadeBlink, 38)) {
        frames += alpha == 255 ? '#' : alpha == -1 ? '.' : '?';
    }
    EXPECT_EQ(frames, "######......######......######........");
}

TEST(FadeTest, FlashesAreWhiteOrRed) {
    for (const auto& [type, colour] :
         {std::pair{kFadeFlashWhite, 0xffffff}, std::pair{kFadeFlashRed, 0xff0000}}) {
        HeadlessStage content;
        content.Start({"DrawBox"});
        StartFade(type);
        DrawFade();
        const auto boxes = CallsOf(content.Finish(), "DrawBox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]["a"][4], colour);
    }
}

} // namespace

// Screen effects: the flicker rhythm of lights coming on and failing, the quake growing
// and dying away, stopping, and the boxes drawn over the map window.
#include "stage/screen_effect.h"

#include <gtest/gtest.h>

#include "stage/stage_map.h"
#include "stage_test_support.h"

namespace {

using stage_test::CallsOf;
using stage_test::HeadlessStage;

std::vector<int> Kinds() {
    std::vector<int> kinds;
    for (const ScreenEffect& effect : CurrentStage().effects) {
        kinds.push_back(effect.kind);
    }
    return kinds;
}

// The counter values at which the window shows light while a LightUp runs.
const std::vector<int> kLitBeats = {0, 15, 28, 39, 48, 55, 70, 72};

TEST(ScreenEffectTest, LightUpFlashesLightThenStaysLitAndFlickerEndsInBlackout) {
    HeadlessStage content;
    content.Start({});
    for (int kind : {kEffectLightUp, kEffectFlicker}) {
        SCOPED_TRACE(kind);
        stage_test::ResetStage();
        StartScreenEffect(kind);
        std::vector<int> lit;
        for (int counter = 0; counter < 74; ++counter) {
            UpdateScreenEffects();
            const ScreenEffect* effect = FindScreenEffect(kind);
            ASSERT_NE(effect, nullptr);
            const bool dark = effect->b != 0;
            if (dark == (kind == kEffectFlicker)) {
                lit.push_back(counter);
            }
        }
        EXPECT_EQ(lit, kLitBeats);
        UpdateScreenEffects();
        EXPECT_EQ(Kinds(),
                  kind == kEffectLightUp ? std::vector<int>{} : std::vector<int>{kEffectBlackout});
    }
}

TEST(ScreenEffectTest, QuakeGrowsUntilStoppedAndThenDiesAwayOverOneHundredTicks) {
    HeadlessStage content;
    content.Start({"GetRand"});
    StartScreenEffect(kEffectQuake);
    StartScreenEffect(kEffectQuake);
    for (int tick = 0; tick < 300; ++tick) {
        UpdateScreenEffects();
        const ScreenEffect* quake = FindScreenEffect(kEffectQuake);
        const int m = std::min(tick / 10, 10);
        EXPECT_GE(quake->x, -(m / 2));
        EXPECT_LE(quake->x, m - m / 2);
    }
    StopScreenEffect(kEffectQuake);
    EXPECT_EQ(CurrentStage().effects[0].a, 1);
    EXPECT_EQ(CurrentStage().effects[1].a, 0);
    for (int tick = 0; tick < 99; ++tick) {
        UpdateScreenEffects();
    }
    EXPECT_EQ(Kinds(), (std::vector<int>{kEffectQuake, kEffectQuake}));
    UpdateScreenEffects();
    EXPECT_EQ(Kinds(), (std::vector<int>{kEffectQuake}));

    // Two draws (x, then y) on every even tick, within the amplitude of that tick.
    std::vector<int> maxima;
    for (const auto& call : CallsOf(content.Finish(), "GetRand")) {
        maxima.push_back(call["a"][0]);
    }
    ASSERT_EQ(maxima.size(), 2u * 2 * 150 + 2 * 50 + 2 * 50);
    // Growing from amplitude 0 by one every 10 ticks; dying away from 10 back to 0.
    EXPECT_EQ(std::vector<int>(maxima.begin(), maxima.begin() + 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(maxima[4 * 5], 1);
    EXPECT_EQ(maxima[4 * 150], 10);
    EXPECT_EQ(maxima[maxima.size() - 4], 0);
}

TEST(ScreenEffectTest, StoppingRemovesEveryEffectOfTheKindOnly) {
    HeadlessStage content;
    content.Start({});
    StartScreenEffect(kEffectFlicker);
    for (int tick = 0; tick < 75; ++tick) {
        UpdateScreenEffects();
    }
    StartScreenEffect(kEffectBlackout);
    StartScreenEffect(kEffectQuake);
    StartScreenEffect(kEffectBlackout);
    StartScreenEffect(kEffectLightUp);
    StartScreenEffect(9);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1, 4, 1, 2}));
    StopScreenEffect(kEffectBlackout);
    EXPECT_EQ(Kinds(), (std::vector<int>{4, 2}));
    StopScreenEffect(kEffectLightUp);
    StopScreenEffect(kEffectFlicker);
    EXPECT_EQ(Kinds(), (std::vector<int>{4}));
}

TEST(ScreenEffectTest, DarkFlickersGreyTheWindowAndBlackoutsBlackenIt) {
    HeadlessStage content;
    content.Start({"DrawBox"});
    StartScreenEffect(kEffectFlicker);
    StartScreenEffect(kEffectLightUp);
    StartScreenEffect(kEffectQuake);
    UpdateScreenEffects(); // counter 0: the flicker blinks dark, the light-up stays lit
    DrawScreenEffects();
    UpdateScreenEffects(); // counter 1: the flicker is lit, the light-up dark
    DrawScreenEffects();
    StartScreenEffect(kEffectBlackout);
    DrawScreenEffects();

    std::vector<int> colours;
    for (const auto& call : CallsOf(content.Finish(), "DrawBox")) {
        colours.push_back(call["a"][4]);
    }
    EXPECT_EQ(colours, (std::vector<int>{0x202020, 0x202020, 0x202020, 0}));
}

} // namespace

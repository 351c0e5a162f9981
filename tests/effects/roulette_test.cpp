#include "effects/roulette.h"

#include "core/input.h"
#include "effects_fixture.h"

#include <cmath>
#include <numbers>

namespace {

// Where the hand comes to rest within its sector, in radians (about 21.9 degrees).
constexpr double kRestAngle = 0.3821683910736888;
constexpr double kSector = 0.7853981852531433; // a float's pi / 4

class RouletteTest : public EffectsFixture {
  protected:
    // Updates with no input until the roulette ends; returns the number of updates.
    int RunToEnd() {
        const InputState idle;
        int updates = 0;
        while (RouletteActive() && updates < 5000) {
            UpdateRoulette(idle);
            ++updates;
            ScreenFlip();
        }
        return updates;
    }
};

TEST_F(RouletteTest, TheHandComesToRestOverItsStopAndTheRouletteEndsAtTick1500) {
    for (const int stop : {0, 4, 7, -3, 100}) {
        SCOPED_TRACE(stop);
        StartPlatform();
        StartRoulette(stop);
        const InputState idle;
        for (int n = 1; n <= 1024; ++n) {
            UpdateRoulette(idle);
        }
        const double atRest = RouletteHandAngle();
        EXPECT_NEAR(atRest, stop * kSector + kRestAngle, 1e-12);
        for (int n = 1025; n < 1500; ++n) {
            UpdateRoulette(idle);
            ASSERT_TRUE(RouletteActive()) << n;
        }
        EXPECT_EQ(RouletteHandAngle(), atRest);
        UpdateRoulette(idle);
        EXPECT_FALSE(RouletteActive());
        Finish();
    }
}

TEST_F(RouletteTest, TheClickSoundsEveryTenTicksAtFullSpeedAndNeverWithinFiveTicks) {
    StartPlatform();
    StartRoulette(0);
    RunToEnd(); // leaves the click state of a roulette that ran to its end
    StartRoulette(3);
    const int firstFrame = 1500;
    RunToEnd();
    Finish();
    std::vector<int> ticks;
    for (const auto& call : Calls("LoadSoundMem")) {
        EXPECT_EQ(call["a"][0], "sound/putting_a_jar（ソラト／瓶）.mp3");
        if (call["f"].get<int>() >= firstFrame) {
            ticks.push_back(call["f"].get<int>() - firstFrame + 1);
        }
    }
    // Worked through by hand from the spin: 19 clicks at full speed, then 13 more ever
    // further apart as the hand slows, the last in tick 973.
    ASSERT_EQ(ticks.size(), 32u);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(ticks[i], 10 * (i + 1));
    }
    for (size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i] - ticks[i - 1], 5);
    }
    EXPECT_EQ(ticks.back(), 973);
}

TEST_F(RouletteTest, AClickOrEnterEndsItOnlyAfterTick50) {
    struct Case {
        int tick;
        bool enter;
        bool ends;
    };
    const Case cases[] = {{50, false, false},
                          {51, false, true},
                          {50, true, false},
                          {51, true, true},
                          {700, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        StartPlatform();
        StartRoulette(2);
        const InputState idle;
        InputState asked;
        (c.enter ? asked.enter : asked.mouseLeft) = KeyState::Pressed;
        for (int n = 1; n < c.tick; ++n) {
            UpdateRoulette(idle);
        }
        UpdateRoulette(asked);
        EXPECT_EQ(RouletteActive(), !c.ends);
        // A held button is not a new press.
        InputState held;
        held.mouseLeft = KeyState::Held;
        UpdateRoulette(held);
        EXPECT_EQ(RouletteActive(), !c.ends);
        RunToEnd();
        Finish();
        // The pictures are missing: nothing was loaded, so nothing is deleted.
        EXPECT_EQ(Calls("LoadGraph").size(), 4u);
        EXPECT_TRUE(Calls("DeleteGraph").empty());
    }
}

TEST_F(RouletteTest, DrawsTheBoardHandAndFadeInOnTheBand) {
    WritePicture("graphic/カットイン/roulette_bord.bmp", 256, 256, 0x208040, true);
    WritePicture("graphic/カットイン/roulette_hand.bmp", 16, 200, 0xE0E0E0, true);
    WritePicture("graphic/カットイン/roulette_top.bmp", 40, 40, 0xC0A000, true);
    WritePicture("graphic/カットイン/roulette_dark.bmp", 256, 256, 0x000000, true);
    StartPlatform("", {{100, HostPath("roulette_100.png")}, {1100, HostPath("roulette_1100.png")}});
    StartRoulette(4);
    const InputState idle;
    for (int frame = 0; frame <= 1100; ++frame) {
        UpdateRoulette(idle);
        if (frame == 100 || frame == 1100) {
            SetBackgroundColor(40, 40, 40);
            ClearDrawScreen();
            DrawRoulette();
        }
        ScreenFlip();
    }
    StartRoulette(1); // replaces the running one
    RunToEnd();
    Finish();
    EXPECT_TRUE(std::filesystem::exists(HostPath("roulette_1100.png")));
    // The pictures are loaded once and kept for the second roulette, and for the play.
    EXPECT_EQ(Calls("LoadGraph").size(), 4u);
    EXPECT_TRUE(Calls("DeleteGraph").empty());
    // Frame 1100 draws tick 1101: the hand at rest, no fade band left.
    std::vector<nlohmann::json> frame;
    for (const auto& call : trace_) {
        if (call["f"] == 1100 && call["op"] != "ScreenFlip" && call["op"] != "ClearDrawScreen" &&
            call["op"] != "SetBackgroundColor") {
            frame.push_back(call);
        }
    }
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(frame[0]["op"], "DrawBox");
    EXPECT_EQ(frame[1]["op"], "DrawGraph");
    EXPECT_EQ(frame[1]["a"][0], 272);
    EXPECT_EQ(frame[2]["op"], "DrawRotaGraph");
    EXPECT_NEAR(frame[2]["a"][3].get<double>(), 4 * kSector + kRestAngle, 1e-9);
    EXPECT_EQ(frame[3]["op"], "DrawRotaGraph");
    EXPECT_EQ(frame[4]["op"], "SetDrawBlendMode");
    EXPECT_EQ(frame[4]["a"][1], 128);
    EXPECT_EQ(frame[5]["op"], "DrawGraph");
    EXPECT_EQ(frame[6]["op"], "SetDrawBlendMode");
    EXPECT_EQ(frame[6]["a"][0], "NOBLEND");
    EXPECT_EQ(frame[7]["op"], "DrawLine");
    EXPECT_EQ(frame[8]["op"], "DrawLine");
}

} // namespace

/*
 * Runs the timed sound-effect pictures tick by tick on a recorded platform and checks where, when
 * and how strongly they appear. A test starts a slot, advances it with updates, and then reads the
 * slot's particle list directly or, after Finish, the recorded platform calls. The slots are
 * shared by the whole program and filled from the highest number down, so a lone effect is looked
 * up in slot 9. StartPlatform comes before the first start, and Finish before Calls is read.
 */
#include "effects/onomatopoeia.h"

#include "effects_fixture.h"

#include <climits>

namespace {

class OnomatopoeiaTest : public EffectsFixture {
  protected:
    // The slots outlive the fixture, so one left active here would push the next test's effect
    // from slot 9 down to slot 8. Stopping a slot that is already idle changes nothing, so no
    // check is needed.
    void TearDown() override {
        for (int slot = 0; slot < kOnomatopoeiaSlots; ++slot) {
            StopOnomatopoeia(slot);
        }
        EffectsFixture::TearDown();
    }
};

TEST_F(OnomatopoeiaTest, ThreePicturesTenTicksApartAlternateSidesAndTheSlotFreesAt140) {
    StartPlatform();
    ASSERT_TRUE(StartOnomatopoeia(7, "don.bmp", 3, 10, 400, 300, 200, 100));
    const OnomatopoeiaSlot& slot = GetOnomatopoeiaSlot(9);
    ASSERT_TRUE(slot.active);
    EXPECT_EQ(slot.uid, 7);
    std::vector<int> emittedAt;
    size_t count = 0;
    for (int counter = 0; counter <= 139; ++counter) {
        UpdateOnomatopoeia();
        // Growth of the list marks an emission. This works because emissions end at counter 20 and
        // the first picture leaves only at counter 120, so no removal can hide an addition.
        if (slot.particles.size() > count) {
            emittedAt.push_back(counter);
        }
        count = slot.particles.size();
        for (const OnomatopoeiaParticle& particle : slot.particles) {
            // Opaque up to age 100, fading afterwards.
            EXPECT_EQ(particle.alpha == 1.0f, particle.age <= 100) << particle.age;
        }
        ASSERT_TRUE(slot.active) << counter;
    }
    EXPECT_EQ(emittedAt, (std::vector<int>{0, 10, 20}));
    UpdateOnomatopoeia(); // counter 140: the last picture is 120 ticks old and gone
    EXPECT_FALSE(slot.active);
    Finish();
    const auto rands = Calls("GetRand");
    ASSERT_EQ(rands.size(), 6u); // x and y of each picture
    // The x roll spans half the width, 200 / 2 = 100, because the side supplies the sign; the y
    // roll spans the full height of 100 from the top edge.
    EXPECT_EQ(rands[0]["a"][0], 100);
    EXPECT_EQ(rands[1]["a"][0], 100);
    EXPECT_EQ(Calls("LoadGraph")[0]["a"][0], "graphic/擬音/don.bmp");
}

TEST_F(OnomatopoeiaTest, PicturesLieRightLeftRightOfTheCentreWithinTheArea) {
    StartPlatform();
    ASSERT_TRUE(StartOnomatopoeia(1, "a.bmp", 3, 1, 400, 300, 200, 100));
    for (int i = 0; i < 3; ++i) {
        UpdateOnomatopoeia();
    }
    Finish();
    const auto& particles = GetOnomatopoeiaSlot(9).particles;
    const auto rands = Calls("GetRand");
    ASSERT_EQ(particles.size(), 3u);
    const int sides[] = {1, -1, 1};
    for (int i = 0; i < 3; ++i) {
        // Rolls are recorded in pairs, so picture i uses entries 2i and 2i + 1. The y roll is
        // added to the area's top edge, 300 - 100 / 2 = 250, which puts the lowest picture at 350.
        EXPECT_EQ(particles[i].x, 400 + sides[i] * rands[2 * i]["r"].get<int>());
        EXPECT_EQ(particles[i].y, 250 + rands[2 * i + 1]["r"].get<int>());
        EXPECT_LE(particles[i].y, 350);
    }
}

TEST_F(OnomatopoeiaTest, SlotsAreTakenFromTheTopAndAFullSetRefusesMore) {
    StartPlatform();
    for (int uid = 0; uid < kOnomatopoeiaSlots; ++uid) {
        ASSERT_TRUE(StartOnomatopoeia(uid, "a.bmp", 5, 1, 0, 0, 10, 10));
        EXPECT_EQ(GetOnomatopoeiaSlot(kOnomatopoeiaSlots - 1 - uid).uid, uid);
    }
    EXPECT_FALSE(StartOnomatopoeia(99, "a.bmp", 5, 1, 0, 0, 10, 10));
    // With the other nine slots still taken, the next start can succeed only by finding this gap
    // in the middle.
    StopOnomatopoeia(4);
    ASSERT_TRUE(StartOnomatopoeia(42, "a.bmp", 5, 1, 0, 0, 10, 10));
    EXPECT_EQ(GetOnomatopoeiaSlot(4).uid, 42);
}

TEST_F(OnomatopoeiaTest, StoppingRemovesThePicturesAtOnceAndClearingKeepsThePicture) {
    StartPlatform();
    ASSERT_TRUE(StartOnomatopoeia(3, "a.bmp", 5, 1, 100, 100, 10, 10));
    UpdateOnomatopoeia();
    UpdateOnomatopoeia();
    ASSERT_EQ(GetOnomatopoeiaSlot(9).particles.size(), 2u);
    StopOnomatopoeia(9);
    EXPECT_FALSE(GetOnomatopoeiaSlot(9).active);
    EXPECT_TRUE(GetOnomatopoeiaSlot(9).particles.empty());
    // None of these three calls may delete the picture again, or the DeleteGraph count checked at
    // the end would exceed one.
    StopOnomatopoeia(9);  // already stopped
    StopOnomatopoeia(-1); // no such slot
    StopOnomatopoeia(10);
    ASSERT_TRUE(StartOnomatopoeia(3, "b.bmp", 5, 1, 100, 100, 10, 10));
    UpdateOnomatopoeia();
    ClearOnomatopoeia();
    EXPECT_FALSE(GetOnomatopoeiaSlot(9).active);
    EXPECT_TRUE(GetOnomatopoeiaSlot(9).particles.empty());
    Finish();
    EXPECT_EQ(Calls("LoadGraph").size(), 2u);
    EXPECT_EQ(Calls("DeleteGraph").size(), 1u); // the clear deletes nothing
}

TEST_F(OnomatopoeiaTest, AbsurdCountsIntervalsAndSizesRunSafely) {
    struct Case {
        const char* name;
        int num, inter, x, y, width, height;
        bool freesItself; // within 400 ticks
    };
    const Case cases[] = {
        {"interval 0 emits every tick", 2, 0, 0, 0, 10, 10, true},
        {"negative interval", 2, -3, 0, 0, 10, 10, true},
        {"negative count", -5, 1, 0, 0, 10, 10, true},
        {"huge count", INT_MAX, 1, 0, 0, 10, 10, false},
        {"huge area", 3, 1, INT_MAX, INT_MIN, INT_MAX, INT_MAX, true},
        {"negative area", 3, 1, 10, 10, -50, -50, true},
    };
    StartPlatform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartOnomatopoeia(1, "a.bmp", c.num, c.inter, c.x, c.y, c.width, c.height));
        const OnomatopoeiaSlot& slot = GetOnomatopoeiaSlot(9);
        size_t most = 0;
        for (int tick = 0; tick < 400 && slot.active; ++tick) {
            UpdateOnomatopoeia();
            if (tick % 50 == 0) {
                DrawOnomatopoeia();
            }
            most = std::max(most, slot.particles.size());
        }
        // Only the huge count is still emitting after 400 ticks; its list stops growing because
        // old pictures leave as fast as new ones arrive.
        EXPECT_EQ(slot.active, !c.freesItself);
        EXPECT_LE(most, 121u); // a picture lives 120 ticks
        // The huge count still holds slot 9 here. Without this stop the next case would start in
        // slot 8 while the test went on watching slot 9.
        StopOnomatopoeia(9);
    }
}

TEST_F(OnomatopoeiaTest, PicturesAreDrawnAroundTheirCentreAtTheirAlpha) {
    WritePicture("graphic/擬音/pop.bmp", 40, 20, 0xFF8000);
    StartPlatform();
    ASSERT_TRUE(StartOnomatopoeia(1, "pop.bmp", 1, 1, 300, 200, 0, 0));
    // The first update emits the picture at age 0, so 111 updates bring it to age 110.
    for (int i = 0; i < 111; ++i) {
        UpdateOnomatopoeia();
    }
    DrawOnomatopoeia();
    Finish();
    const auto draws = Calls("DrawRotaGraph2");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]["a"][0], 300);
    EXPECT_EQ(draws[0]["a"][1], 200);
    // The anchor is the middle of the 40 by 20 picture, hence 20 and 10.
    EXPECT_EQ(draws[0]["a"][2], 20);
    EXPECT_EQ(draws[0]["a"][3], 10);
    EXPECT_EQ(draws[0]["a"][7], 1);
    const auto blends = Calls("SetDrawBlendMode");
    ASSERT_EQ(blends.size(), 2u);
    // Age 110: ten fading steps of 0.05 leave about half.
    EXPECT_NEAR(blends[0]["a"][1].get<int>(), 127, 1);
    EXPECT_EQ(blends[1]["a"][0], "NOBLEND");
}

} // namespace

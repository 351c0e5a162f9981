// The sound-effect player: the sweep of finished effects, the two stops, effects that
// cannot load, and the effect volume.
#include "audio/se.h"

#include <gtest/gtest.h>

#include "../app/headless_run.h"
#include "persistence/records.h"
#include "platform/platform.h"

namespace {

// Plays silent effects of known length and follows them through seList, which holds an entry for
// each PlaySe call, oldest first. The tests let time pass with WaitTimer and then call SweepSe,
// which drops effects that have ended; StopSeByPath and StopFirstSe remove an entry at once and
// tell whether there was one. Since the tests index the list directly, its order is part of what
// they fix.
constexpr const char* kDoor = ".\\sound\\door.wav";
constexpr const char* kBell = ".\\sound\\bell.wav";

class AudioSe : public testing::Test {
  protected:
    void SetUp() override {
        run_ = std::make_unique<HeadlessRun>("", true);
        run_->Write("sound/door.wav", SilentWav(100));
        run_->Write("sound/bell.wav", SilentWav(1000));
        configRecord.seVolume = 7;
        // The tests count and index entries, so each has to begin with an empty list.
        ClearSe();
    }
    std::unique_ptr<HeadlessRun> run_;
};

TEST_F(AudioSe, OneShotIsSweptOnTheFirstTickAfterItEnds) {
    PlaySe(kDoor, false);
    PlaySe(kBell, false);
    ASSERT_EQ(seList.size(), 2u);
    WaitTimer(50);
    SweepSe();
    EXPECT_EQ(seList.size(), 2u);
    EXPECT_TRUE(AnySePlaying());
    // Now 110 ms have passed: more than the door's 100, far less than the bell's 1000.
    WaitTimer(60);
    SweepSe();
    ASSERT_EQ(seList.size(), 1u);
    EXPECT_EQ(seList[0].path, kBell);
    WaitTimer(1000);
    EXPECT_FALSE(AnySePlaying()); // false as soon as it ends, before the sweep
    SweepSe();
    EXPECT_TRUE(seList.empty());
}

TEST_F(AudioSe, LoopingEffectStaysUntilStopped) {
    PlaySe(kDoor, true);
    WaitTimer(1000);
    // A one-shot of 100 ms would be swept here; a looping one has no end to be swept at.
    SweepSe();
    ASSERT_EQ(seList.size(), 1u);
    EXPECT_TRUE(AnySePlaying());
    EXPECT_TRUE(StopSeByPath(kDoor));
    EXPECT_TRUE(seList.empty());
    EXPECT_FALSE(StopSeByPath(kDoor));
}

TEST_F(AudioSe, StopsTakeTheOldestMatchingEffect) {
    PlaySe(kBell, true);
    PlaySe(kDoor, true);
    PlaySe(kDoor, true);
    // Both doors share a path, so only the handle can show that the older one was removed.
    const int secondDoor = seList[2].handle;
    EXPECT_TRUE(StopSeByPath(kDoor));
    ASSERT_EQ(seList.size(), 2u);
    EXPECT_EQ(seList[1].handle, secondDoor);
    EXPECT_EQ(CheckSoundMem(secondDoor), 1);
    EXPECT_FALSE(StopSeByPath(".\\sound\\other.wav"));

    EXPECT_TRUE(StopFirstSe()); // the bell, looping or not
    ASSERT_EQ(seList.size(), 1u);
    EXPECT_EQ(seList[0].path, kDoor);
    EXPECT_TRUE(StopFirstSe());
    EXPECT_FALSE(StopFirstSe());
}

TEST_F(AudioSe, EffectThatCannotLoadKeepsAnEntryUntilAStop) {
    PlaySe(".\\sound\\missing.wav", false);
    ASSERT_EQ(seList.size(), 1u);
    EXPECT_EQ(seList[0].handle, -1);
    EXPECT_FALSE(AnySePlaying());
    // An entry with handle -1 does not count as finished, so the sweep leaves it in place.
    SweepSe();
    EXPECT_EQ(seList.size(), 1u);
    EXPECT_TRUE(StopFirstSe());
    EXPECT_TRUE(seList.empty());
}

TEST_F(AudioSe, VolumeIsTheSettingInTenthsOfFull) {
    // This is 255 * setting / 10 rounded down: 7 gives 178.5, hence 178. The music volume has
    // another rule, where 7 gives 175.
    const int expected[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
    for (int setting = 0; setting <= 10; ++setting) {
        configRecord.seVolume = static_cast<int8_t>(setting);
        PlaySe(kDoor, false);
    }
    // Silent effects still play and are swept like any other.
    EXPECT_EQ(CheckSoundMem(seList[0].handle), 1);
    WaitTimer(100);
    SweepSe();
    EXPECT_TRUE(seList.empty());
    const auto volumes = run_->TraceOf("ChangeVolumeSoundMem");
    // Each PlaySe sets the volume once, so the position in the trace equals the setting.
    ASSERT_EQ(volumes.size(), std::size(expected));
    for (int setting = 0; setting <= 10; ++setting) {
        EXPECT_EQ(volumes[setting]["a"][0], expected[setting]) << "setting " << setting;
    }
}

} // namespace

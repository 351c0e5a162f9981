// The music player: starting, fading between tunes, restarting, volumes and tunes that
// end or never load.
#include "audio/bgm.h"

#include <gtest/gtest.h>

#include "../app/headless_run.h"
#include "persistence/records.h"
#include "platform/platform.h"

namespace {

// Drives the music player one tick at a time and checks it through bgmPlayer, the state of its
// sound handle and the platform trace. RequestBgm and StopBgm only state what is wanted; loading,
// starting and fading happen in BgmTick, which Ticks calls. The level moves one step a tick
// between 0 and kBgmLevelMax, which is 64, so the tick counts in the tests are exact. Reading the
// trace ends it, so each test does that after its last call of interest.
class AudioBgm : public testing::Test {
  protected:
    void SetUp() override {
        // The run is made first, because the tunes are written into its folder.
        run_ = std::make_unique<HeadlessRun>("", true);
        run_->Write("bgm/a.wav", SilentWav(5000));
        run_->Write("bgm/b.wav", SilentWav(5000));
        run_->Write("bgm/short.wav", SilentWav(100));
        configRecord.bgmVolume = 10;
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            BgmTick();
        }
    }
    // Paths of the tunes loaded so far, in order.
    std::vector<std::string> Loads() {
        std::vector<std::string> paths;
        for (const auto& call : run_->TraceOf("LoadSoundMem")) {
            paths.push_back(call["a"][0]);
        }
        return paths;
    }
    std::unique_ptr<HeadlessRun> run_;
};

TEST_F(AudioBgm, TuneStartsOnTheNextTickWhenNothingPlays) {
    RequestBgm("a.wav", kBgmLoop);
    // The request alone loads nothing; the handle stays -1 until the next tick.
    EXPECT_EQ(bgmPlayer.handle, -1);
    Ticks(1);
    EXPECT_EQ(bgmPlayer.current, "a.wav");
    EXPECT_EQ(bgmPlayer.level, kBgmLevelMax);
    EXPECT_EQ(CheckSoundMem(bgmPlayer.handle), 1);
    const auto plays = run_->TraceOf("PlaySoundMem");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["a"][1], "LOOP");
}

TEST_F(AudioBgm, NewTuneFadesTheOldOneOutOver64Ticks) {
    RequestBgm("a.wav", kBgmLoop);
    Ticks(1);
    const int oldHandle = bgmPlayer.handle;
    RequestBgm("b.wav", kBgmLoop);
    // The level falls from 64 by one a tick, so 63 ticks leave it at 1 with the old tune still
    // sounding. The 64th ends the fade and, in the same tick, starts the new tune at full level.
    Ticks(63);
    EXPECT_EQ(bgmPlayer.current, "a.wav");
    EXPECT_EQ(bgmPlayer.level, 1);
    EXPECT_EQ(CheckSoundMem(oldHandle), 1);
    Ticks(1);
    EXPECT_EQ(bgmPlayer.current, "b.wav");
    EXPECT_EQ(bgmPlayer.level, kBgmLevelMax);
    EXPECT_EQ(CheckSoundMem(bgmPlayer.handle), 1);
    EXPECT_EQ(Loads(), (std::vector<std::string>{"bgm/a.wav", "bgm/b.wav"}));
}

TEST_F(AudioBgm, MinimumStartFadesInOver64TicksAtTheMusicVolume) {
    RequestBgm("a.wav", kBgmMinimum);
    Ticks(1);
    EXPECT_EQ(bgmPlayer.level, 0);
    Ticks(64);
    EXPECT_EQ(bgmPlayer.level, kBgmLevelMax);
    // At full level these ticks must not set the volume again, which the count of 65 below
    // confirms.
    Ticks(5);
    const auto volumes = run_->TraceOf("ChangeVolumeSoundMem");
    ASSERT_EQ(volumes.size(), 65u); // the start, then one per tick until full
    for (int level = 0; level <= kBgmLevelMax; ++level) {
        // The division rounds down: level 1 gives 3, level 32 gives 127 and level 64 gives 255.
        EXPECT_EQ(volumes[level]["a"][0], 255 * level / 64) << "level " << level;
    }
}

TEST_F(AudioBgm, VolumeFollowsTheMusicSetting) {
    struct Case {
        int setting;
        int volume;
    };
    // Each step is worth 25, so 7 gives 175, but 10 gives the full 255 and not 250. Settings
    // outside 0 to 10 are clamped: -5 acts as 0 and 99 as 10.
    const Case cases[] = {{0, 0}, {1, 25}, {7, 175}, {9, 225}, {10, 255}, {-5, 0}, {99, 255}};
    RequestBgm("a.wav", kBgmLoop);
    Ticks(1); // starts at setting 10: volume 255
    for (const Case& c : cases) {
        configRecord.bgmVolume = static_cast<int8_t>(c.setting);
        ApplyBgmVolume();
    }
    const auto volumes = run_->TraceOf("ChangeVolumeSoundMem");
    ASSERT_EQ(volumes.size(), std::size(cases) + 1);
    EXPECT_EQ(volumes[0]["a"][0], 255);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(volumes[i + 1]["a"][0], cases[i].volume) << "setting " << cases[i].setting;
    }
}

TEST_F(AudioBgm, SameTuneDoesNothingWithoutRestartAndRestartsWithIt) {
    RequestBgm("a.wav", kBgmLoop);
    Ticks(1);
    RequestBgm("a.wav", kBgmLoop);
    Ticks(10);
    // Had the repeated request begun a fade, ten ticks would have brought the level down to 54.
    EXPECT_EQ(bgmPlayer.level, kBgmLevelMax);
    RequestBgm("a.wav", kBgmLoop | kBgmRestart);
    // One tick is enough, because a restart does not fade first: it stops the tune and loads the
    // file again, so a.wav appears twice among the loads.
    Ticks(1);
    EXPECT_EQ(bgmPlayer.current, "a.wav");
    EXPECT_EQ(CheckSoundMem(bgmPlayer.handle), 1);
    EXPECT_EQ(run_->TraceOf("StopSoundMem").size(), 1u);
    EXPECT_EQ(Loads(), (std::vector<std::string>{"bgm/a.wav", "bgm/a.wav"}));
}

TEST_F(AudioBgm, OneShotTuneStaysCurrentAfterItEnds) {
    RequestBgm("short.wav", 0);
    Ticks(1);
    EXPECT_EQ(CheckSoundMem(bgmPlayer.handle), 1);
    WaitTimer(200);
    EXPECT_EQ(CheckSoundMem(bgmPlayer.handle), 0);
    // The ended tune still counts as current, so asking for it again is no change and starts
    // nothing.
    RequestBgm("short.wav", 0);
    Ticks(3);
    EXPECT_EQ(bgmPlayer.current, "short.wav");
    EXPECT_EQ(CheckSoundMem(bgmPlayer.handle), 0);
    const auto plays = run_->TraceOf("PlaySoundMem");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["a"][1], "BACK");
}

TEST_F(AudioBgm, TuneThatCannotLoadIsNotRetried) {
    RequestBgm("missing.wav", kBgmLoop);
    // The first tick tries to load and keeps the name as current even though it fails. The other
    // four then find the wanted tune already current and do not try again.
    Ticks(5);
    EXPECT_EQ(bgmPlayer.current, "missing.wav");
    EXPECT_EQ(bgmPlayer.handle, -1);
    EXPECT_EQ(Loads().size(), 1u);
}

TEST_F(AudioBgm, StopFadesOutToSilenceAndAnAskAgainFadesBackIn) {
    RequestBgm("a.wav", kBgmLoop);
    Ticks(1);
    StopBgm();
    Ticks(10);
    EXPECT_EQ(bgmPlayer.level, 54);
    // Asking for the tune that is still fading out turns the fade-out into a fade-in.
    RequestBgm("a.wav", kBgmLoop);
    // The fade turns round at 54, where it stood, so ten ticks bring it back to 64.
    Ticks(10);
    EXPECT_EQ(bgmPlayer.level, kBgmLevelMax);
    StopBgm();
    Ticks(64);
    EXPECT_TRUE(bgmPlayer.current.empty());
    EXPECT_EQ(bgmPlayer.handle, -1);
    // A single deletion, from the final stop, shows that the interrupted fade kept its loaded
    // tune.
    EXPECT_EQ(run_->TraceOf("DeleteSoundMem").size(), 1u);
}

TEST_F(AudioBgm, ShutdownDeletesTheLoadedTune) {
    RequestBgm("a.wav", kBgmLoop);
    Ticks(1);
    const int handle = bgmPlayer.handle;
    ShutdownBgm();
    EXPECT_EQ(bgmPlayer.handle, -1);
    // A deleted handle answers -1, whereas one that has merely finished answers 0. No tick is
    // needed for this.
    EXPECT_EQ(CheckSoundMem(handle), -1);
}

} // namespace

// The sound-effect player: the sweep of finished effects, the two stops, effects that
// cannot load, the effect volume, and the effects an act names decoded before they play.
#include "audio/se.h"

#include <gtest/gtest.h>

#include "../app/headless_run.h"
#include "../platform/temp_root.h"
#include "actscript/act_runner.h"
#include "platform/archive.h"
#include "platform/backend.h"
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"
#include "persistence/records.h"

#include <filesystem>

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

// An act opened in a headless run of its own, which notes the files the story asks for
// that are not there.
class AudioSeNamedByAct : public testing::Test {
  protected:
    void SetUp() override {
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = root_.path();
        options.onMissingFile = [this](const std::string& path) { missing_.push_back(path); };
        std::string error;
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        configRecord.seVolume = 10;
        ClearSe();
        ResetActRunner();
    }
    void TearDown() override {
        CloseActScript();
        ClearSe();
        SetUseArchiveFlag(FALSE);
        platform::FinishRun();
        platform::ReleaseAllSounds();
    }

    // Opens the act script (UTF-8) and gives the loading thread the ticks it takes to find
    // and decode the effects it names.
    void StartAct(const std::string& script) {
        root_.Write("script/act.txt", Utf8ToCp932(script));
        ASSERT_TRUE(OpenActScript("act.txt"));
        platform::MixerWaitForLoads();
        SweepSe();
        platform::MixerWaitForLoads();
    }

    TempRoot root_;
    std::vector<std::string> missing_;
};

std::string Wav(int ms) {
    const std::vector<unsigned char> wav = SilentWav(ms);
    return std::string(wav.begin(), wav.end());
}

TEST_F(AudioSeNamedByAct, TheEffectsItPlaysAreDecodedBeforeTheirFirstPlay) {
    root_.Write("sound/step.wav", Wav(100));
    root_.Write("sound/stopped.wav", Wav(200));
    root_.Write("sound/page.wav", Wav(400));
    StartAct("<SOUND>\r\nact\t= 再生\r\nfile\t= step.wav\r\n</SOUND>\r\n"
             "<SOUND>\r\nfile\t= stopped.wav\r\nact\t= 停止\r\n</SOUND>\r\n"
             "<TALK>\r\n<SET>\r\n<TEXT>\r\nこんにちは\r\n</TEXT>\r\n<SE>\r\n"
             "file\t= page.wav\r\n</SET>\r\n</TALK>\r\n<EOF>\r\n");
    if (!platform::kMixerLoadingThread) {
        // Nothing to decode on: each first play decodes its effect.
        EXPECT_EQ(platform::KeptEffectBytes(), 0u);
        ReadActScript();
        EXPECT_EQ(platform::EffectsDecoded(), 1u);
        return;
    }
    // The two it plays (at 8000 frames a second, two bytes a frame); not the one it stops.
    EXPECT_EQ(platform::KeptEffectBytes(), size_t{(800 + 3200) * 2});
    EXPECT_EQ(platform::EffectsDecoded(), 2u);

    ReadActScript(); // plays the step at once
    PlaySe(".\\sound\\page.wav", false);
    EXPECT_EQ(platform::EffectsDecoded(), 2u);
    ASSERT_EQ(seList.size(), 2u);
    EXPECT_EQ(seList[0].path, ".\\sound\\step.wav");
    EXPECT_TRUE(SePlaying(".\\sound\\step.wav"));
    WaitTimer(100);
    EXPECT_FALSE(SePlaying(".\\sound\\step.wav"));
    EXPECT_TRUE(SePlaying(".\\sound\\page.wav"));
}

TEST_F(AudioSeNamedByAct, ADamagedOrMissingEffectItNamesSaysItsOneLineAndPlaysNothing) {
    root_.Write("sound/bad.wav", Wav(500));
    std::string error;
    ASSERT_TRUE(
        platform::PackArchive(root_.path() + "/sound", root_.path() + "/sound.arc", "key", &error))
        << error;
    std::filesystem::remove_all(root_.path() + "/sound");
    std::string archive = root_.Read("sound.arc");
    archive[archive.size() / 2] ^= 0x40;
    root_.Write("sound.arc", archive);
    SetUseArchiveFlag(TRUE);
    SetArchiveKeyString("key");
    SetArchiveExtension("arc");

    testing::internal::CaptureStderr();
    StartAct("<SOUND>\r\nfile\t= bad.wav\r\n</SOUND>\r\n"
             "<SOUND>\r\nfile\t= missing.wav\r\n</SOUND>\r\n<EOF>\r\n");
    EXPECT_TRUE(missing_.empty()); // said when it is played, not when it is named
    ReadActScript();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "karunera: sound/bad.wav cannot be read: it is damaged\n");
    EXPECT_EQ(missing_, std::vector<std::string>{"sound/missing.wav"});
    ASSERT_EQ(seList.size(), 2u);
    EXPECT_EQ(seList[0].handle, -1);
    EXPECT_EQ(seList[1].handle, -1);
    EXPECT_FALSE(AnySePlaying());
    EXPECT_EQ(platform::KeptEffectBytes(), 0u);
}

} // namespace

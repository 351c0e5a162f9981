// Music loaded aside: while an audio device plays, a large archived tune is read and
// opened on the mixer's loading thread, and plays sample-exact once it is there.
#include "platform/archive.h"
#include "platform/backend.h"
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"
#include "temp_root.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr char kKey[] = "test-key";
constexpr int kRate = 22050;

class PlatformSoundLoading : public testing::Test {
  protected:
    void SetUp() override {
        // A tune longer than a sound held whole (about 1.9 MB), no sample of it 0, the same
        // negated, and a file as large that is no sound, packed as the game ships music.
        samples_.resize(platform::kMaxHeldSamples + 3000);
        for (size_t i = 0; i < samples_.size(); ++i) {
            samples_[i] = static_cast<int16_t>((i * 37) % 20000 + 1000);
        }
        root_.Write("music/long.wav", WavFile(samples_, kRate));
        std::vector<int16_t> negated(samples_.size());
        for (size_t i = 0; i < samples_.size(); ++i) {
            negated[i] = static_cast<int16_t>(-samples_[i]);
        }
        root_.Write("music/negated.wav", WavFile(negated, kRate));
        root_.Write("music/noise.wav", std::string(samples_.size() * 2, 'x'));
        std::string error;
        ASSERT_TRUE(
            platform::PackArchive(root_.path() + "/music", root_.path() + "/bgm.arc", kKey, &error))
            << error;
        std::filesystem::remove_all(root_.path() + "/music");
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = root_.path();
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        SetUseArchiveFlag(TRUE);
        SetArchiveKeyString(kKey);
    }
    // Ends the run as the platform's end does: the sounds go, and a load under way is
    // waited for, so that none outlives the test.
    void TearDown() override {
        platform::DetachAudioDevice();
        platform::ReleaseAllSounds();
        platform::FinishRun();
    }

    // The left channel of the next frames the device asks for.
    static std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
        platform::MixAudio(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) {
            left.push_back(out[i * 2]);
        }
        return left;
    }

    // Mixes until the handle is heard or a few seconds have passed, and returns the first
    // frames heard: the load may end between any two of the device's requests.
    static std::vector<float> MixUntilHeard(int frames) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < give_up) {
            std::vector<float> heard = Mix(frames);
            if (heard[0] != 0.0f) {
                return heard;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return {};
    }

    void ExpectHeard(const std::vector<float>& heard, int64_t from) const {
        const auto length = static_cast<int64_t>(samples_.size());
        ASSERT_FALSE(heard.empty()) << "never heard";
        for (size_t k = 0; k < heard.size(); ++k) {
            ASSERT_FLOAT_EQ(heard[k], samples_[(from + k) % length] / 32768.0f) << from + k;
        }
    }

    TempRoot root_;
    std::vector<int16_t> samples_;
};

TEST_F(PlatformSoundLoading, ALoopedTunePlaysFromItsFirstFrameAndLoopsWithoutASeam) {
    platform::AttachAudioDevice(kRate);
    const int handle = LoadSoundMem("bgm\\long.wav");
    ASSERT_NE(handle, -1);
    ChangeVolumeSoundMem(255, handle);
    PlaySoundMem(handle, kPlayLoop);
    EXPECT_EQ(CheckSoundMem(handle), 1); // played, whether loaded yet or not
    ExpectHeard(MixUntilHeard(300), 0);
    const auto length = static_cast<int64_t>(samples_.size());
    Mix(static_cast<int>(length - 300 - 500));
    ExpectHeard(Mix(1000), length - 500); // round the loop's end
    EXPECT_EQ(CheckSoundMem(handle), 1);
}

// The tune is read from the archive as it plays, never held whole; the archive it was
// loaded from plays on, its file replaced by one whose tune differs and then deleted.
TEST_F(PlatformSoundLoading, ATunePlaysOnFromItsArchiveWhateverBecomesOfTheFile) {
    platform::AttachAudioDevice(kRate);
    const int handle = LoadSoundMem("bgm\\long.wav");
    PlaySoundMem(handle, kPlayLoop);
    ExpectHeard(MixUntilHeard(300), 0);
    std::vector<int16_t> other(samples_.size(), 5);
    root_.Write("music/long.wav", WavFile(other, kRate));
    std::string error;
    ASSERT_TRUE(
        platform::PackArchive(root_.path() + "/music", root_.path() + "/other.arc", kKey, &error))
        << error;
#ifndef _WIN32 // Windows lets an open file be deleted but not replaced
    std::filesystem::rename(root_.path() + "/other.arc", root_.path() + "/bgm.arc");
#endif
    ExpectHeard(Mix(100000), 300);
    std::filesystem::remove(root_.path() + "/bgm.arc");
    const auto length = static_cast<int64_t>(samples_.size());
    Mix(static_cast<int>(length - 100300 - 500));
    ExpectHeard(Mix(2000), length - 500); // round the loop's end, from the archive's start
}

// A tune whose file is written over in place while it plays, a loose file or the archive
// it is packed in, plays on what it had read and then ends: never the bytes now there.
TEST_F(PlatformSoundLoading, ATuneWrittenOverInPlaceEndsInsteadOfPlayingTheNewBytes) {
    std::vector<int16_t> other(samples_.size(), 5);
    root_.Write("loose/long.wav", WavFile(samples_, kRate));
    root_.Write("music/long.wav", WavFile(other, kRate));
    std::string error;
    ASSERT_TRUE(
        platform::PackArchive(root_.path() + "/music", root_.path() + "/other.arc", kKey, &error))
        << error;
    const struct {
        const char* path;
        const char* file;
        std::string overwrite;
    } cases[] = {
        {"loose\\long.wav", "loose/long.wav", WavFile(other, kRate)},
        {"bgm\\long.wav", "bgm.arc", root_.Read("other.arc")},
    };
    platform::AttachAudioDevice(kRate);
    const auto length = static_cast<int64_t>(samples_.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int handle = LoadSoundMem(c.path);
        PlaySoundMem(handle, kPlayLoop);
        ExpectHeard(MixUntilHeard(300), 0);
        const std::filesystem::path file = platform::FsPath(root_.path() + "/" + c.file);
        const auto modified = std::filesystem::last_write_time(file);
        root_.Write(c.file, c.overwrite);
        // Set apart from the first writing, which a coarse clock may give the same time.
        std::filesystem::last_write_time(file, modified + std::chrono::seconds(2));
        const std::vector<float> heard = Mix(static_cast<int>(length));
        size_t k = 0;
        for (; k < heard.size() && heard[k] != 0.0f; ++k) {
            ASSERT_FLOAT_EQ(heard[k], samples_[(300 + k) % length] / 32768.0f) << k;
        }
        for (; k < heard.size(); ++k) {
            ASSERT_EQ(heard[k], 0.0f) << k;
        }
        EXPECT_EQ(CheckSoundMem(handle), 0);
    }
}

TEST_F(PlatformSoundLoading, WithoutADeviceATuneLoadsAtOnceAndLastsItsLength) {
    const int handle = LoadSoundMem("bgm\\long.wav");
    ASSERT_NE(handle, -1);
    PlaySoundMem(handle, kPlayBack);
    const int lengthMs = static_cast<int>(static_cast<int64_t>(samples_.size()) * 1000 / kRate);
    WaitTimer(lengthMs - 1);
    EXPECT_EQ(CheckSoundMem(handle), 1);
    WaitTimer(2);
    EXPECT_EQ(CheckSoundMem(handle), 0);
    // A large entry that is no sound, or a missing one, gives no handle.
    EXPECT_EQ(LoadSoundMem("bgm\\noise.wav"), -1);
    EXPECT_EQ(LoadSoundMem("bgm\\missing.wav"), -1);
}

TEST_F(PlatformSoundLoading, AnEntryThatProvesNoSoundNeverPlays) {
    platform::AttachAudioDevice(kRate);
    EXPECT_EQ(LoadSoundMem("bgm\\missing.wav"), -1);
    const int noise = LoadSoundMem("bgm\\noise.wav");
    ASSERT_NE(noise, -1);
    PlaySoundMem(noise, kPlayLoop);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (CheckSoundMem(noise) == 1 && std::chrono::steady_clock::now() < give_up) {
        for (const float sample : Mix(100)) {
            ASSERT_EQ(sample, 0.0f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(CheckSoundMem(noise), 0);
    PlaySoundMem(noise, kPlayLoop);
    EXPECT_EQ(CheckSoundMem(noise), 0);
}

TEST_F(PlatformSoundLoading, LoadsEndInTurnWithWhatWasAskedOfTheirVoicesMeanwhile) {
    platform::AttachAudioDevice(kRate);
    const int deleted = LoadSoundMem("bgm\\long.wav");
    PlaySoundMem(deleted, kPlayLoop);
    DeleteSoundMem(deleted);
    const int silenced = LoadSoundMem("bgm\\negated.wav");
    const int heard = LoadSoundMem("bgm\\long.wav");
    ASSERT_NE(silenced, -1);
    ASSERT_NE(heard, -1);
    PlaySoundMem(silenced, kPlayLoop);
    ChangeVolumeSoundMem(0, silenced);
    PlaySoundMem(heard, kPlayBack);
    // Loads end in the order they were asked for: the silenced tune is there before the
    // other, and only the other is heard.
    ExpectHeard(MixUntilHeard(300), 0);
    EXPECT_EQ(CheckSoundMem(deleted), -1);
    EXPECT_EQ(CheckSoundMem(silenced), 1);
    // A load still under way when the run ends.
    LoadSoundMem("bgm\\long.wav");
}

} // namespace

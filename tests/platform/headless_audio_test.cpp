// A headless run with an audio device, which benchmarks ask for with KARUNERA_HEADLESS_AUDIO:
// the device plays in real time while the virtual clock stands still, a device asked for
// and not opened stops the start, and without the setting no device is opened.
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"
#include "temp_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// Runs the platform headless under different audio settings and checks whether the mixer holds a
// device and which clock a playing sound follows. The fixture copies a tone into a temporary
// program folder. Start puts the settings into the environment before it configures and
// initialises the platform, and hands back the result of PlatformInit. The environment belongs to
// the whole process, so TearDown unsets both variables to keep one test's settings from the next.
class HeadlessAudio : public testing::Test {
  protected:
    void SetUp() override {
        std::ifstream tone(std::string(KARUNERA_FIXTURES) + "/platform/sound/tone.wav",
                           std::ios::binary);
        root_.Write("sound/tone.wav", std::string(std::istreambuf_iterator<char>(tone), {}));
    }
    void TearDown() override {
        PlatformEnd();
        platform::FinishRun();
        unsetenv("KARUNERA_HEADLESS_AUDIO");
        unsetenv("SDL_AUDIODRIVER");
    }

    // Configures a headless run with these settings (null: unset) and starts it.
    int Start(const char* headlessAudio, const char* driver) {
        // Null leaves the variable as it is and does not remove an earlier value, so within one
        // test the null cases have to come before those that set it.
        if (headlessAudio != nullptr) {
            setenv("KARUNERA_HEADLESS_AUDIO", headlessAudio, 1);
        }
        if (driver != nullptr) {
            setenv("SDL_AUDIODRIVER", driver, 1);
        }
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = root_.path();
        std::string error;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns an int.
        EXPECT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        return PlatformInit();
    }

    TempRoot root_;
};

TEST_F(HeadlessAudio, WithoutTheSettingNoDeviceOpensAndSoundsKeepTheVirtualClock) {
    struct Case {
        const char* headlessAudio;
        const char* driver;
    };
    // The second case names a driver without the setting: a driver alone must not open a device.
    for (const Case c : {Case{nullptr, nullptr}, Case{nullptr, "dummy"}, Case{"", "dummy"}}) {
        ASSERT_EQ(Start(c.headlessAudio, c.driver), 0);
        EXPECT_FALSE(platform::MixerHasDevice()) << (c.driver ? c.driver : "no driver named");
        const int tone = LoadSoundMem("sound\\tone.wav");
        PlaySoundMem(tone, kPlayBack);
        std::this_thread::sleep_for(std::chrono::milliseconds(400)); // longer than the tone
        EXPECT_EQ(CheckSoundMem(tone), 1);                           // no virtual time passed
        PlatformEnd();
    }
}

TEST_F(HeadlessAudio, TheDevicePlaysInRealTimeWhileTheVirtualClockStandsStill) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "a build without threads has no thread for SDL's dummy device to play on";
#endif
    ASSERT_EQ(Start("1", "dummy"), 0);
    ASSERT_TRUE(platform::MixerHasDevice());
    const int now = GetNowCount();
    const int tone = LoadSoundMem("sound\\tone.wav"); // 250 ms
    ASSERT_NE(tone, -1);
    PlaySoundMem(tone, kPlayBack);
    const auto start = std::chrono::steady_clock::now();
    // The ten seconds keep a tone that never ends from hanging the test; the check after the loop
    // then fails because the sound still reads 1.
    while (CheckSoundMem(tone) == 1 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(CheckSoundMem(tone), 0);
    // The bound is 50 ms under the tone's 250 ms, to leave some slack in the timing.
    EXPECT_GE(took, std::chrono::milliseconds(200)); // played, not dropped
    EXPECT_EQ(GetNowCount(), now);
    PlatformEnd();
    EXPECT_FALSE(platform::MixerHasDevice());
}

TEST_F(HeadlessAudio, ADeviceAskedForThatDoesNotOpenStopsTheStartWithOneLine) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Start("1", "no-such-driver"), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the start, so this tests for a prefix; what follows
    // the colon is left open.
    EXPECT_EQ(
        said.rfind("cannot start: no audio device, which KARUNERA_HEADLESS_AUDIO asks for: ", 0),
        0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(platform::MixerHasDevice());
}

} // namespace

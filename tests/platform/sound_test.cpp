// Sounds on the headless platform: formats told apart by content, lengths on the virtual
// clock, looping and resuming, damaged files, the trace, and the mixer's volumes.
#include "platform/archive.h"
#include "platform/backend.h"
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"
#include "temp_root.h"
#include "wav_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(KARUNERA_FIXTURES) + "/platform/sound/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixtures are 0.25 s of a 440 Hz tone, mono, 22050 frames a second (5512 frames).
constexpr int kToneMs = 250;
constexpr int kToneRate = 22050;

class PlatformSound : public ::testing::Test {
  protected:
    void SetUp() override {
        root_.Write("sound/tone.wav", Fixture("tone.wav"));
        root_.Write("sound/tone.ogg", Fixture("tone.ogg"));
        root_.Write("sound/tone.mp3", Fixture("tone.mp3"));
        Configure("");
    }
    // The sounds go before the test's folder does: a file still open (a long sound reads
    // from its file as it plays) keeps its folder from being removed on Windows.
    void TearDown() override {
        platform::ReleaseAllSounds();
        platform::FinishRun();
    }

    void Configure(const std::string& traceFile) {
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = root_.path();
        options.traceFile = traceFile;
        std::string error;
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    }

    // Virtual milliseconds until the sound stops playing, waited out 1 ms at a time.
    static int MsUntilSilent(int handle) {
        int ms = 0;
        while (CheckSoundMem(handle) == 1 && ms < 100000) {
            WaitTimer(1);
            ++ms;
        }
        return ms;
    }

    TempRoot root_;
};

TEST_F(PlatformSound, PlaysForItsDecodedLengthWhateverTheFormatAndName) {
    root_.Write("sound/really_ogg.wav", Fixture("tone.ogg"));
    root_.Write("sound/really_wav.mp3", Fixture("tone.wav"));
    root_.Write("sound/no_extension", Fixture("tone.mp3"));
    struct Case {
        const char* path;
        int minMs;
        int maxMs; // an MP3 encoder pads the sound out to whole blocks
    };
    const Case cases[] = {
        {".\\sound\\tone.wav", kToneMs, kToneMs},
        {"sound\\tone.ogg", kToneMs, kToneMs},
        {"sound/really_ogg.wav", kToneMs, kToneMs},
        {"sound/really_wav.mp3", kToneMs, kToneMs},
        {".\\sound\\tone.mp3", kToneMs, kToneMs + 80},
        {"sound/no_extension", kToneMs, kToneMs + 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int handle = LoadSoundMem(c.path);
        ASSERT_NE(handle, -1);
        EXPECT_EQ(CheckSoundMem(handle), 0);
        EXPECT_EQ(PlaySoundMem(handle, kPlayBack), 0);
        const int ms = MsUntilSilent(handle);
        EXPECT_GE(ms, c.minMs);
        EXPECT_LE(ms, c.maxMs);
        EXPECT_EQ(DeleteSoundMem(handle), 0);
    }
}

TEST_F(PlatformSound, LoopsUntilStoppedAndResumesWhereItStopped) {
    const int handle = LoadSoundMem("sound\\tone.wav");
    PlaySoundMem(handle, kPlayLoop);
    WaitTimer(10 * kToneMs + 7);
    EXPECT_EQ(CheckSoundMem(handle), 1);
    StopSoundMem(handle);
    EXPECT_EQ(CheckSoundMem(handle), 0);

    // Stopped 100 ms in; resumed, 150 ms are left.
    PlaySoundMem(handle, kPlayBack);
    WaitTimer(100);
    StopSoundMem(handle);
    WaitTimer(500);
    EXPECT_EQ(CheckSoundMem(handle), 0);
    PlaySoundMem(handle, kPlayBack, FALSE);
    EXPECT_EQ(MsUntilSilent(handle), 150);

    // A sound that has ended starts again from the top even when not asked to.
    PlaySoundMem(handle, kPlayBack, FALSE);
    EXPECT_EQ(MsUntilSilent(handle), kToneMs);

    // From the top while it plays: the whole length again.
    PlaySoundMem(handle, kPlayBack);
    WaitTimer(200);
    PlaySoundMem(handle, kPlayBack, TRUE);
    EXPECT_EQ(MsUntilSilent(handle), kToneMs);

    // A looped sound resumed where it stopped, then played once, ends at the loop's end.
    PlaySoundMem(handle, kPlayLoop);
    WaitTimer(kToneMs + 50);
    StopSoundMem(handle);
    PlaySoundMem(handle, kPlayBack, FALSE);
    EXPECT_EQ(MsUntilSilent(handle), kToneMs - 50);
}

TEST_F(PlatformSound, NormalPlayReturnsOnceTheSoundHasEnded) {
    const int handle = LoadSoundMem("sound\\tone.ogg");
    const int before = GetNowCount();
    PlaySoundMem(handle, kPlayNormal);
    EXPECT_EQ(GetNowCount() - before, kToneMs);
    EXPECT_EQ(CheckSoundMem(handle), 0);
}

TEST_F(PlatformSound, DamagedOrMissingFilesGiveNoSound) {
    const std::string wav = Fixture("tone.wav");
    const std::string ogg = Fixture("tone.ogg");
    const std::string mp3 = Fixture("tone.mp3");
    std::string noData = wav.substr(0, 36); // the header without its sample data
    noData.replace(4, 4, std::string("\x1c\x00\x00\x00", 4));
    const std::pair<const char*, std::string> files[] = {
        {"cut.wav", wav.substr(0, 3000)},
        {"cut_header.wav", wav.substr(0, 30)},
        {"no_data.wav", noData},
        {"cut.ogg", ogg.substr(0, 1500)},
        {"cut_header.mp3", mp3.substr(0, 3)},
        {"empty.wav", ""},
        {"text.ogg", "OggS is not enough to make a sound"},
        {"noise.mp3", std::string(4000, '\x5a')},
    };
    for (const auto& [name, bytes] : files) {
        root_.Write(std::string("sound/") + name, bytes);
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadSoundMem((std::string("sound\\") + name).c_str()), -1);
    }
    EXPECT_EQ(LoadSoundMem("sound\\missing.wav"), -1);
    EXPECT_EQ(LoadSoundMem("..\\sound\\tone.wav"), -1);
    EXPECT_EQ(LoadSoundMem(nullptr), -1);
}

// A WAV of the frames, every sample at one value.
std::string Wav(int rate, int channels, int frames) {
    return WavFile(std::vector<int16_t>(static_cast<size_t>(frames) * channels, 0x1010), rate,
                   channels);
}

TEST_F(PlatformSound, AnEffectIsKeptDecodedOnlyWhileItsFileIsUnchanged) {
    const int first = LoadSoundMem("sound\\tone.wav");
    const size_t kept = platform::KeptEffectBytes();
    // Its samples: as many bytes as the 16-bit WAV's data, after its 44-byte header.
    EXPECT_EQ(kept, Fixture("tone.wav").size() - 44);
    DeleteSoundMem(first);
    // Kept past its handle, and found again rather than kept twice.
    const int again = LoadSoundMem("sound\\tone.wav");
    EXPECT_EQ(platform::KeptEffectBytes(), kept);
    PlaySoundMem(again, kPlayBack);
    EXPECT_EQ(MsUntilSilent(again), kToneMs);

    // The file replaced: what it holds now plays, or nothing when it is no longer a sound.
    root_.Write("sound/tone.wav", Wav(kToneRate, 1, kToneRate / 10));
    const int shorter = LoadSoundMem("sound\\tone.wav");
    PlaySoundMem(shorter, kPlayBack);
    EXPECT_EQ(MsUntilSilent(shorter), 100);
    EXPECT_LT(platform::KeptEffectBytes(), kept);
    root_.Write("sound/tone.wav", Fixture("tone.wav").substr(0, 3000));
    EXPECT_EQ(LoadSoundMem("sound\\tone.wav"), -1);
    std::filesystem::remove(root_.path() + "/sound/tone.wav");
    EXPECT_EQ(LoadSoundMem("sound\\tone.wav"), -1);
}

TEST_F(PlatformSound, KeptEffectsStayWithinTheirBudget) {
    // Eight seconds of 48 kHz stereo: about 1.5 MB of samples kept each.
    const std::string effect = Wav(48000, 2, 8 * 48000);
    const size_t each = 8 * 48000 * 2 * sizeof(int16_t);
    for (int i = 0; i < 12; ++i) {
        const std::string name = "sound/effect" + std::to_string(i) + ".wav";
        root_.Write(name, effect);
        DeleteSoundMem(LoadSoundMem(name.c_str()));
        EXPECT_LE(platform::KeptEffectBytes(), platform::kKeptEffectBytes);
    }
    EXPECT_GT(platform::KeptEffectBytes(), platform::kKeptEffectBytes - each);
}

// Holds the mixer's loading thread, with an effect found ahead queued behind it, until
// Release: a play then comes before the decoding ahead is done.
class HeldLoader {
  public:
    explicit HeldLoader(const char* path) {
        FindSoundsAhead([path] { return std::vector<std::string>{path}; });
        platform::MixerWaitForLoads();
        FindSoundsAhead([opened = opened_.get_future().share()] {
            opened.wait();
            return std::vector<std::string>{};
        });
        DecodeSoundsFoundAhead();
    }
    ~HeldLoader() { Release(); }
    HeldLoader(const HeldLoader&) = delete;
    HeldLoader& operator=(const HeldLoader&) = delete;
    void Release() {
        if (!released_) {
            released_ = true;
            opened_.set_value();
            platform::MixerWaitForLoads();
        }
    }

  private:
    std::promise<void> opened_;
    bool released_ = false;
};

TEST_F(PlatformSound, AnEffectFoundAheadIsDecodedBeforeItsPlayAndOnlyOnce) {
    if (!platform::kMixerLoadingThread) {
        GTEST_SKIP() << "no loading thread: nothing is decoded ahead";
    }
    FindSoundsAhead([] { return std::vector<std::string>{"sound\\tone.wav", "sound\\none.wav"}; });
    platform::MixerWaitForLoads();
    EXPECT_EQ(platform::KeptEffectBytes(), 0u); // found, not yet located
    DecodeSoundsFoundAhead();
    platform::MixerWaitForLoads();
    EXPECT_EQ(platform::KeptEffectBytes(), Fixture("tone.wav").size() - 44);
    EXPECT_EQ(platform::EffectsDecoded(), 1u);
    const int handle = LoadSoundMem("sound\\tone.wav");
    PlaySoundMem(handle, kPlayBack);
    EXPECT_EQ(MsUntilSilent(handle), kToneMs);
    EXPECT_EQ(platform::EffectsDecoded(), 1u);
}

TEST_F(PlatformSound, WithoutADeviceAPlayBeforeTheDecodingAheadDecodesItThenAndOnce) {
    HeldLoader loader("sound\\tone.wav");
    // Its voice knows its length at once: the play decodes it.
    const int handle = LoadSoundMem("sound\\tone.wav");
    ASSERT_NE(handle, -1);
    EXPECT_EQ(platform::EffectsDecoded(), 1u);
    PlaySoundMem(handle, kPlayBack);
    loader.Release();
    EXPECT_EQ(platform::EffectsDecoded(), 1u); // the decoding ahead found it kept
    EXPECT_EQ(MsUntilSilent(handle), kToneMs);
}

TEST_F(PlatformSound, OperationsOnNoSoundOrADeletedOneDoNothing) {
    const int handle = LoadSoundMem("sound\\tone.wav");
    PlaySoundMem(handle, kPlayLoop);
    ASSERT_EQ(DeleteSoundMem(handle), 0);
    for (const int none : {-1, handle, 12345}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(CheckSoundMem(none), -1);
        EXPECT_EQ(PlaySoundMem(none, kPlayNormal), -1);
        EXPECT_EQ(StopSoundMem(none), -1);
        EXPECT_EQ(ChangeVolumeSoundMem(128, none), -1);
        EXPECT_EQ(DeleteSoundMem(none), -1);
    }
    // Handles are not reused, so a stale handle never reaches a newer sound.
    EXPECT_NE(LoadSoundMem("sound\\tone.wav"), handle);
}

TEST_F(PlatformSound, TraceShowsTheSoundOperationsButNotThePolling) {
    const std::string traceFile = root_.path() + "/trace.jsonl";
    Configure(traceFile);
    const int handle = LoadSoundMem(".\\sound\\tone.wav");
    LoadSoundMem("sound\\missing.ogg");
    ChangeVolumeSoundMem(200, handle);
    PlaySoundMem(handle, kPlayLoop, FALSE);
    CheckSoundMem(handle);
    StopSoundMem(handle);
    PlaySoundMem(handle, kPlayBack);
    PlaySoundMem(handle, kPlayNormal);
    DeleteSoundMem(handle);
    platform::FinishRun();
    EXPECT_EQ(root_.Read("trace.jsonl"),
              "{\"f\":0,\"op\":\"LoadSoundMem\",\"a\":[\"sound/tone.wav\"],\"r\":1}\n"
              "{\"f\":0,\"op\":\"LoadSoundMem\",\"a\":[\"sound/missing.ogg\"],\"r\":-1}\n"
              "{\"f\":0,\"op\":\"ChangeVolumeSoundMem\",\"a\":[200,1]}\n"
              "{\"f\":0,\"op\":\"PlaySoundMem\",\"a\":[1,\"LOOP\",0]}\n"
              "{\"f\":0,\"op\":\"StopSoundMem\",\"a\":[1]}\n"
              "{\"f\":0,\"op\":\"PlaySoundMem\",\"a\":[1,\"BACK\",1]}\n"
              "{\"f\":0,\"op\":\"PlaySoundMem\",\"a\":[1,\"NORMAL\",1]}\n"
              "{\"f\":0,\"op\":\"DeleteSoundMem\",\"a\":[1]}\n");
}

// The mixer, driven as an audio device at the tone's own rate would drive it.
class PlatformSoundMixer : public PlatformSound {
  protected:
    void SetUp() override {
        PlatformSound::SetUp();
        platform::AttachAudioDevice(kToneRate);
        // The tone's samples: 16-bit mono after the 44-byte header.
        const std::string wav = Fixture("tone.wav");
        for (size_t at = 44; at + 1 < wav.size(); at += 2) {
            const auto low = static_cast<unsigned char>(wav[at]);
            const auto high = static_cast<unsigned char>(wav[at + 1]);
            tone_.push_back(static_cast<int16_t>(low | (high << 8)) / 32768.0f);
        }
    }
    void TearDown() override {
        platform::DetachAudioDevice();
        PlatformSound::TearDown();
    }

    // The left channel of the next frames the device asks for.
    static std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
        platform::MixAudio(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(out[i * 2], out[i * 2 + 1]); // a mono sound plays on both sides
            left.push_back(out[i * 2]);
        }
        return left;
    }

    std::vector<float> tone_;
};

TEST_F(PlatformSoundMixer, EachSoundPlaysAtItsOwnVolume) {
    const int loud = LoadSoundMem("sound\\tone.wav");
    const int quiet = LoadSoundMem("sound\\tone.wav");
    ChangeVolumeSoundMem(0, quiet);
    PlaySoundMem(loud, kPlayBack);
    PlaySoundMem(quiet, kPlayBack);
    const std::vector<float> mixed = Mix(200);
    for (int i = 0; i < 200; ++i) {
        ASSERT_FLOAT_EQ(mixed[i], tone_[i]) << i;
    }
    // Both at full volume: the sum.
    ChangeVolumeSoundMem(255, quiet);
    const std::vector<float> both = Mix(100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_NEAR(both[i], 2 * tone_[200 + i], 1e-6) << i;
    }
}

TEST_F(PlatformSoundMixer, VolumeFollowsAPerceptualCurveFromSilenceToFull) {
    const int handle = LoadSoundMem("sound\\tone.wav");
    float previous = -1.0f;
    for (const int volume : {0, 1, 64, 128, 192, 254, 255}) {
        SCOPED_TRACE(volume);
        ChangeVolumeSoundMem(volume, handle);
        PlaySoundMem(handle, kPlayBack);
        const std::vector<float> mixed = Mix(50);
        const float gain = mixed[10] / tone_[10];
        if (volume == 0) {
            for (const float sample : mixed) {
                ASSERT_EQ(sample, 0.0f);
            }
        }
        EXPECT_GT(gain, previous);
        previous = gain;
    }
    EXPECT_FLOAT_EQ(previous, 1.0f);
    // Half the setting is far below half the amplitude, as the ear hears it.
    ChangeVolumeSoundMem(128, handle);
    PlaySoundMem(handle, kPlayBack);
    EXPECT_LT(Mix(50)[10] / tone_[10], 0.1f);
}

TEST_F(PlatformSoundMixer, TheDeviceEndsASoundAndLoopsALoopedOne) {
    const int once = LoadSoundMem("sound\\tone.wav");
    const int looped = LoadSoundMem("sound\\tone.wav");
    PlaySoundMem(once, kPlayBack);
    PlaySoundMem(looped, kPlayLoop);
    ChangeVolumeSoundMem(0, once); // a silent sound still ends on time
    Mix(5000);
    EXPECT_EQ(CheckSoundMem(once), 1);
    const std::vector<float> wrap = Mix(1000); // frames 5000..5999: the loop wraps at 5512
    EXPECT_EQ(CheckSoundMem(once), 0);
    EXPECT_EQ(CheckSoundMem(looped), 1);
    EXPECT_FLOAT_EQ(wrap[511], tone_[5511]);
    EXPECT_FLOAT_EQ(wrap[512], tone_[0]);
    EXPECT_FLOAT_EQ(wrap[999], tone_[487]);
}

TEST_F(PlatformSoundMixer, APlayBeforeTheDecodingAheadStartsWhenItIsReadyDecodedOnce) {
    if (!platform::kMixerLoadingThread) {
        GTEST_SKIP() << "no loading thread: nothing is decoded ahead";
    }
    HeldLoader loader("sound\\tone.wav");
    const int handle = LoadSoundMem("sound\\tone.wav");
    ASSERT_NE(handle, -1);
    PlaySoundMem(handle, kPlayBack);
    EXPECT_EQ(platform::EffectsDecoded(), 0u); // nothing decoded on the game's thread
    EXPECT_EQ(CheckSoundMem(handle), 1);
    const std::vector<float> waiting = Mix(100);
    EXPECT_EQ(waiting, std::vector<float>(100, 0.0f));
    loader.Release();
    EXPECT_EQ(platform::EffectsDecoded(), 1u);
    std::vector<float> played = Mix(static_cast<int>(tone_.size()) + 10);
    played.resize(tone_.size());
    EXPECT_EQ(played, tone_); // from its first frame
    EXPECT_EQ(CheckSoundMem(handle), 0);
}

// A mono WAV longer than a sound held whole, so that it is streamed.
std::vector<int16_t> LongSamples() {
    std::vector<int16_t> samples(platform::kMaxHeldSamples + 3000);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    }
    return samples;
}

TEST_F(PlatformSoundMixer, LongSoundsStreamSampleExactThroughAResumeAndTheirLoop) {
    const std::vector<int16_t> samples = LongSamples();
    const int64_t length = static_cast<int64_t>(samples.size());
    root_.Write("bgm/long.wav", WavFile(samples, kToneRate));
    const int handle = LoadSoundMem("bgm\\long.wav");
    ASSERT_NE(handle, -1);
    // Read from the file as it plays, which is deleted meanwhile: the tune plays on.
    std::filesystem::remove(root_.path() + "/bgm/long.wav");
    auto expectHeard = [&](const std::vector<float>& heard, int64_t from) {
        for (size_t k = 0; k < heard.size(); ++k) {
            ASSERT_FLOAT_EQ(heard[k], samples[(from + k) % length] / 32768.0f) << from + k;
        }
    };
    PlaySoundMem(handle, kPlayLoop);
    expectHeard(Mix(300), 0);

    // Carried near its end on the clock while no device plays it, stopped, then resumed
    // from there: the stream goes on from that frame and round the loop without a seam.
    platform::DetachAudioDevice();
    const int waitMs = static_cast<int>((length - 1300) * 1000 / kToneRate);
    WaitTimer(waitMs);
    StopSoundMem(handle);
    const int64_t resumed = 300 + int64_t{waitMs} * kToneRate / 1000;
    platform::AttachAudioDevice(kToneRate);
    PlaySoundMem(handle, kPlayLoop, FALSE);
    expectHeard(Mix(4000), resumed);
    EXPECT_EQ(CheckSoundMem(handle), 1);

    // Played once and carried near its end again, it ends at its last frame.
    platform::DetachAudioDevice();
    const int64_t from = (resumed + 4000) % length;
    PlaySoundMem(handle, kPlayBack, FALSE);
    const int toNearEnd = static_cast<int>((length - from - 500) * 1000 / kToneRate);
    WaitTimer(toNearEnd);
    platform::AttachAudioDevice(kToneRate);
    const int64_t last = from + int64_t{toNearEnd} * kToneRate / 1000;
    const std::vector<float> end = Mix(1000);
    EXPECT_EQ(CheckSoundMem(handle), 0);
    expectHeard({end.begin(), end.begin() + (length - last)}, last);
    EXPECT_EQ(end[static_cast<size_t>(length - last)], 0.0f);
}

// A stereo Ogg Vorbis tune longer than a sound held whole (65 s at 8 kHz).
std::string LongOgg(const std::string& folder) {
    constexpr int kRate = 8000;
    const std::string path = folder + "/made.ogg";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<int16_t> samples(size_t{kRate} * 65 * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i / 2) * 0.05));
    }
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The long tune with 2000 bytes of its middle overwritten: its header still announces the
// whole length, but decoding skips the damaged pages and ends well before that.
std::string DamagedLongOgg(const std::string& folder) {
    std::string ogg = LongOgg(folder);
    for (size_t i = ogg.size() / 2; i < ogg.size() / 2 + 2000; ++i) {
        ogg[i] = static_cast<char>(i * 7);
    }
    return ogg;
}

// Each frame of a sound read straight through from its bytes, both channels.
std::vector<int16_t> DecodedFrames(const std::string& bytes) {
    std::unique_ptr<platform::SoundStream> stream = platform::SoundStream::Open(platform::HeldBytes(
        std::make_shared<const std::vector<unsigned char>>(bytes.begin(), bytes.end())));
    std::vector<int16_t> decoded;
    for (int16_t piece[8192];
         const int64_t got = stream->Read(static_cast<int64_t>(decoded.size() / 2), piece, 4096);) {
        decoded.insert(decoded.end(), piece, piece + got * 2);
    }
    return decoded;
}

TEST_F(PlatformSoundMixer, ATuneThatFailsPartWayPlaysWhatDecodedThenEnds) {
    constexpr int kRate = 8000;
    const std::string ogg = DamagedLongOgg(root_.path());
    // What the file decodes to, read straight through.
    std::unique_ptr<platform::SoundStream> reference =
        platform::SoundStream::Open(platform::HeldBytes(
            std::make_shared<const std::vector<unsigned char>>(ogg.begin(), ogg.end())));
    ASSERT_NE(reference, nullptr);
    ASSERT_FALSE(platform::HeldWhole(*reference)); // it is streamed
    std::vector<int16_t> decoded;
    for (int16_t piece[8192]; const int64_t got = reference->Read(
                                  static_cast<int64_t>(decoded.size() / 2), piece, 4096);) {
        decoded.insert(decoded.end(), piece, piece + got * 2);
    }
    const auto decodedFrames = static_cast<int64_t>(decoded.size() / 2);
    ASSERT_GT(decodedFrames, kRate * 10);
    ASSERT_LT(decodedFrames, reference->Frames()); // it ends before what it announces

    platform::DetachAudioDevice();
    platform::AttachAudioDevice(kRate);
    root_.Write("bgm/damaged.ogg", ogg);
    const int tune = LoadSoundMem("bgm\\damaged.ogg");
    ASSERT_NE(tune, -1);
    // Deleted while it plays: the tune plays on from what was loaded.
    std::filesystem::remove(std::filesystem::path(root_.path()) / "bgm/damaged.ogg");
    PlaySoundMem(tune, kPlayBack);
    std::vector<float> out(static_cast<size_t>(kRate) * 2);
    int64_t heard = 0;
    while (CheckSoundMem(tune) == 1 && heard < reference->Frames() + kRate) {
        std::fill(out.begin(), out.end(), 0.0f);
        platform::MixAudio(out.data(), kRate);
        for (int i = 0; i < kRate; ++i, ++heard) {
            for (int channel = 0; channel < 2; ++channel) {
                const float expected =
                    heard < decodedFrames ? decoded[heard * 2 + channel] / 32768.0f : 0.0f;
                ASSERT_FLOAT_EQ(out[i * 2 + channel], expected) << "frame " << heard;
            }
        }
    }
    // It ended as a finished sound within the second after its last decoded frame.
    EXPECT_EQ(CheckSoundMem(tune), 0);
    EXPECT_LT(heard, decodedFrames + kRate);

    // Looped, it goes round from its last decoded frame to its first.
    PlaySoundMem(tune, kPlayLoop, TRUE);
    std::vector<float> round(static_cast<size_t>(decodedFrames + 2) * 2, 0.0f);
    platform::MixAudio(round.data(), static_cast<int>(decodedFrames + 2));
    EXPECT_FLOAT_EQ(round[(decodedFrames - 1) * 2], decoded[(decodedFrames - 1) * 2] / 32768.0f);
    EXPECT_FLOAT_EQ(round[decodedFrames * 2], decoded[0] / 32768.0f);
    EXPECT_FLOAT_EQ(round[(decodedFrames + 1) * 2], decoded[2] / 32768.0f);
    EXPECT_EQ(CheckSoundMem(tune), 1);
}

// A tune smaller than a file read whole, in an archive whose entry fails its check (its
// last bytes changed): it streams through the entry reader. The decoder reads the tune's
// end as it opens it, where the check fails, so the tune plays what was decoded by then,
// with no noise, ends as a finished sound and says so once.
TEST_F(PlatformSoundMixer, AnArchivedTuneFailingItsCheckPlaysUpToThatPieceThenEnds) {
    constexpr int kRate = 8000;
    constexpr char kKey[] = "test-key";
    const std::string ogg = LongOgg(root_.path());
    ASSERT_LT(ogg.size(), size_t{1} << 20);
    const std::vector<int16_t> decoded = DecodedFrames(ogg);
    const auto decodedFrames = static_cast<int64_t>(decoded.size() / 2);
    ASSERT_GT(decodedFrames, kRate * 60);

    root_.Write("bgm/short.ogg", ogg);
    std::string error;
    ASSERT_TRUE(
        platform::PackArchive(root_.path() + "/bgm", root_.path() + "/bgm.arc", kKey, &error))
        << error;
    std::filesystem::remove_all(std::filesystem::path(root_.path()) / "bgm");
    // The one entry's data ends where the central directory begins (the end record, the
    // archive's last 22 bytes, gives its offset); its last 10 bytes are its check code.
    std::string archive = root_.Read("bgm.arc");
    ASSERT_GT(archive.size(), 22u);
    uint32_t directory = 0;
    for (int i = 3; i >= 0; --i) {
        directory = directory << 8 | static_cast<unsigned char>(archive[archive.size() - 6 + i]);
    }
    ASSERT_LT(directory, archive.size());
    archive[directory - 5] ^= 0x40;
    root_.Write("bgm.arc", archive);

    platform::ResetArchives(); // and which files were said to be damaged
    SetUseArchiveFlag(TRUE);
    SetArchiveKeyString(kKey);
    SetArchiveExtension("arc");
    platform::DetachAudioDevice();
    platform::AttachAudioDevice(kRate);
    testing::internal::CaptureStderr();
    const int tune = LoadSoundMem("bgm\\short.ogg");
    ASSERT_NE(tune, -1);
    PlaySoundMem(tune, kPlayBack);
    std::vector<float> heard;
    while (CheckSoundMem(tune) == 1 && static_cast<int64_t>(heard.size() / 2) < decodedFrames) {
        std::vector<float> out(static_cast<size_t>(kRate) * 2, 0.0f);
        platform::MixAudio(out.data(), kRate);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    SetUseArchiveFlag(FALSE);
    EXPECT_EQ(CheckSoundMem(tune), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "karunera: bgm/short.ogg cannot be read: it is damaged\n");
    // What plays is the tune's start, then silence: no noise from the failing piece.
    size_t played = 0;
    while (played < heard.size() && played < decoded.size() &&
           std::abs(heard[played] - decoded[played] / 32768.0f) < 1e-6f) {
        ++played;
    }
    EXPECT_GT(played, 0u);
    EXPECT_LT(played, decoded.size());
    for (size_t i = played; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], 0.0f) << "sample " << i;
    }
}

} // namespace

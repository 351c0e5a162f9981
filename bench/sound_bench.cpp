// The cost a sound effect adds to the tick that plays it: the door's effect played as the
// game plays it (loaded, its volume set, started) and then stopped and deleted, in the
// demo's game folder; and the first play of an effect that the act's script names, with
// a sound device open, decoded ahead or not.
#include "busy_act.h"
#include "thread_clock.h"

#include "actscript/act_runner.h"
#include "audio/se.h"
#include "platform/backend.h"
#include "platform/backend_internal.h"
#include "platform/platform.h"
#include "platform/sound_internal.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

void BM_DoorEffectPlayed(benchmark::State& state) {
    const std::string folder = MakeDemoFolder();
    platform::RunOptions options;
    options.headless = true;
    options.programFolder = folder;
    std::string error;
    if (folder.empty() || !platform::ConfigureBackend(options, &error)) {
        state.SkipWithError("the demo folder is not built");
        return;
    }
    const std::string door = Utf8ToCp932(".\\sound\\ドア関係（音人）\\sei_ge_doa_tuyoku_op01.mp3");
    for (auto _ : state) {
        PlaySe(door.c_str(), false);
        if (seList.empty() || seList.back().handle == -1) {
            state.SkipWithError("the door's effect did not load");
            break;
        }
        ClearSe();
    }
    platform::FinishRun();
    RemoveGameFolder(folder);
}
BENCHMARK(BM_DoorEffectPlayed)->Unit(benchmark::kMicrosecond);

// The demo's effects the first play is measured on: the slowest to decode (an OGG of
// 2.7 ms) and the largest WAV.
const char* const kEffects[] = {"rain.ogg", "chime.wav"};

// In the window backend with SDL's dummy video and audio drivers (the audio one is a
// device that mixes): plays another effect, opens an act whose script names the effect
// (or names none), lets ten frames pass as the game would, then plays the effect as the
// script's block does.
// Writes the main thread's processor time of that play in seconds and whether the play
// decoded it; exits 0, 2 when no sound device opened, 1 on any other failure.
[[noreturn]] void PlayFirstInChild(const std::string& folder, const std::string& effect, bool named,
                                   const std::string& out) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::RunOptions options;
    options.programFolder = folder;
    std::string error;
    if (!platform::ConfigureBackend(options, &error) || PlatformInit() != 0) {
        _exit(1);
    }
    if (!platform::MixerHasDevice()) {
        _exit(2);
    }
    // Another effect played and deleted first, as a game has by the time an act plays one:
    // what is measured is the effect's first play, not the process's first sound.
    PlaySe(Utf8ToCp932(".\\sound\\A5_05168（ページをめくる）.WAV").c_str(), false);
    ClearSe();
    const std::string script = named ? "<SOUND>\r\nfile\t= " + effect + "\r\n</SOUND>\r\n" : "";
    std::ofstream(folder + "/script/first_play.txt") << script << "<EOF>\r\n";
    if (!OpenActScript("first_play.txt")) {
        _exit(1);
    }
    for (int frame = 0; frame < 10; ++frame) {
        SweepSe();
        WaitTimer(16);
    }
    const uint64_t decodedBefore = platform::EffectsDecoded();
    const double start = ThreadSeconds();
    PlaySe((".\\sound\\" + effect).c_str(), false);
    const double seconds = ThreadSeconds() - start;
    const bool played = !seList.empty() && seList.back().handle != -1;
    std::ofstream(out) << seconds << ' ' << (platform::EffectsDecoded() - decodedBefore) << '\n';
    ClearSe();
    CloseActScript();
    PlatformEnd();
    platform::FinishRun();
    _exit(played ? 0 : 1);
}

// The main thread's time of the first play of an effect the act names (the first argument
// picks it from kEffects), decoded ahead (the second 1) or named by nothing, so decoded by
// the play (0). Each play is the first of a process of its own, forked; the median of five
// is reported, with the load average at the start.
void BM_FirstPlayOfAnActsEffect(benchmark::State& state) {
    const std::string effect = kEffects[state.range(0)];
    const bool named = state.range(1) != 0;
    const std::string folder = MakeDemoFolder();
    std::error_code ignored;
    // A script folder of the benchmark's own in place of the demo's link.
    if (folder.empty() || !std::filesystem::remove(folder + "/script", ignored) ||
        !std::filesystem::create_directory(folder + "/script", ignored)) {
        state.SkipWithError("the demo folder is not built");
        return;
    }
    double load[1] = {0};
    getloadavg(load, 1);
    const std::string out = folder + "/first_play.txt";
    // A quick run (the test suite's) makes do with one play.
    const int runs = std::getenv("KARUNERA_BENCH_QUICK") != nullptr ? 1 : 5;
    for (auto _ : state) {
        std::vector<double> times;
        double decodedOnPlay = 0;
        for (int run = 0; run < runs; ++run) {
            const pid_t child = fork();
            if (child == 0) {
                PlayFirstInChild(folder, effect, named, out);
            }
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0) {
                state.SkipWithError(WIFEXITED(status) && WEXITSTATUS(status) == 2
                                        ? "no sound device opened"
                                        : "the run failed");
                break;
            }
            double seconds = 0;
            double decoded = 0;
            std::ifstream(out) >> seconds >> decoded;
            times.push_back(seconds);
            decodedOnPlay += decoded;
        }
        if (times.size() < size_t(runs)) {
            break;
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        state.SetIterationTime(median);
        state.counters["first_play_us_median"] = median * 1e6;
        state.counters["first_play_us_max"] = times.back() * 1e6;
        state.counters["decoded_by_the_play"] = decodedOnPlay;
        state.counters["load_avg_1min"] = load[0];
    }
    RemoveGameFolder(folder);
}
BENCHMARK(BM_FirstPlayOfAnActsEffect)
    ->ArgNames({"effect", "named"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);

} // namespace

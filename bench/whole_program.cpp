// Whole-program timings, each run in a process of its own: `karunera-tool run` for the time
// from process start to the first presented frame and for the peak memory with every
// picture as large as allowed; and this program started again as a child that plays the
// game and times each frame (PlayAsChild), for a route of the demo skipped through with
// Ctrl held (frames per second, the heaviest frame and peak memory, with the demo's music
// and with every tune ten minutes long, with no sound device and with one) and for the act
// change to an act whose music is a long MP3 from the music archive, in the window backend
// with its real clock (the longest frame). KARUNERA_BENCH_QUICK=1 cuts the long runs short,
// to prove they work.
#include "busy_act.h"
#include "thread_clock.h"

#include "app/app.h"
#include "core/scene.h"
#include "platform/backend.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool QuickMode() {
    return std::getenv("KARUNERA_BENCH_QUICK") != nullptr;
}

// What a finished child process took.
struct ChildRun {
    bool exitedCleanly = false;
    double wallSeconds = 0;
    double cpuSeconds = 0; // user and system
    double peakMegabytes = 0;
};

// How often a child's peak memory is read while it runs.
constexpr useconds_t kPeakPollMicroseconds = 2000;

// The peak resident memory of a running process (its VmHWM), in megabytes; 0 when it
// cannot be read.
double PeakMegabytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0; // kilobytes
        }
    }
    return 0;
}

// Runs a program with arguments and extra environment entries ("NAME=value") and waits;
// its standard output is dropped, and its standard error too when quiet.
ChildRun RunChild(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                  bool quiet = false) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        envp.push_back(*entry);
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        // The peak is the child's own, read while it runs: the resource usage that wait
        // reports counts the peak of this process too, whose memory a spawned child shares
        // until it starts its program.
        pid_t ended = 0;
        while ((ended = wait4(child, &status, WNOHANG, &usage)) == 0) {
            run.peakMegabytes = std::max(run.peakMegabytes, PeakMegabytes(child));
            usleep(kPeakPollMicroseconds);
        }
        if (ended == child) {
            run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        }
    }
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The first argument that makes this program the child of a whole-program benchmark.
constexpr char kPlayChildFlag[] = "--play-child";

// What a child of PlayChild plays: in the window backend (with its real clock) or headless,
// from the title or from the busy act, the operations its trace keeps, and extra
// environment entries ("NAME=value").
struct ChildPlay {
    bool window = false;
    bool busyAct = false;
    int frames = 0;
    std::string traceOps; // comma-separated
    std::vector<std::string> env;
};

// The environment that gives a run a sound device that plays nowhere: SDL's dummy audio
// driver, which takes samples at the pace they would be heard on a thread of its own, so
// the mixer and its loading thread work as they do for a player; a headless run opens it
// only when asked to.
const std::vector<std::string> kDummySoundDevice = {"SDL_AUDIODRIVER=dummy",
                                                    "KARUNERA_HEADLESS_AUDIO=1"};
// With no sound device: none asked for, whatever this process's environment says, and a
// driver SDL does not have, so that none opens.
const std::vector<std::string> kNoSoundDevice = {"SDL_AUDIODRIVER=none",
                                                 "KARUNERA_HEADLESS_AUDIO="};

// Plays the game folder in a child process, this program started again (PlayAsChild), with
// folder/input.txt as its input when there is one: its trace is folder/trace.jsonl, its
// frame times folder/frames.txt and the drivers it played on folder/drivers.txt.
ChildRun PlayChild(const std::string& folder, const ChildPlay& play) {
    std::error_code ignored;
    fs::remove(folder + "/drivers.txt", ignored); // what an earlier run wrote
    std::vector<std::string> env = play.env;
    if (play.window) {
        env.push_back("SDL_VIDEODRIVER=dummy"); // runs without a display
    }
    return RunChild({"/proc/self/exe", kPlayChildFlag, play.window ? "window" : "headless", folder,
                     std::to_string(play.frames), play.busyAct ? "busy" : "title", play.traceOps},
                    env);
}

// The child's side of PlayChild (its arguments after the flag: backend, folder, frames,
// start, trace operations). Writes, for the start and each presented frame, the main
// thread's processor time and the wall clock (seconds, one pair a line), and, at the
// first frame, the video and audio drivers played on. Returns the process's exit code.
int PlayAsChild(const std::vector<std::string>& args) {
    if (args.size() != 5) {
        return 2;
    }
    const std::string& folder = args[1];
    std::ofstream times(folder + "/frames.txt");
    times.precision(17);
    const auto note = [&times] { times << ThreadSeconds() << ' ' << WallSeconds() << '\n'; };
    platform::RunOptions options;
    options.headless = args[0] == "headless";
    options.programFolder = folder;
    options.frames = std::stoi(args[2]);
    if (fs::exists(folder + "/input.txt")) {
        options.inputFile = folder + "/input.txt";
    }
    options.traceFile = folder + "/trace.jsonl";
    std::istringstream ops(args[4]);
    for (std::string op; std::getline(ops, op, ',');) {
        options.traceOps.push_back(op);
    }
    options.onFrame = [&](int frame) {
        note();
        if (frame == 0) {
            std::ofstream(folder + "/drivers.txt") << platform::WindowDriverName() << '\n'
                                                   << platform::AudioDriverName() << '\n';
        }
    };
    std::string error;
    if (!platform::ConfigureBackend(options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    StartOptions start;
    if (args[3] == "busy") {
        start.warp = true;
        start.chapter = kBusyChapter;
        start.turn = kBusyTurn;
        start.act = kBusyAct;
    }
    note();
    const int code = GameMain(start);
    platform::FinishRun();
    return (code == 0 || platform::StoppedByFrameLimit()) && times.flush() ? 0 : 1;
}

// The processor time of the child's main thread and the wall clock at its start and at the
// end of each frame, as PlayAsChild wrote them: frame N ran from entry N to entry N + 1.
struct FrameTimes {
    std::vector<double> cpuAt;
    std::vector<double> wallAt;

    explicit FrameTimes(const std::string& folder) {
        std::ifstream in(folder + "/frames.txt");
        for (double cpu = 0, wall = 0; in >> cpu >> wall;) {
            cpuAt.push_back(cpu);
            wallAt.push_back(wall);
        }
    }
    size_t Frames() const { return cpuAt.empty() ? 0 : cpuAt.size() - 1; }
    double Cpu(size_t frame) const { return cpuAt[frame + 1] - cpuAt[frame]; }
};

// What the child played on, as a benchmark's label: "headless" or the window's video driver
// and renderer, then the audio driver or "no sound device". Empty when it was not written.
std::string DriversPlayed(const std::string& folder) {
    std::ifstream in(folder + "/drivers.txt");
    std::string video;
    std::string audio;
    if (!std::getline(in, video) || !std::getline(in, audio)) {
        return {};
    }
    return (video.empty() ? "headless" : video) + "; " +
           (audio.empty() ? "no sound device" : "sound device: " + audio);
}

std::vector<nlohmann::json> ReadTrace(const std::string& file) {
    std::vector<nlohmann::json> calls;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        calls.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return calls;
}

// Totals over a benchmark's runs, reported per run (peak memory as the largest).
struct RunTotals {
    double cpuSeconds = 0;
    double peakMegabytes = 0;
    int runs = 0;

    void Add(benchmark::State& state, const ChildRun& run) {
        state.SetIterationTime(run.wallSeconds);
        cpuSeconds += run.cpuSeconds;
        peakMegabytes = std::max(peakMegabytes, run.peakMegabytes);
        ++runs;
    }
    void Report(benchmark::State& state) const {
        if (runs > 0) {
            state.counters["cpu_ms"] = cpuSeconds / runs * 1e3;
            state.counters["peak_MB"] = peakMegabytes;
        }
    }
};

// One logic tick of the busy act without its conversation, timed tick by tick in this
// process, headless. The act plays its fade-in first; then each iteration is one tick
// that does not draw, as nine of the ten ticks of a skipped frame do, and a frame is
// played, untimed, after every nine of them, so that the clock and the act move on as
// they do while skipping.
constexpr int kFadeInFrames = 30;
void BM_BusyLogicTick(benchmark::State& state) {
    const std::string folder = MakeBusyActFolder(BusyActKind::Skipping);
    if (folder.empty()) {
        state.SkipWithError("the demo folder is not built");
        return;
    }
    if (!StartBusyActHeadless(folder)) {
        state.SkipWithError("the busy act could not be played");
        RemoveGameFolder(folder);
        return;
    }
    for (int frame = 0; frame < kFadeInFrames; ++frame) {
        RunFrame();
    }
    int ticks = 0;
    for (auto _ : state) {
        TicksLeft = 2; // not the frame's last tick, so the scene does not draw
        const double begin = ThreadSeconds();
        RunTick();
        state.SetIterationTime(ThreadSeconds() - begin);
        if (++ticks % 9 == 0) {
            RunFrame();
        }
    }
    EndGame();
    platform::FinishRun();
    RemoveGameFolder(folder);
}
BENCHMARK(BM_BusyLogicTick)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(QuickMode() ? 90 : 900);

// From process start to the first presented frame of the game (the opening notice), and
// the program's end right after it, headless with no sound device: the processor time of
// every thread and the peak memory, both the child's own.
void BM_StartToFirstFrame(benchmark::State& state) {
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) {
        state.SkipWithError("the demo folder is not built");
        return;
    }
    RunTotals totals;
    for (auto _ : state) {
        const ChildRun run =
            RunChild({KARUNERA_TOOL, "run", "--root", folder, "--frames", "1"}, kNoSoundDevice);
        if (!run.exitedCleanly) {
            state.SkipWithError("the run failed");
            break;
        }
        totals.Add(state, run);
    }
    totals.Report(state);
    RemoveGameFolder(folder);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The minutes of long music a benchmark asks for; a quick run, which only proves the
// benchmarks work, makes do with two (still more than a megabyte).
int MusicMinutes(const benchmark::State& state) {
    const int minutes = int(state.range(0));
    return QuickMode() && minutes > 2 ? 2 : minutes;
}

// An MP3 of that many minutes, made once with lame in the benchmarks' data folder: a chord
// with some noise, so the encoder and the decoder have real work.
std::string LongMusic(int minutes) {
    const fs::path mp3 =
        fs::path(KARUNERA_BENCH_DATA) / ("long_music_" + std::to_string(minutes) + "min.mp3");
    std::error_code error;
    if (fs::exists(mp3, error)) {
        return mp3.string();
    }
    fs::create_directories(mp3.parent_path(), error);
    constexpr int kRate = 44100;
    const int seconds = minutes * 60;
    // Written a second at a time: the benchmarks' children are spawned sharing this
    // process's memory until they start, so they would count a peak of it as their own.
    const fs::path raw = mp3.string() + ".raw";
    std::ofstream rawOut(raw, std::ios::binary);
    std::vector<int16_t> samples;
    uint32_t noise = 1;
    for (int i = 0; i < kRate * seconds; ++i) {
        const double t = double(i) / kRate;
        const double chord = std::sin(t * 2 * M_PI * 220) + std::sin(t * 2 * M_PI * 277.2) +
                             std::sin(t * 2 * M_PI * 329.6 * (1 + 0.01 * std::sin(t)));
        noise = noise * 1664525 + 1013904223;
        const double value = chord * 6000 + double(int32_t(noise) >> 20);
        samples.push_back(int16_t(value));
        samples.push_back(int16_t(-value));
        if (samples.size() == size_t(kRate) * 2 || i + 1 == kRate * seconds) {
            rawOut.write(reinterpret_cast<const char*>(samples.data()),
                         std::streamsize(samples.size() * sizeof(int16_t)));
            samples.clear();
        }
    }
    rawOut.close();
    const fs::path partial = mp3.string() + ".part";
    const ChildRun run = RunChild({"/usr/bin/lame", "--silent", "-r", "-s", "44.1", "--bitwidth",
                                   "16", "--signed", "--little-endian", "-m", "j", "-b", "128",
                                   "-q", "7", raw.string(), partial.string()},
                                  {}, true);
    fs::remove(raw, error);
    if (!run.exitedCleanly) {
        return {};
    }
    fs::rename(partial, mp3, error);
    return error ? std::string() : mp3.string();
}

// The title's clicks into a new game (dice chosen, prologue skipped), then Ctrl held and
// clicks on the second way of throwing and on the page, which on the title is "おわる":
// the story plays through to its ending, and the program ends when the title is back.
std::string RouteInput(int frames) {
    const int clicks[][3] = {{200, 400, 300}, {400, 400, 352}, {520, 400, 120}, {620, 400, 300},
                             {720, 400, 240}, {820, 400, 300}, {920, 400, 300}};
    constexpr int kGameStart = 1000;
    std::ostringstream input;
    for (const auto& [frame, x, y] : clicks) {
        input << frame << " mouse " << x << ' ' << y << '\n' << frame << " click left\n";
    }
    input << kGameStart << " keydown 29\n";
    for (int frame = kGameStart + 2; frame < frames; frame += 4) {
        const bool throwBox = frame / 4 % 2 == 0;
        input << frame << (throwBox ? " mouse 220 300\n" : " mouse 400 472\n") << frame
              << " click left\n";
    }
    return input.str();
}

// A route of the demo from the title on, skipped through with Ctrl held: its frames per
// second (wall and processor time of every thread), its heaviest frame (the main thread's
// processor time, the start's frame left out) and the peak memory of the whole run. The
// first argument, when not 0, makes every tune of the demo an MP3 of that many minutes, for
// the memory music takes; the second plays with a sound device (1) or with none (0). The
// device is SDL's dummy one, which takes its samples in real time while the headless frames
// run as fast as they can: the route's music is then streamed, decoded and mixed on the
// device's and the loading thread for the seconds the route lasts, a player's minutes of it
// squeezed into them, which is what the figures of processor time and memory are for.
void BM_DemoRouteWithCtrlHeld(benchmark::State& state) {
    const int minutes = MusicMinutes(state);
    const bool withDevice = state.range(1) != 0;
    const std::string folder =
        minutes == 0 ? MakeDemoFolder() : MakeDemoFolderWithMusic(LongMusic(minutes));
    if (folder.empty()) {
        state.SkipWithError("the demo folder is not built, or the long music not made");
        return;
    }
    const int frames = QuickMode() ? 200 : 40000;
    std::ofstream(folder + "/input.txt") << RouteInput(frames);
    RunTotals totals;
    for (auto _ : state) {
        const ChildRun run =
            PlayChild(folder, {.frames = frames,
                               .traceOps = "ScreenFlip,FileRead_open",
                               .env = withDevice ? kDummySoundDevice : kNoSoundDevice});
        const std::string drivers = DriversPlayed(folder);
        if (!run.exitedCleanly || drivers.empty()) {
            state.SkipWithError("the run failed");
            break;
        }
        totals.Add(state, run);
        int flips = 0;
        int acts = 0;
        bool ending = false;
        for (const nlohmann::json& call : ReadTrace(folder + "/trace.jsonl")) {
            const std::string op = call.value("op", "");
            flips += op == "ScreenFlip";
            if (op == "FileRead_open") {
                const std::string file = call["a"][0].get<std::string>();
                acts += file.rfind("script/", 0) == 0;
                ending = ending || file.rfind("script/EPLG_", 0) == 0;
            }
        }
        if (!QuickMode() && (!ending || flips >= frames)) {
            state.SkipWithError("the route did not reach its ending and the title's end");
            break;
        }
        const FrameTimes times(folder);
        size_t heaviest = 1;
        for (size_t frame = 1; frame < times.Frames(); ++frame) {
            heaviest = times.Cpu(frame) > times.Cpu(heaviest) ? frame : heaviest;
        }
        state.counters["frames"] = flips;
        state.counters["acts"] = acts;
        state.counters["fps"] = flips / run.wallSeconds;
        state.counters["cpu_fps"] = run.cpuSeconds > 0 ? flips / run.cpuSeconds : 0;
        if (heaviest < times.Frames()) {
            state.counters["heaviest_frame"] = double(heaviest);
            state.counters["heaviest_frame_cpu_ms"] = times.Cpu(heaviest) * 1e3;
        }
        state.SetLabel(drivers);
    }
    totals.Report(state);
    RemoveGameFolder(folder);
}
BENCHMARK(BM_DemoRouteWithCtrlHeld)
    ->ArgNames({"music_minutes", "device"})
    ->ArgsProduct({{0, 10}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Writes a PNG of side x side pixels, every row the same RGB row; false when writing fails
// (libpng's long jump; nothing here has a destructor).
bool WriteSquarePng(png_structp png, png_infop info, std::FILE* out, const png_byte* row,
                    uint32_t side) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < side; ++y) {
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

// A square PNG of that side, made once in the benchmarks' data folder a row at a time: a
// quarter of each row the colour key, the rest a gradient, every row alike, so that the
// file is small (a few hundred kilobytes at 8192, the largest side allowed, which decodes
// to 256 MB).
std::string SquarePicture(uint32_t side) {
    const fs::path file =
        fs::path(KARUNERA_BENCH_DATA) / ("square_picture_" + std::to_string(side) + ".png");
    std::error_code error;
    if (fs::exists(file, error)) {
        return file.string();
    }
    fs::create_directories(file.parent_path(), error);
    std::vector<png_byte> row(side * 3);
    for (uint32_t x = 0; x < side; ++x) {
        const bool keyed = x < side / 4;
        row[x * 3] = keyed ? 64 : png_byte(x >> 5);
        row[x * 3 + 1] = keyed ? 128 : png_byte(x);
        row[x * 3 + 2] = keyed ? 128 : 200;
    }
    const std::string partial = file.string() + ".part";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    const bool written =
        out != nullptr && info != nullptr && WriteSquarePng(png, info, out, row.data(), side);
    png_destroy_write_struct(&png, &info);
    if (out != nullptr && std::fclose(out) == 0 && written) {
        fs::rename(partial, file, error);
        return error ? std::string() : file.string();
    }
    return {};
}

// The route of BM_DemoRouteWithCtrlHeld from the title on for 1500 frames (the notice,
// the title and the prologue's first acts) with every picture of the demo an 8192 x 8192
// PNG, headless with no sound device: the peak memory of the run (the child's own), and how
// many pictures loaded and how many were refused.
// A quick run makes do with 100 frames and pictures of 1024 x 1024.
void BM_DemoRouteWithHugePictures(benchmark::State& state) {
    const std::string picture = SquarePicture(QuickMode() ? 1024 : 8192);
    const std::string folder = picture.empty() ? picture : MakeDemoFolderWithPictures(picture);
    if (folder.empty()) {
        state.SkipWithError("the demo folder is not built, or the picture not made");
        return;
    }
    const int frames = QuickMode() ? 100 : 1500;
    std::ofstream(folder + "/input.txt") << RouteInput(frames);
    RunTotals totals;
    for (auto _ : state) {
        const ChildRun run = RunChild(
            {KARUNERA_TOOL, "run", "--root", folder, "--frames", std::to_string(frames), "--input",
             folder + "/input.txt", "--trace", folder + "/trace.jsonl", "--trace-ops", "LoadGraph"},
            kNoSoundDevice, true);
        if (!run.exitedCleanly) {
            state.SkipWithError("the run failed");
            break;
        }
        totals.Add(state, run);
        int loaded = 0;
        int refused = 0;
        for (const nlohmann::json& call : ReadTrace(folder + "/trace.jsonl")) {
            (call.value("r", -1) == -1 ? refused : loaded) += 1;
        }
        state.counters["pictures_loaded"] = loaded;
        state.counters["pictures_refused"] = refused;
    }
    totals.Report(state);
    RemoveGameFolder(folder);
}
BENCHMARK(BM_DemoRouteWithHugePictures)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The window backend with its real clock (SDL's dummy video driver, so that it runs
// without a display): a short act, then the act change to the busy act whose music is the
// long MP3 (three or ten minutes, the first argument), with a sound device or with none (the
// second, 1 or 0: without one the tune is opened on the main thread). Each run plays in a
// child process of its own (PlayChild), so that every run starts from the same state and its
// peak memory is its own. Each frame is timed when it has been presented: the main thread's
// processor time, and the wall time less the frame pacer's wait (the trace shows the wait),
// so a frame's work is measured whole however long it took. Reports the longest frame from
// the act change on, both ways (the act's conversation, which starts about twenty frames
// later, is among them), the processor time of the act change's own frame and of the
// conversation's first, the frames whose work took more than the 16 ms a frame has, the
// processor time of every thread, and the peak memory of the run.
void BM_ActChangeToLongMusic(benchmark::State& state) {
    const std::string music = LongMusic(MusicMinutes(state));
    const bool withDevice = state.range(1) != 0;
    if (music.empty()) {
        state.SkipWithError("no long MP3 (is lame installed?)");
        return;
    }
    const std::string folder = MakeBusyActFolder(BusyActKind::ActChange, music);
    if (folder.empty()) {
        state.SkipWithError("the demo folder is not built");
        return;
    }
    const int frames = QuickMode() ? 45 : 240;
    RunTotals totals;
    for (auto _ : state) {
        const ChildRun run =
            PlayChild(folder, {.window = true,
                               .busyAct = true,
                               .frames = frames,
                               .traceOps = "WaitTimer,LoadSoundMem,LoadGraph",
                               .env = withDevice ? kDummySoundDevice : kNoSoundDevice});
        const std::string drivers = DriversPlayed(folder);
        if (!run.exitedCleanly || drivers.empty()) {
            state.SkipWithError("the run failed");
            break;
        }
        if (withDevice == (drivers.find("no sound device") != std::string::npos)) {
            state.SkipWithError(("the run did not play as asked: " + drivers).c_str());
            break;
        }
        totals.Add(state, run);
        const FrameTimes times(folder);
        int changeFrame = -1;
        int talkFrame = -1; // the conversation's first frame: its standing pictures load
        std::vector<double> waited(times.Frames(), 0.0);
        for (const nlohmann::json& call : ReadTrace(folder + "/trace.jsonl")) {
            const std::string op = call.value("op", "");
            const int frame = call.value("f", -1);
            if (op == "LoadSoundMem" && changeFrame < 0 &&
                call["a"][0].get<std::string>().find("long_music") != std::string::npos) {
                changeFrame = frame;
            } else if (op == "LoadGraph" && changeFrame >= 0 && talkFrame < 0 &&
                       call["a"][0].get<std::string>().find("立ち絵/") != std::string::npos) {
                talkFrame = frame;
            } else if (op == "WaitTimer" && frame >= 0 && size_t(frame) < waited.size()) {
                waited[size_t(frame)] += call["a"][0].get<int>() * 1e-3;
            }
        }
        if (changeFrame < 0 || size_t(changeFrame) >= times.Frames()) {
            state.SkipWithError("the act change did not happen");
            break;
        }
        double longestCpu = 0;
        double longestWall = 0;
        int overran = 0;
        for (size_t frame = size_t(changeFrame); frame < times.Frames(); ++frame) {
            const double wall = times.wallAt[frame + 1] - times.wallAt[frame] - waited[frame];
            longestCpu = std::max(longestCpu, times.Cpu(frame));
            longestWall = std::max(longestWall, wall);
            overran += wall > 0.016;
        }
        state.counters["change_frame"] = changeFrame;
        state.counters["longest_frame_cpu_ms"] = longestCpu * 1e3;
        state.counters["change_frame_cpu_ms"] = times.Cpu(size_t(changeFrame)) * 1e3;
        if (talkFrame >= 0 && size_t(talkFrame) < times.Frames()) {
            state.counters["talk_frame_cpu_ms"] = times.Cpu(size_t(talkFrame)) * 1e3;
        }
        state.counters["longest_frame_ms"] = longestWall * 1e3;
        state.counters["frames_over_16ms"] = overran;
        state.SetLabel(drivers);
    }
    totals.Report(state);
    RemoveGameFolder(folder);
}
BENCHMARK(BM_ActChangeToLongMusic)
    ->ArgNames({"minutes", "device"})
    ->Args({3, 1})
    ->Args({10, 1})
    ->Args({10, 0})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

// The benchmarks' entry; with kPlayChildFlag first, the child process a whole-program
// benchmark started instead.
int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == kPlayChildFlag) {
        return PlayAsChild(std::vector<std::string>(argv + 2, argv + argc));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

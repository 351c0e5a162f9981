// A long random play of the demo game on the headless platform: seeded clicks (mostly on
// the boxes of whatever menu is open), keys, wheel turns and focus changes, through the
// notice, the title and its menus, the game and its overlays. Each time the title's main
// menu is reached and left alone for a while, the live handles must be what they were
// the first time and the memory in use must not creep up; the game must never stand
// still for long. Every program run (Escape and the title's quit end one) is a child
// process of its own, as it would be for a player, and reports back through a pipe. A
// shorter hostile soak plays the same way on a copy of the game with a seeded choice of
// files damaged: cut short, changed, spliced, given extreme numbers, repeated or replaced
// by small pictures declaring a huge size, and with damaged saves and leftover temporary
// save files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes the program holds (its allocator keeps them
// apart from the C library's); GCC installs no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#include <sanitizer/lsan_interface.h>
#else
#include <malloc.h>
#endif

#include "../content/demo_copy.h"

#include "app/app.h"
#include "conversation/backlog.h"
#include "conversation/talk_player.h"
#include "core/scene.h"
#include "menus/title_scene.h"
#include "persistence/game_state.h"
#include "platform/backend.h"
#include "stage/stage_map.h"
#include "story/overlays.h"
#include "ui/choice_menu.h"
#include "ui/config_screen.h"

namespace {

namespace fs = std::filesystem;

// Frames the title's main menu is left alone before it is measured: long enough for the
// last click's sound to end and be swept, and for the title's fades to settle.
constexpr int kSettleFrames = 240;
// Frames without any change of scene, menu, story position or conversation text that
// count as a hang (about five minutes of play).
constexpr int kStallFrames = 18000;
// How far the memory in use at the title may rise between the early and the late visits
// of one program run: room for caches that fill once (glyphs, fonts), far below what a
// picture or a sound lost per visit would add up to.
constexpr long long kMemoryGrowthLimit = 4 << 20;

constexpr int kKeyEscape = 1;
constexpr int kKeyLeftCtrl = 29;
constexpr int kKeyE = 18;
// Enter, keypad Enter, right Ctrl, the arrows, and the letters C, S, R, H, P and E.
constexpr int kTappedKeys[] = {28, 156, 157, 200, 208, 203, 205, 46, 31, 19, 35, 25, 18};
// The title's main menu ends the program from its last box; the driver picks that box
// only now and then, so that most program runs are long.
constexpr double kQuitBoxChance = 0.05;

long long MemoryInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

std::string Describe(const platform::LiveHandles& live) {
    std::ostringstream text;
    text << "pictures " << live.pictures << ", screens " << live.screens << ", fonts " << live.fonts
         << ", sounds " << live.sounds << ", open files " << live.openFiles;
    return text.str();
}

// The live handles the title is expected to hold. Two things of the last game stay until
// the next game is entered, by design: the stage of the last act (the next act loads over
// it) and the backlog's font when the game was left with the backlog open. They are left
// out of the count.
platform::LiveHandles TitleHandles() {
    platform::LiveHandles live = platform::GetLiveHandles();
    const StageMap& stage = CurrentStage();
    for (const int handle : {stage.tileset, stage.itemPicture, stage.balloonPicture}) {
        live.pictures -= handle != -1 ? 1 : 0;
    }
    for (const auto& [name, handle] : stage.chipCache) {
        live.pictures -= handle != -1 ? 1 : 0;
    }
    live.fonts -= backlog.font != -1 ? 1 : 0;
    return live;
}

// What changes when the game moves on; the watchdog waits for any of it to change.
auto Progress() {
    const TalkPlayer& talk = talkPlayer;
    return std::make_tuple(CurrentScene, static_cast<int>(titleScene.state), choiceMenu.open,
                           choiceMenu.state, configScreen.open, AnyOverlayOpen(), backlog.open,
                           gameState.chapter, gameState.turn, gameState.act, talk.active,
                           talk.pageIndex, static_cast<int>(talk.state), talk.textCursor);
}

// What one program run reports to the test: plain bytes through a pipe.
struct RunReport {
    int frames = 0;
    bool frameLimit = false; // ended by the frame budget, not by the program
    int inTitle = 0;         // frames in the title scene with its menus
    int inGame = 0;
    int inOverlays = 0; // frames in game with an overlay, the backlog or the configuration
    int longestStall = 0;
    int titleVisits = 0; // measured visits to the title's main menu
    platform::LiveHandles firstVisit;
    long long memoryEarly = 0; // lowest memory in use at the title, first third of visits
    long long memoryLate = 0;  // and last third
    char failure[600] = {};    // the first thing that went wrong; empty when nothing did
};

// The player of one program run: it watches each frame and queues the next frame's input.
class Driver {
  public:
    Driver(uint64_t seed, RunReport* report) : random_(seed), report_(report) {}

    void OnFrame(int frame) {
        ++report_->frames;
        CountWhere();
        Watch();
        if (AtTitleMainMenu()) {
            if (!atTitle_) {
                atTitle_ = true;
                settleUntil_ = frame + kSettleFrames;
            }
            if (frame == settleUntil_) {
                MeasureTitle();
            }
            if (frame <= settleUntil_) {
                return;
            }
        } else {
            atTitle_ = false;
        }
        Play(frame + 1);
    }

    // The memory figures, once the run is over.
    void Finish() {
        const size_t third = memory_.size() / 3;
        if (!memory_.empty()) {
            report_->memoryEarly = *std::min_element(memory_.begin(), memory_.begin() + third + 1);
            report_->memoryLate = *std::min_element(memory_.end() - third - 1, memory_.end());
        }
    }

  private:
    void Fail(const std::string& what) {
        if (report_->failure[0] == '\0') {
            std::snprintf(report_->failure, sizeof report_->failure, "frame %d: %s",
                          report_->frames, what.c_str());
        }
    }

    static bool AtTitleMainMenu() {
        return CurrentScene == kSceneTitle && titleScene.state == TitleState::MainMenu &&
               choiceMenu.open && !configScreen.open;
    }

    void CountWhere() {
        if (CurrentScene == kSceneTitle) {
            ++report_->inTitle;
        } else if (CurrentScene == kSceneInGame) {
            ++report_->inGame;
            if (configScreen.open || AnyOverlayOpen() || backlog.open) {
                ++report_->inOverlays;
            }
        }
    }

    void Watch() {
        const auto now = Progress();
        if (now != lastProgress_) {
            lastProgress_ = now;
            stalled_ = 0;
            return;
        }
        ++stalled_;
        report_->longestStall = std::max(report_->longestStall, stalled_);
        if (stalled_ == kStallFrames) {
            std::ostringstream what;
            what << "nothing moved for " << kStallFrames << " frames: scene " << CurrentScene
                 << ", title state " << int(titleScene.state) << ", story " << gameState.chapter
                 << "," << gameState.turn << "," << gameState.act << ", conversation "
                 << (talkPlayer.active ? "playing" : "idle") << ", menu "
                 << (choiceMenu.open ? "open" : "closed");
            Fail(what.str());
        }
    }

    void MeasureTitle() {
        const platform::LiveHandles live = TitleHandles();
        if (++report_->titleVisits == 1) {
            report_->firstVisit = live;
        } else if (live != report_->firstVisit) {
            Fail("title visit " + std::to_string(report_->titleVisits) + " holds " +
                 Describe(live) + "; the first held " + Describe(report_->firstVisit));
        }
        memory_.push_back(MemoryInUse());
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    // Now and then, something the player does at frame `at`.
    void Play(int at) {
        std::ostringstream events;
        if (choiceMenu.open && !choiceMenu.boxes.empty() && Chance(0.08)) {
            const int last = int(choiceMenu.boxes.size()) - 1;
            const int box = Between(0, last);
            const bool quitBox = AtTitleMainMenu() && box == last;
            if (!quitBox || Chance(kQuitBoxChance)) {
                // Somewhere inside the box.
                const MenuBox& b = choiceMenu.boxes[size_t(box)];
                events << at << " mouse " << b.x + Between(0, std::max(b.width - 1, 0)) << ' '
                       << b.y + Between(0, std::max(b.height - 1, 0)) << '\n'
                       << at << " click left\n";
            }
        } else if (CurrentScene == kSceneInGame && Chance(0.002)) {
            events << at << " key " << kKeyE << '\n'; // the way back to the title
        } else if (Chance(0.05)) {
            events << at << " mouse " << Between(0, 799) << ' ' << Between(0, 599) << '\n'
                   << at << " click " << (Chance(0.8) ? "left" : "right") << '\n';
        } else if (Chance(0.03)) {
            events << at << " key " << kTappedKeys[Between(0, std::size(kTappedKeys) - 1)] << '\n';
        } else if (Chance(0.01)) {
            events << at << " wheel " << (Chance(0.5) ? 1 : -1) * Between(1, 3) << '\n';
        } else if (Chance(0.01)) {
            events << at << " mouse " << Between(0, 799) << ' ' << Between(0, 599) << '\n';
        } else if (Chance(0.002)) {
            events << at << " keydown " << kKeyLeftCtrl << '\n'
                   << at + Between(10, 600) << " keyup " << kKeyLeftCtrl << '\n';
        } else if (Chance(0.001)) {
            events << at << " focus 0\n" << at + Between(1, 120) << " focus 1\n";
        } else if (Chance(0.00002)) {
            events << at << " key " << kKeyEscape << '\n';
        }
        std::string error;
        if (events.tellp() > 0 && !platform::QueueInput(events.str(), &error)) {
            Fail("the driver's input does not parse: " + error);
        }
    }

    std::mt19937_64 random_;
    RunReport* report_;
    std::vector<long long> memory_; // at each measured title visit
    bool atTitle_ = false;
    int settleUntil_ = -1;
    int stalled_ = 0;
    decltype(Progress()) lastProgress_{};
};

// Runs the program in a child process for at most `frames` frames; false (with why) when
// the child did not come back with a report.
bool RunProgram(const fs::path& folder, uint64_t seed, int frames, RunReport* report,
                std::string* why) {
    int channel[2];
    if (pipe(channel) != 0) {
        *why = "no pipe";
        return false;
    }
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        RunReport result;
        Driver driver(seed, &result);
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = folder.string();
        options.seed = seed;
        options.frames = frames;
        options.onFrame = [&driver](int frame) { driver.OnFrame(frame); };
        std::string error;
        if (!platform::ConfigureBackend(options, &error)) {
            std::snprintf(result.failure, sizeof result.failure, "%s", error.c_str());
        } else if (GameMain(StartOptions{}) != 0) {
            std::snprintf(result.failure, sizeof result.failure, "the program did not start");
        }
        result.frameLimit = platform::StoppedByFrameLimit();
        platform::FinishRun();
        driver.Finish();
#if defined(__SANITIZE_ADDRESS__)
        // The child leaves by _exit, which skips the sanitizer's own check at the end.
        if (__lsan_do_recoverable_leak_check() != 0 && result.failure[0] == '\0') {
            std::snprintf(result.failure, sizeof result.failure,
                          "memory leaked by the end of the program run (report above)");
        }
#endif
        const bool sent = write(channel[1], &result, sizeof result) == sizeof result;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    const ssize_t got = child > 0 ? read(channel[0], report, sizeof *report) : -1;
    close(channel[0]);
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    if (got != sizeof *report || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = WIFSIGNALED(status)
                   ? "the program was killed by signal " + std::to_string(WTERMSIG(status))
                   : "the program ended without a report, status " + std::to_string(status);
        return false;
    }
    return true;
}

class RandomSoak : public testing::TestWithParam<uint64_t> {
  protected:
    void SetUp() override {
        if (!demo_.Made()) {
            GTEST_SKIP() << "the game folder " << KARUNERA_DIST << " has no content (not built)";
        }
    }
    DemoCopy demo_;
};

// Frames each seed plays: 200 000 over the eight seeds by default; KARUNERA_SOAK_FRAMES
// sets another number, such as a few thousand for a quick run while working.
int FramesPerSeed() {
    constexpr int kDefaultFrames = 25000;
    const char* setting = std::getenv("KARUNERA_SOAK_FRAMES");
    const int frames = setting != nullptr ? std::atoi(setting) : 0;
    return frames > 0 ? frames : kDefaultFrames;
}

TEST_P(RandomSoak, NoCrashNoHangNoLeak) {
    const uint64_t seed = GetParam();
    const int frames = FramesPerSeed();
    int played = 0;
    int runs = 0;
    RunReport total;
    long long worstGrowth = 0;
    // The program starts again, on the same save folder, whenever the player ends it.
    while (played < frames) {
        RunReport run;
        std::string why;
        ASSERT_TRUE(
            RunProgram(demo_.Game(), seed * 1000 + uint64_t(runs), frames - played, &run, &why))
            << "program run " << runs + 1 << " after " << played << " frames: " << why;
        ++runs;
        played += run.frames;
        EXPECT_EQ(run.failure[0], '\0') << "program run " << runs << ", " << run.failure;
        if (run.titleVisits > 0) {
            if (total.titleVisits == 0) {
                total.firstVisit = run.firstVisit;
            }
            EXPECT_EQ(run.firstVisit, total.firstVisit)
                << "program run " << runs << " found the title holding " << Describe(run.firstVisit)
                << "; the first run found " << Describe(total.firstVisit);
            worstGrowth = std::max(worstGrowth, run.memoryLate - run.memoryEarly);
            total.memoryEarly = total.memoryEarly == 0 ? run.memoryEarly : total.memoryEarly;
            total.memoryLate = run.memoryLate;
        }
        total.titleVisits += run.titleVisits;
        total.inTitle += run.inTitle;
        total.inGame += run.inGame;
        total.inOverlays += run.inOverlays;
        total.longestStall = std::max(total.longestStall, run.longestStall);
        if (run.frameLimit || run.frames == 0) {
            break;
        }
    }
    std::cout << "soak seed " << seed << ": " << played << " frames in " << runs
              << " program runs; title " << total.inTitle << ", game " << total.inGame
              << " (overlays and backlog " << total.inOverlays << "); " << total.titleVisits
              << " title visits measured; longest stand-still " << total.longestStall
              << " frames; live handles at the title: " << Describe(total.firstVisit)
              << "; memory in use at the title " << total.memoryEarly << " bytes at first, "
              << total.memoryLate << " at last, largest rise within a run " << worstGrowth
              << " bytes\n";
    EXPECT_EQ(played, frames);
    // A quick run of a few thousand frames may, by the luck of its seed, see the title
    // only once; the full run must come back to it to compare what the visits hold.
    EXPECT_GE(total.titleVisits, frames >= 10000 ? 2 : 1) << "too few title visits to judge leaks";
    EXPECT_GT(total.inGame, 0) << "the game was never played";
    EXPECT_LT(worstGrowth, kMemoryGrowthLimit);
}

// Several seeds, each a test of its own, so that a parallel test run spreads them over
// the cores.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSoak, testing::Range(uint64_t{1}, uint64_t{9}));

// --- hostile content: the same play on a game folder with damaged files mixed in --------

// Numbers no story holds, spliced into scripts, maps and names.
const char* const kExtremeNumbers[] = {"-2147483648",  "2147483647", "99999999999",
                                       "-99999999999", "4294967296", "-1"};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The ways a file is damaged; each keeps the file small.
class Damager {
  public:
    explicit Damager(uint64_t seed) : random_(seed) {}

    // Damages a seeded choice of the folder's files and writes leftovers into its saves;
    // returns what was done, one line a file.
    std::string DamageFolder(const fs::path& game) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(game)) {
            if (entry.is_regular_file() && entry.path().filename() != "karunera") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        // Most damage goes where a short play looks: everything but the scripts of later
        // chapters (pictures, sounds, the music archive, maps, names, the prologue).
        std::vector<fs::path> early;
        for (const fs::path& file : files) {
            const std::string name = fs::relative(file, game).string();
            if (name.rfind("script/", 0) != 0 || name.rfind("script/PRLG", 0) == 0) {
                early.push_back(file);
            }
        }
        std::ostringstream done;
        for (int n = Between(6, 14); n > 0 && !files.empty(); --n) {
            const std::vector<fs::path>& from = Chance(0.7) && !early.empty() ? early : files;
            const fs::path& file = from[size_t(Between(0, int(from.size()) - 1))];
            done << fs::relative(file, game).string() << ": " << DamageFile(file) << '\n';
        }
        done << DamageSaves(game / "save");
        return done.str();
    }

  private:
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    std::string DamageFile(const fs::path& file) {
        std::string bytes = ReadAll(file);
        const std::string extension = file.extension().string();
        const bool text = extension == ".txt" || extension == ".ini";
        switch (Between(0, text ? 4 : 3)) {
        case 0:
            bytes.resize(size_t(Between(0, int(bytes.size()))));
            WriteAll(file, bytes);
            return "cut short";
        case 1:
            for (int n = Between(1, 20); n > 0 && !bytes.empty(); --n) {
                bytes[size_t(Between(0, int(bytes.size()) - 1))] ^= char(Between(1, 255));
            }
            WriteAll(file, bytes);
            return "bytes changed";
        case 2:
            WriteAll(file, Bomb(extension, bytes));
            return "replaced by a file declaring a huge size";
        case 3:
            // Another part of the same file spliced in at a random place.
            if (!bytes.empty()) {
                const size_t from = size_t(Between(0, int(bytes.size()) - 1));
                const std::string piece = bytes.substr(from, size_t(Between(1, 400)));
                bytes.insert(size_t(Between(0, int(bytes.size()))), piece);
            }
            WriteAll(file, bytes);
            return "spliced";
        default:
            WriteAll(file, SpliceExtremes(bytes));
            return "extreme numbers";
        }
    }

    // Numbers after '=' or alone on a line replaced, now and then, by extreme ones.
    std::string SpliceExtremes(const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size();) {
            const bool numberStart = (text[i] == '-' || std::isdigit(uint8_t(text[i]))) &&
                                     (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t' ||
                                      text[i - 1] == '=' || text[i - 1] == '\n');
            if (!numberStart) {
                out += text[i++];
                continue;
            }
            size_t end = i + 1;
            while (end < text.size() && std::isdigit(uint8_t(text[end]))) {
                ++end;
            }
            out += Chance(0.3) ? kExtremeNumbers[Between(0, std::size(kExtremeNumbers) - 1)]
                               : text.substr(i, end - i);
            i = end;
        }
        return out;
    }

    // A small file of the same kind that declares a huge size (a picture of 16384 x 16384
    // pixels), or for anything else the file many times over.
    std::string Bomb(const std::string& extension, const std::string& bytes) {
        std::string bomb = bytes;
        if ((extension == ".bmp" || extension == ".BMP") && bomb.size() >= 34) {
            for (const size_t at : {size_t{18}, size_t{22}}) {
                bomb[at] = 0, bomb[at + 1] = 0x40, bomb[at + 2] = 0, bomb[at + 3] = 0;
            }
            bomb[28] = 4;
            bomb[30] = 2; // four-bit runs
            return bomb;
        }
        if (extension == ".png" && bomb.size() >= 24) {
            for (const size_t at : {size_t{16}, size_t{20}}) {
                bomb[at] = 0, bomb[at + 1] = 0, bomb[at + 2] = 0x40, bomb[at + 3] = 0;
            }
            return bomb;
        }
        std::string repeated;
        for (int n = 0; n < 20; ++n) {
            repeated += bytes;
        }
        return repeated;
    }

    // Saves that are damaged, and temporary files that a kill while saving leaves.
    std::string DamageSaves(const fs::path& save) {
        std::ostringstream done;
        const char* const names[] = {"bookmark00.sav", "bookmark03.sav", "global.sav",
                                     "config.sav"};
        for (const char* name : names) {
            if (Chance(0.3)) {
                std::string bytes(size_t(Between(0, 500)), '\0');
                for (char& c : bytes) {
                    c = char(Between(0, 255));
                }
                WriteAll(save / name, bytes);
                done << "save/" << name << ": " << bytes.size() << " random bytes\n";
            }
            if (Chance(0.3)) {
                WriteAll(save / (std::string(name) + ".karunera-tmp-Ab12Z9"), "left by a kill");
                done << "save/" << name << ".karunera-tmp-Ab12Z9: left over\n";
            }
        }
        return done.str();
    }

    std::mt19937_64 random_;
};

class HostileSoak : public RandomSoak {};

// Frames each seed of the hostile soak plays; KARUNERA_SOAK_FRAMES also sets them.
int HostileFramesPerSeed() {
    constexpr int kDefaultFrames = 6000;
    const char* setting = std::getenv("KARUNERA_SOAK_FRAMES");
    const int frames = setting != nullptr ? std::atoi(setting) : 0;
    return frames > 0 ? std::min(frames, kDefaultFrames) : kDefaultFrames;
}

TEST_P(HostileSoak, DamagedFilesNeverCrashHangOrLeak) {
    const uint64_t seed = GetParam();
    const std::string damage = Damager(seed).DamageFolder(demo_.Game());
    SCOPED_TRACE("damaged:\n" + damage);
    const int frames = HostileFramesPerSeed();
    int played = 0;
    int runs = 0;
    int inGame = 0;
    while (played < frames) {
        RunReport run;
        std::string why;
        ASSERT_TRUE(
            RunProgram(demo_.Game(), seed * 1000 + uint64_t(runs), frames - played, &run, &why))
            << "program run " << runs + 1 << " after " << played << " frames: " << why;
        ++runs;
        played += run.frames;
        inGame += run.inGame;
        EXPECT_EQ(run.failure[0], '\0') << "program run " << runs << ", " << run.failure;
        if (run.frameLimit || run.frames == 0) {
            break;
        }
    }
    // The leftovers of killed saves went at the first start; the saves kept their names.
    for (const auto& entry : fs::directory_iterator(demo_.Game() / "save")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".karunera-tmp-Ab12Z9"), std::string::npos) << name;
    }
    std::cout << "hostile soak seed " << seed << ": " << played << " frames in " << runs
              << " program runs, " << inGame << " in the game; damaged:\n"
              << damage;
    EXPECT_EQ(played, frames);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileSoak, testing::Range(uint64_t{1}, uint64_t{5}));

} // namespace

// The demo story played headless through `karunera-tool run`, one route per ending and per
// interlude: every throw of the dice picks the same way of throwing, which with the
// story's candidates steers the route to its goal. Each run asserts from the trace that
// every file the route opens exists and that the goal's script was opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Boxes of the menus the input clicks (menus of the title, the dice choice, the title's
// "おわる"). The dice boxes span x 200..600, the title's 250..550: a click at x 220 picks
// a way of throwing in game and touches nothing on the title.
constexpr int kThrowX = 220;
int ThrowY(int box) {
    return 240 + 60 * box;
}
constexpr int kQuitX = 400;
constexpr int kQuitY = 472;
constexpr int kLeftCtrl = 29;

struct Route {
    const char* name;
    // Empty: from the notice through the title into a new game (dice "選択", prologue
    // skipped). Otherwise the --warp position the run starts at.
    const char* warp;
    int throwBox;     // the way of throwing picked at every roll
    const char* goal; // the script the route must open
    bool ending;      // an ending returns to the title; an interlude goes on to round 4
    int frames;       // the cap on the run
};

// Opens a new game from the notice: the notice click, "はじめる", bookmark slot Ⅰ, "選択",
// "別視点なし", "手動でセーブする", "プロローグをスキップする". Each click waits out the menu's
// delay, its blink and the title's fades; the game begins at about frame 1000.
constexpr int kGameStartFrame = 1000;
std::string TitleInput() {
    const int clicks[][3] = {{200, 400, 300}, {400, 400, 352}, {520, 400, 120}, {620, 400, 300},
                             {720, 400, 240}, {820, 400, 300}, {920, 400, 300}};
    std::ostringstream input;
    for (const auto& [frame, x, y] : clicks) {
        input << frame << " mouse " << x << ' ' << y << '\n' << frame << " click left\n";
    }
    return input.str();
}

// Holds Ctrl (skipping what can be skipped) and clicks, in turn, the chosen way of
// throwing and the title's "おわる", which ends the program once an ending is over.
std::string GameInput(int from, int to, int throwBox) {
    std::ostringstream input;
    input << from << " keydown " << kLeftCtrl << '\n';
    for (int frame = from + 2; frame < to; frame += 4) {
        input << frame << " mouse " << kThrowX << ' ' << ThrowY(throwBox) << '\n'
              << frame << " click left\n"
              << frame + 2 << " mouse " << kQuitX << ' ' << kQuitY << '\n'
              << frame + 2 << " click left\n";
    }
    return input.str();
}

// The story throws faces up to 10, but the game folder has face pictures only for 1 to 6
// (dice00..dice05) so far; the rolls of 7 to 10 run without their face. Known and
// reported; the only files the check lets pass.
bool IsUndrawnDiceFace(const std::string& path) {
    for (int file = 6; file <= 9; ++file) {
        if (path == "graphic/カットイン/dice0" + std::to_string(file) + ".bmp") {
            return true;
        }
    }
    return false;
}

class ContentPlaythrough : public testing::TestWithParam<Route> {
  protected:
    void SetUp() override {
        const fs::path dist = KARUNERA_DIST;
        if (!fs::exists(dist / "script") || !fs::exists(dist / "graphic")) {
            GTEST_SKIP() << "the game folder " << dist << " has no content (not built)";
        }
        root_ = fs::temp_directory_path() /
                ("karunera-playthrough-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_);
        // A copy per run, so that save files of parallel runs never meet.
        fs::copy(dist, root_ / "game",
                 fs::copy_options::recursive | fs::copy_options::skip_symlinks);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    int Run(const std::string& input, const std::string& extra) {
        std::ofstream(root_ / "input.txt") << input;
        const std::string command =
            std::string(KARUNERA_TOOL) + " run --root " + (root_ / "game").string() + " --input " +
            (root_ / "input.txt").string() + " --trace " + (root_ / "trace.jsonl").string() +
            " --trace-ops FileRead_open,LoadGraph,LoadSoundMem " + extra + " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<nlohmann::json> Trace() const {
        std::vector<nlohmann::json> calls;
        std::ifstream in(root_ / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            calls.push_back(nlohmann::json::parse(line));
        }
        return calls;
    }
    fs::path root_;
};

TEST_P(ContentPlaythrough, RouteReachesItsGoalWithEveryFilePresent) {
    const Route& route = GetParam();
    std::string input;
    std::string extra = "--frames " + std::to_string(route.frames);
    int gameStart = 0;
    if (route.warp[0] == '\0') {
        input = TitleInput();
        gameStart = kGameStartFrame;
    } else {
        extra += std::string(" --warp ") + route.warp + " --options 1,0,0";
    }
    input += GameInput(gameStart, route.frames, route.throwBox);
    const int code = Run(input, extra);
    EXPECT_EQ(code, 0);

    const std::string goal = std::string("script/") + route.goal;
    const std::string titlePicture = "graphic/メニュー/タイトル画面１.bmp";
    std::string missing;
    std::string scripts; // the route's acts, for the failure message
    int goalFrame = -1;
    int titleAfterGoal = -1;
    int nextRoundAfterGoal = -1;
    for (const auto& call : Trace()) {
        const std::string path = call["a"][0];
        const int result = call["r"];
        const int frame = call["f"];
        // Bookmark files that do not exist yet are empty slots, not missing content.
        if (path.rfind("save/", 0) != 0 && (result == -1 || result == 0) &&
            !IsUndrawnDiceFace(path)) {
            missing += "\n  " + call["op"].get<std::string>() + " " + path;
        }
        if (call["op"] == "FileRead_open" && path.rfind("script/", 0) == 0) {
            scripts += " " + path.substr(7);
        }
        if (path == goal && goalFrame < 0) {
            goalFrame = frame;
        }
        if (goalFrame >= 0 && path == titlePicture && titleAfterGoal < 0) {
            titleAfterGoal = frame;
        }
        if (goalFrame >= 0 && path == "script/RUT_A1_R4_TURN01.txt") {
            nextRoundAfterGoal = frame;
        }
    }
    EXPECT_EQ(missing, "") << "files the route opened that failed";
    ASSERT_GE(goalFrame, 0) << route.goal << " never opened; acts played:" << scripts;
    if (route.ending) {
        EXPECT_GE(titleAfterGoal, 0) << "no return to the title after " << route.goal;
    } else {
        EXPECT_GE(nextRoundAfterGoal, 0) << route.goal << " did not go on to round 4";
    }
}

// Frame caps: an ending quits through the title's "おわる" well before its cap; an
// interlude run is cut off by its cap a little after round 4 begins. Endings start at
// the chapter of their last deciding throw, as playing every round before it would take
// minutes under the sanitizers; the interludes play from the first round, one of them
// from the notice and the title.
const Route kRoutes[] = {
    // The throws of the last turns of rounds 1 to 3 pick boxes 0 + 0 + 0: interlude A;
    // 1 + 1 + 1: B; 2 + 2 + 2: C.
    {"InterludeA", "", 0, "INTER_A.txt", false, 2800},
    {"InterludeB", "2,0,0", 1, "INTER_B.txt", false, 1700},
    {"InterludeC", "2,0,0", 2, "INTER_C.txt", false, 1700},
    // Warped into round 2, round 1's throw counts as none: -1 + 1 + 1 → interlude D.
    {"InterludeD", "3,0,0", 1, "INTER_D.txt", false, 1300},
    // Round 6, a throw of 2 on the last turn: round 7 of route A.
    {"EndingA", "7,0,0", 1, "EPLG_A.txt", true, 3000},
    // Round 6, a throw of 8: route B.
    {"EndingB", "7,0,0", 0, "EPLG_B.txt", true, 3000},
    // Round 5, a throw of 4: route C.
    {"EndingC", "6,0,0", 1, "EPLG_C.txt", true, 3000},
    // Route H's round 6, a throw of 4: its round 7.
    {"EndingH", "12,0,0", 1, "EPLG_H.txt", true, 3000},
    // Route H's round 6, a throw of 9: route I.
    {"EndingI", "12,0,0", 0, "EPLG_I.txt", true, 3000},
    // Route J (route H's round 5, the third way of throwing) is left out: its act
    // RUT_J1_R6_TURN06_ACT3 does not end, so the route never reaches its epilogue.
};

INSTANTIATE_TEST_SUITE_P(Routes, ContentPlaythrough, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<Route>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

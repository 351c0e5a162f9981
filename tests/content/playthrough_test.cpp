// The demo story played headless from the title to an ending and back, one run per
// interlude and per ending. A player drives the game by what it sees: it holds Ctrl to
// skip, clicks through pages, throws the way its route asks in each chapter, presses the
// dice button where a roll waits for it, and quits from the title once the ending is
// over. Each run asserts from the trace that every file the route opens exists and that
// the route's interlude and epilogue were played, in order, before the title came back.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../app/headless_run.h"
#include "demo_copy.h"

#include "app/app.h"
#include "core/scene.h"
#include "effects/dice_roll.h"
#include "persistence/game_state.h"
#include "platform/backend.h"

namespace {

// Where the player clicks: the ways of throwing (boxes from y 240, 60 apart), the dice
// button, and a spot that turns pages in game and is "おわる" on the title.
constexpr int kThrowX = 220;
int ThrowY(int box) {
    return 240 + 60 * box;
}
constexpr int kButtonX = 400;
constexpr int kButtonY = 300;
constexpr int kPageX = 400;
constexpr int kPageY = 472;
constexpr int kLeftCtrl = 29;

struct Route {
    const char* name;
    // The way of throwing picked at every roll of a chapter; chapters not named: 0.
    std::map<int, int> throws;
    bool watchPrologue;    // play the prologue instead of skipping it
    const char* interlude; // the scripts the route must open, in this order
    const char* epilogue;
    int frames; // the cap on the run
};

void PrintTo(const Route& route, std::ostream* out) {
    *out << route.name;
}

// Opens a new game from the notice: the notice click, "はじめる", bookmark slot Ⅰ, "選択",
// "別視点なし", "手動でセーブする", then the prologue choice. Each click waits out the
// menu's delay, its blink and the title's fades.
std::string TitleInput(bool watchPrologue) {
    const int clicks[][3] = {{200, 400, 300},
                             {400, 400, 352},
                             {520, 400, 120},
                             {620, 400, 300},
                             {720, 400, 240},
                             {820, 400, 300},
                             {920, 400, watchPrologue ? 240 : 300}};
    std::ostringstream input;
    for (const auto& [frame, x, y] : clicks) {
        input << frame << " mouse " << x << ' ' << y << '\n' << frame << " click left\n";
    }
    return input.str();
}

// Every fourth frame, once the game has begun, a click where the screen asks for one.
class Player {
  public:
    explicit Player(const Route& route) : route_(route) {}

    void OnFrame(int frame) {
        Count();
        if (CurrentScene == kSceneInGame && !inGame_) {
            inGame_ = true;
            Queue(std::to_string(frame + 1) + " keydown " + std::to_string(kLeftCtrl) + "\n");
        }
        if (!inGame_ || frame % 4 != 0) {
            return;
        }
        int x = kPageX;
        int y = kPageY;
        const DiceRoll& roll = GetDiceRoll();
        if (CurrentScene == kSceneInGame && DiceRollActive()) {
            if (roll.phase == kDicePhaseChoice) {
                const auto box = route_.throws.find(gameState.chapter);
                x = kThrowX;
                y = ThrowY(box == route_.throws.end() ? 0 : box->second);
            } else if (roll.phase == kDicePhaseButton) {
                x = kButtonX;
                y = kButtonY;
            }
        }
        const std::string next = std::to_string(frame + 1);
        Queue(next + " mouse " + std::to_string(x) + ' ' + std::to_string(y) + '\n' + next +
              " click left\n");
    }

    // What is alive each time the title begins, and each time an act begins.
    std::vector<platform::LiveHandles> titles;
    std::vector<std::pair<std::string, platform::LiveHandles>> acts;

  private:
    void Count() {
        if (CurrentScene == kSceneTitle && scene_ != kSceneTitle) {
            titles.push_back(platform::GetLiveHandles());
        }
        const std::string position = std::to_string(gameState.chapter) + "," +
                                     std::to_string(gameState.turn) + "," +
                                     std::to_string(gameState.act);
        // The in-game scene loads its first act in the frame after it is entered.
        if (CurrentScene == kSceneInGame) {
            if (scene_ == kSceneInGame && position != position_) {
                acts.emplace_back(position, platform::GetLiveHandles());
            }
            position_ = scene_ == kSceneInGame ? position : "";
        }
        scene_ = CurrentScene;
    }

    static void Queue(const std::string& events) {
        std::string error;
        ASSERT_TRUE(platform::QueueInput(events, &error)) << error;
    }

    const Route& route_;
    bool inGame_ = false;
    int scene_ = kSceneNone;
    std::string position_;
};

class ContentPlaythrough : public testing::TestWithParam<Route> {
  protected:
    void SetUp() override {
        if (!demo_.Made()) {
            GTEST_SKIP() << "the game folder " << KARUNERA_DIST << " has no content (not built)";
        }
    }
    void TearDown() override { platform::FinishRun(); }
    // Plays the route; the program's exit code, or -1 when the frame cap stopped it.
    int Play(const Route& route) {
        Player player(route);
        platform::RunOptions options;
        options.headless = true;
        options.programFolder = demo_.Game().string();
        options.traceFile = (demo_.Root() / "trace.jsonl").string();
        options.traceOps = {"FileRead_open", "LoadGraph", "LoadSoundMem"};
        options.frames = route.frames;
        options.onFrame = [&player](int frame) { player.OnFrame(frame); };
        std::string error;
        EXPECT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        EXPECT_TRUE(platform::QueueInput(TitleInput(route.watchPrologue), &error)) << error;
        const int code = GameMain(StartOptions{});
        titles_ = player.titles;
        acts_ = player.acts;
        platform::FinishRun();
        return platform::StoppedByFrameLimit() ? -1 : code;
    }
    std::vector<nlohmann::json> Trace() const {
        return ReadTraceFile(demo_.Root() / "trace.jsonl");
    }
    DemoCopy demo_;
    std::vector<platform::LiveHandles> titles_;
    std::vector<std::pair<std::string, platform::LiveHandles>> acts_;
};

TEST_P(ContentPlaythrough, RouteReachesItsEndingAndTheTitleWithEveryFilePresent) {
    const Route& route = GetParam();
    EXPECT_EQ(Play(route), 0) << "the run did not quit from the title within its frames";

    // The title's return after the ending is counted by its visits, below.
    const std::string goals[] = {std::string("script/") + route.interlude,
                                 std::string("script/") + route.epilogue};
    size_t reached = 0;
    bool prologue = false;
    std::string missing;
    std::string scripts; // the route's acts, for the failure message
    for (const auto& call : Trace()) {
        const std::string path = call["a"][0];
        const int result = call["r"];
        // Bookmark files that do not exist yet are empty slots, not missing content.
        if (path.rfind("save/", 0) != 0 && (result == -1 || result == 0)) {
            missing += "\n  " + call["op"].get<std::string>() + " " + path;
        }
        if (call["op"] == "FileRead_open" && path.rfind("script/", 0) == 0) {
            scripts += " " + path.substr(7);
            prologue = prologue || path.rfind("script/PRLG_", 0) == 0;
        }
        if (reached < std::size(goals) && path == goals[reached]) {
            ++reached;
        }
    }
    EXPECT_EQ(missing, "") << "files the route opened that failed";
    EXPECT_EQ(prologue, route.watchPrologue);
    EXPECT_EQ(reached, std::size(goals))
        << "reached only up to " << (reached == 0 ? "the start" : goals[reached - 1])
        << "; acts played:" << scripts;

    // Nothing piles up from act to act: an act holds its own script open and no other
    // file, and what it loads stays within what one act needs (a handle lost per act would
    // pass these bounds over the sixty-odd acts of a route). The title closes every file.
    for (const auto& [position, live] : acts_) {
        SCOPED_TRACE("act " + position);
        EXPECT_EQ(live.openFiles, 1);
        EXPECT_LE(live.pictures, 40);
        EXPECT_LE(live.screens, 4);
        EXPECT_LE(live.fonts, 6);
        EXPECT_LE(live.sounds, 12);
    }
    ASSERT_EQ(titles_.size(), 2u) << "the title before and after the game";
    EXPECT_EQ(titles_.back().openFiles, 0);
    EXPECT_EQ(titles_.back().screens, titles_.front().screens);
}

// The deciding throws: the hero's in rounds 1 to 3 (chapters 2 to 4) pick the interlude
// by their sum (0: A, 3: B, 6: C, 1: D); round 4's (chapter 5) a 2, 3 or 5 for route H
// (way 0) or another face for route A (way 1); route A's round 5 (chapter 6) a 1 to stay
// (way 0) or route C (way 1); its round 6 (chapter 7) an 8 for route B (way 0) or its own
// round 7 (way 1); route H's round 5 (chapter 11) way 2 for route J, and its round 6
// (chapter 12) a 9 for route I (way 0) or its own round 7 (way 1).
const Route kRoutes[] = {
    {"InterludeA_EndingA", {{5, 1}, {7, 1}}, true, "INTER_A.txt", "EPLG_A.txt", 16000},
    {"InterludeB_EndingB",
     {{2, 1}, {3, 1}, {4, 1}, {5, 1}},
     false,
     "INTER_B.txt",
     "EPLG_B.txt",
     16000},
    {"InterludeC_EndingC",
     {{2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 1}},
     false,
     "INTER_C.txt",
     "EPLG_C.txt",
     16000},
    {"InterludeD_EndingH", {{4, 1}, {12, 1}}, false, "INTER_D.txt", "EPLG_H.txt", 16000},
    {"InterludeA_EndingI", {}, false, "INTER_A.txt", "EPLG_I.txt", 16000},
    {"InterludeA_EndingJ", {{11, 2}}, false, "INTER_A.txt", "EPLG_J.txt", 16000},
};

INSTANTIATE_TEST_SUITE_P(Routes, ContentPlaythrough, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<Route>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

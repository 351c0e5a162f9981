// Story flow: entering and leaving the in-game scene, loading acts, and the tables that
// say which act follows which.
#include "story/story_flow.h"

#include "actscript/act_runner.h"
#include "audio/bgm.h"
#include "audio/se.h"
#include "conversation/backlog.h"
#include "conversation/talk_player.h"
#include "core/scene.h"
#include "effects/caption.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/fade.h"
#include "effects/presentation.h"
#include "effects/roulette.h"
#include "persistence/game_state.h"
#include "platform/platform.h"
#include "stage/actors.h"
#include "stage/stage_map.h"
#include "story/overlays.h"
#include "story/bookmark_picture.h"
#include "story/scenario_table.h"
#include "ui/auto_mode.h"

#include <cstdio>
#include <iterator>
#include <string>

int BookmarkSlot = 0;
bool ReplayActive = false;
bool ReturnToBookmarkList = false;
std::deque<StoryCursor> ReplayQueue;

namespace {

// Epilogues A, B, C, H, I and J are the chapters from kChapterEpilogueA to this one.
constexpr int kChapterEpilogueLast = 25;

int shadeGraph = -1;
int daylightGraph = -1;

// Other viewpoints: extra acts played inside a turn while the option is on.
struct ViewpointRow {
    int chapter;
    int turn;
    int actEnded;
    int nextAct;
};

constexpr ViewpointRow kViewpointTable[] = {
    {3, 1, 1, 5},   {3, 1, 5, 2},    {6, 5, 0, 5},    {6, 5, 5, 1},    {7, 1, 2, 10},
    {7, 1, 10, 4},  {7, 6, 0, 5},    {7, 6, 5, 2},    {8, 0, 1, 5},    {8, 0, 5, 3},
    {10, 5, 0, 10}, {10, 5, 10, 11}, {10, 5, 11, 2},  {12, 1, 1, 10},  {12, 1, 10, 2},
    {13, 3, 0, 5},  {13, 3, 5, 3},   {13, 6, 0, 5},   {13, 6, 5, 1},   {14, 1, 0, 10},
    {14, 1, 10, 3}, {15, 5, 0, 10},  {15, 5, 10, 11}, {15, 5, 11, 12}, {15, 5, 12, 3},
};

// What a row of the main table looks at besides the position.
enum class Test {
    Always,
    DiceResultIs, // lastDiceResult is one of the values
    ChoiceIs,     // lastDiceChoice is one of the values
    InterludeIs,  // interlude is one of the values
};

constexpr int kAny = -1;
// A value slot of a row that accepts nothing.
constexpr int kNone = -100;
// The next chapter of the row after round 3: the interlude pick.
constexpr int kInterludePick = -1;

struct MainRow {
    int firstChapter;
    int lastChapter;
    int turn;     // kAny matches every turn
    int actEnded; // kAny matches every act
    Test test;
    int values[3]; // the values the test accepts; unused slots are kNone
    StoryCursor next;
};

// The branches of the story; rows are tried in order and the first that matches wins.
constexpr MainRow kMainTable[] = {
    {4, 4, 7, kAny, Test::Always, {kNone, kNone, kNone}, {kInterludePick, 0, 0}},
    {5, 5, 6, 2, Test::InterludeIs, {16, 17, kNone}, {5, 7, 0}},
    {5, 5, 6, 2, Test::Always, {kNone, kNone, kNone}, {5, 7, 2}},
    {5, 5, 7, kAny, Test::DiceResultIs, {2, 3, 5}, {11, 0, 0}},
    {5, 5, 7, kAny, Test::Always, {kNone, kNone, kNone}, {6, 0, 0}},
    {6, 6, 7, kAny, Test::DiceResultIs, {1, kNone, kNone}, {7, 0, 0}},
    {6, 6, 7, kAny, Test::Always, {kNone, kNone, kNone}, {10, 0, 0}},
    {7, 7, 7, 0, Test::DiceResultIs, {8, kNone, kNone}, {7, 7, 2}},
    {7, 7, 7, 0, Test::Always, {kNone, kNone, kNone}, {8, 0, 0}},
    {7, 7, 7, 2, Test::Always, {kNone, kNone, kNone}, {7, 7, 3}},
    {7, 7, 7, kAny, Test::DiceResultIs, {8, kNone, kNone}, {9, 0, 0}},
    {7, 7, 7, kAny, Test::Always, {kNone, kNone, kNone}, {8, 0, 0}},
    {8, 8, 7, kAny, Test::Always, {kNone, kNone, kNone}, {20, 0, 0}},
    {9, 9, 5, kAny, Test::Always, {kNone, kNone, kNone}, {21, 0, 0}},
    {10, 10, 5, 4, Test::Always, {kNone, kNone, kNone}, {22, 0, 0}},
    {11, 11, 7, 0, Test::ChoiceIs, {0, 1, kNone}, {11, 7, 2}},
    {11, 11, 7, 0, Test::ChoiceIs, {2, kNone, kNone}, {11, 7, 5}},
    {11, 11, 7, 3, Test::Always, {kNone, kNone, kNone}, {12, 0, 0}},
    {11, 11, 7, 6, Test::Always, {kNone, kNone, kNone}, {15, 0, 0}},
    {12, 12, 7, 0, Test::DiceResultIs, {9, kNone, kNone}, {12, 7, 2}},
    {12, 12, 7, 0, Test::Always, {kNone, kNone, kNone}, {13, 0, 0}},
    {12, 12, 7, 2, Test::DiceResultIs, {9, kNone, kNone}, {12, 7, 3}},
    {12, 12, 7, 3, Test::Always, {kNone, kNone, kNone}, {14, 0, 0}},
    {13, 13, 6, 1, Test::Always, {kNone, kNone, kNone}, {23, 0, 0}},
    {14, 14, 6, kAny, Test::Always, {kNone, kNone, kNone}, {24, 0, 0}},
    {15, 15, 5, 3, Test::Always, {kNone, kNone, kNone}, {25, 0, 0}},
    {16, 19, kAny, kAny, Test::Always, {kNone, kNone, kNone}, {5, 0, 0}},
};

// True when the row is about the position, whatever its test says.
bool RowAtPosition(const MainRow& row, const StoryCursor& ended) {
    return ended.chapter >= row.firstChapter && ended.chapter <= row.lastChapter &&
           (row.turn == kAny || row.turn == ended.turn) &&
           (row.actEnded == kAny || row.actEnded == ended.act);
}

bool RowMatches(const MainRow& row, const StoryCursor& ended) {
    if (!RowAtPosition(row, ended)) {
        return false;
    }
    int value = 0;
    switch (row.test) {
    case Test::Always:
        return true;
    case Test::DiceResultIs:
        value = gameState.lastDiceResult;
        break;
    case Test::ChoiceIs:
        value = gameState.lastDiceChoice;
        break;
    case Test::InterludeIs:
        value = gameState.interlude;
        break;
    }
    for (int accepted : row.values) {
        if (accepted != kNone && accepted == value) {
            return true;
        }
    }
    return false;
}

// The interlude after round 3, decided by the ways of throwing that player 7 chose in
// the first three rounds.
int PickInterlude() {
    // Summed wide: the choices come from a bookmark, which may hold any numbers.
    const int64_t s = int64_t{gameState.diceRecord[1][7]} + gameState.diceRecord[2][7] +
                      gameState.diceRecord[3][7];
    switch (s % 4) { // the remainder keeps the sign of s
    case 1:
        return 19;
    case 2:
        return 18;
    case 3:
        return 17;
    default:
        return 16;
    }
}

const ScenarioEntry& CurrentEntry() {
    return ScenarioAt(gameState.chapter, gameState.turn, gameState.act);
}

void TakeReplayPosition() {
    const StoryCursor next = ReplayQueue.front();
    ReplayQueue.pop_front();
    gameState.chapter = next.chapter;
    gameState.turn = next.turn;
    gameState.act = next.act;
    gameState.lastDiceResult = 0;
    gameState.lastDiceChoice = 0;
}

void DeleteLightingGraphs() {
    DeleteGraph(shadeGraph);
    DeleteGraph(daylightGraph);
    shadeGraph = -1;
    daylightGraph = -1;
}

// What ends with the act being played, whatever comes next.
void EndPlay() {
    CloseActScript();
    TalkEnd();
    CloseCaption();
    StopBgm();
    StopFirstSe();
    DeleteLightingGraphs();
    ReleasePlayMarks();
}

bool IsEpilogue(int chapter) {
    return chapter >= kChapterEpilogueA && chapter <= kChapterEpilogueLast;
}

// An ending: an epilogue, or an act of the turn that leads into one.
bool InEnding(const StoryCursor& at) {
    if (IsEpilogue(at.chapter)) {
        return true;
    }
    for (const MainRow& row : kMainTable) {
        if (IsEpilogue(row.next.chapter) && RowMatches(row, at)) {
            return true;
        }
    }
    return false;
}

bool DefaultNextCursor(StoryCursor* cursor, const std::function<bool(const StoryCursor&)>& listed) {
    const StoryCursor ended = *cursor;
    // The next act of the turn, else the next chapter where a round's or the prologue's last
    // turn hands over, else the next turn.
    if (listed({ended.chapter, ended.turn, ended.act + 1})) {
        cursor->act = ended.act + 1;
        return true;
    }
    if (ended.chapter == kChapterPrologue) {
        *cursor = {2, 0, 0};
        return true;
    }
    if (ended.turn == 7 && (ended.chapter == 2 || ended.chapter == 3)) {
        *cursor = {ended.chapter + 1, 0, 0};
        return true;
    }
    // Past the last turn there is nowhere to go: the play-through ends.
    if (ended.turn + 1 >= kTurnCount) {
        return false;
    }
    *cursor = {ended.chapter, ended.turn + 1, 0};
    return true;
}

} // namespace

bool NextStoryCursor(StoryCursor* cursor) {
    const StoryCursor ended = *cursor;
    // A position outside the table (a warp or a record from elsewhere) has no successor.
    if (!IsStoryPosition(ended)) {
        return false;
    }
    if (gameState.viewpointOption == 1) {
        for (const ViewpointRow& row : kViewpointTable) {
            if (row.chapter == ended.chapter && row.turn == ended.turn &&
                row.actEnded == ended.act) {
                cursor->act = row.nextAct;
                return true;
            }
        }
    }
    for (const MainRow& row : kMainTable) {
        if (RowMatches(row, ended)) {
            *cursor = row.next;
            if (row.next.chapter == kInterludePick) {
                gameState.interlude = PickInterlude();
                *cursor = {gameState.interlude, 0, 0};
            }
            return true;
        }
    }
    return DefaultNextCursor(
        cursor, [](const StoryCursor& c) { return ActExists(c.chapter, c.turn, c.act); });
}

std::vector<StoryCursor>
PossibleNextCursors(const StoryCursor& ended,
                    const std::function<bool(const StoryCursor&)>& listed) {
    std::vector<StoryCursor> next;
    if (!IsStoryPosition(ended)) {
        return next;
    }
    for (const ViewpointRow& row : kViewpointTable) {
        if (row.chapter == ended.chapter && row.turn == ended.turn && row.actEnded == ended.act) {
            next.push_back({ended.chapter, ended.turn, row.nextAct});
        }
    }
    // Rows that test the play-through may match or not; the first that always matches ends
    // the search.
    for (const MainRow& row : kMainTable) {
        if (!RowAtPosition(row, ended)) {
            continue;
        }
        if (row.next.chapter == kInterludePick) {
            for (int interlude = kChapterInterludeA; interlude < kChapterInterludeA + 4;
                 ++interlude) {
                next.push_back({interlude, 0, 0});
            }
        } else {
            next.push_back(row.next);
        }
        if (row.test == Test::Always) {
            return next;
        }
    }
    StoryCursor cursor = ended;
    if (DefaultNextCursor(&cursor, listed)) {
        next.push_back(cursor);
    }
    return next;
}

void EnterGame() {
    CloseCutIn();
    CloseDiceRoll();
    CloseRoulette();
    CloseAllOverlays();
    BacklogReset();
    shadeGraph = LoadGraph(Utf8ToCp932(".\\graphic\\システム\\シェード.bmp").c_str());
    daylightGraph = LoadGraph(Utf8ToCp932(".\\graphic\\システム\\デイライト.bmp").c_str());
    if (ReplayActive && !ReplayQueue.empty()) {
        TakeReplayPosition();
    }
    LoadAct();
    SceneEntryPending = false;
}

bool LoadAct() {
    const ScenarioEntry& entry = CurrentEntry();
    LoadStageMap(entry.mapFile.c_str());
    ClearActorOrders();
    const bool opened = OpenActScript(entry.scriptFile.c_str());
    if (!ActExists(gameState.chapter, gameState.turn, gameState.act)) {
        std::fprintf(stderr, "karunera: the act table has no chapter %d, turn %d, act %d\n",
                     gameState.chapter, gameState.turn, gameState.act);
    } else if (!opened) {
        std::fprintf(
            stderr,
            "karunera: the act script script/%s cannot be opened (chapter %d, turn %d, act %d)\n",
            Cp932ToUtf8(entry.scriptFile).c_str(), gameState.chapter, gameState.turn,
            gameState.act);
    }
    SetupStage(entry.mapFile.c_str());
    // Skipping never runs into an ending the player has not read.
    talkPlayer.unreadStopsSkip =
        !ReplayActive && InEnding({gameState.chapter, gameState.turn, gameState.act});
    // The act starts held black until its script opens the picture.
    StartFade(kFadeHoldBlack);
    ActSnapshot = gameState;
    return opened;
}

bool AdvanceStory() {
    if (ReplayActive) {
        if (ReplayQueue.empty()) {
            return false;
        }
        TakeReplayPosition();
    } else {
        if (IsEpilogue(gameState.chapter)) {
            return false;
        }
        StoryCursor cursor{gameState.chapter, gameState.turn, gameState.act};
        if (!NextStoryCursor(&cursor)) {
            return false;
        }
        gameState.chapter = cursor.chapter;
        gameState.turn = cursor.turn;
        gameState.act = cursor.act;
    }
    ReleaseStage();
    // An act whose script cannot be opened ends at once and never plays: saving it would
    // move the bookmark past acts the player never saw, and a damaged story would carry
    // it to an ending.
    if (LoadAct() && !ReplayActive && gameState.autosaveOption == 1) {
        WriteStampedBookmark(ActSnapshot, BookmarkSlot, PictureMoment::ActShown);
    }
    return true;
}

void RestartAct() {
    CloseActScript();
    TalkEnd();
    CloseCaption();
    CloseCutIn();
    CloseDiceRoll();
    CloseRoulette();
    CloseAllOverlays();
    StopBgm();
    ClearSe();
    gameState = ActSnapshot;
    ReleaseStage();
    LoadAct();
}

void LeaveGame() {
    EndPlay();
    // The dice's and roulette's pictures stay while play goes on, also from a bookmark.
    ReleaseKeptPictures();
    ChangeScene(kSceneTitle);
}

bool ResumeFromBookmark() {
    GameState record = gameState;
    if (!ReadBookmark(record, BookmarkSlot) ||
        !ActExists(record.chapter, record.turn, record.act)) {
        return false;
    }
    EndPlay();
    ReleaseStage();
    gameState = record;
    // The scene's entry closes what is open and loads the bookmark's act.
    SceneEntryPending = true;
    return true;
}

void WarpToStory(const StoryCursor& cursor, int diceOption, int viewpointOption, int autosaveOption,
                 int slot) {
    InitGameState(gameState, viewpointOption, diceOption, autosaveOption, 0);
    gameState.chapter = cursor.chapter;
    gameState.turn = cursor.turn;
    gameState.act = cursor.act;
    ReplayActive = false;
    ReplayQueue.clear();
    BookmarkSlot = slot;
    PreviousScene = kSceneTitle;
    CurrentScene = kSceneInGame;
    SceneEntryPending = true;
}

bool IsStoryPosition(const StoryCursor& cursor) {
    return cursor.chapter >= 0 && cursor.chapter < kChapterCount && cursor.turn >= 0 &&
           cursor.turn < kTurnCount && cursor.act >= 0 && cursor.act < kActCount;
}

int ShadeGraph() {
    return shadeGraph;
}

int DaylightGraph() {
    return daylightGraph;
}

int CurrentLighting() {
    return CurrentEntry().lighting;
}

void ResetStoryFlow() {
    BookmarkSlot = 0;
    ReplayActive = false;
    ReturnToBookmarkList = false;
    ReplayQueue.clear();
    shadeGraph = -1;
    daylightGraph = -1;
}

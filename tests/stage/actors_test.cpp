// Actors: orders and their timing, steps, turns, places, pauses, hops, balloons, player
// control, the chip frames drawn, and doors.
#include "stage/actors.h"

#include <array>

#include <gtest/gtest.h>

#include "audio/se.h"
#include "stage/stage_map.h"
#include "stage_test_support.h"

namespace {

using nlohmann::json;
using stage_test::CallsOf;
using stage_test::Cp932;
using stage_test::HeadlessStage;
using stage_test::MapSpec;
using stage_test::MapText;

// One in-game tick of the stage, in the scene's order.
void Tick(const InputState& input = {}) {
    ProcessActorOrders();
    UpdateActors(input);
    UpdateDoors();
}

void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
        Tick();
    }
}

// The act runner's wait on actors.
bool ActionWaitHolds(int uid) {
    if (uid == -1) {
        return AnyActorOrderPending() || IsActorSliding(-1);
    }
    return HasPendingOrder(uid) || IsActorSliding(uid);
}

void StopAllSe() {
    while (StopFirstSe()) {
    }
}

const Actor& ActorOf(int uid) {
    return ActorAt(FindActor(uid));
}

// A 10 x 10 room, free but for the blocked cell (1, 0).
class StageActorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MapSpec map;
        map.width = 10;
        map.height = 10;
        map.layers[3].assign(100, 0);
        map.layers[3][1] = 1;
        content_.Write("map/room.txt", MapText(map));
        content_.Start({"DrawRectGraph"});
        ASSERT_TRUE(LoadStageMap("room.txt"));
        SetupStage("room.txt");
    }

    HeadlessStage content_;
};

TEST_F(StageActorTest, WalkOfThreeStepsTakesFortyEightTicksAndLeavesTheQueueAtItsLastStep) {
    AppearActor(7, kControlScript, 32, 48, "a", 1, 1, kFaceDown);
    EnqueueOrder({ActorOrderKind::Walk, 7, 3, 0, 2});
    Tick();
    EXPECT_EQ(ActorOf(7).x, 2);
    EXPECT_EQ(ActorOf(7).facing, kFaceRight);
    EXPECT_EQ(ActorPixelX(ActorOf(7)), 2 * 32 - 30);
    Ticks(31);
    EXPECT_TRUE(HasPendingOrder(7));
    Tick(); // tick 33: the third step begins
    EXPECT_FALSE(HasPendingOrder(7));
    EXPECT_EQ(ActorOf(7).x, 4);
    EXPECT_TRUE(ActionWaitHolds(7));
    EXPECT_TRUE(ActionWaitHolds(-1));
    Ticks(14);
    EXPECT_TRUE(IsActorSliding(7));
    Tick(); // tick 48
    EXPECT_FALSE(ActionWaitHolds(7));
    EXPECT_FALSE(ActionWaitHolds(-1));
    EXPECT_EQ(ActorPixelX(ActorOf(7)), 4 * 32);
    EXPECT_EQ(ActorOf(7).prevX, 4);
}

// Each row: the order, then the cell and facing after every 16-tick step.
TEST_F(StageActorTest, WalksTakeTheirXStepsFirstAndBackOffsFaceAway) {
    const struct {
        const char* name;
        ActorOrder order;
        std::vector<std::array<int, 3>> steps; // x, y, facing after each step
    } cases[] = {
        {"walk right then up",
         {ActorOrderKind::Walk, 1, 2, -1, 2},
         {{{5, 4, kFaceRight}}, {{6, 4, kFaceRight}}, {{6, 3, kFaceUp}}}},
        {"walk left then down",
         {ActorOrderKind::Walk, 1, -1, 2, 2},
         {{{3, 4, kFaceLeft}}, {{3, 5, kFaceDown}}, {{3, 6, kFaceDown}}}},
        {"back off up", {ActorOrderKind::BackOff, 1, 0, -1, 2}, {{{4, 3, kFaceDown}}}},
        {"back off right then down",
         {ActorOrderKind::BackOff, 1, 1, 1, 2},
         {{{5, 4, kFaceLeft}}, {{5, 5, kFaceUp}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeaveActor(1);
        AppearActor(1, kControlScript, 32, 48, "a", 4, 4, kFaceDown);
        EnqueueOrder(c.order);
        for (const auto& step : c.steps) {
            Tick();
            // Every step slides from the cell the previous one reached.
            EXPECT_EQ(ActorOf(1).slide, 30);
            Ticks(15);
            EXPECT_EQ(ActorOf(1).x, step[0]);
            EXPECT_EQ(ActorOf(1).y, step[1]);
            EXPECT_EQ(ActorOf(1).facing, step[2]);
        }
        EXPECT_FALSE(ActionWaitHolds(-1));
    }
}

TEST_F(StageActorTest, OrdersForOneActorRunInQueueOrder) {
    AppearActor(1, kControlScript, 32, 48, "a", 4, 4, kFaceDown);
    AppearActor(2, kControlScript, 32, 48, "b", 6, 6, kFaceDown);
    EnqueueOrder({ActorOrderKind::Walk, 1, 1, 0, 2});
    EnqueueOrder({ActorOrderKind::Turn, 1, kFaceUp});
    EnqueueOrder({ActorOrderKind::Turn, 2, kFaceLeft}); // another actor: at once
    Tick();
    EXPECT_EQ(ActorOf(2).facing, kFaceLeft);
    Ticks(15); // the step's slide runs out in tick 16
    EXPECT_EQ(ActorOf(1).facing, kFaceRight);
    EXPECT_TRUE(HasPendingOrder(1));
    Tick();
    EXPECT_EQ(ActorOf(1).facing, kFaceUp);
    EXPECT_FALSE(HasPendingOrder(1));
}

TEST_F(StageActorTest, PlaceIgnoresAPauseButWaitsForAStep) {
    AppearActor(1, kControlScript, 32, 48, "a", 4, 4, kFaceDown);
    EnqueueOrder({ActorOrderKind::Pause, 1, 10});
    EnqueueOrder({ActorOrderKind::Place, 1, 8, 2, kFaceLeft});
    Tick();
    EXPECT_EQ(ActorOf(1).x, 8);
    EXPECT_EQ(ActorOf(1).y, 2);
    EXPECT_EQ(ActorOf(1).facing, kFaceLeft);
    EXPECT_EQ(ActorOf(1).pause, 9);
    // Pause and hop orders do not hold an action wait; the pause itself does not either.
    EXPECT_FALSE(ActionWaitHolds(1));

    AppearActor(2, kControlScript, 32, 48, "b", 4, 4, kFaceDown);
    EnqueueOrder({ActorOrderKind::Walk, 2, 0, 1, 8});
    EnqueueOrder({ActorOrderKind::Place, 2, 0, 0, kFaceUp});
    Tick();
    EXPECT_EQ(ActorOf(2).y, 5);
    Ticks(3); // at speed 8 the step's slide runs out in its 4th tick
    EXPECT_TRUE(HasPendingOrder(2));
    Tick();
    EXPECT_EQ(ActorOf(2).x, 0);
    EXPECT_EQ(ActorOf(2).y, 0);
    EXPECT_EQ(ActorOf(2).facing, kFaceUp);
}

TEST_F(StageActorTest, OrdersWaitForTheirActorAndUnknownOnesAreDropped) {
    EnqueueOrder({ActorOrderKind::Walk, 9, 1, 0, 2});
    EnqueueOrder({static_cast<ActorOrderKind>(4), 9, 1, 1, 1});
    EnqueueOrder({ActorOrderKind::Hop, 9});
    Ticks(3);
    ASSERT_EQ(CurrentStage().orders.size(), 1u);
    EXPECT_TRUE(HasPendingOrder(9));

    AppearActor(9, kControlScript, 32, 48, "a", 2, 2, kFaceDown);
    EnqueueOrder({ActorOrderKind::Walk, 9, 0, 0, 2});
    Tick();
    EXPECT_EQ(ActorOf(9).x, 3);
    EXPECT_TRUE(CurrentStage().orders.empty());
}

TEST_F(StageActorTest, AQueuedOrderFollowsTheFirstActorOfItsUidAsActorsLeave) {
    // Actors 1 and 7, then a second 7: the walk is the first 7's until it leaves, then
    // the second's; the one before them leaving moves neither.
    AppearActor(1, kControlScript, 32, 48, "a", 0, 5, kFaceDown);
    AppearActor(7, kControlScript, 32, 48, "a", 2, 2, kFaceDown);
    AppearActor(7, kControlScript, 32, 48, "a", 2, 7, kFaceDown);
    EnqueueOrder({ActorOrderKind::Walk, 7, 4, 0, 2});
    Tick();
    EXPECT_EQ(ActorAt(1).x, 3);
    LeaveActor(1);
    Ticks(16);
    EXPECT_EQ(ActorAt(0).x, 4); // the first 7, now first in the list, took its second step
    LeaveActor(7);
    Ticks(17);
    EXPECT_EQ(ActorAt(0).y, 7);
    EXPECT_EQ(ActorAt(0).x, 4); // the second 7 took the two steps left
    EXPECT_TRUE(CurrentStage().orders.empty());
}

TEST_F(StageActorTest, BalloonsShowForOneHundredTicksOnTheChosenActors) {
    AppearActor(4, kControlScript, 32, 48, "a", 1, 1, kFaceDown);
    AppearActor(5, kControlScript, 32, 48, "b", 2, 2, kFaceDown);
    AppearActor(6, kControlScript, 32, 48, "c", 3, 3, kFaceDown);
    AppearActor(6, kControlScript, 32, 48, "d", 4, 4, kFaceDown);
    SetBalloon(-1, 5, kBalloonSurprise);
    const auto& actors = CurrentStage().actors;
    EXPECT_EQ(actors[0].balloon, kBalloonSurprise);
    EXPECT_EQ(actors[1].balloon, kBalloonNone);
    EXPECT_EQ(actors[3].balloon, kBalloonSurprise);

    SetBalloon(6, -1, kBalloonQuestion); // only the first actor with the uid
    EXPECT_EQ(actors[2].balloon, kBalloonQuestion);
    EXPECT_EQ(actors[3].balloon, kBalloonSurprise);
    SetBalloon(4, -1, kBalloonNone);
    EXPECT_EQ(actors[0].balloon, kBalloonNone);

    Ticks(100);
    EXPECT_EQ(actors[2].balloon, kBalloonQuestion);
    Tick();
    EXPECT_EQ(actors[2].balloon, kBalloonNone);
    SetBalloon(42, -1, kBalloonSilence); // no such actor: nothing happens
    LeaveActor(42);
    EXPECT_EQ(actors.size(), 4u);
}

// Only the first held arrow counts; a blocked cell turns the actor without moving it.
TEST_F(StageActorTest, PlayerControlStepsOntoFreeCellsOnly) {
    const struct {
        const char* name;
        KeyState up, down, left, right;
        int facing, x, y;
    } cases[] = {
        {"up into the wall", KeyState::Held, KeyState::Held, KeyState::Up, KeyState::Up, kFaceUp, 1,
         1},
        {"down", KeyState::Up, KeyState::Pressed, KeyState::Up, KeyState::Up, kFaceDown, 1, 2},
        {"left before right", KeyState::Up, KeyState::Up, KeyState::Held, KeyState::Held, kFaceLeft,
         0, 1},
        {"released is not held", KeyState::Released, KeyState::Up, KeyState::Up, KeyState::Up,
         kFaceRight, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeaveActor(1);
        LeaveActor(2);
        AppearActor(1, kControlPlayer, 32, 48, "hero", 1, 1, kFaceRight);
        AppearActor(2, kControlScript, 32, 48, "npc", 5, 5, kFaceRight);
        InputState input;
        input.up = c.up;
        input.down = c.down;
        input.left = c.left;
        input.right = c.right;
        Tick(input);
        EXPECT_EQ(ActorOf(1).facing, c.facing);
        EXPECT_EQ(ActorOf(1).x, c.x);
        EXPECT_EQ(ActorOf(1).y, c.y);
        if (c.x != 1 || c.y != 1) {
            EXPECT_EQ(ActorOf(1).slide, 32);
            EXPECT_EQ(ActorOf(1).speed, 2);
        }
        EXPECT_EQ(ActorOf(2).x, 5);
        EXPECT_EQ(ActorOf(2).facing, kFaceRight);
    }
}

TEST_F(StageActorTest, BodyShowsTheWalkFramesAndTheHop) {
    AppearActor(1, kControlScript, 32, 48, "a", 4, 4, kFaceDown);
    EnqueueOrder({ActorOrderKind::Walk, 1, 2, 0, 4});
    for (int i = 0; i < 16; ++i) {
        Tick();
        DrawActorBody(ActorOf(1));
    }
    EnqueueOrder({ActorOrderKind::Hop, 1});
    for (int i = 0; i < 8; ++i) {
        Tick();
        DrawActorBody(ActorOf(1));
    }
    EnqueueOrder({ActorOrderKind::Turn, 1, -1});
    Tick();
    DrawActorBody(ActorOf(1));

    const auto draws = CallsOf(content_.Finish(), "DrawRectGraph");
    ASSERT_EQ(draws.size(), 25u);
    std::vector<int> columns;
    for (int i = 0; i < 16; ++i) {
        columns.push_back(int(draws[i]["a"][2]) / 32);
        EXPECT_EQ(draws[i]["a"][3], kFaceRight * 48);
    }
    EXPECT_EQ(columns, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 2, 2, 2, 2, 2, 2, 2, 0}));
    // Standing on (6, 4), with the camera in the middle of the room at (160, 160).
    std::vector<int> hop;
    for (int i = 16; i < 24; ++i) {
        EXPECT_EQ(draws[i]["a"][0], 6 * 32 + 400 - 160);
        hop.push_back(int(draws[i]["a"][1]) - (4 * 32 + 330 - 48 - 160));
    }
    EXPECT_EQ(hop, (std::vector<int>{-2, -2, -4, -4, -4, -2, -2, 0}));
    // A facing the chip has no row for is drawn facing down.
    EXPECT_EQ(draws[24]["a"][3], 0);
}

TEST_F(StageActorTest, DoorsSoundWhenTheFirstActorStepsOnAndTheLastStepsOff) {
    const std::string room = Cp932("学生部屋.txt"); // a door on (1, 6)
    LoadStageMap(room.c_str());
    AppearActor(1, kControlScript, 32, 48, "a", 5, 5, kFaceDown);
    SetupStage(room.c_str());
    StopAllSe();
    AppearActor(1, kControlScript, 32, 48, "a", 1, 5, kFaceDown);
    AppearActor(2, kControlScript, 32, 48, "b", 2, 6, kFaceDown);
    Tick();
    EXPECT_TRUE(seList.empty());

    EnqueueOrder({ActorOrderKind::Walk, 1, 0, 1, 2}); // onto the door
    Tick();
    ASSERT_EQ(seList.size(), 1u);
    EnqueueOrder({ActorOrderKind::Walk, 2, -1, 0, 2}); // onto it too
    Ticks(16);
    EnqueueOrder({ActorOrderKind::Walk, 1, 1, 0, 2}); // off, the other stays
    Ticks(16);
    EXPECT_EQ(seList.size(), 1u);
    EnqueueOrder({ActorOrderKind::Walk, 2, 0, -1, 2}); // the last one off
    Tick();
    ASSERT_EQ(seList.size(), 2u);
    EXPECT_EQ(seList[0].path, Cp932(".\\sound\\ドア関係（音人）\\sei_ge_doa_tuyoku_op01.mp3"));
    EXPECT_EQ(seList[1].path, Cp932(".\\sound\\ドア関係（音人）\\sei_ge_doa_tuyoku_cl01.mp3"));
    StopAllSe();
}

} // namespace

// The camera: timed moves, moves started during a move, following an actor, and the
// camera command's choice between them.
#include "stage/camera.h"

#include <gtest/gtest.h>

#include "stage/stage_map.h"
#include "stage_test_support.h"

namespace {

using stage_test::HeadlessStage;
using stage_test::MapSpec;
using stage_test::MapText;

// A 20 x 15 map: the camera starts in its middle, at (320, 240).
class StageCameraTest : public ::testing::Test {
  protected:
    // A failed ASSERT here is fatal, so gtest skips the test body instead of running it without a
    // map.
    void SetUp() override {
        MapSpec map;
        map.width = 20;
        map.height = 15;
        content_.Write("map/hall.txt", MapText(map));
        content_.Start({});
        ASSERT_TRUE(LoadStageMap("hall.txt"));
    }

    // Map pixels, read from the stage that UpdateCamera writes to; CurrentCamera holds the state
    // of the move, such as framesLeft and follow.
    static std::pair<int, int> Position() {
        return {CurrentStage().cameraX, CurrentStage().cameraY};
    }

    HeadlessStage content_;
};

TEST_F(StageCameraTest, MovesInEqualStepsAndReachesTheTargetAfterItsFrames) {
    EXPECT_EQ(Position(), std::make_pair(320, 240));
    MoveCameraTo(420, 140, 10);
    std::vector<int> xs;
    for (int tick = 0; tick < 11; ++tick) {
        // Checked before the update: the first update still shows the start, 320, and each later
        // one adds 100 / 10 = 10. The eleventh runs with framesLeft already at 0 and lands on 420.
        EXPECT_EQ(CurrentCamera().framesLeft > 0, tick < 10);
        UpdateCamera();
        xs.push_back(CurrentStage().cameraX);
    }
    EXPECT_EQ(xs, (std::vector<int>{320, 330, 340, 350, 360, 370, 380, 390, 400, 410, 420}));
    EXPECT_EQ(Position(), std::make_pair(420, 140));
    EXPECT_EQ(CurrentCamera().framesLeft, 0);

    // With zero frames a single update is enough to reach the target.
    MoveCameraTo(0, 0, 0);
    UpdateCamera();
    EXPECT_EQ(Position(), std::make_pair(0, 0));
}

TEST_F(StageCameraTest, AMoveStartedDuringAMoveBeginsAtThePreviousTarget) {
    MoveCameraTo(420, 240, 10);
    for (int tick = 0; tick < 5; ++tick) {
        UpdateCamera();
    }
    // Five updates make only four steps of 10, since the first shows the start: 320 + 40.
    EXPECT_EQ(CurrentStage().cameraX, 360);
    MoveCameraTo(420, 340, 4);
    UpdateCamera();
    // The new move starts from 420, the old target, so the camera jumps there from 360.
    EXPECT_EQ(Position(), std::make_pair(420, 240));
    // Truncated toward zero: 3/4 of -100 and so on.
    UpdateCamera();
    EXPECT_EQ(CurrentStage().cameraY, 265);
}

TEST_F(StageCameraTest, FollowsAnActorOnceItExists) {
    FollowActor(3, 0);
    UpdateCamera();
    // Actor 3 does not exist yet, so the camera stays put, but the follow remains in force.
    EXPECT_EQ(Position(), std::make_pair(320, 240));

    AppearActor(3, kControlScript, 32, 48, "a", 2, 5, kFaceDown);
    UpdateCamera();
    EXPECT_EQ(Position(), std::make_pair(2 * 32 + 16, 5 * 32 + 16));
    // In the middle of a step the target lies between the two cells.
    EnqueueOrder({ActorOrderKind::Walk, 3, 1, 0, 2});
    // The order sets the actor on cell 3 with a slide of 32, and UpdateActors takes off 2. The
    // camera must update last to see the remaining 30: 96 - 30 + 16 = 82.
    ProcessActorOrders();
    UpdateActors({});
    UpdateCamera();
    EXPECT_EQ(Position(), std::make_pair(3 * 32 - 30 + 16, 5 * 32 + 16));
    // Another move ends the following.
    MoveCameraTo(0, 0, 0);
    UpdateActors({});
    UpdateCamera();
    EXPECT_EQ(Position(), std::make_pair(0, 0));
    EXPECT_FALSE(CurrentCamera().follow);
}

TEST_F(StageCameraTest, CameraCommandChoosesTheMoveByCellThenActWord) {
    AppearActor(8, kControlScript, 32, 48, "a", 1, 1, kFaceDown);
    // A masX and masY of -1 mean that no cell is given, which leaves the choice to act.
    const struct {
        const char* name;
        int act, posX, posY, masX, masY;
        std::pair<int, int> position;
    } cases[] = {
        {"a cell wins over the act word", kCameraFollow, 5, 5, 3, 4, {3 * 32 + 16, 4 * 32 + 16}},
        {"set: from the middle of the map", kCameraSet, -20, 10, -1, -1, {300, 250}},
        {"move: from where the camera is", kCameraMove, -20, 10, -1, -1, {80, 110}},
        {"follow", kCameraFollow, 0, 0, -1, -1, {48, 48}},
        {"a huge cell stays far but sane",
         kCameraMove,
         0,
         0,
         2000000000,
         -2000000000,
         {(1 << 20) * 32, -(1 << 20) * 32 + 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts every case at (100, 100) and ends a follow left by the case before. The "move" row
        // counts from here, 100 - 20 = 80, while "set" counts from the middle, 320 - 20 = 300.
        MoveCameraTo(100, 100, 0);
        UpdateCamera();
        CameraCommand(c.act, c.posX, c.posY, c.masX, c.masY, 0, 8);
        UpdateCamera();
        EXPECT_EQ(Position(), c.position);
    }
}

} // namespace

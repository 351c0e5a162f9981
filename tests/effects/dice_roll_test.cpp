#include "effects/dice_roll.h"

#include "core/input.h"
#include "core/scene.h"
#include "effects_fixture.h"
#include "persistence/game_state.h"
#include "ui/choice_menu.h"

#include <cstring>
#include <set>

namespace {

class DiceRollTest : public EffectsFixture {
  protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        gameState = GameState{};
        gameState.chapter = 3; // round 2
        gameState.turn = 5;
        // Choices run from 0 to 2, so -1 marks an entry that no roll has written.
        for (auto& round : gameState.diceRecord) {
            for (int& choice : round) {
                choice = -1;
            }
        }
        gameState.lastDiceResult = -1;
        gameState.lastDiceChoice = 0;
    }

    // One in-game tick and frame: the roll with the scene's input, then the menu, then
    // the drawing when asked for. clickNow presses the left button for this tick's mouse
    // sample (the pointer sits where the input script put it).
    void Tick(const InputState& input, bool clickNow = false, bool draw = false) {
        // The scene's input and the mouse sample are separate: the roll is given the first as an
        // argument, while a click meant for the menu goes through the second.
        MouseSample.left = clickNow ? 1 : 0;
        // The roll is updated before the menu, so it notices a closed menu one tick after the
        // closing. Swapping the two would shift the tick counts that the button tests expect.
        UpdateDiceRoll(input);
        MenuUpdate();
        if (draw) {
            SetBackgroundColor(40, 40, 40);
            ClearDrawScreen();
            DrawDiceRoll();
        }
        ScreenFlip();
        ++tick_;
    }

    // Ticks with no input in the scene until the roll ends; returns the ticks run.
    int RunToEnd() {
        const InputState idle;
        int ticks = 0;
        // The limit is far above the 801 updates of a roll without input, so one that doesn't end
        // fails its test instead of hanging it.
        while (DiceRollActive() && ticks < 5000) {
            Tick(idle);
            ++ticks;
        }
        return ticks;
    }

    int tick_ = 0;
};

TEST_F(DiceRollTest, TheCountRuleAndTheFacePicturesLoaded) {
    struct Case {
        int num1, num2, num3;
        int count;
        std::vector<std::string> faces; // face pictures asked for
    };
    // Counting stops at the first -1 after num1, so in 4, -1, 5 the 5 is ignored. Only -1 means
    // absent: 0, -3, -7 counts as three. Face 4 asks for dice03.bmp, as the file numbers start at
    // 0.
    const Case cases[] = {
        {4, -1, -1, 1, {"graphic/カットイン/dice03.bmp"}},
        {4, -1, 5, 1, {"graphic/カットイン/dice03.bmp"}},
        {4, 6, -1, 2, {"graphic/カットイン/dice03.bmp", "graphic/カットイン/dice05.bmp"}},
        {1,
         2,
         3,
         3,
         {"graphic/カットイン/dice00.bmp", "graphic/カットイン/dice01.bmp",
          "graphic/カットイン/dice02.bmp"}},
        // Faces below 1 have no picture; the roll still runs.
        {-1, -1, -1, 1, {}},
        {0, -3, -7, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num1 << ", " << c.num2 << ", " << c.num3);
        StartPlatform();
        // The first candidate is the last argument and the third is the first one, with the mode
        // in between. Numbers passed in reading order would swap candidates.
        StartDiceRoll(c.num3, c.num2, kDiceRandom, c.num1);
        EXPECT_EQ(GetDiceRoll().count, c.count);
        RunToEnd();
        EXPECT_EQ(gameState.lastDiceResult, GetDiceRoll().faces[GetDiceRoll().chosen]);
        Finish();
        std::vector<std::string> loaded;
        for (const auto& call : Calls("LoadGraph")) {
            loaded.push_back(call["a"][0]);
        }
        // The four rolling pictures are asked for before the faces, so face pictures start at
        // index 4 of the load calls.
        ASSERT_EQ(loaded.size(), 4 + c.faces.size());
        EXPECT_EQ(loaded[0], "graphic/カットイン/diceroll00.bmp");
        EXPECT_EQ(loaded[3], "graphic/カットイン/diceroll03.bmp");
        EXPECT_EQ(std::vector<std::string>(loaded.begin() + 4, loaded.end()), c.faces);
        EXPECT_EQ(Calls("CreateFontToHandle").size(), 2u);
        EXPECT_EQ(Calls("DeleteFontToHandle").size(), 2u);
        EXPECT_TRUE(Calls("DeleteGraph").empty()); // the pictures are missing
    }
}

TEST_F(DiceRollTest, ARandomRollIsDecidedAtTheStartAndWrittenAtTheEnd) {
    StartPlatform();
    StartDiceRoll(9, 7, kDiceRandom, 2);
    EXPECT_EQ(GetDiceRoll().phase, kDicePhaseRolling);
    // Read before any update, so the comparison at the end shows that the choice was not made or
    // changed while rolling.
    const int chosen = GetDiceRoll().chosen;
    // With no input the roll ends in its 801st update (counter 800).
    EXPECT_EQ(RunToEnd(), 801);
    EXPECT_FALSE(DiceRollActive());
    const int faces[] = {2, 7, 9};
    EXPECT_EQ(gameState.lastDiceResult, faces[chosen]);
    EXPECT_EQ(gameState.lastDiceChoice, chosen);
    EXPECT_EQ(gameState.diceRecord[2][5], chosen);
    EXPECT_EQ(gameState.diceRecord[2][4], -1);
    Finish();
    const auto rands = Calls("GetRand");
    ASSERT_EQ(rands.size(), 1u);
    EXPECT_EQ(rands[0]["a"][0], 300);
    // The single random number, drawn with an upper bound of 300, picks the candidate by its
    // remainder: 100 would give 100 % 3 = 1, the second face.
    EXPECT_EQ(rands[0]["r"].get<int>() % 3, chosen);
    const auto sounds = Calls("LoadSoundMem");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["a"][0], "sound/DiceB11(WEB WAVE LIB 音と声のonline素材集).wav");
    EXPECT_EQ(sounds[0]["f"], 200);
}

TEST_F(DiceRollTest, EveryCandidateComesOutOfRandomRolls) {
    StartPlatform();
    InputState ctrl;
    // Held ctrl ends each roll at counter 200, in its 201st update, so the 30 rolls take 6030
    // ticks rather than 24030.
    ctrl.ctrl = KeyState::Held;
    std::set<int> seen;
    for (int roll = 0; roll < 30; ++roll) {
        StartDiceRoll(3, 2, kDiceRandom, 1);
        while (DiceRollActive()) {
            Tick(ctrl);
        }
        seen.insert(gameState.lastDiceChoice);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(DiceRollTest, TheRollingPhaseEndsOnInputOnlyFromTick200) {
    struct Case {
        const char* name;
        int tick; // rolling counter at which the input comes
        // A pointer to member lets a row name the key it presses; the loop below sets that field
        // through input.*(c.key).
        KeyState InputState::*key;
        KeyState state;
        int endsAt; // rolling counter of the ending update
    };
    const Case cases[] = {
        {"click at 199", 199, &InputState::mouseLeft, KeyState::Pressed, 800},
        {"click at 200", 200, &InputState::mouseLeft, KeyState::Pressed, 200},
        {"enter at 200", 200, &InputState::enter, KeyState::Pressed, 200},
        {"held button", 300, &InputState::mouseLeft, KeyState::Held, 800},
        {"ctrl held", 0, &InputState::ctrl, KeyState::Held, 200},
        {"ctrl pressed at 450", 450, &InputState::ctrl, KeyState::Pressed, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlatform();
        StartDiceRoll(-1, -1, kDiceRandom, 6);
        int endedAt = -1;
        // The loop variable matches the roll's own counter, since a random roll starts rolling at
        // 0 and gets one update per pass. A roll that outlasts the limit leaves endedAt at -1.
        for (int counter = 0; counter <= 1000 && DiceRollActive(); ++counter) {
            InputState input;
            // A pressed key lasts one tick, a held one stays down from its tick on. That is how
            // ctrl held from 0 still ends the roll at 200.
            const bool held = c.state == KeyState::Held && counter >= c.tick;
            if (counter == c.tick || held) {
                input.*(c.key) = c.state;
            }
            Tick(input);
            if (!DiceRollActive()) {
                endedAt = counter;
            }
        }
        EXPECT_EQ(endedAt, c.endsAt);
        EXPECT_EQ(gameState.lastDiceResult, 6);
        Finish();
    }
}

TEST_F(DiceRollTest, TheButtonDecidesByTheTickAtWhichItsMenuCloses) {
    // The menu ignores clicks for its first 17 ticks and closes 32 ticks after the
    // click; the roll has counted every tick until it sees the menu closed.
    struct Case {
        int clickTick; // 1-based tick of the click
        int chosen;
    };
    // Clicks at ticks 18, 19 and 20 close the menu at 50, 51 and 52, which gives choices 2, 0 and
    // 1, so neighbouring ticks reach all three candidates.
    const Case cases[] = {
        {18, (18 + 32) % 3}, {19, (19 + 32) % 3}, {20, (20 + 32) % 3}, {75, (75 + 32) % 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickTick);
        StartPlatform("0 mouse 400 300\n");
        tick_ = 0;
        StartDiceRoll(30, 20, kDiceButton, 10);
        EXPECT_EQ(GetDiceRoll().phase, kDicePhaseButton);
        const InputState idle;
        // A click before the menu takes clicks does nothing.
        for (int t = 1; t < c.clickTick; ++t) {
            Tick(idle, t == 5);
        }
        Tick(idle, true);
        while (GetDiceRoll().phase == kDicePhaseButton) {
            Tick(idle);
        }
        // The menu closes 32 ticks after the click, and the roll sees it one tick later: a click
        // at 18 starts the rolling in tick 51.
        EXPECT_EQ(tick_, c.clickTick + 33);
        EXPECT_EQ(GetDiceRoll().chosen, c.chosen);
        // The tick that sees the menu closed already spends rolling counter 0, so the next update
        // runs with counter 1.
        EXPECT_EQ(GetDiceRoll().counter, 1);
        RunToEnd();
        EXPECT_EQ(gameState.lastDiceChoice, c.chosen);
        EXPECT_EQ(gameState.lastDiceResult, 10 * (c.chosen + 1));
        Finish();
    }
}

TEST_F(DiceRollTest, AOneCandidateButtonRollAlwaysGivesItsFace) {
    StartPlatform("0 mouse 400 300\n");
    StartDiceRoll(-1, -1, kDiceButton, 4);
    const InputState idle;
    // After 40 ticks the menu is still closing, as 23 + 32 = 55. RunToEnd can finish the button
    // phase because Tick updates the menu too.
    for (int t = 1; t <= 40; ++t) {
        Tick(idle, t == 23);
    }
    RunToEnd();
    EXPECT_EQ(gameState.lastDiceChoice, 0);
    EXPECT_EQ(gameState.lastDiceResult, 4);
}

TEST_F(DiceRollTest, TheHiddenRollEndsAtTick200AndNeverShowsItsFace) {
    WritePicture("graphic/カットイン/dice04.bmp", 256, 256, 0xFFFFFF);
    StartPlatform("0 mouse 400 300\n");
    StartDiceRoll(-1, -1, kDiceButtonHidden, 5);
    const InputState idle;
    for (int t = 1; GetDiceRoll().phase == kDicePhaseButton; ++t) {
        Tick(idle, t == 20);
    }
    int rollingTicks = 0;
    while (DiceRollActive()) {
        // Drawing before the tick shows counters 1 to 200, the last of them just before the update
        // that ends the roll.
        DrawDiceRoll();
        Tick(idle);
        ++rollingTicks;
    }
    EXPECT_EQ(rollingTicks, 200); // counters 1 to 200
    EXPECT_EQ(gameState.lastDiceResult, 5);
    Finish();
    int face = -1;
    for (const auto& call : Calls("LoadGraph")) {
        if (call["a"][0] == "graphic/カットイン/dice04.bmp") {
            face = call["r"];
        }
    }
    // A missing picture loads as -1, so without a real handle the comparisons below could not tell
    // the face from other pictures.
    ASSERT_NE(face, -1);
    for (const auto& call : Calls("DrawGraph")) {
        EXPECT_NE(call["a"][2], face);
    }
    EXPECT_EQ(Calls("LoadSoundMem").size(), 1u);
}

TEST_F(DiceRollTest, TheChoiceModeTakesThePickedWayOfThrowing) {
    // The pointer on the second box ("普通に振る", y 280 to 320).
    for (const int clickTick : {18, 19, 40}) {
        SCOPED_TRACE(clickTick);
        StartPlatform("0 mouse 400 300\n");
        StartDiceRoll(6, 5, kDiceChoice, 4);
        EXPECT_EQ(GetDiceRoll().phase, kDicePhaseChoice);
        const InputState idle;
        for (int t = 1; GetDiceRoll().phase == kDicePhaseChoice && t < 500; ++t) {
            Tick(idle, t == clickTick);
        }
        // The box under the pointer decides, not the tick: a count taken as in button mode would
        // give 2 for a click at 18 and 0 for one at 19.
        EXPECT_EQ(GetDiceRoll().chosen, 1);
        RunToEnd();
        EXPECT_EQ(gameState.lastDiceResult, 5);
        EXPECT_EQ(gameState.diceRecord[2][5], 1);
        Finish();
    }
}

TEST_F(DiceRollTest, AnUnknownModeOrATurnOutsideTheRecordStillRollsAndWritesItsResult) {
    StartPlatform();
    const GameState before = gameState;
    gameState.turn = 12;
    StartDiceRoll(-1, -1, 7, 3);
    EXPECT_EQ(GetDiceRoll().phase, kDicePhaseRolling);
    RunToEnd();
    EXPECT_EQ(gameState.lastDiceResult, 3);
    // The whole record is compared, so a write that landed in another round's row would show as
    // well.
    EXPECT_EQ(std::memcmp(gameState.diceRecord, before.diceRecord, sizeof before.diceRecord), 0);
}

TEST_F(DiceRollTest, DrawsTheWaysOfThrowingThenTheRollAndTheResult) {
    for (int k = 0; k < 4; ++k) {
        WritePicture("graphic/カットイン/diceroll0" + std::to_string(k) + ".bmp", 256, 256,
                     0x303030 + 0x202020 * static_cast<uint32_t>(k), true);
    }
    WritePicture("graphic/カットイン/dice04.bmp", 256, 256, 0xE0E0FF, true);
    // Frame 10 shows the choice with the pointer on the second box; the choice is made in
    // tick 20 and rolling starts in tick 53, so frame 451 shows rolling counter 400.
    StartPlatform("0 mouse 400 300\n",
                  {{10, HostPath("dice_choice.png")}, {451, HostPath("dice_result.png")}});
    StartDiceRoll(6, 5, kDiceChoice, 4);
    const InputState idle;
    for (int frame = 0; frame <= 451; ++frame) {
        // Frame 19 is tick 20. The roll sees the menu closed in tick 53 and leaves it with counter
        // 1, so tick 452, which is frame 451, leaves it at 400.
        Tick(idle, frame == 19, frame == 10 || frame == 451);
    }
    ASSERT_EQ(GetDiceRoll().phase, kDicePhaseRolling);
    ASSERT_EQ(GetDiceRoll().counter, 400);
    RunToEnd();
    Finish();
    EXPECT_TRUE(std::filesystem::exists(HostPath("dice_result.png")));
    std::vector<nlohmann::json> choice;
    std::vector<nlohmann::json> result;
    for (const auto& call : trace_) {
        if (call["op"] == "DrawBox" || call["op"] == "DrawGraph" ||
            call["op"] == "SetDrawBlendMode") {
            (call["f"] == 10 ? choice : result).push_back(call);
        }
    }
    // The red band, then a filled box and its frame per way of throwing; only the box
    // under the pointer is framed in white.
    ASSERT_EQ(choice.size(), 7u);
    EXPECT_EQ(choice[0]["a"], nlohmann::json({0, 150, 800, 170, 0xD53334, 1}));
    EXPECT_EQ(choice[1]["a"], nlohmann::json({200, 220, 600, 260, 0, 1}));
    EXPECT_EQ(choice[2]["a"], nlohmann::json({200, 220, 600, 260, 0x808080, 0}));
    EXPECT_EQ(choice[4]["a"], nlohmann::json({200, 280, 600, 320, 0xFFFFFF, 0}));
    EXPECT_EQ(choice[6]["a"], nlohmann::json({200, 340, 600, 380, 0x808080, 0}));
    // Counter 400: the band, the four rolling pictures at full alpha, the face of the
    // second candidate (5) at full alpha, then blending off.
    std::vector<nlohmann::json> rolling;
    for (const auto& call : result) {
        if (call["f"] == 451) {
            rolling.push_back(call);
        }
    }
    // One band, five pairs of blend and picture, and the call that ends blending make 12. The face
    // is the fifth picture, so its draw is at index 10.
    ASSERT_EQ(rolling.size(), 12u);
    EXPECT_EQ(rolling[0]["a"], nlohmann::json({0, 204, 800, 396, 0, 1}));
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(rolling[1 + 2 * k]["a"], nlohmann::json({"ALPHA", 255}));
        // DrawGraph takes the top left corner: 272 + 128 = 400 and 172 + 128 = 300 centre a 256
        // pixel picture on (400, 300).
        EXPECT_EQ(rolling[2 + 2 * k]["a"][0], 272);
        EXPECT_EQ(rolling[2 + 2 * k]["a"][1], 172);
    }
    const auto faceLoads = WithFirstArg(Calls("LoadGraph"), "graphic/カットイン/dice04.bmp");
    ASSERT_EQ(faceLoads.size(), 1u);
    EXPECT_EQ(rolling[10]["a"][2], faceLoads[0]["r"]);
    EXPECT_EQ(rolling[11]["a"][0], "NOBLEND");
}

TEST_F(DiceRollTest, AReplacedRollKeepsItsPicturesAndFreesItsFontsWithoutWritingAResult) {
    for (int k = 0; k < 4; ++k) {
        WritePicture("graphic/カットイン/diceroll0" + std::to_string(k) + ".bmp", 8, 8, 0x808080);
    }
    StartPlatform();
    StartDiceRoll(-1, -1, kDiceRandom, 2);
    StartDiceRoll(-1, -1, kDiceRandom, 6);
    EXPECT_EQ(gameState.lastDiceResult, -1);
    RunToEnd();
    EXPECT_EQ(gameState.lastDiceResult, 6);
    Finish();
    // The rolling pictures are loaded once and kept for the play, the missing faces too;
    // every font made by either roll is freed once.
    EXPECT_EQ(Calls("LoadGraph").size(), 6u);
    EXPECT_TRUE(Calls("DeleteGraph").empty());
    EXPECT_EQ(Calls("CreateFontToHandle").size(), 4u);
    EXPECT_EQ(Calls("DeleteFontToHandle").size(), 4u);
}

} // namespace

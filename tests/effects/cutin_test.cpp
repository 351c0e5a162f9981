/*
 * Checks how long each cut-in lasts, when it sounds, what it draws and what it leaves in the game
 * state. A test starts a cut-in in a headless platform run and updates it by hand, one update to a
 * frame, so the frame number of a traced call tells which update made it. Finish ends the run and
 * reads the trace, so checks on Calls have to follow it.
 */
#include "effects/cutin.h"

#include "effects_fixture.h"
#include "persistence/game_state.h"

namespace {

class CutInTest : public EffectsFixture {
  protected:
    // Runs the cut-in one update per frame until it ends; returns the number of updates.
    int RunToEnd() {
        int updates = 0;
        // The limit lies well above the longest expected life, 201 updates, so a cut-in that
        // doesn't end gives a wrong count instead of a hang.
        while (CutInActive() && updates < 1000) {
            UpdateCutIn();
            ++updates;
            // Flipping after the update puts update n in frame n - 1, which is why a sound of the
            // 11th update is traced in frame 10.
            ScreenFlip();
        }
        return updates;
    }
};

struct LifeCase {
    int kind;
    int updates;       // updates until it ends, the ending one included
    const char* sound; // played in the 11th update (frame 10), or nullptr
};

TEST_F(CutInTest, EachPictureKindLivesItsTicksAndSoundsOnItsTick) {
    const LifeCase cases[] = {
        {kCutInRuleBook, 201, nullptr},
        {kCutInWhiteCardDrawn, 151, "sound/A5_05168（ページをめくる）.WAV"},
        {kCutInWhiteCardFulfilled, 151, "sound/A5_05170（やぶれる）.WAV"},
        {kCutInBlackCardDrawn, 151, "sound/A5_05168（ページをめくる）.WAV"},
        {kCutInBlackCardFulfilled, 151, "sound/A5_05170（やぶれる）.WAV"},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.kind);
        StartPlatform();
        StartCutIn(c.kind);
        EXPECT_TRUE(CutInActive());
        EXPECT_EQ(RunToEnd(), c.updates);
        Finish();
        const auto loads = Calls("LoadSoundMem");
        if (c.sound == nullptr) {
            EXPECT_TRUE(loads.empty());
        } else {
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0]["a"][0], c.sound);
            EXPECT_EQ(loads[0]["f"], 10);
        }
    }
}

TEST_F(CutInTest, SoundKindsAndKindsWithoutPicturesEndAtOnce) {
    const std::pair<int, const char*> cases[] = {
        {kCutInHourglassSmall, "sound/ドア関係（音人）/sei_ge_door_cl01.mp3"},
        {kCutInHourglassLarge, "sound/ドア関係（音人）/sei_ge_door_cl01.mp3"},
        {kCutInCoinGained, "sound/A5_09284（コインが出る）.WAV"},
        {kCutInCoinLost, "sound/A5_09285（割れるガラス瓶）.wav"},
        {kCutInRoulette, nullptr},
        {0, nullptr},
        {11, nullptr},
        {-4, nullptr},
    };
    for (const auto& [kind, sound] : cases) {
        SCOPED_TRACE(kind);
        StartPlatform();
        // No update follows, so the sound and the end must both come from the start call itself.
        StartCutIn(kind);
        // A cut-in wait read after the command ends in the same tick.
        EXPECT_FALSE(CutInActive());
        Finish();
        const auto loads = Calls("LoadSoundMem");
        if (sound == nullptr) {
            EXPECT_TRUE(loads.empty());
        } else {
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0]["a"][0], sound);
        }
    }
}

TEST_F(CutInTest, OnlyAFulfilledBlackCardIsCountedTorn) {
    StartPlatform();
    // gameState outlives a test, so the count is given a known start: 2 stays 2 for the white
    // card, then becomes 3 for the fulfilled black one.
    gameState.cardsTorn = 2;
    StartCutIn(kCutInWhiteCardFulfilled);
    RunToEnd();
    EXPECT_EQ(gameState.cardsTorn, 2);
    StartCutIn(kCutInBlackCardFulfilled);
    RunToEnd();
    EXPECT_EQ(gameState.cardsTorn, 3);
    StartCutIn(kCutInBlackCardDrawn);
    RunToEnd();
    EXPECT_EQ(gameState.cardsTorn, 3);
}

TEST_F(CutInTest, PicturesAreDeletedAtTheEndAndWhenReplaced) {
    WritePicture("graphic/カットイン/rule00.bmp", 64, 64, 0x3050A0);
    WritePicture("graphic/カットイン/rule01.bmp", 64, 64, 0xA05030);
    WritePicture("graphic/カットイン/card_w.bmp", 64, 64, 0xFFFFFF);
    StartPlatform();
    StartCutIn(kCutInRuleBook);
    UpdateCutIn();
    StartCutIn(kCutInWhiteCardDrawn);
    RunToEnd();
    Finish();
    const auto loads = Calls("LoadGraph");
    const auto deletes = Calls("DeleteGraph");
    ASSERT_EQ(loads.size(), 3u);
    std::vector<int> loaded;
    for (const auto& load : loads) {
        ASSERT_NE(load["r"], -1);
        loaded.push_back(load["r"].get<int>());
    }
    std::vector<int> deleted;
    for (const auto& call : deletes) {
        deleted.push_back(call["a"][0].get<int>());
    }
    // Order counts as well as number: the two rule book pages go when the card replaces them, the
    // card's picture at its own end. A handle left over or deleted twice makes the lists differ.
    EXPECT_EQ(deleted, loaded);
}

TEST_F(CutInTest, TheRuleBookTurnsItsPageHalfWayAndFadesAtBothEnds) {
    WritePicture("graphic/カットイン/rule00.bmp", 64, 64, 0x3050A0);
    WritePicture("graphic/カットイン/rule01.bmp", 64, 64, 0xA05030);
    StartPlatform();
    StartCutIn(kCutInRuleBook);
    const int first = GetCutIn().pictures[0];
    const int second = GetCutIn().pictures[1];
    while (CutInActive()) {
        UpdateCutIn();
        // The 201st update ends the cut-in and must not be drawn, or the 200 draws expected below
        // would not match.
        if (!CutInActive()) {
            break;
        }
        DrawCutIn();
        ScreenFlip();
    }
    Finish();
    const auto blends = Calls("SetDrawBlendMode");
    const auto draws = Calls("DrawRotaGraph");
    ASSERT_EQ(draws.size(), 200u); // counters 1..200 are drawn
    // Alpha blends come in pairs (on, then off) per frame.
    ASSERT_EQ(blends.size(), 400u);
    // The alpha of counter n stands at index 2 * (n - 1): counter 195 reads blends[388], and
    // blends[389] switches blending off.
    auto alphaAt = [&](int counter) { return blends[2 * (counter - 1)]["a"][1].get<int>(); };
    auto pictureAt = [&](int counter) { return draws[counter - 1]["a"][4].get<int>(); };
    // The expected alphas fit 255 * n / 10 cut to a whole number: one tick in gives 25, and the 5
    // ticks left at counter 195 give 127.
    EXPECT_EQ(alphaAt(1), 25);
    EXPECT_EQ(alphaAt(10), 255);
    EXPECT_EQ(alphaAt(100), 255);
    EXPECT_EQ(alphaAt(195), 127);
    EXPECT_EQ(alphaAt(200), 0);
    EXPECT_EQ(pictureAt(99), first);
    EXPECT_EQ(pictureAt(100), second);
    EXPECT_EQ(pictureAt(200), second);
    EXPECT_EQ(draws[0]["a"][0], 400);
    EXPECT_EQ(draws[0]["a"][1], 300);
}

} // namespace

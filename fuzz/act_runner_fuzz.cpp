// Act scripts played: any bytes opened as an act's script on a small empty map and run
// with the story's other subsystems, as the in-game scene orders them, for a bounded
// number of ticks. Enter is pressed every few ticks so that conversations, dice rolls and
// the roulette move on, and the stage and effects are drawn now and then.
#include "fuzz_support.h"
#include "platform/backend_internal.h"

#include "actscript/act_runner.h"
#include "audio/bgm.h"
#include "audio/se.h"
#include "conversation/backlog.h"
#include "conversation/talk_player.h"
#include "core/input.h"
#include "effects/caption.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/fade.h"
#include "effects/onomatopoeia.h"
#include "effects/roulette.h"
#include "persistence/game_state.h"
#include "stage/actors.h"
#include "stage/stage_map.h"
#include "story/in_game_scene.h"

#include <string>

namespace {

// Scripts may jump to themselves or wait for ever: a bounded number of ticks.
constexpr int kTicks = 400;
constexpr int kMapSide = 24;

// An empty, open map for the actors the script places.
std::string EmptyMap() {
    std::string map = "<STATUS>\nX\t= 24\nY\t= 24\nCHIP\t= none.bmp\n</STATUS>\n";
    for (const char* tag : {"LAYER1", "LAYER2", "LAYER3", "COLLISION"}) {
        map += std::string("<") + tag + ">\n";
        for (int cell = 0; cell < kMapSide * kMapSide; ++cell) {
            map += "0\n";
        }
        map += std::string("</") + tag + ">\n";
    }
    return map;
}

// Ends whatever the previous input left running, as leaving an act does.
void EndAct() {
    CloseActScript();
    TalkEnd();
    CloseCaption();
    CloseCutIn();
    CloseDiceRoll();
    CloseRoulette();
    ClearOnomatopoeia();
    StopBgm();
    ClearSe();
    BacklogReset();
    ReleaseStage();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        StartHeadless();
        TalkInit();
        WriteFuzzFile("map/empty.txt", EmptyMap());
        return true;
    }();
    (void)ready;
    WriteFuzzFile("script/act.txt", FuzzBytes(data, size));

    InitGameState(gameState, 0, 0, 0, 0);
    LoadStageMap("empty.txt");
    ClearActorOrders();
    InputState input;
    if (OpenActScript("act.txt")) {
        SetupStage("empty.txt");
        StartFade(kFadeHoldBlack);
        for (int tick = 0; tick < kTicks; ++tick) {
            platform::SetKeyDown(kKeyEnter, tick % 4 == 0);
            UpdateInput(input, ReadPad());
            UpdateOnomatopoeia();
            StepFade();
            const bool running = UpdateAct(input);
            if (tick % 100 == 0 || !running) {
                DrawInGame();
                ScreenFlip();
            }
            if (!running) {
                break;
            }
        }
    }
    platform::SetKeyDown(kKeyEnter, false);
    EndAct();
    return 0;
}

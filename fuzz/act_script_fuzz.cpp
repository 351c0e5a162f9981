// Act scripts: any bytes opened as the act's script and played by the act runner for a
// bounded number of ticks, carrying out whatever blocks they hold.
#include "actscript/act_runner.h"
#include "fuzz_root.h"
#include "persistence/game_state.h"
#include "stage/actors.h"
#include "stage/stage_map.h"

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool made = mkdir((FuzzRoot() + "/script").c_str(), 0700) == 0;
    (void)made;
    WriteFuzzFile("script/act.txt", data, size);
    InitGameState(gameState, 0, 0, 0, 0);
    ReleaseStage();
    ClearActorOrders();
    if (OpenActScript("act.txt")) {
        // Scripts may jump to themselves or wait for ever: a bounded number of ticks.
        for (int tick = 0; tick < 200 && UpdateActRunner(); ++tick) {
        }
    }
    CloseActScript();
    return 0;
}

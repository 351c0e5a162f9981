// Helpers for the menu tests.
#include "menu_run.h"

#include <sstream>

#include "app/app.h"
#include "conversation/name_table.h"
#include "menus/notice_scene.h"
#include "persistence/records.h"
#include "story/in_game_scene.h"
#include "story/scenario_table.h"

namespace menu_test {

// Each click becomes two lines on the same frame, the move before the press: {50, 400, 300} gives
// "50 mouse 400 300" and then "50 click left".
std::string ClickScript(const std::vector<Click>& clicks) {
    std::ostringstream script;
    for (const Click& click : clicks) {
        script << click.frame << " mouse " << click.x << ' ' << click.y << '\n';
        script << click.frame << " click " << (click.right ? "right" : "left") << '\n';
    }
    return script.str();
}

void PrepareScenes(SceneId first, bool game) {
    SceneHandlers[kSceneNotice] = UpdateNoticeScene;
    SceneHandlers[kSceneTitle] = UpdateTitleScene;
    SceneHandlers[kSceneInGame] = game ? InGameScene : nullptr;
    LoadGlobal();
    SetConfigDefaults();
    SaveConfig();
    LoadNameTable();
    BuildScenarioTable();
    // Starting at the title imitates arriving from the notice; any other first scene has no
    // predecessor.
    PreviousScene = first == kSceneTitle ? kSceneNotice : kSceneNone;
    CurrentScene = first;
    SceneEntryPending = true;
}

std::vector<TitleState> RunFrames(int frames) {
    std::vector<TitleState> states;
    for (int frame = 0; frame < frames; ++frame) {
        if (!RunFrame()) {
            break;
        }
        // While entry is pending, the title's state may still be left over from an earlier visit,
        // so it is not sampled. Only consecutive repeats are dropped: a state returned to after
        // another is listed again, and one passed through within a single frame is missed.
        if (CurrentScene == kSceneTitle && !SceneEntryPending &&
            (states.empty() || states.back() != titleScene.state)) {
            states.push_back(titleScene.state);
        }
    }
    return states;
}

} // namespace menu_test

// Program entry: start-up, the frame loop with its scene dispatch and shared timers, and
// shutdown.
#include "app/app.h"

#include <cstring>

#include "actscript/act_runner.h"
#include "app/frame_pacer.h"
#include "audio/bgm.h"
#include "audio/se.h"
#include "build_config.h"
#include "conversation/backlog.h"
#include "conversation/read_marks.h"
#include "conversation/talk_player.h"
#include "core/input.h"
#include "core/scene.h"
#include "effects/caption.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/fade.h"
#include "effects/onomatopoeia.h"
#include "effects/roulette.h"
#include "effects/save_notice.h"
#include "menus/notice_scene.h"
#include "menus/title_scene.h"
#include "persistence/game_state.h"
#include "persistence/records.h"
#include "persistence/settings.h"
#include "platform/platform.h"
#include "stage/camera.h"
#include "stage/stage_map.h"
#include "story/act_table.h"
#include "story/bookmark_picture.h"
#include "story/in_game_scene.h"
#include "story/overlays.h"
#include "story/story_flow.h"
#include "ui/auto_mode.h"
#include "ui/choice_menu.h"
#include "ui/config_screen.h"

namespace {

constexpr const char* kWindowText = "\x83\x4a\x83\x8b\x83\x6c\x83\x89 ver1.0"; // カルネラ ver1.0
constexpr int kOverlayX = 800; // the rate overlay sits outside the 800 x 600 screen
constexpr int kOverlayY = 650;

// What a writer's run draws over each frame (StartOptions::drawOver); empty for the game.
std::function<void()> drawOver;

// Content and save paths are relative to the program's own folder.
void EnterProgramFolder() {
    char path[260] = {};
    GetModuleFileNameA(path, sizeof path);
    char* lastSeparator = std::strrchr(path, '\\');
    if (lastSeparator != nullptr) {
        *lastSeparator = '\0';
    }
    SetCurrentDirectoryA(path);
}

// Slots without a scene (0, 3, 5 and the quit scene 6) stay empty.
void FillSceneHandlers() {
    for (SceneHandler& handler : SceneHandlers) {
        handler = nullptr;
    }
    SceneHandlers[kSceneNotice] = UpdateNoticeScene;
    SceneHandlers[kSceneTitle] = UpdateTitleScene;
    SceneHandlers[kSceneInGame] = InGameScene;
}

// Both records are on disk after the first start; the configuration is written back at
// every start.
void LoadRecords() {
    ClearRecords();
    LoadGlobal();
    if (!LoadConfig()) {
        SetConfigDefaults();
    }
    SaveConfig();
    LoadPlayerSettings();
    LoadReadMarks();
}

void ConfigurePlatform() {
    SetMainWindowText(kWindowText);
    SetWindowIconID(101);
    SetAlwaysRunFlag(TRUE);
    SetWindowStyleMode(9);
    SetGraphMode(800, 600, 32, 60);
    ChangeWindowMode(TRUE);
    SetOutApplicationLogValidFlag(FALSE);
    SetUseArchiveFlag(TRUE);
    SetArchiveKeyString(kArchiveKey);
    SetArchiveExtension("arc");
    // The window as the player left it: resizable, its place and size, full screen and
    // how the picture is scaled.
    const PlayerSettings& settings = playerSettings;
    SetWindowSizeChangeEnableFlag(TRUE);
    SetWindowRect(settings.windowPlaced ? settings.windowX : kWindowCentred, settings.windowY,
                  settings.windowWidth, settings.windowHeight);
    SetFullScreenFlag(settings.fullscreen ? TRUE : FALSE);
    SetScaleMode(settings.integerScaling ? kScaleInteger : kScaleSmooth);
}

// The window's place, size and full screen are kept for the next run when they changed.
void KeepWindowSettings() {
    PlayerSettings settings = playerSettings;
    int x = 0;
    int y = 0;
    settings.windowPlaced =
        GetWindowRect(&x, &y, &settings.windowWidth, &settings.windowHeight) == 0;
    settings.windowX = settings.windowPlaced ? x : 0;
    settings.windowY = settings.windowPlaced ? y : 0;
    settings.fullscreen = GetFullScreenFlag() != FALSE;
    if (settings != playerSettings) {
        playerSettings = settings;
        SavePlayerSettings();
    }
}

// Every subsystem as a fresh process has it (the records before the save notice, which
// counts their failed saves), so that a second run in one process plays as
// the first did. Handles are forgotten, not deleted: the platform gave them all back when
// the last run ended.
constexpr void (*kSubsystemResets[])() = {
    ResetActRunner,       ResetAutoMode,   ResetChoiceMenu,  ResetBacklog,      ResetCaptions,
    ResetConfigScreen,    ResetCutIn,      ResetDiceRoll,    ResetFade,         ResetGameState,
    ResetInGameScene,     ResetHotkeys,    ResetNoticeScene, ResetOnomatopoeia, ResetOverlays,
    ResetRoulette,        ResetSe,         ResetStage,       ResetCameraMotion, ResetStoryFlow,
    ResetTalkPlayer,      ResetTitleScene, ResetBgm,         ClearRecords,      ResetSaveNotice,
    ResetBookmarkPicture,
};

// Start-up up to the platform; false when the platform cannot start.
bool StartUp() {
    // With nothing to show on, stop before the records are written or the lock is taken.
    if (CheckDisplay() == -1) {
        return false;
    }
    EnterProgramFolder();
    CreateDirectoryA(".\\save");
    // The lock first: a second copy reads, writes and removes nothing in the save folder,
    // where the first copy's saves may be half written.
    if (SetDoubleStartValidFlag(FALSE) == -1) {
        return false;
    }
    // A kill while saving leaves the save's temporary file behind; one more at each such kill.
    RemoveLeftoverRecordTemporaries();
    RemoveLeftoverBookmarkTemporaries();
    FillSceneHandlers();
    ResetSubsystems();
    LoadRecords();
    PreviousScene = kSceneNone;
    SceneEntryPending = true;
    CurrentScene = kSceneNotice;
    ConfigurePlatform();
    // On failure the platform has already said why on standard error.
    if (PlatformInit() == -1) {
        return false;
    }
    ReportMissingStoryFolders();
    TalkInit();
    LoadScenarioTable();
    SetWaitVSyncFlag(FALSE);
    SetDrawScreen(kScreenBack);
    SetTransColor(64, 128, 128);
    SetDrawMode(kDrawModeBilinear);
    SetUpFramePacer(60.0f);
    framePacer.overlayX = kOverlayX;
    framePacer.overlayY = kOverlayY;
    return true;
}

} // namespace

void ResetSubsystems() {
    for (void (*reset)() : kSubsystemResets) {
        reset();
    }
}

void RunTick() {
    if (CurrentScene >= 0 && CurrentScene < kSceneCount && SceneHandlers[CurrentScene]) {
        SceneHandlers[CurrentScene]();
    }
    StepFade();
    BgmTick();
    SweepSe();
    UpdateAnnouncement();
    TicksLeft -= 1;
}

bool RunFrame() {
    if (ProcessMessage() != 0) {
        return false;
    }
    if (CheckHitKey(kKeyEscape) != 0 || CurrentScene == kSceneQuit) {
        return false;
    }
    // Holding left Ctrl in the story (outside conversations) runs ten ticks per frame.
    TicksLeft = 1;
    if (SkipHeld() && CurrentScene == kSceneInGame && !talkPlayer.active) {
        TicksLeft = kSkipTicks;
    }
    MouseSample.wheel = GetMouseWheelRotVol(TRUE);
    MouseSample.left = GetMouseInput() & kMouseLeft;
    MouseSample.right = GetMouseInput() & kMouseRight;
    while (TicksLeft > 0) {
        RunTick();
    }
    UpdateSaveNotice();
    DrawSaveNotice();
    if (drawOver) {
        drawOver();
    }
    StepFramePacer();
    ScreenFlip();
    return true;
}

bool StartGame(const StartOptions& options) {
    if (!StartUp()) {
        return false;
    }
    SetDiceChooser(options.diceChooser);
    drawOver = options.drawOver;
    if (options.warp) {
        WarpToStory({options.chapter, options.turn, options.act}, options.diceOption,
                    options.viewpointOption, options.autosaveOption, options.slot);
    }
    return true;
}

void EndGame() {
    KeepWindowSettings();
    ShutdownBgm();
    CloseActScript();
    TalkRelease();
    SaveReadMarks();
    PlatformEnd();
}

int GameMain(const StartOptions& options) {
    if (!StartGame(options)) {
        return -1;
    }
    RunFrameLoop(RunFrame, EndGame);
    return 0;
}

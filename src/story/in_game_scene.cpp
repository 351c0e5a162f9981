// The in-game scene: each tick either an open overlay takes the input or the story runs,
// every subsystem in its fixed order with the act runner last; then the frame is drawn
// back to front.
#include "story/in_game_scene.h"

#include "actscript/act_runner.h"
#include "conversation/backlog.h"
#include "conversation/talk_player.h"
#include "core/input.h"
#include "core/scene.h"
#include "effects/caption.h"
#include "effects/cutin.h"
#include "effects/dice_roll.h"
#include "effects/fade.h"
#include "effects/onomatopoeia.h"
#include "effects/roulette.h"
#include "platform/platform.h"
#include "stage/actors.h"
#include "stage/camera.h"
#include "stage/screen_effect.h"
#include "stage/stage_draw.h"
#include "story/bookmark_picture.h"
#include "story/overlays.h"
#include "story/story_flow.h"
#include "ui/auto_mode.h"
#include "ui/choice_menu.h"
#include "ui/config_screen.h"

bool UpdateAct(const InputState& input) {
    ProcessActorOrders();
    UpdateScreenEffects();
    UpdateActors(input);
    UpdateDoors();
    UpdateCamera();
    UpdateDiceRoll(input);
    UpdateRoulette(input);
    UpdateCutIn();
    UpdateCaption();
    UpdateAnnouncement();
    TalkUpdate();
    return UpdateActRunner(input);
}

namespace {

InputState input;

// Updates the screen that holds the input while it is open, the story being frozen
// meanwhile; false when none is open. The backlog also opens here on a forward wheel turn.
// A confirmed return to the title sets *end.
bool UpdateOpenScreen(bool* end) {
    return UpdateInGameOverlays(end) || BacklogUpdate();
}

// One tick of the story; false when the story or the replay is over.
bool UpdateStory() {
    return UpdateAct(input) || AdvanceStory();
}

// Held up means a screen holds the story, or the conversation waits on the player.
MarkLook AutoLook() {
    if (!autoMode.on) {
        return MarkLook::Hidden;
    }
    return autoMode.paused ? MarkLook::Dimmed : MarkLook::Lit;
}

MarkLook SkipLook() {
    if (!SkipHeld()) {
        return MarkLook::Hidden;
    }
    return autoMode.paused || talkPlayer.skipRefused ? MarkLook::Dimmed : MarkLook::Lit;
}

} // namespace

void DrawInGame() {
    SetBackgroundColor(0, 0, 0);
    ClearDrawScreen();
    const int lighting = CurrentLighting();
    DrawStage(lighting, ShadeGraph(), DaylightGraph());
    // Warm light falls on the standing pictures too.
    TalkDraw(lighting == 2 || lighting == 3);
    DrawOnomatopoeia();
    // While the curtain moves, a cut-in, a caption or an announcement drawn over it would
    // stand out of the picture fading under it: they fade with the picture then. Over a
    // screen held black (a title before the act opens) they show above the curtain.
    const bool underCurtain = FadeMoving();
    if (underCurtain) {
        DrawCutIn();
        DrawCaption();
        DrawAnnouncement();
    }
    DrawFade();
    DrawDiceRoll();
    DrawRoulette();
    if (!underCurtain) {
        DrawCutIn();
        DrawCaption();
        DrawAnnouncement();
    }
    // A bookmark's picture shows the story, not the screens over it.
    TakeBookmarkPicture();
    BacklogDraw();
    ConfigDraw();
    DrawInGameOverlays();
    DrawPlayMarks(AutoLook(), SkipLook());
}

const InputState& InGameInput() {
    return input;
}

void InGameScene() {
    if (SceneEntryPending) {
        EnterGame();
    }
    UpdateInput(input, ReadPad());
    UpdateHotkeys();
    // The A key turns auto mode on or off whatever is on the screen.
    if (hotkeyEdges.a == KeyState::Pressed) {
        SetAutoMode(!autoMode.on);
    }

    bool end = false;
    autoMode.paused = false;
    if (UpdateOpenScreen(&end)) {
        autoMode.paused = true;
        TalkFollowInput();
    } else if (!UpdateStory()) {
        end = true;
    }
    MenuUpdate();
    if (!end) {
        OpenOverlayByHotkey();
    }
    ConfigUpdate();
    UpdateOnomatopoeia();

    if (end) {
        LeaveGame();
        return;
    }
    if (TicksLeft == 1) {
        DrawInGame();
    }
}

void ResetInGameScene() {
    input = InputState{};
}

// The title scene: entry, the state machine of the main menu and its sub-menus, the
// cross-fade of the two title pictures, the drawing order and the hand-over to the game.
#include "menus/title_scene.h"

#include "effects/fade.h"
#include "menus/title_menus.h"
#include "platform/platform.h"
#include "story/bookmark_picture.h"
#include "story/scenario_table.h"
#include "story/story_flow.h"
#include "ui/config_screen.h"
#include "ui/menu_look.h"

TitleScene titleScene;

namespace {

constexpr float kFadeStep = 0.05f;

// The main menu: labels and hit boxes, one row every 40 pixels.
constexpr const char* kMainLabels[] = {"はじめる", "回想", "オプション", "おわる"};
constexpr int kMainCount = 4;
constexpr int kMainTop = 336;
constexpr int kMainStep = 40;

std::vector<MenuBox> MainMenuBoxes() {
    std::vector<MenuBox> boxes;
    for (int i = 0; i < kMainCount; ++i) {
        boxes.push_back({kMainTop + 1 + kMainStep * i, 250, 300, 30});
    }
    return boxes;
}

// A slot whose file is missing or damaged holds no play-through (the bookmark list tells
// the two apart), nor does one whose position the story's act table does not list (its
// file is left alone).
void ReadBookmarks() {
    for (int slot = 0; slot < kBookmarkSlotCount; ++slot) {
        GameState& copy = titleScene.bookmarks[static_cast<size_t>(slot)];
        copy = GameState{};
        if (!ReadBookmark(copy, slot) || !ActExists(copy.chapter, copy.turn, copy.act)) {
            copy.chapter = 0;
        }
    }
}

void TitleInit() {
    TitleScene& t = titleScene;
    t.fade = 0.0f;
    t.ticks = 0;
    t.state = TitleState::MainMenu;
    t.stateTicks = 0;
    t.nextScene = kSceneNone;
    t.fadeUp = false;
    t.slot = -1;
    t.startMode = kStartNone;
    t.diceMode = false;
    t.altView = false;
    t.manualSave = true;
    t.prologueSkip = false;
    // Loaded at the first visit and kept for the run, so that every later visit holds the
    // same and loads nothing (a missing one is asked for again).
    if (t.picture1 == -1) {
        t.picture1 = LoadGraph(Utf8ToCp932(".\\graphic\\メニュー\\タイトル画面１.bmp").c_str());
    }
    if (t.picture2 == -1) {
        t.picture2 = LoadGraph(Utf8ToCp932(".\\graphic\\メニュー\\タイトル画面２.bmp").c_str());
    }
    t.largeFont = CreateMenuFont(24);
    t.smallFont = CreateMenuFont(16);
    ReadBookmarks();
    BuildGallery();
    // Play left for the bookmark list comes straight to it, and a finished recollection
    // back to the gallery.
    if (PreviousScene == kSceneInGame && ReturnToBookmarkList) {
        ReturnToBookmarkList = false;
        ReplayActive = false;
        t.state = TitleState::SlotList;
        t.fade = 1.0f;
        t.fadeUp = true;
    } else if (PreviousScene == kSceneInGame && ReplayActive) {
        t.state = TitleState::Gallery;
        t.fade = 1.0f;
        t.fadeUp = true;
    }
    OpenStateMenu();
    StartFade(kFadeOpenFast);
    SceneEntryPending = false;
}

void UpdateMainMenu(int index) {
    TitleScene& t = titleScene;
    switch (index) {
    case 0:
        t.slot = -1;
        ReplayActive = false;
        SetTitleState(TitleState::ToSlotList);
        break;
    case 1:
        SetTitleState(TitleState::ToGallery);
        break;
    case 2:
        SetTitleState(TitleState::ToConfig);
        break;
    case 3:
        StartTitleLeave(kSceneQuit);
        break;
    default:
        // The main menu cannot be cancelled; nothing chosen keeps it open.
        OpenStateMenu();
        return;
    }
    t.fadeUp = true;
}

// Moves on once the picture cross-fade has reached the end it waits for.
void OpenWhenFaded(float end, TitleState next) {
    if (titleScene.fade == end) {
        SetTitleState(next);
        OpenStateMenu();
    }
}

bool IsMenuState(TitleState state) {
    return state == TitleState::MainMenu || state == TitleState::SlotList ||
           state == TitleState::HowToStart || state == TitleState::Overwrite ||
           state == TitleState::Gallery || IsOptionState(state);
}

// One tick of the state machine; true when the scene leaves.
bool UpdateState() {
    TitleScene& t = titleScene;
    if (IsMenuState(t.state)) {
        if (choiceMenu.open) {
            return false;
        }
        const int index = choiceMenu.index;
        switch (t.state) {
        case TitleState::MainMenu:
            UpdateMainMenu(index);
            break;
        case TitleState::SlotList:
            UpdateSlotList(index);
            break;
        case TitleState::HowToStart:
            UpdateHowToStart(index);
            break;
        case TitleState::Overwrite:
            UpdateOverwrite(index);
            break;
        case TitleState::Gallery:
            UpdateGallery(index);
            break;
        default:
            UpdateOption(index);
            break;
        }
        return false;
    }
    switch (t.state) {
    case TitleState::BackToMain:
        OpenWhenFaded(0.0f, TitleState::MainMenu);
        break;
    case TitleState::ToSlotList:
        OpenWhenFaded(1.0f, TitleState::SlotList);
        break;
    case TitleState::ToGallery:
        OpenWhenFaded(1.0f, TitleState::Gallery);
        break;
    case TitleState::ToConfig:
        OpenWhenFaded(1.0f, TitleState::InConfig);
        break;
    case TitleState::InConfig:
        if (!configScreen.open) {
            SetTitleState(TitleState::BackToMain);
            t.fadeUp = false;
        }
        break;
    case TitleState::Leaving:
        return CurrentFade().done;
    default:
        break;
    }
    return false;
}

// From either end the other is reached in 20 ticks and then held exactly.
void StepPictureFade() {
    TitleScene& t = titleScene;
    if (t.fadeUp) {
        if (t.fade < 1.0f) {
            t.fade += kFadeStep;
        }
        if (t.fade > 1.0f) {
            t.fade = 1.0f;
        }
    } else {
        if (t.fade > 0.0f) {
            t.fade -= kFadeStep;
        }
        if (t.fade < 0.0f) {
            t.fade = 0.0f;
        }
    }
}

// Builds the new play-through or takes the bookmark, then hands over.
void TitleLeave() {
    TitleScene& t = titleScene;
    ReleaseSlotStamps();
    DeleteMenuFont(t.largeFont);
    DeleteMenuFont(t.smallFont);
    if (t.nextScene == kSceneInGame) {
        if (!ReplayActive) {
            BookmarkSlot = t.slot;
            ReplayQueue.clear();
            if (t.startMode == kStartNew) {
                InitGameState(gameState, t.altView, t.diceMode, !t.manualSave, t.prologueSkip);
                // The slot is overwritten before the first act plays.
                WriteStampedBookmark(gameState, t.slot, PictureMoment::ActShown);
            } else if (t.startMode == kStartContinue && t.slot >= 0 &&
                       t.slot < kBookmarkSlotCount) {
                gameState = t.bookmarks[static_cast<size_t>(t.slot)];
            }
        } else {
            BookmarkSlot = -1;
            InitGameState(gameState, 0, 0, 0, 0);
        }
    }
    ChangeScene(t.nextScene);
}

void DrawMainMenu() {
    if (CurrentFade().active) {
        return;
    }
    const TitleScene& t = titleScene;
    for (int i = 0; i < kMainCount; ++i) {
        const int y = kMainTop + kMainStep * i;
        DrawCentredText(Utf8ToCp932(kMainLabels[i]), 400, y + 4, kMenuWhite, t.largeFont);
        if (MenuFramesBox(i)) {
            DrawBox(250, y, 550, y + 32, kMenuWhite, FALSE);
        }
    }
}

void DrawTitle() {
    const TitleScene& t = titleScene;
    SetBackgroundColor(10, 10, 10);
    ClearDrawScreen();
    DrawGraph(0, 0, t.picture1, FALSE);
    // picture2 comes up over picture1 while a sub-menu is open.
    if (t.fade > 0.0f) {
        SetDrawBlendMode(kBlendAlpha, static_cast<int>(t.fade * 255));
        DrawGraph(0, 0, t.picture2, FALSE);
        SetDrawBlendMode(kBlendNone, 0);
    }
    switch (t.state) {
    case TitleState::MainMenu:
        DrawMainMenu();
        break;
    case TitleState::SlotList:
        DrawSlotList();
        break;
    case TitleState::HowToStart:
        DrawHowToStart();
        break;
    case TitleState::Overwrite:
        DrawOverwrite();
        break;
    case TitleState::Gallery:
        DrawGallery();
        break;
    default:
        if (IsOptionState(t.state)) {
            DrawOption();
        }
        break;
    }
    ConfigDraw();
    DrawFade();
}

} // namespace

void SetTitleState(TitleState state) {
    titleScene.state = state;
    titleScene.stateTicks = 0;
}

void StartTitleLeave(SceneId next) {
    StartFade(kFadeCloseSlow);
    SetTitleState(TitleState::Leaving);
    titleScene.nextScene = next;
}

void OpenStateMenu() {
    switch (titleScene.state) {
    case TitleState::MainMenu:
        MenuOpen(MainMenuBoxes(), false);
        break;
    case TitleState::SlotList:
        ReadSlotStamps();
        MenuOpen(SlotListBoxes(), true);
        break;
    case TitleState::HowToStart:
    case TitleState::Overwrite:
        MenuOpen(TwoChoiceBoxes(), true);
        break;
    case TitleState::Gallery:
        MenuOpen(GalleryBoxes(), true);
        break;
    case TitleState::InConfig:
        OpenConfig();
        break;
    default:
        if (IsOptionState(titleScene.state)) {
            MenuOpen(TwoChoiceBoxes(), true);
        }
        break;
    }
}

void UpdateTitleScene() {
    if (SceneEntryPending) {
        TitleInit();
    }
    TitleScene& t = titleScene;
    UpdateInput(t.input, ReadPad());
    const bool leave = UpdateState();
    t.ticks += 1;
    t.stateTicks += 1;
    MenuUpdate();
    ConfigUpdate();
    StepPictureFade();
    if (leave) {
        TitleLeave();
    } else {
        DrawTitle();
    }
}

void ResetTitleScene() {
    titleScene = TitleScene{};
}

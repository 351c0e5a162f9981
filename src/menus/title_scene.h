// The title scene: the title picture with the main menu, and from there the bookmark
// list, the new-game questions, the recollection gallery and the configuration screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/scene.h"
#include "persistence/game_state.h"

// Where the title stands. Menu states wait while the choice menu is open; the To* states
// wait for the picture cross-fade to reach its end.
enum class TitleState {
    MainMenu = 0,
    BackToMain = 1, // fade to 0, then the main menu
    SlotList = 100,
    ToSlotList = 101,
    HowToStart = 110,
    Overwrite = 115, // "はじめから" on a slot holding a play-through asks first
    DiceOption = 120,
    AltViewOption = 130,
    SaveOption = 140,
    PrologueOption = 150,
    Gallery = 300,
    ToGallery = 301,
    InConfig = 500,
    ToConfig = 501,
    Leaving = 900, // the screen fade runs out, then the scene leaves
};

// Start modes of a play-through chosen in the bookmark list.
inline constexpr int kStartNone = -1;
inline constexpr int kStartNew = 0;
inline constexpr int kStartContinue = 1;

// The title scene's record.
struct TitleScene {
    int ticks = 0;
    TitleState state = TitleState::MainMenu;
    int stateTicks = 0; // since the last change of state
    InputState input;
    SceneId nextScene = kSceneNone; // kSceneInGame or kSceneQuit when leaving
    float fade = 0.0f;              // blend of picture2 over picture1, 0..1
    bool fadeUp = false;            // fade moves towards 1
    int slot = -1;                  // chosen bookmark slot 0..7, -1 none
    int startMode = kStartNone;
    bool diceMode = false;  // the player chooses the dice
    bool altView = false;   // other viewpoints are shown
    bool manualSave = true; // no automatic saving
    bool prologueSkip = false;
    int picture1 = -1;
    int picture2 = -1;
    int largeFont = -1;                                    // size 24
    int smallFont = -1;                                    // size 16
    std::array<GameState, kBookmarkSlotCount> bookmarks{}; // chapter 0: an empty slot
    // What the bookmark list shows of each slot beside its place in the story: its
    // picture (-1 none) and date (empty none), read while the list is open.
    bool stampsRead = false;
    std::array<int, kBookmarkSlotCount> slotPictures{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<std::string, kBookmarkSlotCount> slotDates{};
    std::vector<int> gallery; // recollection entries listed, ending with 0 (back)
};

// The one title scene.
extern TitleScene titleScene;

// The scene handler of SceneId 2, run once per tick by the frame loop.
void UpdateTitleScene();
// Opens the choice menu of the current state (the configuration screen for InConfig).
void OpenStateMenu();

// A fresh run's state: the title as before its first showing.
void ResetTitleScene();

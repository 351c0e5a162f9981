// The title's sub-menus: each state's menu boxes, its handler (run on the first tick with
// the choice menu closed) and its drawing. Used by the title scene only.
#pragma once

#include <vector>

#include "menus/title_scene.h"
#include "ui/choice_menu.h"

// Moves the title to a state and restarts its tick count.
void SetTitleState(TitleState state);
// The leave step: the screen goes black over 80 ticks, then the scene hands over to next.
void StartTitleLeave(SceneId next);

// The bookmark list, the begin-anew-or-continue question and the question whether to
// overwrite a play-through.
std::vector<MenuBox> SlotListBoxes();
void UpdateSlotList(int index);
void UpdateHowToStart(int index);
void UpdateOverwrite(int index);
void DrawSlotList();
void DrawHowToStart();
void DrawOverwrite();
// The slots' pictures and dates, read when the list opens and let go when the title
// leaves it for the main menu or the game.
void ReadSlotStamps();
void ReleaseSlotStamps();

// The two boxes of the begin-anew question and of each new-game question.
std::vector<MenuBox> TwoChoiceBoxes();
// The four new-game questions.
void UpdateOption(int index);
void DrawOption();
bool IsOptionState(TitleState state);

// The recollection gallery.
void BuildGallery();
std::vector<MenuBox> GalleryBoxes();
void UpdateGallery(int index);
void DrawGallery();

// The recollection gallery of the title: every scene in two columns, the registered ones
// to choose and the others as "？？？" in grey, the back item at the bottom right, and the
// start of a replay of the chosen scene.
#include <string>

#include "actscript/recollection.h"
#include "conversation/name_table.h"
#include "menus/title_menus.h"
#include "persistence/records.h"
#include "platform/platform.h"
#include "story/story_flow.h"
#include "ui/menu_look.h"

namespace {

constexpr int kEntryCount = 16; // entries 1..16; 0 is the back item

// An entry's title parts and the act it replays.
struct GalleryEntry {
    int kind;
    const char* first;  // placeholder of the first character
    const char* second; // placeholder of the second character
    StoryCursor position;
};

const GalleryEntry kEntries[kEntryCount + 1] = {
    {0, "", "", {}},
    {1, "&FRIVOLOUSLAD_F", "&SENIOR_N", {3, 1, 5}},
    {1, "&CRAB_F", "&SENIOR_N", {8, 0, 5}},
    {1, "&HERO_N", "&SENIOR_N", {7, 7, 2}},
    {1, "&HERO_N", "&SISTER_N", {11, 7, 5}},
    {1, "&HERO_N", "&JUNIOR_N", {5, 6, 1}},
    {1, "&HERO_N", "&GIRLFRIEND_N", {11, 7, 2}},
    {2, "&CRAB_F", "&GIRLFRIEND_N", {6, 5, 5}},
    {2, "&FRIVOLOUSLAD_F", "&SISTER_N", {12, 1, 10}},
    {3, "&PAL_N", "&JUNIOR_N", {7, 6, 5}},
    {3, "&CRAB_F", "&SISTER_N", {10, 5, 10}},
    {3, "&CRAB_F", "&SISTER_N", {15, 5, 0}},
    {3, "&HERO_N", "&JUNIOR_N", {12, 7, 2}},
    {3, "&CRAB_F", "&JUNIOR_N", {13, 6, 5}},
    {4, "&FRIVOLOUSLAD_F", "&SISTER_N", {7, 1, 10}},
    {4, "&PAL_N", "&JUNIOR_N", {13, 3, 5}},
    {4, "&FRIVOLOUSLAD_F", "&JUNIOR_N", {14, 1, 10}},
};

// The title of entry j with the names put in; "戻る" for the back item.
std::string GalleryTitle(int j) {
    if (j <= 0 || j > kEntryCount) {
        return Utf8ToCp932("戻る");
    }
    const GalleryEntry& entry = kEntries[j];
    std::string title = Utf8ToCp932(std::string(RecollectionKindWord(entry.kind)) + "（" +
                                    entry.first + "×" + entry.second + "）");
    ReplaceNames(title);
    return title;
}

// Every entry keeps its own place, found or not, so the player sees how many there are
// and which are still to find: entry j in row (j - 1) / 2, column (j - 1) % 2, and the
// back item (0) at the bottom right. The box's top left.
void BoxPlace(int j, int* x, int* y) {
    const int k = j - 1;
    *x = j == 0 ? 430 : 70 + 360 * (k % 2);
    *y = j == 0 ? 505 : 105 + 48 * (k / 2);
}

// An entry not yet found: its box and "？？？" in grey, not in the menu.
void DrawLockedEntry(int j, int font) {
    int x = 0;
    int y = 0;
    BoxPlace(j, &x, &y);
    DrawBox(x, y - 1, x + 300, y + 31, kMenuBlack, TRUE);
    DrawBox(x, y - 1, x + 300, y + 31, kMenuGrey, FALSE);
    DrawCentredText(Utf8ToCp932("？？？"), x + 150, y + 3, kMenuGrey, font);
}

} // namespace

void BuildGallery() {
    std::vector<int>& gallery = titleScene.gallery;
    gallery.clear();
    for (int j = 1; j <= kEntryCount; ++j) {
        if (globalRecord.recollectionUnlocked[j] == 1) {
            gallery.push_back(j);
        }
    }
    gallery.push_back(0);
}

std::vector<MenuBox> GalleryBoxes() {
    std::vector<MenuBox> boxes;
    for (int j : titleScene.gallery) {
        int x = 0;
        int y = 0;
        BoxPlace(j, &x, &y);
        boxes.push_back({y, x, 300, 30});
    }
    return boxes;
}

void UpdateGallery(int index) {
    TitleScene& t = titleScene;
    const int entry = index >= 0 && index < static_cast<int>(t.gallery.size())
                          ? t.gallery[static_cast<size_t>(index)]
                          : 0;
    if (entry == 0) {
        SetTitleState(TitleState::BackToMain);
        t.fadeUp = false;
        return;
    }
    ReplayActive = true;
    ReplayQueue.clear();
    StartTitleLeave(kSceneInGame);
    t.fadeUp = true;
    ReplayQueue.push_back(kEntries[entry].position);
}

void DrawGallery() {
    const TitleScene& t = titleScene;
    DrawMenuBand(50, Utf8ToCp932("回想を選んで下さい。"), t.smallFont);
    for (int j = 1; j <= kEntryCount; ++j) {
        if (globalRecord.recollectionUnlocked[j] != 1) {
            DrawLockedEntry(j, t.largeFont);
        }
    }
    // The menu's items: the found entries and the back item.
    const int count = static_cast<int>(t.gallery.size());
    for (int k = 0; k < count; ++k) {
        const int j = t.gallery[static_cast<size_t>(k)];
        int x = 0;
        int y = 0;
        BoxPlace(j, &x, &y);
        DrawMenuItem(k, x, y - 1, x + 300, y + 31, GalleryTitle(j), x + 150, y + 3, t.largeFont);
    }
}

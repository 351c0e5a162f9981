// The title scene walked with scripted clicks: the menus it passes through, what a new
// game writes to its slot, continuing from a bookmark, quitting, the bookmark list over
// broken files, and the gallery with a replay's return.
#include "menus/title_scene.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../app/headless_run.h"
#include "app/app.h"
#include "menu_run.h"
#include "menus/title_menus.h"
#include "persistence/records.h"
#include "platform/platform.h"
#include "story/story_flow.h"
#include "ui/choice_menu.h"

namespace {

using menu_test::ChoiceY;
using menu_test::Click;
using menu_test::kMainX;
using menu_test::MainItemY;
using menu_test::SlotY;
using S = TitleState;
using Bytes = std::vector<unsigned char>;

// A bookmark file holding a play-through at a story position.
Bytes BookmarkBytes(int chapter, int turn, int act) {
    GameState record{};
    InitGameState(record, 1, 0, 1, 0);
    record.chapter = chapter;
    record.turn = turn;
    record.act = act;
    record.score[3] = 7;
    Bytes bytes(kGameStateSize);
    GameStateToBytes(record, bytes.data());
    return bytes;
}

// Clicks spaced 100 frames apart, the first at frame 30: every menu on the way is open
// and past its click delay by then.
std::vector<Click> Spaced(const std::vector<std::pair<int, bool>>& ys) {
    std::vector<Click> clicks;
    int frame = 30;
    for (const auto& [y, right] : ys) {
        clicks.push_back({frame, kMainX, y, right});
        frame += 100;
    }
    return clicks;
}

constexpr bool kRight = true;
constexpr bool kLeft = false;

TEST(MenusTitle, EachCancelStepsBackOneMenu) {
    struct Case {
        const char* name;
        int askSave;
        int askPrologue;
        std::vector<std::pair<int, bool>> clicks;
        std::vector<S> states;
    };
    const Case cases[] = {
        {"a slot holding a play-through, then an empty one",
         1,
         1,
         {{MainItemY(0), kLeft},
          {SlotY(3), kLeft},
          {ChoiceY(0), kLeft},
          {ChoiceY(0), kLeft},
          {0, kRight},
          {0, kRight},
          {SlotY(0), kLeft},
          {0, kRight},
          {0, kRight}},
         {S::MainMenu, S::ToSlotList, S::SlotList, S::HowToStart, S::Overwrite, S::DiceOption,
          S::HowToStart, S::SlotList, S::DiceOption, S::SlotList, S::BackToMain, S::MainMenu}},
        {"the overwrite question: a right click steps back, \"いいえ\" returns to the list",
         1,
         1,
         {{MainItemY(0), kLeft},
          {SlotY(3), kLeft},
          {ChoiceY(0), kLeft},
          {0, kRight},
          {ChoiceY(0), kLeft},
          {ChoiceY(1), kLeft},
          {0, kRight}},
         {S::MainMenu, S::ToSlotList, S::SlotList, S::HowToStart, S::Overwrite, S::HowToStart,
          S::Overwrite, S::SlotList, S::BackToMain, S::MainMenu}},
        {"every question answered and then cancelled in turn",
         1,
         1,
         {{MainItemY(0), kLeft},
          {SlotY(0), kLeft},
          {ChoiceY(0), kLeft},
          {ChoiceY(0), kLeft},
          {ChoiceY(0), kLeft},
          {0, kRight},
          {0, kRight},
          {0, kRight},
          {0, kRight}},
         {S::MainMenu, S::ToSlotList, S::SlotList, S::DiceOption, S::AltViewOption, S::SaveOption,
          S::PrologueOption, S::SaveOption, S::AltViewOption, S::DiceOption, S::SlotList}},
        {"a damaged slot asks the overwrite question at once: a right click and \"いいえ\" "
         "return to the list",
         1,
         1,
         {{MainItemY(0), kLeft},
          {SlotY(5), kLeft},
          {0, kRight},
          {SlotY(5), kLeft},
          {ChoiceY(1), kLeft},
          {0, kRight}},
         {S::MainMenu, S::ToSlotList, S::SlotList, S::Overwrite, S::SlotList, S::Overwrite,
          S::SlotList, S::BackToMain, S::MainMenu}},
        {"the main menu cannot be cancelled",
         1,
         1,
         {{0, kRight}, {MainItemY(0), kLeft}},
         {S::MainMenu, S::ToSlotList, S::SlotList}},
        {"no save or prologue question",
         0,
         0,
         {{MainItemY(0), kLeft}, {SlotY(0), kLeft}, {ChoiceY(1), kLeft}, {ChoiceY(1), kLeft}},
         {S::MainMenu, S::ToSlotList, S::SlotList, S::DiceOption, S::AltViewOption, S::Leaving}},
    };
    for (const Case& c : cases) {
        HeadlessRun run(menu_test::ClickScript(Spaced(c.clicks)));
        run.Write("save/bookmark03.sav", BookmarkBytes(3, 1, 2));
        run.Write("save/bookmark05.sav", {3, 0, 0, 0}); // cut short: damaged
        Bytes global = {0,
                        0,
                        1,
                        1,
                        static_cast<unsigned char>(c.askPrologue),
                        static_cast<unsigned char>(c.askSave)};
        global.resize(23, 0);
        run.Write("save/global.sav", global);
        menu_test::PrepareScenes(kSceneTitle);
        EXPECT_EQ(menu_test::RunFrames(30 + 100 * static_cast<int>(c.clicks.size()) + 100),
                  c.states)
            << c.name;
        EXPECT_EQ(run.Read("save/bookmark03.sav"), BookmarkBytes(3, 1, 2)) << c.name;
        EXPECT_EQ(run.Read("save/bookmark05.sav.bad"), (Bytes{3, 0, 0, 0})) << c.name;
        EXPECT_TRUE(run.Read("save/bookmark05.sav").empty()) << c.name;
        if (c.askSave == 0) {
            // Unasked questions keep their defaults: manual saving, prologue played.
            const Bytes written = run.Read("save/bookmark00.sav");
            ASSERT_EQ(written.size(), kGameStateSize);
            EXPECT_EQ(written[0], 1);   // chapter 1, the prologue
            EXPECT_EQ(written[438], 1); // dice chosen
            EXPECT_EQ(written[439], 1); // other viewpoints
            EXPECT_EQ(written[440], 0); // no automatic saving
        } else {
            EXPECT_TRUE(run.Read("save/bookmark00.sav").empty()) << c.name;
        }
    }
}

TEST(MenusTitle, NewGameWritesItsSlotWithTheOptionsBeforeTheGameBegins) {
    // Dice chosen, other viewpoints on, automatic saving, prologue skipped; in an empty
    // slot, in one whose old play-through "はじめから" replaces, and in a damaged one.
    for (const std::string slotHolds : {"nothing", "a play-through", "a damaged file"}) {
        SCOPED_TRACE(slotHolds);
        std::vector<std::pair<int, bool>> clicks = {{MainItemY(0), kLeft}, {SlotY(2), kLeft}};
        std::vector<S> expected = {S::MainMenu, S::ToSlotList, S::SlotList};
        if (slotHolds == "a play-through") {
            // "はじめから", then "はい" to the overwrite question.
            clicks.push_back({ChoiceY(0), kLeft});
            expected.push_back(S::HowToStart);
        }
        if (slotHolds != "nothing") {
            clicks.push_back({ChoiceY(0), kLeft});
            expected.push_back(S::Overwrite);
        }
        for (int answer : {1, 1, 0, 1}) {
            clicks.push_back({ChoiceY(answer), kLeft});
        }
        expected.insert(expected.end(), {S::DiceOption, S::AltViewOption, S::SaveOption,
                                         S::PrologueOption, S::Leaving});
        HeadlessRun run(menu_test::ClickScript(Spaced(clicks)));
        if (slotHolds == "a play-through") {
            run.Write("save/bookmark02.sav", BookmarkBytes(9, 4, 1));
        } else if (slotHolds == "a damaged file") {
            run.Write("save/bookmark02.sav", BookmarkBytes(30, 4, 1));
        }
        menu_test::PrepareScenes(kSceneTitle);
        ReplayQueue.push_back({3, 1, 5});
        EXPECT_EQ(menu_test::RunFrames(900), expected);
        EXPECT_EQ(CurrentScene, kSceneInGame);
        EXPECT_EQ(PreviousScene, kSceneTitle);
        EXPECT_EQ(BookmarkSlot, 2);
        EXPECT_FALSE(ReplayActive);
        EXPECT_TRUE(ReplayQueue.empty());
        EXPECT_EQ(gameState.chapter, 2);
        EXPECT_EQ(gameState.turn, 0);
        EXPECT_EQ(gameState.score[3], 0);
        EXPECT_EQ(gameState.diceOption, 1);
        EXPECT_EQ(gameState.viewpointOption, 1);
        EXPECT_EQ(gameState.autosaveOption, 1);
        Bytes live(kGameStateSize);
        GameStateToBytes(gameState, live.data());
        EXPECT_EQ(run.Read("save/bookmark02.sav"), live);
        for (int slot : {0, 1, 3, 4, 5, 6, 7}) {
            EXPECT_TRUE(run.Read("save/bookmark0" + std::to_string(slot) + ".sav").empty());
        }
    }
}

TEST(MenusTitle, TheKeyboardAndAControllerWalkTheMenusAsTheMouseDoes) {
    // Slot 2 holding a play-through; "はじめから", "はい", then dice chosen, other
    // viewpoints on, automatic saving and the prologue skipped: by mouse, by keyboard (each
    // menu after one answered by Enter starts on its first box, Space acts as Enter) and by
    // a controller's d-pad and A.
    const std::vector<std::pair<int, bool>> clicks = {
        {MainItemY(0), kLeft}, {SlotY(2), kLeft},   {ChoiceY(0), kLeft}, {ChoiceY(0), kLeft},
        {ChoiceY(1), kLeft},   {ChoiceY(1), kLeft}, {ChoiceY(0), kLeft}, {ChoiceY(1), kLeft}};
    // The keys of each menu, pressed up to its frame, two frames apart.
    const std::vector<std::vector<int>> keys = {{208, 28}, {208, 208, 28}, {57}, {28},
                                                {208, 57}, {208, 28},      {28}, {208, 28}};
    std::string keyScript;
    std::string padScript = "0 pad add\n";
    for (size_t menu = 0; menu < keys.size(); ++menu) {
        const int count = static_cast<int>(keys[menu].size());
        int frame = 30 + 100 * static_cast<int>(menu) - 2 * (count - 1);
        for (int key : keys[menu]) {
            const std::string at = std::to_string(frame);
            keyScript += at + " key " + std::to_string(key) + "\n";
            padScript += at + " pad press " + (key == 208 ? "dpdown" : "a") + "\n";
            frame += 2;
        }
    }
    std::vector<std::vector<S>> states;
    std::vector<Bytes> written;
    for (const std::string& script :
         {menu_test::ClickScript(Spaced(clicks)), keyScript, padScript}) {
        HeadlessRun run(script);
        run.Write("save/bookmark02.sav", BookmarkBytes(3, 1, 2));
        menu_test::PrepareScenes(kSceneTitle);
        states.push_back(menu_test::RunFrames(1000));
        EXPECT_EQ(CurrentScene, kSceneInGame);
        written.push_back(run.Read("save/bookmark02.sav"));
    }
    EXPECT_EQ(states[0], (std::vector<S>{S::MainMenu, S::ToSlotList, S::SlotList, S::HowToStart,
                                         S::Overwrite, S::DiceOption, S::AltViewOption,
                                         S::SaveOption, S::PrologueOption, S::Leaving}));
    ASSERT_EQ(written[0].size(), kGameStateSize);
    EXPECT_EQ(written[0][438], 1); // dice chosen
    EXPECT_EQ(written[0][439], 1); // other viewpoints
    EXPECT_EQ(written[0][440], 1); // automatic saving
    for (size_t walk = 1; walk < states.size(); ++walk) {
        EXPECT_EQ(states[walk], states[0]) << walk;
        EXPECT_EQ(written[walk], written[0]) << walk;
    }
}

TEST(MenusTitle, BackspaceAndTheControllersBCancelAsTheRightButtonDoes) {
    for (const char* cancel : {"key 14", "pad press b"}) {
        SCOPED_TRACE(cancel);
        const std::string at = std::string(" ") + cancel + "\n";
        HeadlessRun run("28 key 208\n30 key 28\n130" + at + "230" + at);
        menu_test::PrepareScenes(kSceneTitle);
        EXPECT_EQ(
            menu_test::RunFrames(300),
            (std::vector<S>{S::MainMenu, S::ToSlotList, S::SlotList, S::BackToMain, S::MainMenu}));
    }
}

TEST(MenusTitle, ContinuingTakesTheBookmarkAsItIs) {
    HeadlessRun run(menu_test::ClickScript(
        Spaced({{MainItemY(0), kLeft}, {SlotY(5), kLeft}, {ChoiceY(1), kLeft}})));
    const Bytes saved = BookmarkBytes(5, 2, 2);
    run.Write("save/bookmark05.sav", saved);
    menu_test::PrepareScenes(kSceneTitle);
    const std::vector<S> states = menu_test::RunFrames(400);
    EXPECT_EQ(states,
              (std::vector<S>{S::MainMenu, S::ToSlotList, S::SlotList, S::HowToStart, S::Leaving}));
    EXPECT_EQ(CurrentScene, kSceneInGame);
    EXPECT_EQ(BookmarkSlot, 5);
    Bytes live(kGameStateSize);
    GameStateToBytes(gameState, live.data());
    EXPECT_EQ(live, saved);
    EXPECT_EQ(run.Read("save/bookmark05.sav"), saved);
}

TEST(MenusTitle, QuitDarkensOver80TicksAndEndsTheProgram) {
    HeadlessRun run(menu_test::ClickScript({{30, kMainX, MainItemY(3)}}));
    menu_test::PrepareScenes(kSceneTitle);
    int quitFrame = -1;
    for (int frame = 0; frame < 200 && quitFrame < 0; ++frame) {
        ASSERT_TRUE(RunFrame());
        if (CurrentScene == kSceneQuit) {
            quitFrame = frame;
        }
    }
    // Chosen on frame 30, the menu blinks until frame 62; the fade runs from frame 63 and
    // its single-precision steps of 0.0125 reach 1 on the 81st (frame 143).
    EXPECT_EQ(quitFrame, 144);
    EXPECT_FALSE(RunFrame());
}

TEST(MenusTitle, BookmarksOfAnyContentListAsPlayThroughsEmptyOrDamaged) {
    HeadlessRun run(menu_test::ClickScript({{30, kMainX, MainItemY(0)}}), true);
    run.Write("save/bookmark00.sav", BookmarkBytes(99, 0, 0)); // no such chapter
    run.Write("save/bookmark01.sav", {4, 0});                  // cut short, chapter 4
    run.Write("save/bookmark02.sav", {});                      // empty file
    run.Write("save/bookmark03.sav", BookmarkBytes(3, 7, 0));
    run.Write("save/bookmark04.sav", BookmarkBytes(3, 9, 0)); // no such turn
    Bytes longFile = BookmarkBytes(20, 0, 0);
    longFile.resize(2000, 0xAB);
    run.Write("save/bookmark05.sav", longFile);
    // A position inside the table's range where the story lists no act.
    run.Write("save/bookmark06.sav", BookmarkBytes(3, 1, 4));
    menu_test::PrepareScenes(kSceneTitle);
    menu_test::RunFrames(120);
    ASSERT_EQ(titleScene.state, S::SlotList);
    const int chapters[] = {0, 0, 0, 3, 0, 0, 0, 0};
    for (int slot = 0; slot < kBookmarkSlotCount; ++slot) {
        EXPECT_EQ(titleScene.bookmarks[static_cast<size_t>(slot)].chapter, chapters[slot]) << slot;
    }
    // Frame 119 draws each slot's label and text: "壊れたデータ" for the five damaged
    // files, which went aside, "データなし" for the other two without a play-through.
    std::vector<std::string> texts;
    for (const auto& call : run.TraceOf("DrawStringToHandle")) {
        if (call["f"] == 119 && call["a"][1].get<int>() > 60) {
            texts.push_back(call["a"][2]);
        }
    }
    ASSERT_EQ(texts.size(), 16u);
    const char* const damaged = "壊れたデータ";
    const char* const empty = "データなし";
    const char* const expected[] = {damaged, damaged, damaged, nullptr,
                                    damaged, damaged, empty,   empty};
    for (int slot = 0; slot < kBookmarkSlotCount; ++slot) {
        if (expected[slot] != nullptr) {
            EXPECT_EQ(texts[static_cast<size_t>(2 * slot + 1)], expected[slot]) << slot;
        }
        const std::string file = "save/bookmark0" + std::to_string(slot) + ".sav";
        EXPECT_EQ(std::filesystem::exists(run.Folder() / (file + ".bad")),
                  expected[slot] == damaged)
            << slot;
    }
    EXPECT_EQ(run.Read("save/bookmark06.sav"), BookmarkBytes(3, 1, 4));
}

TEST(MenusTitleGallery, ListsTheRegisteredScenesInTheirOwnPlacesWithBackAtTheBottomRight) {
    // The menu holds the registered scenes, each in its entry's place of the two columns;
    // the places of the others show "？？？".
    struct Case {
        std::vector<int> registered;
        std::vector<MenuBox> boxes;
    };
    const Case cases[] = {
        {{}, {{505, 430, 300, 30}}},
        {{2, 5}, {{105, 430, 300, 30}, {201, 70, 300, 30}, {505, 430, 300, 30}}},
        {{1, 2, 3},
         {{105, 70, 300, 30}, {105, 430, 300, 30}, {153, 70, 300, 30}, {505, 430, 300, 30}}},
    };
    HeadlessRun run;
    menu_test::PrepareScenes(kSceneTitle);
    for (const Case& c : cases) {
        std::memset(globalRecord.recollectionUnlocked, 0, sizeof globalRecord.recollectionUnlocked);
        // Slot 0 is never listed, and only a 1 registers a scene.
        globalRecord.recollectionUnlocked[0] = 1;
        globalRecord.recollectionUnlocked[7] = 2;
        for (int j : c.registered) {
            globalRecord.recollectionUnlocked[j] = 1;
        }
        BuildGallery();
        std::vector<int> expected = c.registered;
        expected.push_back(0);
        EXPECT_EQ(titleScene.gallery, expected);
        const std::vector<MenuBox> boxes = GalleryBoxes();
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (size_t k = 0; k < boxes.size(); ++k) {
            EXPECT_EQ(boxes[k].x, c.boxes[k].x) << k;
            EXPECT_EQ(boxes[k].y, c.boxes[k].y) << k;
            EXPECT_EQ(boxes[k].width, 300);
            EXPECT_EQ(boxes[k].height, 30);
        }
    }
    std::memset(globalRecord.recollectionUnlocked, 1, sizeof globalRecord.recollectionUnlocked);
    BuildGallery();
    const std::vector<MenuBox> all = GalleryBoxes();
    ASSERT_EQ(all.size(), 17u);
    EXPECT_EQ(all[15].y, 441); // the eighth row
    EXPECT_EQ(all[15].x, 430);
    EXPECT_EQ(all[16].y, 505);
}

TEST(MenusTitleGallery, TitlesCarryTheNamesOfTheNameFile) {
    HeadlessRun run(menu_test::ClickScript({{30, kMainX, MainItemY(1)}}), true);
    run.Write("name.ini", [] {
        const std::string text = Utf8ToCp932("[NAME]\r\nCRAB_F=カニ\r\nSENIOR_N=センパイ\r\n"
                                             "HERO_N=ヒーロー\r\nJUNIOR_N=コウハイ\r\n");
        return Bytes(text.begin(), text.end());
    }());
    Bytes global = {0, 0, 1, 1, 1, 1};
    global.resize(23, 0);
    global[6 + 2] = 1;
    global[6 + 5] = 1;
    run.Write("save/global.sav", global);
    menu_test::PrepareScenes(kSceneTitle);
    menu_test::RunFrames(120);
    ASSERT_EQ(titleScene.state, S::Gallery);
    std::vector<std::string> titles;
    for (const auto& call : run.TraceOf("DrawStringToHandle")) {
        if (call["f"] == 119 && call["a"][1].get<int>() > 70) {
            titles.push_back(call["a"][2]);
        }
    }
    // The fourteen scenes still to find come first, in grey, then the menu's items.
    std::vector<std::string> expected(14, "？？？");
    expected.insert(expected.end(),
                    {"放課後（カニ×センパイ）", "放課後（ヒーロー×コウハイ）", "戻る"});
    EXPECT_EQ(titles, expected);
    for (const auto& call : run.TraceOf("DrawStringToHandle")) {
        if (call["f"] == 119 && call["a"][2] == "？？？") {
            EXPECT_EQ(call["a"][3], 0x808080);
        }
    }
}

TEST(MenusTitleGallery, AReplayPlaysItsActAndComesBackToTheGallery) {
    // Entry 5 is the only one found (third row, left); the replayed act has no script
    // here, so the in-game scene ends it at once and hands back to the title.
    HeadlessRun run(menu_test::ClickScript({{30, kMainX, MainItemY(1)}, {130, 220, 216}}));
    Bytes global = {0, 0, 1, 1, 1, 1};
    global.resize(23, 0);
    global[6 + 5] = 1;
    run.Write("save/global.sav", global);
    menu_test::PrepareScenes(kSceneTitle, true);
    bool replayed = false;
    std::vector<S> states;
    for (int frame = 0; frame < 400 && !replayed; ++frame) {
        ASSERT_TRUE(RunFrame());
        if (CurrentScene == kSceneInGame) {
            replayed = true;
            EXPECT_EQ(BookmarkSlot, -1);
            EXPECT_TRUE(ReplayActive);
            EXPECT_EQ(gameState.diceOption, 0);
            EXPECT_EQ(gameState.autosaveOption, 0);
        }
    }
    ASSERT_TRUE(replayed);
    ASSERT_TRUE(RunFrame()); // the in-game scene enters, finds no act and leaves
    ASSERT_TRUE(RunFrame()); // the title enters again
    EXPECT_EQ(CurrentScene, kSceneTitle);
    EXPECT_EQ(gameState.chapter, 5); // the replayed position
    EXPECT_EQ(gameState.turn, 6);
    EXPECT_EQ(gameState.act, 1);
    EXPECT_EQ(titleScene.state, S::Gallery);
    EXPECT_EQ(titleScene.fade, 1.0f);
    EXPECT_TRUE(choiceMenu.open);
    EXPECT_EQ(choiceMenu.boxes.size(), 2u);
    for (int slot = 0; slot < kBookmarkSlotCount; ++slot) {
        EXPECT_TRUE(run.Read("save/bookmark0" + std::to_string(slot) + ".sav").empty());
    }
}

// A 24-bit BMP of one colour, written as the game writes a bookmark's picture.
Bytes Bmp(const HeadlessRun& run, int width, int height, unsigned colour) {
    const int screen = MakeScreen(width, height, FALSE);
    SetDrawScreen(screen);
    DrawBox(0, 0, width, height, colour, TRUE);
    EXPECT_EQ(SaveDrawScreenToBMP(0, 0, width, height, ".\\save\\made.bmp"), 0);
    SetDrawScreen(kScreenBack);
    DeleteGraph(screen);
    return run.Read("save/made.bmp");
}

// The list shows each slot's picture and date where they are whole; a picture or date
// that is missing, damaged, huge or of another size leaves its slot as it was, and the
// bookmark still continues.
TEST(MenusTitleSlotList, ShowsEachBookmarksPictureAndDateAndSkipsDamagedOnes) {
    HeadlessRun run(menu_test::ClickScript({{30, kMainX, MainItemY(0)}}), true);
    GameState record{};
    record.chapter = 2;
    Bytes bytes(kGameStateSize);
    GameStateToBytes(record, bytes.data());
    const Bytes good = Bmp(run, 160, 120, 0xC8C8C8);
    const Bytes cut(good.begin(), good.begin() + 1000);
    const std::string date = "2027/01/03 09:05";
    const std::vector<std::pair<Bytes, std::string>> stamps = {
        {good, date},                         // slot Ⅰ: both shown
        {Bytes{'n', 'o', 't'}, "yesterday"},  // Ⅱ: neither
        {cut, date},                          // Ⅲ: the date only
        {Bmp(run, 320, 240, 0x0A0A0A), date}, // Ⅳ: another size
        {Bytes(300 * 1024, 0), date},         // Ⅴ: far too large
    };
    for (size_t slot = 0; slot < stamps.size(); ++slot) {
        const std::string name = "save/bookmark0" + std::to_string(slot);
        run.Write(name + ".sav", bytes);
        run.Write(name + ".bmp", stamps[slot].first);
        run.Write(name + ".txt", Bytes(stamps[slot].second.begin(), stamps[slot].second.end()));
    }
    menu_test::PrepareScenes(kSceneTitle);
    menu_test::RunFrames(120);
    ASSERT_EQ(titleScene.state, S::SlotList);
    EXPECT_NE(titleScene.slotPictures[0], -1);
    for (size_t slot = 1; slot < 8; ++slot) {
        EXPECT_EQ(titleScene.slotPictures[slot], -1) << slot;
    }
    const std::vector<std::string> dates = {date, "", date, date, date, "", "", ""};
    EXPECT_EQ(std::vector<std::string>(titleScene.slotDates.begin(), titleScene.slotDates.end()),
              dates);
    int pictures = 0;
    for (const auto& call : run.TraceOf("DrawRotaGraph")) {
        if (call["f"] == 119) {
            ++pictures;
            EXPECT_EQ(call["a"][0], 222);
            EXPECT_EQ(call["a"][1], 95 + 25);
        }
    }
    int dateTexts = 0;
    for (const auto& call : run.TraceOf("DrawStringToHandle")) {
        dateTexts += call["f"] == 119 && call["a"][2] == date ? 1 : 0;
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(dateTexts, 4);
}

} // namespace

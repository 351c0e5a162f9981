// What a conversation draws: the message window, balloon, lines and cursor at their
// places, and the standing pictures' placement, tint, shake and cross-fade.
#include "conversation/talk_player.h"

#include "conversation_test_support.h"
#include "persistence/records.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "stage/screen_effect.h"

#include <map>

namespace {

using nlohmann::json;

// A test does all its ticking and drawing first and asks questions afterwards, because the first
// FrameCalls or Loaded ends the trace. The calls read then are kept in trace_ for later questions.
class ConversationDraw : public ConversationTest {
  protected:
    // Starts a traced platform with the window pictures and the standing pictures
    // a.bmp (300 x 500), b.bmp and c.bmp, and plays the section.
    void Play(const std::string& section, const std::string& input = "") {
        StartPlatform(input, true);
        // A failed ASSERT inside StartPlatform returns only from there; without this check the
        // rest would run on a platform that never started.
        if (HasFatalFailure()) {
            return;
        }
        // The pictures are on disk before TalkInit and TalkStart, so they can be found whenever
        // the player loads them.
        WriteWindowPictures();
        WriteBmp("graphic/立ち絵/a.bmp", 300, 500, 0xC04040);
        WriteBmp("graphic/立ち絵/b.bmp", 200, 400, 0x40C040);
        WriteBmp("graphic/立ち絵/c.bmp", 240, 420, 0x4040C0);
        TalkInit();
        const int file = OpenTalk(section);
        ASSERT_NE(file, 0);
        TalkStart(file);
        // The script can be closed at once: the conversation plays on without the file.
        FileRead_close(file);
    }

    void TickAndDraw(bool tint = false) {
        // The tick flips the screen before it updates, so the drawing that follows is traced under
        // the same frame number as the tick.
        Tick();
        TalkDraw(tint);
    }

    // The calls of one frame, in order.
    std::vector<json> FrameCalls(int frame) {
        if (trace_.empty()) {
            trace_ = Trace();
        }
        std::vector<json> calls;
        for (const json& call : trace_) {
            // In a traced call "f" is the frame, "op" the function, "a" its arguments and "r" its
            // result.
            if (call["f"] == frame) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // The handle each picture path was loaded as.
    std::map<std::string, int> Loaded() {
        if (trace_.empty()) {
            trace_ = Trace();
        }
        std::map<std::string, int> handles;
        for (const json& call : trace_) {
            if (call["op"] == "LoadGraph") {
                // If a path was loaded more than once, the handle of the last load is kept.
                handles[call["a"][0]] = call["r"];
            }
        }
        return handles;
    }

    std::vector<json> trace_;
};

std::vector<json> Only(const std::vector<json>& calls, const std::string& op) {
    std::vector<json> kept;
    for (const json& call : calls) {
        if (call["op"] == op) {
            kept.push_back(call);
        }
    }
    return kept;
}

// (x, y) of each call.
std::vector<std::pair<int, int>> Places(const std::vector<json>& calls) {
    // Works for picture and string calls alike, since both have x and y as their first two
    // arguments.
    std::vector<std::pair<int, int>> places;
    for (const json& call : calls) {
        places.emplace_back(call["a"][0], call["a"][1]);
    }
    return places;
}

// Finds plain and mirrored draws of one picture handle, in drawing order.
std::vector<json> DrawsOf(const std::vector<json>& calls, int picture) {
    std::vector<json> draws;
    for (const json& call : calls) {
        // The op is tested first because other calls may have fewer arguments, and reading past
        // the end of a const json array is undefined.
        if ((call["op"] == "DrawGraph" || call["op"] == "DrawTurnGraph") &&
            call["a"][2] == picture) {
            draws.push_back(call);
        }
    }
    return draws;
}

const std::string kTextEnd = "</TEXT>\n</SET>\n";

TEST_F(ConversationDraw, WindowBalloonLinesAndCursorSitAtTheirPlaces) {
    Play("<SET>\n<TEXT>\nbaloon\t= 発話\npos\t= 左\ntext\t= あい＠う\n" + kTextEnd +
             "<SET>\n<TEXT>\nbaloon\t= 叫び\npos\t= 右\ntext\t= ＠え\n" + kTextEnd +
             "<SET>\n</SET>\n</TALK>\n",
         "8 click left\n");
    // Set after Play, since StartPlatform resets configRecord.
    configRecord.instantText = 1;
    // Tick 1 ends the opening transition and tick 2 shows the whole first page. The click in tick
    // 8 turns the page, and tick 9 shows the whole second one.
    for (int i = 0; i < 9; ++i) {
        TickAndDraw();
    }
    const auto handles = Loaded();
    const int tile = handles.at("graphic/会話/会話ウィンドウ.bmp");
    const int cursor = handles.at("graphic/会話/カーソル.bmp");

    const auto first = FrameCalls(2);
    std::vector<std::pair<int, int>> tiles;
    // Eleven tiles of 128 pixels, laid from right to left. They cover x = -304 to 1104 and so
    // reach past both edges of the screen.
    for (int x = 976; x >= -304; x -= 128) {
        tiles.emplace_back(x, 472);
    }
    EXPECT_EQ(Places(DrawsOf(first, tile)), tiles);
    // A 200 x 100 balloon 320 pixels left of the centre: centred on x = 80, resting on
    // the window at y = 474.
    const auto speech = DrawsOf(first, handles.at("graphic/会話/吹き出し：発声.bmp"));
    // ASSERT, not EXPECT: the next line would otherwise index an empty vector.
    ASSERT_EQ(speech.size(), 1u);
    EXPECT_EQ(speech[0]["op"], "DrawGraph");
    // x is 80 - 200 / 2 = -20 and y is 474 - 100 = 374.
    EXPECT_EQ(Places(speech), (std::vector<std::pair<int, int>>{{-20, 374}}));
    const auto lines = Only(first, "DrawStringToHandle");
    ASSERT_EQ(lines.size(), 2u);
    // Lines are 28 pixels apart.
    EXPECT_EQ(Places(lines), (std::vector<std::pair<int, int>>{{40, 480}, {40, 508}}));
    EXPECT_EQ(lines[0]["a"][2], "あい");
    EXPECT_EQ(lines[0]["a"][3], 0xFFFFFF);
    EXPECT_EQ(lines[0]["a"][5], 0x000000);
    // With instant text the page is complete in tick 2, so the cursor already shows.
    EXPECT_EQ(Places(DrawsOf(first, cursor)), (std::vector<std::pair<int, int>>{{750, 572}}));

    // The next page: a 240 x 120 shout balloon on the right, mirrored; its text starts
    // with a line break, so line 0 is empty and the lines start 14 pixels higher.
    const auto second = FrameCalls(9);
    const auto shout = DrawsOf(second, handles.at("graphic/会話/吹き出し：叫び.bmp"));
    ASSERT_EQ(shout.size(), 1u);
    EXPECT_EQ(shout[0]["op"], "DrawTurnGraph");
    // The right side mirrors the left: 400 + 320 = 720 is the middle, less 240 / 2 gives 600, and
    // 474 - 120 = 354.
    EXPECT_EQ(Places(shout), (std::vector<std::pair<int, int>>{{600, 354}}));
    const auto breakLines = Only(second, "DrawStringToHandle");
    ASSERT_EQ(breakLines.size(), 2u);
    EXPECT_EQ(Places(breakLines), (std::vector<std::pair<int, int>>{{40, 466}, {40, 494}}));
    EXPECT_EQ(breakLines[1]["a"][2], "え");
}

TEST_F(ConversationDraw, LinesBelowTheOneBeingRevealedAreAbsent) {
    Play("<SET>\n<TEXT>\ntext\t= あ＠い＠う\n" + kTextEnd + "<SET>\n</SET>\n</TALK>\n");
    // This tick only ends the opening transition; no text appears yet.
    TickAndDraw();
    TickAndDraw(); // "あ"
    TickAndDraw(); // the break
    TickAndDraw(); // "い"
    EXPECT_EQ(Only(FrameCalls(2), "DrawStringToHandle").size(), 1u);
    // The break takes a tick of its own and opens an empty second line, which is drawn at once.
    EXPECT_EQ(Only(FrameCalls(3), "DrawStringToHandle").size(), 2u);
    const auto revealing = Only(FrameCalls(4), "DrawStringToHandle");
    ASSERT_EQ(revealing.size(), 2u);
    EXPECT_EQ(revealing[1]["a"][2], "い");
    // No cursor while the text is still appearing.
    EXPECT_TRUE(DrawsOf(FrameCalls(4), Loaded().at("graphic/会話/カーソル.bmp")).empty());
}

TEST_F(ConversationDraw, CursorBobsEverySixteenTicks) {
    Play("<SET>\n</SET>\n<SET>\n</SET>\n</TALK>\n");
    TickAndDraw();
    ASSERT_EQ(talkPlayer.state, TalkState::Showing);
    // The cursor is raised by 6 pixels while ticks / 16 is odd: 15 / 16 = 0 gives 572, 16 / 16 = 1
    // gives 566 and 32 / 16 = 2 gives 572 again.
    const std::pair<int, int> cases[] = {{0, 572},  {15, 572}, {16, 566},
                                         {31, 566}, {32, 572}, {47, 572}};
    for (const auto& [ticks, y] : cases) {
        // The counter is set by hand and no tick runs in between, so all six draws fall in frame
        // 1.
        talkPlayer.ticks = ticks;
        TalkDraw(false);
    }
    const auto handles = Loaded();
    // An empty page shows no window and no text, only the cursor.
    const auto frame = FrameCalls(1);
    EXPECT_TRUE(DrawsOf(frame, handles.at("graphic/会話/会話ウィンドウ.bmp")).empty());
    EXPECT_TRUE(Only(frame, "DrawStringToHandle").empty());
    const auto cursor = DrawsOf(frame, handles.at("graphic/会話/カーソル.bmp"));
    // One draw comes from TickAndDraw and six from the cases, which is why the loop below compares
    // cursor[i + 1].
    ASSERT_EQ(cursor.size(), 7u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cursor[i + 1]["a"][1], cases[i].second) << cases[i].first;
    }
}

TEST_F(ConversationDraw, HiddenWindowDrawsNothingButThePictures) {
    Play("<SET>\n<STAND>\nuid\t= 10\nact\t= 既存\nfile\t= a.bmp\n</STAND>\n<TEXT>\ntext\t= あ\n" +
             kTextEnd + "<SET>\n</SET>\n</TALK>\n",
         "2 click right\n");
    TickAndDraw();
    // The right click hides the window in the tick in which "あ" would otherwise appear, so the
    // missing text is due to the hiding.
    TickAndDraw();
    const auto frame = FrameCalls(2);
    EXPECT_TRUE(Only(frame, "DrawStringToHandle").empty());
    EXPECT_EQ(DrawsOf(frame, Loaded().at("graphic/立ち絵/a.bmp")).size(), 1u);
    EXPECT_EQ(DrawsOf(frame, talkPlayer.cursor).size(), 0u);
}

// The pictures stand in the map window: whatever the window shows, their feet are cut at
// its bottom edge (y 540), while the composition itself covers the whole screen.
TEST_F(ConversationDraw, PicturesAreCutAtTheMapWindowsBottomEdge) {
    Play("<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\nfile\t= a.bmp\n</STAND>\n<TEXT>\ntext\t= あ\n" +
             kTextEnd + "<SET>\n</SET>\n</TALK>\n",
         "3 click right\n");
    for (int i = 0; i < 5; ++i) {
        TickAndDraw();
    }
    const int picture = Loaded().at("graphic/立ち絵/a.bmp");
    for (int frame : {1, 4}) { // cross-fading in, then shown with the window hidden
        json area;
        int draws = 0;
        for (const json& call : FrameCalls(frame)) {
            if (call["op"] == "SetDrawScreen") {
                area = json::array({0, 0, 800, 600});
            } else if (call["op"] == "SetDrawArea") {
                area = call["a"];
            } else if (call["op"] == "DrawGraph" && call["a"][2] == picture) {
                ++draws;
                EXPECT_EQ(area, json::array({0, 0, 800, 540})) << "frame " << frame;
            } else if (call["op"] == "DrawGraph") {
                EXPECT_EQ(area, json::array({0, 0, 800, 600})) << "a composition, frame " << frame;
            }
        }
        EXPECT_GT(draws, 0) << "frame " << frame;
    }
}

// A conversation started over one still on screen replaces it and lets the pictures and
// the font of the one replaced go; its end lets its own go.
TEST_F(ConversationDraw, AConversationStartedOverAnotherFreesWhatTheFirstHeld) {
    const std::string section = "<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\nfile\t= a.bmp\n"
                                "</STAND>\n<TEXT>\ntext\t= あ\n" +
                                kTextEnd + "<SET>\n</SET>\n</TALK>\n";
    Play(section);
    TickAndDraw(); // the picture is loaded when it is first drawn
    const platform::LiveHandles playing = platform::GetLiveHandles();
    const int again = OpenTalk(section);
    ASSERT_NE(again, 0);
    TalkStart(again);
    FileRead_close(again);
    TickAndDraw();
    EXPECT_EQ(platform::GetLiveHandles(), playing);
    TalkEnd();
    platform::LiveHandles after = playing;
    after.pictures -= 1;
    after.fonts -= 1;
    EXPECT_EQ(platform::GetLiveHandles(), after);
}

// The alpha of the blend with which the new composition is drawn, one per frame.
std::vector<int> NewCompositionAlphas(const std::vector<json>& trace, int newScreen) {
    std::vector<int> alphas;
    // The trace holds only changes of the blend mode, so the last one is carried along to the draw
    // it applies to. -1 stands for a mode other than ALPHA.
    int alpha = -1;
    for (const json& call : trace) {
        if (call["op"] == "SetDrawBlendMode") {
            alpha = call["a"][0] == "ALPHA" ? static_cast<int>(call["a"][1]) : -1;
        } else if (call["op"] == "DrawGraph" && call["a"][2] == newScreen) {
            alphas.push_back(alpha);
        }
    }
    return alphas;
}

TEST_F(ConversationDraw, PicturesCrossFadeOverTenTicks) {
    Play("<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\nfile\t= a.bmp\n</STAND>\n</SET>\n"
         "<SET>\n</SET>\n</TALK>\n");
    // Drawn before the first tick, this gives the 0 at the start of the expected alphas.
    TalkDraw(false);
    for (int i = 0; i < 11; ++i) {
        TickAndDraw();
    }
    const int newScreen = talkPlayer.newScreen;
    const int oldScreen = talkPlayer.oldScreen;
    // After k ticks the alpha is 255 * k / 10, rounded down: 3 ticks give 76 and 7 give 178. From
    // tick 10 on it stays at 255.
    EXPECT_EQ(NewCompositionAlphas(Trace(), newScreen),
              (std::vector<int>{0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255, 255}));
    // The old composition is laid under the new one only while the fade runs.
    EXPECT_EQ(DrawsOf(FrameCalls(9), oldScreen).size(), 1u);
    EXPECT_EQ(DrawsOf(FrameCalls(10), oldScreen).size(), 0u);
}

TEST_F(ConversationDraw, SwitchDrawsTheOldPictureOnlyInTheOldComposition) {
    Play("<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\nfile\t= a.bmp\n</STAND>\n"
         "<STAND>\nuid\t= 20\nact\t= 登場\nfile\t= b.bmp\n</STAND>\n</SET>\n"
         "<SET>\n<STAND>\nuid\t= 10\nact\t= 切替\nfile\t= c.bmp\n</STAND>\n</SET>\n"
         "<SET>\n</SET>\n</TALK>\n",
         "12 click left\n");
    // The opening fade takes ticks 1 to 10 and a click in tick 11 would be ignored, so 12 is the
    // first tick that can turn the page. The new page starts in that same tick, and frame 12 shows
    // the start of its fade.
    for (int i = 0; i < 12; ++i) {
        TickAndDraw();
    }
    ASSERT_EQ(talkPlayer.pageIndex, 1);
    const auto handles = Loaded();
    const int a = handles.at("graphic/立ち絵/a.bmp");
    const int b = handles.at("graphic/立ち絵/b.bmp");
    const int c = handles.at("graphic/立ち絵/c.bmp");
    // Collects the pictures by the screen they were drawn to. The back screen is traced as the
    // text "BACK", not as a number, and is given -2 here so that its draws are left out.
    std::map<int, std::vector<int>> byScreen;
    int screen = 0;
    for (const json& call : FrameCalls(12)) {
        if (call["op"] == "SetDrawScreen") {
            screen = call["a"][0] == "BACK" ? -2 : static_cast<int>(call["a"][0]);
        } else if (call["op"] == "DrawGraph" && screen != -2) {
            byScreen[screen].push_back(call["a"][2]);
        }
    }
    // A screen that was never drawn to gives an empty list here, which fails the comparison.
    EXPECT_EQ(byScreen[talkPlayer.oldScreen], (std::vector<int>{a, b}));
    // The new picture takes over uid 10 but is drawn after b, so it lies in front of it.
    EXPECT_EQ(byScreen[talkPlayer.newScreen], (std::vector<int>{b, c}));
}

TEST_F(ConversationDraw, PicturesStandOnTheBottomEdgeMirroredTintedAndShaken) {
    // Both entries use the same file at the same place, since 左 means 240 pixels left of the
    // centre just as pos_x -240 does. Only the mirroring tells them apart.
    Play("<SET>\n<STAND>\nuid\t= 10\nact\t= 既存\nfile\t= a.bmp\npos\t= 左\n</STAND>\n"
         "<STAND>\nuid\t= 20\nact\t= 既存\nfile\t= a.bmp\npos_x\t= -240\nturn\t= あり\n"
         "</STAND>\n</SET>\n<SET>\n</SET>\n</TALK>\n");
    TickAndDraw(true);
    StartScreenEffect(kEffectQuake);
    int shake = 0;
    // The quake's offset can be 0 at first, so it is updated until x moves, at most 200 times. No
    // screen flip happens here, so the second drawing is still part of frame 1.
    for (int i = 0; i < 200 && shake == 0; ++i) {
        UpdateScreenEffects();
        shake = FindScreenEffect(kEffectQuake)->x;
    }
    // With an offset of 0 the shaken places would equal the still ones and prove nothing.
    ASSERT_NE(shake, 0);
    TalkDraw(false);

    const auto frame = FrameCalls(1);
    const auto draws = DrawsOf(frame, Loaded().at("graphic/立ち絵/a.bmp"));
    // Two pictures in each of the two TalkDraw calls: the first pair is tinted and still, the
    // second untinted and shaken.
    ASSERT_EQ(draws.size(), 4u);
    // A 300 x 500 picture 240 pixels left of the centre: from x = 10, y = 100.
    EXPECT_EQ(draws[0]["op"], "DrawGraph");
    EXPECT_EQ(draws[1]["op"], "DrawTurnGraph");
    EXPECT_EQ(Places({draws[0], draws[1]}),
              (std::vector<std::pair<int, int>>{{10, 100}, {10, 100}}));
    // The quake moves the pictures sideways only as far as its x offset says; y stays at 100.
    EXPECT_EQ(Places({draws[2], draws[3]}),
              (std::vector<std::pair<int, int>>{{10 + shake, 100}, {10 + shake, 100}}));
    // The warm tone lies on the pictures only: it is set after the stage is copied and
    // taken off before the compositions are laid on the back screen.
    std::vector<std::string> order;
    // Of the DrawGraph calls only those at (0, 0) are kept, which are the whole compositions. The
    // unmirrored standing picture at (10, 100) is therefore not in the list.
    for (const json& call : frame) {
        if (call["op"] == "SetDrawBright") {
            order.push_back("bright " + call["a"].dump());
        } else if (call["op"] == "GetDrawScreenGraph" || call["op"] == "DrawTurnGraph" ||
                   (call["op"] == "DrawGraph" && call["a"][0] == 0 && call["a"][1] == 0)) {
            order.push_back(call["op"]);
        }
    }
    const std::vector<std::string> warm = {"GetDrawScreenGraph",   "GetDrawScreenGraph",
                                           "bright [250,225,200]", "DrawTurnGraph",
                                           "bright [255,255,255]", "DrawGraph"};
    ASSERT_GE(order.size(), warm.size());
    // Only the first six entries are compared, as those of the second, untinted drawing follow
    // them.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 6), warm);

    // The earthquake dies away and leaves the stage's effect list empty again.
    StopScreenEffect(kEffectQuake);
    for (int i = 0; i < 100; ++i) {
        UpdateScreenEffects();
    }
    EXPECT_EQ(FindScreenEffect(kEffectQuake), nullptr);
}

TEST_F(ConversationDraw, APictureIsLoadedOncePerConversation) {
    const std::string section =
        "<SET>\n<STAND>\nuid\t= 10\nact\t= 既存\nfile\t= a.bmp\n</STAND>\n</SET>\n"
        "<SET>\n<STAND>\nuid\t= 20\nact\t= 既存\nfile\t= a.bmp\n</STAND>\n</SET>\n"
        "<SET>\n</SET>\n</TALK>\n";
    Play(section, "3 click left\n5 click left\n");
    for (int i = 0; i < 5; ++i) {
        TickAndDraw();
    }
    // The second click ended the conversation by itself, without TalkEnd.
    EXPECT_FALSE(talkPlayer.active);
    const int file = OpenTalk(section);
    TalkStart(file);
    FileRead_close(file);
    TalkDraw(false);
    // Breaks the second conversation off on its first page; its picture has to be freed in this
    // case too.
    TalkEnd();
    int loads = 0;
    int deletes = 0;
    for (const json& call : Trace()) {
        // The condition adds 1 when it holds and 0 otherwise.
        loads += call["op"] == "LoadGraph" && call["a"][0] == "graphic/立ち絵/a.bmp";
        deletes += call["op"] == "DeleteGraph";
    }
    // One load for each conversation, although two pages of the first show the file under
    // different uids.
    EXPECT_EQ(loads, 2);
    // Every DeleteGraph is counted, so this also shows that the window pictures stay loaded when a
    // conversation ends.
    EXPECT_EQ(deletes, 2);
}

} // namespace

/*
 * Steps captions and announcements one update at a time and checks their text, lifetime, opacity
 * and drawing. State is read through GetCaption and GetAnnouncement while a test runs; fonts,
 * sounds and drawing are checked afterwards from the recorded platform calls. Those tests call
 * Finish before they query Calls. Starting a caption replaces the current one, and several tests
 * use this to end with a one-tick caption that is soon gone.
 */
#include "effects/caption.h"

#include "effects_fixture.h"

#include <cstring>

namespace {

using CaptionTest = EffectsFixture;

// The alpha of each drawn frame, from the start until the caption is gone.
std::vector<int> AlphaCurve(int time) {
    // The alpha is taken before each update, so entry 0 is the state right after the start and the
    // length of the result is the lifetime in ticks.
    StartCaption(kCaptionTitle, time, "x");
    std::vector<int> alphas;
    while (GetCaption().active) {
        alphas.push_back(CaptionAlpha());
        UpdateCaption();
    }
    return alphas;
}

// The rise is 5 per elapsed tick up to 255, the fall is 5 per remaining tick. Of 200 ticks, entry
// 150 has 50 left and gives 250, and entry 199 has 1 left and gives 5.
TEST_F(CaptionTest, TheAlphaRisesBy5AndFallsOverTheLast51Ticks) {
    StartPlatform();
    const std::vector<int> long200 = AlphaCurve(200);
    ASSERT_EQ(long200.size(), 200u);
    EXPECT_EQ(long200[0], 0);
    EXPECT_EQ(long200[1], 5);
    EXPECT_EQ(long200[50], 250);
    EXPECT_EQ(long200[51], 255);
    EXPECT_EQ(long200[148], 255); // 52 remaining
    EXPECT_EQ(long200[149], 255); // 51 remaining
    EXPECT_EQ(long200[150], 250);
    EXPECT_EQ(long200[199], 5);

    const std::vector<int> short100 = AlphaCurve(100);
    // The rise goes first where both overlap. Entry 51 has 49 ticks left, which would give 245,
    // but it still completes the rise to 255. Entry 52 then drops to 48 times 5, or 240.
    EXPECT_EQ(short100[51], 255);
    EXPECT_EQ(short100[52], 240);

    // Too short to reach full opacity: it rises until it is gone.
    const std::vector<int> short40 = AlphaCurve(40);
    ASSERT_EQ(short40.size(), 40u);
    // Entry 39 is 39 times 5. Only one tick remains there, yet the fall does not apply because the
    // rise is not finished.
    EXPECT_EQ(short40.back(), 195);

    // No time at all: gone after one tick, never visible.
    EXPECT_EQ(AlphaCurve(0), std::vector<int>{0});
    EXPECT_EQ(AlphaCurve(-5), std::vector<int>{0});
}

TEST_F(CaptionTest, ANewCaptionReplacesTheShownOneAndOnlyCaptionsPlayTheClock) {
    StartPlatform();
    StartCaption(kCaptionBand, 100, "first");
    UpdateCaption();
    StartCaption(kCaptionBand, 50, "second");
    EXPECT_STREQ(GetCaption().text, "second");
    EXPECT_EQ(GetCaption().remaining, 50);
    StartCaption(kCaptionTitle, 50, "title");
    while (GetCaption().active) {
        UpdateCaption();
    }
    Finish();
    const auto sounds = Calls("LoadSoundMem");
    // Three captions were started but only the two of the band kind load the sound; the title is
    // silent.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["a"][0], "sound/A5_08234（柱時計：加工）.wav");
    // Every font made is deleted once.
    const auto fonts = Calls("CreateFontToHandle");
    const auto deleted = Calls("DeleteFontToHandle");
    ASSERT_EQ(fonts.size(), 3u);
    ASSERT_EQ(deleted.size(), 3u);
    // Deletions come in the order of creation: a replaced caption gives up its font at the
    // replacement, the last one when its time runs out.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(deleted[i]["a"][0], fonts[i]["r"]);
    }
    EXPECT_EQ(fonts[0]["a"], nlohmann::json({"ＭＳ 明朝", 24, 2, 34}));
}

TEST_F(CaptionTest, TheBandAndTextAreDrawnCentredAtTheAlpha) {
    StartPlatform();
    StartCaption(kCaptionBand, 100, "abc");
    // Ten updates at 5 each give the alpha of 50 expected in the first blend call.
    for (int i = 0; i < 10; ++i) {
        UpdateCaption();
    }
    DrawCaption();
    StartCaption(kCaptionTitle, 100, "abc");
    DrawCaption();
    StartCaption(kCaptionTitle, 1, "");
    UpdateCaption();
    Finish();
    const auto boxes = Calls("DrawBox");
    ASSERT_EQ(boxes.size(), 1u); // the title has no band
    // The band spans the 800 pixel width and lies 32 pixels above and below the middle line at
    // 300.
    EXPECT_EQ(boxes[0]["a"], nlohmann::json({0, 268, 800, 332, 0xD53334, 1}));
    const auto blends = Calls("SetDrawBlendMode");
    // Each of the two draws sets the blend mode and puts it back, so later drawing is not left
    // translucent.
    ASSERT_EQ(blends.size(), 4u);
    EXPECT_EQ(blends[0]["a"], nlohmann::json({"ALPHA", 50}));
    EXPECT_EQ(blends[1]["a"][0], "NOBLEND");
    const auto widths = Calls("GetDrawStringWidthToHandle");
    const auto texts = Calls("DrawStringToHandle");
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_FALSE(widths.empty());
    // The text is centred on x 400 by half of its measured width.
    EXPECT_EQ(texts[0]["a"][0], 400 - widths[0]["r"].get<int>() / 2);
    EXPECT_EQ(texts[0]["a"][1], 290);
    EXPECT_EQ(texts[0]["a"][3], 0xFFFFFF);
}

// At most 255 bytes of text are kept, and a two-byte character is never split. The even case stops
// at 127 characters, 254 bytes, since byte 255 would be half a character. The leading single byte
// of the odd case shifts the pairs so that all 255 are used.
TEST_F(CaptionTest, LongTextsAreCutAfterTheLastWholeCharacterThatFits) {
    const std::string wide = "\x82\xa0"; // one two-byte character
    std::string evenCut;
    for (int i = 0; i < 150; ++i) {
        evenCut += wide;
    }
    const std::string oddCut = "a" + evenCut;
    // text -> bytes kept
    const std::pair<std::string, size_t> cases[] = {
        {evenCut, 254}, // 128 characters would need 256 bytes
        {oddCut, 255},  // 1 + 127 characters fill the buffer
        {std::string(400, 'b'), 255},
        {"short", 5},
        {"ab\x82", 3}, // a lone lead byte at the end is kept as one byte
    };
    StartPlatform();
    for (const auto& [text, kept] : cases) {
        StartCaption(kCaptionTitle, 10, text.c_str());
        EXPECT_EQ(std::strlen(GetCaption().text), kept);
        EXPECT_EQ(std::string(GetCaption().text), text.substr(0, kept));
        // Announcements cut their text by the same rule.
        StartAnnouncement(text.c_str());
        EXPECT_EQ(std::string(GetAnnouncement().text), text.substr(0, kept));
    }
    StartCaption(kCaptionTitle, 1, "");
    UpdateCaption();
    while (GetAnnouncement().active) {
        UpdateAnnouncement();
    }
}

// One announcement takes 300 updates. Two updates per tick use them up in 150 ticks, one per tick
// in 300.
TEST_F(CaptionTest, AnAnnouncementLasts150TicksOfPlayAnd300WhileTheStoryIsHeld) {
    StartPlatform();
    // During play the in-game update and the frame loop both count it down.
    StartAnnouncement("notice");
    int ticks = 0;
    while (GetAnnouncement().active) {
        UpdateAnnouncement();
        UpdateAnnouncement();
        ++ticks;
    }
    EXPECT_EQ(ticks, 150);
    // Under an overlay only the frame loop counts.
    StartAnnouncement("notice");
    ticks = 0;
    while (GetAnnouncement().active) {
        UpdateAnnouncement();
        ++ticks;
    }
    EXPECT_EQ(ticks, 300);
}

TEST_F(CaptionTest, TheAnnouncementIsAFramedBoxAroundItsText) {
    StartPlatform();
    StartAnnouncement("notice");
    DrawAnnouncement();
    while (GetAnnouncement().active) {
        UpdateAnnouncement();
    }
    DrawAnnouncement(); // gone: draws nothing
    Finish();
    // Drawing after the end must not even measure the text, so there is one call from the two
    // draws.
    ASSERT_EQ(Calls("GetDrawStringWidthToHandle").size(), 1u);
    ASSERT_EQ(Calls("CreateFontToHandle").size(), 1u);
    const int width = Calls("GetDrawStringWidthToHandle")[0]["r"];
    // Both halves are rounded down, so an odd width gives a box one pixel narrower: 61 gives 370
    // to 430.
    const int left = 400 - width / 2;
    const int right = 400 + width / 2;
    const auto boxes = Calls("DrawBox");
    ASSERT_EQ(boxes.size(), 2u);
    // The filled black box has to come before the white outline, or it would cover the frame's
    // left and top edges.
    EXPECT_EQ(boxes[0]["a"], nlohmann::json({left, 280, right, 320, 0, 1}));
    EXPECT_EQ(boxes[1]["a"], nlohmann::json({left, 280, right, 320, 0xFFFFFF, 0}));
    const auto texts = Calls("DrawStringToHandle");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]["a"][0], left);
    EXPECT_EQ(texts[0]["a"][1], 290);
    EXPECT_EQ(texts[0]["a"][2], "notice");
    EXPECT_EQ(Calls("CreateFontToHandle")[0]["a"], nlohmann::json({"ＭＳ ゴシック", 20, 1, 34}));
}

} // namespace

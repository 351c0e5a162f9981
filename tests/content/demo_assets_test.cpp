// The built game folder: every picture and sound the engine opens by a fixed path, and
// every one the demo story's writers are promised, is there (loose or in its archive), is
// a real file of the format its name says and loads; the music ships only in bgm.arc;
// every map of the scenario table loads with its doors and the cells the item sets use.
#include "build_config.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "stage/stage_map.h"
#include "story/scenario_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the built game folder by reading and loading its content through the platform layer.
// Pictures, sounds and tunes come from UTF-8 lists whose names GamePath turns into the game's own
// form; their first bytes are compared with the extension before they are loaded. Map names are
// instead gathered from the scenario table, and each map is set up as the current stage and its
// cells examined. SetUp prepares the archive settings before the platform starts, so content may
// lie loose or packed, and TearDown releases whatever stage a test left loaded.
class ContentDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunOptions options;
        options.programFolder = KARUNERA_DIST;
        options.headless = true;
        std::string error;
        // A failed ASSERT in SetUp makes the test framework skip the test's body, so nothing is
        // checked without a platform. TearDown still runs.
        ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
        SetUseArchiveFlag(TRUE);
        SetArchiveKeyString(kArchiveKey);
        SetArchiveExtension("arc");
        ASSERT_NE(PlatformInit(), -1);
        SetTransColor(64, 128, 128);
    }
    void TearDown() override {
        // A failed ASSERT leaves a test in the middle of a map, with its stage still loaded. After
        // the other tests there is no stage to release, so this call has to cope with both.
        ReleaseStage();
        PlatformEnd();
        platform::FinishRun();
    }
};

// A content path as the game writes it: backslashes, code page 932.
std::string GamePath(const std::string& utf8) {
    std::string path = utf8;
    // Only the plain slash is replaced; the full-width one in ソラト／瓶 is another character and
    // stays. Once converted, not every backslash byte is a separator: ソ is stored as 83 5C, and 5C
    // is the backslash's value.
    std::replace(path.begin(), path.end(), '/', '\\');
    return Utf8ToCp932(path);
}

// True when bytes begin the way a file of the extension's format does.
bool HasFormatOfExtension(const std::string& utf8Path, const std::vector<unsigned char>& bytes) {
    std::string extension = std::filesystem::path(utf8Path).extension().string();
    // Some names end in .WAV, so case must not matter. The lambda takes unsigned char because
    // std::tolower is undefined for negative values, which bytes above 0x7F become where char is
    // signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The length is tested first, so a file that is too short gives false and is not read past its
    // end.
    const auto starts = [&](size_t at, const std::string& magic) {
        return bytes.size() >= at + magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<long>(at));
    };
    if (extension == ".bmp") {
        return starts(0, "BM");
    }
    if (extension == ".wav") {
        // The four bytes between the two marks hold the size and differ from file to file.
        return starts(0, "RIFF") && starts(8, "WAVE");
    }
    if (extension == ".ogg") {
        // An Ogg page header takes 27 bytes and a segment table, which is one byte for the short
        // first packet. That packet starts at 28 with a type byte, which puts the word at 29.
        return starts(0, "OggS") && starts(29, "vorbis");
    }
    if (extension == ".mp3") {
        // An MP3 without an ID3 tag starts directly with a frame, whose first eleven bits are all
        // set: 0xFF, then the top three bits of the next byte. For example, 0xFB & 0xE0 is 0xE0
        // and passes.
        const bool frameSync = bytes.size() > 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
        return starts(0, "ID3") || frameSync;
    }
    // An extension without a case above fails the check, so a new format in the lists needs its
    // own case here.
    return false;
}

// The boss is not among these keys, so code that needs its pictures adds it separately; it has
// three expressions where these have five.
const std::vector<std::string> kCharacters = {"senior", "frivolous", "girlfriend", "pal",
                                              "sister", "crab",      "junior",     "hero"};

// Builds 95 paths: 24 written out, 19 from the numbered and word series, 9 character sheets, and
// 43 standing pictures, which are eight characters with five expressions each and the boss with
// three.
std::vector<std::string> FixedPictures() {
    std::vector<std::string> paths = {
        "graphic/会話/会話ウィンドウ.bmp",
        "graphic/会話/吹き出し：発声.bmp",
        "graphic/会話/吹き出し：叫び.bmp",
        "graphic/会話/吹き出し：思案.bmp",
        "graphic/会話/カーソル.bmp",
        "graphic/システム/シェード.bmp",
        "graphic/システム/デイライト.bmp",
        "graphic/メニュー/タイトル画面１.bmp",
        "graphic/メニュー/タイトル画面２.bmp",
        "graphic/マップチップ/map_item.bmp",
        "graphic/キャラチップ/キャラバルーン.bmp",
        "graphic/カットイン/rule00.bmp",
        "graphic/カットイン/rule01.bmp",
        "graphic/カットイン/card_w.bmp",
        "graphic/カットイン/card_wb.bmp",
        "graphic/カットイン/card_b.bmp",
        "graphic/カットイン/card_bb.bmp",
        "graphic/カットイン/roulette_bord.bmp",
        "graphic/カットイン/roulette_hand.bmp",
        "graphic/カットイン/roulette_top.bmp",
        "graphic/カットイン/roulette_dark.bmp",
        "graphic/マップチップ/lab.bmp",
        "graphic/マップチップ/campus.bmp",
        "graphic/マップチップ/indoor.bmp",
    };
    for (int i = 0; i < 4; ++i) {
        paths.push_back("graphic/カットイン/diceroll0" + std::to_string(i) + ".bmp");
    }
    // The die has ten faces.
    for (int i = 0; i < 10; ++i) {
        // The 0 is fixed text, so this gives dice00 to dice09 and holds only for one-digit
        // numbers; 10 would become dice010.
        paths.push_back("graphic/カットイン/dice0" + std::to_string(i) + ".bmp");
    }
    for (const char* word : {"don", "zawa", "doki", "gaan", "pika"}) {
        paths.push_back(std::string("graphic/擬音/") + word + ".bmp");
    }
    std::vector<std::string> characters = kCharacters;
    characters.push_back("boss");
    for (const std::string& key : characters) {
        paths.push_back("graphic/キャラチップ/" + key + ".bmp");
        const std::vector<std::string> expressions =
            key == "boss"
                ? std::vector<std::string>{"normal", "smile", "angry"}
                : std::vector<std::string>{"normal", "smile", "angry", "sad", "surprised"};
        for (const std::string& expression : expressions) {
            paths.push_back("graphic/立ち絵/" + key + "_" + expression + ".bmp");
        }
    }
    return paths;
}

const std::vector<std::string> kSounds = {
    "sound/ドア関係（音人）/sei_ge_doa_tuyoku_op01.mp3",
    "sound/ドア関係（音人）/sei_ge_doa_tuyoku_cl01.mp3",
    "sound/ドア関係（音人）/sei_ge_door_cl01.mp3",
    "sound/A5_09284（コインが出る）.WAV",
    "sound/A5_09285（割れるガラス瓶）.wav",
    "sound/A5_05168（ページをめくる）.WAV",
    "sound/A5_05170（やぶれる）.WAV",
    "sound/A5_08234（柱時計：加工）.wav",
    "sound/putting_a_jar（ソラト／瓶）.mp3",
    "sound/DiceB11(WEB WAVE LIB 音と声のonline素材集).wav",
    "sound/footsteps.wav",
    "sound/chime.wav",
    "sound/knock.wav",
    "sound/applause.wav",
    "sound/rain.ogg",
    "sound/heartbeat.wav",
    "sound/phone.mp3",
};

const std::vector<std::string> kMusic = {"bgm/lab_days.ogg", "bgm/board_game.ogg", "bgm/shadow.ogg",
                                         "bgm/evening.mp3", "bgm/farewell.ogg"};

TEST_F(ContentDemo, EveryPictureIsABmpThatLoads) {
    for (const std::string& path : FixedPictures()) {
        SCOPED_TRACE(path);
        std::vector<unsigned char> bytes;
        // The raw bytes are checked as well as the load, because a load that succeeds does not
        // prove that the content is of the format its name says.
        ASSERT_TRUE(ReadContentFile(GamePath(path).c_str(), &bytes));
        EXPECT_TRUE(HasFormatOfExtension(path, bytes));
        const int handle = LoadGraph(GamePath(path).c_str());
        EXPECT_NE(handle, -1);
        DeleteGraph(handle);
    }
}

// Sizes the engine's drawing relies on: cut into cells, tiled or laid over the screen.
TEST_F(ContentDemo, PicturesHaveTheSizesTheirDrawingCutsThemInto) {
    struct Case {
        std::string path;
        int width, height;
    };
    std::vector<Case> cases = {
        {"graphic/マップチップ/map_item.bmp", 256, 256},
        {"graphic/キャラチップ/キャラバルーン.bmp", 32, 96},
        {"graphic/マップチップ/lab.bmp", 256, 256},
        {"graphic/マップチップ/campus.bmp", 256, 256},
        {"graphic/マップチップ/indoor.bmp", 256, 256},
        {"graphic/会話/会話ウィンドウ.bmp", 128, 128},
        {"graphic/システム/シェード.bmp", 800, 600},
        {"graphic/システム/デイライト.bmp", 800, 600},
        {"graphic/メニュー/タイトル画面１.bmp", 800, 600},
        {"graphic/メニュー/タイトル画面２.bmp", 800, 600},
        {"graphic/カットイン/roulette_bord.bmp", 256, 256},
        {"graphic/カットイン/roulette_dark.bmp", 256, 256},
        {"graphic/カットイン/diceroll00.bmp", 256, 256},
        {"graphic/カットイン/dice00.bmp", 256, 256},
    };
    for (const std::string& key : kCharacters) {
        // A sheet is four cells of 32 pixels across and four of 48 down, so 128 by 192.
        cases.push_back({"graphic/キャラチップ/" + key + ".bmp", 4 * 32, 4 * 48});
    }
    cases.push_back({"graphic/キャラチップ/boss.bmp", 4 * 32, 4 * 48});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int handle = LoadGraph(GamePath(c.path).c_str());
        int width = 0;
        int height = 0;
        // There is no separate check of the handle: this one has to catch a failed load too, and
        // it ends the test before the zero sizes are compared.
        ASSERT_NE(GetGraphSize(handle, &width, &height), -1);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        DeleteGraph(handle);
    }
}

TEST_F(ContentDemo, EverySoundIsOfItsNamedFormatAndLoads) {
    for (const std::string& path : kSounds) {
        SCOPED_TRACE(path);
        std::vector<unsigned char> bytes;
        // A missing sound ends the test here, so the ones after it go unchecked in that run. A
        // wrong format or a failed load is only noted, and the loop goes on.
        ASSERT_TRUE(ReadContentFile(GamePath(path).c_str(), &bytes));
        EXPECT_TRUE(HasFormatOfExtension(path, bytes));
        const int handle = LoadSoundMem(GamePath(path).c_str());
        EXPECT_NE(handle, -1);
        DeleteSoundMem(handle);
    }
}

// Players read the music from the archive: no loose folder shadows it, and each tune is
// a loop of a minute or more.
TEST_F(ContentDemo, MusicShipsInItsArchiveAsLoopsOfAMinuteOrMore) {
    // With a loose bgm folder present, the reads below could succeed without showing that the
    // archive holds the tunes.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(KARUNERA_DIST) / "bgm"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(KARUNERA_DIST) / "bgm.arc"));
    for (const std::string& path : kMusic) {
        SCOPED_TRACE(path);
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(ReadContentFile(GamePath(path).c_str(), &bytes));
        EXPECT_TRUE(HasFormatOfExtension(path, bytes));
        const int handle = LoadSoundMem(GamePath(path).c_str());
        ASSERT_NE(handle, -1);
        // This play mode does not loop, so a tune that still sounds after 60000 ms really is that
        // long. Looped, even a one-second tune would pass.
        PlaySoundMem(handle, kPlayBack);
        WaitTimer(60000);
        EXPECT_EQ(CheckSoundMem(handle), 1);
        DeleteSoundMem(handle);
    }
}

// Every map the scenario table names loads with its tileset; the doors stand on free
// cells, and the cells the ready-made item sets use are clear of furniture.
TEST_F(ContentDemo, EveryMapOfTheTableLoadsWithFreeDoorsAndItemCells) {
    // The table has to be filled before ActExists and ScenarioAt are asked about it.
    BuildScenarioTable();
    // Many acts may share a map; the set keeps each name once, so each map is loaded once.
    std::set<std::string> maps;
    for (int chapter = 0; chapter < 27; ++chapter) {
        for (int turn = 0; turn < 8; ++turn) {
            for (int act = 0; act < 20; ++act) {
                if (ActExists(chapter, turn, act)) {
                    maps.insert(ScenarioAt(chapter, turn, act).mapFile);
                }
            }
        }
    }
    // Without this count an empty table would pass, as the loop below would have nothing to check.
    // A change to the table that adds or drops a map has to change the number too.
    ASSERT_EQ(maps.size(), 11u);
    // Map names in the table are in code page 932, so the names to compare with are converted as
    // well. This one is used as a prefix, the next as a whole file name.
    const std::string lab = Utf8ToCp932("研究室");
    const std::string studentsRoom = Utf8ToCp932("学生部屋.txt");
    for (const std::string& name : maps) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadStageMap(name.c_str()));
        SetupStage(name.c_str());
        // This refers to the shared current stage and is not a copy, so it must not be used after
        // ReleaseStage.
        const StageMap& stage = CurrentStage();
        EXPECT_NE(stage.tileset, -1);
        EXPECT_NE(stage.itemPicture, -1);
        EXPECT_NE(stage.balloonPicture, -1);
        // The checks below work out cell numbers from width and height, so the grid's size is
        // settled first.
        ASSERT_EQ(stage.collision.size(), size_t(stage.width * stage.height));
        for (const Door& door : stage.doors) {
            EXPECT_FALSE(IsCellBlocked(door.x, door.y)) << door.x << "," << door.y;
        }
        // Both corners are included: 11,7 to 13,8 covers three columns and two rows, six cells. A
        // cell is clear when no build piece is anchored on it and layers[2] holds -1 there.
        const auto clearOfFurniture = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    // Cells are numbered row by row: on a map 25 wide, 11,7 would be 11 + 7 * 25 =
                    // 186.
                    const int cell = x + y * stage.width;
                    const bool piece =
                        std::any_of(stage.buildPieces.begin(), stage.buildPieces.end(),
                                    [&](const BuildPiece& p) { return p.anchor == cell; });
                    EXPECT_FALSE(piece) << x << "," << y;
                    EXPECT_EQ(stage.layers[2][cell], -1) << x << "," << y;
                }
            }
        };
        // Matches at the start of the name only, so it takes in each map whose name begins with
        // 研究室, whatever follows.
        if (name.rfind(lab, 0) == 0) {
            clearOfFurniture(11, 7, 13, 8);
        }
        if (name == studentsRoom) {
            EXPECT_EQ(stage.doors.size(), 1u);
            clearOfFurniture(6, 12, 7, 14);
            // In this room the same six cells must also be empty in layers[1], which the lambda
            // does not look at.
            for (int y = 12; y <= 14; ++y) {
                for (int x = 6; x <= 7; ++x) {
                    EXPECT_EQ(stage.layers[1][x + y * stage.width], -1) << x << "," << y;
                }
            }
        }
        ReleaseStage();
    }
}

} // namespace

// A writer's own act in the demo's game folder (a five-page conversation with two standing
// pictures, a walk, a caption, music, a looping sound and a roll that branches to two
// scripts), then the mistakes writers make, one at a time: each must give its exact line
// when the writer runs `karunera-tool lint` on the folder.
#include "../temp_folder.h"
#include "app/app.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "play/watch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

const char kAct[] = R"(<FADE>
type	= フェードアウト（早）
</FADE>
<BGM>
act	= 再生
file	= lab_days.ogg
state	= ループ
</BGM>
<APPEAR>
name	= hero
type	= 自動
uid	= 8
mas_x	= 10
mas_y	= 8
face	= 1
</APPEAR>
<WAIT>
type	= フェード
</WAIT>
<ACT>
act	= 歩く
uid	= 8
mas_x	= -2
</ACT>
<WAIT>
type	= 行動
uid	= 8
</WAIT>
<MESSAGE>
text	= 放課後
type	= キャプション
</MESSAGE>
<TALK>
<SET>
<STAND>
uid	= 80
act	= 登場
file	= hero_normal.bmp
pos	= 左
</STAND>
<TEXT>
text	= 【&HERO_N】＠さて、始めようか。
</TEXT>
</SET>
<SET>
<STAND>
uid	= 60
act	= 登場
file	= junior_normal.bmp
pos	= 右
</STAND>
<TEXT>
text	= 【&JUNIOR_N】＠はい、先輩。
</TEXT>
</SET>
<SET>
<TEXT>
text	= 【&HERO_N】＠まずは一投だ。
</TEXT>
</SET>
<SET>
<TEXT>
text	= 【&JUNIOR_N】＠どきどきしますね。
</TEXT>
</SET>
<SET>
<#STAND_CLEAR>
</SET>
</TALK>
<WAIT>
type	= 会話
</WAIT>
<SOUND>
act	= 再生
file	= chime.wav
loop	= あり
</SOUND>
<DICE>
type	= 操作
num1	= 2
num2	= 6
</DICE>
<WAIT>
type	= ダイス
</WAIT>
<BRANCH>
num	= 6
file	= six.txt
idx	= 0
file	= low.txt
</BRANCH>
<EOF>
)";

// Each branch holds the picture two seconds, so the storyboard shows where the roll went.
const char kBranchEnd[] =
    "<WAIT>\ntype\t= 時間\ntime\t= 120\n</WAIT>\n<FADE>\ntype\t= フェードイン（早）\n"
    "</FADE>\n<WAIT>\ntype\t= フェード\n</WAIT>\n<EOF>\n";
const char kActs[] = "1,0,0,a.txt,食堂.txt,1,プロローグ\n";

// One mistake: in a file of the story (UTF-8 as the writer means it), the first old text
// becomes new; the tool must print exactly these lines before its summary.
struct Mistake {
    const char* file;
    const char* old;
    const char* made;
    const char* lines;
};

const Mistake kMistakes[] = {
    // Text the game loses without a word.
    {"script/a.txt", "さて、始め", "さて、 始め",
     "script/a.txt:42: error: a half-width blank ends the text: what follows it never shows "
     "(write a full-width space \"　\" instead)\n"},
    {"script/a.txt", "【&HERO_N】＠さて", "【&HERO_N】@さて",
     "script/a.txt:42: error: a half-width @ shows as @; the line break is the full-width ＠\n"},
    {"script/a.txt", "【&JUNIOR_N】＠はい", "【&junior_n】＠はい",
     "script/a.txt:53: error: placeholder &junior_n in lower case shows as it is written (write "
     "&JUNIOR_N)\n"},
    {"script/a.txt", "【&JUNIOR_N】＠はい", "【&JUNOIR_N】＠はい",
     "script/a.txt:53: error: unknown placeholder &JUNOIR_N (did you mean \"&JUNIOR_N\"?)\n"},
    {"script/a.txt", "</APPEAR>\n",
     "</APPEAR>\n<APPEAR>\nname\t= junior\ntype\t= 自動\nuid\t= 8\nmas_x\t= 11\nmas_y\t= 8\n"
     "face\t= 1\n</APPEAR>\n",
     "script/a.txt:20: error: uid 8 is already used by the actor of line 12, which gets every "
     "order for it (use another uid, or <LEAVE> the first)\n"},
    {"script/a.txt", "pos\t= 左", "pos\t= left",
     "script/a.txt:39: error: \"left\" is not a word of \"pos\": 左 is the left and any other "
     "word the right (did you mean \"左\"?)\n"},
    {"script/a.txt", "<SET>\n<#STAND_CLEAR>\n</SET>\n", "",
     "script/a.txt:63: error: the last page closes the conversation: its text is never shown "
     "(end the conversation with a page without text)\n"},
    {"script/a.txt", "＠まずは一投だ。",
     "＠まずは一投だ。まずは一投だ。まずは一投だ。まずは一投だ。まずは一投だ。",
     "script/a.txt:58: error: line 2 of the page is 840 pixels wide and runs past the right "
     "edge of the screen (760 fit)\n"},
    {"script/a.txt", "＠まずは一投だ。", "＠まずは＠一投＠だ＠。",
     "script/a.txt:58: error: line 5 of the page is below the bottom of the screen (4 lines "
     "show)\n"},
    {"script/a.txt", "num\t= 6", "num\t= 5",
     "script/a.txt:86: error: num 5 is never taken (the roll of line 78 gives 2, 6)\n"},
    {"script/a.txt", "どきどき", "∑どきどき",
     "script/a.txt:63: error: the fonts the game ships have no glyph for \"∑\" (code 8794): it "
     "shows as a box\n"},
    {"script/a.txt", "どきどき", "\uE000どきどき",
     "script/a.txt:63: error: the fonts the game ships have no glyph for the user-defined "
     "character F040: it shows as a box\n"},
    // One error for a conversation that is never closed.
    {"script/a.txt", "</TALK>\n", "",
     "script/a.txt:33: error: <TALK> is not closed: the conversation reads on through <WAIT> of "
     "line 69 to the end of the file, <EOF> included (put </TALK> before line 69)\n"},
    // Missing files, at the line of their key, with the name meant.
    {"script/a.txt", "chime.wav", "chimes.wav",
     "script/a.txt:75: error: sound \".\\sound\\chimes.wav\" does not exist (did you mean "
     "\"chime.wav\"?)\n"},
    {"script/a.txt", "lab_days.ogg", "lab_day.ogg",
     "script/a.txt:6: error: music \".\\bgm\\lab_day.ogg\" does not exist (did you mean "
     "\"lab_days.ogg\"?)\n"},
    {"script/a.txt", "hero_normal.bmp", "hero_nromal.bmp",
     "script/a.txt:38: error: stand picture \".\\graphic\\立ち絵\\hero_nromal.bmp\" does not "
     "exist (did you mean \"hero_normal.bmp\"?)\n"},
    {"script/a.txt", "file\t= low.txt", "file\t= lo.txt",
     "script/a.txt:90: error: branch script \"script\\lo.txt\" does not exist (did you mean "
     "\"low.txt\"?)\n"},
    // The act table and the name file.
    {"acts.txt", "プロローグ\n", "プロローグ\n1,0,2,six.txt,食堂.txt,1,プロローグ\n",
     "acts.txt:2: error: chapter 1, turn 0, act 2 is never played: it comes after a gap (the "
     "turn has no act 1) and no branch of the story leads to it\n"},
    {"acts.txt", "1,0,0,a.txt", "1,0,0，a.txt",
     "acts.txt:1: error: a full-width comma ， splits no fields: write the ASCII comma ,\n"},
    {"name.ini", "[NAME]", "[NAMES]",
     "name.ini:1: error: the section is [NAMES]; the game reads the names from [NAME] and shows "
     "\"失敗\" for every one (did you mean \"NAME\"?)\n"},
};

// Writes UTF-8 text as the game reads it: code page 932 with CR LF.
void WriteStoryFile(const std::filesystem::path& file, const std::string& utf8) {
    std::string text;
    for (const char c : utf8) {
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    std::ofstream(file, std::ios::binary) << Utf8ToCp932(text);
}

// Runs a shell command and returns what it prints.
std::string Shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    pclose(pipe);
    return out;
}

// Runs karunera-tool with the arguments and returns what it prints.
std::string ToolOutput(const std::string& arguments) {
    return Shell(std::string(KARUNERA_TOOL) + " " + arguments);
}

// The writer's story folder: the demo's pictures, sounds, music and maps, with the
// writer's own scripts, act table and name file.
class WriterStory : public testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path dist = KARUNERA_DIST;
        if (!std::filesystem::exists(dist / "script")) {
            GTEST_SKIP() << "the game folder " << dist << " has no content (not built)";
        }
        story = MakeTempFolder("karunera-writer-");
        ASSERT_FALSE(story.empty());
        for (const char* shared : {"graphic", "sound", "bgm.arc", "map"}) {
            std::filesystem::create_symlink(dist / shared, story / shared);
        }
        std::filesystem::create_directory(story / "script");
        std::ifstream names(dist / "name.ini", std::ios::binary);
        nameFile = Cp932ToUtf8(
            std::string(std::istreambuf_iterator<char>(names), std::istreambuf_iterator<char>()));
        WriteClean();
    }
    void TearDown() override {
        if (!story.empty()) {
            std::filesystem::remove_all(story);
        }
    }

    void WriteClean() {
        WriteStoryFile(story / "script/a.txt", kAct);
        WriteStoryFile(story / "script/six.txt", kBranchEnd);
        WriteStoryFile(story / "script/low.txt", kBranchEnd);
        WriteStoryFile(story / "acts.txt", kActs);
        std::ofstream(story / "name.ini", std::ios::binary) << Utf8ToCp932(nameFile);
    }

    std::string Lint() { return ToolOutput("lint '" + story.string() + "'"); }

    std::filesystem::path story;
    std::string nameFile;
};

TEST_F(WriterStory, EachMistakeGivesItsLine) {
    EXPECT_EQ(Lint(), "0 errors, 0 warnings\n");

    for (const Mistake& mistake : kMistakes) {
        WriteClean();
        std::string text = mistake.file == std::string("name.ini")   ? nameFile
                           : mistake.file == std::string("acts.txt") ? kActs
                                                                     : kAct;
        const size_t at = text.find(mistake.old);
        ASSERT_NE(at, std::string::npos) << mistake.old;
        text.replace(at, std::strlen(mistake.old), mistake.made);
        if (mistake.file == std::string("name.ini")) {
            std::ofstream(story / "name.ini", std::ios::binary) << Utf8ToCp932(text);
        } else {
            WriteStoryFile(story / mistake.file, text);
        }
        EXPECT_EQ(Lint(), std::string(mistake.lines) + "1 error, 0 warnings\n") << mistake.made;
    }
}

// The traps page of the guide lists each of these mistakes with the line lint gives.
TEST(WriterTraps, ThePageGivesEachMistakesLine) {
    std::ifstream page(std::string(KARUNERA_FIXTURES) + "/../../docs/traps.md");
    ASSERT_TRUE(page.is_open());
    const std::string text((std::istreambuf_iterator<char>(page)),
                           std::istreambuf_iterator<char>());
    for (const Mistake& mistake : kMistakes) {
        const std::string line(mistake.lines, std::strlen(mistake.lines) - 1);
        EXPECT_NE(text.find("`" + line + "`"), std::string::npos) << line;
    }
}

// A writer's run names each file the act asks for and does not find, once, and an act the
// table lacks.
TEST_F(WriterStory, RunNamesWhatTheStoryLacks) {
    std::string act = kAct;
    act.replace(act.find("lab_days.ogg"), 12, "lab_day.ogg");
    act.replace(act.find("hero_normal.bmp"), 15, "hero.bmp");
    WriteStoryFile(story / "script/a.txt", act);
    const std::string run = "run --root '" + story.string() + "' --warp ";
    EXPECT_EQ(ToolOutput(run + "1,0,0 --frames 600 2>&1 >/dev/null | grep karunera"),
              "karunera-tool run: the story asks for bgm/lab_day.ogg, which is not there\n"
              "karunera-tool run: the story asks for graphic/立ち絵/hero.bmp, which is not "
              "there\n");
    EXPECT_EQ(ToolOutput(run + "1,0,5 --frames 1 2>&1 >/dev/null | grep karunera | head -1"),
              "karunera: the act table has no chapter 1, turn 0, act 5\n");
}

// --dice gives each branch of the roll, whatever the way of throwing; --way takes the way
// where the dice ask for one; a face the roll cannot give is refused at the roll's line.
TEST_F(WriterStory, DiceAndWaysReachEachBranch) {
    const std::string storyboard = "storyboard --root '" + story.string() +
                                   "' --warp 1,0,0 --out '" + (story / "sheet.png").string() + "' ";
    auto lastPanel = [&](const std::string& options) {
        const std::string out = ToolOutput(storyboard + options + " 2>&1");
        const size_t end = out.rfind(" panels in ");
        const size_t last = out.rfind('\n', out.rfind('\n', end) - 1);
        return out.substr(last + 1, out.find('\n', last + 1) - last - 1);
    };
    const std::pair<std::string, std::string> cases[] = {
        {"--dice 6", "wait, six.txt line 4"},         {"--dice 2", "wait, low.txt line 4"},
        {"--way 2", "wait, six.txt line 4"},          {"--way 1", "wait, low.txt line 4"},
        {"--way 2 --dice 2", "wait, low.txt line 4"},
    };
    for (const auto& [options, panel] : cases) {
        const std::string last = lastPanel(options);
        EXPECT_NE(last.find(panel), std::string::npos) << options << ": " << last;
    }
    EXPECT_EQ(ToolOutput(storyboard + "--dice 5 2>&1 >/dev/null | grep karunera"),
              "karunera-tool storyboard: --dice 5: the roll of script/a.txt:78 gives 2, 6\n");
    // A run reads the conversation with Enter, as a writer would.
    std::string enter;
    for (int frame = 100; frame < 1500; frame += 15) {
        enter += std::to_string(frame) + " key 28\n";
    }
    std::ofstream(story / "enter.txt") << enter;
    EXPECT_EQ(Shell("(" + std::string(KARUNERA_TOOL) + " run --root '" + story.string() +
                    "' --warp 1,0,0 --frames 3000 --input '" + (story / "enter.txt").string() +
                    "' --dice 5 2>&1 >/dev/null; echo exit $?) | grep -e karunera -e exit"),
              "karunera-tool run: --dice 5: the roll of script/a.txt:78 gives 2, 6\nexit 2\n");
}

// --at runs the act on to a line without the reader: a page's line shows that page.
TEST_F(WriterStory, AtRunsTheActOnToALine) {
    const std::string run = "run --root '" + story.string() + "' --warp 1,0,0 --frames 200 ";
    const std::string out = ToolOutput(run + "--at a.txt:58 2>&1 >/dev/null | grep karunera");
    EXPECT_EQ(out.substr(0, out.rfind(' ') + 1), "karunera-tool run: at script/a.txt:58 at frame ");
    EXPECT_EQ(ToolOutput(run + "--at a.txt:200 2>&1 >/dev/null | grep karunera"),
              "karunera-tool run: --at a.txt:200: the act never read that line\n");
    EXPECT_EQ(ToolOutput(run + "--at a.txt 2>&1 >/dev/null | grep -c SCRIPT:LINE"), "1\n");
}

// The watcher plays the act again when its script changes, and shows the first error lint
// finds instead when the change breaks it: the pages drawn tell which happened.
TEST_F(WriterStory, WatchPlaysAChangedPageAndShowsAnError) {
    std::string mended = kAct;
    mended.replace(mended.find("さて、始めようか。"), std::strlen("さて、始めようか。"),
                   "よし、書き直した。");
    std::string broken = mended;
    broken.replace(broken.find("よし、"), std::strlen("よし、"), "よし、 ");
    platform::RunOptions options;
    options.programFolder = story.string();
    options.headless = true;
    options.frames = 900;
    options.traceFile = (story / "trace.jsonl").string();
    options.traceOps = {"DrawStringToHandle"};
    options.onFrame = [&](int frame) {
        if (frame == 200) {
            WriteStoryFile(story / "script/a.txt", mended);
        } else if (frame == 500) {
            WriteStoryFile(story / "script/a.txt", broken);
        }
        WatchFrame(frame);
    };
    StartWatch(story.string());
    StartOptions start;
    start.warp = true;
    start.chapter = 1;
    start.drawOver = DrawWatchNotice;
    std::string error;
    ASSERT_TRUE(platform::ConfigureBackend(options, &error)) << error;
    GameMain(start);
    platform::FinishRun();
    ReleaseRunFiles();
    // The first frame each text is drawn at.
    std::map<std::string, int> firstFrame;
    std::ifstream trace(story / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        for (const char* text : {"さて、始めようか。", "よし、書き直した。", "not reloaded"}) {
            if (line.find(text) != std::string::npos && !firstFrame.contains(text)) {
                firstFrame[text] = std::stoi(line.substr(line.find(':') + 1));
            }
        }
    }
    ASSERT_EQ(firstFrame.size(), 3u);
    EXPECT_LT(firstFrame["さて、始めようか。"], 200);
    EXPECT_GT(firstFrame["よし、書き直した。"], 200);
    EXPECT_LT(firstFrame["よし、書き直した。"], 500);
    EXPECT_GT(firstFrame["not reloaded"], 500);
}

} // namespace

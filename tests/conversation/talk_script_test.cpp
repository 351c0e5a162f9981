// The talk section reader: grammar, carried pictures, switches, text and balloon keys,
// sound and onomatopoeia blocks, and files that end too early.
#include "conversation/talk_script.h"

#include "conversation/name_table.h"
#include "conversation_test_support.h"
#include "persistence/game_state.h"
#include "platform/platform.h"

#include <fstream>

namespace {

// Read covers the sections that are closed by </TALK>. The tests for cut files and raw bytes open
// their file themselves, because they write it in a form that Read is not made for.
class ConversationScript : public ConversationTest {
  protected:
    void SetUp() override { StartPlatform(); }

    // Reads a section and checks that the file is left on the line after "</TALK>".
    TalkScript Read(const std::string& section) {
        // The file from OpenTalk has to hold the line NEXT right behind the section. The check
        // below depends on it to prove that the reader consumed </TALK> and not one line more.
        const int file = OpenTalk(section);
        EXPECT_NE(file, 0);
        TalkScript pages;
        ReadTalkPages(file, pages);
        // Zeroed, so that a read that stores nothing compares as an empty string and fails the
        // check instead of reading stray memory.
        char line[kTalkLineSize] = {};
        FileRead_gets(line, kTalkLineSize, file);
        EXPECT_STREQ(line, "NEXT");
        FileRead_close(file);
        return pages;
    }
};

// The part of a picture entry that decides who is shown and how. Offsets and mirroring are left
// out and checked on the entry itself where a test is about them.
struct StandView {
    int uid;
    StandAct act;
    std::string file;
    // EXPECT_EQ on vectors of views needs this comparison.
    bool operator==(const StandView&) const = default;
};

// Keeps the order of the page, so comparing the result also checks the order of the entries, not
// just which ones exist.
std::vector<StandView> Stands(const TalkPage& page) {
    std::vector<StandView> views;
    for (const StandEntry& stand : page.stands) {
        views.push_back({stand.uid, stand.act, stand.file});
    }
    return views;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StandView. Without it a failed comparison would print raw bytes.
void PrintTo(const StandView& view, std::ostream* out) {
    *out << "{" << view.uid << ", act " << static_cast<int>(view.act) << ", " << view.file << "}";
}

constexpr auto Keep = StandAct::Keep;
constexpr auto Appear = StandAct::Appear;
constexpr auto Leave = StandAct::Leave;

// The picture block and the closing tag lie outside a page, so they are skipped and open none. The
// empty line does not end the section either: reading goes on to </TALK>.
TEST_F(ConversationScript, SectionWithoutPagesYieldsNone) {
    EXPECT_TRUE(Read("<STAND>\nuid\t= 10\n</STAND>\n</SET>\n\n</TALK>\n").empty());
}

// An empty page still shows what the page before it left standing. Page 0 brings in 10 and 20,
// page 1 keeps both, page 2 lets 20 leave, and page 3 has only 10. The block with uid 99 stands
// between two pages and must not show up in any of them.
TEST_F(ConversationScript, PicturesCarryOverWithoutThoseThatLeft) {
    const TalkScript pages = Read("<SET>\n"
                                  "<STAND>\nuid\t= 10\nact\t= 登場\nfile\t= a.bmp\n"
                                  "pos\t= 左\nturn\t= あり\npos_y\t= -8\n</STAND>\n"
                                  "<STAND>\nuid\t= 20\nact\t= 登場\nfile\t= b.bmp\n</STAND>\n"
                                  "</SET>\n"
                                  "lines between pages are skipped\n"
                                  "<STAND>\nuid\t= 99\nact\t= 登場\n</STAND>\n"
                                  "<SET>\n</SET>\n"
                                  "<SET>\n<STAND>\nuid\t= 21\nact\t= 退場\n</STAND>\n</SET>\n"
                                  "<SET>\n</SET>\n"
                                  "</TALK>\n");
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(Stands(pages[0]),
              (std::vector<StandView>{{10, Appear, "a.bmp"}, {20, Appear, "b.bmp"}}));
    // Appear holds for one page only: the carried copy of the entry has the act Keep.
    EXPECT_EQ(Stands(pages[1]), (std::vector<StandView>{{10, Keep, "a.bmp"}, {20, Keep, "b.bmp"}}));
    // uid 21 names the character of uid 20: that picture leaves and nothing is added.
    EXPECT_EQ(Stands(pages[2]),
              (std::vector<StandView>{{10, Keep, "a.bmp"}, {20, Leave, "b.bmp"}}));
    // A leaving picture is still listed on the page where it leaves, and is dropped when the next
    // page is built.
    EXPECT_EQ(Stands(pages[3]), (std::vector<StandView>{{10, Keep, "a.bmp"}}));
    // Position and mirroring were given on page 0 only, so their presence here shows that carrying
    // over copies the whole entry. The word for left gives -240, and pos_y is taken as the number
    // written.
    const StandEntry& kept = pages[3].stands[0];
    EXPECT_EQ(kept.xOffset, -240);
    EXPECT_EQ(kept.yOffset, -8);
    EXPECT_EQ(kept.mirrored, 1);
}

// The clear tag marks the carried entries as leaving but keeps them in the list, in their old
// order, and the new picture is added behind them. With 10 and 20 standing, the page therefore has
// three entries, not one.
TEST_F(ConversationScript, StandClearLetsEveryPictureLeaveBeforeANewOne) {
    const TalkScript pages = Read("<SET>\n<STAND>\nuid\t= 10\nact\t= 登場\n</STAND>\n"
                                  "<STAND>\nuid\t= 20\nact\t= 既存\npos\t= 右\n</STAND>\n</SET>\n"
                                  "<SET>\n<#STAND_CLEAR>\n"
                                  "<STAND>\nuid\t= 30\nact\t= 登場\n</STAND>\n</SET>\n"
                                  "</TALK>\n");
    ASSERT_EQ(pages.size(), 2u);
    // The act Existing is stored as written on its own page. It does not protect the picture from
    // the clear tag on the next one.
    EXPECT_EQ(pages[0].stands[1].act, StandAct::Existing);
    EXPECT_EQ(pages[0].stands[1].xOffset, 240);
    EXPECT_EQ(Stands(pages[1]),
              (std::vector<StandView>{{10, Leave, ""}, {20, Leave, ""}, {30, Appear, ""}}));
}

// A switch turns one entry into two: the old picture leaves and its variant appears behind it
// under the other uid of the pair. Page 1 goes from 30 to 31. Page 2 names uid 30 again although
// 31 is standing, and the result goes back to 30, so the new uid follows from the picture shown
// and not from the number in the script.
TEST_F(ConversationScript, SwitchAlternatesTheVariantAtTheSamePlace) {
    const TalkScript pages =
        Read("<SET>\n<STAND>\nuid\t= 30\nact\t= 登場\nfile\t= c1.bmp\npos_x\t= 123\n"
             "turn\t= あり\n</STAND>\n</SET>\n"
             "<SET>\n<STAND>\nuid\t= 30\nact\t= 切替\nfile\t= c2.bmp\npos_x\t= 5\n</STAND>\n"
             "<STAND>\nuid\t= 40\nact\t= 切替\nfile\t= nobody.bmp\n</STAND>\n</SET>\n"
             "<SET>\n<STAND>\nuid\t= 30\nact\t= 切替\nfile\t= c3.bmp\n</STAND>\n</SET>\n"
             "</TALK>\n");
    ASSERT_EQ(pages.size(), 3u);
    // A switch for a character without a picture (uid 40) adds nothing.
    EXPECT_EQ(Stands(pages[1]),
              (std::vector<StandView>{{30, Leave, "c1.bmp"}, {31, Appear, "c2.bmp"}}));
    // The switch block asks for pos_x 5, but the variant takes over the 123 and the mirroring of
    // the picture it replaces.
    EXPECT_EQ(pages[1].stands[1].xOffset, 123);
    EXPECT_EQ(pages[1].stands[1].mirrored, 1);
    EXPECT_EQ(Stands(pages[2]),
              (std::vector<StandView>{{31, Leave, "c2.bmp"}, {30, Appear, "c3.bmp"}}));
}

// In the second block neither uid line counts: one starts with a blank, the other has a longer
// word that merely begins with uid. The entry is still added, with uid 0 and the act from its
// valid line.
TEST_F(ConversationScript, KeysAllowBlanksAroundTheEqualsSignButMustStartTheLine) {
    const TalkScript pages = Read("<SET>\n<STAND>\nuid = 10\nact\t\t=\t登場\n</STAND>\n"
                                  "<STAND>\n uid\t= 20\nuidx\t= 30\nact\t= 登場\n</STAND>\n"
                                  "</SET>\n</TALK>\n");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Stands(pages[0]), (std::vector<StandView>{{10, Appear, ""}, {0, Appear, ""}}));
}

// The content check calls a key line read exactly when the reader takes its value.
TEST_F(ConversationScript, TheContentCheckReadsAKeyLineAsTheReaderDoes) {
    const struct {
        const char* line;
        bool read;
    } cases[] = {{"pos_x = 5", true},   {"pos_x\v= 5", true},  {"pos_x\f=5", true},
                 {" pos_x = 5", false}, {"pos_xx = 5", false}, {"pos_x = x", false}};
    for (const auto& c : cases) {
        const TalkScript pages =
            Read(std::string("<SET>\n<TEXT>\n") + c.line + "\n</TEXT>\n</SET>\n</TALK>\n");
        ASSERT_EQ(pages.size(), 1u) << c.line;
        // Without a position key balloonX is 0, so a 5 can only come from the line under test.
        EXPECT_EQ(pages[0].balloonX == 5, c.read) << c.line;
        EXPECT_EQ(CheckTalkKeyLine(TalkBlock::Text, c.line) == TalkKeyLine::Read, c.read) << c.line;
    }
}

// Keys are applied from top to bottom. pos sets both the offset and the mirroring, and a later
// pos_x or turn replaces just its own half: right gives 320 and mirrored, and turn then takes the
// mirroring back. In the last case the second balloon word leaves the kind at Speech.
TEST_F(ConversationScript, TextBlockKeysOverrideInOrder) {
    struct Case {
        const char* keys;
        BalloonKind kind;
        int x;
        int mirrored;
    };
    const Case cases[] = {
        {"baloon\t= 発話\npos\t= 左\n", BalloonKind::Speech, -320, 0},
        {"baloon\t= 叫び\npos\t= 右\n", BalloonKind::Shout, 320, 1},
        {"baloon\t= 思案\npos\t= 右\nturn\t= なし\n", BalloonKind::Thought, 320, 0},
        {"pos\t= 左\npos_x\t= 15\nturn\t= あり\n", BalloonKind::None, 15, 1},
        {"baloon\t= 発話\nbaloon\t= 歌\n", BalloonKind::Speech, 0, 0},
    };
    for (const Case& c : cases) {
        const TalkScript pages =
            Read(std::string("<SET>\n<TEXT>\n") + c.keys + "</TEXT>\n</SET>\n</TALK>\n");
        ASSERT_EQ(pages.size(), 1u) << c.keys;
        EXPECT_EQ(pages[0].balloonKind, c.kind) << c.keys;
        EXPECT_EQ(pages[0].balloonX, c.x) << c.keys;
        EXPECT_EQ(pages[0].mirrored, c.mirrored) << c.keys;
    }
}

TEST_F(ConversationScript, TextIsSubstitutedAndTheLastTextLineWins) {
    // The names have to be set before the section is read, because the reader stores the text with
    // the names already filled in. The table holds Shift-JIS bytes, while the page text is UTF-16.
    nameTable.names[1] = Sjis("晴臣"); // HERO_N
    gameState.lastDiceResult = 10;
    const TalkScript pages = Read("<SET>\n<TEXT>\ntext\t= 最初\n"
                                  "text\t= &HERO_Nは＠&DICEを出した\n</TEXT>\n</SET>\n</TALK>\n");
    ASSERT_EQ(pages.size(), 1u);
    // The dice result 10 becomes two full-width digits, and the full-width at sign in front of the
    // placeholder stays in the text.
    EXPECT_EQ(pages[0].text, u"晴臣は\uFF20１０を出した");
}

// The block comes after the text block, so it wipes the values set there: Speech, 320 and mirrored
// go back to None, 0 and 0. Its own uid, act and file are not taken over; the entry it adds is
// blank and is carried to the next page like a normal picture.
TEST_F(ConversationScript, SpeakerBlockResetsTheBalloonAndAddsABlankPicture) {
    const TalkScript pages = Read("<SET>\n<TEXT>\nbaloon\t= 発話\npos\t= 右\n</TEXT>\n"
                                  "<SPEEKER>\nuid\t= 50\nact\t= 登場\nfile\t= x.bmp\n</SPEEKER>\n"
                                  "</SET>\n<SET>\n</SET>\n</TALK>\n");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].balloonKind, BalloonKind::None);
    EXPECT_EQ(pages[0].balloonX, 0);
    EXPECT_EQ(pages[0].mirrored, 0);
    EXPECT_EQ(Stands(pages[0]), (std::vector<StandView>{{0, Keep, ""}}));
    EXPECT_EQ(Stands(pages[1]), (std::vector<StandView>{{0, Keep, ""}}));
}

// The sound tag has no closing tag, so the reader must look at the next line without losing it. If
// that line were swallowed, page 1 would miss its </SET> and page 2 its <TEXT>, and with it the
// text.
TEST_F(ConversationScript, SoundKeyIsReadFromTheLineAfterTheTag) {
    const TalkScript pages = Read("<SET>\n<SE>\nfile\t= knock.wav\n<TEXT>\ntext\t= あ\n"
                                  "</TEXT>\n</SET>\n"
                                  "<SET>\n<SE>\n</SET>\n"
                                  "<SET>\n<SE>\n<TEXT>\ntext\t= い\n</TEXT>\n</SET>\n"
                                  "</TALK>\n");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].sound, "knock.wav");
    EXPECT_EQ(pages[0].text, u"あ");
    // Without a file line the page has no sound, and the next line is read as usual.
    EXPECT_EQ(pages[1].sound, "");
    EXPECT_EQ(pages[2].sound, "");
    EXPECT_EQ(pages[2].text, u"い");
}

// The end word gives state 1 and the start word state 0. Width and height are not in the block and
// so read 0. The empty file name on the second page shows that these values are not carried over
// as pictures are.
TEST_F(ConversationScript, OnomatopoeiaBlockGivesItsKeysAndZeroForTheRest) {
    const TalkScript pages =
        Read("<SET>\n<ONOMATO>\nuid\t= 7\nstate\t= 終了\nfile\t= don.bmp\nnum\t= 3\n"
             "inter\t= 4\nctr_x\t= 400\nctr_y\t= 300\n</ONOMATO>\n</SET>\n"
             "<SET>\n<ONOMATO>\nstate\t= 開始\n</ONOMATO>\n</SET>\n</TALK>\n");
    ASSERT_EQ(pages.size(), 2u);
    const TalkPage& stop = pages[0];
    EXPECT_EQ(stop.hasOnomatopoeia, 1);
    EXPECT_EQ(stop.onomatopoeiaUid, 7);
    EXPECT_EQ(stop.onomatopoeiaState, 1);
    EXPECT_EQ(stop.onomatopoeiaFile, "don.bmp");
    EXPECT_EQ(
        std::vector<int>({stop.num, stop.inter, stop.ctrX, stop.ctrY, stop.width, stop.height}),
        std::vector<int>({3, 4, 400, 300, 0, 0}));
    EXPECT_EQ(pages[1].onomatopoeiaState, 0);
    EXPECT_EQ(pages[1].onomatopoeiaFile, "");
}

TEST_F(ConversationScript, EndOfFileClosesTheOpenBlockAndPage) {
    // The sections stop inside a text block, inside a picture block, right after a sound tag, and
    // between pages with </TALK> still to come. Each must return one page that keeps what was read
    // before the cut.
    const std::vector<std::string> sections = {
        "<SET>\n<TEXT>\ntext\t= あ\n",
        "<SET>\n<TEXT>\ntext\t= あ\n</TEXT>\n<STAND>\nuid\t= 10\nact\t= 登場\n",
        "<SET>\n<TEXT>\ntext\t= あ\n</TEXT>\n<SE>\n",
        "<SET>\n<TEXT>\ntext\t= あ\n</TEXT>\n</SET>\n",
    };
    for (const std::string& section : sections) {
        WriteText("script/cut.txt", section);
        const int file = FileRead_open("script\\cut.txt");
        ASSERT_NE(file, 0);
        TalkScript pages;
        ReadTalkPages(file, pages);
        FileRead_close(file);
        ASSERT_EQ(pages.size(), 1u) << section;
        EXPECT_EQ(pages[0].text, u"あ") << section;
    }
}

TEST_F(ConversationScript, OverlongAndBinaryLinesAreSkipped) {
    const std::string longWord(600, 'x');
    std::string bytes = "<SET>\r\n";
    // Byte 0 is left out. The run contains 10 and 13, so it is split into several lines, none of
    // which may be taken for a tag or key.
    for (int byte = 1; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    // The raw bytes are joined after the conversion, because passing them through Sjis as text
    // would change them.
    bytes +=
        "\r\n" + Sjis("<STAND>\r\nfile\t= " + longWord + "\r\nact\t= 登場\r\n</STAND>\r\n" +
                      "<TEXT>\r\ntext\t= " + longWord + "\r\n</TEXT>\r\n</SET>\r\n</TALK>\r\n");
    std::filesystem::create_directories(folder_ / "script");
    // Binary mode keeps the bytes and the line ends as they are. The stream is a temporary, so the
    // file is flushed and closed before it is opened for reading.
    std::ofstream(folder_ / "script" / "raw.txt", std::ios::binary) << bytes;
    const int file = FileRead_open("script\\raw.txt");
    ASSERT_NE(file, 0);
    TalkScript pages;
    ReadTalkPages(file, pages);
    FileRead_close(file);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].stands.size(), 1u);
    // A line is cut at 255 bytes: the key, tab, equals sign and blank take 7, which leaves 248 of
    // the 600 letters. The rest must not disturb the lines that follow.
    EXPECT_EQ(pages[0].stands[0].file, std::string(248, 'x'));
    EXPECT_EQ(pages[0].text, std::u16string(248, u'x'));
}

} // namespace

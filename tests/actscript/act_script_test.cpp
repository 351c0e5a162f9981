// Reading act script blocks: key spacing, the act line's reset, combined music flags,
// colour words, branch tables, waits, long lines and files that end too early.
#include "actscript/act_script.h"

#include "act_fixture.h"
#include "core/words.h"
#include "platform/numbers.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Key lines are read as the C library's formatted input reads "key\t= %lld" and
// "key\t= %255s": random lines of near keys, runs of blanks of every kind (and bytes that
// are none), equals signs, signs, numbers, words and code page 932 text read the same both
// ways. Numbers stay short enough for "%lld" to be defined; saturation has its own test.
TEST(KeyLines, ReadAsTheFormattedInputReadsThem) {
    // Repeated entries act as weights, because pick draws by index: the exact key comes up about
    // three times in seven, and a single equals sign three times in five. The near misses still
    // turn up often enough to test rejection.
    const std::vector<std::string> keys = {"uid", "uid", "uid", "ui", "uidx", "UID", ""};
    const std::vector<std::string> blanks = {" ", "\t", "\v", "\f", "\r", "\n", "\x85", "\xa0"};
    const std::vector<std::string> equals = {"=", "=", "=", "", "=="};
    const std::vector<std::string> signs = {"", "", "+", "-", "+-", "--"};
    const std::vector<std::string> values = {
        "0", "7", "42", "123456789", "-3", "x", "a.ogg", "\x82\xa0", "\x81\x40", "",
    };
    // The fixed seed makes each run draw the same lines, so a failing round can be repeated.
    std::mt19937 random(11);
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    // Gives zero to two blanks. The count is drawn once, in the loop's initialiser; drawing it in
    // the condition would change the limit on each pass.
    const auto blankRun = [&] {
        std::string run;
        for (int i = 0, n = int(random() % 3); i < n; ++i) {
            run += pick(blanks);
        }
        return run;
    };
    int numbers = 0;
    int words = 0;
    for (int round = 0; round < 4000; ++round) {
        // The second value may follow without a blank and so lengthen the first: "123456789" twice
        // makes 18 digits, which still fits a long long but not an int.
        const std::string line = pick(keys) + blankRun() + pick(equals) + blankRun() + pick(signs) +
                                 pick(values) + blankRun() + pick(values);
        SCOPED_TRACE(testing::PrintToString(line));

        long long expected = 0;
        // A blank in the format matches any run of blanks, including none, while the key must
        // match from the first byte. The result is 1 only if a number follows the equals sign.
        const bool isNumber = std::sscanf(line.c_str(), "uid\t= %lld", &expected) == 1;
        int number = 0;
        ASSERT_EQ(ScanKeyNumber(line.c_str(), "uid", &number), isNumber);
        if (isNumber) {
            // The C library's value can be wider than an int, so it goes through CheckedNumber
            // before the two are compared.
            EXPECT_EQ(number, CheckedNumber(expected));
            ++numbers;
        }

        // Both buffers start zeroed, so that when neither side finds a word the comparison below
        // is between two empty strings.
        char expectedWord[kKeyWordSize] = {};
        const bool isWord = std::sscanf(line.c_str(), "uid\t= %255s", expectedWord) == 1;
        char word[kKeyWordSize] = {};
        // The result of KeyValueOfLine is passed on unchecked, so a line without the key has to
        // come out of ReadKeyWord as no word rather than as an error.
        ASSERT_EQ(ReadKeyWord(KeyValueOfLine(line.c_str(), "uid"), word) > 0, isWord);
        EXPECT_STREQ(word, expectedWord);
        words += isWord;
    }
    // The lines are varied enough to read as numbers and as words often.
    EXPECT_GT(numbers, 100);
    EXPECT_GT(words, 1000);
}

// Keeps at most one script open at a time. Block leaves its file open so that NextLine can show
// where the block reader stopped; the next Block or TearDown closes it.
class ActScriptRead : public ActFixture {
  protected:
    // Writes text as a script, reads its first line as the opening tag and the block
    // after it; the file stays open in file_ for what follows the block.
    ActCommand Block(const std::string& text, const WaitState& lastWait = {}) {
        WriteScript("block.txt", text);
        CloseFile();
        // WriteScript names the file with a forward slash and this call uses a backslash, as
        // scripts' paths do in the game calls; both must reach the same file.
        file_ = FileRead_open("script\\block.txt");
        EXPECT_NE(file_, 0);
        char line[kActLineSize];
        EXPECT_TRUE(ReadActLine(file_, line));
        // The opening line has already been consumed, so ReadActBlock starts at the first key
        // line. lastWait supplies the starting values of a WAIT block.
        return ReadActBlock(ActTagOfLine(line), file_, lastWait);
    }

    // The next line after the block, or "(end)".
    std::string NextLine() {
        char line[kActLineSize];
        return ReadActLine(file_, line) ? std::string(line) : "(end)";
    }

    void CloseFile() {
        if (file_ != 0) {
            FileRead_close(file_);
            file_ = 0;
        }
    }

    void TearDown() override {
        // The file has to be closed first, since the base TearDown ends the platform and then
        // deletes the folder the file is in.
        CloseFile();
        ActFixture::TearDown();
    }

    // 0 means that no file is open, which is also the value the tests treat as a failed
    // FileRead_open.
    int file_ = 0;
};

TEST_F(ActScriptRead, KeySpacingFollowsTheScanRules) {
    struct Case {
        const char* line;
        bool sets;
    };
    // Blanks of any kind may surround the equals sign, but none may precede the key, and its case
    // counts. Text after the number is ignored, so "5 x" still reads as 5.
    const Case cases[] = {
        {"uid\t= 5", true},     {"uid= 5", true},     {"uid=5", true},     {"uid \t  =  \t5", true},
        {"uid\t=\t 5 x", true}, {" uid\t= 5", false}, {"UID\t= 5", false}, {"uid\t= x5", false},
        {"uid\t=", false},      {"uidx\t= 5", false}, {"uid\v= 5", true},  {"uid\f=\r5", true},
    };
    for (const Case& c : cases) {
        ActCommand command = Block(std::string("<LEAVE>\n") + c.line + "\n</LEAVE>\n");
        // The uid of a LEAVE block is optional, so a line that was not read can be told from one
        // that set a number.
        EXPECT_EQ(command.uid.has_value(), c.sets) << c.line;
        // The content check reads a key line as the reader does.
        EXPECT_EQ(CheckActKeyLine(ActTag::Leave, c.line) == ActKeyLine::Read, c.sets) << c.line;
        if (c.sets) {
            EXPECT_EQ(*command.uid, 5) << c.line;
        }
        EXPECT_FALSE(command.endOfFile);
    }
}

TEST_F(ActScriptRead, NumbersBeyondWhatAStoryNeedsAreSaturated) {
    struct Case {
        const char* value;
        int read;
    };
    // The limit is the same size in both directions, and the longest value is too big even for 64
    // bits, so saturation cannot rely on parsing it whole first. Reading stops at the first byte
    // that is no digit: "12abc" gives 12.
    const Case cases[] = {
        {"-2147483648", -kMaxReadNumber},
        {"2147483647", kMaxReadNumber},
        {"99999999999", kMaxReadNumber},
        {"-99999999999999999999999", -kMaxReadNumber},
        {"1000000", 1000000},
        {"-999999", -999999},
        {"12abc", 12},
    };
    // The same text goes through WAIT, MESSAGE, APPEAR and FLAG blocks, so the limit must hold for
    // number keys of different tags, not just for one field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ActCommand wait =
            Block(std::string("<WAIT>\ntype\t= 時間\ntime\t= ") + c.value + "\n</WAIT>\n");
        EXPECT_EQ(wait.wait.time, c.read);
        const ActCommand caption =
            Block(std::string("<MESSAGE>\ntext\t= a\ntime\t= ") + c.value + "\n</MESSAGE>\n");
        EXPECT_EQ(caption.time, c.read);
        const ActCommand appear = Block(std::string("<APPEAR>\nmas_x\t= ") + c.value +
                                        "\nsize_y\t= " + c.value + "\n</APPEAR>\n");
        EXPECT_EQ(appear.masX, c.read);
        EXPECT_EQ(appear.sizeY, c.read);
        const ActCommand flag = Block(std::string("<FLAG>\npara2\t= ") + c.value + "\n</FLAG>\n");
        EXPECT_EQ(flag.para2, c.read);
    }
}

TEST_F(ActScriptRead, TagLinesMustStandAlone) {
    EXPECT_EQ(ActTagOfLine("<FADE>"), ActTag::Fade);
    EXPECT_EQ(ActTagOfLine("<FADE> "), ActTag::None);
    EXPECT_EQ(ActTagOfLine(" <FADE>"), ActTag::None);
    EXPECT_EQ(ActTagOfLine("</FADE>"), ActTag::None);
    EXPECT_EQ(ActTagOfLine("<fade>"), ActTag::None);
    // The script word has one L, unlike the enum name; the spelling in the scripts is what has to
    // match.
    EXPECT_EQ(ActTagOfLine("<BALOON>"), ActTag::Balloon);
    EXPECT_TRUE(IsActEndLine("<EOF>"));
    EXPECT_FALSE(IsActEndLine("<EOF> "));
}

TEST_F(ActScriptRead, ActLineSelectsTheKindAndResetsItsFields) {
    // The uid before the act line is lost; the cells are steps of a walk at speed 2.
    ActCommand walk = Block("<ACT>\nuid\t= 4\nact\t= 歩く\nmas_x\t= 3\n</ACT>\n");
    EXPECT_EQ(walk.orderKind, ActorOrderKind::Walk);
    EXPECT_FALSE(walk.orderUid.has_value());
    EXPECT_EQ(walk.orderP1, 3);
    EXPECT_EQ(walk.orderP2, 0);
    EXPECT_EQ(walk.orderP3, 2);

    ActCommand pause = Block("<ACT>\nact\t= 待機\nuid\t= 2\ntime\t= 30\n</ACT>\n");
    EXPECT_EQ(pause.orderKind, ActorOrderKind::Pause);
    EXPECT_EQ(pause.orderUid, 2);
    EXPECT_EQ(pause.orderP1, 30);

    // The act line clears what came before it, so the time of 30 is lost and the parameter stays
    // 0, while the uid after it is kept. Key order inside an ACT block therefore matters.
    ActCommand late = Block("<ACT>\ntime\t= 30\nact\t= 待機\nuid\t= 2\n</ACT>\n");
    EXPECT_EQ(late.orderP1, 0);

    struct Case {
        const char* word;
        ActorOrderKind kind;
        int p1, p2, p3;
    };
    // mas_x 1, mas_y 2, face 3, time 9 given after each act word.
    const Case cases[] = {
        {"走る", ActorOrderKind::Walk, 1, 2, 4},    {"飛ぶ", ActorOrderKind::Walk, 1, 2, 8},
        {"後退", ActorOrderKind::BackOff, 1, 2, 2}, {"向く", ActorOrderKind::Turn, 3, 0, 0},
        {"位置", ActorOrderKind::Place, 1, 2, 3},   {"ジャンプ", ActorOrderKind::Hop, 0, 0, 0},
    };
    // Each order gets all the keys, so the table also shows that unused ones are ignored: Hop
    // keeps three zeros although cells, face and time are given.
    for (const Case& c : cases) {
        ActCommand order =
            Block(std::string("<ACT>\nact\t= ") + c.word +
                  "\nuid\t= 7\nmas_x\t= 1\nmas_y\t= 2\nface\t= 3\ntime\t= 9\n</ACT>\n");
        EXPECT_EQ(order.orderKind, c.kind) << c.word;
        EXPECT_EQ(order.orderUid, 7) << c.word;
        EXPECT_EQ(order.orderP1, c.p1) << c.word;
        EXPECT_EQ(order.orderP2, c.p2) << c.word;
        EXPECT_EQ(order.orderP3, c.p3) << c.word;
    }
    EXPECT_FALSE(Block("<ACT>\nact\t= 踊る\nuid\t= 1\n</ACT>\n").orderKind.has_value());
}

TEST_F(ActScriptRead, WordsAndDefaults) {
    // Repeated state lines combine here, giving 12, whereas in a FLAG block the last state line
    // wins. The play action is set without any act line.
    ActCommand bgm = Block("<BGM>\nfile\t= a.ogg\nstate\t= ループ\nstate\t= ミニマム\n</BGM>\n");
    EXPECT_EQ(bgm.bgmFlags, 12);
    EXPECT_EQ(bgm.audioAct, kAudioPlay);
    EXPECT_EQ(bgm.file, "a.ogg");

    // The roulette numbers the colours in its own order.
    EXPECT_EQ(Block("<ROULETTE>\nstop\t= 紫\n</ROULETTE>\n").stop, 4);
    EXPECT_EQ(Block("<FLAG>\ntype\t= コイン\npara\t= 紫\n</FLAG>\n").para, 1);

    ActCommand item = Block("<ITEM>\nact\t= 削除\n</ITEM>\n");
    EXPECT_EQ(item.itemAct, kItemRemove);
    EXPECT_EQ(item.uid, 0);
    EXPECT_EQ(item.masX, -1);
    EXPECT_EQ(item.masY, -1);
    EXPECT_EQ(Block("<ITEM>\nact\t= 炬燵\n</ITEM>\n").itemAct, 20);

    // The value is read as a single word, so the text ends at the first blank and the second half
    // is lost. Time and kind keep their defaults.
    ActCommand message = Block("<MESSAGE>\ntext\t= 二人の 会話\n</MESSAGE>\n");
    EXPECT_EQ(message.text, Utf8ToCp932("二人の"));
    EXPECT_EQ(message.time, 100);
    EXPECT_EQ(message.captionKind, 0);

    ActCommand fade = Block("<FADE>\ntype\t= フェードアウト（早）\n</FADE>\n");
    EXPECT_EQ(fade.fadeType, 4);
    // An unknown word gives type 0, which ends the curtain at once.
    EXPECT_EQ(Block("<FADE>\ntype\t= フェード\n</FADE>\n").fadeType, 0);

    EXPECT_EQ(Block("<DICE>\ntype\t= 操作\n</DICE>\n").diceWord, kDiceWordOperate);
    EXPECT_EQ(Block("<DICE>\ntype\t= 最後\n</DICE>\n").diceWord, kDiceWordLast);
    // An unknown word gets a value of its own and the block's other keys are still read; -1 marks
    // a number that was not given.
    ActCommand dice = Block("<DICE>\ntype\t= 何か\nnum1\t= 6\n</DICE>\n");
    EXPECT_EQ(dice.diceWord, kDiceWordOther);
    EXPECT_EQ(dice.num1, 6);
    EXPECT_EQ(dice.num2, -1);

    ActCommand camera = Block("<CAMERA>\nact\t= 追跡\n</CAMERA>\n");
    EXPECT_EQ(camera.cameraAct, 10);
    EXPECT_EQ(camera.masX, -1);
    EXPECT_EQ(camera.posX, -1);
    EXPECT_FALSE(camera.uid.has_value());

    // A missing uid looks different from tag to tag: -1 here, 0 in ITEM, and an empty optional in
    // CAMERA. Code that handles a command cannot use one test for all of them.
    ActCommand balloon = Block("<BALOON>\ntype\t= 疑問\n</BALOON>\n");
    EXPECT_EQ(balloon.balloonKind, 3);
    EXPECT_EQ(balloon.uid, -1);
    EXPECT_EQ(balloon.nid, -1);

    ActCommand sound = Block("<SOUND>\nfile\t= a.wav\nloop\t= あり\n</SOUND>\n");
    EXPECT_TRUE(sound.loop);
    EXPECT_FALSE(Block("<SOUND>\nfile\t= a.wav\nloop\t= なし\n</SOUND>\n").loop);
}

// Slot 11 has no label, so label position and slot differ from there on: the eleventh label is
// slot 12 and the twelfth is slot 13.
TEST_F(ActScriptRead, FlagLabelsAndRules) {
    // The twelfth label unlocks slot 13; a text that is no label leaves the slot as it was.
    EXPECT_EQ(Block("<FLAG>\ntype\t= 回想\nmemory\t= 夜更け：巌朔也\n</FLAG>\n").memory, 13);
    EXPECT_EQ(Block("<FLAG>\ntype\t= 回想\nmemory\t= 夜更け\n</FLAG>\n").memory, 0);
    // A memory line that matches no label does not clear the slot found by an earlier one, so 1
    // stays.
    EXPECT_EQ(Block("<FLAG>\nmemory\t= 放課後：颯斗志乃\nmemory\t= 違う\n</FLAG>\n").memory, 1);

    ActCommand flag = Block("<FLAG>\ntype\t= 白カード\nstate\t= 取得\nstate\t= 達成\n</FLAG>\n");
    EXPECT_EQ(flag.flagType, kFlagWhiteCard);
    EXPECT_FALSE(flag.gain);

    ActCommand rule = Block("<RULE>\nlabel\t= GAME_RULE_MAIN_1\nlabel\t= GAME_RULE_DICE_PLAY_8\n"
                            "label\t= GAME_RULE_DICE_ROB_1\nlabel\t= GAME_RULE_DICE_PLAY_10\n"
                            "</RULE>\n");
    // The rule numbers are collected in the order of the lines, not sorted, and a label without a
    // number adds no entry: four lines give three rules.
    EXPECT_EQ(rule.rules, (std::vector<int>{0, 22, 17}));
}

TEST_F(ActScriptRead, BranchTables) {
    // For a repeated number the first file is kept, so 3 leads to a.txt and not b.txt. The idx
    // table is separate, which lets idx 3 stand beside num 3. The selector 4 is followed by a line
    // that is not a file line and gives no entry.
    ActCommand branch = Block("<BRANCH>\nnum\t= 3\nfile\t= a.txt\nnum\t= 3\nfile\t= b.txt\n"
                              "idx\t= 3\nfile\t= c.txt\nnum\t= 4\nnoise\nnum\t= 5\n</BRANCH>\n"
                              "after\n");
    ASSERT_EQ(branch.numTable.size(), 1u);
    EXPECT_EQ(branch.numTable[0].number, 3);
    EXPECT_EQ(branch.numTable[0].file, "a.txt");
    ASSERT_EQ(branch.idxTable.size(), 1u);
    EXPECT_EQ(branch.idxTable[0].file, "c.txt");
    // The selector right before the closing line is dropped; the block still closes there.
    EXPECT_FALSE(branch.endOfFile);
    EXPECT_EQ(NextLine(), "after");
}

TEST_F(ActScriptRead, WaitStartsFromTheLastWait) {
    // The fields are kind, time and uid, each set to a value that can be recognised if it carries
    // over.
    const WaitState last{kWaitTime, 60, 3};
    ActCommand onlyType = Block("<WAIT>\ntype\t= 時間\n</WAIT>\n", last);
    EXPECT_EQ(onlyType.wait.kind, kWaitTime);
    EXPECT_EQ(onlyType.wait.time, 60);

    // The action type line resets the uid to -1, which stands for every actor, so the 3 of the
    // last wait does not carry over. A uid counts only after the type line, as the two cases below
    // show.
    ActCommand action = Block("<WAIT>\ntype\t= 行動\n</WAIT>\n", last);
    EXPECT_EQ(action.wait.kind, kWaitAction);
    EXPECT_EQ(action.wait.uid, -1);

    ActCommand oneActor = Block("<WAIT>\ntype\t= 行動\nuid\t= 5\n</WAIT>\n", last);
    EXPECT_EQ(oneActor.wait.uid, 5);
    EXPECT_EQ(Block("<WAIT>\nuid\t= 5\ntype\t= 行動\n</WAIT>\n", last).wait.uid, -1);

    // With no key lines nothing is reset, and all three values of the last wait come back. The
    // runner's carried waits depend on this.
    ActCommand empty = Block("<WAIT>\n</WAIT>\n", last);
    EXPECT_EQ(empty.wait.kind, last.kind);
    EXPECT_EQ(empty.wait.time, last.time);
    EXPECT_EQ(empty.wait.uid, last.uid);
}

TEST_F(ActScriptRead, LongLinesAndEndsInsideBlocks) {
    // A 300-byte line is read as 255 bytes and then the rest; "<EOF>" inside a block is
    // an ignored line.
    const std::string longLine = "uid\t= 1" + std::string(293, 'x');
    // The first 255 bytes set uid to 1, the remaining 45 are an ignored line, and the later uid
    // line replaces the 1 with 2. Only the "<EOF>" after the closing line is left for the caller.
    ActCommand leave = Block("<LEAVE>\n" + longLine + "\n<EOF>\nuid\t= 2\n</LEAVE>\n<EOF>\n");
    EXPECT_EQ(leave.uid, 2);
    EXPECT_FALSE(leave.endOfFile);
    EXPECT_EQ(NextLine(), "<EOF>");

    // The 255 filler bytes use up the first read exactly, so the key starts the second piece and
    // counts as a line of its own.
    const std::string tail = std::string(255, 'x') + "uid\t= 9";
    EXPECT_EQ(Block("<LEAVE>\n" + tail + "\n</LEAVE>\n").uid, 9);

    // When the file ends before the closing tag, the keys read so far are kept and endOfFile tells
    // the caller that the block was cut off.
    ActCommand cut = Block("<LEAVE>\nuid\t= 6\n");
    EXPECT_TRUE(cut.endOfFile);
    EXPECT_EQ(cut.uid, 6);
    EXPECT_EQ(NextLine(), "(end)");

    // A selector still waiting for its file line when the file ends gives no entry, so the table
    // never holds a number without a file.
    ActCommand branchCut = Block("<BRANCH>\nnum\t= 1\n");
    EXPECT_TRUE(branchCut.endOfFile);
    EXPECT_TRUE(branchCut.numTable.empty());
}

TEST_F(ActScriptRead, GarbageNeverReadsPastTheFile) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        // WriteBytes stores the bytes unchanged, so the CR LF is written out here; the first line
        // must be a valid tag for the block reader to reach the random bytes.
        std::string bytes = "<FLAG>\r\n";
        for (int i = 0; i < 2000; ++i) {
            bytes += static_cast<char>(random() & 0xFF);
        }
        WriteBytes("script/garbage.txt", bytes);
        const int file = FileRead_open("script\\garbage.txt");
        ASSERT_NE(file, 0);
        char line[kActLineSize];
        ASSERT_TRUE(ReadActLine(file, line));
        ActCommand command = ReadActBlock(ActTagOfLine(line), file);
        // Random bytes may happen to form any line, so only the tag is certain. Coming back from
        // ReadActBlock at all is the main point of the test.
        EXPECT_EQ(command.tag, ActTag::Flag);
        FileRead_close(file);
    }
}

} // namespace

// Act scripts: the tags of a script file and the reading of one block into an ActCommand.
// A script is read forward one block at a time by the act runner; nothing is compiled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/actors.h"

// Lines of a script are read into buffers of this size (at most 255 bytes and a NUL).
inline constexpr int kActLineSize = 256;

// The opening tags a script line can be, in the order the reader tests them.
enum class ActTag {
    None,
    Act,
    Balloon,
    Effect,
    Talk,
    Wait,
    Appear,
    Leave,
    Item,
    Fade,
    Camera,
    Sound,
    Bgm,
    Dice,
    CutIn,
    Roulette,
    Message,
    Announce,
    Flag,
    Rule,
    Branch,
    Continue,
};

// The tag that a whole line opens, or ActTag::None when the line is not an opening tag.
ActTag ActTagOfLine(const char* line);
// True when the line is the end marker "<EOF>".
bool IsActEndLine(const char* line);
// The opening and closing lines of a tag ("<FADE>", "</FADE>"); empty for ActTag::None.
const char* ActTagOpening(ActTag tag);
const char* ActTagClosing(ActTag tag);

// Kinds of wait; the numbers are the ones the act runner tests.
inline constexpr int kWaitTime = 0;
inline constexpr int kWaitAction = 1;
inline constexpr int kWaitTalk = 2;
inline constexpr int kWaitSound = 3;
inline constexpr int kWaitCamera = 4;
inline constexpr int kWaitDice = 5;
inline constexpr int kWaitCutIn = 6;
inline constexpr int kWaitFade = 7;

// The values of a "<WAIT>" block: kept by the runner from one wait to the next.
struct WaitState {
    int kind = kWaitTime;
    int time = 0;
    int uid = 0;
};

// Codes of the word keys, as the receiving subsystems number them (an "<ACT>" word is an
// ActorOrderKind).

// "<ITEM>" act words other than these name one of the stage's fixed sets of items.
inline constexpr int kItemSet = 0;
inline constexpr int kItemRemove = 1;

inline constexpr int kEffectStart = 0;
inline constexpr int kEffectEnd = 1;

inline constexpr int kAudioPlay = 0;
inline constexpr int kAudioStop = 1;

inline constexpr int kFlagWhiteCard = 10;
inline constexpr int kFlagCoin = 20;
inline constexpr int kFlagRulesUnlock = 100;
inline constexpr int kFlagScoreUnlock = 101;
inline constexpr int kFlagRecollection = 200;

// "<DICE>" type words before the dice option turns them into a roll mode.
inline constexpr int kDiceWordOther = 0;
inline constexpr int kDiceWordOperate = 1;
inline constexpr int kDiceWordLast = 11;

// One entry of a "<BRANCH>" table: a number and the script it selects.
struct BranchEntry {
    int number = 0;
    std::string file;
};

// The values of one block after its closing line. Each tag uses its own fields; the
// others keep their defaults. Required keys are optional values: a block that lacks one
// does nothing.
struct ActCommand {
    ActTag tag = ActTag::None;
    // The file ended inside the block: the block is closed and the script is over.
    bool endOfFile = false;

    // "<ACT>": the order kind of the act word and its parameters. uid counts only when
    // given after the act line, which resets the fields of the kind it selects.
    std::optional<ActorOrderKind> orderKind;
    std::optional<int> orderUid;
    int orderP1 = 0;
    int orderP2 = 0;
    int orderP3 = 0;

    // "<APPEAR>", "<LEAVE>", "<CAMERA>" ("追跡"): the actor. "<ITEM>" and "<BALOON>" use
    // uid with their own defaults (0 and -1).
    std::optional<int> uid;
    std::optional<std::string> name;
    std::optional<int> control; // 1 the player moves it, 2 only the script does
    std::optional<int> masX;    // "<APPEAR>" requires both; others default to -1
    std::optional<int> masY;
    std::optional<int> face;
    int sizeX = 32;
    int sizeY = 48;

    // "<ITEM>"
    std::optional<int> itemAct;
    int index = 0;
    int slide = 0;

    // "<EFFECT>": the screen effect kind and start or end.
    std::optional<int> effectKind;
    int effectState = kEffectStart;

    // "<FADE>" type 1..10, or 0 when its word is missing or unknown: that fade still
    // starts, and ends the curtain at once. "<CUTIN>" kind 1..10.
    int fadeType = 0;
    std::optional<int> cutInKind;

    // "<CAMERA>": 0 move by an offset, 1 move from the middle of the map, 10 follow.
    int cameraAct = 0;
    int posX = -1;
    int posY = -1;
    int time = 0; // "<CAMERA>" ticks of the move; "<MESSAGE>" ticks on screen (100)

    // "<SOUND>", "<BGM>", "<CONTINUE>": the file name; "<BGM>" flags OR-ed together.
    int audioAct = kAudioPlay;
    std::optional<std::string> file;
    bool loop = false;
    int bgmFlags = 0;

    // "<DICE>"
    int diceWord = kDiceWordOther;
    int num1 = -1;
    int num2 = -1;
    int num3 = -1;

    // "<ROULETTE>" stop index in the roulette's own colour order.
    int stop = 0;

    // "<MESSAGE>", "<ANNOUNCE>": the text, names not yet replaced; caption kind.
    std::optional<std::string> text;
    int captionKind = 0;

    // "<FLAG>"
    std::optional<int> flagType;
    bool gain = false;
    std::optional<int> para; // a PlayerIndex
    int para2 = -1;
    int memory = 0; // a RecollectionSlot

    // "<RULE>": rule numbers of the recognised label lines, in file order.
    std::vector<int> rules;

    // "<BRANCH>": the num and idx tables; a number keeps its first file.
    std::vector<BranchEntry> numTable;
    std::vector<BranchEntry> idxTable;

    // "<BALOON>"
    int balloonKind = 0;
    int nid = -1;

    // "<WAIT>": the runner's wait state with the block's keys applied.
    WaitState wait;
};

// Reads the block whose opening tag line was just read from the open script file, up to
// and including its closing line, and returns its values. A "<WAIT>" block starts from
// lastWait. Used for every tag but "<TALK>", whose section the conversation reader reads.
ActCommand ReadActBlock(ActTag tag, int file, const WaitState& lastWait = {});

// Reads the next line of an open script into line (kActLineSize bytes); false at the end.
bool ReadActLine(int file, char* line);

// What the reader makes of one key line inside a block of the tag, for checking content.
enum class ActKeyLine {
    Read,       // a key of the block with a value the reader takes
    UnknownKey, // no key of the block: the reader ignores the line
    BadValue,   // a key of the block whose value is not a number or not one of its words
};

// Classifies a key line the way ReadActBlock reads it (not for "<TALK>" sections). For a
// word key that is read, wordCode (when given) receives the code of its word.
ActKeyLine CheckActKeyLine(ActTag tag, const char* line, int* wordCode = nullptr);

// The keys a tag's blocks read, and the words a key of the tag takes (UTF-8; empty for
// numbers, file names and texts), for suggesting what a mistyped line meant.
std::vector<std::string> ActKeysOf(ActTag tag);
std::vector<std::string> ActWordsOf(ActTag tag, std::string_view key);
// The keys without which the runner drops a tag's block (a fade without its type ends at
// once).
std::vector<std::string> ActRequiredKeysOf(ActTag tag);

// True when an "<ACT>" order of the kind keeps the key ("uid", "mas_x" ...); the others
// are read and dropped.
bool OrderKindTakesKey(ActorOrderKind kind, std::string_view key);

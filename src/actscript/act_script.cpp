// Reading act scripts: tag lines, key lines and the words of each key.
#include "actscript/act_script.h"

#include "actscript/recollection.h"
#include "core/words.h"
#include "platform/numbers.h"
#include "platform/platform.h"

#include <array>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

namespace {

struct TagName {
    ActTag tag;
    const char* open;
    const char* close;
};

constexpr TagName kTags[] = {
    {ActTag::Act, "<ACT>", "</ACT>"},
    {ActTag::Balloon, "<BALOON>", "</BALOON>"},
    {ActTag::Effect, "<EFFECT>", "</EFFECT>"},
    {ActTag::Talk, "<TALK>", "</TALK>"},
    {ActTag::Wait, "<WAIT>", "</WAIT>"},
    {ActTag::Appear, "<APPEAR>", "</APPEAR>"},
    {ActTag::Leave, "<LEAVE>", "</LEAVE>"},
    {ActTag::Item, "<ITEM>", "</ITEM>"},
    {ActTag::Fade, "<FADE>", "</FADE>"},
    {ActTag::Camera, "<CAMERA>", "</CAMERA>"},
    {ActTag::Sound, "<SOUND>", "</SOUND>"},
    {ActTag::Bgm, "<BGM>", "</BGM>"},
    {ActTag::Dice, "<DICE>", "</DICE>"},
    {ActTag::CutIn, "<CUTIN>", "</CUTIN>"},
    {ActTag::Roulette, "<ROULETTE>", "</ROULETTE>"},
    {ActTag::Message, "<MESSAGE>", "</MESSAGE>"},
    {ActTag::Announce, "<ANNOUNCE>", "</ANNOUNCE>"},
    {ActTag::Flag, "<FLAG>", "</FLAG>"},
    {ActTag::Rule, "<RULE>", "</RULE>"},
    {ActTag::Branch, "<BRANCH>", "</BRANCH>"},
    {ActTag::Continue, "<CONTINUE>", "</CONTINUE>"},
};

// The "<ACT>" words: the order kind and the speed of the walking kinds.
struct OrderWord {
    const char* utf8;
    ActorOrderKind kind;
    int speed;
};

constexpr OrderWord kOrderWords[] = {
    {"歩く", ActorOrderKind::Walk, 2},  {"走る", ActorOrderKind::Walk, 4},
    {"飛ぶ", ActorOrderKind::Walk, 8},  {"後退", ActorOrderKind::BackOff, 2},
    {"向く", ActorOrderKind::Turn, 0},  {"位置", ActorOrderKind::Place, 0},
    {"待機", ActorOrderKind::Pause, 0}, {"ジャンプ", ActorOrderKind::Hop, 0},
};

constexpr Word kControlWords[] = {{"操作", 1}, {"自動", 2}};

constexpr Word kItemWords[] = {
    {"セット", kItemSet}, {"削除", kItemRemove}, {"カルネラ１", 10},
    {"カルネラ２", 11},   {"炬燵", 20},
};

constexpr Word kEffectWords[] = {{"暗転", 1}, {"点灯", 2}, {"点滅", 3}, {"地震", 4}};
constexpr Word kEffectStateWords[] = {{"開始", kEffectStart}, {"終了", kEffectEnd}};

constexpr Word kFadeWords[] = {
    {"フェードイン（遅）", 1},
    {"フェードイン（早）", 2},
    {"フェードアウト（遅）", 3},
    {"フェードアウト（早）", 4},
    {"点滅", 5},
    {"点灯", 6},
    {"暗転", 7},
    {"明転", 8},
    {"フラッシュ（白）", 9},
    {"フラッシュ（赤）", 10},
};

constexpr Word kCameraWords[] = {{"移動", 0}, {"セット", 1}, {"追跡", 10}};

constexpr Word kAudioWords[] = {{"再生", kAudioPlay}, {"停止", kAudioStop}};
constexpr Word kBgmStateWords[] = {{"ループ", 4}, {"オーバーラップ", 2}, {"ミニマム", 8}};

constexpr Word kCutInWords[] = {
    {"ルールブック", 1},   {"ルーレット", 2},      {"砂時計（小）", 3},   {"砂時計（大）", 4},
    {"コイン取得", 5},     {"コイン遺失", 6},      {"白いカード取得", 7}, {"白いカード達成", 8},
    {"黒いカード取得", 9}, {"黒いカード達成", 10},
};

// The players by colour, numbered by PlayerIndex.
constexpr Word kColourWords[] = {
    {"橙", 0}, {"紫", 1}, {"黄", 2}, {"黄緑", 3}, {"紺", 4}, {"深緑", 5}, {"黒", 6}, {"白", 7},
};

// The same colours in the order of the roulette's segments.
constexpr Word kRouletteWords[] = {
    {"橙", 0}, {"紺", 1}, {"黒", 2}, {"黄", 3}, {"紫", 4}, {"深緑", 5}, {"白", 6}, {"黄緑", 7},
};

constexpr Word kCaptionWords[] = {{"キャプション", 0}, {"タイトル", 1}};

constexpr Word kFlagWords[] = {
    {"白カード", kFlagWhiteCard},     {"コイン", kFlagCoin},       {"ルール解放", kFlagRulesUnlock},
    {"スコア解放", kFlagScoreUnlock}, {"回想", kFlagRecollection},
};

// Gain is 1; the two other state words take away.
constexpr Word kFlagStateWords[] = {{"取得", 1}, {"達成", 0}, {"遺失", 0}};

constexpr Word kBalloonWords[] = {{"沈黙", 1}, {"驚き", 2}, {"疑問", 3}};

constexpr Word kWaitWords[] = {
    {"時間", kWaitTime},        {"行動", kWaitAction},   {"会話", kWaitTalk},
    {"効果音", kWaitSound},     {"カメラ", kWaitCamera}, {"ダイス", kWaitDice},
    {"カットイン", kWaitCutIn}, {"フェード", kWaitFade},
};

// The labels of the rule lines, numbered by their RuleFlag.
constexpr const char* kRuleLabels[] = {
    "GAME_RULE_MAIN_1",       "GAME_RULE_MAIN_2",        "GAME_RULE_MAIN_3",
    "GAME_RULE_DICE_BLACK_1", "GAME_RULE_DICE_BLACK_2",  "GAME_RULE_DICE_WHITE_1",
    "GAME_RULE_DICE_WHITE_2", "GAME_RULE_DICE_GET_1",    "GAME_RULE_DICE_PLAY_1A",
    "GAME_RULE_DICE_PLAY_1B", "GAME_RULE_DICE_PLAY_1C",  "GAME_RULE_DICE_PLAY_2",
    "GAME_RULE_DICE_PLAY_3",  "GAME_RULE_DICE_PLAY_4",   "GAME_RULE_DICE_PLAY_5",
    "GAME_RULE_DICE_PLAY_6",  "GAME_RULE_DICE_PLAY_7",   "GAME_RULE_DICE_PLAY_10",
    "GAME_RULE_DICE_PLAY_11", "GAME_RULE_DICE_COMPEL_1", "GAME_RULE_DICE_COMPEL_2",
    "GAME_RULE_DICE_LOST_1",  "GAME_RULE_DICE_ROB_1",
};

int RuleOfLabel(const char* label) {
    for (size_t i = 0; i < std::size(kRuleLabels); ++i) {
        if (std::strcmp(label, kRuleLabels[i]) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// True when the line is exactly text. Most lines differ from it in their first byte, which
// is compared before the call.
bool LineIs(const char* line, const char* text) {
    return line[0] == text[0] && std::strcmp(line, text) == 0;
}

void AddBranchEntry(std::vector<BranchEntry>* table, int number, const char* file) {
    for (const BranchEntry& entry : *table) {
        if (entry.number == number) {
            return;
        }
    }
    table->push_back({number, file});
}

// The place of an act word in kOrderWords. The words are converted to script text once.
std::optional<int> OrderWordPlace(const char* word) {
    static const WordList places = [] {
        std::vector<Word> words;
        for (size_t i = 0; i < std::size(kOrderWords); ++i) {
            words.push_back({kOrderWords[i].utf8, static_cast<int>(i)});
        }
        return WordList(words);
    }();
    return places.Find(word);
}

// "<ACT>": the act line (read as its word's place in kOrderWords) selects the kind and
// resets its fields; every other key goes to the kind selected when it is read, so keys
// before the act line are lost.
void SelectOrder(ActCommand& c, int place, const char*) {
    const OrderWord& w = kOrderWords[place];
    c.orderKind = w.kind;
    c.orderUid.reset();
    c.orderP1 = w.kind == ActorOrderKind::Turn ? -1 : 0;
    c.orderP2 = 0;
    c.orderP3 = w.kind == ActorOrderKind::Place ? -1 : w.speed;
}

bool OrderTakes(const ActCommand& c, std::string_view key) {
    return c.orderKind && OrderKindTakesKey(*c.orderKind, key);
}

// What a key's value must be for the reader to take it.
enum class KeyValue { Number, Text, Words, Order, Recollection, RuleLabel };

// A key's value as the reader takes it: the number of a number key, the code of a word
// key's word (for the act line, its word's place in kOrderWords); and the word itself for
// every key whose value is a word.
struct KeyRead {
    KeyRead() { word[0] = '\0'; } // a key line is read into it, so no need to clear it all
    int number = 0;
    char word[kKeyWordSize];
};

// What the reader does with a key's value: stores it in a field of the block, or takes it
// in a step of its own. Nothing for the "<BRANCH>" keys, which the block's loop reads
// together with the line after a selector.
using TakeValue = void (*)(ActCommand& c, int number, const char* word);
using KeyField = std::variant<std::monostate, int ActCommand::*, std::optional<int> ActCommand::*,
                              std::optional<std::string> ActCommand::*, TakeValue>;

// One key of a tag: the one table that the reader, the runner's required-key rule and
// the content checks all read.
struct KeySpec {
    ActTag tag;
    std::string_view key;
    KeyValue value;
    std::span<const Word> words;
    bool required; // without it the runner drops the block (a fade ends at once)
    KeyField field;
};

constexpr KeySpec kKeySpecs[] = {
    {ActTag::Act, "act", KeyValue::Order, {}, true, SelectOrder},
    {ActTag::Act,
     "uid",
     KeyValue::Number,
     {},
     true,
     [](ActCommand& c, int n, const char*) {
         if (c.orderKind) {
             c.orderUid = n;
         }
     }},
    {ActTag::Act,
     "mas_x",
     KeyValue::Number,
     {},
     false,
     [](ActCommand& c, int n, const char*) {
         if (OrderTakes(c, "mas_x")) {
             c.orderP1 = n;
         }
     }},
    {ActTag::Act,
     "mas_y",
     KeyValue::Number,
     {},
     false,
     [](ActCommand& c, int n, const char*) {
         if (OrderTakes(c, "mas_y")) {
             c.orderP2 = n;
         }
     }},
    {ActTag::Act,
     "face",
     KeyValue::Number,
     {},
     false,
     [](ActCommand& c, int n, const char*) {
         if (OrderTakes(c, "face")) {
             (c.orderKind == ActorOrderKind::Turn ? c.orderP1 : c.orderP3) = n;
         }
     }},
    {ActTag::Act,
     "time",
     KeyValue::Number,
     {},
     false,
     [](ActCommand& c, int n, const char*) {
         if (OrderTakes(c, "time")) {
             c.orderP1 = n;
         }
     }},
    {ActTag::Appear, "name", KeyValue::Text, {}, true, &ActCommand::name},
    {ActTag::Appear, "type", KeyValue::Words, kControlWords, true, &ActCommand::control},
    {ActTag::Appear, "uid", KeyValue::Number, {}, true, &ActCommand::uid},
    {ActTag::Appear, "mas_x", KeyValue::Number, {}, true, &ActCommand::masX},
    {ActTag::Appear, "mas_y", KeyValue::Number, {}, true, &ActCommand::masY},
    {ActTag::Appear, "size_x", KeyValue::Number, {}, false, &ActCommand::sizeX},
    {ActTag::Appear, "size_y", KeyValue::Number, {}, false, &ActCommand::sizeY},
    {ActTag::Appear, "face", KeyValue::Number, {}, true, &ActCommand::face},
    {ActTag::Leave, "uid", KeyValue::Number, {}, true, &ActCommand::uid},
    {ActTag::Item, "act", KeyValue::Words, kItemWords, false, &ActCommand::itemAct},
    {ActTag::Item, "index", KeyValue::Number, {}, false, &ActCommand::index},
    {ActTag::Item, "uid", KeyValue::Number, {}, false, &ActCommand::uid},
    {ActTag::Item, "mas_x", KeyValue::Number, {}, false, &ActCommand::masX},
    {ActTag::Item, "mas_y", KeyValue::Number, {}, false, &ActCommand::masY},
    {ActTag::Item, "slide", KeyValue::Number, {}, false, &ActCommand::slide},
    {ActTag::Effect, "type", KeyValue::Words, kEffectWords, true, &ActCommand::effectKind},
    {ActTag::Effect, "state", KeyValue::Words, kEffectStateWords, false, &ActCommand::effectState},
    {ActTag::Fade, "type", KeyValue::Words, kFadeWords, true, &ActCommand::fadeType},
    {ActTag::Camera, "act", KeyValue::Words, kCameraWords, false, &ActCommand::cameraAct},
    {ActTag::Camera, "pos_x", KeyValue::Number, {}, false, &ActCommand::posX},
    {ActTag::Camera, "pos_y", KeyValue::Number, {}, false, &ActCommand::posY},
    {ActTag::Camera, "mas_x", KeyValue::Number, {}, false, &ActCommand::masX},
    {ActTag::Camera, "mas_y", KeyValue::Number, {}, false, &ActCommand::masY},
    {ActTag::Camera, "time", KeyValue::Number, {}, false, &ActCommand::time},
    {ActTag::Camera, "uid", KeyValue::Number, {}, false, &ActCommand::uid},
    {ActTag::Sound, "act", KeyValue::Words, kAudioWords, false, &ActCommand::audioAct},
    {ActTag::Sound, "file", KeyValue::Text, {}, false, &ActCommand::file},
    {ActTag::Sound,
     "loop",
     KeyValue::Text,
     {},
     false,
     [](ActCommand& c, int, const char* word) { c.loop = IsWord(word, "あり"); }},
    {ActTag::Bgm, "act", KeyValue::Words, kAudioWords, false, &ActCommand::audioAct},
    {ActTag::Bgm, "file", KeyValue::Text, {}, false, &ActCommand::file},
    // Several state lines add up.
    {ActTag::Bgm, "state", KeyValue::Words, kBgmStateWords, false,
     [](ActCommand& c, int flag, const char*) { c.bgmFlags |= flag; }},
    {ActTag::Dice,
     "type",
     KeyValue::Text,
     {},
     false,
     [](ActCommand& c, int, const char* word) {
         c.diceWord = IsWord(word, "操作")   ? kDiceWordOperate
                      : IsWord(word, "最後") ? kDiceWordLast
                                             : kDiceWordOther;
     }},
    {ActTag::Dice, "num1", KeyValue::Number, {}, false, &ActCommand::num1},
    {ActTag::Dice, "num2", KeyValue::Number, {}, false, &ActCommand::num2},
    {ActTag::Dice, "num3", KeyValue::Number, {}, false, &ActCommand::num3},
    {ActTag::CutIn, "type", KeyValue::Words, kCutInWords, true, &ActCommand::cutInKind},
    {ActTag::Roulette, "stop", KeyValue::Words, kRouletteWords, false, &ActCommand::stop},
    {ActTag::Message, "text", KeyValue::Text, {}, true, &ActCommand::text},
    {ActTag::Message, "time", KeyValue::Number, {}, false, &ActCommand::time},
    {ActTag::Message, "type", KeyValue::Words, kCaptionWords, false, &ActCommand::captionKind},
    {ActTag::Announce, "text", KeyValue::Text, {}, true, &ActCommand::text},
    {ActTag::Flag, "type", KeyValue::Words, kFlagWords, true, &ActCommand::flagType},
    {ActTag::Flag, "state", KeyValue::Words, kFlagStateWords, false,
     [](ActCommand& c, int state, const char*) { c.gain = state == 1; }},
    {ActTag::Flag, "para", KeyValue::Words, kColourWords, false, &ActCommand::para},
    {ActTag::Flag, "para2", KeyValue::Number, {}, false, &ActCommand::para2},
    {ActTag::Flag, "memory", KeyValue::Recollection, {}, false, &ActCommand::memory},
    {ActTag::Rule,
     "label",
     KeyValue::RuleLabel,
     {},
     false,
     [](ActCommand& c, int rule, const char*) { c.rules.push_back(rule); }},
    {ActTag::Branch, "num", KeyValue::Number, {}, false, {}},
    {ActTag::Branch, "idx", KeyValue::Number, {}, false, {}},
    {ActTag::Branch, "file", KeyValue::Text, {}, false, {}},
    {ActTag::Continue, "file", KeyValue::Text, {}, true, &ActCommand::file},
    {ActTag::Balloon, "type", KeyValue::Words, kBalloonWords, false, &ActCommand::balloonKind},
    {ActTag::Balloon, "uid", KeyValue::Number, {}, false, &ActCommand::uid},
    {ActTag::Balloon, "nid", KeyValue::Number, {}, false, &ActCommand::nid},
    {ActTag::Wait, "type", KeyValue::Words, kWaitWords, false,
     [](ActCommand& c, int kind, const char*) {
         c.wait.kind = kind;
         if (kind == kWaitAction) {
             c.wait.uid = -1;
         }
     }},
    {ActTag::Wait,
     "time",
     KeyValue::Number,
     {},
     false,
     [](ActCommand& c, int n, const char*) { c.wait.time = n; }},
    {ActTag::Wait,
     "uid",
     KeyValue::Number,
     {},
     false,
     [](ActCommand& c, int n, const char*) { c.wait.uid = n; }},
};

// Where the entries of a tag stand in kKeySpecs: its first run of entries.
struct SpecRange {
    size_t begin = 0;
    size_t end = 0;
};

constexpr SpecRange FirstRunOf(ActTag tag) {
    size_t begin = 0;
    while (begin < std::size(kKeySpecs) && kKeySpecs[begin].tag != tag) {
        ++begin;
    }
    size_t end = begin;
    while (end < std::size(kKeySpecs) && kKeySpecs[end].tag == tag) {
        ++end;
    }
    return {begin, end};
}

constexpr auto kSpecRanges = [] {
    std::array<SpecRange, static_cast<size_t>(ActTag::Continue) + 1> ranges{};
    for (size_t tag = 0; tag < ranges.size(); ++tag) {
        ranges[tag] = FirstRunOf(static_cast<ActTag>(tag));
    }
    return ranges;
}();

// The runs hold every entry only when the table keeps each tag's entries together.
constexpr bool RunsHoldEveryEntry() {
    size_t held = 0;
    for (const SpecRange& range : kSpecRanges) {
        held += range.end - range.begin;
    }
    return held == std::size(kKeySpecs);
}
static_assert(RunsHoldEveryEntry(), "kKeySpecs keeps each tag's keys together");

std::span<const KeySpec> KeySpecsOf(ActTag tag) {
    const SpecRange& range = kSpecRanges[static_cast<size_t>(tag)];
    return std::span(kKeySpecs).subspan(range.begin, range.end - range.begin);
}

// A key line of a tag's block: the table entry of its key, null when the tag has no such
// key, and where its value starts, null when no equals sign follows the key.
struct KeyLine {
    const KeySpec* spec = nullptr;
    const char* value = nullptr;
};

KeyLine SplitKeyLine(ActTag tag, const char* line) {
    const std::string_view key = KeyOfLine(line);
    for (const KeySpec& spec : KeySpecsOf(tag)) {
        if (SameText(key, spec.key)) {
            return {&spec, ValueAfterKey(line + key.size())};
        }
    }
    return {};
}

// The words of the entry's key as script text: every key's are converted on the first read.
const WordList& WordsOf(const KeySpec& spec) {
    static const std::vector<WordList> lists = [] {
        std::vector<WordList> converted;
        for (const KeySpec& each : kKeySpecs) {
            converted.emplace_back(each.words);
        }
        return converted;
    }();
    return lists[static_cast<size_t>(&spec - kKeySpecs)];
}

// Reads the value of a key line of the entry's key; false when it is not a value the
// reader takes (none, not a number, or not one of the key's words).
bool ReadKeyValue(const KeySpec& spec, const char* value, KeyRead* read) {
    if (spec.value == KeyValue::Number) {
        return ReadKeyNumber(value, &read->number);
    }
    const size_t length = ReadKeyWord(value, read->word);
    if (length == 0) {
        return false;
    }
    std::optional<int> code;
    switch (spec.value) {
    case KeyValue::Words:
        code = WordsOf(spec).Find({read->word, length});
        break;
    case KeyValue::Order:
        code = OrderWordPlace(read->word);
        break;
    case KeyValue::Recollection:
        code = RecollectionSlotOfLabel(read->word);
        break;
    case KeyValue::RuleLabel:
        if (const int rule = RuleOfLabel(read->word); rule >= 0) {
            code = rule;
        }
        break;
    case KeyValue::Number:
    case KeyValue::Text:
        return true;
    }
    read->number = code.value_or(0);
    return code.has_value();
}

void TakeKeyValue(const KeySpec& spec, const KeyRead& read, ActCommand* c) {
    std::visit(
        [&](auto field) {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, TakeValue>) {
                field(*c, read.number, read.word);
            } else if constexpr (std::is_same_v<Field, std::optional<std::string> ActCommand::*>) {
                c->*field = read.word;
            } else if constexpr (!std::is_same_v<Field, std::monostate>) {
                c->*field = read.number;
            }
        },
        spec.field);
}

// Reads the key lines of one block; false when the file ended before the closing line.
bool ReadKeyLines(ActTag tag, const char* closing, int file, ActCommand* c) {
    char line[kActLineSize];
    while (ReadActLine(file, line)) {
        if (LineIs(line, closing)) {
            return true;
        }
        const KeyLine keyLine = SplitKeyLine(tag, line);
        const KeySpec* spec = keyLine.spec;
        KeyRead read;
        if (spec == nullptr || !ReadKeyValue(*spec, keyLine.value, &read)) {
            continue;
        }
        if (tag != ActTag::Branch) {
            TakeKeyValue(*spec, read, c);
            continue;
        }
        // "<BRANCH>": the file line follows its selector ("num" or "idx") directly; a
        // selector without one is dropped, and the closing line still closes the block. A
        // file line of its own is dropped too.
        if (spec->value != KeyValue::Number) {
            continue;
        }
        const bool isNum = spec->key == "num";
        if (!ReadActLine(file, line)) {
            return false;
        }
        if (LineIs(line, closing)) {
            return true;
        }
        char fileName[kKeyWordSize];
        if (ReadKeyWord(KeyValueOfLine(line, "file"), fileName) > 0) {
            AddBranchEntry(isNum ? &c->numTable : &c->idxTable, read.number, fileName);
        }
    }
    return false;
}

const TagName* FindTag(ActTag tag) {
    for (const TagName& t : kTags) {
        if (t.tag == tag) {
            return &t;
        }
    }
    return nullptr;
}

} // namespace

const char* ActTagOpening(ActTag tag) {
    const TagName* t = FindTag(tag);
    return t != nullptr ? t->open : "";
}

const char* ActTagClosing(ActTag tag) {
    const TagName* t = FindTag(tag);
    return t != nullptr ? t->close : "";
}

bool OrderKindTakesKey(ActorOrderKind kind, std::string_view key) {
    if (key == "uid") {
        return true;
    }
    if (key == "mas_x" || key == "mas_y") {
        return kind == ActorOrderKind::Walk || kind == ActorOrderKind::BackOff ||
               kind == ActorOrderKind::Place;
    }
    if (key == "face") {
        return kind == ActorOrderKind::Turn || kind == ActorOrderKind::Place;
    }
    return key == "time" && kind == ActorOrderKind::Pause;
}

ActTag ActTagOfLine(const char* line) {
    // Most lines are key lines; the first bytes rule out all but a few tags.
    if (line[0] != '<') {
        return ActTag::None;
    }
    for (const TagName& t : kTags) {
        if (t.open[1] == line[1] && LineIs(line, t.open)) {
            return t.tag;
        }
    }
    return ActTag::None;
}

bool IsActEndLine(const char* line) {
    return LineIs(line, "<EOF>");
}

bool ReadActLine(int file, char* line) {
    if (FileRead_gets(line, kActLineSize, file) == -1) {
        line[0] = '\0';
        return false;
    }
    return true;
}

ActCommand ReadActBlock(ActTag tag, int file, const WaitState& lastWait) {
    ActCommand c;
    c.tag = tag;
    c.wait = lastWait;
    switch (tag) {
    case ActTag::Item:
        c.uid = 0;
        c.masX = -1;
        c.masY = -1;
        break;
    case ActTag::Camera:
        c.masX = -1;
        c.masY = -1;
        break;
    case ActTag::Balloon:
        c.uid = -1;
        break;
    case ActTag::Message:
        c.time = 100;
        break;
    default:
        break;
    }
    c.endOfFile = !ReadKeyLines(tag, ActTagClosing(tag), file, &c);
    return c;
}

std::vector<std::string> ActKeysOf(ActTag tag) {
    std::vector<std::string> keys;
    for (const KeySpec& spec : KeySpecsOf(tag)) {
        keys.emplace_back(spec.key);
    }
    return keys;
}

std::vector<std::string> ActRequiredKeysOf(ActTag tag) {
    std::vector<std::string> keys;
    for (const KeySpec& spec : kKeySpecs) {
        if (spec.tag == tag && spec.required) {
            keys.emplace_back(spec.key);
        }
    }
    return keys;
}

std::vector<std::string> ActWordsOf(ActTag tag, std::string_view key) {
    std::vector<std::string> words;
    for (const KeySpec& spec : kKeySpecs) {
        if (spec.tag != tag || spec.key != key) {
            continue;
        }
        if (spec.value == KeyValue::Order) {
            for (const OrderWord& w : kOrderWords) {
                words.emplace_back(w.utf8);
            }
        }
        for (const Word& w : spec.words) {
            words.emplace_back(w.utf8);
        }
    }
    return words;
}

ActKeyLine CheckActKeyLine(ActTag tag, const char* line, int* wordCode) {
    const KeyLine keyLine = SplitKeyLine(tag, line);
    const KeySpec* spec = keyLine.spec;
    if (spec == nullptr) {
        return ActKeyLine::UnknownKey;
    }
    KeyRead read;
    if (!ReadKeyValue(*spec, keyLine.value, &read)) {
        return ActKeyLine::BadValue;
    }
    if (wordCode != nullptr && spec->value == KeyValue::Words) {
        *wordCode = read.number;
    } else if (wordCode != nullptr && spec->value == KeyValue::Order) {
        *wordCode = static_cast<int>(kOrderWords[read.number].kind);
    }
    return ActKeyLine::Read;
}
